#pragma once

#include "platform/ui/Forms.h"
#include "platform/ui/Grid.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

// The costed inventory at a date of an article code range in the warehouses
// chosen under the form's report id: "Imprimir" previews it, "Excel" saves
// the same answer from a grid as an ".xls" workbook.
class frmRep_InventarioCosteado : public platform::ui::Form {
    Q_OBJECT
public:
    frmRep_InventarioCosteado();

    void Form_Load() override;
    void Form_Unload(bool& Cancel) override;

    void cBodegas_Click();
    void cImprimir_Click();
    void cExcel_Click();
    void cSalida_Click();
    // F1 or a double-click in a code box: the article list lookup.
    void Consulta(QLineEdit* caja);

    // The statement for the values on the form.
    QString Sentencia() const;

    QDateEdit* Fecha;
    QLineEdit* cInicial;
    QLineEdit* cFinal;
    QPushButton* cBodegas;
    QPushButton* cImprimir;
    QPushButton* cExcel;
    QPushButton* cSalida;
    platform::ui::Grid* vsData;

    QString IdReporte;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Comprobar() const;
};

// Puts the costed inventory under its option of the menu.
void RegistrarInventarioCosteado();
