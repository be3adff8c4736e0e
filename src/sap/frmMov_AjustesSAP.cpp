/*
 * Lists the inventory adjustments awaiting SAP accounting in a grid whose first column is a
 * centred check box, and acts on the toolbar keys. A opens the assignment form for the ticked
 * rows, R re-reads the list, D opens the lines of the current row and S unloads. The assignment
 * and detail forms read this grid and call getAjustes back, so its layout is shared with them:
 * ticks in grid column 1, movement key in grid column 2. RegistrarSAP hooks this form and the SAP
 * error log into two menu options.
 */
#include "frmMov_AjustesSAP.h"

#include "Formatos.h"
#include "frmCon_ErroresSAP.h"
#include "frmMov_AjustesData.h"
#include "frmMov_AjustesSAPDetalle.h"

#include "ledger/Catalogos.h"
#include "shell/FuncionesDB.h"
#include "shell/OpcionesMenu.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

using namespace platform::ui;
using platform::db::Recordset;

namespace {

// The check box of column 1, centred in its cell: a click in the cell or the
// space bar ticks or unticks it. Every other cell of the grid stays read-only.
class MarcaCentrada final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The cell is drawn without Qt's own indicator, then a single indicator is drawn centred from
    // the check state, with focus removed so only the tick shows.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem fondo = option;
        initStyleOption(&fondo, index);
        fondo.features &= ~QStyleOptionViewItem::HasCheckIndicator;
        const QWidget* w = option.widget;
        QStyle* style = w ? w->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &fondo, painter, w);

        QStyleOptionViewItem marca = option;
        const int ancho = style->pixelMetric(QStyle::PM_IndicatorWidth, &option, w);
        const int alto = style->pixelMetric(QStyle::PM_IndicatorHeight, &option, w);
        // For a 100×20 cell at the origin the centre is (49,9), so a 13×13 indicator goes to
        // (43,3).
        marca.rect = QRect(option.rect.center().x() - ancho / 2, option.rect.center().y() - alto / 2, ancho, alto);
        marca.state &= ~(QStyle::State_On | QStyle::State_Off | QStyle::State_HasFocus);
        marca.state |= index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &marca, painter, w);
    }

    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override
    {
        const Qt::ItemFlags flags = index.flags();
        // A cell that is not checkable or not enabled is left to the view.
        if (!(flags & Qt::ItemIsUserCheckable) || !(flags & Qt::ItemIsEnabled))
            return false;
        if (event->type() == QEvent::MouseButtonRelease) {
            const auto* raton = static_cast<QMouseEvent*>(event);
            // A release outside the cell, as after dragging out of it, does not toggle.
            if (raton->button() != Qt::LeftButton || !option.rect.contains(raton->position().toPoint()))
                return false;
        } else if (event->type() == QEvent::KeyPress) {
            const int tecla = static_cast<QKeyEvent*>(event)->key();
            if (tecla != Qt::Key_Space && tecla != Qt::Key_Select)
                return false;
        } else {
            return false;
        }
        const bool marcada = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        // setData's result is returned, so a model that refuses the change reports the event as
        // unhandled.
        return model->setData(index, marcada ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    }
};

} // namespace

frmMov_AjustesSAP::frmMov_AjustesSAP()
{
    setWindowTitle(QStringLiteral("Contabilizacion de Ajustes"));
    resize(1100, 480);
    auto* layout = new QVBoxLayout(this);
    Toolbar1 = new Toolbar(this);
    Toolbar1->addButton(QStringLiteral("A"), QStringLiteral("Asignar"), QStringLiteral("Asignar Cuenta y Centros de Costo"))
        ->setIcon(IconoCatalogo('M'));
    Toolbar1->addButton(QStringLiteral("R"), QStringLiteral("Recargar"), QStringLiteral("Recargar Informacion"));
    Toolbar1->addButton(QStringLiteral("D"), QStringLiteral("Detalle"), QStringLiteral("Ver detalle de movimiento"));
    Toolbar1->addButton(QStringLiteral("S"), QStringLiteral("Salir"), QStringLiteral("Menu Principal"));
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    layout->addWidget(Toolbar1);
    vsData = NuevoGridCatalogo(this, {QStringLiteral("*"), QStringLiteral("MovID"), QStringLiteral("Transaccion"),
                                      QStringLiteral("Bodega"), QStringLiteral("Fecha"), QStringLiteral("Numero"),
                                      QStringLiteral("Usuario"), QStringLiteral("Valor"), QStringLiteral("Cuenta"),
                                      QStringLiteral("CC1"), QStringLiteral("CC2"), QStringLiteral("CC3"),
                                      QStringLiteral("CC4"), QStringLiteral("Observaciones")});
    vsData->setColumnHidden(1, true); // grid column 2: the key
    // The delegate sits on view column 0, which the grid's own calls (setCheckColumn, cellChecked,
    // textMatrix) number as column 1.
    vsData->setItemDelegateForColumn(0, new MarcaCentrada(vsData));
    layout->addWidget(vsData);
    connect(Toolbar1, &Toolbar::buttonClick, this, &frmMov_AjustesSAP::Toolbar1_ButtonClick);
}

