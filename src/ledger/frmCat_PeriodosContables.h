#pragma once

#include "platform/ui/Forms.h"
#include "platform/ui/Grid.h"
#include "platform/ui/MultiCombo.h"
#include "platform/ui/Toolbar.h"

// Fiscal periods: the month rows of the chosen period, opened and closed one
// at a time, with each month's history and the creation of new periods.
class frmCat_PeriodosContables : public platform::ui::Form {
    Q_OBJECT
public:
    frmCat_PeriodosContables();

    void Form_Load() override;
    void Form_Unload(bool& Cancel) override;

    // Refills the period list.
    void GetPeriodosEnc();
    // Chooses the period of that code in the list, which shows its months.
    void SeleccionarPeriodo(const QString& Codigo);

    void IdPeriodo_ItemChange();
    void Toolbar1_ButtonClick(const QString& Key);

    platform::ui::MultiCombo* IdPeriodo;
    platform::ui::Grid* vsData;
    platform::ui::Toolbar* Toolbar1;

private:
    void cargarMeses();
    void abrirCerrar(const QString& Accion);
    void mostrarHistorico();
};
