/*
 * Builds the general ledger's parameter form for one account over a date range. Imprimir checks
 * the account's length and the dates, then previews a new arMayor layout from juvGetContaMayor
 * option '01', which carries the checkbox. Excel skips the checks and sends option '02' through
 * the cell export, computing a running balance row by row. Both statements read the account
 * through Cuenta, the masked text of the first account field cut to its digits by CodigoPlano.
 */
#include "frmRep_Mayor.h"

#include "ExportacionCeldas.h"
#include "ReportFrame.h"
#include "arMayor.h"
#include "frmRep_BalanceComprobacion.h"

#include "lookups/Consultas.h"
#include "shell/FuncionesDB.h"
#include "shell/OpcionesMenu.h"

#include "platform/reportkit/ExactSum.h"
#include "platform/reportkit/Format.h"

#include <QFormLayout>
#include <QVBoxLayout>

#include <utility>

using namespace platform::ui;
using platform::db::textValue;

frmRep_Mayor::frmRep_Mayor()
{
    setWindowTitle(QStringLiteral("Mayor"));
    auto* layout = new QVBoxLayout(this);
    auto* campos = new QFormLayout;
    Inicial = SelectorFecha(this);
    Final = SelectorFecha(this);
    IdCuentaInicial = new MaskedEdit(this);
    IdCuentaFinal = new MaskedEdit(this);
    chkSaldos = new QCheckBox(QStringLiteral("Solo saldos del periodo actual"), this);
    campos->addRow(QStringLiteral("Fecha Inical:"), Inicial);
    campos->addRow(QStringLiteral("Fecha Final:"), Final);
    campos->addRow(QStringLiteral("Cuenta:"), IdCuentaInicial);
    campos->addRow(QStringLiteral("Cuenta Final:"), IdCuentaFinal);
    campos->addRow(QString(), chkSaldos);
    layout->addLayout(campos);
    layout->addLayout(FilaAvance(this, pbExp, lblExport));
    cImprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    cGenerar = new QPushButton(QStringLiteral("Excel"), this);
    cSalida = new QPushButton(QStringLiteral("Salida"), this);
    layout->addLayout(buttonRow({cImprimir, cGenerar, cSalida}));

    // F1 or a double-click: the account lookup; this form stays usable.
    InstalarConsultaCuentas(*this, *IdCuentaInicial, 1, false);
    InstalarConsultaCuentas(*this, *IdCuentaFinal, 1, false);
    connect(cImprimir, &QPushButton::clicked, this, &frmRep_Mayor::cImprimir_Click);
    connect(cGenerar, &QPushButton::clicked, this, &frmRep_Mayor::cGenerar_Click);
    connect(cSalida, &QPushButton::clicked, this, &frmRep_Mayor::cSalida_Click);
}

void frmRep_Mayor::Form_Load()
{
    Inicial->setDate(QDate::currentDate());
    Final->setDate(QDate::currentDate());
    // The mask comes from ContaFormatoCuentas, set at load and not in the constructor.
    IdCuentaInicial->setMask(ContaFormatoCuentas);
    IdCuentaFinal->setMask(ContaFormatoCuentas);
}

void frmRep_Mayor::Form_Unload(bool& /*Cancel*/) { VolverAlMenu(); }

void frmRep_Mayor::CargarRangoCuentas()
{
    // The fields IdCuentaInicial and IdCuentaFinal of option '06''s answer go into the two account
    // fields.
    CargarRangoEnCampos(QStringLiteral("Exec juvGetContaDiario @Opcion='06'"), QStringLiteral("IdCuentaInicial"),
                        QStringLiteral("IdCuentaFinal"), *IdCuentaInicial, *IdCuentaFinal);
}

QString frmRep_Mayor::Cuenta() const
{
    // The digits alone, whatever separators the mask uses.
    return CodigoPlano(IdCuentaInicial->maskedText());
}

QString frmRep_Mayor::Sentencia01() const
{
    // Option '01' carries @PSaldos from the checkbox, which Sentencia02 does not.
    return QStringLiteral("Exec juvGetContaMayor @Opcion='01', @Inicial='") + FechaCorta(Inicial->date())
        + QStringLiteral("', @Final='") + FechaCorta(Final->date()) + QStringLiteral("', @IdCuenta='")
        + textValue(Cuenta()) + QStringLiteral("', @PSaldos='")
        + (chkSaldos->isChecked() ? QStringLiteral("S") : QStringLiteral("N")) + QStringLiteral("'");
}

// Without @PSaldos, the export's answer does not depend on the checkbox.
QString frmRep_Mayor::Sentencia02() const
{
    return QStringLiteral("Exec juvGetContaMayor @Opcion='02', @Inicial='") + FechaCorta(Inicial->date())
        + QStringLiteral("', @Final='") + FechaCorta(Final->date()) + QStringLiteral("', @IdCuenta='")
        + textValue(Cuenta()) + QStringLiteral("'");
}

bool frmRep_Mayor::Comprobar()
{
    // Only the first account is checked. Its digits must number exactly ContaLargoCuentas, so a
    // partly typed code such as "1-1-__-__-___", giving "11", fails.
    return ComprobarCampos({
        {Cuenta().size() != ContaLargoCuentas, QStringLiteral("Cuenta inválida")},
        {Final->date() < Inicial->date(), QStringLiteral("Seleccione un rango de fechas valido")},
    });
}

