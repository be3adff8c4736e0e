#pragma once

#include "platform/ui/Forms.h"
#include "platform/ui/Grid.h"

#include <QLabel>
#include <QLineEdit>

#include <array>
#include <optional>

// The grid lookup: one of fifteen fixed queries in a grid of up to five
// columns; the pick is written into the caller by return mode, or recorded in
// the database ("CIDET", "REVCOS"). Set up each time a caller shows it, so the
// caller may fill Param1 and the caption first.
class zConsultas2 : public platform::ui::Form {
    Q_OBJECT
public:
    zConsultas2();

    // The set-up: runs whenever a caller shows the dialog (Show), never when a
    // message or input box of its own closes.
    void Form_Activate() override;
    void Form_Unload(bool& Cancel) override;

    // Runs SQLConsulta with the filter and fills the grid; a failure is shown.
    void CargarConsulta();
    // Writes the current row by mode and unloads; nothing without a data row.
    void SeleccionarFila();

    QLineEdit* Consulta;
    QLabel* Param1;
    QLabel* Param2;
    platform::ui::Grid* vsData;

    std::array<QString, 6> CamposConsulta; // 1 to 5
    int NumColumnas = 0;
    QString SQLConsulta;

    // The statement of a query type without the filter (empty outside 1 to
    // 15); param1 is the caption of Param1.
    static QString Sentencia(int tipoConsulta, const QString& param1);
    // The statements of the recording modes. Throw platform::db::DbError when
    // a bare value is no number, before anything is sent.
    static QString SentenciaCIDET(const QString& param1, const QString& margen, const QString& presentacion);
    static QString SentenciaREVCOS(const QString& param1, const QString& costo, const QString& presentacion);

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A return mode acts on the picked row (columns 1 to 5); false keeps the dialog open.
    using Retorno = bool (zConsultas2::*)(const QStringList& fila);
    static Retorno retornoDe(const QString& modo);
    bool RetornoTAG(const QStringList& fila);
    bool RetornoTEXT0(const QStringList& fila);
    bool RetornoTEXT(const QStringList& fila);
    bool RetornoTEXT3(const QStringList& fila);
    bool RetornoTAG2(const QStringList& fila);
    bool RetornoTL01(const QStringList& fila);
    bool RetornoCIDET(const QStringList& fila);
    bool RetornoREVCOS(const QStringList& fila);

    std::array<bool, 6> fechas_{}; // date columns
};
