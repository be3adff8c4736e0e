#pragma once

#include <QDateEdit>

namespace platform::ui {

// A date picker of a form: "dd-MMM-yyyy" with a calendar, its month shown
// and typed in three letters ("29-sep-2026") like every other date.
class DateEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit DateEdit(QWidget* parent = nullptr);

protected:
    QString textFromDateTime(const QDateTime& dateTime) const override;
    QDateTime dateTimeFromText(const QString& text) const override;
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
};

} // namespace platform::ui
