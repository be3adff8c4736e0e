#pragma once

#include "platform/ui/Forms.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

// The costed kardex of one article over a date range, optionally of one
// warehouse, presentation and batch: "Imprimir" previews it, "Excel" runs the
// same layout into an ".xls" file. The presentation and the batch travel as
// the ids kept in their boxes' Tag (empty or "0" = all).
class frmRep_Kardex : public platform::ui::Form {
    Q_OBJECT
public:
    frmRep_Kardex();

    void Form_Load() override;
    void Form_Unload(bool& Cancel) override;

    // The checks against the database; an unknown code empties its boxes.
    void ChequearArticulo();
    void ChequearBodega();
    void ChequearLote();
    void cImprimir_Click();
    void cExcel_Click();
    void cSalida_Click();
    // F1 or a double-click in a box: its lookup.
    void Consulta(QLineEdit* caja);

    // The statement for the values on the form.
    QString Sentencia() const;

    QLineEdit* IDArticulo;
    QLineEdit* Descripcion;
    QLineEdit* IdPresentacion;
    QLineEdit* IDBodega;
    QLineEdit* Bodega;
    QLineEdit* IdLote;
    QDateEdit* fInicial;
    QDateEdit* fFinal;
    QPushButton* cImprimir;
    QPushButton* cExcel;
    QPushButton* cSalida;


private:
    // The checks of the boxes, in the order both buttons run them.
    void Comprobar();
};

// Puts the kardex under its option of the menu.
void RegistrarKardex();
