#include "frmRep_Mayor.h"

#include "ReportFrame.h"
#include "arMayor.h"
#include "frmRep_BalanceComprobacion.h"

#include "lookups/Consultas.h"
#include "shell/FuncionesDB.h"
#include "shell/frmMenu.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace platform::ui;
using platform::db::textValue;

namespace {

// The workstation's date text, as the ledger's statements and range line carry it.
QString FechaTexto(const QDate& fecha) { return fecha.toString(QStringLiteral("dd/MM/yyyy")); }

} // namespace

frmRep_Mayor::frmRep_Mayor()
{
    setWindowTitle(QStringLiteral("Mayor"));
    auto* layout = new QVBoxLayout(this);
    auto* campos = new QFormLayout;
    Inicial = new QDateEdit(this);
    Final = new QDateEdit(this);
    for (QDateEdit* d : {Inicial, Final}) {
        d->setDisplayFormat(QStringLiteral("dd-MMM-yyyy"));
        d->setCalendarPopup(true);
    }
    IdCuentaInicial = new MaskedEdit(this);
    IdCuentaFinal = new MaskedEdit(this);
    chkSaldos = new QCheckBox(QStringLiteral("Solo saldos del periodo actual"), this);
    campos->addRow(QStringLiteral("Fecha Inical:"), Inicial);
    campos->addRow(QStringLiteral("Fecha Final:"), Final);
    campos->addRow(QStringLiteral("Cuenta:"), IdCuentaInicial);
    campos->addRow(QStringLiteral("Cuenta Final:"), IdCuentaFinal);
    campos->addRow(QString(), chkSaldos);
    layout->addLayout(campos);
    cImprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    cGenerar = new QPushButton(QStringLiteral("Excel"), this);
    cSalida = new QPushButton(QStringLiteral("Salida"), this);
    layout->addLayout(buttonRow({cImprimir, cGenerar, cSalida}));
    auto* avance = new QHBoxLayout;
    avance->addWidget(new QLabel(QStringLiteral("Avance Export."), this));
    pbExp = new QProgressBar(this);
    pbExp->setTextVisible(false);
    avance->addWidget(pbExp, 1);
    lblExport = new QLabel(QStringLiteral("x de xxxxx"), this);
    avance->addWidget(lblExport);
    layout->addLayout(avance);

    // F1 or a double-click: the account lookup; this form stays usable.
    InstalarConsultaCuentas(*this, *IdCuentaInicial, 1, false);
    InstalarConsultaCuentas(*this, *IdCuentaFinal, 1, false);
    connect(cImprimir, &QPushButton::clicked, this, &frmRep_Mayor::cImprimir_Click);
    connect(cSalida, &QPushButton::clicked, this, &frmRep_Mayor::cSalida_Click);
}

void frmRep_Mayor::Form_Load()
{
    Inicial->setDate(QDate::currentDate());
    Final->setDate(QDate::currentDate());
    IdCuentaInicial->setMask(ContaFormatoCuentas);
    IdCuentaFinal->setMask(ContaFormatoCuentas);
}

void frmRep_Mayor::Form_Unload(bool& /*Cancel*/) { VolverAlMenu(); }

QString frmRep_Mayor::Cuenta() const
{
    // The digits alone, whatever separators the mask uses.
    return CodigoPlano(IdCuentaInicial->maskedText());
}

QString frmRep_Mayor::Sentencia01() const
{
    return QStringLiteral("Exec juvGetContaMayor @Opcion='01', @Inicial='") + FechaTexto(Inicial->date())
        + QStringLiteral("', @Final='") + FechaTexto(Final->date()) + QStringLiteral("', @IdCuenta='")
        + textValue(Cuenta()) + QStringLiteral("', @PSaldos='")
        + (chkSaldos->isChecked() ? QStringLiteral("S") : QStringLiteral("N")) + QStringLiteral("'");
}

QString frmRep_Mayor::Sentencia02() const
{
    return QStringLiteral("Exec juvGetContaMayor @Opcion='02', @Inicial='") + FechaTexto(Inicial->date())
        + QStringLiteral("', @Final='") + FechaTexto(Final->date()) + QStringLiteral("', @IdCuenta='")
        + textValue(Cuenta()) + QStringLiteral("'");
}

bool frmRep_Mayor::ValoresValidos()
{
    if (Cuenta().size() != ContaLargoCuentas) {
        MsgError(QStringLiteral("Cuenta inválida"));
        return false;
    }
    if (Final->date() < Inicial->date()) {
        MsgError(QStringLiteral("Seleccione un rango de fechas valido"));
        return false;
    }
    return true;
}

void frmRep_Mayor::cImprimir_Click()
{
    if (!ValoresValidos())
        return;
    const QString sql = Sentencia01();
    arMayor& reporte = platform::reportkit::create<arMayor>();
    LlenarEncabezado(reporte);
    reporte.lRango->Caption = QStringLiteral("Desde: ") + FechaTexto(Inicial->date()) + QStringLiteral("   Hasta: ")
        + FechaTexto(Final->date());
    reporte.lOtros->Caption =
        chkSaldos->isChecked() ? QStringLiteral("SALDOS DEL PERIODO ACTUAL UNICAMENTE") : QString();
    if (!EjecutarReporte(reporte, sql))
        reporte.Unload();
}

void frmRep_Mayor::cSalida_Click() { Unload(); }

void RegistrarMayor()
{
    RegistrarOpcionMenu(QStringLiteral("ZR01"), [] { form<frmRep_Mayor>().Show(); });
}
