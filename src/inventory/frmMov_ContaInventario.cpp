/*
 * Posts the inventory movements of a date range to the ledger, and registers the menu options of
 * inventory accounting. Grabar validates the two dates, asks for confirmation, disables the inputs
 * and starts a BackgroundStatement on the connection string. Its finished signal is queued to
 * Terminado on the form's thread. Terminado reads the Error column of the answer, restores the
 * controls, and closes the form on success. While posteo_ is set, Grabar does nothing and closing
 * the form is cancelled, so at most one posting runs per form.
 */
#include "frmMov_ContaInventario.h"

#include "frmCat_MovimientosInventario.h"
#include "frmRep_InventarioCosteado.h"
#include "frmRep_Kardex.h"
#include "frmRep_MovInvCon.h"

#include "shell/FuncionesDB.h"
#include "shell/OpcionesMenu.h"

#include "platform/db/Background.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Keys.h"

#include <QGridLayout>

using namespace platform::ui;
using platform::db::textValue;

// Both mask positions and calendar validity are enforced by the strict format. A field left partly
// blank, or a day that does not exist, gives an invalid QDate.
QDate FechaDiaMesAnio(const QString& Texto) { return QDate::fromString(Texto, QStringLiteral("dd-MM-yyyy")); }

frmMov_ContaInventario::frmMov_ContaInventario()
{
    setWindowTitle(QStringLiteral("Contabilizacion de Mov. de Inventario"));
    resize(460, 220);
    auto* layout = new QGridLayout(this);
    FechaInicial = new MaskedEdit(this);
    FechaFinal = new MaskedEdit(this);
    for (MaskedEdit* fecha : {FechaInicial, FechaFinal}) {
        fecha->setMask(QStringLiteral("99-99-9999"));
        installSelectOnFocus(fecha);
    }
    Regenera = new QCheckBox(QStringLiteral("Elimina las polizas ya ingresadas y genera nuevas"), this);
    btActualizar = new QPushButton(QStringLiteral("Grabar"), this);
    btRegresar = new QPushButton(QStringLiteral("Salir"), this);
    lEstado = new QLabel(QStringLiteral("Contabilizando, espere por favor..."), this);
    pbEstado = new QProgressBar(this);
    pbEstado->setRange(0, 0); // the database tells no progress: a busy bar
    pbEstado->setTextVisible(false);
    lEstado->hide();
    pbEstado->hide();

    layout->addWidget(new QLabel(QStringLiteral("Fecha Inicial:"), this), 0, 0);
    layout->addWidget(FechaInicial, 0, 1, Qt::AlignLeft);
    layout->addWidget(new QLabel(QStringLiteral("Fecha Final:"), this), 1, 0);
    layout->addWidget(FechaFinal, 1, 1, Qt::AlignLeft);
    layout->addWidget(new QLabel(QStringLiteral("Sobreescribe:"), this), 2, 0);
    layout->addWidget(Regenera, 2, 1);
    layout->addWidget(lEstado, 3, 0, 1, 2);
    layout->addWidget(pbEstado, 4, 0, 1, 2);
    layout->setRowStretch(5, 1);
    layout->addLayout(buttonRow({btActualizar, btRegresar}), 6, 0, 1, 2);
    layout->setColumnStretch(1, 1);

    connect(btActualizar, &QPushButton::clicked, this, &frmMov_ContaInventario::btActualizar_Click);
    connect(btRegresar, &QPushButton::clicked, this, &frmMov_ContaInventario::btRegresar_Click);
}

// Only the end of the program takes the form away while it posts: the posting
// is one transaction, so stopping it leaves nothing half done.
frmMov_ContaInventario::~frmMov_ContaInventario() = default;

QString frmMov_ContaInventario::Sentencia() const
{
    // The dates are rewritten from day-month-year to ISO form, so "05-03-2025" is sent as
    // '2025-03-05'. The checkbox is sent as S or N.
    return QStringLiteral("Exec juvSetContaInventario ") + QStringLiteral("@FechaInicial='")
        + FechaDiaMesAnio(FechaInicial->maskedText()).toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("'")
        + QStringLiteral(",@FechaFinal='")
        + FechaDiaMesAnio(FechaFinal->maskedText()).toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("'")
        + QStringLiteral(",@Regenera='") + (Regenera->isChecked() ? QStringLiteral("S") : QStringLiteral("N"))
        + QStringLiteral("'") + QStringLiteral(",@IdUsuario='") + textValue(IdUsuario) + QStringLiteral("'");
}

