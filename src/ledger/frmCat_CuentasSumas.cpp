/*
 * Lists the code ranges that one summary account totals, and lets the user add, change or delete
 * them. The opener writes the account's code and name into IdCuenta and Cuenta. Each activation
 * reloads the list from the database (option '04') using that code with QuitarFormato applied, so
 * the list is fresh again after the range form returns here. "N" and "M" hand the work to
 * frmCat_CuentasSumasData through the EsNuevo flag, and "M" also fills its Tag and masked fields.
 * "E" deletes a range directly (option '06') and then reloads.
 */
#include "frmCat_CuentasSumas.h"

#include "frmCat_Cuentas.h"
#include "frmCat_CuentasSumasData.h"

#include "shell/FuncionesDB.h"

#include "platform/ui/Dialogs.h"

#include <QFormLayout>
#include <QHeaderView>
#include <QVBoxLayout>

using namespace platform::ui;
using platform::db::DbError;
using platform::db::textValue;

frmCat_CuentasSumas::frmCat_CuentasSumas()
{
    setWindowTitle(QStringLiteral("Totales"));
    resize(520, 380);
    auto* layout = new QVBoxLayout(this);
    Toolbar1 = new Toolbar(this);
    Toolbar1->addButton(QStringLiteral("N"), QStringLiteral("Nuevo"), QStringLiteral("Agregar Rango"));
    Toolbar1->addButton(QStringLiteral("M"), QStringLiteral("Modificar"), QStringLiteral("Modificar Rango"));
    Toolbar1->addButton(QStringLiteral("E"), QStringLiteral("Eliminar"), QStringLiteral("Eliminar Rango"));
    Toolbar1->addButton(QStringLiteral("S"), QStringLiteral("Salir"), QStringLiteral("Menu Principal"));
    layout->addWidget(Toolbar1);

    auto* cabecera = new QFormLayout;
    IdCuenta = new QLabel(this);
    Cuenta = new QLabel(this);
    QFont negrita = IdCuenta->font();
    negrita.setBold(true);
    IdCuenta->setFont(negrita);
    cabecera->addRow(QStringLiteral("Cuenta:"), IdCuenta);
    cabecera->addRow(QString(), Cuenta);
    layout->addLayout(cabecera);

    lvData = new QTreeWidget(this);
    lvData->setRootIsDecorated(false);
    lvData->setHeaderLabels({QStringLiteral("ID"), QStringLiteral("Desde"), QStringLiteral("Hasta")});
    lvData->setSelectionMode(QAbstractItemView::SingleSelection);
    lvData->setAllColumnsShowFocus(true);
    layout->addWidget(lvData, 1);

    connect(Toolbar1, &Toolbar::buttonClick, this, &frmCat_CuentasSumas::Toolbar1_ButtonClick);
}

// The list is rebuilt on every activation, not only the first. This is what shows a range saved or
// deleted in the child form once control returns to this form.
void frmCat_CuentasSumas::Form_Activate() { CargarRangos(); }

// Cancel is left untouched. Control goes back to the account catalogue only if that form is
// currently loaded.
void frmCat_CuentasSumas::Form_Unload(bool& Cancel)
{
    (void)Cancel;
    if (isLoaded<frmCat_Cuentas>())
        returnTo(&form<frmCat_Cuentas>());
}

// Rows are gathered into a local list while the statement runs. The tree is cleared and refilled
// only when the read succeeds, so a failed read leaves the previous rows on screen. Column 0 keeps
// IdTabla as read, while Desde and Hasta pass through FormatoCuenta for display.
void frmCat_CuentasSumas::CargarRangos()
{
    const QString sql = QStringLiteral("Exec juvGetContaCuentas @Opcion='04', @IdCuenta='")
        + textValue(QuitarFormato(IdCuenta->text())) + QStringLiteral("'");
    QList<QTreeWidgetItem*> items;
    const bool leido = ConSentenciaMostrando(sql, [&](platform::db::Recordset& rs) {
        for (; !rs.eof(); rs.moveNext())
            items << new QTreeWidgetItem(
                {TextoCampo(rs, QStringLiteral("IdTabla")),
                 FormatoCuenta(TextoCampo(rs, QStringLiteral("Desde"))),
                 FormatoCuenta(TextoCampo(rs, QStringLiteral("Hasta")))});
    });
    // The items built before the failure were never added to the tree and have no owner, so they
    // are deleted here.
    if (!leido) {
        qDeleteAll(items);
        return;
    }
    lvData->clear();
    lvData->addTopLevelItems(items);
    for (int c = 0; c < lvData->columnCount(); ++c)
        lvData->resizeColumnToContents(c);
}

// "N" and "S" need no selection. "M" and "E" act on the current row.
void frmCat_CuentasSumas::Toolbar1_ButtonClick(const QString& key)
{
    if (key == QStringLiteral("N")) {
        frmCat_CuentasSumasData& data = form<frmCat_CuentasSumasData>();
        // The range form reads EsNuevo to choose between insert and update. Tag is not set for a
        // new range because the insert statement does not use it.
        EsNuevo = true;
        openChild(*this, data);
        return;
    }
    if (key == QStringLiteral("S")) {
        Unload();
        return;
    }
    // "M" and "E" need a selected range.
    QTreeWidgetItem* item = lvData->currentItem();
    if (lvData->topLevelItemCount() == 0 || !item)
        return;
    if (key == QStringLiteral("M")) {
        frmCat_CuentasSumasData& data = form<frmCat_CuentasSumasData>();
        // Column 0 is the IdTabla that the update sends back. Columns 1 and 2 already carry the
        // display format, so they go to setMaskedText as shown.
        data.Tag = item->text(0);
        data.Desde->setMaskedText(item->text(1));
        data.Hasta->setMaskedText(item->text(2));
        EsNuevo = false;
        openChild(*this, data);
    } else if (key == QStringLiteral("E")) {
        if (!askYesNo(QStringLiteral("Desea eliminar el rango seleccionado?"), QStringLiteral("Eliminar?")))
            return;
        try {
            // The delete goes by IdTabla alone. On a database error the message is shown and the
            // list is not reloaded.
            ConSentencia(QStringLiteral("Exec juvSetContaCuentas @Opcion='06', @IdTabla=")
                             + platform::db::numberValue(item->text(0)),
                         [](platform::db::Recordset&) { return 0; });
        } catch (const DbError& e) {
            MsgError(e.message());
            return;
        }
        CargarRangos();
    }
}
