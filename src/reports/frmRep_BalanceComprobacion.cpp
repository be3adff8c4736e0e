/*
 * Collects the trial balance's date range, account range and balance option, then previews the
 * shared trial balance report. Account codes are typed through the chart's mask and stripped to
 * plain codes for the statement and the range check. The initial values come from the lowest and
 * highest codes in ContaCuentas.
 */
#include "frmRep_BalanceComprobacion.h"

#include "arBalanceComprobacion.h"
#include "ReportFrame.h"

#include "lookups/Consultas.h"
#include "shell/FuncionesDB.h"
#include "shell/OpcionesMenu.h"

#include "platform/reportkit/Format.h"
#include "platform/ui/Keys.h"

#include <QFormLayout>
#include <QVBoxLayout>

using namespace platform::ui;
using platform::db::textValue;

// Keeps only letters and digits. For example, "1.01.__" becomes "101".
QString CodigoPlano(const QString& masked)
{
    QString out;
    for (const QChar c : masked)
        if (c.isLetterOrNumber())
            out += c;
    return out;
}

frmRep_BalanceComprobacion::frmRep_BalanceComprobacion()
{
    setWindowTitle(QStringLiteral("Balance de Comprobacion"));
    auto* layout = new QVBoxLayout(this);
    auto* campos = new QFormLayout;
    Inicial = SelectorFecha(this);
    Final = SelectorFecha(this);
    IdCuentaInicial = new MaskedEdit(this);
    IdCuentaFinal = new MaskedEdit(this);
    chkSaldos = new QCheckBox(QStringLiteral("Solo saldos del periodo actual"), this);
    campos->addRow(QStringLiteral("Fecha Inical:"), Inicial);
    campos->addRow(QStringLiteral("Fecha Final:"), Final);
    campos->addRow(QStringLiteral("Cuenta Inicial:"), IdCuentaInicial);
    campos->addRow(QStringLiteral("Cuenta Final:"), IdCuentaFinal);
    campos->addRow(QString(), chkSaldos);
    layout->addLayout(campos);
    cImprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    cSalida = new QPushButton(QStringLiteral("Salida"), this);
    layout->addLayout(buttonRow({cImprimir, cSalida}));

    installKeyPreview(this);
    // F1 or a double-click: the account lookup, this form waiting for it.
    InstalarConsultaCuentas(*this, *IdCuentaInicial, 3, true);
    InstalarConsultaCuentas(*this, *IdCuentaFinal, 3, true);
    connect(cImprimir, &QPushButton::clicked, this, &frmRep_BalanceComprobacion::cImprimir_Click);
    connect(cSalida, &QPushButton::clicked, this, &frmRep_BalanceComprobacion::cSalida_Click);
}

void frmRep_BalanceComprobacion::Form_Load()
{
    Inicial->setDate(QDate::currentDate());
    Final->setDate(QDate::currentDate());
    // The masks are set before CargarRangoCuentas writes the codes into the fields.
    IdCuentaInicial->setMask(ContaFormatoCuentas);
    IdCuentaFinal->setMask(ContaFormatoCuentas);
    CargarRangoCuentas();
}

void frmRep_BalanceComprobacion::Form_Unload(bool& /*Cancel*/) { VolverAlMenu(); }

void frmRep_BalanceComprobacion::CargarRangoCuentas()
{
    // IsNull turns an empty ContaCuentas into empty codes instead of nulls.
    CargarRangoEnCampos(
        QStringLiteral("Select IsNull(Min(IdCuenta),'') As Ini, IsNull(Max(IdCuenta),'') As Fin From ContaCuentas"),
        QStringLiteral("Ini"), QStringLiteral("Fin"), *IdCuentaInicial, *IdCuentaFinal);
}

QString frmRep_BalanceComprobacion::Sentencia() const
{
    // Plain codes: the mask's separators and untyped positions would otherwise
    // take part in the order.
    return QStringLiteral("Exec juvRepContaBalanceComprobacion @fInicial='")
        + Inicial->date().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("', @fFInal='")
        + Final->date().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("', @IdCuentaInicial='")
        + textValue(CodigoPlano(IdCuentaInicial->maskedText())) + QStringLiteral("', @IdCuentaFinal='")
        + textValue(CodigoPlano(IdCuentaFinal->maskedText())) + QStringLiteral("', @PSaldos='")
        + (chkSaldos->isChecked() ? QStringLiteral("S") : QStringLiteral("N")) + QStringLiteral("'");
}

void frmRep_BalanceComprobacion::cImprimir_Click()
{
    // A range where both dates are the same is allowed.
    if (Final->date() < Inicial->date()) {
        MsgError(QStringLiteral("Error en rango de fechas"));
        return;
    }
    // A final code typed in part stands for every account that starts with it.
    const QString desde = CodigoPlano(IdCuentaInicial->maskedText());
    const QString hasta = CodigoPlano(IdCuentaFinal->maskedText());
    // Only the initial code's first characters, as many as the final code has, are compared. For
    // example, "10201" against "102" passes, while "201" against "1" fails. An empty final code
    // skips the check.
    if (!hasta.isEmpty() && desde.left(hasta.size()) > hasta) {
        MsgError(QStringLiteral("Error en rango de cuentas"));
        return;
    }
    const QString sql = Sentencia();
    // The same date text is used for both ends of the range line.
    const QString fecha = QStringLiteral("dd-MMM-yyyy");
    arBalanceComprobacion& reporte = platform::reportkit::shared<arBalanceComprobacion>();
    LlenarEncabezado(reporte);
    reporte.lReporte->Caption = QStringLiteral("BALANCE DE COMPROBACION (EXPRESADO EN MONEDA LOCAL)");
    reporte.lRango->Caption = QStringLiteral("DEL: ") + platform::reportkit::formatValue(Inicial->date(), fecha)
        + QStringLiteral(" AL: ") + platform::reportkit::formatValue(Final->date(), fecha);
    // The account range prints as typed, with the mask's separators.
    reporte.lRango2->Caption = QStringLiteral("CUENTA DESDE: ") + IdCuentaInicial->maskedText()
        + QStringLiteral("  HASTA: ") + IdCuentaFinal->maskedText();
    EjecutarReporte(reporte, sql);
}

void frmRep_BalanceComprobacion::cSalida_Click() { Unload(); }

void RegistrarBalanceComprobacion()
{
    RegistrarOpcionMenu(QStringLiteral("ZR03"), [] { form<frmRep_BalanceComprobacion>().Show(); });
}
