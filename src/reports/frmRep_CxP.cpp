/*
 * Builds the accounts payable parameter form, with a currency list loaded from Monedas and three
 * fixed option lists, and turns the choices into one call of juvRepPagosCxP. Each MultiCombo keeps
 * the code of its chosen row, from hidden column 1, in Tag. Sentencia, Validar and both outputs
 * read those Tags rather than the visible text. Imprimir validates, then previews the summary
 * layout when Detalle's code is R and the detailed one otherwise. Excel validates, runs the same
 * statement into the hidden grid and pastes the answer into a new workbook.
 */
#include "frmRep_CxP.h"

#include "ReportFrame.h"
#include "arRep_CxPDetallado.h"
#include "arRep_CxPResumido.h"

#include "lookups/Consultas.h"
#include "shell/FuncionesDB.h"
#include "shell/OpcionesMenu.h"
#include "shell/zCommon.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/Keys.h"

#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace platform::ui;
using platform::db::textValue;

namespace {

// Removes every row, hides the code column, adds the rows and chooses the default.
void LlenarOpciones(MultiCombo& combo, std::initializer_list<QStringList> filas, int defecto)
{
    // The combo is emptied first, so filling it again does not add the rows twice.
    combo.reset();
    // Column 0 is the text shown and column 1 the code the statement needs.
    combo.setColumnHidden(1, true);
    for (const QStringList& fila : filas)
        combo.addRow(fila);
    combo.setRow(defecto);
    // Tag is written here from the default row, so the code is there before the user picks
    // anything; Reporte with default 1 starts with C.
    combo.Tag = combo.columnText(1);
}

} // namespace

frmRep_CxP::frmRep_CxP()
{
    setWindowTitle(QStringLiteral("Reporte de Cuenta por Pagar"));
    auto* layout = new QVBoxLayout(this);
    auto* campos = new QFormLayout;
    IdProveedor = new QLineEdit(this);
    IdProveedor->setMaxLength(5);
    auto* proveedor = new QHBoxLayout;
    proveedor->addWidget(IdProveedor);
    // With the field empty, @IdProveedor goes as '' and the label tells the user all suppliers
    // come back.
    proveedor->addWidget(new QLabel(QStringLiteral("** Dejar en Blanco para mostrar todos."), this), 1);
    campos->addRow(QStringLiteral("Proveedor:"), proveedor);
    IdMoneda = new MultiCombo(this);
    Tipo = new MultiCombo(this);
    Reporte = new MultiCombo(this);
    Detalle = new MultiCombo(this);
    Fecha = new MaskedEdit(this);
    Fecha->setMask(QStringLiteral("99-99-9999"));
    campos->addRow(QStringLiteral("Moneda:"), IdMoneda);
    campos->addRow(QStringLiteral("Cuenta:"), Tipo);
    campos->addRow(QStringLiteral("Reporte:"), Reporte);
    campos->addRow(QStringLiteral("Detalle:"), Detalle);
    campos->addRow(QStringLiteral("Fecha:"), Fecha);
    layout->addLayout(campos);
    cImprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    btExcel = new QPushButton(QStringLiteral("Excel"), this);
    btExcel->setToolTip(QStringLiteral("Exportar a Excel"));
    cSalida = new QPushButton(QStringLiteral("Salida"), this);
    layout->addLayout(buttonRow({cImprimir, btExcel, cSalida}));
    // The grid only receives the answer for the Excel paste.
    vsData = new Grid(this);
    vsData->hide();

    installKeyPreview(this);
    installSelectOnFocus(IdProveedor);
    // The supplier lookup is tied to key release in IdProveedor.
    InstalarTeclaConsulta(*IdProveedor, QEvent::KeyRelease, [this] { IdProveedor_Consulta(); });
    // Choosing a row puts its code in the combo's Tag.
    for (MultiCombo* combo : {IdMoneda, Tipo, Reporte, Detalle})
        connect(combo, &MultiCombo::rowChanged, this, [combo](int) { combo->Tag = combo->columnText(1); });
    connect(cImprimir, &QPushButton::clicked, this, &frmRep_CxP::cImprimir_Click);
    connect(btExcel, &QPushButton::clicked, this, &frmRep_CxP::btExcel_Click);
    connect(cSalida, &QPushButton::clicked, this, &frmRep_CxP::cSalida_Click);
}

