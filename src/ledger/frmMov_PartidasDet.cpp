/*
 * Enters or changes one line of a journal entry: the account is checked against the database,
 * which also says which of branch, cost centre and section the line must name; the three
 * drop-downs are chained, each choice reloading the lists below it. Focus leaving the account or
 * an amount runs its validation through eventFilter. "Grabar" checks everything again, saves the
 * line with juvSetContaDiario, has the entry form reload its lines and totals, and closes; closing
 * always hands control back to the entry form when that is loaded.
 */
#include "frmMov_PartidasDet.h"

#include "frmMov_PartidasData.h"

#include "lookups/Consultas.h"
#include "shell/FuncionesDB.h"

#include "platform/locale/Locale.h"
#include "platform/ui/AmountInput.h"
#include "platform/ui/Keys.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QSignalBlocker>

using namespace platform::ui;
using platform::db::numberValue;
using platform::db::Recordset;
using platform::db::textValue;

frmMov_PartidasDet::frmMov_PartidasDet()
{
    setWindowTitle(QStringLiteral("Ingreso de Lineas en Partida Contable"));
    resize(520, 300);
    auto* layout = new QGridLayout(this);
    IdCuenta = new MaskedEdit(this);
    IdCuenta->setMinimumWidth(140);
    Cuenta = new QLabel(this);
    IdSucursal = new MultiCombo(this);
    IdCentroCosto = new MultiCombo(this);
    IdSeccion = new MultiCombo(this);
    lSucursal = new EtiquetaConTag(QStringLiteral("Sucursal:"), this);
    lCentroCosto = new EtiquetaConTag(QStringLiteral("Centro Costo:"), this);
    lSeccion = new EtiquetaConTag(QStringLiteral("Seccion:"), this);
    Debe = new QLineEdit(this);
    Haber = new QLineEdit(this);
    // The amounts are limited to 25 characters and right-aligned.
    for (QLineEdit* monto : {Debe, Haber}) {
        monto->setMaxLength(25);
        monto->setAlignment(Qt::AlignRight);
        monto->setMaximumWidth(160);
    }
    btActualizar = new QPushButton(QStringLiteral("Grabar"), this);
    btRegresar = new QPushButton(QStringLiteral("Salir"), this);

    layout->addWidget(new QLabel(QStringLiteral("Cuenta:"), this), 0, 0);
    layout->addWidget(IdCuenta, 0, 1, Qt::AlignLeft);
    layout->addWidget(Cuenta, 1, 1);
    layout->addWidget(lSucursal, 2, 0);
    layout->addWidget(IdSucursal, 2, 1);
    layout->addWidget(lCentroCosto, 3, 0);
    layout->addWidget(IdCentroCosto, 3, 1);
    layout->addWidget(lSeccion, 4, 0);
    layout->addWidget(IdSeccion, 4, 1);
    auto* montos = new QLabel(QStringLiteral("Montos:"), this);
    QFont negrita = montos->font();
    negrita.setBold(true);
    montos->setFont(negrita);
    layout->addWidget(montos, 5, 0);
    layout->addWidget(new QLabel(QStringLiteral("Debe:"), this), 6, 0);
    layout->addWidget(Debe, 6, 1, Qt::AlignLeft);
    layout->addWidget(new QLabel(QStringLiteral("Haber:"), this), 7, 0);
    layout->addWidget(Haber, 7, 1, Qt::AlignLeft);
    layout->addLayout(buttonRow({btActualizar, btRegresar}), 8, 0, 1, 2);
    layout->setColumnStretch(1, 1);

    installKeyPreview(this);
    // F1 or a double-click in the account field opens the account lookup (query type 2), and this
    // dialog is disabled while the lookup is open.
    InstalarConsultaCuentas(*this, *IdCuenta, 2, true);
    for (QLineEdit* monto : {Debe, Haber}) {
        installSelectOnFocus(monto);
        // Each keystroke goes through SoloNumeros and then UnSoloPunto, which is given the field's
        // current text.
        installKeyFilter(monto, [monto](QWidget*, int& KeyAscii) {
            SoloNumeros(KeyAscii);
            UnSoloPunto(monto->text(), KeyAscii);
        });
        installAmountInput(monto);
        // With this dialog as their filter, the focus-out of both amounts, and of the account
        // below, reaches eventFilter.
        monto->installEventFilter(this);
    }
    IdCuenta->installEventFilter(this);
    // Only a real row runs the handler; a row of -1 (no row selected) is ignored.
    connect(IdSucursal, &MultiCombo::rowChanged, this, [this](int row) {
        if (row >= 0)
            IdSucursal_ItemChange();
    });
    connect(IdCentroCosto, &MultiCombo::rowChanged, this, [this](int row) {
        if (row >= 0)
            IdCentroCosto_ItemChange();
    });
    connect(IdSeccion, &MultiCombo::rowChanged, this, [this](int row) {
        if (row >= 0)
            IdSeccion_ItemChange();
    });
    connect(btActualizar, &QPushButton::clicked, this, &frmMov_PartidasDet::btActualizar_Click);
    connect(btRegresar, &QPushButton::clicked, this, &frmMov_PartidasDet::btRegresar_Click);
}

