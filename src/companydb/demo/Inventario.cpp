// Demo data of the inventory's base: suppliers, articles in their
// presentations and batches, warehouses with the users' rights, and two cost
// revaluations (last month's closed, this month's open).

#include "companydb/Demo.h"
#include "companydb/Values.h"

#include <QDate>
#include <QDateTime>

namespace companydb::demo {

namespace {

// Returns a null QVariant for a null pointer, which is how the missing EAN and expiry date get
// stored.
QVariant text(const char* utf8) { return utf8 ? QVariant(QString::fromUtf8(utf8)) : QVariant(); }
// The Key columns hold folded text. Referencing rows fold the same codes through this helper, so
// "ART-001" written as an article's key matches the IdArticuloKey of its presentations and
// batches.
QVariant key(const char* utf8) { return utf8 ? QVariant(foldKey(QString::fromUtf8(utf8))) : QVariant(); }

// A supplier. Active is 1 or 0, and only "P005" is inactive.
struct Proveedor {
    const char *code, *name, *company, *nit;
    int active;
};
const Proveedor kProveedores[] = {
    {"P001", "Alimentos del Istmo", "Alimentos del Istmo, S.A.", "1234567-8", 1},
    {"P002", "Lácteos La Pradera", "Productos Lácteos La Pradera, S.A.", "2345678-9", 1},
    {"P003", "Distribuidora Peña", "Peña y Compañía, Ltda.", "3456789-0", 1},
    {"P004", "Empaques Ñandutí", "Empaques Ñandutí, S.A.", "4567890-1", 1},
    {"P005", "Café Orgánico Atitlán", "Cooperativa Atitlán, R.L.", "5678901-2", 0},
};

struct Tipo {
    int id;
    const char* name;
};
const Tipo kTipos[] = {{1, "Producto terminado"}, {2, "Materia prima"}, {3, "Material de empaque"}};

// Type is an id from kTipos. Batches 1 marks the articles kept by batch, and only those have rows
// in kLotes.
struct Articulo {
    const char *code, *name;
    int type, batches;
};
const Articulo kArticulos[] = {
    {"ART-001", "Café Tostado Molido", 1, 1},     {"ART-002", "Azúcar Refinada", 2, 0},
    {"ART-003", "Leche en Polvo Entera", 1, 1},   {"ART-004", "Jalea de Piña", 1, 1},
    {"ART-005", "Caja de Cartón Corrugado", 3, 0}, {"ART-006", "Galletas de Avena y Miel", 1, 1},
};

// A presentation of an article. Factor is how many units it holds, for example 12 bags in a bale.
// The supplier code is folded into a key.
struct Presentacion {
    int sku;
    const char *article, *name, *ean;
    int factor;
    const char* supplier;
    const char* cost;
};
// The skus 1001 to 1008 are the presentations that the movements in Existencias.cpp refer to. Sku
// 1007 has no EAN, so both its EAN and EANKey are null.
const Presentacion kPresentaciones[] = {
    {1001, "ART-001", "Bolsa 454 g", "7401001000011", 1, "P001", "32.5"},
    {1002, "ART-001", "Fardo 12 bolsas de 454 g", "7401001000028", 12, "P001", "378"},
    {1003, "ART-002", "Quintal 46 kg", "7401002000010", 1, "P003", "425.75"},
    {1004, "ART-003", "Lata 900 g", "7401003000019", 1, "P002", "68.9"},
    {1005, "ART-003", "Caja 24 latas de 900 g", "7401003000026", 24, "P002", "1600"},
    {1006, "ART-004", "Frasco 500 g", "7401004000018", 1, "P003", "18.25"},
    {1007, "ART-005", "Ciento de cajas", nullptr, 100, "P004", "245"},
    {1008, "ART-006", "Paquete 6 unidades", "7401006000016", 1, "P001", "9.6"},
};

// A batch of an article with production and expiry dates as ISO text. Batch 5 has no expiry date.
struct Lote {
    int id;
    const char *article, *number, *produced, *expires;
};
// Ids 1 to 5 are the batch ids that Existencias.cpp uses.
const Lote kLotes[] = {
    {1, "ART-001", "L-2401", "2024-01-15", "2025-01-15"}, {2, "ART-001", "L-2406", "2024-06-03", "2025-06-03"},
    {3, "ART-003", "LP-0311", "2024-03-11", "2026-03-11"}, {4, "ART-004", "PIÑA-07", "2024-07-20", "2025-07-20"},
    {5, "ART-006", "GA-100", "2024-09-01", nullptr},
};

// A warehouse with a one-letter type and an active flag. "B05" is the only inactive one.
struct Bodega {
    const char *code, *name, *type;
    int active;
};
const Bodega kBodegas[] = {
    {"B01", "Bodega Central", "V", 1}, {"B02", "Bodega Cobán", "V", 1}, {"B03", "Planta de Producción", "P", 1},
    {"B04", "Mercadería en Tránsito", "T", 1}, {"B05", "Bodega Antigua Zona 12", "V", 0},
};

// A user's right code for one warehouse. Users absent from a warehouse get no row for it.
struct Derecho {
    const char *warehouse, *user, *right;
};
const Derecho kDerechos[] = {
    {"B01", "admin", "A"},    {"B02", "admin", "A"},    {"B03", "admin", "A"},    {"B04", "admin", "A"},
    {"B01", "contador", "C"}, {"B02", "contador", "C"}, {"B03", "contador", "A"}, {"B01", "auxiliar", "C"},
};

} // namespace

// Each code is inserted before any row that names it: types and articles before presentations,
// articles before batches, and warehouses before rights.
void inventario(DemoContext& demo)
{
    for (const Proveedor& p : kProveedores)
        demo.run("INSERT INTO Proveedores (IdProveedorKey, IdProveedor, Nombre, NombreKey, RazonSocial, RazonSocialKey,"
                 " Nit, NitKey, Activo) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)",
                 {key(p.code), text(p.code), text(p.name), key(p.name), text(p.company), key(p.company), text(p.nit),
                  key(p.nit), p.active});
    for (const Tipo& t : kTipos)
        demo.run("INSERT INTO TiposArticulo (IdTipoArticulo, Tipo) VALUES (?1, ?2)", {t.id, text(t.name)});
    for (const Articulo& a : kArticulos)
        demo.run("INSERT INTO Articulos (IdArticuloKey, IdArticulo, Descripcion, DescripcionKey, IdTipoArticulo,"
                 " ManejaLotes) VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
                 {key(a.code), text(a.code), text(a.name), key(a.name), a.type, a.batches});
    for (const Presentacion& p : kPresentaciones)
        demo.run("INSERT INTO Presentaciones (IdPresentacion, IdArticuloKey, Presentacion, PresentacionKey, EAN, EANKey,"
                 " Factor, IdProveedorKey, Costo) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)",
                 {p.sku, key(p.article), text(p.name), key(p.name), text(p.ean), key(p.ean), p.factor, key(p.supplier),
                  qlonglong(amountFromText(QString::fromLatin1(p.cost)))});
    for (const Lote& l : kLotes)
        demo.run("INSERT INTO Lotes (IdLote, IdArticuloKey, NumeroLote, NumeroLoteKey, FechaProduccion,"
                 " FechaVencimiento) VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
                 {l.id, key(l.article), text(l.number), key(l.number), text(l.produced), text(l.expires)});
    for (const Bodega& b : kBodegas)
        demo.run("INSERT INTO Bodegas (IdBodegaKey, IdBodega, Nombre, NombreKey, Tipo, Activa)"
                 " VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
                 {key(b.code), text(b.code), text(b.name), key(b.name), text(b.type), b.active});
    for (const Derecho& d : kDerechos)
        demo.run("INSERT INTO BodegasUsuarios (IdBodegaKey, IdUsuarioKey, Permiso) VALUES (?1, ?2, ?3)",
                 {key(d.warehouse), key(d.user), text(d.right)});

    const QDate today = QDate::currentDate();
    // One creation timestamp is shared by both revaluations and the detail row.
    const QString created = isoDateTime(QDateTime::currentDateTime());
    // In January, addMonths(-1) gives December of the previous year, and that date's own year and
    // month are used.
    const QDate lastMonth = today.addMonths(-1);
    // Revaluation 1 is dated the first of last month with state "C".
    demo.run("INSERT INTO Revalorizaciones (IdRevalorizacion, Fecha, Descripcion, Estado, IdUsuarioCrea, FechaCrea)"
             " VALUES (?1, ?2, ?3, ?4, 'admin', ?5)",
             {1, isoDate(QDate(lastMonth.year(), lastMonth.month(), 1)),
              QStringLiteral("Revalorización de café, cierre del mes anterior"), QStringLiteral("C"), created});
    // Its only detail raises sku 1001 from 31 to 32.5, which is that presentation's current
    // catalogue cost.
    demo.run("INSERT INTO RevalorizacionesDetalle (IdRevalorizacion, IdPresentacion, CostoAnterior, NuevoCosto,"
             " FechaModifica) VALUES (1, 1001, ?1, ?2, ?3)",
             {qlonglong(amountFromText(u"31")), qlonglong(amountFromText(u"32.5")), created});
    // Revaluation 2 is dated the first of this month with state "A" and gets no detail rows.
    demo.run("INSERT INTO Revalorizaciones (IdRevalorizacion, Fecha, Descripcion, Estado, IdUsuarioCrea, FechaCrea)"
             " VALUES (?1, ?2, ?3, ?4, 'admin', ?5)",
             {2, isoDate(QDate(today.year(), today.month(), 1)), QStringLiteral("Ajuste de costos del mes en curso"),
              QStringLiteral("A"), created});
}

} // namespace companydb::demo
