// Demo data of inventory accounting: the movement types mapped to the demo
// chart (one left unmapped), the warehouses' branch, cost centre and section,
// and this year's movements up to today: weekly purchases into the central
// warehouse, sales from the central and the Cobán warehouses, a monthly
// transfer between them and quarterly adjustments. None is posted yet.

#include "companydb/Costeo.h"
#include "companydb/Demo.h"
#include "companydb/Values.h"

#include <QDate>
#include <QDateTime>

#include <map>
#include <tuple>

namespace companydb::demo {

namespace {

// One movement type with its debit and credit account codes and entry type; a null pointer leaves
// that value unmapped.
struct Tipo {
    int id;
    const char *nombre, *signo, *debe, *haber, *partida;
};
// The ids are the movement types used below: 1 purchase, 2 sale, 3 and 4 the two sides of a
// transfer, 5 and 6 the count's surplus and shortage. Type 7 has null accounts, so its row stores
// them as null, and the loop below also leaves its mapping user and date null.
const Tipo kTipos[] = {
    {1, "Compra Local", "E", "110301001", "210101001", "inv"},
    {2, "Venta", "S", "510101001", "110301001", "inv"},
    {3, "Salida por Traslado", "S", "110301002", "110301001", "inv"},
    {4, "Ingreso por Traslado", "E", "110301001", "110301002", "inv"},
    {5, "Ajuste Positivo", "E", "110301001", "510102001", "aju"},
    {6, "Ajuste Negativo", "S", "510102002", "110301001", "aju"},
    {7, "Devolución a Proveedor", "S", nullptr, nullptr, nullptr},
};

// A warehouse key with the branch, cost centre and section keys that the UPDATE below writes onto
// it.
struct Dimension {
    const char *bodega, *sucursal, *centro, *seccion;
};
const Dimension kDimensiones[] = {
    {"b01", "cen", "ven", "mos"}, {"b02", "sur", "ven", "mos"}, {"b03", "cen", "ven", "rut"},
    {"b04", "cen", "ven", "rut"}, {"b05", "sur", "ven", "mos"},
};

// A presentation with its catalogue cost as decimal text and up to two batch ids. {3, 0} means one
// batch, and {0, 0} means the article is kept without batches.
struct Articulo {
    int presentacion;
    const char* costo;
    int lotes[2]; // 0: none
};
const Articulo kArticulos[] = {
    {1001, "32.5", {1, 2}}, {1002, "378", {1, 2}}, {1003, "425.75", {0, 0}}, {1004, "68.9", {3, 0}},
    {1005, "1600", {3, 0}}, {1006, "18.25", {4, 0}}, {1007, "245", {0, 0}}, {1008, "9.6", {5, 0}},
};

// A null pointer gives a null QVariant, so unmapped fields become null values rather than empty
// text.
QVariant texto(const char* utf8) { return utf8 ? QVariant(QString::fromUtf8(utf8)) : QVariant(); }

// Keeps its own record of stock by warehouse, presentation and batch, and adds or subtracts each
// line as it is written. Sales, transfers and counts read this record, so they never move more
// than was put in. It also numbers movements per type and draws its random numbers from a fixed
// seed.
class Generador {
public:
    explicit Generador(DemoContext& demo) : demo_(demo) {}

    // A movement header; answers its id.
    std::int64_t movimiento(int tipo, const QDate& fecha, const char* bodega, const QString& referencia)
    {
        // Numbers start at 1 for each type because a missing map entry starts at 0. Every third
        // number is entered by "contador" and the rest by "admin". Only types 5 and 6 carry the
        // count's note.
        const int numero = ++numeros_[tipo];
        demo_.run("INSERT INTO InvMovimientos (IdMovimiento, Numero, Fecha, IdBodegaKey, IdUsuario, Referencia, Notas)"
                  " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
                  {tipo, numero, isoDate(fecha), QString::fromLatin1(bodega),
                   numero % 3 == 0 ? QStringLiteral("contador") : QStringLiteral("admin"), referencia,
                   tipo >= 5 ? QVariant(QStringLiteral("Conteo físico trimestral")) : QVariant()});
        // Gives the rowid of the insert just run. This holds only while nothing else inserts on
        // the connection between the two calls.
        return sqlite3_last_insert_rowid(demo_.db());
    }