void frmMov_ContaInventario::btActualizar_Click()
{
    // A second click while a posting runs is ignored.
    if (posteo_)
        return;
    const QDate inicial = FechaDiaMesAnio(FechaInicial->maskedText());
    const QDate final = FechaDiaMesAnio(FechaFinal->maskedText());
    if (!inicial.isValid()) {
        MsgError(QStringLiteral("Ingrese una fecha inicial válida"));
        return;
    }
    if (!final.isValid()) {
        MsgError(QStringLiteral("Ingrese una fecha final válida"));
        return;
    }
    // Equal dates pass, which posts a single day.
    if (inicial > final) {
        MsgError(QStringLiteral("La fecha Final debe ser mayor o igual a la inicial"));
        return;
    }
    if (!askYesNo(QStringLiteral("Este proceso puede tardar mucho tiempo segun el rango de fechas por la cantidad de "
                                 "transacciones, no cierre la aplicacion hasta que esta le informe que ha terminado."),
                  QStringLiteral("Desea continuar?")))
        return;
    // Every input is frozen so the form keeps showing the values the running statement was built
    // from; Salir is frozen too.
    btActualizar->setEnabled(false);
    btRegresar->setEnabled(false);
    FechaInicial->setEnabled(false);
    FechaFinal->setEnabled(false);
    Regenera->setEnabled(false);
    lEstado->show();
    pbEstado->show();
    // posteo_ owns the statement, and a non-null posteo_ is the "running" state that Form_Unload
    // and Contabilizando read.
    posteo_ = std::make_unique<platform::db::BackgroundStatement>(CadenaConexion, Sentencia());
    // The connection is made before start so an early finish is not missed. Queued delivery runs
    // Terminado from the form's event loop after the signal returns, so Terminado can reset
    // posteo_ without destroying the object while it is still emitting.
    connect(posteo_.get(), &platform::db::BackgroundStatement::finished, this, &frmMov_ContaInventario::Terminado,
            Qt::QueuedConnection);
    posteo_->start();
}

void frmMov_ContaInventario::Terminado()
{
    QString error;
    bool fallo = false;
    try {
        // takeRows throws DbError when the statement itself failed. Otherwise an empty Error
        // column in the answer means the procedure accepted the posting.
        platform::db::Recordset rs = posteo_->takeRows();
        error = TextoCampo(rs, QStringLiteral("Error"));
    } catch (const platform::db::DbError& e) {
        error = e.message();
        fallo = true;
    }
    // posteo_ is cleared first so Grabar and Form_Unload see that the posting has stopped.
    posteo_.reset();
    lEstado->hide();
    pbEstado->hide();
    // btActualizar stays off here; the outcome below decides whether it comes back.
    btRegresar->setEnabled(true);
    FechaInicial->setEnabled(true);
    FechaFinal->setEnabled(true);
    Regenera->setEnabled(true);
    if (!fallo && error.isEmpty()) {
        dialogs().message(QStringLiteral("Contabilizacion finalizada exitosamente"), Icon::Information, Buttons::Ok,
                          QStringLiteral("Exito"));
        Unload();
        return;
    }
    // The message is either the procedure's Error text or the exception message.
    MsgError(error);
    // A refusal keeps the button off until the form opens again; a failed
    // statement changed nothing, so another attempt may follow.
    if (fallo)
        btActualizar->setEnabled(true);
}

void frmMov_ContaInventario::btRegresar_Click() { Unload(); }

void frmMov_ContaInventario::Form_Unload(bool& Cancel)
{
    if (posteo_) {
        // Closing is refused for as long as the statement runs.
        Cancel = true;
        return;
    }
    VolverAlMenu();
}

void RegistrarInventario()
{
    // Menu codes map to the forms they open; the report forms register their own codes.
    RegistrarOpcionMenu(QStringLiteral("ZC05"), [] { form<frmCat_MovimientosInventario>().Show(); });
    RegistrarOpcionMenu(QStringLiteral("ZM01"), [] { form<frmMov_ContaInventario>().Show(); });
    RegistrarInventarioCosteado();
    RegistrarKardex();
    RegistrarMovInvCon();
}
