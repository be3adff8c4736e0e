/*
 * Edits one journal entry: a header with number, type, date and detail above a grid of its lines
 * and their debit and credit totals. Form_Load fills the type list and, for a new entry, takes the
 * next number; the first Form_Activate then reads the lines. Keys reach the form through an
 * application-wide event filter: Insert saves the header and opens the line form for a new line,
 * Enter opens the current line, and Delete removes it. Each successful header save clears EsNuevo,
 * so later saves send option '02'.
 */
#include "frmMov_PartidasData.h"

#include "arPartida.h"
#include "frmMov_PartidasCon.h"
#include "frmMov_PartidasDet.h"

#include "Catalogos.h"
#include "shell/FuncionesDB.h"

#include "platform/locale/Locale.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Fields.h"

#include <QApplication>
#include <QDate>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cmath>
#include <vector>

using namespace platform::ui;
using platform::db::numberValue;
using platform::db::Recordset;
using platform::db::textValue;

namespace {

constexpr int KeyInsert = 45;
constexpr int KeyDelete = 46;

// A column's total, exact to the ten-thousandth: summed as an integer wide
// enough for any number of lines at the most one line may hold. A value no
// amount can reach is added apart rather than converted.
class Suma {
public:
    void sumar(double monto)
    {
        // For example, 0.1 and 0.2 scale to 1000 and 2000 and sum to 3000, which valor turns into
        // 0.3 rather than the double sum 0.30000000000000004.
        const double escalado = std::round(monto * 10000);
        // Below 1e24 per line, the __int128 (up to about 1.7e38) holds the sum of about 1.7e14
        // such lines. NaN and infinities fail this test and go to resto_.
        if (std::fabs(escalado) < 1e24)
            diezmilesimos_ += static_cast<__int128>(escalado);
        else
            resto_ += monto;
    }
    double valor() const { return static_cast<double>(diezmilesimos_) / 10000 + resto_; }

private:
    __int128 diezmilesimos_ = 0;
    double resto_ = 0;
};

} // namespace

frmMov_PartidasData::frmMov_PartidasData()
{
    setWindowTitle(QStringLiteral("Ingreso de Partidas Contables"));
    resize(900, 520);
    auto* layout = new QVBoxLayout(this);
    auto* encabezado = new QGridLayout;
    IdDiario = new QLineEdit(this);
    IdDiario->setReadOnly(true);
    IdDiario->setFocusPolicy(Qt::NoFocus);
    IdDiario->setAlignment(Qt::AlignRight);
    IdDiario->setMaximumWidth(120);
    fitText(IdDiario, QStringLiteral("8888888888")); // the number whole, however small the form
    IdTipoPartida = new MultiCombo(this);
    IdTipoPartida->setMinimumWidth(220);
    Fecha = new MaskedEdit(this);
    Fecha->setMask(QStringLiteral("99-99-9999"));
    Fecha->setMaximumWidth(120);
    Detalle = new QLineEdit(this);
    encabezado->addWidget(new QLabel(QStringLiteral("Numero Interno:"), this), 0, 0);
    encabezado->addWidget(IdDiario, 0, 1, Qt::AlignLeft);
    encabezado->addWidget(new QLabel(QStringLiteral("Tipo:"), this), 0, 2);
    encabezado->addWidget(IdTipoPartida, 0, 3, Qt::AlignLeft);
    encabezado->addWidget(new QLabel(QStringLiteral("Fecha (dd-mm-aaaa):"), this), 1, 0);
    encabezado->addWidget(Fecha, 1, 1, Qt::AlignLeft);
    encabezado->addWidget(new QLabel(QStringLiteral("Detalle:"), this), 2, 0);
    encabezado->addWidget(Detalle, 2, 1, 1, 3);
    encabezado->setColumnStretch(3, 1);
    layout->addLayout(encabezado);

    vsData = new Grid(this);
    vsData->setCols(13);
    const char* const titulos[] = {"IdTabla", "IdSucursal", "Sucursal", "IdCentroCosto", "Centro de Costo", "IdSeccion",
                                   "Seccion", "Codigo", "Cuenta", "Centro de Costo", "Debe", "Haber"};
    for (int c = 1; c <= 12; ++c)
        vsData->setTextMatrix(0, c, QString::fromLatin1(titulos[c - 1]));
    // Columns 0 to 6 are hidden: the untitled column 0 plus IdTabla through IdSeccion.
    // vsData_KeyPress and vsData_KeyUp still read them, above all IdTabla in column 1.
    for (int c = 1; c <= 7; ++c)
        vsData->setColumnHidden(c - 1, true);
    // Columns 11 and 12 are Debe and Haber.
    for (const int c : {11, 12})
        vsData->setColumnAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    // The grid starts with only the title row.
    vsData->setRows(1);
    layout->addWidget(vsData, 1);
    lTeclas = new QLabel(QStringLiteral("[Ins] - Agregar Linea    [Enter] Modificar Linea     [Del] Eliminar Linea"), this);
    layout->addWidget(lTeclas);
    btActualizar = new QPushButton(QStringLiteral("Actualizar"), this);
    btRegresar = new QPushButton(QStringLiteral("Salir"), this);
    layout->addLayout(buttonRow({btActualizar, btRegresar}));

    // A row below 0 means no selection, and Tag then keeps its code. MostrarTipo blocks this
    // signal while it sets the row itself.
    connect(IdTipoPartida, &MultiCombo::rowChanged, this, [this](int row) {
        if (row >= 0)
            IdTipoPartida_ItemChange();
    });
    connect(btActualizar, &QPushButton::clicked, this, &frmMov_PartidasData::btActualizar_Click);
    connect(btRegresar, &QPushButton::clicked, this, &frmMov_PartidasData::btRegresar_Click);
    // The form sees its controls' keys and focus changes first: the Insert key
    // works whichever control has the focus.
    qApp->installEventFilter(this);
}

