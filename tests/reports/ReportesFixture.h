// The session a report form runs in, on a fresh demo company: the company's
// name, the user and the demo's account mask; the small chart of the books'
// worked examples and their entries on demand.
#pragma once

#include "../shell/ShellFixture.h"

#include "platform/reportkit/Report.h"
#include "support/CuentasPrueba.h"
#include "support/PartidasPrueba.h"

class ReportesTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        IdUsuario = QStringLiteral("admin");
        NombreEmpresa = QStringLiteral("Distribuidora La Ceiba, S.A.");
        CadenaConexion = ArmarCadenaConexion(company);
        ContaFormatoCuentas = QStringLiteral("#-#-##-##-###");
        ContaLargoCuentas = 9;
    }

    void TearDown() override
    {
        platform::reportkit::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ShellTest::TearDown();
    }

    // The chart of testing_support::kCuentasPrueba with its range total.
    void crearCuentasPrueba()
    {
        auto db = companydb::Database::open(company, testing_support::fastCompanyOptions());
        for (const testing_support::CuentaPrueba& c : testing_support::kCuentasPrueba)
            ASSERT_EQ(error(db->execute(testing_support::crearCuentaPrueba(c))), QString()) << c.codigo;
        ASSERT_EQ(error(db->execute(testing_support::kRangoTotalDisponible)), QString());
    }

    // Enters the entries and posts those that are not drafts, on one handle.
    void registrar(const QList<testing_support::AsientoPrueba>& asientos)
    {
        auto db = companydb::Database::open(company, testing_support::fastCompanyOptions());
        for (const testing_support::AsientoPrueba& a : asientos) {
            const QStringList sentencias = testing_support::sentenciasAsiento(a);
            for (const QString& s : sentencias) {
                const companydb::Result r = db->execute(s);
                if (a.contabilizar && &s == &sentencias.last()) {
                    ASSERT_EQ(error(r), QString()) << a.id;
                }
            }
        }
    }

    // The `Error` of a one-row answer; empty when there is none.
    static QString error(const companydb::Result& r)
    {
        const qsizetype i = r.columns.indexOf(QStringLiteral("Error"));
        return i < 0 || r.rows.isEmpty() ? QString() : r.rows[0][i].toString();
    }

    void sql(const QByteArray& statements) { ShellTest::sql(statements.constData()); }
};
