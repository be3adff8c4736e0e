/*
 * A dialog that picks a branch, cost centre and section through three chained drop-downs, each
 * choice reloading the lists below it. Accepting writes the three codes, and the three names
 * joined by commas, into the form the dialog returns to; the match is by member name through
 * AsignarMiembro. Every unload, whether by accept or by exit, returns to that form.
 */
#include "zCentroCosto.h"

#include "shell/FuncionesDB.h"

#include "platform/ui/Keys.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QMetaProperty>

using namespace platform::ui;
using platform::db::textValue;

zCentroCosto::zCentroCosto()
{
    setWindowTitle(QStringLiteral("Seleccio de centro de costo"));
    auto* layout = new QFormLayout(this);
    IdSucursal = new MultiCombo(this);
    IdCentroCosto = new MultiCombo(this);
    IdSeccion = new MultiCombo(this);
    for (MultiCombo* combo : {IdSucursal, IdCentroCosto, IdSeccion})
        combo->setMinimumWidth(260);
    layout->addRow(QStringLiteral("Sucursal:"), IdSucursal);
    layout->addRow(QStringLiteral("Centro Costo:"), IdCentroCosto);
    layout->addRow(QStringLiteral("Seccion:"), IdSeccion);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btActualizar = new QPushButton(QStringLiteral("Aceptar"), this));
    buttons->addWidget(btRegresar = new QPushButton(QStringLiteral("Salir"), this));
    layout->addRow(buttons);
    installKeyPreview(this);

    // Connected directly; each handler ignores a row below zero.
    connect(IdSucursal, &MultiCombo::rowChanged, this, &zCentroCosto::IdSucursal_ItemChange);
    connect(IdCentroCosto, &MultiCombo::rowChanged, this, &zCentroCosto::IdCentroCosto_ItemChange);
    connect(IdSeccion, &MultiCombo::rowChanged, this, &zCentroCosto::IdSeccion_ItemChange);
    connect(btActualizar, &QPushButton::clicked, this, &zCentroCosto::btActualizar_Click);
    connect(btRegresar, &QPushButton::clicked, this, &zCentroCosto::btRegresar_Click);
}

namespace {
void llenar(MultiCombo& combo, const QString& texto, const QString& codigo, const QString& sql)
{
    try {
        // A database error is shown, and the list is left as LlenarCombo left it.
        LlenarCombo(combo, texto, codigo, sql, false, QString(), QString());
    } catch (const platform::db::DbError& e) {
        MsgError(e.message());
    }
}
} // namespace

void zCentroCosto::Form_Load()
{
    // Only the branches are loaded at start; the other lists wait for a choice.
    llenar(*IdSucursal, QStringLiteral("Sucursal"), QStringLiteral("IdSucursal"),
           QStringLiteral("Exec juvGetContaSucursales @Opcion='03'"));
}

void zCentroCosto::llenarCentros()
{
    llenar(*IdCentroCosto, QStringLiteral("CentroCosto"), QStringLiteral("IdCentroCosto"),
           QStringLiteral("Exec juvGetContaCentroCosto @Opcion='03', @IdSucursal='") + textValue(IdSucursal->Tag)
               + QStringLiteral("'"));
}

void zCentroCosto::llenarSecciones()
{
    llenar(*IdSeccion, QStringLiteral("Seccion"), QStringLiteral("IdSeccion"),
           QStringLiteral("Exec juvGetContaSecciones @Opcion = '03', @IdSucursal='") + textValue(IdSucursal->Tag)
               + QStringLiteral("', @IdCentroCosto='") + textValue(IdCentroCosto->Tag) + QStringLiteral("'"));
}

void zCentroCosto::IdSucursal_ItemChange(int row)
{
    if (row < 0)
        return; // a refill, not a choice
    // The code sits in column 1.
    IdSucursal->Tag = IdSucursal->columnText(1);
    llenarCentros();
    // Sections are reloaded as well, because their query also takes the branch code.
    llenarSecciones();
}

void zCentroCosto::IdCentroCosto_ItemChange(int row)
{
    if (row < 0)
        return;
    IdCentroCosto->Tag = IdCentroCosto->columnText(1);
    llenarSecciones();
}

void zCentroCosto::IdSeccion_ItemChange(int row)
{
    if (row < 0)
        return;
    IdSeccion->Tag = IdSeccion->columnText(1);
}

// Tries a property of the form named member first, then a child object of that name: its user
// property when it has one, otherwise its "text" property. Returns false when there is no form, no
// matching property or child, or the write is refused.
bool AsignarMiembro(QObject* form, const char* member, const QString& value)
{
    if (!form)
        return false;
    if (form->metaObject()->indexOfProperty(member) >= 0)
        return form->setProperty(member, value);
    if (QObject* child = form->findChild<QObject*>(QString::fromLatin1(member))) {
        const QMetaProperty user = child->metaObject()->userProperty();
        if (user.isValid())
            return user.write(child, value);
        return child->setProperty("text", value);
    }
    return false;
}

void zCentroCosto::btActualizar_Click()
{
    // A form that has gone away gives null; every assignment then returns false and the dialog
    // still unloads.
    Form* origin = FormOrigen.data();
    AsignarMiembro(origin, "IdSucursal", IdSucursal->Tag);
    AsignarMiembro(origin, "IdCentroCosto", IdCentroCosto->Tag);
    AsignarMiembro(origin, "IdSeccion", IdSeccion->Tag);
    // The origin's CentroCosto receives the three names joined, as in "Norte, Ventas, Caja".
    AsignarMiembro(origin, "CentroCosto",
                   IdSucursal->currentText() + QStringLiteral(", ") + IdCentroCosto->currentText()
                       + QStringLiteral(", ") + IdSeccion->currentText());
    Unload();
}

void zCentroCosto::btRegresar_Click() { Unload(); }

// Runs after "Aceptar" and "Salir" alike, so the origin always gets control back.
void zCentroCosto::Form_Unload(bool& /*Cancel*/) { returnToOrigin(); }
