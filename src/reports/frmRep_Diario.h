#pragma once

#include "platform/ui/Forms.h"
#include "platform/ui/MultiCombo.h"

#include <QDateEdit>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

// The journal book's parameter form: a date range and an entry type;
// "Imprimir" previews the book, "Excel" writes its lines to a workbook.
class frmRep_Diario : public platform::ui::Form {
    Q_OBJECT
public:
    frmRep_Diario();

    void Form_Load() override;
    void Form_Unload(bool& Cancel) override;

    void IdTipoPartida_ItemChange();
    void cImprimir_Click();
    void cGenerar_Click();
    void cSalida_Click();

    // The checks of "Imprimir" (the export has none): false (the message
    // shown) on the first that fails.
    bool Comprobar();
    // The statement for the values on the form, for preview and export.
    QString Sentencia() const;
    // The cell export of the book's lines.
    void ExportarExcel();

    QDateEdit* Inicial;
    QDateEdit* Final;
    platform::ui::MultiCombo* IdTipoPartida;
    QPushButton* cImprimir;
    QPushButton* cGenerar;
    QPushButton* cSalida;
    QProgressBar* pbExp;
    QLabel* lblExport;
};

// Puts the journal book under its option of the menu.
void RegistrarLibroDiario();
