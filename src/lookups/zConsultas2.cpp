/*
 * Runs a second lookup dialog for query types 1 to 15; the columns and field names come from a
 * table indexed by type, and the statement comes from a switch. Form_Activate fills the grid's
 * header row, CamposConsulta and fechas_ for the type, then builds SQLConsulta once from Param1.
 * Each CargarConsulta appends the filter box text as @Consulta and reloads the rows below the
 * header. Picking a row hands columns 1 to 5 to the handler chosen by TipoRetorno. The CIDET and
 * REVCOS handlers ask for a number and run an update, keeping the dialog open when the prompt is
 * cancelled or their execute helper returns false.
 */
#include "zConsultas2.h"

#include "Consultas.h"
#include "ConsultasComun.h"

#include "platform/locale/Locale.h"
#include "platform/ui/Dialogs.h"
#include "shell/FuncionesDB.h"
#include "shell/Globales.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QVBoxLayout>

#include <vector>

using namespace platform::ui;
using platform::db::DbError;
using platform::db::numberValue;
using platform::db::typedNumberValue;
using platform::db::textValue;

namespace {

// Header title and the recordset field that fills the column.
struct Columna {
    const char* titulo;
    const char* campo;
};

// fechas34 sends columns 3 and 4 through FechaConsulta; only type 2 sets it.
struct Tipo {
    std::vector<Columna> columnas;
    bool fechas34; // columns 3 and 4 are dates
};

// Types 1 to 15, in order.
const std::vector<Tipo>& tipos()
{
    // Indexed by TipoConsulta - 1 in Form_Activate, so inserting or removing an entry shifts every
    // later type. Types 13 and 14 repeat type 6's columns but have their own statements.
    static const std::vector<Tipo> all = {
        {{{"SKU", "IdPresentacion"}, {"Descripcion", "Descripcion"}, {"Proveedor", "Proveedor"}}, false},
        {{{"Id-Lote", "IdLote"}, {"Numero de Lote", "Numero_Lote"}, {"F/Produccion", "FP"}, {"F/Vencimiento", "FV"}},
         true},
        {{{"SKU", "IdPresentacion"}, {"Codigo", "IdArticulo"}, {"Articulo", "Descripcion"},
          {"Presentacion", "Presentacion"}, {"Proveedor", "Proveedor"}},
         false},
        {{{"Codigo", "IdBodega"}, {"Bodega", "Nombre"}}, false},
        {{{"Codigo", "Codigo"}, {"NIT", "Nit"}, {"Nombre", "Nombre"}}, false},
        {{{"Serie", "Serie"}, {"Descripcion", "Descripcion"}}, false},
        {{{"Codigo", "CardCode"}, {"NIT", "LicTradNum"}, {"Nombre", "CardName"}}, false},
        {{{"Codigo", "Codigo"}, {"Actividad", "Actividad"}}, false},
        {{{"Codigo", "PostalCode"}, {"Departamento", "Region1Name"}, {"Municipio", "Locality"}}, false},
        {{{"Codigo", "FEIdTipoDocumento"}, {"Documento", "FETipoDocumento"}}, false},
        {{{"Codigo", "IdGasto"}, {"Gasto", "Descripcion"}}, false},
        {{{"Codigo", "IdProveedor"}, {"Proveedor", "Nombre"}, {"Razon Social", "RazonSocial"}, {"Nite", "Nit"}}, false},
        {{{"Serie", "Serie"}, {"Descripcion", "Descripcion"}}, false},
        {{{"Serie", "Serie"}, {"Descripcion", "Descripcion"}}, false},
        {{{"Codigo", "IdVendedor"}, {"Vendedor", "Nombre"}}, false},
    };
    return all;
}

} // namespace

