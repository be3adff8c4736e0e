/*
 * Edits the debit account, credit account and entry type of one inventory movement type, whose
 * code the caller writes into IdMovimiento. Form_Load sets the account masks, fills the entry
 * types, clears the chosen type and arms PrimeraVez, so only the first activation afterwards reads
 * the stored mapping. Each account field is checked against the database when focus leaves it, and
 * the account name, or "Cuenta Invalida", is written beside it. The entry-type code to save lives
 * in IdTipoPartida's Tag rather than in the combo's row. Grabar checks all three values again,
 * saves, refreshes the list form if it is loaded and unloads.
 */
#include "frmCat_MovimientosInventarioData.h"

#include "frmCat_MovimientosInventario.h"

#include "ledger/Catalogos.h"
#include "lookups/Consultas.h"
#include "shell/FuncionesDB.h"

#include "platform/ui/Keys.h"
#include "platform/ui/ValidateOnLeave.h"

#include <QGridLayout>

using namespace platform::ui;
using platform::db::Recordset;
using platform::db::textValue;

frmCat_MovimientosInventarioData::frmCat_MovimientosInventarioData()
{
    setWindowTitle(QStringLiteral("Configuracion Contable Inventario"));
    resize(560, 320);
    auto* layout = new QGridLayout(this);
    IdMovimiento = new QLineEdit(this);
    IdMovimiento->setMaxLength(5);
    IdMovimiento->setReadOnly(true);
    IdMovimiento->setMaximumWidth(90);
    Descripcion = new QLineEdit(this);
    Descripcion->setMaxLength(50);
    Descripcion->setReadOnly(true);
    IdCuentaDebe = new MaskedEdit(this);
    IdCuentaHaber = new MaskedEdit(this);
    CuentaDebe = new QLabel(this);
    CuentaHaber = new QLabel(this);
    IdTipoPartida = new MultiCombo(this);
    IdUsuarioModifica = new QLabel(this);
    FechaModifica = new QLabel(this);
    btActualizar = new QPushButton(QStringLiteral("Grabar"), this);
    btRegresar = new QPushButton(QStringLiteral("Salir"), this);

    layout->addWidget(new QLabel(QStringLiteral("Código:"), this), 0, 0);
    layout->addWidget(IdMovimiento, 0, 1, Qt::AlignLeft);
    layout->addWidget(new QLabel(QStringLiteral("Descripción:"), this), 1, 0);
    layout->addWidget(Descripcion, 1, 1, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("Cuenta Debe:"), this), 2, 0);
    layout->addWidget(IdCuentaDebe, 2, 1, Qt::AlignLeft);
    layout->addWidget(CuentaDebe, 2, 2);
    layout->addWidget(new QLabel(QStringLiteral("Cuenta Haber:"), this), 3, 0);
    layout->addWidget(IdCuentaHaber, 3, 1, Qt::AlignLeft);
    layout->addWidget(CuentaHaber, 3, 2);
    layout->addWidget(new QLabel(QStringLiteral("Tipo Partida:"), this), 4, 0);
    layout->addWidget(IdTipoPartida, 4, 1, 1, 2);
    auto* auditoria = new QLabel(QStringLiteral("Informacion de Auditoria"), this);
    QFont negrita = auditoria->font();
    negrita.setBold(true);
    auditoria->setFont(negrita);
    layout->addWidget(auditoria, 5, 0, 1, 3);
    layout->addWidget(new QLabel(QStringLiteral("Ultima Modificación:"), this), 6, 0);
    layout->addWidget(IdUsuarioModifica, 6, 1);
    layout->addWidget(FechaModifica, 6, 2);
    layout->setRowStretch(7, 1);
    layout->addLayout(buttonRow({btActualizar, btRegresar}), 8, 0, 1, 3);
    layout->setColumnStretch(2, 1);

    installKeyPreview(this);
    for (MaskedEdit* cuenta : {IdCuentaDebe, IdCuentaHaber}) {
        installSelectOnFocus(cuenta);
        // Both account fields get the same account lookup and select their text on focus.
        InstalarConsultaCuentas(*this, *cuenta, 1, false);
    }
    // The lambda answers true for a valid account, hence the negation of ValidarCuenta. btRegresar
    // is passed as the exception, so moving to Salir is not held back by a bad account.
    installValidateOnLeave(
        IdCuentaDebe, [this] { return !ValidarCuenta(IdCuentaDebe->maskedText(), CuentaDebe); }, {btRegresar});
    installValidateOnLeave(
        IdCuentaHaber, [this] { return !ValidarCuenta(IdCuentaHaber->maskedText(), CuentaHaber); }, {btRegresar});
    connect(IdTipoPartida, &MultiCombo::rowChanged, this, [this](int row) {
        // Row -1 means no selection, which happens when CargarMovimiento finds no matching type.
        // Skipping that row keeps Tag from being overwritten from an empty row.
        if (row >= 0)
            IdTipoPartida_ItemChange();
    });
    connect(btActualizar, &QPushButton::clicked, this, &frmCat_MovimientosInventarioData::btActualizar_Click);
    connect(btRegresar, &QPushButton::clicked, this, &frmCat_MovimientosInventarioData::btRegresar_Click);
}

