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

    // Statements are counted from here on.
    void mark() { start_ = static_cast<int>(platform::db::statementLog().size()); }
    QStringList sentSinceMark() const { return platform::db::statementLog().mid(start_); }

    // The texts of the messages shown, in order.
    QStringList messageTexts() const
    {
        QStringList out;
        for (const platform::ui::Shown& s : dialogs.messages())
            out << s.text;
        return out;
    }

    // Logs in as admin through the login window; the menu is then shown.
    frmMenu& loginToMenu()
    {
        Main({});
        fLogin& login = platform::ui::form<fLogin>();
        login.tUsuario->setText(QStringLiteral("admin"));
        login.tClave->setText(QStringLiteral("admin"));
        login.cLogIn_Click();
        EXPECT_TRUE(platform::ui::isLoaded<frmMenu>());
        return platform::ui::form<frmMenu>();
    }

    // Chooses the group and clicks the option, as the user does.
    static void clickMenuOption(frmMenu& menu, const QString& group, const QString& code)
    {
        for (int i = 0; i < menu.lvMenu->topLevelItemCount(); ++i)
            if (menu.lvMenu->topLevelItem(i)->text(0) == group) {
                menu.lvMenu->setCurrentItem(menu.lvMenu->topLevelItem(i));
                menu.lvMenu_Click();
            }
        for (int i = 0; i < menu.lvOpciones->topLevelItemCount(); ++i)
            if (menu.lvOpciones->topLevelItem(i)->text(1) == code) {
                menu.lvOpciones->setCurrentItem(menu.lvOpciones->topLevelItem(i));
                menu.lvOpciones_MouseDown(1, QPoint(5, 5));
                menu.lvOpciones_Click();
                return;
            }
        ADD_FAILURE() << "no option " << code.toStdString() << " in group " << group.toStdString();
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

private:
    int start_ = 0;
};
