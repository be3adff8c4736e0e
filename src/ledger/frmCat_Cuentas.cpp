/*
 * Shows the chart of accounts in a grid filtered by the search box, and routes the toolbar's
 * commands. GetCuentasCat loads the rows. It runs on Enter, after a delete, and from
 * frmCat_CuentasData after a save. Edit and delete act on the grid's current row, and the add and
 * edit paths set the EsNuevo flag that frmCat_CuentasData reads. The hidden Totalizadora column
 * drives the bold rows, the ranges command and its button.
 */
#include "frmCat_Cuentas.h"

#include "arCatalogoContable.h"
#include "frmCat_CuentasData.h"
#include "frmCat_CuentasSumas.h"

#include "shell/FuncionesDB.h"
#include "shell/OpcionesMenu.h"
#include "shell/zCommon.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/Keys.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

#include <vector>

using namespace platform::ui;
using platform::db::DbError;
using platform::db::textValue;

namespace {

// Grid columns.
enum Col { cCuenta = 1, cDescripcion, cTipo, cDiario, cPresupuesto, cSucursal, cCentroCosto, cSeccion, cSuma, cIdCuenta };

} // namespace

frmCat_Cuentas::frmCat_Cuentas()
{
    setWindowTitle(QStringLiteral("Catalogo de Cuentas Contables"));
    resize(900, 560);
    auto* layout = new QVBoxLayout(this);

    Toolbar1 = new Toolbar(this);
    Toolbar1->addButton(QStringLiteral("N"), QStringLiteral("Nueva"), QStringLiteral("Agregar Cuenta"));
    Toolbar1->addButton(QStringLiteral("M"), QStringLiteral("Modificar"), QStringLiteral("Modificar Cuenta"));
    Toolbar1->addButton(QStringLiteral("I"), QStringLiteral("Imprimir"), QStringLiteral("Rango de Cuentas que Totaliza"));
    Toolbar1->addButton(QStringLiteral("E"), QStringLiteral("Eliminar"), QStringLiteral("Eliminar Cuenta"));
    Toolbar1->addButton(QStringLiteral("R"), QStringLiteral("Rangos"), QStringLiteral("Rangos de Cuentas que Totaliza"));
    Toolbar1->addButton(QStringLiteral("F"), QStringLiteral("Financiero"),
                        QStringLiteral("Configuracion de Reportes Financieros"));
    Toolbar1->addButton(QStringLiteral("X"), QStringLiteral("Excel"), QStringLiteral("Exportar a Excel"));
    Toolbar1->addButton(QStringLiteral("S"), QStringLiteral("Salir"), QStringLiteral("Menu Principal"));
    // No command stands behind "Financiero".
    Toolbar1->button(QStringLiteral("F"))->setEnabled(false);
    layout->addWidget(Toolbar1);

    auto* filtro = new QHBoxLayout;
    auto* etiqueta = new QLabel(QStringLiteral("Buscar:"), this);
    Cuenta = new QLineEdit(this);
    Cuenta->setMaxLength(100);
    Cuenta->setToolTip(QStringLiteral("Codigo o nombre de la cuenta; Enter para buscar"));
    etiqueta->setBuddy(Cuenta);
    filtro->addWidget(etiqueta);
    filtro->addWidget(Cuenta, 1);
    layout->addLayout(filtro);

    vsData = new Grid(this);
    // Eleven columns: the enum numbers its ten from 1, which leaves column 0 outside it.
    vsData->setCols(11);
    const QStringList headings = {QStringLiteral("Cuenta"),        QStringLiteral("Descripcion"),
                                  QStringLiteral("Tipo"),          QStringLiteral("Activa en Diario"),
                                  QStringLiteral("Activa Presupuestos"), QStringLiteral("Sucursal"),
                                  QStringLiteral("Centro Costo"),  QStringLiteral("Seccion"),
                                  QStringLiteral("Totalizadora"),  QStringLiteral("IdCuenta")};
    for (int c = 1; c <= cIdCuenta; ++c)
        vsData->setTextMatrix(0, c, headings[c - 1]);
    // The hidden columns are passed as cSuma - 1 and cIdCuenta - 1, the same one-less numbering
    // that setCurrentCell uses in GetCuentasCat.
    vsData->setColumnHidden(cSuma - 1, true);
    vsData->setColumnHidden(cIdCuenta - 1, true);
    vsData->horizontalHeader()->setSectionsClickable(false);
    vsData->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    layout->addWidget(vsData, 1);

    connect(Toolbar1, &Toolbar::buttonClick, this, &frmCat_Cuentas::Toolbar1_ButtonClick);
    installKeyFilter(Cuenta, [this](QWidget*, int& KeyAscii) { Cuenta_KeyPress(KeyAscii); });
    keepEnter(Cuenta); // Enter reloads the list
    connect(vsData, &Grid::cellDoubleClicked, this, [this] { vsData_DblClick(); });
    // Every change of current cell re-evaluates whether Rangos applies; the call below sets the
    // button's first state on the empty grid.
    connect(vsData, &Grid::currentCellChanged, this, [this] { actualizarBotones(); });
    actualizarBotones();
}

