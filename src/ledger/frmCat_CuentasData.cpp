/*
 * Edits one account of the chart: its code, name, type, flags and audit trail. A new account
 * starts empty, and its code is checked when focus leaves the field. An existing one arrives with
 * its code from frmCat_Cuentas, is read-only, and loads once on first activation. The checkbox
 * handlers keep the flags consistent with each other, aplicarBloqueo adds a lock for accounts the
 * database marks "N", and ValidarCuentaMayor asks the database about the account above the code.
 * Saving checks everything again, writes, and refreshes the list form.
 */
#include "frmCat_CuentasData.h"

#include "frmCat_Cuentas.h"

#include "shell/FuncionesDB.h"

#include "platform/locale/Locale.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Keys.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QApplication>
#include <QHBoxLayout>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

using namespace platform::ui;
using platform::db::DbError;
using platform::db::textValue;

namespace {

// "dd-MMM-yyyy HH:MM:SS AMPM" of a date and time as the database gives it.
QString fechaHora(const QVariant& valor)
{
    // Null gives an empty text; a value already typed as date-time is used as it is, and anything
    // else is parsed as "yyyy-MM-dd HH:mm:ss".
    if (EsNulo(valor))
        return {};
    QDateTime momento = valor.typeId() == QMetaType::QDateTime
        ? valor.toDateTime()
        : QDateTime::fromString(valor.toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // When that fails, the first ten characters are tried as a bare date at midnight, and text
    // that is neither is shown unchanged.
    if (!momento.isValid()) {
        const QDate dia = QDate::fromString(valor.toString().left(10), QStringLiteral("yyyy-MM-dd"));
        if (!dia.isValid())
            return valor.toString();
        momento = QDateTime(dia, QTime(0, 0));
    }
    return platform::formatDateTime(momento, QStringLiteral("dd-MMM-yyyy hh:mm:ss AP"));
}

// The database takes the flags as "S" or "N".
QString sn(const QCheckBox* box) { return box->isChecked() ? QStringLiteral("S") : QStringLiteral("N"); }

} // namespace

frmCat_CuentasData::frmCat_CuentasData()
{
    setWindowTitle(QStringLiteral("Cuenta Contable"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    int row = 0;
    const auto etiqueta = [&](const QString& text, QWidget* buddy) {
        auto* label = new QLabel(text, this);
        label->setBuddy(buddy);
        grid->addWidget(label, row, 0, Qt::AlignRight | Qt::AlignVCenter);
    };

    IdCuenta = new QLineEdit(this);
    // The validator keeps non-digits out of pasted text, and IdCuenta_KeyPress filters typed keys
    // as well.
    IdCuenta->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), IdCuenta));
    lblFormato = new QLabel(this);
    etiqueta(QStringLiteral("Código:"), IdCuenta);
    grid->addWidget(IdCuenta, row, 1);
    grid->addWidget(lblFormato, row++, 2);

    Cuenta = new QLineEdit(this);
    Cuenta->setMaxLength(150);
    Cuenta->setMinimumWidth(360);
    etiqueta(QStringLiteral("Descripción:"), Cuenta);
    grid->addWidget(Cuenta, row++, 1, 1, 2);

    IdTipoCuenta = new MultiCombo(this);
    etiqueta(QStringLiteral("Tipo:"), IdTipoCuenta);
    grid->addWidget(IdTipoCuenta, row++, 1);

