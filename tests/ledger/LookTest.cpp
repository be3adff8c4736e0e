// One look across the forms: every grid has the same row height, a toolbar
// shows pictures on all of its buttons or on none, and columns and fields are
// wide enough for their texts when the form is at its minimum size.
#include "PartidasFixture.h"

#include "ledger/frmCat_Cuentas.h"
#include "ledger/frmCat_CuentasData.h"
#include "ledger/frmCat_CuentasSumas.h"
#include "ledger/frmCat_CuentasSumasData.h"
#include "ledger/frmCat_PeriodosContables.h"
#include "ledger/frmCat_PeriodosData.h"
#include "ledger/frmCat_PeriodosLog.h"
#include "ledger/frmCat_Sucursales.h"
#include "ledger/frmCat_SucursalesAdd.h"
#include "ledger/frmCat_SucursalesData.h"
#include "ledger/frmCat_TiposPartidas.h"
#include "ledger/frmCat_TiposPartidasData.h"
#include "lookups/Consultas.h"
#include "lookups/zCentroCosto.h"
#include "lookups/zCuentasConta.h"
#include "shell/frmCat_Conexiones.h"
#include "shell/frmCat_ConexionesData.h"

#include "platform/ui/Grid.h"
#include "platform/ui/MaskedEdit.h"
#include "platform/ui/Toolbar.h"

#include <QHeaderView>
#include <QScreen>
#include <QStackedWidget>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

using namespace platform::ui;

namespace {

// What the style leaves for the text of a line edit: its contents less the
// edit's own margins on both sides and the cursor.
int textRoom(const QLineEdit* edit)
{
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->rect();
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    const QMargins margins = edit->textMargins();
    constexpr int lineEditMargin = 2; // QLineEdit's own, each side
    constexpr int cursor = 1;
    return contents.width() - margins.left() - margins.right() - 2 * lineEditMargin - cursor;
}

int allColumns(const Grid* g)
{
    int width = 0;
    for (int c = 0; c < g->columnCount(); ++c)
        width += g->isColumnHidden(c) ? 0 : g->columnWidth(c);
    return width;
}

// Brings the grid's tab page to the front, as the user does to see it.
void showPageOf(QWidget* w)
{
    for (QWidget* page = w; page && !page->isWindow(); page = page->parentWidget())
        if (auto* stack = qobject_cast<QStackedWidget*>(page->parentWidget()))
            stack->setCurrentWidget(page);
    QCoreApplication::processEvents();
}

QString formName(const QWidget* w) { return QString::fromLatin1(w->window()->metaObject()->className()); }

} // namespace

class OneLook : public PartidasTest {
protected:
    void SetUp() override
    {
        PartidasTest::SetUp();
        TipoConsulta = 1;
        FormOrigen = &platform::ui::form<frmCat_Cuentas>();
        EsNuevo = true;
        // The forms with a grid, a toolbar or a field with a mask, as the user meets them.
        forms = {&form<frmCat_Conexiones>(),    &form<frmCat_ConexionesData>(), &form<frmCat_Cuentas>(),
                 &form<frmCat_CuentasData>(),   &form<frmCat_CuentasSumas>(),  &form<frmCat_CuentasSumasData>(),
                 &form<frmCat_Sucursales>(),    &form<frmCat_SucursalesAdd>(), &form<frmCat_SucursalesData>(),
                 &form<frmCat_TiposPartidas>(), &form<frmCat_TiposPartidasData>(),
                 &form<frmCat_PeriodosContables>(), &form<frmCat_PeriodosData>(), &form<frmCat_PeriodosLog>(),
                 &form<frmMov_PartidasCon>(),   &form<frmMov_PartidasData>(),  &form<frmMov_PartidasDet>(),
                 &form<zCuentasConta>(),        &form<zCentroCosto>()};
        for (Form* f : forms) {
            f->Show();
            f->resize(1, 1); // a window is never made smaller than its minimum size
            if (f->layout())
                f->layout()->activate();
        }
        QCoreApplication::processEvents();
    }

    template <class T>
    QList<T*> all() const
    {
        QList<T*> out;
        for (Form* f : forms)
            out << f->findChildren<T*>();
        return out;
    }

