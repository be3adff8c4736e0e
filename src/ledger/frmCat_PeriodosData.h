#pragma once

#include "platform/ui/Forms.h"
#include "platform/ui/MultiCombo.h"

#include <QLineEdit>
#include <QPushButton>

// A new fiscal period from its first and last month and year.
class frmCat_PeriodosData : public platform::ui::Form {
    Q_OBJECT
public:
    frmCat_PeriodosData();

    void Form_Load() override;
    void Form_Unload(bool& Cancel) override;

    void btActualizar_Click();
    void btRegresar_Click();

    platform::ui::MultiCombo* MesInicia;
    QLineEdit* AnoInicia;
    platform::ui::MultiCombo* MesFinaliza;
    QLineEdit* AnoFinaliza;
    QLineEdit* Descripcion;
    QPushButton* btActualizar;
    QPushButton* btRegresar;
};
