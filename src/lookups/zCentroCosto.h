#pragma once

#include "platform/ui/Forms.h"
#include "platform/ui/MultiCombo.h"

#include <QPushButton>

// Branch, cost centre and section in three cascading drop-downs, written into
// the members IdSucursal, IdCentroCosto, IdSeccion and CentroCosto of the form
// that opened it.
class zCentroCosto : public platform::ui::Form {
    Q_OBJECT
public:
    zCentroCosto();

    void Form_Load() override;
    void Form_Unload(bool& Cancel) override;

    void IdSucursal_ItemChange(int row);
    void IdCentroCosto_ItemChange(int row);
    void IdSeccion_ItemChange(int row);
    void btActualizar_Click();
    void btRegresar_Click();

    platform::ui::MultiCombo* IdSucursal;
    platform::ui::MultiCombo* IdCentroCosto;
    platform::ui::MultiCombo* IdSeccion;
    QPushButton* btActualizar;
    QPushButton* btRegresar;

private:
    void llenarCentros();
    void llenarSecciones();
};

// Assigns a text to a member of a form by name: a property of the form, or the
// text of a child control of that name. False when the form has no such member.
bool AsignarMiembro(QObject* form, const char* member, const QString& value);