// This undoes the installEventFilter call made in the constructor.
frmMov_PartidasData::~frmMov_PartidasData() { qApp->removeEventFilter(this); }

void frmMov_PartidasData::Form_Load()
{
    // PrimeraVez makes Form_Activate read the lines once per load rather than at every activation.
    PrimeraVez = true;
    // Tag holds the chosen type's code. Clearing it means the entry has no type until MostrarTipo
    // or a selection sets one, and Form_KeyUp refuses new lines while it is empty.
    IdTipoPartida->Tag.clear();
    LlenarTiposPartida(*IdTipoPartida);
    if (EsNuevo) {
        // If no number can be taken, the message is shown and IdDiario is not set. The list form's
        // "N" then finds tieneNumero false and unloads this form.
        try {
            IdDiario->setText(QString::number(GetCorrelativo(QStringLiteral("PACON"))));
        } catch (const platform::db::DbError& e) {
            MsgError(e.message());
        }
        vsData->setRows(1);
        vsData->autoSize();
    }
    // The totals start at zero; GetDiarioDet sets them from the lines it reads.
    TotalDebe = 0;
    TotalHaber = 0;
}

void frmMov_PartidasData::Form_Activate()
{
    if (!PrimeraVez)
        return;
    // Activation comes after the list form has filled IdDiario and the other fields for an
    // existing entry, so the lines are read for the right number.
    GetDiarioDet();
    PrimeraVez = false;
}

void frmMov_PartidasData::Form_Unload(bool& Cancel)
{
    // A refused save is shown and the form stays open with what was typed,
    // to be mended; only the user's own word leaves it unsaved (a database
    // out of reach would otherwise hold the user here). An entry without a
    // number was never opened: nothing to save, the list unchanged.
    const bool abierta = tieneNumero();
    if (abierta && !GrabarEncabezado()
        && !askYesNo(QStringLiteral("La partida no se pudo guardar. ¿Desea salir sin guardar los cambios?"),
                     QStringLiteral("Salir sin guardar?"))) {
        Cancel = true;
        return;
    }
    // The list is reloaded only if a numbered entry was open, so closing a new entry that never
    // got a number leaves the list as it was.
    if (isLoaded<frmMov_PartidasCon>()) {
        frmMov_PartidasCon& lista = form<frmMov_PartidasCon>();
        if (abierta)
            lista.GetDiarioEnc();
        returnTo(&lista);
    }
}

// An empty IdDiario means Form_Load took no number. Form_Unload then saves nothing.
bool frmMov_PartidasData::tieneNumero() const { return !IdDiario->text().isEmpty(); }

