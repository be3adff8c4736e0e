// The captions of the ledger's windows and of the account lookups, read from
// the real widgets as each form builds them.
#include "ledger/frmCat_Cuentas.h"
#include "ledger/frmCat_CuentasData.h"
#include "ledger/frmCat_CuentasSumas.h"
#include "ledger/frmCat_CuentasSumasData.h"
#include "ledger/frmCat_PeriodosContables.h"
#include "ledger/frmCat_PeriodosData.h"
#include "ledger/frmCat_PeriodosLog.h"
#include "ledger/frmCat_Sucursales.h"
#include "ledger/frmCat_TiposPartidas.h"
#include "ledger/frmCat_TiposPartidasData.h"
#include "ledger/frmMov_PartidasCon.h"
#include "ledger/frmMov_PartidasData.h"
#include "ledger/frmMov_PartidasDet.h"
#include "lookups/zCentroCosto.h"
#include "lookups/zCuentasConta.h"
#include "support/Captions.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// One row of the table: the form name for the trace, a factory that builds the window, its exact
// expected title, and texts that must be among those it shows.
struct Captions {
    const char* form;
    std::function<std::unique_ptr<QWidget>()> build;
    const char* title;
    QStringList texts;
};

// Default-constructs the form and hands it over in a unique_ptr, so each window is destroyed at
// the end of its loop pass.
template <class T>
std::unique_ptr<QWidget> built()
{
    return std::make_unique<T>();
}

// Prefixes each caption and tip pair with "tool:", the form in which toolbar buttons are matched
// against shownTexts' list; a tab entry is written out by hand with "tab:".
QStringList tools(std::initializer_list<const char*> captionTips)
{
    QStringList out;
    for (const char* t : captionTips)
        out << QStringLiteral("tool:") + QString::fromUtf8(t);
    return out;
}

} // namespace

// The title must match exactly, while the listed texts need only be present among many, so a form
// with an empty list is checked for its title alone.
TEST(LedgerCaptions, EveryWindowShowsTheTextsOfItsForm)
{
    const Captions table[] = {
        {"frmCat_Cuentas", built<frmCat_Cuentas>, "Catalogo de Cuentas Contables",
         tools({"Nueva|Agregar Cuenta", "Modificar|Modificar Cuenta", "Imprimir|Rango de Cuentas que Totaliza",
                "Eliminar|Eliminar Cuenta", "Financiero|Configuracion de Reportes Financieros",
                "Excel|Exportar a Excel", "Salir|Menu Principal"})},
        {"frmCat_CuentasData", built<frmCat_CuentasData>, "Cuenta Contable", {}},
        {"frmCat_CuentasSumas", built<frmCat_CuentasSumas>, "Totales",
         tools({"Nuevo|Agregar Rango", "Modificar|Modificar Rango", "Eliminar|Eliminar Rango", "Salir|Menu Principal"})},
        {"frmCat_CuentasSumasData", built<frmCat_CuentasSumasData>, "Totales", {}},
        {"frmCat_Sucursales", built<frmCat_Sucursales>, "Sucursales, Centros de Costo y Secciones",
         {QStringLiteral("tab:Mapa de Organizacion")}},
        {"frmCat_TiposPartidas", built<frmCat_TiposPartidas>, "Tipos Partidas", {}},
        {"frmCat_TiposPartidasData", built<frmCat_TiposPartidasData>, "Tipos de Partidas", {}},
        {"frmCat_PeriodosContables", built<frmCat_PeriodosContables>, "Periodos Contables",
         tools({"Nuevo|Agregar Perido", "Abrir|Abrir Mes", "Cerrar|Cerrar Mes", "Historico|Detalla aperturas y cierres",
                "Salir|Menu Principal"})},
        {"frmCat_PeriodosData", built<frmCat_PeriodosData>, "Nuevo Periodo Contable", {}},
        {"frmCat_PeriodosLog", built<frmCat_PeriodosLog>, "Historico de Cierre y Apertura de Periodo", {}},
        {"frmMov_PartidasCon", built<frmMov_PartidasCon>, "Partidas Contables",
         tools({"Nueva|Agregar Registro", "Modificar|Modificar Registro", "Eliminar|Eliminar Registro",
                "Actualizar|Genera operacion contable", "Re Asignar|Asigna el movimiento a otro usuario",
                "Salir|Menu Principal"})},
        {"frmMov_PartidasData", built<frmMov_PartidasData>, "Ingreso de Partidas Contables", {}},
        {"frmMov_PartidasDet", built<frmMov_PartidasDet>, "Ingreso de Lineas en Partida Contable", {}},
        {"zCuentasConta", built<zCuentasConta>, "Consulta de Cuentas Contables", {}},
        {"zCentroCosto", built<zCentroCosto>, "Seleccio de centro de costo", {}},
    };
    for (const Captions& c : table) {
        // Names the form in any failure raised during this pass.
        SCOPED_TRACE(c.form);
        const std::unique_ptr<QWidget> window = c.build();
        const QStringList shown = testing_support::shownTexts(*window);
        EXPECT_EQ(window->windowTitle(), QString::fromUtf8(c.title));
        // On failure the whole shown list is printed, one text per line, to compare against.
        for (const QString& text : c.texts)
            EXPECT_TRUE(shown.contains(text)) << text.toStdString() << " not among\n"
                                              << shown.join(QLatin1Char('\n')).toStdString();
    }
}