    lblMayor = new QLabel(this);
    grid->addWidget(new QLabel(QStringLiteral("Cuenta de Mayor:"), this), row, 0, Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(lblMayor, row++, 1, 1, 2);

    Suma = new QCheckBox(this);
    etiqueta(QStringLiteral("Totalizadora:"), Suma);
    grid->addWidget(Suma, row++, 1);
    Presupuesto = new QCheckBox(this);
    etiqueta(QStringLiteral("Activa en Presupuesto:"), Presupuesto);
    grid->addWidget(Presupuesto, row++, 1);
    Diario = new QCheckBox(this);
    etiqueta(QStringLiteral("Activa en Diario:"), Diario);
    grid->addWidget(Diario, row++, 1);

    Sucursal = new QCheckBox(QStringLiteral("Sucursal"), this);
    CentroCosto = new QCheckBox(QStringLiteral("Centro de Costo"), this);
    Seccion = new QCheckBox(QStringLiteral("Sección"), this);
    auto* obligatorio = new QHBoxLayout;
    obligatorio->addWidget(Sucursal);
    obligatorio->addWidget(CentroCosto);
    obligatorio->addWidget(Seccion);
    obligatorio->addStretch();
    grid->addWidget(new QLabel(QStringLiteral("Registro Obligatorio:"), this), row, 0, Qt::AlignRight | Qt::AlignVCenter);
    grid->addLayout(obligatorio, row++, 1, 1, 2);
    grid->setColumnStretch(2, 1);
    layout->addLayout(grid);

    auto* auditoria = new QGroupBox(QStringLiteral("Informacion de Auditoria"), this);
    auto* audit = new QGridLayout(auditoria);
    IdUsuarioCrea = new QLabel(auditoria);
    FechaCrea = new QLabel(auditoria);
    IdUsuarioModifica = new QLabel(auditoria);
    FechaModifica = new QLabel(auditoria);
    audit->addWidget(new QLabel(QStringLiteral("Generado Por:"), auditoria), 0, 0);
    audit->addWidget(IdUsuarioCrea, 0, 1);
    audit->addWidget(FechaCrea, 0, 2);
    audit->addWidget(new QLabel(QStringLiteral("Ultima Modificación:"), auditoria), 1, 0);
    audit->addWidget(IdUsuarioModifica, 1, 1);
    audit->addWidget(FechaModifica, 1, 2);
    audit->setColumnStretch(2, 1);
    layout->addWidget(auditoria);

    btActualizar = new QPushButton(QStringLiteral("Grabar"), this);
    btRegresar = new QPushButton(QStringLiteral("Salir"), this);
    layout->addLayout(buttonRow({btActualizar, btRegresar}));

    installKeyFilter(IdCuenta, [this](QWidget*, int& KeyAscii) { IdCuenta_KeyPress(KeyAscii); });
    installSelectOnFocus(IdCuenta);
    installSelectOnFocus(Cuenta);
    IdCuenta->installEventFilter(this);
    // Only real rows update Tag; when mostrarTipo finds no type it calls setRow(-1) and sets Tag
    // itself.
    connect(IdTipoCuenta, &MultiCombo::rowChanged, this, [this](int r) {
        if (r >= 0)
            IdTipoCuenta_ItemChange();
    });
    connect(Suma, &QCheckBox::toggled, this, [this] { Suma_Click(); });
    connect(Diario, &QCheckBox::toggled, this, [this] { Diario_Click(); });
    connect(Sucursal, &QCheckBox::toggled, this, [this] { Sucursal_Click(); });
    connect(CentroCosto, &QCheckBox::toggled, this, [this] { CentroCosto_Click(); });
    connect(Seccion, &QCheckBox::toggled, this, [this] { Seccion_Click(); });
    connect(btActualizar, &QPushButton::clicked, this, &frmCat_CuentasData::btActualizar_Click);
    connect(btRegresar, &QPushButton::clicked, this, &frmCat_CuentasData::btRegresar_Click);
}

void frmCat_CuentasData::Form_Load()
{
    try {
        // Type rows come in IdTipoCuenta order; a database error is shown, and the form still
        // opens.
        LlenarCombo(*IdTipoCuenta, QStringLiteral("TipoCuenta"), QStringLiteral("IdTipoCuenta"),
                    QStringLiteral("Select IdTipoCuenta, TipoCuenta From ContaTiposCuentas Order By IdTipoCuenta"),
                    false, QString(), QString());
    } catch (const DbError& e) {
        MsgError(e.message());
    }
}

void frmCat_CuentasData::Form_Activate()
{
    IdCuenta->setFocus();
    // A configured length of zero or less leaves the field practically unlimited at 32767.
    IdCuenta->setMaxLength(ContaLargoCuentas > 0 ? ContaLargoCuentas : 32767);
    if (!EsNuevo) {
        // An existing account's code is fixed; only its data can change.
        IdCuenta->setReadOnly(true);
        lblFormato->setText(FormatoCuenta(IdCuenta->text()));
        // Loaded once per opening: coming back to the window keeps what was typed.
        if (PrimeraVez) {
            PrimeraVez = false;
            CargarCuenta();
        }
    }
}

void frmCat_CuentasData::Form_Unload(bool& Cancel)
{
    (void)Cancel;
    if (isLoaded<frmCat_Cuentas>())
        returnTo(&form<frmCat_Cuentas>());
}

bool frmCat_CuentasData::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving the code field for another control of the form is its
    // validation; a window switch, a message box or "Salir" is not.
    if (watched == IdCuenta && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && isVisible()
            && QApplication::focusWidget() != btRegresar)
            IdCuenta_Validate();
    }
    // The event always goes on to Form's own filter; validation never consumes it.
    return Form::eventFilter(watched, event);
}