// Builds a filter box limited to 100 characters, two hidden parameter labels and a six-column
// grid. Grid columns 0 to 4 start hidden; Form_Activate shows as many as the type has. A
// double-clicked cell picks its row.
zConsultas2::zConsultas2()
{
    setWindowTitle(QStringLiteral("Consultas"));
    resize(560, 400);
    auto* layout = new QVBoxLayout(this);
    Consulta = new QLineEdit(this);
    Consulta->setMaxLength(100);
    layout->addWidget(Consulta);
    Param1 = new QLabel(this);
    Param2 = new QLabel(this);
    Param1->hide();
    Param2->hide();
    layout->addWidget(Param1);
    layout->addWidget(Param2);
    vsData = new Grid(this);
    vsData->setCols(6);
    vsData->verticalHeader()->setFixedWidth(10); // 150 twips
    for (int c = 1; c <= 5; ++c) {
        vsData->setColumnWidth(c - 1, 64); // 960 twips
        vsData->setColumnHidden(c - 1, true);
    }
    vsData->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    vsData->setSortingEnabled(true);
    vsData->horizontalHeader()->setSortIndicatorShown(true);
    layout->addWidget(vsData);

    Consulta->installEventFilter(this);
    vsData->installEventFilter(this);
    connect(vsData, &Grid::cellDoubleClicked, this, [this] { SeleccionarFila(); });
}

// Types 1 and 2 use param1, which is the Param1 label text, and types 4 and 13 use IdUsuario.
// Every statement ends in a parameter list that CargarConsulta extends with @Consulta. An unknown
// type gives an empty string, which CargarConsulta reports.
QString zConsultas2::Sentencia(int tipoConsulta, const QString& param1)
{
    switch (tipoConsulta) {
    case 1:
        return QStringLiteral("Exec juvGetConsultas @Opcion=1, @IdArticulo='") + textValue(param1) + QStringLiteral("'");
    case 2:
        return QStringLiteral("Exec juvGetConsultas @Opcion=2, @IdArticulo='") + textValue(param1) + QStringLiteral("'");
    case 3:
        return QStringLiteral("Exec juvGetConsultas @Opcion=3");
    case 4:
        return QStringLiteral("Exec juvGetBodegas @Opcion='30', @IdUsuario='") + textValue(IdUsuario)
            + QStringLiteral("'");
    case 5:
        return QStringLiteral("Exec juvGetClientes @Opcion='04'");
    case 6:
        return QStringLiteral("Exec juvGetSeriesFacturas @Opcion='13'");
    case 7:
        return QStringLiteral("Exec juvGetSociosNegocio @Opcion=1");
    case 8:
        return QStringLiteral("Exec juvGetFESalvador @Opcion=1");
    case 9:
        return QStringLiteral("Exec juvGetFESalvador @Opcion=3");
    case 10:
        return QStringLiteral("Exec juvGetClientes @Opcion='06'");
    case 11:
        return QStringLiteral("Exec juvGetGastosCompra @Opcion='05'");
    case 12:
        return QStringLiteral("Exec juvGetProveedores @Opcion='B'");
    case 13:
        return QStringLiteral("Exec juvGetSeriesFacturas @Opcion='14', @IdUsuario='") + textValue(IdUsuario)
            + QStringLiteral("'");
    case 14:
        return QStringLiteral("Exec juvGetCCFacturas @Opcion=1");
    case 15:
        return QStringLiteral("Exec juvGetVendedores @Opcion='B'");
    default:
        return QString();
    }
}

// margen goes in through typedNumberValue and presentacion, the picked row's first column, through
// numberValue, both unquoted; param1 and the user id are quoted text.
QString zConsultas2::SentenciaCIDET(const QString& param1, const QString& margen, const QString& presentacion)
{
    return QStringLiteral("Exec juvSetClienteInterno @Opcion='03', @IdCliente='") + textValue(param1)
        + QStringLiteral("', @Margen=") + typedNumberValue(margen) + QStringLiteral(",@IdUsuario='") + textValue(IdUsuario)
        + QStringLiteral("', @IdPresentacion=") + numberValue(presentacion);
}

// Unlike SentenciaCIDET, param1 is embedded here as a number through numberValue.
QString zConsultas2::SentenciaREVCOS(const QString& param1, const QString& costo, const QString& presentacion)
{
    return QStringLiteral("Exec juvSetRevalorizaciones @Opcion=2, @idRevalorizacion=") + numberValue(param1)
        + QStringLiteral(", @NuevoCosto=") + typedNumberValue(costo) + QStringLiteral(",@IdPresentacion=")
        + numberValue(presentacion);
}

