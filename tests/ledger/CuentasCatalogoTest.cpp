// The printed chart of accounts: its statement, header and page model (codes
// through the mask, summary accounts in bold, page numbers).
#include "CuentasFixture.h"

#include "ledger/arCatalogoContable.h"
#include "shell/zCommon.h"

#include "platform/reportkit/Preview.h"

using namespace platform::ui;
using namespace platform::reportkit;

namespace {

class CuentasCatalogo : public CuentasTest {};

TEST_F(CuentasCatalogo, ThePrintShowsCodesThroughTheMaskAndSummaryAccountsInBold)
{
    // The global is set before the print so the report built by this print reads this value; the
    // test checks only that a LogCorp item lands on each page, not which logo it is.
    IndiceLogo = 3;
    frmCat_Cuentas& list = openList();
    // The mark comes after openList so the list's own load statement is left out, and
    // sentSinceMark holds only what the print sends.
    mark();
    list.Toolbar1->click(QStringLiteral("I"));
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    // The print runs its own query with option 10 instead of reusing the rows already in the list,
    // and it sends exactly that one statement.
    EXPECT_EQ(sentSinceMark(), QStringList{QStringLiteral("Exec juvGetContaCuentas @Opcion='10'")});
    ASSERT_TRUE(platform::reportkit::isLoaded<arCatalogoContable>());
    arCatalogoContable& r = shared<arCatalogoContable>();
    ASSERT_NE(r.preview(), nullptr);
    EXPECT_TRUE(r.preview()->isVisible());
    // The preview does not disable the list the way the edit form does, so the user can keep
    // working while it is open.
    EXPECT_TRUE(list.isEnabled()) << "the list stays usable";
    // The report's data control must use the session connection string that SetUp built with
    // ArmarCadenaConexion(company).
    EXPECT_EQ(r.dcRepo->ConnectionString, CadenaConexion);

    const Document& doc = r.pages();
    EXPECT_FALSE(doc.landscape);
    // At least two pages are required so the per-page header and the Pagina value of the second
    // page have something to check.
    ASSERT_GE(doc.pageCount(), 2);
    const QStringList codes = doc.texts(QStringLiteral("IdCuenta"));
    // The expected count comes from running the list's statement straight on the company file, one
    // printed code per account.
    ASSERT_EQ(codes.size(), accountsIn(company));
    // Codes are printed through the fixture's mask "#-#-##-##-###", with digits filling each # in
    // order; for example, raw 110101001 prints as 1-1-01-01-001.
    EXPECT_EQ(codes[0], QStringLiteral("1-0-00-00-000"));
    EXPECT_EQ(codes[4], QStringLiteral("1-1-01-01-001"));
    EXPECT_EQ(doc.texts(QStringLiteral("Cuenta"))[4], QStringLiteral("Caja General"));
    EXPECT_EQ(doc.texts(QStringLiteral("Tipo"))[4], QStringLiteral("Activo"));
    EXPECT_TRUE(doc.texts(QStringLiteral("Suma")).isEmpty()) << "the flag does not print";

    // Bold follows the summary flag on code, name and type, row by row.
    const auto ids = doc.findAll(QStringLiteral("IdCuenta"));
    const auto names = doc.findAll(QStringLiteral("Cuenta"));
    const auto types = doc.findAll(QStringLiteral("Tipo"));
    ASSERT_EQ(ids.size(), std::size_t(codes.size()));
    ASSERT_EQ(names.size(), ids.size());
    ASSERT_EQ(types.size(), ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // A code ending in -000 is taken as a summary account, so this check depends on the demo
        // chart flagging those codes and only those.
        const bool summary = codes[int(i)].endsWith(QStringLiteral("-000"));
        SCOPED_TRACE(codes[int(i)].toStdString());
        EXPECT_EQ(doc.font(*ids[i]).bold, summary);
        EXPECT_EQ(doc.font(*names[i]).bold, summary);
        EXPECT_EQ(doc.font(*types[i]).bold, summary);
    }

    // Header and footer on every page.
    EXPECT_EQ(doc.texts(QStringLiteral("NomCorp")).value(0), NombreEmpresa);
    EXPECT_EQ(doc.texts(QStringLiteral("lReporte")).value(0), QStringLiteral("CATALOGO/NOMENCLATURA CONTABLE"));
    // One user label per page shows that the header repeats on every page, not just the first.
    EXPECT_EQ(doc.texts(QStringLiteral("lUsuario")).size(), doc.pageCount());
    EXPECT_EQ(doc.texts(QStringLiteral("lUsuario")).value(0), QStringLiteral("admin"));
    // Pages are numbered from 1, so the second page shows "2".
    EXPECT_EQ(doc.texts(QStringLiteral("Pagina")).value(1), QStringLiteral("2"));
    EXPECT_EQ(doc.texts(QStringLiteral("Paginas")).value(0), QString::number(doc.pageCount()));
    EXPECT_EQ(doc.findAll(QStringLiteral("LogCorp")).size(), std::size_t(doc.pageCount()));
    // Only presence is checked, because the date changes with each run.
    EXPECT_FALSE(doc.texts(QStringLiteral("REPORTDATE")).value(0).isEmpty());

    // Margins of 720 twips on all four sides.
    for (const PageItem& item : doc.pages[0].items) {
        // 720 twips is half an inch, since a twip is 1/1440 inch.
        EXPECT_GE(item.x, 720);
        EXPECT_GE(item.y, 720);
        EXPECT_LE(item.x + item.w, doc.paperWidth - 720);
        EXPECT_LE(item.y + item.h, doc.paperHeight - 720);
    }

    // Printing again runs the same layout.
    list.Toolbar1->click(QStringLiteral("I"));
    // The same address shows that a second print reuses the loaded report instead of building
    // another one.
    EXPECT_EQ(&shared<arCatalogoContable>(), &r);
}

} // namespace
