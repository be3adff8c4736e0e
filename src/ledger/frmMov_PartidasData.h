#pragma once

#include "platform/ui/Forms.h"
#include "platform/ui/Grid.h"
#include "platform/ui/MaskedEdit.h"
#include "platform/ui/MultiCombo.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// One journal entry: its header, its lines with their totals; Insert adds a
// line, Enter opens one, Delete removes one; "Actualizar" posts and prints it.
class frmMov_PartidasData : public platform::ui::Form {
    Q_OBJECT
public:
    frmMov_PartidasData();
    ~frmMov_PartidasData() override;

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(bool& Cancel) override;

    // Reloads the lines and their totals; the line dialog calls it after a save.
    void GetDiarioDet();
    // Saves the header ('01' the first time, '02' after); false when it failed
    // (the failure shown).
    bool GrabarEncabezado();
    // Posts the entry; once posted, the form unloads and the entry is printed.
    void ActualizarPartida();

    // False for a new entry whose number could not be reserved (the failure
    // shown when loading): there is no entry to open.
    bool tieneNumero() const;

    // Shows a type chosen elsewhere (the list's "M"): its code in Tag, its name shown.
    void MostrarTipo(const QString& Codigo, const QString& Nombre);

    void IdTipoPartida_ItemChange();
    bool Fecha_Validate();
    void Form_KeyUp(int KeyCode);
    void vsData_KeyPress(int KeyAscii);
    void vsData_KeyUp(int KeyCode);
    void btActualizar_Click();
    void btRegresar_Click();

    QLineEdit* IdDiario;
    platform::ui::MultiCombo* IdTipoPartida;
    platform::ui::MaskedEdit* Fecha;
    QLineEdit* Detalle;
    platform::ui::Grid* vsData;
    QLabel* lTeclas;
    QPushButton* btActualizar;
    QPushButton* btRegresar;

    bool PrimeraVez = true;
    // An entry already posted (the list says so when it opens one): its lines
    // cannot change, so none is started.
    bool Contabilizada = false;
    double TotalDebe = 0;
    double TotalHaber = 0;

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool fechaValida() const;
    QString fechaSQL() const;
};

// Whether the user may post entries (the right "ZO01"): a refusal, or a
// failure to ask, is shown.
bool PuedeActualizarPartidas();

// Posts the entry for the user ("Exec juvSetContaDiario @Opcion = '07', ..."):
// true when the database accepted it; a refusal or failure is shown with
// MsgError. Both the entry and the list of entries post through it.
bool ActualizarPartidaDiario(const QString& IdDiario);
