/*
 * Shows the SAP posting log table in a grid, loaded when the form loads. A button saves the grid
 * as a workbook proposed as "Errores SAP", and closing the form goes back to the menu.
 */
#include "frmCon_ErroresSAP.h"

#include "ledger/Catalogos.h"
#include "reports/ExportacionRejilla.h"
#include "shell/zCommon.h"
#include "shell/FuncionesDB.h"
#include "shell/OpcionesMenu.h"

#include <QVBoxLayout>

using namespace platform::ui;

frmCon_ErroresSAP::frmCon_ErroresSAP()
{
    setWindowTitle(QStringLiteral("Errores SAP"));
    resize(900, 420);
    auto* layout = new QVBoxLayout(this);
    vsData = NuevoGridCatalogo(this, {});
    layout->addWidget(vsData);
    xlsExport = new QPushButton(QStringLiteral("Exportar a Excel"), this);
    layout->addLayout(buttonRow({xlsExport}));
    connect(xlsExport, &QPushButton::clicked, this, &frmCon_ErroresSAP::xlsExport_Click);
}

void frmCon_ErroresSAP::Form_Load() { CargarErrores(); }

void frmCon_ErroresSAP::Form_Unload(bool& /*Cancel*/) { VolverAlMenu(); }

void frmCon_ErroresSAP::CargarErrores()
{
    // The grid is cut to its header row first, so a failed statement leaves an empty list rather
    // than old rows; columns are sized only after a successful load.
    vsData->setRows(1);
    if (ConSentenciaMostrando(QStringLiteral("SELECT * FROM sapLogContabilizaciones"),
                              [this](platform::db::Recordset& rs) { EnlazarGrid(*vsData, rs); }))
        vsData->autoSize();
}

void frmCon_ErroresSAP::xlsExport_Click()
{
    ExportacionRejilla exportacion;
    exportacion.NombrePropuesto = QStringLiteral("Errores SAP");
    GuardarRejillaExcel(*vsData, exportacion);
}
