/*
 * Shows the entry-type catalogue in a grid and opens frmCat_TiposPartidasData to add or modify one
 * entry type. The grid is filled on load. Nuevo opens the data form with EsNuevo set. Modificar
 * first copies the code and description of the selected row into the data form. Closing the form
 * returns to the menu.
 */
#include "frmCat_TiposPartidas.h"

#include "Catalogos.h"
#include "frmCat_TiposPartidasData.h"

#include "shell/FuncionesDB.h"
#include "shell/OpcionesMenu.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <vector>

using namespace platform::ui;
using platform::db::Recordset;

frmCat_TiposPartidas::frmCat_TiposPartidas()
{
    setWindowTitle(QStringLiteral("Tipos Partidas"));
    resize(760, 400);
    auto* layout = new QVBoxLayout(this);
    vsData = NuevoGridCatalogo(this, {QStringLiteral("Codigo"), QStringLiteral("Descripcion"),
                                      QStringLiteral("Generada Por"), QStringLiteral("Fecha Generacion"),
                                      QStringLiteral("Modificada Por"), QStringLiteral("Fecha Modificacion")});
    layout->addWidget(vsData);
    auto* botones = new QHBoxLayout;
    cSucursalAdd = new QPushButton(IconoCatalogo('A'), QStringLiteral("Nuevo"), this);
    cSucursalAdd->setToolTip(QStringLiteral("Agregar Registro"));
    cSucursalEdit = new QPushButton(IconoCatalogo('M'), QStringLiteral("Modificar"), this);
    cSucursalEdit->setToolTip(QStringLiteral("Modificar Registro"));
    btRegresar = new QPushButton(QStringLiteral("Salir"), this);
    botones->addWidget(cSucursalAdd);
    botones->addWidget(cSucursalEdit);
    botones->addStretch();
    botones->addWidget(btRegresar);
    layout->addLayout(botones);

    connect(cSucursalAdd, &QPushButton::clicked, this, &frmCat_TiposPartidas::cSucursalAdd_Click);
    connect(cSucursalEdit, &QPushButton::clicked, this, &frmCat_TiposPartidas::cSucursalEdit_Click);
    connect(btRegresar, &QPushButton::clicked, this, &frmCat_TiposPartidas::btRegresar_Click);
}

void frmCat_TiposPartidas::Form_Load() { GetDataTPC(); }

void frmCat_TiposPartidas::Form_Unload(bool& /*Cancel*/) { VolverAlMenu(); }

void frmCat_TiposPartidas::GetDataTPC()
{
    // Read whole first: a failed statement leaves the grid as it was.
    QList<QStringList> filas;
    // All rows are gathered before anything touches the grid. A statement that fails partway
    // therefore leaves the previous contents shown.
    const bool ok =
        ConSentenciaMostrando(QStringLiteral("Exec juvGetContaTiposPartidas @Opcion = '01'"), [&](Recordset& rs) {
            for (; !rs.eof(); rs.moveNext())
                filas.push_back({TextoCampo(rs, QStringLiteral("IdTipoPartida")),
                                 TextoCampo(rs, QStringLiteral("TipoPartida")),
                                 TextoCampo(rs, QStringLiteral("IdUsuarioCrea")),
                                 FechaHoraCatalogo(rs.field(QStringLiteral("FechaCrea"))),
                                 TextoCampo(rs, QStringLiteral("IdUsuarioModifica")),
                                 FechaHoraCatalogo(rs.field(QStringLiteral("FechaModifica")))});
        });
    if (!ok)
        return;
    vsData->setDataRows(filas);
    vsData->autoSize();
}

void frmCat_TiposPartidas::cSucursalAdd_Click()
{
    // EsNuevo is the shared flag that the data form reads to choose between adding and modifying.
    EsNuevo = true;
    openChild(*this, form<frmCat_TiposPartidasData>());
}

void frmCat_TiposPartidas::cSucursalEdit_Click()
{
    const int r = vsData->row();
    // Row 0 is never taken as a record, so modifying needs at least one row after it and a
    // selected row of 1 or more.
    if (vsData->rows() < 2 || r < 1)
        return;
    frmCat_TiposPartidasData& data = form<frmCat_TiposPartidasData>();
    // Columns 1 and 2 of the selected row are read as the code and the description.
    data.IdTipoPartida->setText(vsData->textMatrix(r, 1));
    data.TipoPartida->setText(vsData->textMatrix(r, 2));
    // The flag is set after the fields are filled and before the form opens, so the data form
    // starts in modify mode.
    EsNuevo = false;
    openChild(*this, data);
}

// Closing goes through Unload, which runs Form_Unload and returns to the menu.
void frmCat_TiposPartidas::btRegresar_Click() { Unload(); }