    void linea(std::int64_t movimiento, const Articulo& a, int lote, std::int64_t cantidad, QVariant costo)
    {
        // A batch of 0 is stored as null. Only purchases pass a cost, and every other caller
        // passes a null QVariant.
        demo_.run("INSERT INTO InvMovimientosLineas (IdMovimientoInv, IdPresentacion, IdLote, Cantidad, CostoUnitario)"
                  " VALUES (?1, ?2, ?3, ?4, ?5)",
                  {qlonglong(movimiento), a.presentacion, lote ? QVariant(lote) : QVariant(), qlonglong(cantidad),
                   costo});
    }

    // Deterministic: the same demo every time.
    int azar(int hasta)
    {
        // Unsigned arithmetic wraps modulo 2^32. The result lies in [0, hasta), so azar(8) indexes
        // the eight articles, and hasta must not be 0.
        semilla_ = semilla_ * 1103515245u + 12345u;
        return int((semilla_ >> 16) % unsigned(hasta));
    }

    // One of the article's batches (0: it has none).
    int lote(const Articulo& a)
    {
        // If the drawn slot is empty, it falls back to the first one. For {3, 0}, either draw
        // gives 3, and for {0, 0} it gives 0.
        const int i = azar(2);
        return a.lotes[i] ? a.lotes[i] : a.lotes[0];
    }

