#include "frmMov_PartidasCon.h"

#include "Catalogos.h"
#include "arPartida.h"
#include "frmMov_PartidasData.h"

#include "shell/FuncionesDB.h"
#include "shell/OpcionesMenu.h"

#include "platform/db/Background.h"
#include "platform/locale/Locale.h"
#include "platform/ui/Dialogs.h"

#include <QDate>
#include <QProgressDialog>
#include <QVBoxLayout>

#include <memory>
#include <optional>

using namespace platform::ui;
using platform::db::numberValue;
using platform::db::Recordset;
using platform::db::textValue;

namespace {
// The state the list shows for a posted entry, as the database writes it.
const QString EstadoContabilizada = QStringLiteral("Contabilizada");
} // namespace

frmMov_PartidasCon::frmMov_PartidasCon()
{
    setWindowTitle(QStringLiteral("Partidas Contables"));
    resize(1120, 480);
    auto* layout = new QVBoxLayout(this);
    Toolbar1 = new Toolbar(this);
    Toolbar1->addButton(QStringLiteral("N"), QStringLiteral("Nueva"), QStringLiteral("Agregar Registro"))
        ->setIcon(IconoCatalogo('A'));
    Toolbar1->addButton(QStringLiteral("M"), QStringLiteral("Modificar"), QStringLiteral("Modificar Registro"))
        ->setIcon(IconoCatalogo('M'));
    Toolbar1->addButton(QStringLiteral("E"), QStringLiteral("Eliminar"), QStringLiteral("Eliminar Registro"))
        ->setIcon(IconoCatalogo('E'));
    Toolbar1->addButton(QStringLiteral("A"), QStringLiteral("Actualizar"), QStringLiteral("Genera operacion contable"));
    Toolbar1->addButton(QStringLiteral("R"), QStringLiteral("Re Asignar"),
                        QStringLiteral("Asigna el movimiento a otro usuario"));
    Toolbar1->addButton(QStringLiteral("S"), QStringLiteral("Salir"), QStringLiteral("Menu Principal"));
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    layout->addWidget(Toolbar1);
    vsData = NuevoGridCatalogo(this, {QStringLiteral("Numero Interno"), QStringLiteral("IdTipoPartida"),
                                      QStringLiteral("Tipo"), QStringLiteral("Fecha Documento"),
                                      QStringLiteral("Detalle"), QStringLiteral("Estado"), QStringLiteral("Usuario"),
                                      QStringLiteral("Fecha Ingreso")});
    vsData->setColumnHidden(1, true); // grid column 2
    layout->addWidget(vsData);
    connect(Toolbar1, &Toolbar::buttonClick, this, &frmMov_PartidasCon::Toolbar1_ButtonClick);
}

void frmMov_PartidasCon::Form_Activate()
{
    if (!listaPedida_)
        GetDiarioEnc();
}

frmMov_PartidasCon::~frmMov_PartidasCon() { detenerLectura(); }

void frmMov_PartidasCon::Form_Unload(bool& /*Cancel*/)
{
    detenerLectura();
    VolverAlMenu();
}

void frmMov_PartidasCon::detenerLectura()
{
    if (!lectura_)
        return;
    lectura_->cancel();
    // A handle that cannot stop answers later: its dialog must not stay up
    // meanwhile.
    if (dialogoLectura_)
        dialogoLectura_->hide();
    lectura_ = nullptr;
    dialogoLectura_.clear();
}

namespace {

// A list read within this time needs no dialog.
constexpr int kPacienciaMs = 400;

} // namespace

