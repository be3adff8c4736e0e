/*
 * Edits one journal-entry type, a code and a description, and saves it with one statement whose
 * option depends on EsNuevo. After a successful save the type list is reloaded if it is open, and
 * this form unloads. Form_Unload then hands control back to that list.
 */
#include "frmCat_TiposPartidasData.h"

#include "Catalogos.h"
#include "frmCat_TiposPartidas.h"

#include "shell/FuncionesDB.h"

#include "platform/ui/Keys.h"

#include <QGridLayout>
#include <QLabel>

using namespace platform::ui;
using platform::db::Recordset;
using platform::db::textValue;

frmCat_TiposPartidasData::frmCat_TiposPartidasData()
{
    setWindowTitle(QStringLiteral("Tipos de Partidas"));
    resize(420, 140);
    auto* layout = new QGridLayout(this);
    IdTipoPartida = new QLineEdit(this);
    // Code entry is capped at 5 characters and the description at 50, which bounds what the
    // statement carries.
    IdTipoPartida->setMaxLength(5);
    IdTipoPartida->setMaximumWidth(90);
    TipoPartida = new QLineEdit(this);
    TipoPartida->setMaxLength(50);
    btActualizar = new QPushButton(QStringLiteral("Grabar"), this);
    btRegresar = new QPushButton(QStringLiteral("Salir"), this);
    layout->addWidget(new QLabel(QStringLiteral("Codigo:"), this), 0, 0);
    layout->addWidget(IdTipoPartida, 0, 1, Qt::AlignLeft);
    layout->addWidget(new QLabel(QStringLiteral("Tipo:"), this), 1, 0);
    layout->addWidget(TipoPartida, 1, 1);
    layout->addLayout(buttonRow({btActualizar, btRegresar}), 2, 0, 1, 2);
    installSelectOnFocus(IdTipoPartida);
    installSelectOnFocus(TipoPartida);
    connect(btActualizar, &QPushButton::clicked, this, &frmCat_TiposPartidasData::btActualizar_Click);
    connect(btRegresar, &QPushButton::clicked, this, &frmCat_TiposPartidasData::btRegresar_Click);
}

void frmCat_TiposPartidasData::Form_Activate()
{
    // When editing, the code stays fixed and the focus starts on the description, since only the
    // description is meant to change. A new type starts on the code.
    if (!EsNuevo) {
        IdTipoPartida->setReadOnly(true);
        TipoPartida->setFocus();
    } else {
        IdTipoPartida->setFocus();
    }
}

void frmCat_TiposPartidasData::btActualizar_Click()
{
    // Both fields are checked after trimming, so spaces alone count as empty. The first empty
    // field is reported and nothing is sent.
    if (IdTipoPartida->text().trimmed().isEmpty()) {
        MsgError(QStringLiteral("El codigo es obligatorio"));
        return;
    }
    if (TipoPartida->text().trimmed().isEmpty()) {
        MsgError(QStringLiteral("La descripcion es obligatoria"));
        return;
    }
    // Option '01' is sent for a new type and '02' for an existing one. Each text goes through
    // textValue inside its quotes, and IdUsuario goes along with the save.
    const QString sql = (EsNuevo ? QStringLiteral("Exec juvSetContaTiposPartidas @Opcion = '01'")
                                 : QStringLiteral("Exec juvSetContaTiposPartidas @Opcion = '02'"))
        + QStringLiteral(",@IdTipoPartida='") + textValue(IdTipoPartida->text()) + QStringLiteral("'")
        + QStringLiteral(",@TipoPartida='") + textValue(TipoPartida->text()) + QStringLiteral("'")
        + QStringLiteral(",@IdUsuario='") + textValue(IdUsuario) + QStringLiteral("'");
    // If the statement fails, the form stays open with what was typed.
    if (!EjecutarConError(sql))
        return;
    // The list is reloaded before Unload, so it already shows the change when Form_Unload returns
    // to it.
    if (isLoaded<frmCat_TiposPartidas>())
        form<frmCat_TiposPartidas>().GetDataTPC();
    Unload();
}

void frmCat_TiposPartidasData::btRegresar_Click() { Unload(); }

void frmCat_TiposPartidasData::Form_Unload(bool& /*Cancel*/)
{
    if (isLoaded<frmCat_TiposPartidas>())
        returnTo(&form<frmCat_TiposPartidas>());
}
