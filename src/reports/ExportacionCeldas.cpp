#include "ExportacionCeldas.h"

#include "shell/FuncionesDB.h"

#include "platform/db/PackedRows.h"

#include "platform/reportkit/Format.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QProgressDialog>

#include <algorithm>
#include <optional>

using platform::db::DbError;
using platform::db::PackedRows;
using platform::db::Recordset;
using platform::spreadsheet::CellWorkbook;

QString TextoAvance(qint64 hechos, qint64 total)
{
    const QString formato = QStringLiteral("##,##0");
    return platform::reportkit::formatValue(hechos, formato) + QStringLiteral(" de ")
        + platform::reportkit::formatValue(total, formato);
}

QHBoxLayout* FilaAvance(QWidget* form, QProgressBar*& pbExp, QLabel*& lblExport)
{
    auto* avance = new QHBoxLayout;
    pbExp = new QProgressBar(form);
    pbExp->setTextVisible(false);
    pbExp->setValue(0);
    lblExport = new QLabel(QStringLiteral("x de xxxxx"), form);
    avance->addWidget(new QLabel(QStringLiteral("Avance Export."), form));
    avance->addWidget(pbExp, 1);
    avance->addWidget(lblExport);
    return avance;
}

void EscribirTexto(CellWorkbook& libro, int fila, int columna, const Recordset& rs, const QString& campo)
{
    const QVariant v = rs.field(campo);
    if (!EsNulo(v))
        libro.setText(fila, columna, v.toString());
}

