/*
 * Shows the item lines of one SAP adjustment, whose movement key the list form leaves in Tag. The
 * lines are read again on every activation, with quantity shown to four decimals and cost and line
 * total to two. Unloading returns to the list when it is still loaded.
 */
#include "frmMov_AjustesSAPDetalle.h"

#include "Formatos.h"
#include "frmMov_AjustesSAP.h"

#include "ledger/Catalogos.h"
#include "shell/FuncionesDB.h"

#include <QVBoxLayout>

using namespace platform::ui;
using platform::db::Recordset;
using platform::db::textValue;

frmMov_AjustesSAPDetalle::frmMov_AjustesSAPDetalle()
{
    setWindowTitle(QStringLiteral("Detalle de Movimiento"));
    resize(900, 360);
    auto* layout = new QVBoxLayout(this);
    vsData = NuevoGridCatalogo(this, {QStringLiteral("Sku"), QStringLiteral("Codigo"), QStringLiteral("Descripcion"),
                                      QStringLiteral("Presentacion"), QStringLiteral("Lote"), QStringLiteral("Cantidad"),
                                      QStringLiteral("Costo"), QStringLiteral("Total Linea")});
    layout->addWidget(vsData);
}

void frmMov_AjustesSAPDetalle::Form_Activate()
{
    QList<QStringList> filas;
    // Rows are gathered first, so a failed statement keeps the lines already shown.
    const bool ok = ConSentenciaMostrando(
        QStringLiteral("Exec juvGetSAPAjustes @Opcion=2, @IdMovInv='") + textValue(Tag) + QStringLiteral("'"),
        [&](Recordset& rs) {
            for (; !rs.eof(); rs.moveNext()) {
                const auto campo = [&rs](const char* nombre) { return TextoCampo(rs, QLatin1String(nombre)); };
                filas.push_back({campo("IdPresentacion"), campo("IdArticulo"), campo("Descripcion"),
                                 campo("Presentacion"), campo("Numero_Lote"), NumeroSinCeros(campo("Cantidad"), 4),
                                 NumeroSinCeros(campo("Costo"), 2), NumeroSinCeros(campo("tLinea"), 2)});
            }
        });
    if (!ok)
        return;
    vsData->setDataRows(filas);
    // Grid columns 6 to 8, counted from 1, are Cantidad, Costo and Total Linea.
    for (int c : {6, 7, 8})
        AlinearNumeros(*vsData, c);
    vsData->autoSize();
}

void frmMov_AjustesSAPDetalle::Form_Unload(bool& /*Cancel*/)
{
    // Without the list form there is nothing to return to.
    if (isLoaded<frmMov_AjustesSAP>())
        returnTo(&form<frmMov_AjustesSAP>());
}
