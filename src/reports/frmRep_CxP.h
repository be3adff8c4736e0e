#pragma once

#include "platform/ui/Forms.h"
#include "platform/ui/Grid.h"
#include "platform/ui/MaskedEdit.h"
#include "platform/ui/MultiCombo.h"

#include <QLineEdit>
#include <QPushButton>

// The accounts payable report's parameter form: supplier, currency, kind of
// account, report and detail, and the cut-off date. "Imprimir" previews the
// detailed or the summary layout; "Excel" pastes the same answer into a new
// workbook.
class frmRep_CxP : public platform::ui::Form {
    Q_OBJECT
public:
    frmRep_CxP();

    void Form_Load() override;
    void Form_Unload(bool& Cancel) override;

    void cImprimir_Click();
    void btExcel_Click();
    void cSalida_Click();
    // F1 or a double-click on the supplier: the supplier lookup, this form waiting.
    void IdProveedor_Consulta();

    // The statement for the values on the form ('09' detailed, '10' summary).
    QString Sentencia() const;
    // The two checks of "Imprimir"; the first failure is shown and false returned.
    bool Validar();
    // Runs the statement into vsData and pastes the whole answer into a new workbook.
    void ExportarExcel();

    QLineEdit* IdProveedor;
    platform::ui::MultiCombo* IdMoneda;
    platform::ui::MultiCombo* Tipo;
    platform::ui::MultiCombo* Reporte;
    platform::ui::MultiCombo* Detalle;
    platform::ui::MaskedEdit* Fecha;
    QPushButton* cImprimir;
    QPushButton* btExcel;
    QPushButton* cSalida;
    // Holds the answer for the Excel export only; never shown.
    platform::ui::Grid* vsData;
};

// Puts the accounts payable report under its option of the menu.
void RegistrarCxP();
