#pragma once

#include "platform/ui/Forms.h"
#include "platform/ui/Grid.h"

#include <QLineEdit>

// The account lookup: lists accounts, narrows them with a filter, and writes
// the picked code, laid out through the account mask, into the caller's field.
class zCuentasConta : public platform::ui::Form {
    Q_OBJECT
public:
    zCuentasConta();

    void Form_Load() override;
    void Form_Unload(bool& Cancel) override;

    void CargarCuentas();
    void FiltrarCuentas();
    // Writes the current row into the target of the mode and unloads; nothing
    // without a current data row.
    void Seleccionar();

    QLineEdit* txtFiltro;
    platform::ui::Grid* vsData;
    QString SQLCuentas;

    // The statement of a query type for a filter text.
    static QString Sentencia(int tipoConsulta, const QString& filtro);

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
