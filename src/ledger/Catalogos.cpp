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
    // Day and time kept apart: a date and time in local time asks the system
    // for its time zone (a look at /etc/localtime) each time, which a list of
    // tens of thousands of rows paid per row.
    QDate dia;
    QTime hora(0, 0);
    if (Valor.typeId() == QMetaType::QDateTime) {
        const QDateTime fecha = Valor.toDateTime();
        dia = fecha.date();
        hora = fecha.time();
    } else if (Valor.typeId() == QMetaType::QDate) {
        dia = Valor.toDate();
    } else {
        const QString texto = Valor.toString().trimmed();
        dia = QDate::fromString(texto.left(10), QStringLiteral("yyyy-MM-dd"));
        if (texto.size() > 10) {
            const QString resto = texto.mid(11);
            hora = QTime::fromString(resto, QStringLiteral("HH:mm:ss"));
            if (!hora.isValid())
                hora = QTime::fromString(resto, Qt::ISODateWithMs);
        }
        if (!dia.isValid() || !hora.isValid())
            return Valor.toString();
    }
    return platform::formatDate(dia, QStringLiteral("dd-MMM-yyyy")) + QLatin1Char(' ')
        + platform::processLocale().toString(hora, QStringLiteral("hh:mm:ss AP"));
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

