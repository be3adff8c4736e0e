/*
 * Adds or changes one code range of a summary account. Both fields carry the account mask and the
 * account lookup. Saving strips the mask, checks the length and order of the two codes, and runs
 * option '04' (insert) or '05' (update of the range whose IdTabla is in Tag). The account code is
 * taken from the range list form. The form unloads only after the statement succeeds. Returning
 * activates the list form, which reloads its rows.
 */
#include "frmCat_CuentasSumasData.h"

#include "frmCat_CuentasSumas.h"

#include "lookups/Consultas.h"
#include "shell/FuncionesDB.h"

#include "platform/ui/Keys.h"

#include <QFormLayout>
#include <QVBoxLayout>

using namespace platform::ui;
using platform::db::DbError;
using platform::db::textValue;

frmCat_CuentasSumasData::frmCat_CuentasSumasData()
{
    setWindowTitle(QStringLiteral("Totales"));
    auto* layout = new QVBoxLayout(this);
    auto* campos = new QFormLayout;
    Desde = new MaskedEdit(this);
    Hasta = new MaskedEdit(this);
    campos->addRow(QStringLiteral("Desde:"), Desde);
    campos->addRow(QStringLiteral("Hasta:"), Hasta);
    layout->addLayout(campos);
    btActualizar = new QPushButton(QStringLiteral("Grabar"), this);
    btRegresar = new QPushButton(QStringLiteral("Salir"), this);
    layout->addLayout(buttonRow({btActualizar, btRegresar}));

    installKeyPreview(this);
    // F1 or a double-click: the account lookup, the form staying usable.
    InstalarConsultaCuentas(*this, *Desde, 1, false);
    InstalarConsultaCuentas(*this, *Hasta, 1, false);
    connect(btActualizar, &QPushButton::clicked, this, &frmCat_CuentasSumasData::btActualizar_Click);
    connect(btRegresar, &QPushButton::clicked, this, &frmCat_CuentasSumasData::btRegresar_Click);
}

void frmCat_CuentasSumasData::Form_Load()
{
    // The mask is applied on load, so both fields show codes in the same format as the range list,
    // which fills them through setMaskedText.
    Desde->setMask(ContaFormatoCuentas);
    Hasta->setMask(ContaFormatoCuentas);
}

void frmCat_CuentasSumasData::Form_Unload(bool& Cancel)
{
    (void)Cancel;
    // Its activation reloads the list, saved or not.
    if (isLoaded<frmCat_CuentasSumas>())
        returnTo(&form<frmCat_CuentasSumas>());
}

void frmCat_CuentasSumasData::btActualizar_Click()
{
    // Length and order are judged on the codes with QuitarFormato applied, not on the displayed
    // text.
    const QString D = QuitarFormato(Desde->maskedText());
    const QString H = QuitarFormato(Hasta->maskedText());
    // A code shorter than ContaLargoCuentas is refused. With a length of 8, for example, a
    // 6-character code fails here before any query runs.
    if (D.size() < ContaLargoCuentas) {
        MsgError(QStringLiteral("El largo en caracteres de la cuenta desde debe ser de ")
                 + QString::number(ContaLargoCuentas) + QStringLiteral(" caracteres"));
        return;
    }
    if (H.size() < ContaLargoCuentas) {
        MsgError(QStringLiteral("El largo en caracteres de la cuenta hasta debe ser de ")
                 + QString::number(ContaLargoCuentas) + QStringLiteral(" caracteres"));
        return;
    }
    // The two codes are compared as numbers through ValorNumerico. Equal Desde and Hasta pass,
    // giving a range of a single code.
    if (ValorNumerico(D) > ValorNumerico(H)) {
        MsgError(QStringLiteral("El rango debe ser de menor a igual o mayor"));
        return;
    }
    // The account comes from the range list's label. If that form is not loaded, C is empty and
    // the statement is still sent with it.
    const QString C = QuitarFormato(isLoaded<frmCat_CuentasSumas>() ? form<frmCat_CuentasSumas>().IdCuenta->text()
                                                                   : QString());
    const QString resto = QStringLiteral(",@IdCuenta='") + textValue(C) + QStringLiteral("'")
        + QStringLiteral(",@Desde='") + textValue(D) + QStringLiteral("'") + QStringLiteral(",@Hasta='")
        + textValue(H) + QStringLiteral("'") + QStringLiteral(",@IdUsuario='") + textValue(IdUsuario)
        + QStringLiteral("'");
    // The database refuses what breaks its rules (an overlap, a code that is no
    // account code); the refusal is shown and the form keeps the values.
    try {
        // EsNuevo picks the option. The update adds @IdTabla, converting Tag to a number, ahead of
        // the shared parameters in resto.
        const QString sql = EsNuevo ? QStringLiteral("Exec juvSetContaCuentas @Opcion='04'") + resto
                                    : QStringLiteral("Exec juvSetContaCuentas @Opcion='05'")
                + QStringLiteral(",@IdTabla=") + platform::db::numberValue(ValorNumerico(Tag)) + resto;
        ConSentencia(sql, [](platform::db::Recordset&) { return 0; });
    } catch (const DbError& e) {
        MsgError(e.message());
        return;
    }
    // The form is reached only when the statement succeeds, so on an error the typed values stay
    // for correction.
    Unload();
}

void frmCat_CuentasSumasData::btRegresar_Click() { Unload(); }