void frmRep_Mayor::cImprimir_Click()
{
    if (!Comprobar())
        return;
    const QString sql = Sentencia01();
    // A new layout is made for each run, and it is unloaded when EjecutarReporte returns false.
    arMayor& reporte = platform::reportkit::create<arMayor>();
    LlenarEncabezado(reporte);
    reporte.lRango->Caption = RangoDesdeHasta(Inicial->date(), Final->date());
    // With the box unticked, the line is left empty.
    reporte.lOtros->Caption =
        chkSaldos->isChecked() ? QStringLiteral("SALDOS DEL PERIODO ACTUAL UNICAMENTE") : QString();
    if (!EjecutarReporte(reporte, sql))
        reporte.Unload();
}

void frmRep_Mayor::cGenerar_Click()
{
    // No checks: the procedure refuses an account or a range it cannot answer.
    ExportarExcel();
}

void frmRep_Mayor::ExportarExcel()
{
    using platform::spreadsheet::CellWorkbook;
    constexpr int kColumnas = 15; // A to O
    // The account's balance after each record, summed exactly from the values
    // the records deliver; the first record brings the opening balance.
    platform::reportkit::ExactSum saldo;
    // The flag makes the first record write the title and the opening balance once.
    bool primera = true;

    ExportacionCeldas e;
    e.Formulario = this;
    e.pbExp = pbExp;
    e.lblExport = lblExport;
    e.NombrePropuesto = QStringLiteral("Mayor ");
    e.Sentencia = Sentencia02();
    // Row 1 is the title, row 2 the headings and row 3 the opening balance, so records start at
    // row 4.
    e.PrimeraFila = 4;
    // An empty answer still gives the workbook with its headings.
    e.RechazarVacio = false;
    e.Preparar = [](CellWorkbook& libro) {
        const char* const titulos[kColumnas] = {"Interno", "Numero Partida", "Fecha", "Centro de Costo", "Detalle",
                                                "Cargos",  "Abonos",         "Saldo", "Usuario",         "Auxiliar",
                                                "Documento", "Serie",        "Numero", "Codigo",         "Nombre"};
        for (int c = 0; c < kColumnas; ++c)
            libro.setText(2, c + 1, QString::fromLatin1(titulos[c]));
        // The title in A1 spans all 15 columns, and rows 1 and 2 are bold.
        libro.merge(1, 1, 1, kColumnas);
        libro.setBold(1, 1, 2, kColumnas);
        libro.autofit(1, kColumnas);
        libro.setColumnFormat(3, 3, QStringLiteral("[$-409]d/mmm/yy;@"));
        // Columns 6 to 8, charges, credits and balance, get the accounting number format.
        libro.setColumnFormat(6, 8, QStringLiteral("#,##0.00_);(#,##0.00)"));
    };
    // saldo and primera are captured by reference; ExportarCeldas runs before this function
    // returns, so they live through every row.
    e.EscribirFila = [&saldo, &primera](CellWorkbook& libro, int fila, const platform::db::Recordset& rs) {
        if (primera) {
            libro.setText(1, 1, QStringLiteral("Diario Mayor de la Cuenta: ")
                                    + FormatoCuenta(TextoCampo(rs, QStringLiteral("IdCuenta"))) + QLatin1Char(' ')
                                    + TextoCampo(rs, QStringLiteral("Cuenta")));
            // The opening balance is added before the first record's movements and shown in row 3
            // under Saldo.
            saldo.add(rs.field(QStringLiteral("SaldoInicial")));
            libro.setText(3, 5, QStringLiteral("Saldo Inicial"));
            libro.setNumber(3, 8, saldo.value());
            primera = false;
        }
        // Credits come positive in this answer: they are taken off.
        const QVariant debe = rs.field(QStringLiteral("Debe"));
        const QVariant haber = rs.field(QStringLiteral("Haber"));
        saldo.add(debe);
        // A Haber with no numeric value takes nothing off. For example, an opening balance of 100
        // with Debe 50 and Haber 30 leaves 120 in column 8.
        if (const auto credito = platform::reportkit::numericValue(haber))
            saldo.add(-*credito);
        libro.setValue(fila, 1, rs.field(QStringLiteral("IdDiario")));
        libro.setValue(fila, 2, rs.field(QStringLiteral("Numero")));
        libro.setValue(fila, 3, rs.field(QStringLiteral("Fecha")));
        libro.setValue(fila, 6, debe);
        libro.setValue(fila, 7, haber);
        libro.setNumber(fila, 8, saldo.value());
        // Text columns with their field names; 4 and 5 fall between the date and the amounts.
        const std::pair<int, const char*> textos[] = {{4, "CentroDeCosto"},   {5, "Detalle"},        {9, "IdUsuarioCrea"},
                                                      {10, "ModuloOrigen"},   {11, "Documento"},     {12, "SerieDocumento"},
                                                      {13, "NumeroDocumento"}, {14, "Codigo"},       {15, "Nombre"}};
        for (const auto& [columna, campo] : textos)
            EscribirTexto(libro, fila, columna, rs, QLatin1String(campo));
    };
    ExportarCeldas(e);
}

void frmRep_Mayor::cSalida_Click() { Unload(); }

void RegistrarMayor()
{
    // Menu option ZR01 opens this form.
    RegistrarOpcionMenu(QStringLiteral("ZR01"), [] { form<frmRep_Mayor>().Show(); });
}
