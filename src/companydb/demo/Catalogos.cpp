// Demo data of the ledger catalogues: branches, cost centres and sections
// arranged in the organisation map, the usual journal-entry types, and the
// fiscal periods of last year (its months closed) and of this year (open).

#include "companydb/Demo.h"
#include "companydb/Values.h"

#include <QDate>
#include <QDateTime>

namespace companydb::demo {

namespace {

// One catalogue row: the code as typed, its display name and a description. The entry-type rows
// below leave the description null; their own insert never reads it, so only tables passed to
// items() need a non-null description.
struct Item {
    const char* code;
    const char* name;
    const char* description;
};

// The NOR name here is the one first created; catalogos() renames it afterwards. OCC has no row in
// kMapa, so that branch stays outside the organisation map.
const Item kSucursales[] = {
    {"CEN", "Casa Matriz", "Oficinas centrales y bodega principal, zona 4"},
    {"NOR", "Sucursal Cobán", "Cobán, Alta Verapaz"}, // renamed "Sucursal Norte" below
    {"SUR", "Sucursal Sur", "Escuintla"},
    {"OCC", "Sucursal Occidente", "Quetzaltenango; abre el próximo año"},
};

// PRY has no row in kMapa, so this cost centre is never mapped under any branch.
const Item kCentrosCosto[] = {
    {"ADM", "Administración", "Gerencia, contabilidad y recursos humanos"},
    {"VEN", "Ventas", "Fuerza de ventas y atención al cliente"},
    {"LOG", "Logística", "Bodegas y distribución"},
    {"PRY", "Proyectos Especiales", "Sin asignar a ninguna sucursal"},
};

// Every section here is placed somewhere in kMapa, and COB and MOS each appear under more than one
// branch and centre pair.
const Item kSecciones[] = {
    {"CON", "Contabilidad", ""},
    {"RRHH", "Recursos Humanos", ""},
    {"COB", "Cobros", "Gestión de cuentas por cobrar"},
    {"MOS", "Mostrador", "Venta directa en tienda"},
    {"RUT", "Ventas en Ruta", ""},
    {"BOD", "Bodega", ""},
    {"REP", "Reparto", "Camiones de reparto"},
};

// Branch -> cost centre -> sections.
struct MapRow {
    const char* branch;
    const char* centre;
    // Section codes from kSecciones that sit under this branch and centre pair; they are stored
    // through their folded keys.
    std::initializer_list<const char*> sections;
};

// A branch repeats across rows: CEN appears in three and NOR in two. That is why the branch-map
// insert below uses INSERT OR IGNORE. Each branch and centre pair appears only once.
const MapRow kMapa[] = {
    {"CEN", "ADM", {"CON", "RRHH", "COB"}},
    {"CEN", "VEN", {"MOS", "RUT"}},
    {"CEN", "LOG", {"BOD", "REP"}},
    {"NOR", "VEN", {"MOS", "COB"}},
    {"NOR", "LOG", {"BOD"}},
    {"SUR", "VEN", {"MOS"}},
};

const Item kTiposPartidas[] = {
    {"AJU", "Ajustes", nullptr},   {"APE", "Apertura", nullptr},  {"CIE", "Cierre", nullptr},
    {"DIA", "Diario", nullptr},    {"EGR", "Egresos", nullptr},   {"ING", "Ingresos", nullptr},
    {"INV", "Inventario", nullptr}, {"PLA", "Planillas", nullptr},
};

QVariant text(const char* utf8) { return QString::fromUtf8(utf8); }
// The folded form of a code, which the Key columns hold and the map rows refer to. For example,
// "NOR" gives "nor", so the rename and map rows find the branch row.
QVariant key(const char* utf8) { return foldKey(QString::fromUtf8(utf8)); }

// Inserts each Item of the half-open range [first, last) with the parameters ?1 folded code, ?2
// code, ?3 name, ?4 description, ?5 "admin" as creator and ?6 created. The insert text must name
// its columns in that order.
void items(DemoContext& demo, const char* insert, const Item* first, const Item* last, const QString& created)
{
    for (const Item* i = first; i != last; ++i)
        demo.run(insert, {key(i->code), text(i->code), text(i->name), text(i->description), QStringLiteral("admin"),
                          created});
}

} // namespace

void catalogos(DemoContext& demo)
{
    // The years come from the clock, so every demo date moves with the year the demo is built in.
    const int thisYear = QDate::currentDate().year();
    const int lastYear = thisYear - 1;
    // Creation stamp shared by every catalogue and map row: for a current year of 2025 it is
    // "2024-01-02 08:15:00".
    const QString created = isoDateTime(QDateTime(QDate(lastYear, 1, 2), QTime(8, 15, 0)));

    // The three catalogues are filled before the map, whose rows refer to the keys these rows get.
    items(demo,
          "INSERT INTO ContaSucursales (IdSucursalKey, IdSucursal, Sucursal, Descripcion, IdUsuarioCrea, FechaCrea)"
          " VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
          std::begin(kSucursales), std::end(kSucursales), created);
    items(demo,
          "INSERT INTO ContaCentroCosto (IdCentroCostoKey, IdCentroCosto, CentroCosto, Descripcion, IdUsuarioCrea,"
          " FechaCrea) VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
          std::begin(kCentrosCosto), std::end(kCentrosCosto), created);
    items(demo,
          "INSERT INTO ContaSecciones (IdSeccionKey, IdSeccion, Seccion, Descripcion, IdUsuarioCrea, FechaCrea)"
          " VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
          std::begin(kSecciones), std::end(kSecciones), created);
    // One renamed item, so the modification columns show something.
    demo.run("UPDATE ContaSucursales SET Sucursal = ?2, IdUsuarioModifica = 'contador', FechaModifica = ?3"
             " WHERE IdSucursalKey = ?1",
             {key("NOR"), text("Sucursal Norte"),
              isoDateTime(QDateTime(QDate(lastYear, 6, 17), QTime(15, 42, 9)))});

    for (const MapRow& row : kMapa) {
        // The second and later rows for the same branch are skipped rather than failing the run,
        // if the table refuses them.
        demo.run("INSERT OR IGNORE INTO ContaMapaSucursales (IdSucursalKey, IdUsuarioCrea, FechaCrea)"
                 " VALUES (?1, 'admin', ?2)",
                 {key(row.branch), created});
        demo.run("INSERT INTO ContaMapaCentrosCosto (IdSucursalKey, IdCentroCostoKey, IdUsuarioCrea, FechaCrea)"
                 " VALUES (?1, ?2, 'admin', ?3)",
                 {key(row.branch), key(row.centre), created});
        for (const char* section : row.sections)
            demo.run("INSERT INTO ContaMapaSecciones (IdSucursalKey, IdCentroCostoKey, IdSeccionKey, IdUsuarioCrea,"
                     " FechaCrea) VALUES (?1, ?2, ?3, 'admin', ?4)",
                     {key(row.branch), key(row.centre), key(section), created});
    }

    for (const Item& type : kTiposPartidas)
        demo.run("INSERT INTO ContaTiposPartidas (IdTipoPartidaKey, IdTipoPartida, TipoPartida, IdUsuarioCrea,"
                 " FechaCrea) VALUES (?1, ?2, ?3, 'admin', ?4)",
                 {key(type.code), text(type.code), text(type.name), created});

    // Periods: last year, every month closed by the accountant early in the
    // following month (and so logged); this year, every month open.
    for (const int year : {lastYear, thisYear}) {
        // IdPeriodo is 1 for last year and 2 for this year. Inicio and Fin count months as year *
        // 12 + month - 1: for 2024 they are 24288 and 24299.
        demo.run("INSERT INTO ContaPeriodos (IdPeriodo, Descripcion, Inicio, Fin, IdUsuarioCrea, FechaCrea)"
                 " VALUES (?1, ?2, ?3, ?4, 'admin', ?5)",
                 {year - lastYear + 1, QStringLiteral("Ejercicio Fiscal %1").arg(year), year * 12, year * 12 + 11,
                  isoDateTime(QDateTime(QDate(year, 1, 2), QTime(8, 0, 0)))});
        for (int month = 1; month <= 12; ++month) {
            const bool closed = year == lastYear;
            // The fifth day of the following month at 17:30. For example, a March of 2024 gives
            // "2024-04-05 17:30:00", and last year's December falls in January of this year. It is
            // computed for open months too, but bound only when closed.
            const QString when = isoDateTime(QDateTime(QDate(year, month, 1).addMonths(1).addDays(4), QTime(17, 30, 0)));
            // Open months bind an empty QVariant for the modifying user and date, so those columns
            // get no value.
            demo.run("INSERT INTO ContaPeriodosMeses (IdPeriodo, Ano, Mes, Estado, IdUsuarioModifica, FechaModifica)"
                     " VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
                     {year - lastYear + 1, year, month, closed ? QStringLiteral("C") : QStringLiteral("A"),
                      closed ? QVariant(QStringLiteral("contador")) : QVariant(), closed ? QVariant(when) : QVariant()});
            // last_insert_rowid() is the row of ContaPeriodosMeses inserted just above. The log
            // insert must follow it directly, or the log would point at another row.
            if (closed)
                demo.run("INSERT INTO ContaPeriodosLog (IdTabla, Fecha, Accion, IdUsuario)"
                         " VALUES (last_insert_rowid(), ?1, 'C', 'contador')",
                         {when});
        }
    }
}

} // namespace companydb::demo
