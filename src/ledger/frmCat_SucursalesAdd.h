#pragma once

#include "platform/ui/Forms.h"

#include <QTreeWidget>

// Offers the items that can still be added at one level of the organisation
// map ("S" branches, "C" cost centres, "X" sections, by Tag); Enter adds the
// selected one, Escape closes without adding.
class frmCat_SucursalesAdd : public platform::ui::Form {
    Q_OBJECT
public:
    frmCat_SucursalesAdd();

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(bool& Cancel) override;

    void lvData_KeyPress(int KeyAscii);
    void Form_KeyPress(int KeyAscii);

    QTreeWidget* lvData;

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool cargado_ = false;
    // The map's rows selected when the candidates were loaded: the item is added under them.
    QString sucursal_;
    QString centro_;
};
