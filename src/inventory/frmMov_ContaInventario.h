#pragma once

#include "platform/ui/Forms.h"
#include "platform/ui/MaskedEdit.h"

#include <QCheckBox>
#include <QDate>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <memory>

namespace platform::db {
class BackgroundStatement;
}

// Posts the inventory movements of a date range to the ledger: the database
// posts the entries itself, in one transaction. The posting runs off the
// interface thread on a connection of its own; meanwhile the form shows that
// it works and cannot be closed.
class frmMov_ContaInventario : public platform::ui::Form {
    Q_OBJECT
public:
    frmMov_ContaInventario();
    ~frmMov_ContaInventario() override;

    void Form_Unload(bool& Cancel) override;

    void btActualizar_Click();
    void btRegresar_Click();

    // The statement for the values on the form; the dates must be valid.
    QString Sentencia() const;
    // True while the posting runs.
    bool Contabilizando() const { return posteo_ != nullptr; }

    platform::ui::MaskedEdit* FechaInicial;
    platform::ui::MaskedEdit* FechaFinal;
    QCheckBox* Regenera;
    QPushButton* btActualizar;
    QPushButton* btRegresar;
    // Shown while the posting runs.
    QLabel* lEstado;
    QProgressBar* pbEstado;

private:
    void Terminado();

    std::unique_ptr<platform::db::BackgroundStatement> posteo_;
};

// The date a "99-99-9999" field holds, read strictly day-month-year: invalid
// unless every position is typed and the day exists ("31-02-2026" is invalid).
QDate FechaDiaMesAnio(const QString& Texto);

// Puts the forms of inventory accounting under their options of the menu.
void RegistrarInventario();
