/*
 * Lays out the printed chart of accounts and decides, row by row, which rows print in bold. The
 * constructor builds a page header with the shared heading and column titles, a detail band bound
 * to the statement's columns, and a footer with the user, the print time and "page X of Y".
 * frmCat_Cuentas::ImprimirCatalogo fills the logo, company, user and data source, then runs the
 * report. ReportStart sets the page before any band is drawn, and Detail_Format reads each row's
 * hidden Suma field.
 */
#include "arCatalogoContable.h"

#include "reports/ReportFrame.h"

#include <QDateTime>

using namespace platform::reportkit;

arCatalogoContable::arCatalogoContable()
{
    // Portrait Letter with margins of 720: 10800 twips of printable width.
    PageHeader = addPageHeader(QStringLiteral("PageHeader"), 1380);
    const EncabezadoReporte encabezado = AgregarEncabezado(*PageHeader, QStringLiteral("CATALOGO/NOMENCLATURA CONTABLE"));
    LogCorp = encabezado.LogCorp;
    NomCorp = encabezado.NomCorp;
    lReporte = encabezado.lReporte;
    // The three columns end at 1440, 9270 and 10800, so the type column closes exactly at the
    // printable width.
    AgregarTitulosColumnas(*PageHeader, 1040, 240, 10,
                           {{QStringLiteral("lCodigo"), QStringLiteral("Codigo"), 0, 1440},
                            {QStringLiteral("lCuenta"), QStringLiteral("Cuenta"), 1530, 7740},
                            {QStringLiteral("lTipo"), QStringLiteral("Tipo"), 9360, 1440}});
    PageHeader->addLine(QStringLiteral("Linea1"), 0, 1320, 10800, 1320);

    Detail = addDetail(QStringLiteral("Detail"), 250);
    IdCuenta = Detail->addField(QStringLiteral("IdCuenta"), QStringLiteral("IdCuentaCat"), {0, 0, 1440, 240});
    Cuenta = Detail->addField(QStringLiteral("Cuenta"), QStringLiteral("Cuenta"), {1530, 0, 7740, 240});
    Tipo = Detail->addField(QStringLiteral("Tipo"), QStringLiteral("TipoCuenta"), {9360, 0, 1440, 240});
    // Suma carries the statement's summary flag only for Detail_Format; it stays hidden, so
    // sharing the type column's spot never prints over it.
    Suma = Detail->addField(QStringLiteral("Suma"), QStringLiteral("Suma"), {9360, 0, 300, 240});
    Suma->Visible = false;
    for (Field* f : {IdCuenta, Cuenta, Tipo})
        f->Font.Size = 9;
    dcRepo = addDataControl(QStringLiteral("dcRepo"));

    PageFooter = addPageFooter(QStringLiteral("PageFooter"), 600);
    lUsuario = PageFooter->addLabel(QStringLiteral("lUsuario"), QString(), {0, 0, 3600, 240});
    REPORTDATE = PageFooter->addField(QStringLiteral("REPORTDATE"), QStringLiteral("REPORTDATE"), {7200, 0, 3600, 240});
    REPORTDATE->OutputFormat = QStringLiteral("dd-MMM-yyyy   HH:MM:SS");
    REPORTDATE->Alignment = Alignment::Right;
    PageFooter->addLine(QStringLiteral("Linea2"), 0, 280, 10800, 280);
    PageFooter->addLabel(QStringLiteral("lPagina"), QStringLiteral("PAGINA:"), {7920, 330, 900, 240});
    Pagina = PageFooter->addField(QStringLiteral("Pagina"), QString(), {8820, 330, 600, 240});
    Pagina->SummaryType = SummaryType::PageNumber;
    Pagina->Alignment = Alignment::Right;
    PageFooter->addLabel(QStringLiteral("lDe"), QStringLiteral("DE:"), {9540, 330, 600, 240});
    Paginas = PageFooter->addField(QStringLiteral("Paginas"), QString(), {10140, 330, 660, 240});
    Paginas->SummaryType = SummaryType::PageCount;
    Paginas->Alignment = Alignment::Right;
}

void arCatalogoContable::ActiveReport_ReportStart()
{
    ConfigurarPagina(*this, Orientation::Portrait, 720, 720);
    // The footer shows when the catalogue was printed.
    REPORTDATE->DataValue = QDateTime::currentDateTime();
}

void arCatalogoContable::Detail_Format()
{
    // Bold is set in both cases because the same three Field objects draw every row; without the
    // false case, a summary row's bold would carry on into the rows after it.
    const bool negrita = Suma->Text == QStringLiteral("S");
    for (Field* f : {IdCuenta, Cuenta, Tipo})
        f->Font.Bold = negrita;
}