void frmCat_CuentasData::IdCuenta_KeyPress(int& KeyAscii) { SoloEnteros(KeyAscii); }

void frmCat_CuentasData::IdCuenta_Validate()
{
    // The masked code is refreshed before the database check, so the label shows the code that was
    // asked about.
    lblFormato->setText(FormatoCuenta(IdCuenta->text()));
    ValidarCuentaMayor();
}

// Tag holds the type id from column 1; btActualizar_Click reads the type only from Tag.
void frmCat_CuentasData::IdTipoCuenta_ItemChange() { IdTipoCuenta->Tag = IdTipoCuenta->columnText(1); }

void frmCat_CuentasData::mostrarTipo(const QString& idTipo)
{
    // The last row whose column 1 equals the id wins. With no match the combo is set to row -1,
    // but Tag still takes the id, so a save sends the loaded type even when the list lacks it.
    int found = -1;
    for (int r = 0; r < IdTipoCuenta->rowCount(); ++r)
        if (IdTipoCuenta->text(r, 1) == idTipo)
            found = r;
    IdTipoCuenta->setRow(found);
    IdTipoCuenta->Tag = idTipo;
}

void frmCat_CuentasData::Suma_Click()
{
    // Checking Totalizadora clears and disables Diario and the three required-entry flags;
    // unchecking it enables them again.
    const bool suma = Suma->isChecked();
    for (QCheckBox* box : {Diario, Sucursal, CentroCosto, Seccion}) {
        if (suma)
            box->setChecked(false);
        box->setEnabled(!suma);
    }
}

void frmCat_CuentasData::Diario_Click()
{
    // Diario and Totalizadora exclude each other: turning Diario on clears and disables the
    // summary box.
    if (Diario->isChecked()) {
        Suma->setEnabled(false);
        Suma->setChecked(false);
    } else {
        Suma->setEnabled(true);
        aplicarBloqueo(); // the lock outlasts the flag rules
    }
}

void frmCat_CuentasData::Sucursal_Click()
{
    // The three flags nest, with Seccion needing CentroCosto and CentroCosto needing Sucursal, so
    // clearing Sucursal clears the two below it.
    if (!Sucursal->isChecked()) {
        CentroCosto->setChecked(false);
        Seccion->setChecked(false);
    }
}

void frmCat_CuentasData::CentroCosto_Click()
{
    // Checking pulls Sucursal on, and clearing pushes Seccion off, which keeps the chain intact.
    if (CentroCosto->isChecked())
        Sucursal->setChecked(true);
    else
        Seccion->setChecked(false);
}

