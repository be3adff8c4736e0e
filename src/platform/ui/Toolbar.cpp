/*
 * Paints a 24-pixel icon for each command by its caption, and builds a toolbar whose buttons are
 * QActions told apart by a key stored in their data. Triggering a button emits buttonClick with
 * its key; button() finds an action by that key and click() triggers it only while it is enabled.
 * A caption the table does not know gets a plain picture, so every button carries an icon.
 */
#include "Toolbar.h"

#include <QAction>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace platform::ui {

namespace {

// Used for both the pixmap and the toolbar's icon size, so icons are shown unscaled; every
// coordinate in draw() assumes this 24 by 24 grid.
constexpr int IconSize = 24;

enum class Picture { Add, Modify, Delete, Leave, Up, Down, Print, Sheet, Post, Swap, Ranges, Chart, Open, Close,
                     History, Other };

Picture pictureOf(const QString& caption)
{
    struct Entry {
        const char* caption;
        Picture picture;
    };
    // A caption must match a whole entry, ignoring case only: "re asignar" matches, "Reasignar"
    // gets Picture::Other. Several captions share one picture.
    static const Entry table[] = {
        {"Nueva", Picture::Add},       {"Nuevo", Picture::Add},         {"Modificar", Picture::Modify},
        {"Eliminar", Picture::Delete}, {"Salir", Picture::Leave},       {"Regresar", Picture::Leave},
        {"Subir", Picture::Up},        {"Bajar", Picture::Down},        {"Imprimir", Picture::Print},
        {"Excel", Picture::Sheet},     {"Actualizar", Picture::Post},   {"Re Asignar", Picture::Swap},
        {"Rangos", Picture::Ranges},   {"Financiero", Picture::Chart},  {"Abrir", Picture::Open},
        {"Cerrar", Picture::Close},    {"Historico", Picture::History},
    };
    for (const Entry& e : table)
        if (caption.compare(QLatin1String(e.caption), Qt::CaseInsensitive) == 0)
            return e.picture;
    return Picture::Other;
}

// Round caps and joins soften line ends at this small size; widths default to 2.
QPen pen(QColor color, qreal width = 2) { return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

void arrow(QPainter& p, QPointF from, QPointF to, QColor color)
{
    p.setPen(pen(color, 3));
    p.drawLine(from, to);
    // The head strokes start at the tip and run back along the shaft. Example: Up goes from
    // (12,21) to (12,4), so `back` points down at 270°, and the heads lie at 305° and 235°, one to
    // each side below the tip.
    const QLineF back(to, from);
    for (const qreal turn : {35.0, -35.0}) {
        QLineF head(back);
        head.setLength(7);
        head.setAngle(back.angle() + turn);
        p.drawLine(head);
    }
}

void draw(QPainter& p, Picture picture)
{
    const QColor green(0x2e, 0x7d, 0x32), blue(0x1e, 0x50, 0x9c), red(0xc6, 0x28, 0x28), gold(0xf2, 0xc1, 0x4e),
        grey(0x60, 0x60, 0x60);
    // Each case sets its own pen and brush first; a case that draws only lines sets no brush.
    switch (picture) {
    case Picture::Add:
        p.setPen(pen(green, 4));
        p.drawLine(12, 4, 12, 20);
        p.drawLine(4, 12, 20, 12);
        break;
    case Picture::Modify: { // a pencil
        p.setPen(pen(blue));
        p.setBrush(gold);
        const QPointF body[] = {{5, 19}, {6, 14}, {16, 4}, {20, 8}, {10, 18}};
        p.drawPolygon(body, 5);
        break;
    }
    case Picture::Delete:
        p.setPen(pen(red, 4));
        p.drawLine(5, 5, 19, 19);
        p.drawLine(19, 5, 5, 19);
        break;
    case Picture::Leave: // out through a door
        p.setPen(pen(grey));
        p.drawRect(QRectF(11, 3, 9, 18));
        arrow(p, {15, 12}, {3, 12}, blue);
        break;
    case Picture::Up:
        arrow(p, {12, 21}, {12, 4}, blue);
        break;
    case Picture::Down:
        arrow(p, {12, 3}, {12, 20}, blue);
        break;
    case Picture::Print:
        p.setPen(pen(grey));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(7, 3, 10, 7));
        p.setBrush(QColor(0xb0, 0xb0, 0xb0));
        p.drawRoundedRect(QRectF(3, 9, 18, 9), 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(7, 15, 10, 6));
        break;
    case Picture::Sheet: // a green workbook with its cells
        p.setPen(pen(green));
        p.setBrush(QColor(0xe8, 0xf5, 0xe9));
        p.drawRect(QRectF(4, 4, 16, 16));
        p.drawLine(QLineF(4, 9.5, 20, 9.5));
        p.drawLine(QLineF(4, 14.5, 20, 14.5));
        p.drawLine(QLineF(10, 4, 10, 20));
        break;
    case Picture::Post: // a tick
        p.setPen(pen(green, 4));
        p.drawLine(4, 13, 10, 19);
        p.drawLine(10, 19, 20, 5);
        break;
    case Picture::Swap:
        arrow(p, {4, 8}, {20, 8}, blue);
        arrow(p, {20, 17}, {4, 17}, green);
        break;
    case Picture::Ranges: // a bracket taking in lines
        p.setPen(pen(blue));
        p.drawLine(4, 4, 4, 20);
        p.drawLine(4, 4, 8, 4);
        p.drawLine(4, 20, 8, 20);
        p.setPen(pen(grey));
        for (const int y : {7, 12, 17})
            p.drawLine(10, y, 20, y);
        break;
    case Picture::Chart:
        // No pen, so the bars have no outline.
        p.setPen(Qt::NoPen);
        p.setBrush(blue);
        p.drawRect(QRectF(4, 12, 4, 8));
        p.setBrush(green);
        p.drawRect(QRectF(10, 7, 4, 13));
        p.setBrush(gold);
        p.drawRect(QRectF(16, 3, 4, 17));
        break;
    case Picture::Open:
    case Picture::Close: { // a padlock, its shackle up when open
        p.setPen(pen(grey, 2.5));
        p.setBrush(Qt::NoBrush);
        QPainterPath shackle;
        // Closed, the shackle runs from (8,12) up to an arc topping at y 4 and back to (16,12),
        // inside the body, whose top is at 11. Open, it is lifted 4 and ends at y 8, leaving a gap
        // above the body.
        const qreal lift = picture == Picture::Open ? 4 : 0;
        shackle.moveTo(8, 12 - lift);
        shackle.arcTo(QRectF(8, 4 - lift, 8, 8), 180, -180);
        shackle.lineTo(16, 12 - lift);
        p.drawPath(shackle);
        p.setPen(pen(grey));
        p.setBrush(picture == Picture::Open ? green : gold);
        p.drawRoundedRect(QRectF(5, 11, 14, 10), 2, 2);
        break;
    }
    case Picture::History: // a clock
        p.setPen(pen(blue));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(3, 3, 18, 18));
        p.drawLine(12, 12, 12, 6);
        p.drawLine(12, 12, 16, 14);
        break;
    case Picture::Other:
        p.setPen(pen(grey));
        p.setBrush(QColor(0xe3, 0xe8, 0xf0));
        p.drawRoundedRect(QRectF(5, 3, 14, 18), 2, 2);
        break;
    }
}

} // namespace