namespace {

// Repaint at most this often: the window keeps up with the counter without
// costing the export a repaint per record.
constexpr qint64 kRepintarMs = 40;

// The form is disabled while the rows are written and enabled again, with
// the focus where it was, before any message speaks for it.
class FormularioOcupado {
public:
    explicit FormularioOcupado(platform::ui::Form* f) : form_(f)
    {
        if (!form_)
            return;
        foco_ = form_->focusWidget();
        form_->setEnabled(false);
    }
    ~FormularioOcupado()
    {
        if (!form_)
            return;
        form_->setEnabled(true);
        if (foco_)
            foco_->setFocus();
    }
    FormularioOcupado(const FormularioOcupado&) = delete;
    FormularioOcupado& operator=(const FormularioOcupado&) = delete;

private:
    QPointer<platform::ui::Form> form_;
    QPointer<QWidget> foco_;
};

// A long export shows this dialog, the user's way to stop it.
constexpr int kPacienciaMs = 400;

// Typing and clicks wait while the form is busy; once the dialog is up (modal,
// so the other windows wait too) its "Cancelar" must be clickable.
void repintar(const QProgressDialog& avance)
{
    QCoreApplication::processEvents(avance.isVisible() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
}

// Records unpacked at a time from the packed answer.
constexpr qsizetype kParte = 1024;

// Writes every record into the workbook and saves it; the reason when it
// fails. A cancel writes no file.
std::optional<QString> escribir(const ExportacionCeldas& e, PackedRows& respuesta, const QString& archivo,
                                bool& cancelada)
{
    AvanceExportacion avance(e.Formulario, e.pbExp, e.lblExport, respuesta.rowCount());
    CellWorkbook libro;
    if (e.Preparar)
        e.Preparar(libro);
    qint64 fila = e.PrimeraFila;
    qint64 hechos = 0;
    for (Recordset rs = respuesta.next(kParte); !rs.eof(); rs = respuesta.next(kParte)) {
        for (; !rs.eof(); rs.moveNext()) {
            if (avance.Cancelada()) {
                cancelada = true;
                return std::nullopt;
            }
            if (e.EscribirFila)
                e.EscribirFila(libro, int(fila), rs);
            ++fila;
            avance.Avanzar(++hechos);
        }
    }
    if (avance.Cancelada()) {
        cancelada = true;
        return std::nullopt;
    }
    QString error;
    if (!libro.save(archivo, &error))
        return error;
    return std::nullopt;
}

} // namespace

struct AvanceExportacion::Estado {
    Estado(platform::ui::Form* f, qint64 total)
        : ocupado(f)
        , dialogo(QStringLiteral("Exportando..."), QStringLiteral("Cancelar"), 0, int(std::max<qint64>(total, 1)))
        , formulario(f)
    {
    }
    ~Estado()
    {
        // The dialog, once up, took the activation: the form gets it back, so
        // that its focus returns where it was.
        if (!dialogo.isVisible())
            return;
        dialogo.hide();
        if (formulario)
            formulario->activateWindow();
    }
    FormularioOcupado ocupado;
    QProgressDialog dialogo;
    QPointer<platform::ui::Form> formulario;
    QPointer<QProgressBar> pbExp;
    QPointer<QLabel> lblExport;
    qint64 total = 0;
    QElapsedTimer reloj;
};

AvanceExportacion::AvanceExportacion(platform::ui::Form* formulario, QProgressBar* pbExp, QLabel* lblExport,
                                     qint64 total)
    : estado_(std::make_unique<Estado>(formulario, total))
{
    QProgressDialog& dialogo = estado_->dialogo;
    dialogo.setWindowModality(Qt::ApplicationModal);
    dialogo.setMinimumDuration(kPacienciaMs);
    dialogo.setAutoReset(false);
    dialogo.setAutoClose(false);
    estado_->pbExp = pbExp;
    estado_->lblExport = lblExport;
    estado_->total = total;
    if (pbExp) {
        // A range of 0 to 0 would turn the bar into a busy animation that never ends.
        pbExp->setMaximum(int(std::max<qint64>(total, 1)));
        pbExp->setValue(0);
    }
    if (lblExport)
        lblExport->setText(TextoAvance(0, total));
    repintar(dialogo);
    estado_->reloj.start();
}

AvanceExportacion::~AvanceExportacion()
{
    repintar(estado_->dialogo);
}

bool AvanceExportacion::Cancelada() const { return estado_->dialogo.wasCanceled(); }

void AvanceExportacion::Avanzar(qint64 hechos)
{
    if (hechos <= estado_->total) {
        if (estado_->pbExp)
            estado_->pbExp->setValue(int(hechos));
        if (estado_->lblExport)
            estado_->lblExport->setText(TextoAvance(hechos, estado_->total));
    }
    if (estado_->reloj.hasExpired(kRepintarMs)) {
        estado_->dialogo.setValue(int(std::min(hechos, estado_->total)));
        repintar(estado_->dialogo);
        estado_->reloj.restart();
    }
}

ResultadoExportacion ExportarCeldas(const ExportacionCeldas& e)
{
    const std::optional<QString> elegido = platform::ui::dialogs().saveFile(
        QStringLiteral("Guardar como"), e.NombrePropuesto, QStringLiteral("Excel 2007 Workbook (*.xlsx)"));
    if (!elegido)
        return ResultadoExportacion::Cancelada;
    const QString archivo = *elegido + QStringLiteral(".xlsx");

    std::optional<QString> falla;
    bool cancelada = false;
    try {
        // The answer is read whole, kept packed (a long one would otherwise
        // hold as much memory as an open preview of it); the connection
        // closes before the rows are written.
        PackedRows respuesta;
        ConSentenciaEnPartes(e.Sentencia, respuesta);
        const qint64 n = respuesta.rowCount();
        if (n == 0 && e.RechazarVacio) {
            MsgError(QStringLiteral("No hay registros para exportar"));
            return ResultadoExportacion::Vacia;
        }
        // Refused before anything is written: a workbook cut at the sheet's
        // last row would pass for the whole answer.
        const qint64 ultima = qint64(e.PrimeraFila) + n - 1;
        if (ultima > CellWorkbook::kMaxRows) {
            MsgError(QStringLiteral("La exportación tiene %1 registros a partir de la fila %2 y no cabe en una hoja, "
                                    "que admite hasta %3 filas. Exporte un rango menor.")
                         .arg(platform::reportkit::formatValue(n, QStringLiteral("##,##0")))
                         .arg(e.PrimeraFila)
                         .arg(platform::reportkit::formatValue(CellWorkbook::kMaxRows, QStringLiteral("##,##0"))));
            return ResultadoExportacion::Rechazada;
        }
        falla = escribir(e, respuesta, archivo, cancelada);
    } catch (const DbError& ex) {
        falla = ex.message();
    } catch (const std::exception& ex) {
        falla = QString::fromLocal8Bit(ex.what());
    }
    if (falla) {
        MsgError(*falla);
        return ResultadoExportacion::Fallida;
    }
    if (cancelada)
        return ResultadoExportacion::Cancelada;
    MsgInfo(QStringLiteral("Archivo Generado"));
    return ResultadoExportacion::Generada;
}