void frmMov_PartidasCon::GetDiarioEnc()
{
    const QString sql =
        QStringLiteral("Exec juvGetContaDiario @Opcion='01', @IdUsuario='") + textValue(IdUsuario) + QStringLiteral("'");
    listaPedida_ = true;
    // Only the newest answer is shown.
    detenerLectura();
    // The rows come in parts and their texts are made on the statement's
    // thread: the first screenful shows while the rest is read, and the window
    // takes each part whole, without work per row.
    platform::db::BackgroundStatement lectura(CadenaConexion, sql);
    lectura.setStreaming(true);
    lectura.setPartShaping([](Recordset& rs) {
        QList<QVariantList> filas;
        filas.reserve(rs.recordCount());
        for (; !rs.eof(); rs.moveNext()) {
            const QDate fecha = QDate::fromString(TextoCampo(rs, QStringLiteral("Fecha")).left(10), Qt::ISODate);
            filas.append({TextoCampo(rs, QStringLiteral("IdDiario")), TextoCampo(rs, QStringLiteral("IdTipoPartida")),
                          TextoCampo(rs, QStringLiteral("TipoPartida")),
                          fecha.isValid() ? platform::formatDate(fecha, QStringLiteral("dd-MMM-yyyy"))
                                          : TextoCampo(rs, QStringLiteral("Fecha")),
                          TextoCampo(rs, QStringLiteral("Detalle")), TextoCampo(rs, QStringLiteral("Estado")),
                          TextoCampo(rs, QStringLiteral("IdUsuarioCrea")),
                          FechaHoraCatalogo(rs.field(QStringLiteral("FechaCrea")))});
        }
        return filas;
    });
    lectura_ = &lectura;
    const QPointer<frmMov_PartidasCon> self(this);
    // The list shown before this read: it comes back when the read fails or
    // the user cancels it.
    std::optional<GridRows> anterior;
    const auto tomarLlegadas = [&] {
        // Superseded by a reload, or the form went meanwhile: the grid is not this read's.
        if (!self || lectura_ != &lectura)
            return false;
        QList<QVariantList> llegadas = lectura.takeArrived();
        if (llegadas.isEmpty())
            return false;
        GridRows parte;
        parte.append(std::move(llegadas));
        if (!anterior) {
            anterior = vsData->takePreparedRows();
            vsData->setPreparedRows(std::move(parte));
            vsData->autoSize();
            vsData->repaint(); // the first screenful, now
        } else {
            vsData->appendPreparedRows(std::move(parte));
        }
        return false;
    };
    std::unique_ptr<QProgressDialog> dialogo;
    lectura.wait(
        kPacienciaMs,
        [&] {
            // Superseded by a reload, or the form went meanwhile: nothing to wait for.
            if (!self || lectura_ != &lectura)
                return;
            dialogo = std::make_unique<QProgressDialog>(QStringLiteral("Leyendo las partidas..."),
                                                        QStringLiteral("Cancelar"), 0, 0);
            dialogo->setWindowTitle(QStringLiteral("Partidas Contables"));
            dialogo->setWindowModality(Qt::ApplicationModal);
            dialogo->setMinimumDuration(0);
            connect(dialogo.get(), &QProgressDialog::canceled, dialogo.get(), [&lectura] { lectura.cancel(); });
            dialogoLectura_ = dialogo.get();
            dialogo->show();
        },
        tomarLlegadas);
    const bool dialogoVisto = dialogo != nullptr;
    dialogo.reset();
    if (!self)
        return;
    tomarLlegadas(); // the last part, or all of a short answer
    const bool propia = lectura_ == &lectura;
    if (propia)
        lectura_ = nullptr;
    // The dialog took the activation: the form gets it back.
    if (dialogoVisto && isVisible() && isEnabled())
        activateWindow();
    if (!propia)
        return; // a newer read owns the list
    const auto devolver = [&] {
        if (anterior)
            vsData->setPreparedRows(std::move(*anterior));
    };
    if (lectura.isCancelled()) {
        devolver();
        return;
    }
    // A failed statement leaves the list as it was.
    try {
        lectura.throwIfFailed();
    } catch (const platform::db::DbError& e) {
        devolver();
        MsgError(e.message());
        return;
    }
    if (!anterior)
        vsData->setPreparedRows({}); // an empty answer
    vsData->autoSize();
}

int frmMov_PartidasCon::filaActual() const
{
    const int r = vsData->row();
    return r > 0 && vsData->rows() > 1 ? r : 0;
}

void frmMov_PartidasCon::Toolbar1_ButtonClick(const QString& Key)
{
    if (Key == QLatin1String("N")) {
        EsNuevo = true;
        frmMov_PartidasData& data = form<frmMov_PartidasData>();
        if (!data.tieneNumero()) { // the failure was shown while loading
            data.Unload();
            return;
        }
        openChild(*this, data);
    } else if (Key == QLatin1String("M")) {
        const int r = filaActual();
        if (r == 0)
            return;
        EsNuevo = false;
        frmMov_PartidasData& data = form<frmMov_PartidasData>();
        data.IdDiario->setText(vsData->textMatrix(r, 1));
        data.MostrarTipo(vsData->textMatrix(r, 2), vsData->textMatrix(r, 3));
        const QDate fecha = platform::parseDate(vsData->textMatrix(r, 4), QStringLiteral("dd-MMM-yyyy"));
        data.Fecha->setMaskedText(fecha.toString(QStringLiteral("dd-MM-yyyy")));
        data.Detalle->setText(vsData->textMatrix(r, 5));
        data.Contabilizada = vsData->textMatrix(r, 6) == EstadoContabilizada;
        openChild(*this, data);
    } else if (Key == QLatin1String("E")) {
        const int r = filaActual();
        if (r == 0)
            return;
        if (!askYesNo(QStringLiteral("Desea eliminar la partida seleccionada"), QStringLiteral("Eliminar?")))
            return;
        if (EjecutarMostrando([&] {
                return QStringLiteral("Exec juvSetContaDiario @Opcion='06',@IdDiario=")
                    + numberValue(vsData->textMatrix(r, 1));
            }))
            GetDiarioEnc();
    } else if (Key == QLatin1String("A")) {
        if (PuedeActualizarPartidas())
            ActualizarPartida();
    } else if (Key == QLatin1String("S")) {
        Unload();
    }
}

void frmMov_PartidasCon::ActualizarPartida()
{
    const int r = filaActual();
    if (r == 0)
        return;
    const QString id = vsData->textMatrix(r, 1);
    if (!ActualizarPartidaDiario(id))
        return;
    ImprimirPartida(id.toLongLong());
    GetDiarioEnc();
}

bool frmMov_PartidasCon::ImprimirPartida(qint64 IdDiario) { return ::ImprimirPartida(IdDiario); }