void frmMov_PartidasData::MostrarTipo(const QString& Codigo, const QString& Nombre)
{
    // The loop keeps the last row whose column 1 equals Codigo. A code not in the list is added as
    // a new row {Nombre, Codigo}; an empty code leaves the row at -1, meaning no selection.
    int fila = -1;
    for (int r = 0; r < IdTipoPartida->rowCount(); ++r)
        if (IdTipoPartida->text(r, 1) == Codigo)
            fila = r;
    if (fila < 0 && !Codigo.isEmpty()) {
        IdTipoPartida->addRow({Nombre, Codigo});
        fila = IdTipoPartida->rowCount() - 1;
    }
    // Blocking the signal keeps rowChanged from running IdTipoPartida_ItemChange; Tag is set to
    // Codigo directly instead.
    const QSignalBlocker bloqueo(IdTipoPartida);
    IdTipoPartida->setRow(fila);
    IdTipoPartida->Tag = Codigo;
}

// Column 1 of the selected row holds the code, the same layout MostrarTipo uses for the rows it
// adds.
void frmMov_PartidasData::IdTipoPartida_ItemChange() { IdTipoPartida->Tag = IdTipoPartida->columnText(1); }

bool frmMov_PartidasData::fechaValida() const
{
    // Only a real calendar date typed as dd-MM-yyyy passes; QDate rejects a day past the end of
    // its month.
    return QDate::fromString(Fecha->maskedText(), QStringLiteral("dd-MM-yyyy")).isValid();
}

QString frmMov_PartidasData::fechaSQL() const
{
    // Not a date: sent as typed, for the database to refuse with its message;
    // a mask with nothing typed in it is no date at all.
    const QDate fecha = QDate::fromString(Fecha->maskedText(), QStringLiteral("dd-MM-yyyy"));
    // A valid date is sent as yyyy-MM-dd.
    if (fecha.isValid())
        return fecha.toString(QStringLiteral("yyyy-MM-dd"));
    return QuitarFormato(Fecha->maskedText()).isEmpty() ? QString() : Fecha->maskedText();
}

// On failure the focus goes back to Fecha so the user can correct it there.
bool frmMov_PartidasData::Fecha_Validate()
{
    if (fechaValida())
        return true;
    MsgError(QStringLiteral("Fecha Invalida"));
    Fecha->setFocus();
    return false;
}

bool frmMov_PartidasData::GrabarEncabezado()
{
    // Only a header that reached the database makes later saves updates.
    if (!EjecutarMostrando([&] {
            // The header carries the number through numberValue and the texts through textValue.
            // The type goes as IdTipoPartida->Tag, the code, not the name shown in the combo.
            return (EsNuevo ? QStringLiteral("Exec juvSetContaDiario @Opcion = '01'")
                            : QStringLiteral("Exec juvSetContaDiario @Opcion = '02'"))
                + QStringLiteral(",@IdDiario = ") + numberValue(IdDiario->text()) + QStringLiteral(",@Fecha = '")
                + textValue(fechaSQL()) + QStringLiteral("'") + QStringLiteral(",@IdUsuario = '")
                + textValue(IdUsuario) + QStringLiteral("'") + QStringLiteral(",@Detalle = '")
                + textValue(Detalle->text()) + QStringLiteral("'") + QStringLiteral(",@IdTipoPartida = '")
                + textValue(IdTipoPartida->Tag) + QStringLiteral("'");
        }))
        return false;
    // From here on every save of this entry sends '02', so a later Insert, a posting or an unload
    // does not add the header a second time.
    EsNuevo = false;
    return true;
}

void frmMov_PartidasData::Form_KeyUp(int KeyCode)
{
    if (KeyCode != KeyInsert)
        return;
    // The checks run in order (posted entry, missing type, invalid date), and each one stops the
    // action before anything is saved.
    if (Contabilizada) {
        // The database's own words when a line of a posted entry is saved.
        MsgError(QStringLiteral("La partida %1 está contabilizada; no se puede modificar.").arg(IdDiario->text()));
        return;
    }
    if (IdTipoPartida->Tag.isEmpty()) {
        dialogs().message(QStringLiteral("Debe seleccionar un tipo de partida"), Icon::None, Buttons::Ok,
                          programTitle());
        return;
    }
    if (!fechaValida()) {
        MsgError(QStringLiteral("Fecha Invalida"));
        return;
    }
    // The header has to be in the database before a line is added to it. If the save fails, it
    // shows its message and no line form opens.
    if (!GrabarEncabezado())
        return;
    // EsNuevaLinea tells the line form to add a new line; vsData_KeyPress clears it so the line
    // form edits instead.
    EsNuevaLinea = true;
    openChild(*this, form<frmMov_PartidasDet>());
}

