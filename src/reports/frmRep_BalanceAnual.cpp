/*
 * Collects the annual report's parameters and previews it. The period combo keeps the chosen
 * period's id in its Tag, and the checkable list of account types feeds a comma-joined string of
 * codes. The radio buttons choose consolidated ("C") or by cost centre ("D"). cImprimir_Click
 * checks the period and types, builds the statement, fills the shared report's header and runs it.
 */
#include "frmRep_BalanceAnual.h"

#include "arAnualIngresosGastos.h"
#include "ReportFrame.h"

#include "shell/Funciones.h"
#include "shell/FuncionesDB.h"
#include "shell/OpcionesMenu.h"

#include "platform/db/Statements.h"
#include "platform/ui/Keys.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

using namespace platform::ui;

frmRep_BalanceAnual::frmRep_BalanceAnual()
{
    setWindowTitle(QStringLiteral("Reporte Anual Contable"));
    auto* layout = new QVBoxLayout(this);
    auto* campos = new QFormLayout;
    IdPeriodo = new MultiCombo(this);
    IdPeriodo->setMinimumWidth(260);
    lvData = new QTreeWidget(this);
    // Column 0 holds the type code and its check box; column 1 holds the type's name.
    lvData->setColumnCount(2);
    lvData->setHeaderLabels({QStringLiteral("Codigo"), QStringLiteral("Tipo")});
    lvData->setRootIsDecorated(false);
    lvData->setSelectionMode(QAbstractItemView::SingleSelection);
    lvData->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    lvData->setMinimumHeight(170);
    // Index 0 stands for consolidated and index 1 for by cost centre, and cImprimir_Click reads
    // only index 0.
    opReporte[0] = new QRadioButton(QStringLiteral("Consolidado"), this);
    opReporte[1] = new QRadioButton(QStringLiteral("Detallado Centro Costo"), this);
    opReporte[0]->setChecked(true);
    auto* opciones = new QHBoxLayout;
    opciones->addWidget(opReporte[0]);
    opciones->addWidget(opReporte[1]);
    opciones->addStretch();
    campos->addRow(QStringLiteral("Periodo:"), IdPeriodo);
    campos->addRow(QStringLiteral("Tipo de Cuenta:"), lvData);
    campos->addRow(QStringLiteral("Tipo de Reporte:"), opciones);
    layout->addLayout(campos);
    cImprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    cSalida = new QPushButton(QStringLiteral("Salida"), this);
    layout->addLayout(buttonRow({cImprimir, cSalida}));

    installKeyPreview(this);
    // Each change of row copies the period id into the Tag that cImprimir_Click checks.
    connect(IdPeriodo, &MultiCombo::rowChanged, this, [this] { IdPeriodo_ItemChange(); });
    // Checking or unchecking a type also selects it.
    connect(lvData, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        // Only a change in column 0 comes from the check box.
        if (column == 0)
            lvData->setCurrentItem(item);
    });
    connect(cImprimir, &QPushButton::clicked, this, &frmRep_BalanceAnual::cImprimir_Click);
    connect(cSalida, &QPushButton::clicked, this, &frmRep_BalanceAnual::cSalida_Click);
}

void frmRep_BalanceAnual::Form_Load()
{
    try {
        // Each period shows its Descripcion, and IdPeriodo is kept as its id. A database error is
        // shown, and the account types are still loaded afterwards.
        LlenarCombo(*IdPeriodo, QStringLiteral("Descripcion"), QStringLiteral("IdPeriodo"),
                    QStringLiteral("Exec juvGetContaPeriodos @Opcion='01'"), false, QString(), QString());
    } catch (const platform::db::DbError& e) {
        MsgError(e.message());
    }
    CargarTiposCuentas();
}

void frmRep_BalanceAnual::Form_Unload(bool& /*Cancel*/) { VolverAlMenu(); }

void frmRep_BalanceAnual::CargarTiposCuentas()
{
    // Cleared first, so loading again does not add the types twice.
    lvData->clear();
    ConSentenciaMostrando(QStringLiteral("SELECT IdTipoCuenta, TipoCuenta FROM ContaTiposCuentas Order By IdTipoCuenta"),
                          [this](platform::db::Recordset& rs) {
                              for (; !rs.eof(); rs.moveNext()) {
                                  auto* item = new QTreeWidgetItem(
                                      {TextoCampo(rs, QStringLiteral("IdTipoCuenta")),
                                       TextoCampo(rs, QStringLiteral("TipoCuenta"))});
                                  // Every type starts unchecked, so the user must check at least
                                  // one.
                                  item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                                  item->setCheckState(0, Qt::Unchecked);
                                  lvData->addTopLevelItem(item);
                              }
                          });
}

QString frmRep_BalanceAnual::GetTiposCuentas() const
{
    // For example, if types 1 and 3 are checked, the result is "1,3". With none checked it is
    // empty.
    QString tipos;
    for (int i = 0; i < lvData->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = lvData->topLevelItem(i);
        if (item->checkState(0) != Qt::Checked)
            continue;
        if (!tipos.isEmpty())
            tipos += QLatin1Char(',');
        tipos += item->text(0);
    }
    return tipos;
}

// Column 1 of the chosen row holds the period id.
void frmRep_BalanceAnual::IdPeriodo_ItemChange() { IdPeriodo->Tag = IdPeriodo->columnText(1); }

void frmRep_BalanceAnual::cImprimir_Click()
{
    // A Tag whose numeric value is 0 stops the report before anything is queried.
    if (ValorNumerico(IdPeriodo->Tag) == 0) {
        MsgError(QStringLiteral("Debe seleccionar un periodo"));
        return;
    }
    TiposCuentas = GetTiposCuentas();
    if (TiposCuentas.isEmpty()) {
        MsgError(QStringLiteral("Debe seleccionar al menos un tipo de cuenta"));
        return;
    }
    DetRes = opReporte[0]->isChecked() ? QStringLiteral("C") : QStringLiteral("D");
    QString sql;
    try {
        // The value helpers can raise DbError, so the statement is built inside the try and a
        // failure stops the report.
        sql = QStringLiteral("Exec juvRepContaDiario @Opcion='01', @IdPeriodo=") + platform::db::numberValue(IdPeriodo->Tag)
            + QStringLiteral(",@TiposCuentas = '") + platform::db::textValue(TiposCuentas)
            + QStringLiteral("',@DetRes='") + DetRes + QStringLiteral("'");
    } catch (const platform::db::DbError& e) {
        MsgError(e.message());
        return;
    }
    // One report instance is shared between runs, so its header and range are set again on every
    // print.
    arAnualIngresosGastos& reporte = platform::reportkit::shared<arAnualIngresosGastos>();
    LlenarEncabezado(reporte);
    // The range line shows the period's text as the combo shows it.
    reporte.lRango->Caption = IdPeriodo->currentText();
    reporte.dcRepo->LockType = 0;
    EjecutarReporte(reporte, sql);
}

void frmRep_BalanceAnual::cSalida_Click() { Unload(); }

void RegistrarBalanceAnual()
{
    RegistrarOpcionMenu(QStringLiteral("ZR07"), [] { form<frmRep_BalanceAnual>().Show(); });
}