void frmCat_Cuentas::Form_Load()
{
    vsData->setRows(1);
    GetCuentasCat();
}

void frmCat_Cuentas::Form_Unload(bool& Cancel)
{
    (void)Cancel;
    VolverAlMenu();
}

void frmCat_Cuentas::Toolbar1_ButtonClick(const QString& key)
{
    if (key == QStringLiteral("N")) {
        frmCat_CuentasData& data = form<frmCat_CuentasData>();
        // frmCat_CuentasData reads EsNuevo to choose between entering a new code and loading an
        // existing one.
        EsNuevo = true;
        openChild(*this, data);
    } else if (key == QStringLiteral("M")) {
        ModificarCuenta();
    } else if (key == QStringLiteral("I")) {
        ImprimirCatalogo();
    } else if (key == QStringLiteral("E")) {
        EliminarCuenta();
    } else if (key == QStringLiteral("R")) {
        RangosCuenta();
    } else if (key == QStringLiteral("X")) {
        ExportarExcel();
    } else if (key == QStringLiteral("S")) {
        Unload();
    }
}

void frmCat_Cuentas::Cuenta_KeyPress(int& KeyAscii)
{
    if (KeyAscii == KeyEnter) {
        // Zeroing the key swallows Enter, so nothing else handles it after the reload.
        KeyAscii = 0;
        GetCuentasCat();
    }
}

void frmCat_Cuentas::vsData_DblClick() { ModificarCuenta(); }

void frmCat_Cuentas::GetCuentasCat()
{
    // The current row is remembered only when the grid has data; with the heading row alone, the
    // previous FilaCuentaActual is kept.
    if (vsData->rows() > 1)
        FilaCuentaActual = vsData->row();

    // Holds one row off screen: ten texts in the order of Col from cCuenta, plus whether the
    // account is a summary one.
    struct Fila {
        QString cells[cIdCuenta];
        bool suma;
    };
    std::vector<Fila> filas;
    const QString sql = QStringLiteral("Exec juvGetContaCuentas @Opcion='01', @Cuenta='") + textValue(Cuenta->text())
        + QStringLiteral("'");
    // The answer is read whole first, so a failed statement leaves the list as it was.
    const bool leido = ConSentenciaMostrando(sql, [&](platform::db::Recordset& rs) {
        filas.reserve(std::size_t(rs.recordCount()));
        for (; !rs.eof(); rs.moveNext()) {
            const QString codigo = TextoCampo(rs, QStringLiteral("IdCuenta"));
            const QString suma = TextoCampo(rs, QStringLiteral("Suma"));
            // The code is kept twice, masked by FormatoCuenta for the visible column and raw for
            // the hidden IdCuenta column, which edit and delete send back to the database.
            filas.push_back({{FormatoCuenta(codigo), TextoCampo(rs, QStringLiteral("Cuenta")),
                              TextoCampo(rs, QStringLiteral("TipoCuenta")), TextoCampo(rs, QStringLiteral("Diario")),
                              TextoCampo(rs, QStringLiteral("Presupuesto")), TextoCampo(rs, QStringLiteral("Sucursal")),
                              TextoCampo(rs, QStringLiteral("CentroCosto")), TextoCampo(rs, QStringLiteral("Seccion")), suma,
                              codigo},
                             suma == QStringLiteral("S")});
        }
    });
    if (!leido)
        return;

    vsData->setUpdatesEnabled(false);
    // Shrinking to the heading row first and then growing to n + 1 leaves one row per record below
    // the headings.
    vsData->setRows(1);
    vsData->setRows(int(filas.size()) + 1);
    for (int r = 1; r <= int(filas.size()); ++r) {
        const Fila& f = filas[std::size_t(r - 1)];
        for (int c = 1; c <= cIdCuenta; ++c)
            vsData->setTextMatrix(r, c, f.cells[c - 1]);
        // For summary accounts, only code, description and type turn bold.
        if (f.suma)
            for (int c = cCuenta; c <= cTipo; ++c)
                vsData->setCellBold(r, c, true);
    }
    vsData->autoSize();
    vsData->setUpdatesEnabled(true);

    // Returns to the remembered row only if it still exists: with row 5 remembered, a reload of
    // ten records (11 rows) selects it, while one of three records (4 rows) leaves the selection
    // alone.
    if (vsData->rows() > FilaCuentaActual && FilaCuentaActual > 0) {
        vsData->setCurrentCell(int(FilaCuentaActual) - 1, cCuenta - 1);
        vsData->scrollTo(vsData->currentIndex());
    }
    actualizarBotones();
}

