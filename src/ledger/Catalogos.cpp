#include "Catalogos.h"

#include "shell/FuncionesDB.h"

#include "platform/db/Recordset.h"
#include "platform/locale/Locale.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Toolbar.h"

#include <QDateTime>
#include <QHeaderView>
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
    return platform::formatDateTime(fecha, QStringLiteral("dd-MMM-yyyy hh:mm:ss AP"));
}


QIcon IconoCatalogo(char Tipo)
{
    // The toolbars' pictures, so buttons and toolbars look alike.
    return platform::ui::commandIcon(Tipo == 'A'   ? QStringLiteral("Nuevo")
                                     : Tipo == 'M' ? QStringLiteral("Modificar")
                                                   : QStringLiteral("Eliminar"));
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