void frmMov_AjustesSAP::Form_Load() { getAjustes(); }

void frmMov_AjustesSAP::Form_Unload(bool& /*Cancel*/) { VolverAlMenu(); }

void frmMov_AjustesSAP::getAjustes()
{
    // Read whole first: a failed statement leaves the list as it was.
    QList<QStringList> filas;
    // Each record gives one row: column 1 is left empty for the tick, and IdMovInv fills both the
    // hidden key and the visible Numero.
    const bool ok = ConSentenciaMostrando(QStringLiteral("Exec juvGetSAPAjustes @Opcion=1"), [&](Recordset& rs) {
        for (; !rs.eof(); rs.moveNext()) {
            const auto campo = [&rs](const char* nombre) { return TextoCampo(rs, QLatin1String(nombre)); };
            filas.push_back({QString(), campo("IdMovInv"), campo("Descripcion"), campo("Bodega"),
                             FechaRejilla(campo("Fecha")), campo("IdMovInv"), campo("Usuario"),
                             NumeroSinCeros(campo("Costo"), 2), campo("IdCuentaSAP"), campo("sapcc1"),
                             campo("sapcc2"), campo("sapcc3"), campo("sapcc4"), campo("Notas")});
        }
    });
    if (!ok)
        return;
    vsData->setCheckColumn(1, true);
    vsData->setDataRows(filas);
    // Grid column 8 is Valor, the one numeric column of this list.
    AlinearNumeros(*vsData, 8);
    vsData->autoSize();
}

// Rows count from 1, row 0 being the header.
bool frmMov_AjustesSAP::Marcada(int fila) const { return vsData->cellChecked(fila, 1); }

void frmMov_AjustesSAP::Marcar(int fila, bool marcada)
{
    vsData->setCellChecked(fila, 1, marcada);
}

void frmMov_AjustesSAP::AsignarCuentas()
{
    // A grid with only its header row has nothing pending.
    if (vsData->rows() <= 1) {
        MsgInfo(QStringLiteral("No hay documentos pendientes de contabilizar"));
        return;
    }
    bool alguna = false;
    for (int r = 1; r < vsData->rows(); ++r)
        alguna = alguna || Marcada(r);
    if (!alguna) {
        MsgInfo(QStringLiteral("Debe seleccionar al menos una trasaccion a operar"));
        return;
    }
    // The ticks are not captured here; the assignment form reads them again when its Aceptar runs.
    openChild(*this, form<frmMov_AjustesData>());
}

void frmMov_AjustesSAP::Toolbar1_ButtonClick(const QString& Key)
{
    if (Key == QLatin1String("A")) {
        AsignarCuentas();
    } else if (Key == QLatin1String("R")) {
        getAjustes();
    } else if (Key == QLatin1String("D")) {
        // A current data row is needed: row 0 is the header, and an empty list has no movement.
        if (vsData->row() < 1 || vsData->rows() <= 1)
            return;
        frmMov_AjustesSAPDetalle& detalle = form<frmMov_AjustesSAPDetalle>();
        // Tag carries the movement key from grid column 2; the detail form reads it each time it
        // is activated.
        detalle.Tag = vsData->textMatrix(vsData->row(), 2);
        openChild(*this, detalle);
    } else if (Key == QLatin1String("S")) {
        Unload();
    }
}

void RegistrarSAP()
{
    // ZM02 opens this list and ZO01 the SAP error log.
    RegistrarOpcionMenu(QStringLiteral("ZM02"), [] { form<frmMov_AjustesSAP>().Show(); });
    RegistrarOpcionMenu(QStringLiteral("ZO01"), [] { form<frmCon_ErroresSAP>().Show(); });
}
