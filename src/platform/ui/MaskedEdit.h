#pragma once

#include <QLineEdit>
#include <QString>

namespace platform::ui {

// Masked edit for account codes and dates. Its mask is written in the
// company's language ("#" = one digit, "#.#.##") or the date fields' one
// ("9" = one digit, "99-99-9999"); every other character is a separator.
class MaskedEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit MaskedEdit(QWidget* parent = nullptr);

    // Empties the box and gives it the mask; an empty mask makes a plain box.
    void setMask(const QString& mask);

    // The text with the mask's separators and "_" for positions not typed:
    // "12-__-____". Without a mask, the plain text.
    QString maskedText() const;
    // Lays a text into the mask: "1.1.01", "1101" and "1.1" all fill from the
    // first position; characters that fit no position are dropped.
    void setMaskedText(const QString& text);

    // Never less than the whole mask needs: a squeezed form cuts no digit.
    QSize minimumSizeHint() const override;

private:
    QString mask_;
};

} // namespace platform::ui
