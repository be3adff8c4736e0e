#include "Fields.h"

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

namespace platform::ui {

int widthForText(const QLineEdit* edit, const QString& sample)
{
    // As QLineEdit measures itself: the text, its two side margins of 2 pixels
    // and the cursor, then the frame the style puts around them.
    constexpr int sideMargin = 2;
    constexpr int cursor = 1;
    const QFontMetrics metrics = edit->fontMetrics();
    const QMargins margins = edit->textMargins();
    const QSize text(metrics.horizontalAdvance(sample) + 2 * sideMargin + cursor + margins.left() + margins.right(),
                     metrics.height() + margins.top() + margins.bottom());
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->rect();
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    return edit->style()->sizeFromContents(QStyle::CT_LineEdit, &option, text, edit).width();
}

void fitText(QLineEdit* edit, const QString& sample)
{
    edit->ensurePolished();
    edit->setMinimumWidth(std::max(edit->minimumWidth(), widthForText(edit, sample)));
}

} // namespace platform::ui
