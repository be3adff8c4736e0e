/*
 * Collects one SAP account and up to four optional SAP cost centres. Each code is checked against
 * the database when its box is left, and again on Aceptar. Aceptar then sends one assignment
 * statement per ticked row of the adjustments list. That list form must be loaded: its ticks pick
 * the movements and its grid column 2 supplies each movement number. A full run sets Aplicado and
 * unloads, and unloading reloads the list only when Aplicado is true, then returns to it.
 */
#include "frmMov_AjustesData.h"

#include "frmMov_AjustesSAP.h"

#include "shell/FuncionesDB.h"

#include "platform/ui/Keys.h"
#include "platform/ui/ValidateOnLeave.h"

#include <QGridLayout>

using namespace platform::ui;
using platform::db::Recordset;
using platform::db::textValue;

frmMov_AjustesData::frmMov_AjustesData()
{
    setWindowTitle(QStringLiteral("Aplicacion de Ajustes"));
    resize(520, 260);
    auto* layout = new QGridLayout(this);
    idCuentaSap = new QLineEdit(this);
    idCuentaSap->setMaxLength(20);
    CuentaSap = new QLabel(this);
    layout->addWidget(new QLabel(QStringLiteral("Cuenta:"), this), 0, 0);
    layout->addWidget(idCuentaSap, 0, 1);
    layout->addWidget(CuentaSap, 0, 2);
    // The account box takes only digits and backspace.
    installKeyFilter(idCuentaSap, [](QWidget*, int& KeyAscii) { SoloEnteros(KeyAscii); });
    for (int i = 0; i < 4; ++i) {
        sapcc[i] = new QLineEdit(this);
        sapcc[i]->setMaxLength(10);
        cc[i] = new QLabel(this);
        layout->addWidget(new QLabel(QStringLiteral("CC%1:").arg(i + 1), this), i + 1, 0);
        layout->addWidget(sapcc[i], i + 1, 1);
        layout->addWidget(cc[i], i + 1, 2);
    }
    cAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    cSalida = new QPushButton(QStringLiteral("Salida"), this);
    layout->setRowStretch(5, 1);
    layout->addLayout(buttonRow({cAceptar, cSalida}), 6, 0, 1, 3);
    layout->setColumnStretch(2, 1);

    installKeyPreview(this);
    installSelectOnFocus(idCuentaSap);
    // Leaving the account box runs the same lookup Aceptar runs; the lambda returns false when the
    // account is refused.
    installValidateOnLeave(
        idCuentaSap,
        [this] {
            bool rechazada = false;
            ValidarCuentaSAP(rechazada);
            return !rechazada;
        },
        {cSalida});
    for (int i = 0; i < 4; ++i) {
        installSelectOnFocus(sapcc[i]);
        installValidateOnLeave(
            sapcc[i],
            [this, i] {
                bool rechazado = false;
                ValidarCentroCostoSAP(sapcc[i]->text(), cc[i], rechazado);
                return !rechazado;
            },
            {cSalida});
    }
    connect(cAceptar, &QPushButton::clicked, this, &frmMov_AjustesData::cAceptar_Click);
    connect(cSalida, &QPushButton::clicked, this, &frmMov_AjustesData::cSalida_Click);
}

namespace {

// Asks for the name of a code and shows it in the label; a code without a
// name is refused with `mensaje`, a failed statement with its own message.
bool NombreValido(const QString& sql, const QString& campo, QLabel* etiqueta, const QString& mensaje)
{
    // The label is cleared before the lookup, so a failed statement leaves no old name beside the
    // code; only the first record is read.
    etiqueta->clear();
    QString nombre;
    if (!ConSentenciaMostrando(sql, [&](Recordset& rs) {
            if (!rs.eof())
                nombre = TextoCampo(rs, campo);
        }))
        return false;
    etiqueta->setText(nombre);
    if (nombre.isEmpty()) {
        MsgError(mensaje);
        return false;
    }
    return true;
}

} // namespace

