#include "DateEdit.h"

#include "platform/locale/Locale.h"

namespace platform::ui {

namespace {

// The toolkit reads and writes the locale's own abbreviations ("sept"); the
// user sees three letters. Each month whose two forms differ is rewritten
// from one to the other, the cursor kept on the same character.
void rewriteMonth(QString& text, int* pos, bool toLocale)
{
    const QLocale locale = processLocale();
    for (int month = 1; month <= 12; ++month) {
        const QString shown = monthAbbreviation(month);
        const QString own = locale.monthName(month, QLocale::ShortFormat);
        if (shown.compare(own, Qt::CaseInsensitive) == 0)
            continue;
        const QString& from = toLocale ? shown : own;
        const QString& to = toLocale ? own : shown;
        const qsizetype at = text.indexOf(from, 0, Qt::CaseInsensitive);
        if (at < 0)
            continue;
        // "sep" inside "sept" is the locale's word already.
        if (toLocale && text.mid(at, own.size()).compare(own, Qt::CaseInsensitive) == 0)
            continue;
        text.replace(at, from.size(), to);
        if (pos && *pos > at + from.size())
            *pos += int(to.size() - from.size());
        else if (pos && *pos > at + to.size())
            *pos = int(at + to.size());
        return;
    }
}

} // namespace

DateEdit::DateEdit(QWidget* parent) : QDateEdit(parent)
{
    setDisplayFormat(QStringLiteral("dd-MMM-yyyy"));
    setCalendarPopup(true);
}

QString DateEdit::textFromDateTime(const QDateTime& dateTime) const
{
    QString text = QDateEdit::textFromDateTime(dateTime);
    rewriteMonth(text, nullptr, false);
    return text;
}

QDateTime DateEdit::dateTimeFromText(const QString& text) const
{
    QString own = text;
    rewriteMonth(own, nullptr, true);
    return QDateEdit::dateTimeFromText(own);
}

QValidator::State DateEdit::validate(QString& input, int& pos) const
{
    rewriteMonth(input, &pos, true);
    const QValidator::State state = QDateEdit::validate(input, pos);
    rewriteMonth(input, &pos, false);
    return state;
}

void DateEdit::fixup(QString& input) const
{
    rewriteMonth(input, nullptr, true);
    QDateEdit::fixup(input);
    rewriteMonth(input, nullptr, false);
}

} // namespace platform::ui
