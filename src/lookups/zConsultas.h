#pragma once

#include "platform/ui/Forms.h"

#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QTreeWidget>

#include <optional>

// The generic list lookup: a filter box over a list. The query type chooses
// caption, columns and statement; the return mode says where the picked row
// goes in the caller (the hand-over of Consultas.h).
class zConsultas : public platform::ui::Form {
    Q_OBJECT
public:
    zConsultas();

    void Form_Load() override;
    void Form_Unload(bool& Cancel) override;

    // Runs the statement of the current query type and refills the list. A
    // failed or impossible statement is shown with MsgError; the dialog stays.
    void CargarConsulta();
    // Writes the selected row by the return mode and unloads; nothing on an
    // empty list or without a selected row.
    void lvData_DblClick();

    QLineEdit* Consulta;
    QTreeWidget* lvData;
    QLabel* Param1;

    // The statement of a query type for a filter text (nullopt for a type
    // without one). Throws platform::db::DbError when a bare value (the
    // caller's Tag) is no number, before anything is sent.
    static std::optional<QString> Sentencia(int tipoConsulta, const QString& filtro);
    // Type 31: the filter wrapped in "%" unless one of its comma-separated
    // items is "%" alone.
    static QString Comodines(const QString& filtro);

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A return mode acts on the selected row; false keeps the dialog open.
    using Retorno = bool (zConsultas::*)(const QStringList& fila);
    static Retorno retornoDe(const QString& modo);
    bool RetornoTAG(const QStringList& fila);
    bool RetornoCLV(const QStringList& fila);
    bool RetornoNOR(const QStringList& fila);
    bool RetornoTXT(const QStringList& fila);
    bool RetornoLOT(const QStringList& fila);
    bool RetornoLBL(const QStringList& fila);
    // The modes that record the pick in the database (zConsultasModos.cpp).
    bool RetornoRegistro(const QStringList& fila);
};
