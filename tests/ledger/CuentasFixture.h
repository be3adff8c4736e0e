#pragma once

// A logged-in session on a fresh demo company for the chart-of-accounts forms:
// the demo mask, the statements sent since a mark, the messages shown.
#include "shell/ShellFixture.h"

#include "ledger/Registro.h"
#include "ledger/frmCat_Cuentas.h"
#include "shell/fLogin.h"
#include "shell/frmMenu.h"

#include "platform/reportkit/Report.h"

class CuentasTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        RegistrarCuentas();
        IdUsuario = QStringLiteral("admin");
        NombreEmpresa = QStringLiteral("Distribuidora La Ceiba, S.A.");
        CadenaConexion = ArmarCadenaConexion(company);
        ContaFormatoCuentas = QStringLiteral("#-#-##-##-###");
        ContaLargoCuentas = 9;
        EsNuevo = false;
        FilaCuentaActual = 0;
        mark();
    }

    void TearDown() override
    {
        platform::reportkit::unloadAll();
        EsNuevo = false;
        FilaCuentaActual = 0;
        ShellTest::TearDown();
    }


    // The list form as the menu opens it.
    frmCat_Cuentas& openList()
    {
        frmCat_Cuentas& list = platform::ui::form<frmCat_Cuentas>();
        list.Show();
        return list;
    }

    // The data row showing that raw code, or 0.
    static int rowOf(const frmCat_Cuentas& list, const QString& code)
    {
        for (int r = 1; r < list.vsData->rows(); ++r)
            if (list.vsData->textMatrix(r, 10) == code)
                return r;
        return 0;
    }

    static int accountsIn(const QString& companyFile)
    {
        auto db = companydb::Database::open(companyFile, testing_support::fastCompanyOptions());
        return db->execute(QStringLiteral("Exec juvGetContaCuentas @Opcion='01', @Cuenta=''")).rows.size();
    }

    // One field of one account, read past the client.
    QString accountField(const QString& code, const QString& column)
    {
        const companydb::Result r =
            direct(QStringLiteral("Exec juvGetContaCuentas @Opcion='02', @IdCuenta='") + code + QStringLiteral("'"));
        const qsizetype i = r.columns.indexOf(column);
        return i < 0 || r.rows.isEmpty() ? QStringLiteral("<none>") : r.rows[0][i].toString();
    }

};
