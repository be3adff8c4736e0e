#pragma once

#include "platform/ui/Forms.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QDateTime>
#include <QTreeWidget>

#include <functional>

// The warehouses a report covers, chosen under the report's id (in Tag): each
// tick is written to the database at once. The list shows every warehouse or
// only the active ones, as the user last chose on this workstation.
class frmSys_Bodegas : public platform::ui::Form {
    Q_OBJECT
public:
    frmSys_Bodegas();

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(bool& Cancel) override;

    // Fills the list from the database unless it is already filled.
    void CargarBodegas();
    // Writes the row's tick under the report id ('F' checked, 'G' unchecked);
    // when the database refuses, the row shows again what is stored.
    void lvData_ItemCheck(QTreeWidgetItem* Item);

    void opTodas_Click();
    void opActivas_Click();
    void cMarcar_Click();
    void cDesmarcar_Click();
    void cActivas_Click();
    void cInactivas_Click();
    void cAceptar_Click();

    QTreeWidget* lvData;
    QLabel* Label1;
    QRadioButton* opTodas;
    QRadioButton* opActivas;
    QPushButton* cMarcar;
    QPushButton* cDesmarcar;
    QPushButton* cActivas;
    QPushButton* cInactivas;
    QPushButton* cAceptar;

private:
    void Filtro(const QString& Valor);
    // Sets each listed row's tick by the rule and writes it, row by row.
    void Marcar(const std::function<bool(const QTreeWidgetItem*)>& Marcada);

    bool Cargada = false;
    bool EnCodigo = false; // ticks set by code write nothing by themselves
};

// The id under which a report form keeps its warehouse selection: the prefix
// ("ZR1-", "IR1-"), the server's date and time as month, day, year, hour,
// minutes and seconds, "-" and the user code: "ZR1-12102026234515-ana".
QString NuevoIdReporte(const QString& Prefijo);
QString ArmarIdReporte(const QString& Prefijo, const QDateTime& Servidor, const QString& Usuario);

// The report form's "Bodegas" button: the selection form opens above it
// under the id, the report form waits disabled until it closes.
void AbrirSeleccionBodegas(platform::ui::Form& Reporte, const QString& IdReporte);

// The report form's unload: the id's whole selection is cleared.
void LimpiarSeleccionBodegas(const QString& IdReporte);
