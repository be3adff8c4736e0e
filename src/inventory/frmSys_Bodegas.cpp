/*
 * Lets the user tick the warehouses a report covers, stored in the database under an id the report
 * form makes, and gives report forms the helpers to build that id, open this form and clear the
 * selection. The list loads on the first activation after each load, from the rows stored for the
 * id in Tag. Each user tick is written at once, and EnCodigo keeps ticks set by code from writing
 * on their own. The Todas/Activas choice is kept per user in the INI file and reloads the list
 * when clicked.
 */
#include "frmSys_Bodegas.h"

#include "ledger/Catalogos.h"
#include "shell/FuncionesDB.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QScopedValueRollback>

using namespace platform::ui;
using platform::db::Recordset;
using platform::db::textValue;

namespace {
// INI key under the user's section: "1" for active warehouses only, "0" for all.
const QString kClave = QStringLiteral("ListarBodegas");
}

QString ArmarIdReporte(const QString& Prefijo, const QDateTime& Servidor, const QString& Usuario)
{
    // The time has 14 digits down to the second, so two ids made for the same prefix and user
    // within one second are equal.
    return Prefijo + Servidor.toString(QStringLiteral("MMddyyyyHHmmss")) + QStringLiteral("-") + Usuario;
}

// Uses the server's clock and the global user code.
QString NuevoIdReporte(const QString& Prefijo) { return ArmarIdReporte(Prefijo, FechaServidor(), IdUsuario); }

void AbrirSeleccionBodegas(Form& Reporte, const QString& IdReporte)
{
    // FormOrigen names the form that returnToOrigin goes back to at unload. Tag is set before
    // openChild so that the first activation loads under this id.
    FormOrigen = &Reporte;
    frmSys_Bodegas& seleccion = form<frmSys_Bodegas>();
    seleccion.Tag = IdReporte;
    openChild(Reporte, seleccion);
}

void LimpiarSeleccionBodegas(const QString& IdReporte)
{
    EjecutarMostrando([&] {
        // Option 'A' on the id.
        return QStringLiteral("Exec juvSetBodegas @IDREPORTE='") + textValue(IdReporte) + QStringLiteral("', @OPCION='A'");
    });
}

frmSys_Bodegas::frmSys_Bodegas()
{
    setWindowTitle(QStringLiteral("Seleccione Bodegas para Reporte"));
    resize(560, 420);
    auto* layout = new QGridLayout(this);
    lvData = NuevaListaCatalogo(this, {QStringLiteral("ID"), QStringLiteral("Descripcion"), QStringLiteral("Estado")});
    Label1 = new QLabel(QStringLiteral("Listar Bodegas:"), this);
    opTodas = new QRadioButton(QStringLiteral("Todas"), this);
    opActivas = new QRadioButton(QStringLiteral("Activas"), this);
    cMarcar = new QPushButton(QStringLiteral("Marcar Todas"), this);
    cDesmarcar = new QPushButton(QStringLiteral("Desmarcar Todas"), this);
    cActivas = new QPushButton(QStringLiteral("Marcar Activas"), this);
    cInactivas = new QPushButton(QStringLiteral("Marcar Inactivas"), this);
    cAceptar = new QPushButton(QStringLiteral("Aceptar"), this);

    auto* filtro = new QHBoxLayout;
    filtro->addWidget(Label1);
    filtro->addWidget(opTodas);
    filtro->addWidget(opActivas);
    filtro->addStretch();
    layout->addLayout(filtro, 0, 0, 1, 2);
    // The list spans rows 1 to 5 beside the four buttons, and the stretch on row 5 keeps the
    // buttons at the top.
    layout->addWidget(lvData, 1, 0, 5, 1);
    layout->addWidget(cMarcar, 1, 1);
    layout->addWidget(cDesmarcar, 2, 1);
    layout->addWidget(cActivas, 3, 1);
    layout->addWidget(cInactivas, 4, 1);
    layout->setRowStretch(5, 1);
    layout->addLayout(buttonRow({cAceptar}), 6, 0, 1, 2);
    layout->setColumnStretch(0, 1);

    // itemChanged also fires for text and for ticks set by code; only a column 0 change made while
    // EnCodigo is false is written.
    connect(lvData, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        if (column == 0 && !EnCodigo)
            lvData_ItemCheck(item);
    });
    // Clicks only: setting an option from code at load writes nothing.
    connect(opTodas, &QRadioButton::clicked, this, &frmSys_Bodegas::opTodas_Click);
    connect(opActivas, &QRadioButton::clicked, this, &frmSys_Bodegas::opActivas_Click);
    connect(cMarcar, &QPushButton::clicked, this, &frmSys_Bodegas::cMarcar_Click);
    connect(cDesmarcar, &QPushButton::clicked, this, &frmSys_Bodegas::cDesmarcar_Click);
    connect(cActivas, &QPushButton::clicked, this, &frmSys_Bodegas::cActivas_Click);
    connect(cInactivas, &QPushButton::clicked, this, &frmSys_Bodegas::cInactivas_Click);
    connect(cAceptar, &QPushButton::clicked, this, &frmSys_Bodegas::cAceptar_Click);
}

void frmSys_Bodegas::Form_Load()
{
    // Only "1", spaces trimmed, picks Activas; a missing key reads as "0", which gives Todas.
    const QString valor = LeerINI(ArchivoINI, IdUsuario, kClave, QStringLiteral("0"));
    (valor.trimmed() == QLatin1String("1") ? opActivas : opTodas)->setChecked(true);
    // Makes the next activation fetch the list again.
    Cargada = false;
}