void frmCat_Cuentas::ModificarCuenta()
{
    const int r = vsData->row();
    // Row 0 holds the headings, so there is nothing to edit until a data row is current.
    if (r < 1 || vsData->rows() < 2)
        return;
    frmCat_CuentasData& data = form<frmCat_CuentasData>();
    data.IdCuenta->setText(vsData->textMatrix(r, cIdCuenta));
    EsNuevo = false;
    openChild(*this, data);
}

void frmCat_Cuentas::EliminarCuenta()
{
    const int r = vsData->row();
    if (r < 1 || vsData->rows() < 2)
        return;
    if (!askYesNo(QStringLiteral("Desea Eliminar la cuenta [") + vsData->textMatrix(r, cCuenta) + QStringLiteral("  ")
                      + vsData->textMatrix(r, cDescripcion) + QStringLiteral("]"),
                  QStringLiteral("Eliminar?")))
        return;
    FilaCuentaActual = r;
    // A failed delete leaves the list as it was, with no reload.
    if (!EjecutarConError(QStringLiteral("Exec juvSetContaCuentas @Opcion='03', @IdCuenta='")
                          + textValue(vsData->textMatrix(r, cIdCuenta)) + QStringLiteral("'")))
        return;
    GetCuentasCat();
}

void frmCat_Cuentas::ImprimirCatalogo()
{
    // The shared instance is reused on every print, so the logo, company, user and source are set
    // each time before Run.
    arCatalogoContable& reporte = platform::reportkit::shared<arCatalogoContable>();
    reporte.LogCorp->Picture = form<zCommon>().ListaDeIconos.image(IndiceLogo);
    reporte.NomCorp->Caption = NombreEmpresa;
    reporte.lUsuario->Caption = IdUsuario;
    reporte.dcRepo->ConnectionString = CadenaConexion;
    reporte.dcRepo->Source = QStringLiteral("Exec juvGetContaCuentas @Opcion='10'");
    // A database error while running shows its message and skips the preview.
    try {
        reporte.Run();
    } catch (const DbError& e) {
        MsgError(e.message());
        return;
    }
    reporte.Show();
}

// With no data the range runs from row 0 to row 0, so only the headings are copied; the columns
// stop at cSeccion, which leaves out the hidden two.
void frmCat_Cuentas::ExportarExcel()
{
    // The grid as shown: headings and the visible columns, filter included.
    PegarEnLibroNuevo(TextoSeleccion(*vsData, 0, cCuenta, vsData->rows() - 1, cSeccion));
}

void frmCat_Cuentas::RangosCuenta()
{
    const int r = vsData->row();
    // Ranges apply only to summary accounts; actualizarBotones uses the same test for the button's
    // state.
    if (r < 1 || vsData->rows() < 2 || vsData->textMatrix(r, cSuma) != QStringLiteral("S"))
        return;
    frmCat_CuentasSumas& rangos = form<frmCat_CuentasSumas>();
    // Unlike edit, the ranges form gets the masked code shown in the grid, not the raw one.
    rangos.IdCuenta->setText(vsData->textMatrix(r, cCuenta));
    rangos.Cuenta->setText(vsData->textMatrix(r, cDescripcion));
    FilaCuentaActual = r;
    openChild(*this, rangos);
}

void frmCat_Cuentas::actualizarBotones()
{
    const int r = vsData->row();
    const bool fila = r >= 1 && vsData->rows() > 1;
    // Only the Rangos button depends on the row; the other commands check the row themselves when
    // they run.
    Toolbar1->button(QStringLiteral("R"))->setEnabled(fila && vsData->textMatrix(r, cSuma) == QStringLiteral("S"));
}
