#pragma once

#include "platform/ui/Forms.h"
#include "platform/ui/Grid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

// Stock by warehouse of an article code range in the warehouses chosen under
// the form's report id, detailed or consolidated, with or without costs, or as
// a count sheet; "Excel" saves the answer from a grid. No menu option opens it.
class frmRep_Inventario : public platform::ui::Form {
    Q_OBJECT
public:
    frmRep_Inventario();

    void Form_Load() override;
    void Form_Unload(bool& Cancel) override;

    void cBodegas_Click();
    void cImprimir_Click();
    void cExcel_Click();
    void cSalida_Click();

    // The type code: the first two characters of the chosen type.
    QString TipoCodigo() const;
    // Costs show only when asked for and the user holds the right "COS".
    bool MostrarCostos() const;
    QString Sentencia() const;
    QString SentenciaZonaFranca() const;

    QDateEdit* Fecha;
    QLineEdit* cInicial;
    QLineEdit* cFinal;
    QComboBox* Tipo;
    QCheckBox* Costo;
    QCheckBox* chkVerifica;
    QCheckBox* chkLote;
    QPushButton* cBodegas;
    QPushButton* cImprimir;
    QPushButton* cExcel;
    QPushButton* cSalida;
    platform::ui::Grid* vsData;

    QString IdReporte;

private:
    bool Comprobar() const;
};
