#pragma once

#include "ReporteConBodegas.h"

// The costed inventory at a date of an article code range in the warehouses
// chosen under the form's report id: "Imprimir" previews it, "Excel" saves
// the same answer from a grid as an ".xls" workbook.
class frmRep_InventarioCosteado : public ReporteConBodegas {
    Q_OBJECT
public:
    frmRep_InventarioCosteado();

    void cImprimir_Click() override;
    void cExcel_Click() override;
    // F1 or a double-click in a code box: the article list lookup.
    void Consulta(QLineEdit* caja);

    // The statement for the values on the form.
    QString Sentencia() const;
};

// Puts the costed inventory under its option of the menu.
void RegistrarInventarioCosteado();
