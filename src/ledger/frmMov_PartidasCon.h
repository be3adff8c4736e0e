#pragma once

#include "platform/ui/Forms.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Toolbar.h"

#include <QPointer>

class QProgressDialog;

namespace platform::db {
class BackgroundStatement;
}

// The logged-in user's journal entries: new, open, delete and post an entry;
// a posted entry is printed at once.
class frmMov_PartidasCon : public platform::ui::Form {
    Q_OBJECT
public:
    frmMov_PartidasCon();
    // A read still running stops: nobody will see its answer.
    ~frmMov_PartidasCon() override;

    // The list is read when the window first shows, so that its first
    // screenful is on screen while the rest arrives.
    void Form_Activate() override;
    void Form_Unload(bool& Cancel) override;

    // Reloads the list; the entry form calls it when it unloads. The list is
    // read off the interface thread; a reload stops a read still running, and
    // a read cancelled or failed leaves the list as it was.
    void GetDiarioEnc();

    void Toolbar1_ButtonClick(const QString& Key);
    void ActualizarPartida();
    bool ImprimirPartida(qint64 IdDiario);

    platform::ui::Toolbar* Toolbar1;
    platform::ui::Grid* vsData;

private:
    // The grid row of the current entry, or 0 without one.
    int filaActual() const;

    // Stops the read running now, if any, and takes its dialog away.
    void detenerLectura();

    bool listaPedida_ = false;
    // The read of the list running now, if any, and its dialog once up.
    platform::db::BackgroundStatement* lectura_ = nullptr;
    QPointer<QProgressDialog> dialogoLectura_;
};