void frmCat_CuentasData::Seccion_Click()
{
    // Checking Seccion turns on both levels above it; each setChecked fires that box's own
    // handler, which finds nothing more to change.
    if (Seccion->isChecked()) {
        Sucursal->setChecked(true);
        CentroCosto->setChecked(true);
    }
}

void frmCat_CuentasData::CargarCuenta()
{
    const QString sql = QStringLiteral("Exec juvGetContaCuentas @Opcion='02', @IdCuenta='")
        + textValue(IdCuenta->text()) + QStringLiteral("'");
    ConSentenciaMostrando(sql, [this](platform::db::Recordset& rs) {
        // With no row, the message is shown and the form keeps its empty fields.
        if (rs.eof()) {
            MsgError(QStringLiteral("La cuenta ") + FormatoCuenta(IdCuenta->text())
                     + QStringLiteral(" ya no existe en el catalogo."));
            return;
        }
        Cuenta->setText(TextoCampo(rs, QStringLiteral("Cuenta")));
        mostrarTipo(TextoCampo(rs, QStringLiteral("IdTipoCuenta")));
        const auto marcar = [&](QCheckBox* box, const char* campo) {
            box->setChecked(TextoCampo(rs, QString::fromLatin1(campo)) == QStringLiteral("S"));
        };
        marcar(Diario, "Diario");
        marcar(Suma, "Suma");
        marcar(Presupuesto, "Presupuesto");
        marcar(Sucursal, "Sucursal");
        marcar(CentroCosto, "CentroCosto");
        marcar(Seccion, "Seccion");
        IdUsuarioCrea->setText(TextoCampo(rs, QStringLiteral("IdUsuarioCrea")));
        FechaCrea->setText(fechaHora(rs.field(QStringLiteral("FechaCrea"))));
        IdUsuarioModifica->setText(TextoCampo(rs, QStringLiteral("IdUsuarioModifica")));
        FechaModifica->setText(fechaHora(rs.field(QStringLiteral("FechaModifica"))));
        // The Modifica value from the database feeds aplicarBloqueo, and only "N" locks.
        Modifica = TextoCampo(rs, QStringLiteral("Modifica"));
        // toggled fires only on a change, so the flag rules run once more here to set the enabled
        // states from the loaded values, with the lock applied last.
        Suma_Click();
        Diario_Click();
        aplicarBloqueo();
    });
}

void frmCat_CuentasData::aplicarBloqueo()
{
    // New accounts, and any Modifica other than "N", stay unlocked.
    if (EsNuevo || Modifica != QStringLiteral("N"))
        return;
    Suma->setEnabled(false);
    // A locked summary account also keeps its dependent flags disabled; a locked non-summary one
    // only loses the summary box.
    if (Suma->isChecked())
        for (QCheckBox* box : {Diario, Sucursal, CentroCosto, Seccion})
            box->setEnabled(false);
}

bool frmCat_CuentasData::ValidarCuentaMayor()
{
    QString valida;
    const QString sql = QStringLiteral("Exec juvSetContaCuentas @Opcion='07', @IdCuenta='")
        + textValue(IdCuenta->text()) + QStringLiteral("'");
    const bool leido = ConSentenciaMostrando(sql, [&](platform::db::Recordset& rs) {
        // Only the current row's CuentaValida is read.
        valida = TextoCampo(rs, QStringLiteral("CuentaValida"));
        if (valida == QStringLiteral("S")) {
            // For "S", the type comes from the account above and is locked, lblMayor shows that
            // account's code and name, and the summary and diary boxes are enabled again.
            mostrarTipo(TextoCampo(rs, QStringLiteral("IdTipoCuenta")));
            IdTipoCuenta->setEnabled(false);
            lblMayor->setText(TextoCampo(rs, QStringLiteral("IdCuenta")) + QStringLiteral(" - ")
                              + TextoCampo(rs, QStringLiteral("Cuenta")));
            Suma->setEnabled(true);
            Diario->setEnabled(true);
        }
    });
    if (!leido)
        return false;
    if (valida == QStringLiteral("S")) {
        // The lock of an account with children or ranges holds beyond its loading.
        aplicarBloqueo();
        return true;
    }
    // For "M", the type is chosen freely, Diario is disabled, and the account is forced to be a
    // summary one.
    if (valida == QStringLiteral("M")) {
        IdTipoCuenta->setEnabled(true);
        Diario->setEnabled(false);
        Suma->setChecked(true);
        Suma->setEnabled(false);
        return true;
    }
    // For "N", the message explains that the account above must exist first; any other answer
    // returns false without a message.
    if (valida == QStringLiteral("N"))
        MsgError(QStringLiteral("No existe una cuenta para mayorizar el codigo generado, debe generar primero la "
                                "cuenta de mayor"));
    return false;
}