void frmRep_CxP::Form_Load()
{
    // The currency list and the date sit in separate try blocks, so a database error loading
    // currencies still lets the date be set; each error is shown with MsgError.
    try {
        LlenarCombo(*IdMoneda, QStringLiteral("Descripcion"), QStringLiteral("IdMoneda"),
                    QStringLiteral("Select IdMoneda, Descripcion From Monedas"), false, QString(), QString());
        // Tag is cleared after filling, so no currency counts as chosen until the user picks one,
        // and Validar refuses until then.
        IdMoneda->Tag.clear();
    } catch (const platform::db::DbError& e) {
        MsgError(e.message());
    }
    try {
        // The server's date, as ddMMyyyy digits, fills the 99-99-9999 mask.
        Fecha->setMaskedText(FechaServidor().toString(QStringLiteral("ddMMyyyy")));
    } catch (const platform::db::DbError& e) {
        MsgError(e.message());
    }
    // The defaults are Local (L), Cuenta por Pagar (C) and Detallado (D).
    LlenarOpciones(*Tipo, {{QStringLiteral("Local"), QStringLiteral("L")}, {QStringLiteral("Exterior"), QStringLiteral("E")}},
                   0);
    LlenarOpciones(*Reporte,
                   {{QStringLiteral("Pagos Anticipados no Aplicados"), QStringLiteral("A")},
                    {QStringLiteral("Cuenta por Pagar"), QStringLiteral("C")}},
                   1);
    LlenarOpciones(*Detalle,
                   {{QStringLiteral("Detallado"), QStringLiteral("D")}, {QStringLiteral("Resumido"), QStringLiteral("R")}}, 0);
}

void frmRep_CxP::Form_Unload(bool& /*Cancel*/) { VolverAlMenu(); }

void frmRep_CxP::IdProveedor_Consulta()
{
    AbrirConsultaLista(*this, *IdProveedor, 19, QStringLiteral("NOR"));
}

QString frmRep_CxP::Sentencia() const
{
    // Any Detalle code other than R, an empty one included, gives option '09'.
    const QString opcion = Detalle->Tag == QLatin1String("R") ? QStringLiteral("10") : QStringLiteral("09");
    return QStringLiteral("Exec juvRepPagosCxP @Opcion = '") + opcion + QStringLiteral("', @IdProveedor='")
        + textValue(IdProveedor->text()) + QStringLiteral("', @IdMoneda='") + textValue(IdMoneda->Tag)
        + QStringLiteral("', @Tipo='") + textValue(Tipo->Tag) + QStringLiteral("', @TipoTran='")
        + textValue(Reporte->Tag) + QStringLiteral("', @Fecha='") + FechaSQL(Fecha->maskedText())
        + QStringLiteral("'");
}

bool frmRep_CxP::Validar()
{
    // The currency is checked before the date, and only the first failure is shown.
    if (IdMoneda->Tag.isEmpty()) {
        dialogs().message(QStringLiteral("Seleccione una Moneda"), Icon::None, Buttons::Ok, programTitle());
        return false;
    }
    // An empty result from FechaSQL is what marks the typed date as invalid.
    if (FechaSQL(Fecha->maskedText()).isEmpty()) {
        MsgError(QStringLiteral("Ingrese una fecha valida"));
        return false;
    }
    return true;
}

void frmRep_CxP::cImprimir_Click()
{
    if (!Validar())
        return;
    const QString sql = Sentencia();
    // The lambda takes the arRep_CxP base, so the detailed and summary layouts get the same header
    // and captions.
    const auto llenar = [this](arRep_CxP& reporte) {
        LlenarEncabezado(reporte);
        reporte.lLinea1->Caption = QStringLiteral("CUENTA POR PAGAR");
        reporte.lLinea2->Caption = IdMoneda->currentText();
        reporte.lLinea3->Caption = Tipo->currentText();
        // The fourth line reads, for example, "Cuenta por Pagar Al: " followed by the date as
        // typed in the mask.
        reporte.lLinea4->Caption = Reporte->currentText() + QStringLiteral(" Al: ") + Fecha->maskedText();
    };
    if (Detalle->Tag == QLatin1String("R")) {
        arRep_CxPResumido& reporte = platform::reportkit::shared<arRep_CxPResumido>();
        llenar(reporte);
        EjecutarReporte(reporte, sql);
    } else {
        arRep_CxPDetallado& reporte = platform::reportkit::shared<arRep_CxPDetallado>();
        llenar(reporte);
        EjecutarReporte(reporte, sql);
    }
}

void frmRep_CxP::btExcel_Click() { ExportarExcel(); }

void frmRep_CxP::ExportarExcel()
{
    // The checks of "Imprimir" first: without them the statement is refused
    // for an empty currency or date, or answers nothing.
    if (!Validar())
        return;
    // When ConSentenciaMostrando returns false, nothing is pasted; otherwise its callback binds
    // the recordset to vsData.
    if (!ConSentenciaMostrando(Sentencia(), [this](platform::db::Recordset& rs) { EnlazarGrid(*vsData, rs); }))
        return;
    // Every column of the answer, the last one (the balance) included.
    PegarEnLibroNuevo(TextoSeleccion(*vsData, 0, 1, vsData->rows() - 1, vsData->cols() - 1));
}

void frmRep_CxP::cSalida_Click() { Unload(); }

void RegistrarCxP()
{
    // Menu option ZR10 opens this form.
    RegistrarOpcionMenu(QStringLiteral("ZR10"), [] { form<frmRep_CxP>().Show(); });
}