    std::int64_t& existencia(const char* bodega, int presentacion, int lote)
    {
        // operator[] creates a zero entry on first use. The reference stays valid while the map
        // grows, so callers can hold it across later calls.
        return stock_[{QString::fromLatin1(bodega), presentacion, lote}];
    }

private:
    DemoContext& demo_;
    // The last number used for each movement type.
    std::map<int, int> numeros_;
    // Stock keyed by warehouse, presentation and batch, in scaled units.
    std::map<std::tuple<QString, int, int>, std::int64_t> stock_;
    unsigned semilla_ = 20240611u;
};

} // namespace

void existencias(DemoContext& demo)
{
    // The mapping date is 3 January of the current year at 09:15, and only mapped types get it.
    const QString cambio = isoDateTime(QDateTime(QDate(QDate::currentDate().year(), 1, 3), QTime(9, 15, 0)));
    for (const Tipo& t : kTipos)
        demo.run("INSERT INTO InvTiposMovimiento (IdMovimiento, Descripcion, Signo, IdCuentaDebe, IdCuentaHaber,"
                 " IdTipoPartidaKey, IdUsuarioConta, FechaConta) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
                 {t.id, texto(t.nombre), texto(t.signo), texto(t.debe), texto(t.haber), texto(t.partida),
                  t.debe ? QVariant(QStringLiteral("contador")) : QVariant(), t.debe ? QVariant(cambio) : QVariant()});
    // The UPDATE only changes Bodegas rows that already exist, so those rows must be inserted
    // before this runs.
    for (const Dimension& d : kDimensiones)
        demo.run("UPDATE Bodegas SET IdSucursalKey = ?2, IdCentroCostoKey = ?3, IdSeccionKey = ?4 WHERE IdBodegaKey = ?1",
                 {texto(d.bodega), texto(d.sucursal), texto(d.centro), texto(d.seccion)});

    Generador g(demo);
    const QDate hoy = QDate::currentDate();
    const QDate inicio(hoy.year(), 1, 1);
    // Converts whole units to the scaled integers the tables hold. For example, 120 becomes 120 *
    // kAmountScale.
    const auto unidades = [](int n) { return std::int64_t(n) * kAmountScale; };
    // Stock to start the year with: one large purchase of everything.
    {
        // Dated 2 January with 120 units of every batch at catalogue cost. A presentation with two
        // batches gets two lines.
        const std::int64_t m = g.movimiento(1, inicio.addDays(1), "b01", QStringLiteral("FAC-A-1001"));
        for (const Articulo& a : kArticulos)
            for (int i = 0; i < 2; ++i) {
                const int lote = a.lotes[i];
                // Skips the empty second slot. A presentation without batches still gets its
                // single line, with batch 0.
                if (i == 1 && lote == 0)
                    continue;
                const std::int64_t cantidad = unidades(120);
                g.linea(m, a, lote, cantidad, qlonglong(amountFromText(QString::fromLatin1(a.costo))));
                g.existencia("b01", a.presentacion, lote) += cantidad;
            }
    }
    int factura = 1002, venta = 5001;
    // Weeks start on 8 January and step by seven days up to today. Before 8 January the loop does
    // not run at all.
    for (QDate semana = inicio.addDays(7); semana <= hoy; semana = semana.addDays(7)) {
        // A purchase of three presentations at costs a little off the catalogue's.
        {
            const std::int64_t m = g.movimiento(1, semana, "b01", QStringLiteral("FAC-A-%1").arg(factura++));
            for (int k = 0; k < 3; ++k) {
                const Articulo& a = kArticulos[g.azar(8)];
                const int lote = g.lote(a);
                // The factor is 95 + 0..10, which puts the cost between 95% and 105% of the
                // catalogue cost. For 32.5 with a draw of 8, that is 103/100 of it. The product is
                // widened to __int128 before dividing.
                const std::int64_t costo = costeo::dividir(
                    __int128(amountFromText(QString::fromLatin1(a.costo))) * (95 + g.azar(11)), 100);
                // From 20 to 59 units.
                const std::int64_t cantidad = unidades(20 + g.azar(40));
                g.linea(m, a, lote, cantidad, qlonglong(costo));
                g.existencia("b01", a.presentacion, lote) += cantidad;
            }
        }
        // Sales from the central and the Cobán warehouses, of what each holds.
        for (const char* bodega : {"b01", "b02", "b01"}) {
            // The sale falls 1 to 5 days after the week's date. If that passes today, the break
            // also skips the warehouses still left this week.
            const QDate fecha = semana.addDays(1 + g.azar(5));
            if (fecha > hoy)
                break;
            // The header is created only when the first line that has stock appears, so a sale is
            // never left without lines.
            std::int64_t m = 0;
            for (int k = 0; k < 2; ++k) {
                const Articulo& a = kArticulos[g.azar(8)];
                const int lote = g.lote(a);
                std::int64_t& hay = g.existencia(bodega, a.presentacion, lote);
                // The quantity is capped at what the record holds, and zero stock skips the line.
                const std::int64_t cantidad = std::min(hay, unidades(5 + g.azar(25)));
                if (cantidad <= 0)
                    continue;
                if (!m)
                    m = g.movimiento(2, fecha, bodega, QStringLiteral("FAC-B-%1").arg(venta++));
                g.linea(m, a, lote, cantidad, QVariant());
                hay -= cantidad;
            }
        }
        // The first week of each month: a transfer from the central warehouse to Cobán.
        if (semana.day() <= 7) {
            // Two days later, unless that passes today. Since the day is at most 9, it stays in
            // the same month, and "ENV-" plus that month is shared by both headers.
            const QDate fecha = semana.addDays(2) <= hoy ? semana.addDays(2) : semana;
            const QString envio = QStringLiteral("ENV-%1").arg(fecha.toString(QStringLiteral("yyyyMM")));
            const std::int64_t sale = g.movimiento(3, fecha, "b01", envio);
            const std::int64_t entra = g.movimiento(4, fecha, "b02", envio);
            for (const Articulo& a : kArticulos) {
                const int lote = a.lotes[0];
                std::int64_t& hay = g.existencia("b01", a.presentacion, lote);
                // A third of the central stock, capped at 15 units and using integer division.
                // With 30 units, 10 move; with 60, the third is 20 and the cap gives 15.
                const std::int64_t cantidad = std::min(hay / 3, unidades(15));
                if (cantidad <= 0)
                    continue;
                g.linea(sale, a, lote, cantidad, QVariant());
                g.linea(entra, a, lote, cantidad, QVariant());
                hay -= cantidad;
                g.existencia("b02", a.presentacion, lote) += cantidad;
            }
        }
        // Each quarter's last week: the physical count's adjustments.
        if (semana.month() % 3 == 0 && semana.addDays(7).month() != semana.month()) {
            const Articulo& faltante = kArticulos[g.azar(8)];
            const int lote = faltante.lotes[0];
            std::int64_t& hay = g.existencia("b01", faltante.presentacion, lote);
            // The shortage is taken only when more than three units remain, so the two units plus
            // 2500 that it removes never go negative.
            if (hay > unidades(3)) {
                const std::int64_t m = g.movimiento(6, semana, "b01", QStringLiteral("CONTEO-%1").arg(semana.month()));
                g.linea(m, faltante, lote, unidades(2) + 2500, QVariant());
                hay -= unidades(2) + 2500;
            }
            const Articulo& sobrante = kArticulos[g.azar(8)];
            // The surplus goes to "b03" whatever that warehouse holds, and its reference is the
            // month number.
            const std::int64_t m = g.movimiento(5, semana, "b03", QStringLiteral("CONTEO-%1").arg(semana.month()));
            g.linea(m, sobrante, sobrante.lotes[0], unidades(1), QVariant());
            g.existencia("b03", sobrante.presentacion, sobrante.lotes[0]) += unidades(1);
        }
    }
    // Runs once every movement is written.
    costeo::costearPendientes(demo.db());
}

} // namespace companydb::demo
