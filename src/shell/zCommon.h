#pragma once

#include "platform/ui/Forms.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Grid.h"

#include <QLineEdit>
#include <QPixmap>
#include <QTimer>
#include <QVector>

// The company logos: 26 built in, numbered from 1; the company's own picture
// may follow as 27 with the key "OX".
class ImageList {
public:
    int count() const { return static_cast<int>(images_.size()); }
    // The picture numbered index, a null pixmap outside the list.
    QPixmap image(int index) const;
    void add(const QPixmap& picture, const QString& key = QString());
    // Puts the picture at position index (1-based), replacing what was there.
    void put(int index, const QPixmap& picture, const QString& key);
    QString key(int index) const;

private:
    QVector<QPixmap> images_;
    QStringList keys_;
};

// Shared resources, never shown: logos, the version timer and the grid of the
// clipboard export.
class zCommon : public platform::ui::Form {
    Q_OBJECT
public:
    zCommon();

    // The built-in logo numbered index (1 to 26), drawn for this program.
    static QPixmap LogoIncorporado(int index);

    // Adds the company's own picture as image 27 "OX"; false when the bytes are
    // no picture (the built-in logo then stays).
    bool AgregarLogo(const QByteArray& picture);

    // Exports the answer to the statement in txtSQL to a new workbook.
    void ExportarXLS();

    void timerVersion_Timer();

    ImageList ListaDeIconos;
    QTimer* timerVersion;
    QLineEdit* txtSQL;
    platform::ui::Grid* vsData;
    // Set while the version check cannot reach the server (told once).
    bool VersionFallida = false;
};

// The answer in the grid as a bound grid shows it: the column names in row 0
// after the fixed column, then one row per record (Null as empty, numbers
// with a point and without exponent, as platform::shownNumber reads them back
// and the exports write them). The one way a grid is filled from an answer.
void EnlazarGrid(platform::ui::Grid& grid, platform::db::Recordset& rs);

// The tab-separated text of a block of a grid, as a copy to the clipboard gives it.
QString TextoSeleccion(const platform::ui::Grid& grid, int row1, int col1, int row2, int col2);

// Puts the text on the clipboard and hands it to a new workbook; failures are shown.
void PegarEnLibroNuevo(const QString& text);