void frmMov_PartidasDet::Form_Load()
{
    IdCuenta->setMask(ContaFormatoCuentas);
    // Only the branches are loaded here; cost centres and sections wait until a branch and a
    // centre have codes.
    llenar(*IdSucursal, QStringLiteral("Sucursal"), QStringLiteral("IdSucursal"),
           QStringLiteral("Exec juvGetContaSucursales @Opcion='03'"));
    // Reset so the next activation restores the dependent lists of a line handed over by the entry
    // form.
    PrimeraVez = true;
}

bool frmMov_PartidasDet::llenar(MultiCombo& Combo, const QString& CampoTexto, const QString& CampoCodigo,
                                const QString& SQL)
{
    try {
        LlenarCombo(Combo, CampoTexto, CampoCodigo, SQL, false, QString(), QString());
        return true;
    } catch (const platform::db::DbError& e) {
        // A database error is shown and reported as false instead of propagating.
        MsgError(e.message());
        return false;
    }
}

void frmMov_PartidasDet::llenarCentros()
{
    llenar(*IdCentroCosto, QStringLiteral("CentroCosto"), QStringLiteral("IdCentroCosto"),
           QStringLiteral("Exec juvGetContaCentroCosto @Opcion='03', @IdSucursal='") + textValue(IdSucursal->Tag)
               + QStringLiteral("'"));
}

void frmMov_PartidasDet::llenarSecciones()
{
    llenar(*IdSeccion, QStringLiteral("Seccion"), QStringLiteral("IdSeccion"),
           QStringLiteral("Exec juvGetContaSecciones @Opcion = '03', @IdSucursal='") + textValue(IdSucursal->Tag)
               + QStringLiteral("', @IdCentroCosto='") + textValue(IdCentroCosto->Tag) + QStringLiteral("'"));
}

void frmMov_PartidasDet::PonerEnCombo(MultiCombo& Combo, const QString& Codigo, const QString& Texto)
{
    // Every row is scanned, so when a code appears twice the last matching row is chosen.
    int fila = -1;
    for (int r = 0; r < Combo.rowCount(); ++r)
        if (Combo.text(r, 1) == Codigo)
            fila = r;
    // A code missing from the list is added as a new row {name, code}, so an existing line still
    // shows its choice; an empty code leaves the row at -1, with no selection.
    if (fila < 0 && !Codigo.isEmpty()) {
        Combo.addRow({Texto, Codigo});
        fila = Combo.rowCount() - 1;
    }
    // Blocked so the change handler does not run, since it would reload the lists below and, for a
    // branch, clear the sections.
    const QSignalBlocker bloqueo(&Combo);
    Combo.setRow(fila);
    Combo.Tag = Codigo;
}

void frmMov_PartidasDet::Form_Activate()
{
    if (!PrimeraVez)
        return;
    PrimeraVez = false;
    // An existing line: the lists of its branch and cost centre, its choices kept.
    if (!IdSucursal->Tag.isEmpty()) {
        // The code and name are kept before the reload because refilling the list would lose them.
        const QString tag = IdCentroCosto->Tag, texto = IdCentroCosto->currentText();
        llenarCentros();
        PonerEnCombo(*IdCentroCosto, tag, texto);
    }
    // Sections come after centres because their query needs the cost centre's code; for example, a
    // line with a branch but no centre gets the centres list and no sections.
    if (!IdCentroCosto->Tag.isEmpty()) {
        const QString tag = IdSeccion->Tag, texto = IdSeccion->currentText();
        llenarSecciones();
        PonerEnCombo(*IdSeccion, tag, texto);
    }
}

void frmMov_PartidasDet::Form_Unload(bool& /*Cancel*/)
{
    if (isLoaded<frmMov_PartidasData>())
        returnTo(&form<frmMov_PartidasData>());
}

bool frmMov_PartidasDet::ValidarCuenta()
{
    // The mask's formatting is removed (QuitarFormato) before the code is sent.
    const QString sql = QStringLiteral("Exec juvGetContaCuentas @Opcion='06', @IdCuenta='")
        + textValue(QuitarFormato(IdCuenta->maskedText())) + QStringLiteral("'");
    bool encontrada = false;
    // Only the first row is read: the account's name and its three flags, kept in the labels' Tags
    // for btActualizar_Click.
    const bool ok = ConSentenciaMostrando(sql, [&](Recordset& rs) {
        if (rs.eof())
            return;
        encontrada = true;
        Cuenta->setText(TextoCampo(rs, QStringLiteral("Cuenta")));
        lSucursal->Tag = TextoCampo(rs, QStringLiteral("Sucursal"));
        lCentroCosto->Tag = TextoCampo(rs, QStringLiteral("CentroCosto"));
        lSeccion->Tag = TextoCampo(rs, QStringLiteral("Seccion"));
    });
    if (!ok)
        return true;
    if (!encontrada) {
        MsgError(QStringLiteral("Cuenta Invalida"));
        return true;
    }
    return false;
}

