/*
 * Builds the income statement's parameter form. On Imprimir it calls juvRepContaFinancieros with
 * option '02', the two dates and the adjusted level. It then fills and runs the same shared
 * arBalanceGeneral layout the balance sheet uses. Form_Load proposes the first of the current
 * month through today, and closing returns to the menu.
 */
#include "frmRep_EstadoResultados.h"

#include "arBalanceGeneral.h"
#include "ReportFrame.h"

#include "shell/Funciones.h"
#include "shell/OpcionesMenu.h"

#include "platform/db/Statements.h"
#include "platform/reportkit/Format.h"
#include "platform/ui/Keys.h"

#include <QFormLayout>
#include <QVBoxLayout>

using namespace platform::ui;

frmRep_EstadoResultados::frmRep_EstadoResultados()
{
    setWindowTitle(QStringLiteral("Estado de Resultados"));
    // Wide enough for the title to show whole.
    setMinimumWidth(340);
    auto* layout = new QVBoxLayout(this);
    auto* campos = new QFormLayout;
    Niveles = new QLineEdit(this);
    Niveles->setMaxLength(2);
    fInicial = SelectorFecha(this);
    fFinal = SelectorFecha(this);
    campos->addRow(QStringLiteral("Niveles (1..3):"), Niveles);
    campos->addRow(QStringLiteral("Fecha Inicial:"), fInicial);
    campos->addRow(QStringLiteral("Fecha Final:"), fFinal);
    layout->addLayout(campos);
    cImprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    cSalida = new QPushButton(QStringLiteral("Salida"), this);
    layout->addLayout(buttonRow({cImprimir, cSalida}));

    installKeyFilter(Niveles, [](QWidget*, int& KeyAscii) { SoloEnteros(KeyAscii); });
    connect(cImprimir, &QPushButton::clicked, this, &frmRep_EstadoResultados::cImprimir_Click);
    connect(cSalida, &QPushButton::clicked, this, &frmRep_EstadoResultados::cSalida_Click);
}

void frmRep_EstadoResultados::Form_Load()
{
    const QDate hoy = QDate::currentDate();
    // Day 1 of the current month and year.
    fInicial->setDate(QDate(hoy.year(), hoy.month(), 1));
    fFinal->setDate(hoy);
}

void frmRep_EstadoResultados::Form_Unload(bool& /*Cancel*/) { VolverAlMenu(); }

void frmRep_EstadoResultados::cImprimir_Click()
{
    // The dates are not compared: a range that ends before it starts is one in
    // which nothing moved, and the procedure answers it so.
    const int nivel = AjustarNivel(*Niveles, 3);
    const QString fecha = QStringLiteral("yyyy-MM-dd");
    // Unlike option '01', no @PSaldos is sent. The level is AjustarNivel's result with 3 as the
    // cap, against 5 on the balance sheet.
    const QString sql = QStringLiteral("Exec juvRepContaFinancieros @Opcion='02',@fInicial='")
        + fInicial->date().toString(fecha) + QStringLiteral("',@fFinal='") + fFinal->date().toString(fecha)
        + QStringLiteral("', @Nivel=") + platform::db::numberValue(double(nivel));
    arBalanceGeneral& reporte = platform::reportkit::shared<arBalanceGeneral>();
    // Written on every run: the shared layout must not keep the balance
    // sheet's level and its rule for summary lines.
    reporte.lNivel->Caption = Niveles->text();
    LlenarEncabezado(reporte);
    const QString mostrada = QStringLiteral("dd-MMM-yyyy");
    reporte.lReporte->Caption = QStringLiteral("ESTADO DE RESULTADOS (EXPRESADO EN MONEDA LOCAL)");
    // For example, "DEL: " and "AL: " each followed by a date in day, short month name and year.
    reporte.lRango->Caption = QStringLiteral("DEL: ") + platform::reportkit::formatValue(fInicial->date(), mostrada)
        + QStringLiteral(" AL: ") + platform::reportkit::formatValue(fFinal->date(), mostrada);
    reporte.lRango2->Caption = QStringLiteral("NIVEL DE DETALLE: ") + Niveles->text();
    // These two settings go on the shared instance's data control, so they stay in effect for any
    // later run of the same layout, the balance sheet's included.
    reporte.dcRepo->CursorLocation = 2;
    reporte.dcRepo->LockType = 0;
    EjecutarReporte(reporte, sql);
}

void frmRep_EstadoResultados::cSalida_Click() { Unload(); }

void RegistrarEstadoResultados()
{
    // Menu option ZR05 opens this form.
    RegistrarOpcionMenu(QStringLiteral("ZR05"), [] { form<frmRep_EstadoResultados>().Show(); });
}
