/*
 * Lets the logged-in user replace their password. The form checks the three boxes locally, then
 * runs a stored procedure with the user, the old password and the new one, and reads its ERROR
 * column. A zero result is reported as a wrong current password. Only a successful change clears
 * CambiarClave before the form closes. On unload, a CambiarClave that is still set ends the whole
 * program; otherwise returnToOrigin is called.
 */
#include "frmSys_Password.h"

#include "FuncionesDB.h"
#include "General.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/Keys.h"

#include <QFormLayout>
#include <QHBoxLayout>

using namespace platform::ui;
using platform::db::textValue;

frmSys_Password::frmSys_Password()
{
    setWindowTitle(QStringLiteral("Cambiar Clave"));
    auto* layout = new QFormLayout(this);
    // The three boxes get the same setup: a 20-character limit, the same password and
    // select-on-focus helpers, and the same minimum width.
    for (QLineEdit** box : {&cAnterior, &cActual, &cActual2}) {
        *box = new QLineEdit(this);
        (*box)->setMaxLength(20);
        passwordBox(*box);
        (*box)->setMinimumWidth(220);
        installSelectOnFocus(*box);
    }
    layout->addRow(QStringLiteral("CLAVE ACTUAL:"), cAnterior);
    layout->addRow(QStringLiteral("NUEVA CLAVE:"), cActual);
    layout->addRow(QStringLiteral("VERIFICAR CLAVE:"), cActual2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btActualizar = new QPushButton(QStringLiteral("Grabar"), this));
    buttons->addWidget(btRegresar = new QPushButton(QStringLiteral("Salir"), this));
    layout->addRow(buttons);
    installKeyPreview(this);
    connect(btActualizar, &QPushButton::clicked, this, &frmSys_Password::btActualizar_Click);
    connect(btRegresar, &QPushButton::clicked, this, &frmSys_Password::btRegresar_Click);
}

void frmSys_Password::btActualizar_Click()
{
    // Both checks below compare trimmed text, so leading or trailing spaces never make two entries
    // differ.
    const QString nueva = cActual->text().trimmed();
    // Checked first, so retyping the old password as the new one is refused before the
    // confirmation is compared.
    if (cAnterior->text().trimmed() == nueva) {
        MsgError(QStringLiteral("La clave no puede ser la misma que la actual"));
        return;
    }
    if (nueva != cActual2->text().trimmed()) {
        dialogs().message(QStringLiteral("LA NUEVA CLAVE NO CONCUERDA"), Icon::None, Buttons::Ok,
                          programTitle());
        return;
    }
    // An empty password could never be typed at the login again.
    if (nueva.isEmpty()) {
        MsgError(QStringLiteral("La nueva clave no puede quedar vacia"));
        return;
    }
    // The callback stores the ERROR column here. If it never runs and the call still reports
    // success, the zero left here reads as an invalid current password.
    double result = 0;
    // Every value spliced into the statement goes through textValue. A false return ends the
    // handler with the form still open.
    if (!ConSentenciaMostrando(QStringLiteral("Exec juvSetUsuarios @IDUSUARIO='") + textValue(IdUsuario)
                                   + QStringLiteral("', @CLAVE='") + textValue(cAnterior->text())
                                   + QStringLiteral("', @NUEVA='") + textValue(nueva) + QStringLiteral("', @OPCION='02'"),
                               [&](platform::db::Recordset& rs) { result = ValorNumerico(rs.field(QStringLiteral("ERROR"))); }))
        return;
    if (result == 0) {
        MsgError(QStringLiteral("CLAVE ACTUAL INVALIDA"));
        return;
    }
    // The flag must be cleared before Unload, because Form_Unload checks it and would end the
    // program instead of going back.
    CambiarClave = false;
    Unload();
}

// Leaves CambiarClave untouched, so if it is still set, Form_Unload ends the program.
void frmSys_Password::btRegresar_Click() { Unload(); }

// Never sets Cancel, so closing is never refused; the only choice made here is where control goes
// next.
void frmSys_Password::Form_Unload(bool& /*Cancel*/)
{
    if (CambiarClave) {
        TerminarPrograma();
        return;
    }
    returnToOrigin();
}
