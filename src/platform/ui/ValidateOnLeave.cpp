#include "ValidateOnLeave.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QPointer>
#include <QWidget>

namespace platform::ui {

namespace {

// The focus going back to a field that failed leaves the control it had
// reached: that control was never really entered, so it validates nothing.
bool refocusing = false;

class ValidateOnLeave : public QObject {
public:
    ValidateOnLeave(QWidget* field, std::function<bool()> valid, QList<QWidget*> exempt)
        : QObject(field), field_(field), valid_(std::move(valid))
    {
        for (QWidget* w : exempt)
            exempt_.append(w);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != field_ || event->type() != QEvent::FocusOut || running_ || refocusing)
            return false;
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // While the focus leaves, the application already names where it goes.
        QWidget* destino = QApplication::focusWidget();
        QWidget* window = field_->window();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || !window->isVisible()
            || !window->isEnabled() || !destino || destino == field_ || destino->window() != window)
            return false;
        for (const QPointer<QWidget>& w : exempt_)
            if (w == destino)
                return false;
        running_ = true;
        const bool ok = valid_();
        running_ = false;
        if (!ok && field_->isVisible() && field_->isEnabled()) {
            refocusing = true;
            field_->setFocus(Qt::OtherFocusReason);
            refocusing = false;
        }
        return false;
    }

private:
    QWidget* field_;
    std::function<bool()> valid_;
    QList<QPointer<QWidget>> exempt_;
    bool running_ = false;
};

} // namespace

void installValidateOnLeave(QWidget* field, std::function<bool()> valid, QList<QWidget*> exempt)
{
    field->installEventFilter(new ValidateOnLeave(field, std::move(valid), std::move(exempt)));
}

} // namespace platform::ui