void frmCat_MovimientosInventarioData::Form_Load()
{
    // The masks depend on the global account format, so they are set on each load rather than in
    // the constructor.
    IdCuentaDebe->setMask(ContaFormatoCuentas);
    IdCuentaHaber->setMask(ContaFormatoCuentas);
    LlenarTiposPartida(*IdTipoPartida);
    // The form instance is reused between openings, so a type chosen before must not carry over.
    IdTipoPartida->Tag.clear();
    // Later activations, such as a return from an account lookup, must not reload the row over the
    // user's edits.
    PrimeraVez = true;
}

void frmCat_MovimientosInventarioData::Form_Activate()
{
    if (!PrimeraVez)
        return;
    PrimeraVez = false;
    CargarMovimiento();
}

void frmCat_MovimientosInventarioData::CargarMovimiento()
{
    QString sql;
    try {
        // numberValue throws DbError for a code it cannot read as a number; the error is shown and
        // the fields stay as they are.
        sql = QStringLiteral("Exec juvGetMovInvTipos @Opcion='04', @IdMovimiento=")
            + platform::db::numberValue(IdMovimiento->text());
    } catch (const platform::db::DbError& e) {
        MsgError(e.message());
        return;
    }
    ConSentenciaMostrando(sql, [&](Recordset& rs) {
        // No row: the fields stay empty.
        if (rs.eof())
            return;
        Descripcion->setText(TextoCampo(rs, QStringLiteral("Descripcion")));
        IdCuentaDebe->setMaskedText(TextoCampo(rs, QStringLiteral("IdCuentaDebe")));
        CuentaDebe->setText(TextoCampo(rs, QStringLiteral("CuentaDebe")));
        IdCuentaHaber->setMaskedText(TextoCampo(rs, QStringLiteral("IdCuentaHaber")));
        CuentaHaber->setText(TextoCampo(rs, QStringLiteral("CuentaHaber")));
        const QString tipo = TextoCampo(rs, QStringLiteral("IdTipoPartida"));
        int fila = -1;
        // The loop looks for the combo row whose column 1 equals the stored code, and the last
        // match wins. For example, a stored "02" in row 1 selects row 1. An empty code skips the
        // loop, so the selection stays at -1.
        for (int r = 0; r < IdTipoPartida->rowCount() && !tipo.isEmpty(); ++r)
            if (IdTipoPartida->text(r, 1) == tipo)
                fila = r;
        IdTipoPartida->setRow(fila);
        // Tag keeps the stored code even when no row matched, so a save that never touches the
        // combo writes the same type back.
        IdTipoPartida->Tag = tipo;
        IdUsuarioModifica->setText(TextoCampo(rs, QStringLiteral("IdUsuarioConta")));
        const QVariant fecha = rs.field(QStringLiteral("FechaConta"));
        // A NULL audit date reads "N/A" instead of a formatted date.
        FechaModifica->setText(EsNulo(fecha) ? QStringLiteral("N/A") : FechaHoraCatalogo(fecha));
    });
}