    QList<Form*> forms;
};

TEST_F(OneLook, EveryGridHasTheSameRowHeight)
{
    const int expected = Grid().verticalHeader()->defaultSectionSize();
    const QList<Grid*> grids = all<Grid>();
    ASSERT_GE(grids.size(), 10);
    int rowsSeen = 0;
    for (Grid* g : grids) {
        EXPECT_EQ(g->verticalHeader()->defaultSectionSize(), expected) << formName(g).toStdString();
        for (int r = 0; r < g->rowCount(); ++r, ++rowsSeen)
            ASSERT_EQ(g->rowHeight(r), expected) << formName(g).toStdString() << " row " << r + 1;
    }
    EXPECT_GT(rowsSeen, 50) << "the chart of accounts and the lists have rows";
    const QFontMetrics metrics(grids.first()->font());
    EXPECT_GE(expected, metrics.height() + 2) << "a row holds its text";
}

TEST_F(OneLook, AToolbarShowsPicturesOnAllItsButtonsOrOnNone)
{
    const QList<Toolbar*> toolbars = all<Toolbar>();
    ASSERT_GE(toolbars.size(), 5);
    for (Toolbar* t : toolbars) {
        int with = 0, buttons = 0;
        for (QAction* a : t->actions()) {
            if (a->isSeparator())
                continue;
            ++buttons;
            with += a->icon().isNull() ? 0 : 1;
        }
        EXPECT_TRUE(with == 0 || with == buttons) << formName(t).toStdString() << ": " << with << " of " << buttons;
    }
}

TEST_F(OneLook, ColumnsFitTheirHeadersAndCellsAtTheMinimumSize)
{
    for (Grid* g : all<Grid>()) {
        showPageOf(g);
        const int margin = 2 * g->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, g->horizontalHeader());
        const int cellMargin = 2 * (g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1);
        const QFontMetrics header(g->horizontalHeader()->font());
        const QFontMetrics cells(g->font());
        for (int c = 1; c < g->cols(); ++c) {
            if (g->isColumnHidden(c - 1))
                continue;
            const QString title = g->textMatrix(0, c);
            EXPECT_LE(header.horizontalAdvance(title) + margin, g->columnWidth(c - 1))
                << formName(g).toStdString() << " column \"" << title.toStdString() << "\"";
            // Whole in sight, unless all the columns together are wider than the screen lets a grid be.
            if (allColumns(g) <= g->screen()->availableGeometry().width() * 8 / 10) {
                EXPECT_LE(g->horizontalHeader()->sectionPosition(c - 1) + g->columnWidth(c - 1), g->viewport()->width())
                    << formName(g).toStdString() << " column \"" << title.toStdString() << "\" is cut";
            }
            for (int r = 1; r < g->rows(); ++r) {
                const QString text = g->textMatrix(r, c);
                ASSERT_LE(cells.horizontalAdvance(text) + cellMargin, g->columnWidth(c - 1))
                    << formName(g).toStdString() << " column \"" << title.toStdString() << "\" row " << r << ": "
                    << text.toStdString();
            }
        }
    }
}

TEST_F(OneLook, FieldsFitTheirTextsAtTheMinimumSize)
{
    // Every masked field shows its whole mask; the named fields their longest text.
    for (MaskedEdit* m : all<MaskedEdit>()) {
        if (m->inputMask().isEmpty() || !m->isVisibleTo(m->window()))
            continue;
        const QString full = QString(m->maskedText()).replace(QLatin1Char('_'), QLatin1Char('8'));
        EXPECT_LE(m->fontMetrics().horizontalAdvance(full), textRoom(m))
            << formName(m).toStdString() << " " << m->objectName().toStdString() << ": " << full.toStdString();
    }
    frmMov_PartidasData& entry = form<frmMov_PartidasData>();
    const struct {
        QLineEdit* field;
        const char* text;
    } named[] = {
        {entry.Fecha, "28-12-2026"},
        {entry.IdDiario, "999999"},
    };
    for (const auto& n : named)
        EXPECT_LE(n.field->fontMetrics().horizontalAdvance(QString::fromLatin1(n.text)), textRoom(n.field))
            << formName(n.field).toStdString() << ": " << n.text;
}
