#pragma once

#include "platform/ui/Forms.h"
#include "platform/ui/MaskedEdit.h"
#include "platform/ui/MultiCombo.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// A label that also keeps one of the account's flags in its Tag ("S" = the
// line must name that dimension).
class EtiquetaConTag : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
    QString Tag;
};

// One line of a journal entry: account, branch, cost centre, section and a
// debit or a credit. Adds a line (EsNuevaLinea) or changes the one whose id
// is in Tag.
class frmMov_PartidasDet : public platform::ui::Form {
    Q_OBJECT
public:
    frmMov_PartidasDet();

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(bool& Cancel) override;

    // Whether the account is invalid; a valid one shows its name and sets the flags.
    bool ValidarCuenta();
    // Shows a code and its name in a drop-down without running its change
    // handler, as the entry form hands over an existing line.
    void PonerEnCombo(platform::ui::MultiCombo& Combo, const QString& Codigo, const QString& Texto);

    void IdCuenta_Validate();
    void IdSucursal_ItemChange();
    void IdCentroCosto_ItemChange();
    void IdSeccion_ItemChange();
    void Debe_Validate();
    void Haber_Validate();
    void btActualizar_Click();
    void btRegresar_Click();

    platform::ui::MaskedEdit* IdCuenta;
    QLabel* Cuenta;
    platform::ui::MultiCombo* IdSucursal;
    platform::ui::MultiCombo* IdCentroCosto;
    platform::ui::MultiCombo* IdSeccion;
    EtiquetaConTag* lSucursal;
    EtiquetaConTag* lCentroCosto;
    EtiquetaConTag* lSeccion;
    QLineEdit* Debe;
    QLineEdit* Haber;
    QPushButton* btActualizar;
    QPushButton* btRegresar;

    bool PrimeraVez = true;

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool llenar(platform::ui::MultiCombo& Combo, const QString& CampoTexto, const QString& CampoCodigo,
                const QString& SQL);
    void llenarCentros();
    void llenarSecciones();
};
