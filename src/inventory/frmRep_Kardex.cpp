/*
 * Builds the kardex form, checks its article, warehouse and batch codes against the database, and
 * turns the boxes into one call of the costed kardex procedure. The code boxes open their lookups
 * through Consulta and are checked when the focus leaves them. A check that finds nothing empties
 * the code box and its name box. The presentation and batch ids live in their boxes' Tag, filled
 * by the lookups or by the batch check, and Sentencia reads them from there. Both buttons run
 * Comprobar first, then feed Sentencia to the shared report layout: Imprimir previews it, Excel
 * exports it.
 */
#include "frmRep_Kardex.h"

#include "drRep_Kardex_A.h"

#include "lookups/Consultas.h"
#include "lookups/zConsultas2.h"
#include "reports/ReportFrame.h"
#include "shell/Funciones.h"
#include "shell/FuncionesDB.h"
#include "shell/OpcionesMenu.h"

#include "platform/db/Statements.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ValidateOnLeave.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace platform::ui;
using platform::db::textValue;

namespace {

// A line edit owned by `parent` that takes at most `largo` characters; for example, the warehouse
// code stops at 5.
QLineEdit* caja(QWidget* parent, int largo)
{
    auto* c = new QLineEdit(parent);
    c->setMaxLength(largo);
    return c;
}

// A code checked against the database: the answer's `campo` into `nombre`,
// or both boxes emptied when no row comes.
void chequearCodigo(const QString& sql, QLineEdit& codigo, QLineEdit& nombre, const QString& campo)
{
    // An answer at eof means no row, so the typed code is unknown and both boxes go blank instead
    // of keeping a name left over from an earlier code.
    ConSentenciaMostrando(sql, [&](platform::db::Recordset& rs) {
        if (rs.eof()) {
            nombre.clear();
            codigo.clear();
        } else {
            nombre.setText(TextoCampo(rs, campo));
        }
    });
}

// One form row: the code box, then the name box taking the extra width; a null `b` gives the code
// box alone.
QHBoxLayout* fila(QWidget* a, QWidget* b)
{
    auto* l = new QHBoxLayout;
    l->addWidget(a);
    if (b)
        l->addWidget(b, 1);
    return l;
}

} // namespace

frmRep_Kardex::frmRep_Kardex()
{
    setWindowTitle(QStringLiteral("Kardex"));
    auto* layout = new QVBoxLayout(this);
    auto* campos = new QFormLayout;
    // Article and batch codes take 20 characters, the warehouse code 5, and the names and
    // presentation text 100.
    IDArticulo = caja(this, 20);
    Descripcion = caja(this, 100);
    IdPresentacion = caja(this, 100);
    IDBodega = caja(this, 5);
    IDBodega->setToolTip(QStringLiteral("Doble click para seleccionar bodega"));
    Bodega = caja(this, 100);
    IdLote = caja(this, 20);
    fInicial = SelectorFecha(this);
    fFinal = SelectorFecha(this);
    campos->addRow(QStringLiteral("ARTICULO:"), fila(IDArticulo, Descripcion));
    campos->addRow(QStringLiteral("PRESENTACION:"), IdPresentacion);
    campos->addRow(QStringLiteral("BODEGA:"), fila(IDBodega, Bodega));
    campos->addRow(QStringLiteral("LOTE:"), IdLote);
    campos->addRow(QStringLiteral("DEL:"), fInicial);
    campos->addRow(QStringLiteral("AL:"), fFinal);
    layout->addLayout(campos);
    // The blanks these hints describe pass through Sentencia as they are: an empty warehouse code,
    // or a presentation or batch id of 0.
    for (const char* nota : {"** DEJAR LA PRESENTACION EN BLANCO EQUIVALE A TODAS LAS PRESENTACIONES",
                             "** DEJAR LA BODEGA EN BLANCO EQUIVALE A TODAS LAS BODEGAS",
                             "** DEJAR EL LOTE EN BLANCO EQUIVALE A TODOS LOS LOTES"})
        layout->addWidget(new QLabel(QLatin1String(nota), this));
    cImprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    cExcel = new QPushButton(QStringLiteral("Excel"), this);
    cSalida = new QPushButton(QStringLiteral("Salida"), this);
    layout->addLayout(buttonRow({cImprimir, cExcel, cSalida}));

    installKeyPreview(this);
    // The box pointer is captured so that Consulta can tell which lookup to open.
    for (QLineEdit* c : {IDArticulo, IDBodega, IdLote, IdPresentacion})
        InstalarTeclaConsulta(*c, QEvent::KeyRelease, [this, c] { Consulta(c); });
    // The checks never keep the focus.
    installValidateOnLeave(IDArticulo, [this] { ChequearArticulo(); return true; }, {cSalida});
    installValidateOnLeave(IDBodega, [this] { ChequearBodega(); return true; }, {cSalida});
    installValidateOnLeave(IdLote, [this] { ChequearLote(); return true; }, {cSalida});
    // Batch numbers are kept upper case while typed. setText moves the cursor to the end, so its
    // position is saved and restored. setText does not emit textEdited, so the handler does not
    // call itself.
    connect(IdLote, &QLineEdit::textEdited, this, [this](const QString& texto) {
        const int cursor = IdLote->cursorPosition();
        IdLote->setText(texto.toUpper());
        IdLote->setCursorPosition(cursor);
    });
    // A presentation edited by hand, or another article, leaves no id behind
    // for the report to filter by.
    connect(IdPresentacion, &QLineEdit::textEdited, this, [this] { AsignarTag(IdPresentacion, QString()); });
    // textChanged, unlike textEdited, also fires when code changes the article, for example a
    // lookup filling it or a failed check emptying it, so the presentation is reset then too.
    connect(IDArticulo, &QLineEdit::textChanged, this, [this] {
        IdPresentacion->clear();
        AsignarTag(IdPresentacion, QString());
    });
    connect(cImprimir, &QPushButton::clicked, this, &frmRep_Kardex::cImprimir_Click);
    connect(cExcel, &QPushButton::clicked, this, &frmRep_Kardex::cExcel_Click);
    connect(cSalida, &QPushButton::clicked, this, &frmRep_Kardex::cSalida_Click);
}

