#pragma once

#include "platform/ui/Forms.h"
#include "platform/ui/MaskedEdit.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

// The general ledger's parameter form: one account and a date range;
// "Imprimir" previews the ledger, "Excel" writes it to a workbook.
class frmRep_Mayor : public platform::ui::Form {
    Q_OBJECT
public:
    frmRep_Mayor();

    void Form_Load() override;
    void Form_Unload(bool& Cancel) override;

    // The first and last account that takes journal lines into the account
    // fields.
    void CargarRangoCuentas();
    void cImprimir_Click();
    void cGenerar_Click();
    void cSalida_Click();

    // The checks of "Imprimir" (the export has none): false (the message
    // shown) on the first that fails.
    bool Comprobar();
    // The statements for the values on the form: '01' for the preview, '02'
    // for the workbook.
    QString Sentencia01() const;
    QString Sentencia02() const;
    // The cell export of the account's lines with their running balance.
    void ExportarExcel();

    QDateEdit* Inicial;
    QDateEdit* Final;
    // Account fields: F1 and the double-click belong to the account lookup.
    platform::ui::MaskedEdit* IdCuentaInicial;
    platform::ui::MaskedEdit* IdCuentaFinal;
    QCheckBox* chkSaldos;
    QPushButton* cImprimir;
    QPushButton* cGenerar;
    QPushButton* cSalida;
    QProgressBar* pbExp;
    QLabel* lblExport;

private:
    QString Cuenta() const;
};

// Puts the general ledger under its option of the menu.
void RegistrarMayor();
