#pragma once

// The books' tests: a fresh demo company with the small chart of
// support/CuentasPrueba.h, the fiscal year 2040 and entries given as tables.
#include "../shell/ShellFixture.h"

#include "platform/reportkit/Report.h"
#include "support/Captions.h"
#include "support/CuentasPrueba.h"

#include <QCoreApplication>
#include <QList>

class LibrosTest : public ShellTest {
public:
    struct Linea {
        const char* cuenta;
        const char* debe;
        const char* haber;
    };
    struct Asiento {
        int id;
        const char* fecha;
        QList<Linea> lineas;
        bool contabilizar;
        const char* tipo;
        const char* detalle;
    };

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
    void crearEmpresaPequena(const QList<Asiento>& asientos)
    {
        for (const testing_support::CuentaPrueba& c : testing_support::kCuentasPrueba)
            ASSERT_EQ(error(direct(testing_support::crearCuentaPrueba(c))), QString()) << c.codigo;
        direct(testing_support::kRangoTotalDisponible);
        crearPeriodo2040();
        for (const Asiento& a : asientos) {
            direct(QStringLiteral("Exec juvSetContaDiario @Opcion = '01',@IdDiario = %1,@Fecha = '%2',"
                                  "@IdUsuario = 'admin',@Detalle = '%3',@IdTipoPartida = '%4'")
                       .arg(a.id)
                       .arg(QLatin1String(a.fecha), QString::fromUtf8(a.detalle), QLatin1String(a.tipo)));
            for (const Linea& l : a.lineas)
                direct(QStringLiteral("Exec juvSetContaDiario @Opcion='03',@IdDiario=%1,@IdCuenta='%2',@IdSucursal=''"
                                      ",@IdCentroCosto='',@IdSeccion='',@Debe=%3,@Haber=%4")
                           .arg(a.id)
                           .arg(QLatin1String(l.cuenta), QLatin1String(l.debe), QLatin1String(l.haber)));
            if (a.contabilizar) {
                const companydb::Result r = direct(
                    QStringLiteral("Exec juvSetContaDiario @Opcion = '07', @IdDiario=%1,@IdUsuario='admin'").arg(a.id));
                ASSERT_EQ(error(r), QString()) << a.id;
            }
        }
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

    static QString error(const companydb::Result& r)
    {
        const qsizetype i = r.columns.indexOf(QStringLiteral("Error"));
        return i < 0 || r.rows.isEmpty() ? QString() : r.rows[0][i].toString();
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

    // The loaded layouts of type T, oldest first.
    template <class T>
    static QList<T*> cargados()
    {
        QList<T*> out;
        for (platform::reportkit::Report* r : platform::reportkit::loadedReports())
            if (auto* t = dynamic_cast<T*>(r))
                out.append(t);
        return out;
    }
};