void frmRep_Kardex::Form_Load()
{
    // Both dates start on today, which gives a one-day range.
    fInicial->setDate(QDate::currentDate());
    fFinal->setDate(QDate::currentDate());
}

void frmRep_Kardex::Form_Unload(bool& /*Cancel*/) { VolverAlMenu(); }

void frmRep_Kardex::Consulta(QLineEdit* c)
{
    // Presentations belong to the article: the lookup grid gets the article code as its parameter
    // and in its title, and answers into this box's Tag (TipoRetorno "TAG"), where Sentencia reads
    // it.
    if (c == IdPresentacion) {
        // The grid lookup disables this form itself.
        FormOrigen = this;
        ControlRetorno = c;
        TipoConsulta = 1;
        TipoRetorno = QStringLiteral("TAG");
        zConsultas2& consulta = form<zConsultas2>();
        consulta.Param1->setText(IDArticulo->text());
        consulta.setWindowTitle(QStringLiteral("Presentaciones del articulo: ") + IDArticulo->text());
        MostrarConsulta(consulta);
    } else if (c == IDArticulo) {
        // Article and warehouse lookups answer as text into the code box and also fill the name
        // box passed with them.
        AbrirConsultaLista(*this, *c, 3, QStringLiteral("TXT"), Descripcion);
    } else if (c == IDBodega) {
        AbrirConsultaLista(*this, *c, 4, QStringLiteral("TXT"), Bodega);
    } else {
        // ConsultaSQL lists the batches of the article now in its box and is set before the list
        // opens; the answer goes into the Tag, as with the presentation.
        ConsultaSQL = QStringLiteral("Exec juvGetLotes @Opcion='04', @IdArticulo='") + textValue(IDArticulo->text())
            + QStringLiteral("'");
        AbrirConsultaLista(*this, *c, 21, QStringLiteral("TAG"));
    }
}

void frmRep_Kardex::ChequearArticulo()
{
    // Option 'C2' with the article code; DESCRIPCION fills the name box.
    chequearCodigo(QStringLiteral("Exec juvGetArticulos @OPCION = 'C2', @IDARTICULO = '") + textValue(IDArticulo->text())
                       + QStringLiteral("'"),
                   *IDArticulo, *Descripcion, QStringLiteral("DESCRIPCION"));
}

void frmRep_Kardex::ChequearBodega()
{
    // Option 'C' with the warehouse code; NOMBRE fills the name box.
    chequearCodigo(QStringLiteral("Exec juvGetBodegas @OPCION='C', @IDBODEGA = '") + textValue(IDBodega->text())
                       + QStringLiteral("'"),
                   *IDBodega, *Bodega, QStringLiteral("NOMBRE"));
}