QIcon commandIcon(const QString& caption)
{
    QPixmap pixmap(IconSize, IconSize);
    // A transparent background, so only the strokes show on any toolbar colour.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p, pictureOf(caption));
    // The painter is ended before the pixmap is handed to QIcon.
    p.end();
    return QIcon(pixmap);
}

Toolbar::Toolbar(QWidget* parent) : QToolBar(parent)
{
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(IconSize, IconSize));
    setMovable(false);
}

QAction* Toolbar::addButton(const QString& key, const QString& caption, const QString& toolTip)
{
    // Every button carries a picture, so a toolbar never mixes buttons with
    // and without one.
    QAction* action = addAction(commandIcon(caption), caption);
    // The key lives in the action's data; button() searches by it, and with duplicate keys it
    // finds the one added first.
    action->setData(key);
    action->setToolTip(toolTip);
    // The key is captured by value, so each button reports its own key.
    connect(action, &QAction::triggered, this, [this, key] { emit buttonClick(key); });
    return action;
}

QAction* Toolbar::button(const QString& key) const
{
    // A plain search over the actions in the order they were added; an unknown key gives nullptr.
    for (QAction* action : actions())
        if (action->data().toString() == key)
            return action;
    return nullptr;
}

void Toolbar::click(const QString& key)
{
    // An unknown key, or a disabled button, does nothing; trigger() emits triggered, which emits
    // buttonClick.
    if (QAction* action = button(key); action && action->isEnabled())
        action->trigger();
}

} // namespace platform::ui
