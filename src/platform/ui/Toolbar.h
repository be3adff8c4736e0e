#pragma once

#include <QIcon>
#include <QString>
#include <QToolBar>

namespace platform::ui {

// The picture of a command by its caption ("Nueva", "Modificar", "Eliminar",
// "Salir"...); a caption without a picture of its own gets a plain one.
QIcon commandIcon(const QString& caption);

// A toolbar whose buttons are told apart by a key, as the forms' handlers
// expect ("N" new, "M" modify, ...). Every button shows its caption under
// its picture.
class Toolbar : public QToolBar {
    Q_OBJECT
public:
    explicit Toolbar(QWidget* parent = nullptr);

    QAction* addButton(const QString& key, const QString& caption, const QString& toolTip);
    QAction* button(const QString& key) const;
    // Clicks the button of that key, as the user would (tests, shortcuts).
    void click(const QString& key);

signals:
    void buttonClick(const QString& key);
};

} // namespace platform::ui
