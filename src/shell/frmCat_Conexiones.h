#pragma once

#include "platform/ui/Forms.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Toolbar.h"

// The workstation's list of connections, edited in memory and written back to
// the workstation file when the form closes with changes.
class frmCat_Conexiones : public platform::ui::Form {
    Q_OBJECT
public:
    frmCat_Conexiones();

    void Form_Load() override;
    void Form_Unload(bool& Cancel) override;

    void LeerConexiones();
    void NuevaConexion();
    void ModificarConexion();
    void EliminarConexion();
    void SubirPrioridad();
    void BajarPrioridad();
    void RenumerarConexiones();
    // Writes every row and the count to the workstation file in one step; false
    // (after MsgError) when it failed or the file's list could not be read at load.
    bool GuardarConexiones();
    void AjustarColumnas();

    void Toolbar1_ButtonClick(const QString& key);

    platform::ui::Grid* vsData;
    platform::ui::Toolbar* Toolbar1;

private:
    // Why the file's connection list could not be read when it was loaded; empty when it could.
    QString problemaLista_;
};
