/*
 * Builds the balance sheet's parameter form. On Imprimir it turns the level, the date and the
 * checkbox into one call of juvRepContaFinancieros with option '01'. It then fills the captions of
 * the shared arBalanceGeneral layout and runs it. Form_Load puts today in the date, closing the
 * form returns to the menu, and RegistrarBalanceGeneral ties menu option ZR04 to showing the form.
 */
#include "frmRep_BalanceGeneral.h"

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

frmRep_BalanceGeneral::frmRep_BalanceGeneral()
{
    setWindowTitle(QStringLiteral("Balance General"));
    // Wide enough for the title to show whole.
    setMinimumWidth(340);
    auto* layout = new QVBoxLayout(this);
    auto* campos = new QFormLayout;
    Niveles = new QLineEdit(this);
    Niveles->setMaxLength(2);
    fFinal = SelectorFecha(this);
    chkSaldos = new QCheckBox(QStringLiteral("Solo saldos del periodo actual"), this);
    campos->addRow(QStringLiteral("Niveles (1,2,3-5):"), Niveles);
    campos->addRow(QStringLiteral("Fecha:"), fFinal);
    campos->addRow(QString(), chkSaldos);
    layout->addLayout(campos);
    cImprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    cSalida = new QPushButton(QStringLiteral("Salida"), this);
    layout->addLayout(buttonRow({cImprimir, cSalida}));

    // Each key typed in Niveles goes through SoloEnteros, which gets the key's code by reference.
    installKeyFilter(Niveles, [](QWidget*, int& KeyAscii) { SoloEnteros(KeyAscii); });
    connect(cImprimir, &QPushButton::clicked, this, &frmRep_BalanceGeneral::cImprimir_Click);
    connect(cSalida, &QPushButton::clicked, this, &frmRep_BalanceGeneral::cSalida_Click);
}

void frmRep_BalanceGeneral::Form_Load() { fFinal->setDate(QDate::currentDate()); }

void frmRep_BalanceGeneral::Form_Unload(bool& /*Cancel*/) { VolverAlMenu(); }

void frmRep_BalanceGeneral::cImprimir_Click()
{
    // The statement gets the level as AjustarNivel returns it with 5 as the cap, but the captions
    // below show the field's text as typed.
    const int nivel = AjustarNivel(*Niveles, 5);
    // The date goes as year-month-day, and @PSaldos is 'S' with the checkbox ticked and 'N'
    // otherwise.
    const QString sql = QStringLiteral("Exec juvRepContaFinancieros @Opcion='01', @fFinal='")
        + fFinal->date().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("', @Nivel=")
        + platform::db::numberValue(double(nivel)) + QStringLiteral(",@PSaldos='")
        + (chkSaldos->isChecked() ? QStringLiteral("S") : QStringLiteral("N")) + QStringLiteral("'");
    // shared gives the same arBalanceGeneral instance the income statement form fills, so each
    // caption read here is written again before the run.
    arBalanceGeneral& reporte = platform::reportkit::shared<arBalanceGeneral>();
    reporte.lNivel->Caption = Niveles->text();
    LlenarEncabezado(reporte);
    reporte.lReporte->Caption = QStringLiteral("BALANCE GENERAL (EXPRESADO EN MONEDA LOCAL)");
    reporte.lRango->Caption =
        QStringLiteral(" AL: ") + platform::reportkit::formatValue(fFinal->date(), QStringLiteral("dd-MMM-yyyy"));
    reporte.lRango2->Caption = QStringLiteral("NIVEL DE DETALLE: ") + Niveles->text();
    EjecutarReporte(reporte, sql);
}

void frmRep_BalanceGeneral::cSalida_Click() { Unload(); }

void RegistrarBalanceGeneral()
{
    // Menu option ZR04 opens this form.
    RegistrarOpcionMenu(QStringLiteral("ZR04"), [] { form<frmRep_BalanceGeneral>().Show(); });
}
