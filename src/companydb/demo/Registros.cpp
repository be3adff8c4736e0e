/*
 * Fills fixed rows into lookup tables: two regulated articles, three prorations, two description
 * groups with one assigned to a client, and two sales quotas. No value depends on the date or on
 * earlier rows.
 */
#include "companydb/Demo.h"

namespace companydb::demo {

// What the list lookup records into: a regulated article, prorations (one
// closed), description groups and sales quotas (one inactive).
void registros(DemoContext& demo)
{
    demo.run("INSERT INTO ArtRegulados (IdRegulado, Descripcion) VALUES (1, ?1), (2, ?2)",
             {QStringLiteral("Azúcar fortificada con vitamina A"), QStringLiteral("Leche en polvo infantil")});
    // Only proration 1 is closed ('C') and linked to DUA id 1. The open ones have a NULL DUA.
    demo.run("INSERT INTO Prorrateos (IdProrrateo, Descripcion, Estado, IdDua) VALUES (1, ?1, 'C', 1), (2, ?2, 'A', NULL),"
             " (3, ?3, 'A', NULL)",
             {QStringLiteral("Importación de café verde mayo"), QStringLiteral("Importación de leche julio"),
              QStringLiteral("Importación de cartón septiembre")});
    demo.run("INSERT INTO GruposDescripcion (IdGrupoDescripcion, Descripcion) VALUES (1, ?1), (2, ?2)",
             {QStringLiteral("Detalle por presentación"), QStringLiteral("Resumen por artículo")});
    // Binds nothing. The client key 'c0001' and the timestamp are literals, so this row is the
    // same on every run.
    demo.run("INSERT INTO GruposDescripcionClientes (IdClienteKey, IdGrupoDescripcion, IdUsuario, FechaModifica)"
             " VALUES ('c0001', 1, 'admin', '2024-10-01 08:00:00')",
             {});
    demo.run("INSERT INTO Cuotas (IdCuota, Descripcion, Activa) VALUES (1, ?1, 1), (2, ?2, 0)",
             {QStringLiteral("Cuota de ventas 2024"), QStringLiteral("Cuota de ventas 2023")});
}

} // namespace companydb::demo
