#pragma once

#include "platform/ui/Forms.h"
#include "platform/ui/Grid.h"

#include <QDateEdit>
#include <QPushButton>

// The sales book: the sales of a date range in a grid, as the database
// answers them, and the whole grid pasted into a new workbook. The shared
// connection stays open while the form is shown.
class frmCon_LibroVentas : public platform::ui::Form {
    Q_OBJECT
public:
    frmCon_LibroVentas();

    void Form_Load() override;
    void Form_Unload(bool& Cancel) override;

    void btGenerar_Click();
    void btExcel_Click();
    void btRegresar_Click();

    // The statement for the dates on the form, in the workstation's date text.
    QString Sentencia() const;

    QDateEdit* fInicial;
    QDateEdit* fFinal;
    platform::ui::Grid* vsData;
    QPushButton* btGenerar;
    QPushButton* btExcel;
    QPushButton* btRegresar;
};

// Puts the sales book under its option of the menu.
void RegistrarLibroVentas();
