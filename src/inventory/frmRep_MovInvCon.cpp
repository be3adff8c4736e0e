/*
 * Asks for a date range in two masked day-month-year boxes and previews the accounting summary of
 * inventory movements for it. Each box shows an error and keeps the focus while FechaSQL cannot
 * read its text. Imprimir parses both boxes again, writes the range into the report title and runs
 * the procedure with option '02'.
 */
#include "frmRep_MovInvCon.h"

#include "arRep_DetMov3.h"

#include "reports/ReportFrame.h"
#include "shell/Funciones.h"
#include "shell/OpcionesMenu.h"

#include "platform/reportkit/Format.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ValidateOnLeave.h"

#include <QFormLayout>
#include <QVBoxLayout>

using namespace platform::ui;

// Reads the masked text with its dashes; a day 31 in month 02 gives an invalid QDate.
QDate FechaDeCaja(const MaskedEdit& caja)
{
    return QDate::fromString(caja.maskedText(), QStringLiteral("dd-MM-yyyy"));
}

frmRep_MovInvCon::frmRep_MovInvCon()
{
    setWindowTitle(QStringLiteral("Resumen Contable de Mov. Inventario"));
    // Wide enough for the window manager to show the whole title.
    setMinimumWidth(380);
    auto* layout = new QVBoxLayout(this);
    auto* campos = new QFormLayout;
    fInicial = new MaskedEdit(this);
    fFinal = new MaskedEdit(this);
    campos->addRow(QStringLiteral("Fecha Inicial:"), fInicial);
    campos->addRow(QStringLiteral("Fecha Final:"), fFinal);
    layout->addLayout(campos);
    cImprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    cSalida = new QPushButton(QStringLiteral("Salida"), this);
    layout->addLayout(buttonRow({cImprimir, cSalida}));

    installKeyPreview(this);
    for (MaskedEdit* caja : {fInicial, fFinal}) {
        // The mask takes digits only and supplies the dashes.
        caja->setMask(QStringLiteral("99-99-9999"));
        installSelectOnFocus(caja);
        installValidateOnLeave(
            caja,
            [caja] {
                // An empty FechaSQL result means the text is no date, so the error is shown and
                // false keeps the focus in the box.
                if (!FechaSQL(caja->maskedText()).isEmpty())
                    return true;
                MsgError(QStringLiteral("Ingrese una fecha valida"));
                return false;
            },
            {cSalida});
    }
    connect(cImprimir, &QPushButton::clicked, this, &frmRep_MovInvCon::cImprimir_Click);
    connect(cSalida, &QPushButton::clicked, this, &frmRep_MovInvCon::cSalida_Click);
}

void frmRep_MovInvCon::Form_Load()
{
    const QDate hoy = QDate::currentDate();
    // The range defaults to the first of the current month through today. Only digits are given,
    // because the mask adds the dashes.
    fInicial->setMaskedText(QDate(hoy.year(), hoy.month(), 1).toString(QStringLiteral("ddMMyyyy")));
    fFinal->setMaskedText(hoy.toString(QStringLiteral("ddMMyyyy")));
}

void frmRep_MovInvCon::Form_Unload(bool& /*Cancel*/) { VolverAlMenu(); }

QString frmRep_MovInvCon::Sentencia() const
{
    // Both boxes go through FechaSQL into the quoted date parameters, with option '02'.
    return QStringLiteral("Exec juvRepMovInv @OPCION='02', @FECHA_INICIAL = '") + FechaSQL(fInicial->maskedText())
        + QStringLiteral("', @FECHA_FINAL = '") + FechaSQL(fFinal->maskedText()) + QStringLiteral("'");
}

void frmRep_MovInvCon::cImprimir_Click()
{
    const QDate inicial = FechaDeCaja(*fInicial);
    const QDate final = FechaDeCaja(*fFinal);
    // A box left invalid by code never goes out; the dates are not compared:
    // a first date after the last is sent unchanged.
    if (!ComprobarCampos({{!inicial.isValid() || !final.isValid(), QStringLiteral("Ingrese una fecha valida")}}))
        return;
    // The title shows each date as day, short month name and year.
    const QString formato = QStringLiteral("dd-MMM-yyyy");
    arRep_DetMov3& reporte = platform::reportkit::shared<arRep_DetMov3>();
    LlenarEncabezado(reporte);
    reporte.Titulo2->Caption = QStringLiteral("DEL: ") + platform::reportkit::formatValue(inicial, formato)
        + QStringLiteral("   AL: ") + platform::reportkit::formatValue(final, formato);
    EjecutarReporte(reporte, Sentencia());
}

void frmRep_MovInvCon::cSalida_Click() { Unload(); }

void RegistrarMovInvCon()
{
    // Menu option "ZR09" shows the form instance that form<frmRep_MovInvCon>() returns.
    RegistrarOpcionMenu(QStringLiteral("ZR09"), [] { form<frmRep_MovInvCon>().Show(); });
}