void frmCat_CuentasData::btActualizar_Click()
{
    // The code must have exactly ContaLargoCuentas characters: with a length of 8, a 4-digit code
    // is refused.
    if (IdCuenta->text().size() != ContaLargoCuentas) {
        MsgError(QStringLiteral("El tamaño de la cuenta debe ser de ") + QString::number(ContaLargoCuentas)
                 + QStringLiteral(" Caracteres"));
        return;
    }
    if (Cuenta->text().size() < 3) {
        MsgError(QStringLiteral("El nombre de la cuenta debe ser mayor o igual a 3 caracteres"));
        return;
    }
    // A Tag that reads as 0 means no type was chosen, and it stops the save.
    const double tipo = ValorNumerico(IdTipoCuenta->Tag);
    if (tipo == 0) {
        dialogs().message(QStringLiteral("Debe seleccionar un tipo de cuenta"), Icon::None, Buttons::Ok,
                          programTitle());
        return;
    }
    // The account above is checked again here, since the focus-out check is skipped for window
    // switches, popups and hidden forms.
    if (!ValidarCuentaMayor())
        return;

    QString sql;
    // '01' is sent for a new account and '02' for an existing one; a DbError while composing the
    // statement is shown and nothing is sent.
    try {
        sql = (EsNuevo ? QStringLiteral("Exec juvSetContaCuentas @Opcion='01'")
                       : QStringLiteral("Exec juvSetContaCuentas @Opcion='02'"))
            + QStringLiteral(",@IdCuenta='") + textValue(IdCuenta->text()) + QStringLiteral("'")
            + QStringLiteral(",@Cuenta='") + textValue(Cuenta->text()) + QStringLiteral("'")
            + QStringLiteral(",@IdTipoCuenta=") + platform::db::numberValue(tipo)
            + QStringLiteral(",@Suma='") + sn(Suma) + QStringLiteral("'") + QStringLiteral(",@Diario='") + sn(Diario)
            + QStringLiteral("'") + QStringLiteral(",@Sucursal='") + sn(Sucursal) + QStringLiteral("'")
            + QStringLiteral(",@CentroCosto='") + sn(CentroCosto) + QStringLiteral("'")
            + QStringLiteral(",@Seccion='") + sn(Seccion) + QStringLiteral("'") + QStringLiteral(",@Presupuesto='")
            + sn(Presupuesto) + QStringLiteral("'") + QStringLiteral(",@IdUsuario='") + textValue(IdUsuario)
            + QStringLiteral("'");
    } catch (const DbError& e) {
        MsgError(e.message());
        return;
    }
    // If the write fails, the form stays open with what was typed.
    if (!EjecutarConError(sql))
        return;
    // The list reloads before this form closes, and it keeps its current row.
    if (isLoaded<frmCat_Cuentas>())
        form<frmCat_Cuentas>().GetCuentasCat();
    Unload();
}

void frmCat_CuentasData::btRegresar_Click() { Unload(); }
