/*
 * Lists the openings and closings of one month row. The opener sets the Periodo label and puts the
 * month's IdTabla in Tag. Each activation queries option '03' with that value as a number and
 * rebuilds the grid. Unloading returns to the period form when it is loaded.
 */
#include "frmCat_PeriodosLog.h"

#include "Catalogos.h"
#include "frmCat_PeriodosContables.h"

#include "shell/FuncionesDB.h"

#include <QVBoxLayout>

#include <vector>

using namespace platform::ui;
using platform::db::Recordset;
using platform::db::numberValue;

frmCat_PeriodosLog::frmCat_PeriodosLog()
{
    setWindowTitle(QStringLiteral("Historico de Cierre y Apertura de Periodo"));
    resize(480, 360);
    auto* layout = new QVBoxLayout(this);
    Periodo = new QLabel(this);
    QFont negrita = Periodo->font();
    negrita.setBold(true);
    Periodo->setFont(negrita);
    layout->addWidget(Periodo);
    vsData = NuevoGridCatalogo(this, {QStringLiteral("Fecha"), QStringLiteral("Acción"), QStringLiteral("Usuario")});
    layout->addWidget(vsData);
}

void frmCat_PeriodosLog::Form_Activate()
{
    QList<QStringList> filas;
    const QString sql =
        QStringLiteral("Exec juvGetContaPeriodos @Opcion='03', @IdPeriodo=") + numberValue(ValorNumerico(Tag));
    // An Accion of "C" shows as Cerrado, and any other value shows as Abierto.
    const bool ok = ConSentenciaMostrando(sql, [&](Recordset& rs) {
        for (; !rs.eof(); rs.moveNext())
            filas.push_back({FechaHoraCatalogo(rs.field(QStringLiteral("Fecha"))),
                             TextoCampo(rs, QStringLiteral("Accion")) == QStringLiteral("C") ? QStringLiteral("Cerrado")
                                                                                             : QStringLiteral("Abierto"),
                             TextoCampo(rs, QStringLiteral("IdUsuario"))});
    });
    // A failed statement leaves the rows of the previous activation in place.
    if (!ok)
        return;
    vsData->setDataRows(filas);
    vsData->autoSize();
}

void frmCat_PeriodosLog::Form_Unload(bool& /*Cancel*/)
{
    if (isLoaded<frmCat_PeriodosContables>())
        returnTo(&form<frmCat_PeriodosContables>());
}
