/*
 * Lists the tables that plain statements may name, each with its code columns paired to their
 * folded-key columns and its writable columns, and finds one by name without regard to case.
 */
#include "companydb/PlainTables.h"

#include <QString>

namespace companydb {

const std::vector<PlainTable>& plainTables()
{
    static const std::vector<PlainTable> tables = {
        // Shell.
        {"SYSDATA", {}, {}},
        {"Usuarios", {{"IdUsuario", "IdUsuarioKey"}}, {"LastLogin"}},
        {"Parametros", {{"Parametro", "ParametroKey"}}, {}},
        // Created by the areas that own them (ledger, reports, inventory).
        {"Meses", {}, {}},
        {"ContaTiposCuentas", {}, {}},
        {"ContaTiposPartidas", {{"IdTipoPartida", "IdTipoPartidaKey"}}, {}},
        {"ContaCuentas", {}, {}},
        {"Monedas", {}, {}},
        {"sapLogContabilizaciones", {}, {}},
    };
    return tables;
}

const PlainTable* findPlainTable(QStringView name)
{
    // A linear scan; the returned pointer stays valid for the whole process because the list is a
    // function-local static.
    for (const PlainTable& table : plainTables())
        if (name.compare(QLatin1String(table.name), Qt::CaseInsensitive) == 0)
            return &table;
    return nullptr;
}

} // namespace companydb