void frmMov_PartidasData::vsData_KeyPress(int KeyAscii)
{
    // 13 is the value eventFilter passes for Return or Enter in the grid.
    if (KeyAscii != 13)
        return;
    const int r = vsData->row();
    // Row 0 holds the titles, so a grid with fewer than two rows has no lines.
    if (r <= 0 || vsData->rows() < 2)
        return;
    EsNuevaLinea = false;
    // The blank row and the "Sumas..: " row that GetDiarioDet adds carry "0" in column 1, so Enter
    // on them does nothing.
    if (ValorNumerico(vsData->textMatrix(r, 1)) == 0)
        return;
    frmMov_PartidasDet& det = form<frmMov_PartidasDet>();
    // The line form receives the line's IdTabla in Tag, and grid columns 2 to 12 go into its
    // fields, skipping column 10.
    det.Tag = vsData->textMatrix(r, 1);
    det.PonerEnCombo(*det.IdSucursal, vsData->textMatrix(r, 2), vsData->textMatrix(r, 3));
    det.PonerEnCombo(*det.IdCentroCosto, vsData->textMatrix(r, 4), vsData->textMatrix(r, 5));
    det.PonerEnCombo(*det.IdSeccion, vsData->textMatrix(r, 6), vsData->textMatrix(r, 7));
    det.IdCuenta->setMaskedText(vsData->textMatrix(r, 8));
    det.Cuenta->setText(vsData->textMatrix(r, 9));
    det.Debe->setText(vsData->textMatrix(r, 11));
    det.Haber->setText(vsData->textMatrix(r, 12));
    openChild(*this, det);
}

void frmMov_PartidasData::vsData_KeyUp(int KeyCode)
{
    if (KeyCode != KeyDelete)
        return;
    const int r = vsData->row();
    // This is the same guard as for Enter: the title row, an empty grid and the "0" rows are
    // skipped.
    if (r < 1 || vsData->rows() < 2 || ValorNumerico(vsData->textMatrix(r, 1)) == 0)
        return;
    // Option '05' is sent with the line's IdTabla. On success the lines, and with them the totals,
    // are read again.
    if (EjecutarMostrando([&] {
            return QStringLiteral("Exec juvSetContaDiario @Opcion = '05', @IdTabla = ")
                + numberValue(vsData->textMatrix(r, 1));
        }))
        GetDiarioDet();
}

void frmMov_PartidasData::GetDiarioDet()
{
    // The cells fill grid columns 1 to 12 in order. Debe and Haber are also kept as numbers, so
    // the totals are summed from values and not from formatted text.
    struct Fila {
        QStringList celdas;
        double debe, haber;
    };
    std::vector<Fila> filas;
    QString sql;
    // If building the statement throws a DbError, its message is shown and the grid stays as it
    // was.
    try {
        sql = QStringLiteral("Exec juvGetContaDiario @Opcion = '02', @IdDiario=") + numberValue(IdDiario->text());
    } catch (const platform::db::DbError& e) {
        MsgError(e.message());
        return;
    }
    const bool ok = ConSentenciaMostrando(sql, [&](Recordset& rs) {
        for (; !rs.eof(); rs.moveNext()) {
            const double debe = ValorNumerico(rs.field(QStringLiteral("Debe")));
            const double haber = ValorNumerico(rs.field(QStringLiteral("Haber")));
            filas.push_back({{TextoCampo(rs, "IdTabla"), TextoCampo(rs, "IdSucursal"), TextoCampo(rs, "Sucursal"),
                              TextoCampo(rs, "IdCentroCosto"), TextoCampo(rs, "CentroCosto"), TextoCampo(rs, "IdSeccion"),
                              TextoCampo(rs, "Seccion"), FormatoCuenta(TextoCampo(rs, "IdCuenta")), TextoCampo(rs, "Cuenta"),
                              TextoCampo(rs, "CentroDeCosto"), platform::formatAmount(debe), platform::formatAmount(haber)},
                             debe, haber});
        }
    });
    // The grid is cleared only after a successful read, so a failed read leaves the old lines and
    // totals in place.
    if (!ok)
        return;
    Suma debe, haber;
    vsData->setRows(1);
    // agregar appends one row and writes the cells starting at column 1; a shorter list leaves the
    // remaining cells empty. It returns the new row's index.
    const auto agregar = [this](const QStringList& celdas) {
        const int r = vsData->rows();
        vsData->setRows(r + 1);
        for (int c = 1; c <= celdas.size(); ++c)
            vsData->setTextMatrix(r, c, celdas[c - 1]);
        return r;
    };
    for (const Fila& f : filas) {
        agregar(f.celdas);
        debe.sumar(f.debe);
        haber.sumar(f.haber);
    }
    TotalDebe = debe.valor();
    TotalHaber = haber.valor();
    // An entry with lines gets a blank row and then the totals row, both with "0" in column 1; an
    // entry with no lines shows neither. For example, Debe lines of 100.10 and 0.20 give TotalDebe
    // 100.3, which appears in column 11 of the totals row.
    if (!filas.empty()) {
        agregar({QStringLiteral("0")});
        const int r = agregar({QStringLiteral("0"), {}, {}, {}, {}, {}, {}, {}, QStringLiteral("Sumas..: "), {},
                               platform::formatAmount(TotalDebe), platform::formatAmount(TotalHaber)});
        for (int c = 9; c <= 12; ++c)
            vsData->setCellBold(r, c, true);
    }
    vsData->autoSize();
}

