#pragma once

// A logged-in workstation on a fresh demo company for the ledger catalogue forms:
// the session user, the statements sent since a mark, the messages shown.
#include "shell/ShellFixture.h"

#include "ledger/Registro.h"
#include "shell/fLogin.h"
#include "shell/frmMenu.h"

#include <QDate>
#include <QTreeWidget>

class CatalogosTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        RegistrarCatalogos();
        IdUsuario = QStringLiteral("admin");
        CadenaConexion = ArmarCadenaConexion(company);
        EsNuevo = false;
        mark();
    }

    void TearDown() override
    {
        EsNuevo = false;
        ShellTest::TearDown();
    }


    // Logs in as admin through the login window; the menu is then shown.
    frmMenu& loginToMenu()
    {
        logIn(QStringLiteral("admin"), QStringLiteral("admin"));
        EXPECT_TRUE(platform::ui::isLoaded<frmMenu>());
        return platform::ui::form<frmMenu>();
    }

    // Chooses the group and clicks the option, as the user does.
    static void clickMenuOption(frmMenu& menu, const QString& group, const QString& code)
    {
        chooseGroup(menu, group);
        clickOption(menu, code);
    }

    // Column col of every row of a list.
    static QStringList listColumn(const QTreeWidget* list, int col = 0)
    {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            out << list->topLevelItem(i)->text(col);
        return out;
    }

    // Runs a statement past the client, as another workstation would; its Error.
    QString errorOfDirect(const char* statement)
    {
        const companydb::Result r = direct(QString::fromUtf8(statement));
        const qsizetype i = r.columns.indexOf(QStringLiteral("Error"));
        return i < 0 || r.rows.isEmpty() ? QString() : r.rows[0][i].toString();
    }

    static int thisYear() { return QDate::currentDate().year(); }

};
