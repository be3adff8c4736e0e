#pragma once

#include "Pages.h"

#include <QFont>
#include <QImage>
#include <QString>

#include <functional>
#include <stdexcept>

class QPainter;
class QPrinter;

// Drawing the page model: on screen, to a printer (a PDF file included), to a
// picture; and the .xls export of the built pages.
namespace platform::reportkit {

class Report;

// The font an item is drawn with.
QFont qtFont(const ItemFont& font);

// Draws one page with its top left corner at the painter's origin, one twip
// being `scale` painter units.
void paintPage(QPainter& painter, const Document& document, int pageIndex, double scale);

// The page as a picture at the given resolution (dots per inch).
QImage renderPage(const Document& document, int pageIndex, double dpi);

// Prints the pages fromPage..toPage (1-based; 0, 0 for all) on a set-up
// printer, a PDF printer included. Paper and orientation come from the
// report. False when the printer could not start.
bool printDocument(const Document& document, QPrinter& printer, int fromPage = 0, int toPage = 0);

// The print dialog; tests replace it. Returns false when the user cancels.
using PrintDialog = std::function<bool(QPrinter& printer, int pageCount)>;
void setPrintDialog(PrintDialog dialog); // empty restores the real one
// Asks with the print dialog, then prints.
enum class PrintOutcome { Printed, Cancelled, Failed };
PrintOutcome printWithDialog(const Document& document);

class ExportError : public std::runtime_error {
public:
    explicit ExportError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// The preview's Excel export filter, made anew per export: the built pages
// as one sheet of an .xls workbook. Texts with the same top share a row;
// left edges clustered over the whole report give the columns; numeric fields
// become number cells. Throws ExportError when the file cannot be written.
class ExcelExport {
public:
    QString FileName;
    void Export(const Document& pages) const;
};

} // namespace platform::reportkit
