#pragma once

#include "platform/ui/Forms.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// The SAP account and up to four SAP cost centres for every movement ticked
// in the list of SAP adjustments.
class frmMov_AjustesData : public platform::ui::Form {
    Q_OBJECT
public:
    frmMov_AjustesData();

    void Form_Unload(bool& Cancel) override;

    void cAceptar_Click();
    void cSalida_Click();

    // The assignment statement for the fields as they are, up to the movement
    // number, which each ticked movement completes.
    QString SentenciaSinMovimiento() const;

    QLineEdit* idCuentaSap;
    QLabel* CuentaSap;
    QLineEdit* sapcc[4];
    QLabel* cc[4];
    QPushButton* cAceptar;
    QPushButton* cSalida;

    // True once the assignment has been sent.
    bool Aplicado = false;

private:
    void ValidarCuentaSAP(bool& Cancel);
    void ValidarCentroCostoSAP(const QString& Texto, QLabel* Etiqueta, bool& Cancel);
};
