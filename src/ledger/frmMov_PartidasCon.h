#pragma once

#include "platform/ui/Forms.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Toolbar.h"

// The logged-in user's journal entries: new, open, delete and post an entry;
// a posted entry is printed at once.
class frmMov_PartidasCon : public platform::ui::Form {
    Q_OBJECT
public:
    frmMov_PartidasCon();

    void Form_Load() override;
    void Form_Unload(bool& Cancel) override;

    // Reloads the list; the entry form calls it when it unloads.
    void GetDiarioEnc();

    void Toolbar1_ButtonClick(const QString& Key);
    void ActualizarPartida();
    bool ImprimirPartida(qint64 IdDiario);

    platform::ui::Toolbar* Toolbar1;
    platform::ui::Grid* vsData;

private:
    // The grid row of the current entry, or 0 without one.
    int filaActual() const;
};
