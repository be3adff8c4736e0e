// A ledger-like layout and its synthetic answer, shared by the report
// benches: page header, a group per account of 50 lines, formatted fields,
// sums, "page n of m".
#pragma once

#include "platform/db/Driver.h"
#include "platform/db/Recordset.h"
#include "platform/locale/Locale.h"
#include "platform/reportkit/Report.h"

#include <QApplication>
#include <QDate>
#include <QDateTime>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace bench {

using namespace platform::reportkit;
using platform::db::Recordset;

// Builds n synthetic rows, 50 per account because account is i / 50, so the rows come out already
// sorted and grouped by IdCuenta. For example, i = 100 gives account 2, IdCuenta "110100002", Debe
// 3 * 10.25 = 30.75 and Haber 11 * 3.5 = 38.5. Dates cycle through 365 days from a fixed start.
inline platform::db::Answer ledgerAnswer(int n)
{
    QList<QVariantList> rows;
    rows.reserve(n);
    const QDate start(2026, 1, 1);
    for (int i = 0; i < n; ++i) {
        const int account = i / 50;
        rows.append({QStringLiteral("1101%1").arg(account, 5, 10, QLatin1Char('0')),
                     QStringLiteral("Cuenta de prueba %1").arg(account), i, QStringLiteral("Diario"),
                     start.addDays(i % 365).toString(Qt::ISODate), QStringLiteral("Centro %1").arg(i % 7),
                     QStringLiteral("Pago de factura %1 a proveedor").arg(i), (i % 97) * 10.25, (i % 89) * 3.5});
    }
    // The column names follow the order of the values in each row, so a field binds to its value
    // by position.
    return {{QStringLiteral("IdCuenta"), QStringLiteral("Cuenta"), QStringLiteral("Numero"),
             QStringLiteral("TipoPartida"), QStringLiteral("Fecha"), QStringLiteral("CentroDeCosto"),
             QStringLiteral("Detalle"), QStringLiteral("Debe"), QStringLiteral("Haber")},
            rows};
}

inline Recordset ledgerRows(int n)
{
    platform::db::Answer a = ledgerAnswer(n);
    return Recordset(std::move(a.columns), std::move(a.rows));
}

// Builds the layout once in the constructor. The report calls the overrides below as it runs.
class arLibro : public Report {
public:
    arLibro()
    {
        auto* ph = addPageHeader(QStringLiteral("PageHeader"), 1500);
        ph->addLabel(QStringLiteral("NomCorp"), QStringLiteral("Distribuidora La Ceiba, S.A."), {1440, 0, 7920, 360});
        ph->addLabel(QStringLiteral("lReporte"), QStringLiteral("MAYOR GENERAL"), {1440, 400, 7920, 300});
        int x = 0;
        // The headings sit 1350 apart and are each 1300 wide, so they run from x = 0 to 9450.
        for (const char* h : {"Interno", "Numero", "Tipo", "Fecha", "Centro de Costo", "Detalle", "Cargos", "Abonos"}) {
            ph->addLabel(QString::fromLatin1(h), QString::fromLatin1(h), {x, 1100, 1300, 240});
            x += 1350;
        }
        ph->addLine(QStringLiteral("ln"), 0, 1400, 10800, 1400);
        auto* gh = addGroupHeader(QStringLiteral("ghCuenta"), QStringLiteral("IdCuenta"), 300);
        gh->RepeatStyle = RepeatStyle::OnPage;
        gh->addField(QStringLiteral("fCuenta"), QStringLiteral("IdCuenta"), {0, 0, 1440, 240});
        gh->addField(QStringLiteral("fNombre"), QStringLiteral("Cuenta"), {1530, 0, 5000, 240});
        // Kept in a member so that Detail_Format can change the section on every row.
        Detail = addDetail(QStringLiteral("Detail"), 240);
        x = 0;
        // There are seven detail columns at the same 1350 step, which puts Debe at 6750 and Haber
        // at 8100.
        for (const char* f : {"Numero", "TipoPartida", "Fecha", "CentroDeCosto", "Detalle", "Debe", "Haber"}) {
            Field* field = Detail->addField(QString::fromLatin1(f), QString::fromLatin1(f), {x, 0, 1300, 240});
            if (QLatin1String(f) == QLatin1String("Fecha"))
                field->OutputFormat = QStringLiteral("dd-mmm-yyyy");
            if (QLatin1String(f) == QLatin1String("Debe") || QLatin1String(f) == QLatin1String("Haber")) {
                field->OutputFormat = QStringLiteral("#,##0.00");
                field->Alignment = Alignment::Right;
            }
            x += 1350;
        }
        // The footer closes the ghCuenta group, so each pair of subtotals covers one account's 50
        // lines. The sums sit at 6750 and 8100, under the Debe and Haber detail columns.
        auto* gf = addGroupFooter(QStringLiteral("gfCuenta"), gh, 300);
        for (const char* f : {"Debe", "Haber"}) {
            Field* sum = gf->addField(QStringLiteral("Suma") + QString::fromLatin1(f), QString::fromLatin1(f),
                                      {QLatin1String(f) == QLatin1String("Debe") ? 6750 : 8100, 0, 1300, 240});
            sum->SummaryType = SummaryType::SubTotal;
            sum->OutputFormat = QStringLiteral("#,##0.00");
        }
        auto* pf = addPageFooter(QStringLiteral("PageFooter"), 500);
        auto* date = pf->addField(QStringLiteral("REPORTDATE"), QStringLiteral("REPORTDATE"), {0, 0, 3000, 240});
        // Set when the report object is built, so every page shows that moment rather than the
        // time the page is printed.
        date->DataValue = QDateTime::currentDateTime();
        date->OutputFormat = QStringLiteral("dd-MMM-yyyy   HH:MM:SS");
        pf->addLabel(QStringLiteral("lPagina"), QStringLiteral("PAGINA:"), {8000, 250, 900, 240});
        // Has no data field: its SummaryType alone makes it the page number, and fPaginas the page
        // count.
        pf->addField(QStringLiteral("fPagina"), QString(), {8900, 250, 600, 240})->SummaryType = SummaryType::PageNumber;
        pf->addLabel(QStringLiteral("lDe"), QStringLiteral("DE:"), {9500, 250, 500, 240});
        pf->addField(QStringLiteral("fPaginas"), QString(), {10000, 250, 600, 240})->SummaryType = SummaryType::PageCount;
    }
    // Sets all four margins to 720 before any section is laid out.
    void ActiveReport_ReportStart() override
    {
        PageSettings.LeftMargin = PageSettings.RightMargin = 720;
        PageSettings.TopMargin = PageSettings.BottomMargin = 720;
    }
    // Toggles the background on each detail row: White becomes Silver, Silver becomes White, and
    // any other colour becomes White.
    void Detail_Format() override { Detail->BackColor = Detail->BackColor == White ? Silver : White; }
    Section* Detail;
};

// Reports the process's peak resident size so far, which Linux gives in kilobytes.
inline long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The benches' main: an offscreen application in the program's locale.
inline int runOffscreen(int argc, char** argv)
{
    // Only fills in offscreen when the variable is unset, so a platform chosen by the caller is
    // kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::initProcessLocale();
    // Runs after QApplication and the locale are set up, so the benchmarks run inside them. It
    // also removes the benchmark flags from argc and argv.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
