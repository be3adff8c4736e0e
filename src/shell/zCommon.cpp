/*
 * Holds shared helpers that are never shown. A 1-based picture list is filled at construction with
 * 26 logos drawn in code, and a picture loaded from bytes may be added at slot 27. A timer runs
 * the version check on each timeout. The export path runs the statement in txtSQL, binds the
 * answer into the hidden grid, and sends the grid's text to the clipboard and a new workbook.
 * EnlazarGrid, TextoSeleccion and PegarEnLibroNuevo are the three steps of that export and are
 * also callable on their own.
 */
#include "zCommon.h"

#include "FuncionesDB.h"
#include "General.h"

#include "platform/locale/Locale.h"
#include "platform/spreadsheet/Workbook.h"

#include <QApplication>
#include <QClipboard>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

using namespace platform::ui;

QPixmap ImageList::image(int index) const
{
    // Indexes are 1-based, so index 1 is images_[0]. Zero, negative values and anything past the
    // end give a null pixmap.
    return index >= 1 && index <= images_.size() ? images_[index - 1] : QPixmap();
}

void ImageList::add(const QPixmap& picture, const QString& key)
{
    images_.append(picture);
    keys_.append(key);
}

void ImageList::put(int index, const QPixmap& picture, const QString& key)
{
    if (index < 1)
        return;
    // Pads with null pixmaps and empty keys until the index exists. On a list of 26, put(27, …)
    // appends one entry; on a list of 20 it appends seven, leaving the first six empty. An
    // existing index is overwritten in place.
    while (images_.size() < index) {
        images_.append(QPixmap());
        keys_.append(QString());
    }
    images_[index - 1] = picture;
    keys_[index - 1] = key;
}

QString ImageList::key(int index) const
{
    return index >= 1 && index <= keys_.size() ? keys_[index - 1] : QString();
}

zCommon::zCommon()
{
    // Added in order, so logo i lands at index i, and AgregarLogo's picture follows at 27.
    for (int i = 1; i <= 26; ++i)
        ListaDeIconos.add(LogoIncorporado(i));
    timerVersion = new QTimer(this);
    txtSQL = new QLineEdit(this);
    vsData = new Grid(this);
    connect(timerVersion, &QTimer::timeout, this, &zCommon::timerVersion_Timer);
}

QPixmap zCommon::LogoIncorporado(int index)
{
    // Each logo: a colour of its own and one of six marks, drawn with one to
    // five rings, so that no two of the 26 look alike.
    constexpr int size = 96;
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Out-of-range indexes are clamped: 0 or less draws logo 1, and anything above 26 draws logo
    // 26. n is then 0-based.
    const int n = std::max(1, std::min(index, 26)) - 1;
    // The hue steps by 137 degrees per logo, giving 0 for n=0, 137 for n=1, 274 for n=2 and 51 for
    // n=3 (411 mod 360).
    const QColor base = QColor::fromHsv((n * 137) % 360, 170, 185);
    p.setBrush(base);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(4, 4, size - 8, size - 8), 18, 18);
    p.setBrush(Qt::white);
    const QPointF c(size / 2.0, size / 2.0);
    // n % 6 picks the mark, so logos 1, 7, 13, 19 and 25 share the circle and differ only in
    // colour and ring count.
    switch (n % 6) {
    case 0: p.drawEllipse(c, 22, 22); break;
    case 1: p.drawRect(QRectF(c.x() - 20, c.y() - 20, 40, 40)); break;
    case 2: {
        QPainterPath tri;
        tri.moveTo(c.x(), c.y() - 24);
        tri.lineTo(c.x() + 22, c.y() + 18);
        tri.lineTo(c.x() - 22, c.y() + 18);
        tri.closeSubpath();
        p.drawPath(tri);
        break;
    }
    case 3: {
        QPainterPath diamond;
        diamond.moveTo(c.x(), c.y() - 26);
        diamond.lineTo(c.x() + 22, c.y());
        diamond.lineTo(c.x(), c.y() + 26);
        diamond.lineTo(c.x() - 22, c.y());
        diamond.closeSubpath();
        p.drawPath(diamond);
        break;
    }
    case 4: {
        QPainterPath star;
        for (int k = 0; k < 10; ++k) {
            // Ten points 36 degrees apart, starting at the top and alternating between radius 25
            // and radius 10, form a five-pointed star.
            const double r = k % 2 ? 10 : 25;
            const double a = -M_PI / 2 + k * M_PI / 5;
            const QPointF pt(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
            k ? star.lineTo(pt) : star.moveTo(pt);
        }
        star.closeSubpath();
        p.drawPath(star);
        break;
    }
    default: {
        p.drawRect(QRectF(c.x() - 6, c.y() - 24, 12, 48));
        p.drawRect(QRectF(c.x() - 24, c.y() - 6, 48, 12));
        break;
    }
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(base.darker(150), 3));
    // Draws n / 6 + 1 rings, each inset 4 pixels more than the last. n 0–5 get one ring, 6–11 get
    // two, and 24–25 get five.
    for (int ring = 0; ring <= n / 6; ++ring)
        p.drawRoundedRect(QRectF(8 + ring * 4, 8 + ring * 4, size - 16 - ring * 8, size - 16 - ring * 8), 14, 14);
    return pixmap;
}