// Columns are numbered from 1, so CamposConsulta and fechas_ use indices 1 to NumColumnas. For
// example, type 2 shows four columns, marks 3 and 4 as dates and builds SQLConsulta with the
// Param1 text as @IdArticulo. A type outside 1 to 15 leaves these untouched.
void zConsultas2::Form_Activate()
{
    DeshabilitarOrigen();
    TipoRetorno = TipoRetorno.toUpper();
    if (TipoConsulta >= 1 && TipoConsulta <= 15) {
        const Tipo& t = tipos()[std::size_t(TipoConsulta - 1)];
        int c = 0;
        for (const Columna& columna : t.columnas) {
            ++c;
            vsData->setColumnHidden(c - 1, false);
            vsData->setTextMatrix(0, c, QString::fromLatin1(columna.titulo));
            CamposConsulta[std::size_t(c)] = QString::fromLatin1(columna.campo);
            if (t.fechas34 && (c == 3 || c == 4))
                fechas_[std::size_t(c)] = true;
        }
        NumColumnas = c;
        SQLConsulta = Sentencia(TipoConsulta, Param1->text());
    }
    vsData->setSortingEnabled(false);
    // Each activation clears the grid back to its header row.
    vsData->setRows(1);
    vsData->autoSize();
    // CargaInmediata is cleared after the first load, so a later activation does not query again.
    if (CargaInmediata) {
        CargarConsulta();
        CargaInmediata = false;
    }
}

// An empty SQLConsulta means Form_Activate found no statement for the type; the grid is already
// cleared when the error shows.
void zConsultas2::CargarConsulta()
{
    vsData->setSortingEnabled(false); // rows keep the order received
    vsData->setRows(1);
    if (SQLConsulta.isEmpty()) {
        MsgError(QStringLiteral("No hay una consulta definida para el tipo de consulta %1.").arg(TipoConsulta));
        return;
    }
    // The filter text is always the last parameter, quoted after textValue.
    const QString sql = SQLConsulta + QStringLiteral(", @Consulta='") + textValue(Consulta->text())
        + QStringLiteral("'");
    QList<QStringList> filas;
    // filas stays empty when no row is read, so setDataRows leaves only the header row.
    ConSentenciaMostrando(sql, [&](platform::db::Recordset& rs) {
        for (; !rs.eof(); rs.moveNext()) {
            QStringList fila;
            for (int c = 1; c <= NumColumnas; ++c) {
                const QVariant v = rs.field(CamposConsulta[std::size_t(c)]);
                // Each cell is read by the field name stored for its column; date columns go
                // through FechaConsulta, and other columns turn null into an empty string.
                fila << (fechas_[std::size_t(c)] ? FechaConsulta(v) : SiNulo(v, QString()).toString());
            }
            filas << fila;
        }
    });
    vsData->setDataRows(filas);
    // Sort indicator -1 marks no column, so turning sorting back on keeps the received order until
    // the user clicks a header.
    vsData->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    vsData->setSortingEnabled(true);
    vsData->autoSize();
}

// Exact match on the upper-cased name, so TEXT, TEXT0 and TEXT3 never collide. An unknown name
// gives nullptr, and the pick then only unloads.
zConsultas2::Retorno zConsultas2::retornoDe(const QString& modo)
{
    static const std::pair<const char*, Retorno> modos[] = {
        {"TAG", &zConsultas2::RetornoTAG},     {"TEXT0", &zConsultas2::RetornoTEXT0},
        {"TEXT", &zConsultas2::RetornoTEXT},   {"TEXT3", &zConsultas2::RetornoTEXT3},
        {"TAG2", &zConsultas2::RetornoTAG2},   {"TL01", &zConsultas2::RetornoTL01},
        {"CIDET", &zConsultas2::RetornoCIDET}, {"REVCOS", &zConsultas2::RetornoREVCOS},
    };
    for (const auto& [nombre, retorno] : modos)
        if (modo == QLatin1String(nombre))
            return retorno;
    return nullptr;
}