void frmMov_PartidasDet::IdCuenta_Validate()
{
    // Focus goes back to the account so the user stays on it.
    if (ValidarCuenta())
        IdCuenta->setFocus();
}

void frmMov_PartidasDet::IdSucursal_ItemChange()
{
    // Column 1 holds the code and column 0 the name, as PonerEnCombo adds them.
    IdSucursal->Tag = IdSucursal->columnText(1);
    llenarCentros();
    // The sections listed belong to the branch chosen before.
    IdSeccion->reset();
}

void frmMov_PartidasDet::IdCentroCosto_ItemChange()
{
    IdCentroCosto->Tag = IdCentroCosto->columnText(1);
    llenarSecciones();
}

void frmMov_PartidasDet::IdSeccion_ItemChange() { IdSeccion->Tag = IdSeccion->columnText(1); }

void frmMov_PartidasDet::Debe_Validate()
{
    const double valor = ValorNumerico(Debe->text());
    // A positive debit is reformatted and the credit set to zero, so the line carries one side;
    // zero or a negative value leaves both fields as typed.
    if (valor > 0) {
        Debe->setText(platform::formatAmount(valor));
        Haber->setText(QStringLiteral("0.00"));
    }
}

void frmMov_PartidasDet::Haber_Validate()
{
    const double valor = ValorNumerico(Haber->text());
    if (valor > 0) {
        Haber->setText(platform::formatAmount(valor));
        Debe->setText(QStringLiteral("0.00"));
    }
}

void frmMov_PartidasDet::btActualizar_Click()
{
    // The account is checked again so that the flags tested below belong to the account now typed,
    // not one validated earlier.
    if (ValidarCuenta())
        return;
    if (lSucursal->Tag == QLatin1String("S") && IdSucursal->Tag.isEmpty()) {
        MsgError(QStringLiteral("La sucursal es obligatoria en esta cuenta"));
        return;
    }
    if (lCentroCosto->Tag == QLatin1String("S") && IdCentroCosto->Tag.isEmpty()) {
        MsgError(QStringLiteral("El centdo de costo es obligatorio en esta cuenta"));
        return;
    }
    if (lSeccion->Tag == QLatin1String("S") && IdSeccion->Tag.isEmpty()) {
        MsgError(QStringLiteral("La seccion es obligatoria en esta cuenta"));
        return;
    }
    const double debe = ValorNumerico(Debe->text());
    const double haber = ValorNumerico(Haber->text());
    // At least one side must be non-zero.
    if (debe == 0 && haber == 0) {
        MsgError(QStringLiteral("Debe Ingresar un valor en el debe o el haber"));
        return;
    }
    frmMov_PartidasData& partida = form<frmMov_PartidasData>();
    const bool saved = EjecutarMostrando([&] {
        // Because + binds tighter than ?:, the @IdTabla part belongs only to the change ('04'),
        // which takes the line's id from this form's Tag; a new line ('03') sends none.
        QString sql = EsNuevaLinea ? QStringLiteral("Exec juvSetContaDiario @Opcion='03'")
                                   : QStringLiteral("Exec juvSetContaDiario @Opcion='04'") + QStringLiteral(",@IdTabla=")
                + numberValue(ValorNumerico(Tag));
        // The entry's number comes from the entry form's IdDiario field.
        return sql + QStringLiteral(",@IdDiario=") + numberValue(partida.IdDiario->text())
            + QStringLiteral(",@IdCuenta='") + textValue(QuitarFormato(IdCuenta->maskedText())) + QStringLiteral("'")
            + QStringLiteral(",@IdSucursal='") + textValue(IdSucursal->Tag) + QStringLiteral("'")
            + QStringLiteral(",@IdCentroCosto='") + textValue(IdCentroCosto->Tag) + QStringLiteral("'")
            + QStringLiteral(",@IdSeccion='") + textValue(IdSeccion->Tag) + QStringLiteral("'")
            + QStringLiteral(",@Debe=") + numberValue(debe) + QStringLiteral(",@Haber=") + numberValue(haber);
    });
    if (!saved)
        return;
    // Reloaded before unloading, so the entry form shows the saved line and its totals when it
    // gets control back.
    partida.GetDiarioDet();
    Unload();
}

void frmMov_PartidasDet::btRegresar_Click() { Unload(); }

bool frmMov_PartidasDet::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving a field for another control of the dialog is its validation; a
    // window switch, a message box, the lookup or "Salir" is not, and "Grabar"
    // checks the account itself (the message would show twice).
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // During FocusOut this is already the widget receiving focus, which is what decides
        // whether to validate.
        QWidget* destino = QApplication::focusWidget();
        const bool validar = reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && isVisible()
            && isEnabled() && destino && destino->window() == this && destino != btRegresar
            && !(watched == IdCuenta && destino == btActualizar);
        if (validar && watched == IdCuenta)
            IdCuenta_Validate();
        else if (validar && watched == Debe)
            Debe_Validate();
        else if (validar && watched == Haber)
            Haber_Validate();
    }
    // The event is passed on in every case, so validation never consumes it.
    return Form::eventFilter(watched, event);
}
