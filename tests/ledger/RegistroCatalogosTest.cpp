// The catalogue options of the menu open their forms, and closing them shows the menu again.
#include "CatalogosFixture.h"

#include "ledger/frmCat_PeriodosContables.h"
#include "ledger/frmCat_Sucursales.h"
#include "ledger/frmCat_TiposPartidas.h"

using namespace platform::ui;

namespace {

struct Option {
    const char* group;
    const char* code;
    const char* caption;
    const char* firstStatement;
};

// Makes gtest print only the option code when it names a case or reports a parameter, e.g. "ZC03"
// instead of the whole struct.
void PrintTo(const Option& o, std::ostream* os) { *os << o.code; }

class MenuCatalogos : public CatalogosTest, public ::testing::WithParamInterface<Option> {};

// One case runs per Option: log in, pick the menu item, find the opened form by its caption, check
// it loaded with its first statement and showed no message, then close it and expect the menu
// visible and enabled again.
TEST_P(MenuCatalogos, TheOptionOpensItsFormAndClosingItShowsTheMenu)
{
    const Option& o = GetParam();
    frmMenu& menu = loginToMenu();
    mark();
    clickMenuOption(menu, QString::fromLatin1(o.group), QString::fromLatin1(o.code));
    EXPECT_FALSE(menu.isVisible());
    // The form is found by matching its window title against the caption; if several loaded forms
    // share it, the last one in loadedForms() wins.
    Form* opened = nullptr;
    for (Form* f : loadedForms())
        if (f->windowTitle() == QString::fromLatin1(o.caption))
            opened = f;
    ASSERT_NE(opened, nullptr) << o.code;
    EXPECT_TRUE(opened->isVisible());
    // Exactly one send of the form's first listing statement is expected; a form that loads its
    // list twice fails here.
    EXPECT_EQ(sent(QString::fromLatin1(o.firstStatement)), 1);
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    opened->close();
    EXPECT_TRUE(menu.isVisible());
    EXPECT_TRUE(menu.isEnabled());
}

// Each Option is one instance; the caption must equal the form's window title exactly, accents and
// commas included.
INSTANTIATE_TEST_SUITE_P(
    Options, MenuCatalogos,
    ::testing::Values(Option{"ZC", "ZC01", "Tipos Partidas", "Exec juvGetContaTiposPartidas @Opcion = '01'"},
                      Option{"ZC", "ZC03", "Sucursales, Centros de Costo y Secciones",
                             "Exec juvGetContaSucursales @Opcion = '01'"},
                      Option{"ZA", "ZC04", "Periodos Contables", "Exec juvGetContaPeriodos @Opcion='01'"}));

} // namespace
