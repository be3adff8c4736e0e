#pragma once

// A workstation with one connection to a fresh demo company, the dialogs
// scripted and the end of the program recorded instead of carried out.
#include "shell/FuncionesDB.h"
#include "shell/General.h"
#include "shell/Globales.h"
#include "shell/fLogin.h"
#include "shell/frmMenu.h"

#include "companydb/CompanyDb.h"
#include "platform/db/Statements.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "support/DemoCompany.h"
#include "support/Sql.h"

#include <QCoreApplication>
#include <sqlite3.h>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        CarpetaPrograma = dir.path();
        company = dir.filePath(QStringLiteral("empresa.sqlite"));
        testing_support::copyDemoCompany(company);
        ini = dir.filePath(QStringLiteral("Kelda.ini"));
        addConnection(QStringLiteral("Empresa Demo"), company);
        platform::ui::setEndProgramHandler([this](int code) { ended = code; });
        platform::db::clearStatementLog();
        resetSession();
    }

    void TearDown() override
    {
        for (platform::ui::Form* f : platform::ui::loadedForms())
            delete f;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform::ui::setEndProgramHandler({});
        CerrarConexion();
        resetSession();
    }

    static void resetSession()
    {
        IdModulo = QStringLiteral("QJ");
        VersionModulo = QStringLiteral("1.0.0.370");
        FechaVersion = QStringLiteral("06-MAR-2025");
        IngresoAutomatico = 0;
        ParamUsuario.clear();
        ParamClave.clear();
        ParamConexion.clear();
        IdUsuario.clear();
        NombreUsuario.clear();
        NombreEmpresa.clear();
        CambiarClave = false;
        ContaFormatoCuentas.clear();
        ContaLargoCuentas = 0;
        IndiceLogo = 0;
        CadenaConexion.clear();
        platform::ui::FormOrigen.clear();
    }

    // Appends a connection section to the workstation file.
    void addConnection(const QString& name, const QString& server, const QString& webService = QStringLiteral("0"))
    {
        ++connections;
        const QString s = QStringLiteral("CONEXION%1").arg(connections);
        ASSERT_TRUE(EscribirINI(ini, s, QStringLiteral("NOMBRE"), name));
        ASSERT_TRUE(EscribirINI(ini, s, QStringLiteral("SERVER"), server));
        ASSERT_TRUE(EscribirINI(ini, s, QStringLiteral("WEBSERVICE"), webService));
        ASSERT_TRUE(EscribirINI(ini, QStringLiteral("GENERAL"), QStringLiteral("CONEXIONES"),
                                QString::number(connections)));
    }

    // Runs a statement straight on the company file, past the client.
    companydb::Result direct(const QString& statement)
    {
        auto db = companydb::Database::open(company, testing_support::fastCompanyOptions());
        return db->execute(statement);
    }

    // Runs SQL on a company file with the SQLite API (data the client cannot set).
    static void sqlOn(const QString& path, const char* statements) { testing_support::runSql(path, statements); }
    void sql(const char* statement) { sqlOn(company, statement); }

    // How many statements sent so far contain the text.
    static int sent(const QString& fragment)
    {
        int n = 0;
        for (const QString& s : platform::db::statementLog())
            n += s.contains(fragment) ? 1 : 0;
        return n;
    }

    // Logs in through the login window, as the user does.
    void logIn(const QString& user, const QString& password)
    {
        Main({});
        fLogin& login = platform::ui::form<fLogin>();
        login.tUsuario->setText(user);
        login.tClave->setText(password);
        login.cLogIn_Click();
    }

    // Chooses the menu group with that code.
    static void chooseGroup(frmMenu& menu, const QString& code)
    {
        for (int i = 0; i < menu.lvMenu->topLevelItemCount(); ++i)
            if (menu.lvMenu->topLevelItem(i)->text(0) == code) {
                menu.lvMenu->setCurrentItem(menu.lvMenu->topLevelItem(i));
                menu.lvMenu_Click();
                return;
            }
        ADD_FAILURE() << "no group " << code.toStdString();
    }

    // Clicks the option row with that code with the left (1) or right (2) button.
    static void clickOption(frmMenu& menu, const QString& code, int button = 1)
    {
        for (int i = 0; i < menu.lvOpciones->topLevelItemCount(); ++i)
            if (menu.lvOpciones->topLevelItem(i)->text(1) == code) {
                menu.lvOpciones->setCurrentItem(menu.lvOpciones->topLevelItem(i));
                menu.lvOpciones_MouseDown(button, QPoint(5, 5));
                menu.lvOpciones_Click();
                return;
            }
        ADD_FAILURE() << "no option " << code.toStdString();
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

    QTemporaryDir dir;
    QString company;
    QString ini;
    int connections = 0;
    std::optional<int> ended;
    platform::ui::ScriptedDialogs dialogs;

private:
    int start_ = 0;
};
