/*
 * Lists what can still be added at one level of the organisation map (Tag "S", "C" or "X") and
 * adds the chosen item. On first activation it reads the branch and cost centre selected in the
 * map form and loads the candidates under them. Enter on a list row runs the map write statement
 * for that level, refills that level in the map form when it is loaded, and closes. Escape closes
 * without writing. Both keys reach the handlers through the event filter installed on the list and
 * on the form.
 */
#include "frmCat_SucursalesAdd.h"

#include "Catalogos.h"
#include "frmCat_Sucursales.h"

#include "shell/FuncionesDB.h"

#include "platform/ui/Keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QVBoxLayout>

#include <vector>

using namespace platform::ui;
using platform::db::Recordset;
using platform::db::textValue;

frmCat_SucursalesAdd::frmCat_SucursalesAdd()
{
    resize(420, 320);
    auto* layout = new QVBoxLayout(this);
    lvData = NuevaListaCatalogo(this, {QStringLiteral("Codigo"), QStringLiteral("Descripcion")});
    layout->addWidget(lvData);
    lvData->installEventFilter(this);
    installEventFilter(this);
}

// Each load fills the list once, at its first activation.
void frmCat_SucursalesAdd::Form_Load() { cargado_ = false; }

void frmCat_SucursalesAdd::Form_Activate()
{
    if (cargado_)
        return;
    // Without the map form both codes stay empty, and the "C" and "X" queries then run with empty
    // codes.
    const frmCat_Sucursales* mapa = isLoaded<frmCat_Sucursales>() ? &form<frmCat_Sucursales>() : nullptr;
    sucursal_ = mapa ? frmCat_Sucursales::CodigoSeleccionado(mapa->lvSucursales) : QString();
    centro_ = mapa ? frmCat_Sucursales::CodigoSeleccionado(mapa->lvCCO) : QString();
    QString sql;
    // These are the branch columns. "C" and "X" replace them with their own column names.
    const char* codigo = "IdSucursal";
    const char* nombre = "Sucursal";
    if (Tag == QStringLiteral("S")) {
        setWindowTitle(QStringLiteral("Sucursales"));
        sql = QStringLiteral("Exec juvGetContaMapaOG @Opcion = '04'");
    } else if (Tag == QStringLiteral("C")) {
        setWindowTitle(QStringLiteral("Centros de Costo"));
        sql = QStringLiteral("Exec juvGetContaMapaOG @Opcion = '05', @IdSucursal='") + textValue(sucursal_)
            + QStringLiteral("'");
        codigo = "IdCentroCosto";
        nombre = "CentroCosto";
    } else if (Tag == QStringLiteral("X")) {
        setWindowTitle(QStringLiteral("Secciones"));
        sql = QStringLiteral("Exec juvGetContaMapaOG @Opcion = '06', @IdSucursal='") + textValue(sucursal_)
            + QStringLiteral("', @IdCentroCosto='") + textValue(centro_) + QStringLiteral("'");
        codigo = "IdSeccion";
        nombre = "Seccion";
    } else {
        // With an unknown Tag the list is left untouched and cargado_ stays false, so the next
        // activation tries again.
        return;
    }
    // The list is cleared first, so a reloaded form does not keep the rows from its previous load.
    lvData->clear();
    ConSentenciaMostrando(sql, [&](Recordset& rs) {
        for (; !rs.eof(); rs.moveNext())
            lvData->addTopLevelItem(new QTreeWidgetItem(
                QStringList{TextoCampo(rs, QString::fromLatin1(codigo)), TextoCampo(rs, QString::fromLatin1(nombre))}));
    });
    // The first row is selected so that Enter works at once. An empty result leaves no current
    // row, and Enter is then ignored.
    if (lvData->topLevelItemCount() > 0)
        lvData->setCurrentItem(lvData->topLevelItem(0));
    lvData->resizeColumnToContents(0);
    lvData->setFocus();
    // Later activations, such as coming back from another window, keep the list and its selection.
    cargado_ = true;
}

void frmCat_SucursalesAdd::lvData_KeyPress(int KeyAscii)
{
    if (KeyAscii != KeyEnter || lvData->topLevelItemCount() == 0 || !lvData->currentItem())
        return;
    const QString elegido = lvData->currentItem()->text(0);
    const QString usuario = textValue(IdUsuario);
    QString sql;
    // nivel picks which map level to refill afterwards: 0 calls GetOG01, 1 calls GetOG02 and 2
    // calls GetOG03.
    int nivel = 0;
    if (Tag == QStringLiteral("S")) {
        sql = QStringLiteral("Exec juvSetContaMapaOG @Opcion='01', @IdUsuario='") + usuario
            + QStringLiteral("', @IdSucursal='") + textValue(elegido) + QStringLiteral("'");
    } else if (Tag == QStringLiteral("C")) {
        sql = QStringLiteral("Exec juvSetContaMapaOG @Opcion='02', @IdUsuario='") + usuario
            + QStringLiteral("', @IdSucursal='") + textValue(sucursal_) + QStringLiteral("', @IdCentroCosto='")
            + textValue(elegido) + QStringLiteral("'");
        nivel = 1;
    } else {
        // Any Tag other than "S" or "C" writes a section, under both the stored branch and the
        // stored cost centre.
        sql = QStringLiteral("Exec juvSetContaMapaOG @Opcion='03', @IdUsuario='") + usuario
            + QStringLiteral("', @IdSucursal='") + textValue(sucursal_) + QStringLiteral("', @IdCentroCosto='")
            + textValue(centro_) + QStringLiteral("', @IdSeccion='") + textValue(elegido) + QStringLiteral("'");
        nivel = 2;
    }
    // A refused addition stays open, so the user sees why and may pick another.
    if (!ConSentenciaMostrando(sql, [](Recordset&) {}))
        return;
    // The map is refilled before this form closes, so the new item shows up in its level at once.
    if (isLoaded<frmCat_Sucursales>()) {
        frmCat_Sucursales& mapa = form<frmCat_Sucursales>();
        if (nivel == 0)
            mapa.GetOG01();
        else if (nivel == 1)
            mapa.GetOG02();
        else
            mapa.GetOG03();
    }
    Unload();
}

void frmCat_SucursalesAdd::Form_KeyPress(int KeyAscii)
{
    if (KeyAscii == KeyEscape)
        Unload();
}

bool frmCat_SucursalesAdd::eventFilter(QObject* watched, QEvent* event)
{
    // Escape closes the form from either the list or the form itself. Return and Enter add only
    // when typed in the list. Both are consumed so the list does not handle them too, and all
    // other events go to the base filter.
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            Form_KeyPress(KeyEscape);
            return true;
        }
        if (watched == lvData && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            lvData_KeyPress(KeyEnter);
            return true;
        }
    }
    return Form::eventFilter(watched, event);
}

void frmCat_SucursalesAdd::Form_Unload(bool& /*Cancel*/)
{
    // Control goes back to the map form when it is still loaded.
    if (isLoaded<frmCat_Sucursales>())
        returnTo(&form<frmCat_Sucursales>());
}