// Runs on every activation; Cargada limits the fetch to the first activation after a load or
// filter change.
void frmSys_Bodegas::Form_Activate() { CargarBodegas(); }

void frmSys_Bodegas::CargarBodegas()
{
    if (Cargada)
        return;
    QList<QStringList> filas;
    QList<bool> marcas;
    // Rows are gathered first and the list is rebuilt only if the query succeeded. A failed query
    // keeps what was shown and leaves Cargada false, so the next activation tries again.
    const bool ok = ConSentenciaMostrando(
        QStringLiteral("Exec juvGetBodegas @OPCION='H', @IDREPORTE='") + textValue(Tag) + QStringLiteral("'"),
        [&](Recordset& rs) {
            for (; !rs.eof(); rs.moveNext()) {
                if (opActivas->isChecked() && TextoCampo(rs, QStringLiteral("Estado")) != QLatin1String("A"))
                    continue;
                filas.append({TextoCampo(rs, QStringLiteral("IDBODEGA")), TextoCampo(rs, QStringLiteral("NOMBRE")),
                              TextoCampo(rs, QStringLiteral("ESTADO"))});
                // CHK 1 is a ticked row; any other value is unticked.
                marcas.append(ValorNumerico(rs.field(QStringLiteral("CHK"))) == 1);
            }
        });
    if (!ok)
        return;
    // The ticks set while building are the stored ones, so EnCodigo stops itemChanged from writing
    // them back; the rollback clears it when the function returns.
    const QScopedValueRollback<bool> enCodigo(EnCodigo, true);
    lvData->clear();
    for (qsizetype i = 0; i < filas.size(); ++i) {
        auto* item = new QTreeWidgetItem(lvData, filas[i]);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, marcas[i] ? Qt::Checked : Qt::Unchecked);
    }
    for (int c = 0; c < lvData->columnCount(); ++c)
        lvData->resizeColumnToContents(c);
    Cargada = true;
}

void frmSys_Bodegas::lvData_ItemCheck(QTreeWidgetItem* Item)
{
    // The row acted on becomes the current and selected one.
    lvData->setCurrentItem(Item);
    Item->setSelected(true);
    const bool marcada = Item->checkState(0) == Qt::Checked;
    const bool ok = EjecutarMostrando([&] {
        return QStringLiteral("Exec juvSetBodegas @OPCION='") + (marcada ? QStringLiteral("F") : QStringLiteral("G"))
            + QStringLiteral("', @IDREPORTE='") + textValue(Tag) + QStringLiteral("', @IDBODEGA='")
            + textValue(Item->text(0)) + QStringLiteral("'");
    });
    // On a refused write, the tick is put back under EnCodigo so the revert itself is not written.
    if (!ok) {
        const QScopedValueRollback<bool> enCodigo(EnCodigo, true);
        Item->setCheckState(0, marcada ? Qt::Unchecked : Qt::Checked);
    }
}

void frmSys_Bodegas::Filtro(const QString& Valor)
{
    QString error;
    // A failed INI write only shows the error; the list still reloads under the option just
    // clicked.
    if (!EscribirINI(ArchivoINI, IdUsuario, kClave, Valor, &error))
        MsgError(error);
    Cargada = false;
    CargarBodegas();
}

void frmSys_Bodegas::opTodas_Click() { Filtro(QStringLiteral("0")); }
void frmSys_Bodegas::opActivas_Click() { Filtro(QStringLiteral("1")); }

void frmSys_Bodegas::Marcar(const std::function<bool(const QTreeWidgetItem*)>& Marcada)
{
    for (int i = 0; i < lvData->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = lvData->topLevelItem(i);
        {
            const QScopedValueRollback<bool> enCodigo(EnCodigo, true);
            // The tick is set silently and then written through lvData_ItemCheck, so rows already
            // in the wanted state are written too.
            item->setCheckState(0, Marcada(item) ? Qt::Checked : Qt::Unchecked);
        }
        lvData_ItemCheck(item);
        // A refusal was shown once; the rows after it stay as they were.
        if (item->checkState(0) != (Marcada(item) ? Qt::Checked : Qt::Unchecked))
            return;
    }
}

void frmSys_Bodegas::cMarcar_Click()
{
    Marcar([](const QTreeWidgetItem*) { return true; });
}

void frmSys_Bodegas::cDesmarcar_Click()
{
    // Only the listed rows: a warehouse the filter hides keeps its check.
    Marcar([](const QTreeWidgetItem*) { return false; });
}

void frmSys_Bodegas::cActivas_Click()
{
    // Rows whose state does not start with 'A' get false and are unticked, so "Marcar Activas"
    // also clears inactive rows; "Marcar Inactivas" works the same way with 'I'.
    Marcar([](const QTreeWidgetItem* item) { return item->text(2).startsWith(QLatin1Char('A')); });
}

void frmSys_Bodegas::cInactivas_Click()
{
    Marcar([](const QTreeWidgetItem* item) { return item->text(2).startsWith(QLatin1Char('I')); });
}

// Closes the form; Form_Unload hands control back to FormOrigen.
void frmSys_Bodegas::cAceptar_Click() { Unload(); }

void frmSys_Bodegas::Form_Unload(bool& /*Cancel*/) { returnToOrigin(); }