// Row 0 is the header, so nothing is picked when r is below 1 or the grid has only that row.
// Columns 1 to 5 are always read, whatever NumColumnas is.
void zConsultas2::SeleccionarFila()
{
    const int r = vsData->row();
    if (r < 1 || vsData->rows() < 2)
        return;
    QStringList fila;
    for (int c = 1; c <= 5; ++c)
        fila << vsData->textMatrix(r, c);
    if (const Retorno retorno = retornoDe(TipoRetorno.toUpper()); retorno && !(this->*retorno)(fila))
        return;
    Unload();
}

// First column goes to the tag, second to the text.
bool zConsultas2::RetornoTAG(const QStringList& fila)
{
    RetornarTagYTexto(fila.value(0), fila.value(1));
    return true;
}

// Only the first column is returned.
bool zConsultas2::RetornoTEXT0(const QStringList& fila)
{
    RetornarTexto(fila.value(0));
    return true;
}

// First column goes to the first return text, second to the second.
bool zConsultas2::RetornoTEXT(const QStringList& fila)
{
    RetornarTexto(fila.value(0));
    RetornarTexto2(fila.value(1));
    return true;
}

// First column goes to the first text and third to the second; for types 5 and 7 the third is the
// name.
bool zConsultas2::RetornoTEXT3(const QStringList& fila)
{
    RetornarTexto(fila.value(0));
    RetornarTexto2(fila.value(2));
    return true;
}

// Tag from the first column, text from the third.
bool zConsultas2::RetornoTAG2(const QStringList& fila)
{
    RetornarTagYTexto(fila.value(0), fila.value(2));
    return true;
}

// First column goes to the return text, second to the first label.
bool zConsultas2::RetornoTL01(const QStringList& fila)
{
    RetornarTexto(fila.value(0));
    RetornarEtiqueta1(fila.value(1));
    return true;
}

// Cancelling the prompt returns false, so the dialog stays. The Param1 text is read before the
// call, and the picked row's first column goes in as the presentation.
bool zConsultas2::RetornoCIDET(const QStringList& fila)
{
    const std::optional<QString> margen = PedirNumero(QStringLiteral("Ingrese % de Margen"), QStringLiteral("% Margen"));
    if (!margen)
        return false;
    // Our procedure refuses a bad margin by raising: the refusal is shown and the dialog stays.
    const QString param1 = Param1->text();
    return EjecutarMostrando([&] { return SentenciaCIDET(param1, *margen, fila.value(0)); });
}

// Same shape as RetornoCIDET, but the update runs through EjecutarConError and Param1 is taken as
// a number.
bool zConsultas2::RetornoREVCOS(const QStringList& fila)
{
    const std::optional<QString> costo = PedirNumero(QStringLiteral("Ingrese el nuevo costo"), QStringLiteral("Costo"));
    if (!costo)
        return false;
    const QString param1 = Param1->text();
    return EjecutarConError([&] { return SentenciaREVCOS(param1, *costo, fila.value(0)); });
}

// Only TAG, TEXT0 and TEXT pass ControlRetorno to RegresarAOrigen; every other mode passes
// nullptr.
void zConsultas2::Form_Unload(bool& /*Cancel*/)
{
    const QString modo = TipoRetorno.toUpper();
    const bool alControl = modo == QLatin1String("TAG") || modo == QLatin1String("TEXT0") || modo == QLatin1String("TEXT");
    RegresarAOrigen(alControl ? ControlRetorno.data() : nullptr);
}

// Same key map as zConsultas without upper-casing. Down moves focus only when the grid has a data
// row, and Escape in the grid returns to the filter box without selecting its text.
bool zConsultas2::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Consulta && event->type() == QEvent::FocusIn) {
        QMetaObject::invokeMethod(Consulta, &QLineEdit::selectAll, Qt::QueuedConnection);
    } else if (watched == Consulta && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            CargarConsulta();
            return true;
        }
        if (key == Qt::Key_Escape) {
            Unload();
            return true;
        }
    } else if (watched == Consulta && event->type() == QEvent::KeyRelease) {
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down && vsData->rows() > 1) {
            vsData->setFocus(Qt::OtherFocusReason);
            return true;
        }
    } else if (watched == vsData && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            SeleccionarFila();
            return true;
        }
        if (key == Qt::Key_Escape) {
            Consulta->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return Form::eventFilter(watched, event);
}
