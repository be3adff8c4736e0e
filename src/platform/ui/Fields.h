#pragma once

#include <QString>

class QLineEdit;

namespace platform::ui {

// The width a line edit needs to show the whole sample, its frame and its own
// margins included, in its present font and style.
int widthForText(const QLineEdit* edit, const QString& sample);

// The edit is never made narrower than the sample needs, whatever the form's size.
void fitText(QLineEdit* edit, const QString& sample);

} // namespace platform::ui
