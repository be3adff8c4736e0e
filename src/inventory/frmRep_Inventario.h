#pragma once

#include "ReporteConBodegas.h"

#include <QCheckBox>
#include <QComboBox>

// Stock by warehouse of an article code range in the warehouses chosen under
// the form's report id, detailed or consolidated, with or without costs, or as
// a count sheet; "Excel" saves the answer from a grid. No menu option opens it.
class frmRep_Inventario : public ReporteConBodegas {
    Q_OBJECT
public:
    frmRep_Inventario();

    void Form_Load() override;
    void cImprimir_Click() override;
    void cExcel_Click() override;

    // The type code: the first two characters of the chosen type.
    QString TipoCodigo() const;
    // Costs show only when asked for and the user holds the right "COS".
    bool MostrarCostos() const;
    QString Sentencia() const;
    QString SentenciaZonaFranca() const;

    QComboBox* Tipo;
    QCheckBox* Costo;
    QCheckBox* chkVerifica;
    QCheckBox* chkLote;
};