// Column 1 of the current row is the entry-type code; that code is what Grabar saves.
void frmCat_MovimientosInventarioData::IdTipoPartida_ItemChange() { IdTipoPartida->Tag = IdTipoPartida->columnText(1); }

bool frmCat_MovimientosInventarioData::ValidarCuenta(const QString& Cuenta, QLabel* Etiqueta)
{
    bool encontrada = false;
    QString nombre;
    const bool ok = ConSentenciaMostrando(
        QStringLiteral("Exec juvGetContaCuentas @Opcion='07', @IdCuenta='") + textValue(Cuenta) + QStringLiteral("'"),
        [&](Recordset& rs) {
            if (rs.eof())
                return;
            encontrada = true;
            nombre = TextoCampo(rs, QStringLiteral("Cuenta"));
        });
    // When the statement fails, the account counts as invalid and the label keeps its old text.
    if (!ok)
        return true;
    Etiqueta->setText(encontrada ? nombre : QStringLiteral("Cuenta Invalida"));
    // The result is inverted: true means not found.
    return !encontrada;
}

void frmCat_MovimientosInventarioData::btActualizar_Click()
{
    // An empty Tag means no type was stored and none has been chosen.
    if (IdTipoPartida->Tag.isEmpty()) {
        MsgError(QStringLiteral("Debe seleccionar un tipo de partida"));
        return;
    }
    // Both accounts are checked again because either field may never have been focused, so its
    // leave check never ran.
    if (ValidarCuenta(IdCuentaDebe->maskedText(), CuentaDebe)) {
        MsgError(QStringLiteral("Debe ingresar una cuenta DEBE Válida"));
        return;
    }
    if (ValidarCuenta(IdCuentaHaber->maskedText(), CuentaHaber)) {
        MsgError(QStringLiteral("Debe ingresar una cuenta Haber Válida"));
        return;
    }
    // The statement is built inside the callback handed to EjecutarMostrando, which answers false
    // when the save did not happen.
    const bool saved = EjecutarMostrando([&] {
        return QStringLiteral("Exec juvSetMovInvTipos @Opcion='06'") + QStringLiteral(",@IdMovimiento=")
            + platform::db::numberValue(IdMovimiento->text()) + QStringLiteral(",@IdCuentaDebe='")
            + textValue(IdCuentaDebe->maskedText()) + QStringLiteral("'") + QStringLiteral(",@IdCuentaHaber='")
            + textValue(IdCuentaHaber->maskedText()) + QStringLiteral("'") + QStringLiteral(",@IdTipoPartida='")
            + textValue(IdTipoPartida->Tag) + QStringLiteral("'") + QStringLiteral(",@IdUsuario='")
            + textValue(IdUsuario) + QStringLiteral("'");
    });
    // A refusal of the database is shown and the form stays open.
    if (!saved)
        return;
    // isLoaded keeps the list from being created just to refresh it; it is refreshed only when it
    // is already open.
    if (isLoaded<frmCat_MovimientosInventario>())
        form<frmCat_MovimientosInventario>().getMovIn();
    Unload();
}

void frmCat_MovimientosInventarioData::btRegresar_Click() { Unload(); }

void frmCat_MovimientosInventarioData::Form_Unload(bool& /*Cancel*/)
{
    // On close, focus goes back to the list form when it is still open.
    if (isLoaded<frmCat_MovimientosInventario>())
        returnTo(&form<frmCat_MovimientosInventario>());
}
