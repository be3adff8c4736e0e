/*
 * Defines an account-movements test layout and a helper that builds its input recordset. The
 * layout has report and page headers, a group on IdCuenta repeated on each page it runs onto,
 * details, a group subtotal, a page-number footer and a grand total. Every section event appends a
 * line to log, often with a field's text, so tests can compare the event order and the values at
 * each point. nuevaCuenta is shared by the group footer and header handlers to pick the header's
 * balance caption.
 */
#pragma once

// Small layouts of the tests' own, built as the program's layouts are.
#include "platform/db/Recordset.h"
#include "platform/reportkit/Report.h"

#include <QStringList>

namespace reportkit_test {

using namespace platform::reportkit;

// Entries per account: report header, page header, a group per account
// (repeated on each page it runs onto), details, group and grand sums, and a
// footer "PAGINA: n DE: m". Every event goes into `log`.
class arMovimientos : public Report {
public:
    arMovimientos()
    {
        ReportHeader = addReportHeader(QStringLiteral("ReportHeader"), 600);
        lTitulo = ReportHeader->addLabel(QStringLiteral("lTitulo"), QStringLiteral("MOVIMIENTOS"), {0, 0, 6000, 300});
        PageHeader = addPageHeader(QStringLiteral("PageHeader"), 500);
        lEncabezado = PageHeader->addLabel(QStringLiteral("lEncabezado"), QStringLiteral("Cuenta"), {0, 0, 1440, 240});
        fPrimera = PageHeader->addField(QStringLiteral("fPrimera"), QStringLiteral("Numero"), {7000, 0, 1000, 240});
        PageHeader->addLine(QStringLiteral("lnEncabezado"), 0, 400, 10800, 400);

        ghCuenta = addGroupHeader(QStringLiteral("ghCuenta"), QStringLiteral("IdCuenta"), 400);
        // OnPage repeats the group header at the top of each page the account continues onto;
        // ghCuenta_BeforePrint tells those repeats apart from the first header.
        ghCuenta->RepeatStyle = RepeatStyle::OnPage;
        fCuenta = ghCuenta->addField(QStringLiteral("fCuenta"), QStringLiteral("IdCuenta"), {0, 0, 1440, 240});
        lbxSaldo = ghCuenta->addLabel(QStringLiteral("lbxSaldo"), QStringLiteral("Saldo Inicial...:"), {3000, 0, 2000, 240});
        // Group handlers are lambdas set on the section, unlike the virtual overrides of the fixed
        // sections; Format logs the account as fCuenta shows it at that moment.
        ghCuenta->Format = [this] { event(QStringLiteral("ghCuenta_Format ") + fCuenta->Text); };
        ghCuenta->BeforePrint = [this] { ghCuenta_BeforePrint(); };
        ghCuenta->AfterPrint = [this] { event(QStringLiteral("ghCuenta_AfterPrint")); };

        Detail = addDetail(QStringLiteral("Detail"), 300);
        Numero = Detail->addField(QStringLiteral("Numero"), QStringLiteral("Numero"), {0, 0, 1000, 240});
        Debe = Detail->addField(QStringLiteral("Debe"), QStringLiteral("Debe"), {8100, 0, 1260, 240});
        Debe->OutputFormat = QStringLiteral("#,##0.00");
        Debe->Alignment = Alignment::Right;
        Suma = Detail->addField(QStringLiteral("Suma"), QStringLiteral("Suma"), {0, 0, 100, 240});
        Suma->Visible = false;

        // Tied to ghCuenta, so it closes each account group.
        gfCuenta = addGroupFooter(QStringLiteral("gfCuenta"), ghCuenta, 400);
        SumaCuenta = gfCuenta->addField(QStringLiteral("SumaCuenta"), QStringLiteral("Debe"), {8100, 0, 1260, 240});
        // The group's Debe subtotal, formatted, is logged in BeforePrint; for example, rows of 100
        // and 50.5 would be logged as "150.50".
        SumaCuenta->SummaryType = SummaryType::SubTotal;
        SumaCuenta->OutputFormat = QStringLiteral("#,##0.00");
        gfCuenta->Format = [this] { event(QStringLiteral("gfCuenta_Format")); };
        gfCuenta->BeforePrint = [this] {
            event(QStringLiteral("gfCuenta_BeforePrint ") + SumaCuenta->Text);
            // Setting the flag here makes the next account's first header read "Saldo
            // Inicial...:".
            nuevaCuenta = true;
        };
        gfCuenta->AfterPrint = [this] { event(QStringLiteral("gfCuenta_AfterPrint")); };

        PageFooter = addPageFooter(QStringLiteral("PageFooter"), 400);
        PageFooter->addLabel(QStringLiteral("lPagina"), QStringLiteral("PAGINA:"), {7000, 0, 800, 240});
        fPagina = PageFooter->addField(QStringLiteral("fPagina"), QString(), {7800, 0, 500, 240});
        // The current page number and the total page count; PageFooter_Format logs fPagina's text
        // for each page.
        fPagina->SummaryType = SummaryType::PageNumber;
        PageFooter->addLabel(QStringLiteral("lDe"), QStringLiteral("DE:"), {8400, 0, 500, 240});
        fPaginas = PageFooter->addField(QStringLiteral("fPaginas"), QString(), {8900, 0, 500, 240});
        fPaginas->SummaryType = SummaryType::PageCount;

        ReportFooter = addReportFooter(QStringLiteral("ReportFooter"), 400);
        SumaTotal = ReportFooter->addField(QStringLiteral("SumaTotal"), QStringLiteral("Debe"), {8100, 0, 1260, 240});
        // The Debe grand total, logged with its formatted text in ReportFooter_BeforePrint.
        SumaTotal->SummaryType = SummaryType::GrandTotal;
        SumaTotal->OutputFormat = QStringLiteral("#,##0.00");
        dcRepo = addDataControl(QStringLiteral("dcRepo"));
    }