void frmRep_Kardex::ChequearLote()
{
    // A batch is sought by article code and batch number together, so a number that exists only
    // under another article gives no row.
    ConSentenciaMostrando(QStringLiteral("Exec juvGetLotes @OPCION = 'L', @IDARTICULO = '")
                              + textValue(IDArticulo->text()) + QStringLiteral("', @NUMERO_LOTE='")
                              + textValue(IdLote->text()) + QStringLiteral("'"),
                          [this](platform::db::Recordset& rs) {
                              // With no row, the box is emptied and its Tag set to "0", which
                              // Sentencia sends as @IDLOTE=0. With a row, the IDLOTE goes to the
                              // Tag while the typed number stays shown.
                              if (rs.recordCount() < 1) {
                                  IdLote->clear();
                                  AsignarTag(IdLote, QStringLiteral("0"));
                              } else {
                                  AsignarTag(IdLote, TextoCampo(rs, QStringLiteral("IDLOTE")));
                              }
                          });
}

QString frmRep_Kardex::Sentencia() const
{
    // Each Tag becomes a whole number: Tag "17" goes out as @IDPRESENTACION=17 and "0" as 0. The
    // ids go unquoted, while codes and dates are quoted.
    const auto numero = [](const QObject* c) { return QString::number(qlonglong(ValorNumerico(TagDe(c)))); };
    // The dates are written in year-month-day order by the fixed format string, whatever the
    // locale.
    return QStringLiteral("Exec juvRepKardexCos2018 @IDARTICULO='") + textValue(IDArticulo->text())
        + QStringLiteral("', @IDBODEGA='") + textValue(IDBodega->text()) + QStringLiteral("', @FECHA_INICIAL='")
        + fInicial->date().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("', @FECHA_FINAL='")
        + fFinal->date().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("', @IDPRESENTACION=")
        + numero(IdPresentacion) + QStringLiteral(", @IDLOTE=") + numero(IdLote);
}

void frmRep_Kardex::Comprobar()
{
    // The boxes' checks, in this order; what they empty goes out empty, and
    // the dates go as they stand: the procedure answers what it is sent.
    ChequearLote();
    ChequearBodega();
    ChequearArticulo();
}

void frmRep_Kardex::cImprimir_Click()
{
    // The checks run before the boxes are read, so Sentencia and the captions see what the checks
    // left.
    Comprobar();
    drRep_Kardex_A& reporte = platform::reportkit::shared<drRep_Kardex_A>();
    LlenarEncabezado(reporte);
    reporte.lRango1->Caption = QStringLiteral("Fecha Inicial:") + FechaCorta(fInicial->date());
    reporte.lRango2->Caption = QStringLiteral("Fecha Final:") + FechaCorta(fFinal->date());
    // Trailing blanks are dropped for the caption only: a code "A12  " shows as "Articulo: A12  -
    // " followed by the name, while the statement still gets the box text.
    QString codigo = IDArticulo->text();
    while (codigo.endsWith(QLatin1Char(' ')))
        codigo.chop(1);
    reporte.lRango3->Caption = QStringLiteral("Articulo: ") + codigo + QStringLiteral("  -  ") + Descripcion->text();
    EjecutarReporte(reporte, Sentencia());
}

void frmRep_Kardex::cExcel_Click()
{
    // The checks run even when the save dialog is then cancelled.
    Comprobar();
    const std::optional<QString> elegido = dialogs().saveFile(QStringLiteral("Guardar como"),
                                                              QStringLiteral("Kardex Costeado"),
                                                              QStringLiteral("Archivo de Excel (*.xls)"));
    // Cancelling gives no file name and nothing runs.
    if (!elegido)
        return;
    drRep_Kardex_A& reporte = platform::reportkit::shared<drRep_Kardex_A>();
    // The shared layout is marked for export and given the chosen name with ".xls" appended.
    reporte.Exported->Caption = QStringLiteral("1");
    reporte.fName->Caption = *elegido + QStringLiteral(".xls");
    // The report and page headers and footers are hidden for the export run.
    for (platform::reportkit::Section* s : {reporte.ReportHeader, reporte.PageHeader, reporte.PageFooter,
                                            reporte.ReportFooter})
        s->Visible = false;
    // A failed run leaves no export pending in the shared layout.
    if (!EjecutarReporte(reporte, Sentencia()) && platform::reportkit::isLoaded<drRep_Kardex_A>())
        reporte.Unload();
}

// Closes the form; Form_Unload then returns to the menu.
void frmRep_Kardex::cSalida_Click() { Unload(); }

void RegistrarKardex()
{
    // Menu option "ZR08" shows the form instance that form<frmRep_Kardex>() returns.
    RegistrarOpcionMenu(QStringLiteral("ZR08"), [] { form<frmRep_Kardex>().Show(); });
}