bool zCommon::AgregarLogo(const QByteArray& picture)
{
    QPixmap pixmap;
    // On bytes that are not a picture nothing is stored, so slot 27 stays absent or keeps its
    // earlier picture.
    if (!pixmap.loadFromData(picture))
        return false;
    ListaDeIconos.put(27, pixmap, QStringLiteral("OX"));
    return true;
}

void zCommon::timerVersion_Timer() { VerificarVersion(IdModulo, VersionModulo); }

void EnlazarGrid(Grid& grid, platform::db::Recordset& rs)
{
    platform::ui::GridRows filas;
    // Reads the recordset through to eof; it is left there afterwards.
    for (; !rs.eof(); rs.moveNext()) {
        QStringList fila;
        for (int c = 0; c < rs.fieldCount(); ++c) {
            const QVariant v = rs.field(c);
            // A spreadsheet reads "1e+15" as a text: amounts go without exponent.
            fila << (v.typeId() == QMetaType::Double ? platform::numberToText(v.toDouble())
                                                     : SiNulo(v, QString()).toString());
        }
        filas.append(std::move(fila));
    }
    // One column more than there are fields: column 0 stays the fixed column, field c goes to
    // column c + 1, and the field names fill row 0.
    grid.setCols(rs.fieldCount() + 1);
    for (int c = 0; c < rs.fieldCount(); ++c)
        grid.setTextMatrix(0, c + 1, rs.columns()[c]);
    grid.setPreparedRows(std::move(filas));
}

QString TextoSeleccion(const Grid& grid, int row1, int col1, int row2, int col2)
{
    QStringList lines;
    for (int r = row1; r <= row2; ++r) {
        QStringList cells;
        for (int c = col1; c <= col2; ++c)
            cells << grid.textMatrix(r, c);
        lines << cells.join(QLatin1Char('\t'));
    }
    // Cells are joined with tabs and rows with carriage returns, with no trailing separator. A 2x2
    // block gives a, tab, b, CR, c, tab, d.
    return lines.join(QLatin1Char('\r'));
}

void PegarEnLibroNuevo(const QString& text)
{
    // The clipboard holds the text even if the workbook step fails, so the user can still paste it
    // by hand.
    QApplication::clipboard()->clear();
    QApplication::clipboard()->setText(text);
    QString path;
    QString error;
    if (platform::spreadsheet::openInNewWorkbook(text, &path, &error))
        return;
    // A workbook written but left for the user to open is news, not a failure.
    if (path.isEmpty())
        MsgError(error);
    else
        MsgInfo(error);
}

void zCommon::ExportarXLS()
{
    const bool read =
        ConSentenciaMostrando(txtSQL->text(), [this](platform::db::Recordset& rs) { EnlazarGrid(*vsData, rs); });
    // If the statement fails, the export stops before anything reaches the clipboard.
    if (!read)
        return;
    // Starts at row 0, column 1, so the header row is included and the fixed column 0 is left out.
    PegarEnLibroNuevo(TextoSeleccion(*vsData, 0, 1, vsData->rows() - 1, vsData->cols() - 1));
}