    void ActiveReport_ReportStart() override
    {
        event(QStringLiteral("ReportStart"));
        PageSettings.LeftMargin = PageSettings.RightMargin = 720;
        PageSettings.TopMargin = PageSettings.BottomMargin = 720;
        // Reset on each start, so a rerun of the same instance again treats its first header as a
        // new account.
        nuevaCuenta = true;
    }
    // Logs the page number as the page begins, before any of that page's sections.
    void ActiveReport_PageStart() override { event(QStringLiteral("PageStart %1").arg(pageNumber())); }
    void ActiveReport_ReportEnd() override { event(QStringLiteral("ReportEnd")); }
    void ReportHeader_Format() override { event(QStringLiteral("ReportHeader_Format")); }
    void ReportHeader_BeforePrint() override { event(QStringLiteral("ReportHeader_BeforePrint")); }
    void ReportHeader_AfterPrint() override { event(QStringLiteral("ReportHeader_AfterPrint")); }
    void PageHeader_Format() override { event(QStringLiteral("PageHeader_Format")); }
    void PageHeader_BeforePrint() override { event(QStringLiteral("PageHeader_BeforePrint")); }
    void PageHeader_AfterPrint() override { event(QStringLiteral("PageHeader_AfterPrint")); }
    void Detail_Format() override { event(QStringLiteral("Detail_Format ") + Numero->Text); }
    void Detail_BeforePrint() override { event(QStringLiteral("Detail_BeforePrint")); }
    void Detail_AfterPrint() override { event(QStringLiteral("Detail_AfterPrint")); }
    void PageFooter_Format() override { event(QStringLiteral("PageFooter_Format ") + fPagina->Text); }
    void PageFooter_BeforePrint() override { event(QStringLiteral("PageFooter_BeforePrint")); }
    void PageFooter_AfterPrint() override { event(QStringLiteral("PageFooter_AfterPrint")); }
    void ReportFooter_Format() override { event(QStringLiteral("ReportFooter_Format")); }
    void ReportFooter_BeforePrint() override { event(QStringLiteral("ReportFooter_BeforePrint ") + SumaTotal->Text); }
    void ReportFooter_AfterPrint() override { event(QStringLiteral("ReportFooter_AfterPrint")); }

    // The first header of an account reads "Saldo Inicial...:", a header
    // repeated on a new page "VIENEN...:".
    void ghCuenta_BeforePrint()
    {
        event(QStringLiteral("ghCuenta_BeforePrint"));
        // Example: account A's first header reads "Saldo Inicial...:" and clears the flag. If A
        // runs onto page 2, the repeated header reads "VIENEN...:". A's footer sets the flag
        // again, so account B's first header reads "Saldo Inicial...:".
        lbxSaldo->Caption = nuevaCuenta ? QStringLiteral("Saldo Inicial...:") : QStringLiteral("VIENEN...:");
        nuevaCuenta = false;
    }

    void event(const QString& e) { log.append(e); }

    Section *ReportHeader, *PageHeader, *ghCuenta, *Detail, *gfCuenta, *PageFooter, *ReportFooter;
    Label *lTitulo, *lEncabezado, *lbxSaldo;
    Field *fPrimera, *fCuenta, *Numero, *Debe, *Suma, *SumaCuenta, *fPagina, *fPaginas, *SumaTotal;
    DataControl* dcRepo;
    // Starts true as well, so a header printed before ReportStart would still read as a new
    // account.
    bool nuevaCuenta = true;
    QStringList log;
};

// rows of (IdCuenta, Numero, Debe, Suma)
inline platform::db::Recordset movimientos(const QList<QVariantList>& rows)
{
    // Each row must list its values in this column order, four per row, matching how the layout's
    // fields bind by name.
    return platform::db::Recordset({QStringLiteral("IdCuenta"), QStringLiteral("Numero"), QStringLiteral("Debe"),
                                    QStringLiteral("Suma")},
                                   rows);
}

} // namespace reportkit_test