void frmMov_PartidasData::btActualizar_Click()
{
    // Permission is checked before the header save, so a user without permission changes nothing,
    // and posting runs only after both succeed.
    if (!PuedeActualizarPartidas() || !GrabarEncabezado())
        return;
    ActualizarPartida();
}

// The list form's "A" button uses this check as well. A DbError from the permission lookup counts
// as no permission, and its message is shown.
bool PuedeActualizarPartidas()
{
    try {
        return Permisos(QStringLiteral("ZO01"), IdUsuario, false, QString());
    } catch (const platform::db::DbError& e) {
        MsgError(e.message());
        return false;
    }
}

bool ActualizarPartidaDiario(const QString& IdDiario)
{
    // Option '07' is sent with the entry number and the user. The result says whether the
    // statement ran, and both forms check it before printing.
    return EjecutarConError([&] {
        return QStringLiteral("Exec juvSetContaDiario @Opcion = '07', @IdDiario=") + numberValue(IdDiario)
            + QStringLiteral(",@IdUsuario='") + textValue(IdUsuario) + QStringLiteral("'");
    });
}

void frmMov_PartidasData::ActualizarPartida()
{
    if (!ActualizarPartidaDiario(IdDiario->text()))
        return;
    // Unloading shows the list again: the preview opens after it, on top.
    const qint64 id = IdDiario->text().toLongLong();
    // Unload runs Form_Unload, which saves the header once more and reloads the list before the
    // print starts.
    Unload();
    ImprimirPartida(id);
}

void frmMov_PartidasData::btRegresar_Click() { Unload(); }

bool frmMov_PartidasData::eventFilter(QObject* watched, QEvent* event)
{
    // The filter sees events for every widget in the application. Only those in this form's window
    // are handled, so other windows keep their own Insert and Delete.
    if (event->type() == QEvent::KeyRelease && watched->isWidgetType()
        && static_cast<QWidget*>(watched)->window() == this) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The event is consumed so the focused control does not also act on Insert. Autorepeat
        // releases are ignored, so holding the key opens a single line form.
        if (key->key() == Qt::Key_Insert && !key->isAutoRepeat()) {
            Form_KeyUp(KeyInsert);
            return true;
        }
        // Delete is taken only in the grid, so it still deletes text in the header fields.
        if (watched == vsData && key->key() == Qt::Key_Delete) {
            vsData_KeyUp(KeyDelete);
            return true;
        }
    }
    // Enter is caught on key press in the grid and consumed, so the grid does not act on it as
    // well.
    if (watched == vsData && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            vsData_KeyPress(13);
            return true;
        }
    }
    // Leaving the date for another control of the form is its validation; a
    // window switch, a message box or "Salir" is not.
    if (watched == Fecha && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && isVisible()
            && QApplication::focusWidget() != btRegresar && QApplication::focusWidget() != nullptr)
            Fecha_Validate();
    }
    // Any event not handled above goes on to the base Form's filter.
    return Form::eventFilter(watched, event);
}
