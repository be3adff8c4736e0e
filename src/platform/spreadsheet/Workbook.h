#pragma once

#include <QString>

#include <optional>

// Workbooks handed to the desktop's spreadsheet program.
namespace platform::spreadsheet {

// How a spreadsheet reads a pasted cell: a plain or thousands-grouped decimal
// number ("1234.5", "-1,234.50") becomes a number; anything else stays text,
// codes with leading zeros ("0101") included.
std::optional<double> pastedNumber(const QString& text);

// Writes tab-separated text (rows ended by CR, LF or CRLF) into the first sheet
// of a new .xlsx file, cell by cell from A1, as a paste would lay it out.
// Returns false and sets *error when the file cannot be written.
[[nodiscard]] bool writePastedText(const QString& path, const QString& text, QString* error);

// Puts the text into a new temporary workbook and hands it to the desktop's
// spreadsheet program, as pasting into a new workbook left open. *path is the
// file written; on failure *error says why (the file may still be there).
[[nodiscard]] bool openInNewWorkbook(const QString& text, QString* path, QString* error);

} // namespace platform::spreadsheet
