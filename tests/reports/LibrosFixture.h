#pragma once

// The books' tests: a fresh demo company with the small chart of
// support/CuentasPrueba.h, the fiscal year 2040 and entries given as tables.
#include "../shell/ShellFixture.h"

#include "platform/reportkit/Report.h"
#include "support/Captions.h"
#include "support/Informes.h"
#include "support/CuentasPrueba.h"
#include "support/PartidasPrueba.h"

#include <QCoreApplication>
#include <QList>

class LibrosTest : public ShellTest {
protected:
    static constexpr const char* kMascara = "#-#-##-##-###";

    void SetUp() override
    {
        ShellTest::SetUp();
        IdUsuario = QStringLiteral("admin");
        NombreEmpresa = QStringLiteral("Distribuidora La Ceiba, S.A.");
        CadenaConexion = ArmarCadenaConexion(company);
        ContaFormatoCuentas = QString::fromLatin1(kMascara);
        ContaLargoCuentas = 9;
    }

    void TearDown() override
    {
        platform::reportkit::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ShellTest::TearDown();
    }

    // The small company: its accounts, the fiscal year 2040 and the entries
    // (posted in the order given, unless drafts).
    void crearEmpresaPequena(const QList<testing_support::AsientoPrueba>& asientos)
    {
        for (const testing_support::CuentaPrueba& c : testing_support::kCuentasPrueba)
            ASSERT_EQ(testing_support::errorRespuesta(direct(testing_support::crearCuentaPrueba(c))), QString())
                << c.codigo;
        direct(testing_support::kRangoTotalDisponible);
        crearPeriodo2040();
        ASSERT_EQ(testing_support::registrarAsientos(asientos, [this](const QString& s) { return direct(s); }),
                  QString());
    }

    // The fiscal year 2040, open from June to September.
    void crearPeriodo2040()
    {
        sql(QStringLiteral("INSERT INTO ContaPeriodos (IdPeriodo, Descripcion, Inicio, Fin, IdUsuarioCrea, FechaCrea)"
                           " VALUES (901, 'Prueba 2040', %1, %2, 'admin', '2039-01-01');"
                           " INSERT INTO ContaPeriodosMeses (IdPeriodo, Ano, Mes) VALUES (901, 2040, 6),"
                           " (901, 2040, 7), (901, 2040, 8), (901, 2040, 9);")
                .arg(2040 * 12)
                .arg(2040 * 12 + 11)
                .toUtf8()
                .constData());
    }

    void sql(const QByteArray& statements) { ShellTest::sql(statements.constData()); }

    // Logs in as admin and clicks the menu option, statements counted from
    // the click; the form is open and the menu hidden. Null when it is not.
    template <class F>
    F* abrirDesdeMenu(const QString& opcion)
    {
        logIn(QStringLiteral("admin"), QStringLiteral("admin"));
        if (!platform::ui::isLoaded<frmMenu>()) {
            ADD_FAILURE() << "no menu";
            return nullptr;
        }
        frmMenu& menu = platform::ui::form<frmMenu>();
        mark();
        chooseGroup(menu, opcion.left(2));
        clickOption(menu, opcion);
        if (!platform::ui::isLoaded<F>()) {
            ADD_FAILURE() << "no form for " << opcion.toStdString();
            return nullptr;
        }
        F& f = platform::ui::form<F>();
        EXPECT_TRUE(f.isVisible());
        EXPECT_FALSE(menu.isVisible());
        return &f;
    }

    // "Salida" unloads the form and the menu comes back, usable.
    template <class F>
    static void salirAlMenu(F& f)
    {
        f.cSalida->click();
        EXPECT_FALSE(platform::ui::isLoaded<F>());
        ASSERT_TRUE(platform::ui::isLoaded<frmMenu>());
        EXPECT_TRUE(platform::ui::form<frmMenu>().isVisible());
        EXPECT_TRUE(platform::ui::form<frmMenu>().isEnabled());
    }

    // The texts a window shows, sorted.
    static QStringList textosOrdenados(const QWidget& w)
    {
        QStringList shown = testing_support::shownTexts(w);
        shown.sort();
        return shown;
    }

    // The loaded layouts of type T, oldest first, each built whole.
    template <class T>
    static QList<T*> cargados()
    {
        return testing_support::builtReports<T>();
    }
};
