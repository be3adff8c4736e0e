#include "MaskedEdit.h"

#include "Fields.h"

#include "platform/locale/AccountMask.h"

#include <algorithm>

namespace platform::ui {

namespace {

// A ";" separator travels through the edit as a look-alike and is turned back
// when read.
constexpr QChar Semicolon = u';';
constexpr QChar SemicolonStandIn = AccountMask::kSemicolonStandIn;

} // namespace

MaskedEdit::MaskedEdit(QWidget* parent) : QLineEdit(parent) {}

void MaskedEdit::setMask(const QString& mask)
{
    mask_ = mask;
    updateGeometry();
    setInputMask(QString());
    clear();
    if (mask.isEmpty())
        return;
    setInputMask(AccountMask(mask).inputMask());
    setCursorPosition(0);
}

QSize MaskedEdit::minimumSizeHint() const
{
    QSize hint = QLineEdit::minimumSizeHint();
    if (mask_.isEmpty())
        return hint;
    // Every digit position as wide as the widest digit.
    QString widest = mask_;
    widest.replace(QLatin1Char('#'), QLatin1Char('8')).replace(QLatin1Char('9'), QLatin1Char('8'));
    hint.setWidth(std::max(hint.width(), widthForText(this, widest)));
    return hint;
}

QString MaskedEdit::maskedText() const
{
    if (inputMask().isEmpty())
        return text();
    QString shown = displayText();
    return shown.replace(SemicolonStandIn, Semicolon);
}

void MaskedEdit::setMaskedText(const QString& text)
{
    if (inputMask().isEmpty()) {
        setText(text);
        return;
    }
    QString laid = text;
    setText(laid.replace(Semicolon, SemicolonStandIn));
}

} // namespace platform::ui
