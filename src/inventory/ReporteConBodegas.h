#pragma once

#include "reports/ExportacionRejilla.h"

#include "platform/ui/Forms.h"
#include "platform/ui/Grid.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

// What the stock report forms share: the date, the article code range, the
// warehouses chosen under the form's report id (kept from load to unload,
// cleared at unload), the buttons "Bodegas", "Imprimir", "Excel", "Salida"
// and the hidden grid the export fills.
class ReporteConBodegas : public platform::ui::Form {
    Q_OBJECT
public:
    void Form_Load() override;
    void Form_Unload(bool& Cancel) override;

    void cBodegas_Click();
    void cSalida_Click();
    virtual void cImprimir_Click() = 0;
    virtual void cExcel_Click() = 0;

    QDateEdit* Fecha;
    QLineEdit* cInicial;
    QLineEdit* cFinal;
    QPushButton* cBodegas;
    QPushButton* cImprimir;
    QPushButton* cExcel;
    QPushButton* cSalida;
    platform::ui::Grid* vsData;
    // The progress of the grid export.
    QProgressBar* pbExp;
    QLabel* lblExport;

    QString IdReporte;

protected:
    // The date and the two code boxes in `campos`; the form adds its own rows
    // there, then calls Terminar.
    ReporteConBodegas(const QString& titulo, QString prefijo);
    // The buttons under the fields, and the key preview.
    void Terminar();
    // The grid export of this form, its progress shown on the form.
    ExportacionRejilla Exportacion(const QString& nombrePropuesto);

    QFormLayout* campos;

private:
    QString prefijo_;
};
