#include "frmCon_LibroVentas.h"

#include "ReportFrame.h"

#include "shell/FuncionesDB.h"
#include "shell/OpcionesMenu.h"
#include "shell/zCommon.h"

#include <QFormLayout>
#include <QVBoxLayout>

using namespace platform::ui;

namespace {
// Grid columns 8 to 16 hold amounts.
constexpr int kPrimerMonto = 8;
constexpr int kUltimoMonto = 16;
// The workstation's default date text.
const char* const kFechaEstacion = "dd/MM/yyyy";
} // namespace

frmCon_LibroVentas::frmCon_LibroVentas()
{
    setWindowTitle(QStringLiteral("Libro de Ventas GUATEMALA"));
    auto* layout = new QVBoxLayout(this);
    auto* fechas = new QHBoxLayout;
    auto* campos = new QFormLayout;
    fInicial = SelectorFecha(this);
    fFinal = SelectorFecha(this);
    campos->addRow(QStringLiteral("Fecha Inicial:"), fInicial);
    campos->addRow(QStringLiteral("Fecha Final:"), fFinal);
    fechas->addLayout(campos);
    fechas->addStretch(1);
    btGenerar = new QPushButton(QStringLiteral("Generar"), this);
    btExcel = new QPushButton(QStringLiteral("Excel"), this);
    btExcel->setToolTip(QStringLiteral("Exportar a Excel"));
    btRegresar = new QPushButton(QStringLiteral("Salir"), this);
    fechas->addLayout(buttonRow({btGenerar, btExcel, btRegresar}));
    layout->addLayout(fechas);
    vsData = new Grid(this);
    // The book is wider than a screen: it scrolls inside the grid rather than
    // growing the window past the screen's edge.
    vsData->setMinimumSize(320, 160);
    layout->addWidget(vsData, 1);
    resize(1000, 560);

    connect(btGenerar, &QPushButton::clicked, this, &frmCon_LibroVentas::btGenerar_Click);
    connect(btExcel, &QPushButton::clicked, this, &frmCon_LibroVentas::btExcel_Click);
    connect(btRegresar, &QPushButton::clicked, this, &frmCon_LibroVentas::btRegresar_Click);
}

void frmCon_LibroVentas::Form_Load()
{
    fInicial->setDate(QDate::currentDate());
    fFinal->setDate(QDate::currentDate());
    // Kept open while the form is shown; a failure is told here.
    AbrirConexion(QString(), 0);
}

void frmCon_LibroVentas::Form_Unload(bool& /*Cancel*/)
{
    CerrarConexion();
    VolverAlMenu();
}

QString frmCon_LibroVentas::Sentencia() const
{
    const QString formato = QString::fromLatin1(kFechaEstacion);
    return QStringLiteral("Exec juvContaLibroVentas @fInicial='") + fInicial->date().toString(formato)
        + QStringLiteral("', @fFinal='") + fFinal->date().toString(formato) + QStringLiteral("'");
}

void frmCon_LibroVentas::btGenerar_Click()
{
    try {
        // The connection of the form; opened again when it could not be at load.
        if (!Conexion)
            AbrirConexionOFallar(QString(), 0);
        platform::db::Recordset rs = Conexion->execute(Sentencia());
        if (rs.fieldCount() < kUltimoMonto) {
            MsgError(QStringLiteral("El libro de ventas devolvió %1 columnas; se esperan al menos %2.")
                         .arg(rs.fieldCount())
                         .arg(kUltimoMonto));
            return;
        }
        EnlazarGrid(*vsData, rs);
    } catch (const platform::db::DbError& e) {
        MsgError(e.message());
        return;
    }
    for (int c = 1; c < vsData->cols(); ++c)
        vsData->setAmountColumn(c, c >= kPrimerMonto && c <= kUltimoMonto);
    vsData->autoSize();
}

void frmCon_LibroVentas::btExcel_Click()
{
    // The whole grid: the heading row and the fixed first column included.
    PegarEnLibroNuevo(TextoSeleccion(*vsData, 0, 0, vsData->rows() - 1, vsData->cols() - 1));
}

void frmCon_LibroVentas::btRegresar_Click() { Unload(); }

void RegistrarLibroVentas()
{
    RegistrarOpcionMenu(QStringLiteral("ZO00"), [] { form<frmCon_LibroVentas>().Show(); });
}