// An empty account is refused at once. Otherwise Cancel becomes true both when the account has no
// name and when the statement fails.
void frmMov_AjustesData::ValidarCuentaSAP(bool& Cancel)
{
    if (idCuentaSap->text().isEmpty()) {
        MsgError(QStringLiteral("La cuenta es obligatoria"));
        Cancel = true;
        return;
    }
    Cancel = !NombreValido(QStringLiteral("exec juvGetRevalorizaciones @Opcion=2, @sapCuenta='")
                               + textValue(idCuentaSap->text()) + QStringLiteral("'"),
                           QStringLiteral("Cuenta"), CuentaSap, QStringLiteral("Ingrese una cuenta válida"));
}

void frmMov_AjustesData::ValidarCentroCostoSAP(const QString& Texto, QLabel* Etiqueta, bool& Cancel)
{
    // An empty cost centre is allowed: its label is cleared and Cancel is left as the caller set
    // it, false in both callers.
    if (Texto.isEmpty()) {
        Etiqueta->clear();
        return;
    }
    Cancel = !NombreValido(
        QStringLiteral("exec juvGetRevalorizaciones @Opcion=3, @sapCC='") + textValue(Texto) + QStringLiteral("'"),
        QStringLiteral("CentroCosto"), Etiqueta,
        QStringLiteral("Ingrese una centro de costo válido o dejelo en blanco para no utilizarlo."));
}

// Every field goes in, empty cost centres as '', and the last quote is left open for
// cAceptar_Click to close after each movement number. For account 4101 and CC1 A1 it reads "Exec
// juvSetAjustesSAP @Opcion=1, @idCuentaSap='4101', @sapCC1='A1', @sapCC2='', @sapCC3='',
// @sapCC4='',@IdMovInv='".
QString frmMov_AjustesData::SentenciaSinMovimiento() const
{
    QString sql = QStringLiteral("Exec juvSetAjustesSAP @Opcion=1") + QStringLiteral(", @idCuentaSap='")
        + textValue(idCuentaSap->text()) + QStringLiteral("'");
    for (int i = 0; i < 4; ++i)
        sql += QStringLiteral(", @sapCC%1='").arg(i + 1) + textValue(sapcc[i]->text()) + QStringLiteral("'");
    return sql + QStringLiteral(",@IdMovInv='");
}

void frmMov_AjustesData::cAceptar_Click()
{
    // Every check runs, whatever the earlier ones found.
    bool rechazado = false;
    ValidarCuentaSAP(rechazado);
    for (int i = 0; i < 4; ++i) {
        bool este = false;
        ValidarCentroCostoSAP(sapcc[i]->text(), cc[i], este);
        rechazado = rechazado || este;
    }
    // Nothing is sent when any field was refused or the list form is closed, since the movements
    // come from its ticks.
    if (rechazado || !isLoaded<frmMov_AjustesSAP>())
        return;
    const QString sql = SentenciaSinMovimiento();
    const platform::ui::Grid& lista = *form<frmMov_AjustesSAP>().vsData;
    // Row 0 is the header; grid column 2 of each data row holds the movement key.
    for (int r = 1; r < lista.rows(); ++r) {
        if (!form<frmMov_AjustesSAP>().Marcada(r))
            continue;
        // A refusal is shown and stops here: the ticks stay for another try.
        if (!EjecutarMostrando([&] { return sql + textValue(lista.textMatrix(r, 2)) + QStringLiteral("'"); }))
            return;
    }
    // Aplicado must be set before Unload, because Form_Unload reads it to decide whether to reload
    // the list.
    Aplicado = true;
    Unload();
}

void frmMov_AjustesData::cSalida_Click() { Unload(); }

void frmMov_AjustesData::Form_Unload(bool& /*Cancel*/)
{
    if (!isLoaded<frmMov_AjustesSAP>())
        return;
    frmMov_AjustesSAP& lista = form<frmMov_AjustesSAP>();
    // Only a completed assignment reloads the list; leaving with Salida keeps the list and its
    // ticks as they were.
    if (Aplicado)
        lista.getAjustes();
    returnTo(&lista);
}
