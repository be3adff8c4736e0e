#include "Catalogos.h"

#include "shell/Funciones.h"

#include "platform/db/Recordset.h"
#include "platform/locale/Locale.h"
#include "platform/ui/Grid.h"

#include <QDateTime>
#include <QHeaderView>
#include <QPainter>
#include <QPixmap>
#include <QTreeWidget>

QString FechaHoraCatalogo(const QVariant& Valor)
{
    if (EsNulo(Valor))
        return QString();
    QDateTime fecha;
    if (Valor.typeId() == QMetaType::QDateTime)
        fecha = Valor.toDateTime();
    else if (Valor.typeId() == QMetaType::QDate)
        fecha = Valor.toDate().startOfDay();
    else {
        const QString texto = Valor.toString().trimmed();
        fecha = QDateTime::fromString(texto, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!fecha.isValid())
            fecha = QDateTime::fromString(texto, Qt::ISODateWithMs);
        if (!fecha.isValid())
            fecha = QDate::fromString(texto, QStringLiteral("yyyy-MM-dd")).startOfDay();
        if (!fecha.isValid())
            return Valor.toString();
    }
    return platform::processLocale().toString(fecha, QStringLiteral("dd-MMM-yyyy hh:mm:ss AP"));
}


QIcon IconoCatalogo(char Tipo)
{
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    if (Tipo == 'A') {
        p.setPen(QPen(QColor(0x2e, 0x7d, 0x32), 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(12, 4, 12, 20);
        p.drawLine(4, 12, 20, 12);
    } else if (Tipo == 'M') {
        // A pencil.
        p.setPen(QPen(QColor(0x1e, 0x50, 0x9c), 2));
        p.setBrush(QColor(0xf2, 0xc1, 0x4e));
        const QPointF cuerpo[] = {{5, 19}, {6, 14}, {16, 4}, {20, 8}, {10, 18}};
        p.drawPolygon(cuerpo, 5);
    } else {
        p.setPen(QPen(QColor(0xc6, 0x28, 0x28), 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(5, 5, 19, 19);
        p.drawLine(19, 5, 5, 19);
    }
    return QIcon(pixmap);
}

platform::ui::Grid* NuevoGridCatalogo(QWidget* parent, const QStringList& Encabezados)
{
    auto* grid = new platform::ui::Grid(parent);
    grid->setCols(static_cast<int>(Encabezados.size()) + 1);
    for (int c = 1; c <= Encabezados.size(); ++c)
        grid->setTextMatrix(0, c, Encabezados[c - 1]);
    grid->horizontalHeader()->setSectionsClickable(false);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid->autoSize();
    return grid;
}

QTreeWidget* NuevaListaCatalogo(QWidget* parent, const QStringList& Encabezados)
{
    auto* lista = new QTreeWidget(parent);
    lista->setColumnCount(static_cast<int>(Encabezados.size()));
    lista->setHeaderLabels(Encabezados);
    lista->setRootIsDecorated(false);
    lista->setUniformRowHeights(true);
    lista->setAllColumnsShowFocus(true);
    lista->setSelectionMode(QAbstractItemView::SingleSelection);
    lista->header()->setSectionsClickable(false);
    lista->header()->setStretchLastSection(true);
    // The selected row is the one the buttons act on: a click on the empty part
    // of the list must not leave the current row unmarked.
    QObject::connect(lista, &QTreeWidget::itemSelectionChanged, lista, [lista] {
        if (lista->selectedItems().isEmpty() && lista->currentItem())
            lista->currentItem()->setSelected(true);
    });
    return lista;
}
