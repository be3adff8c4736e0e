// The stock and cost ledger and the inventory posting against a weighted
// moving average model of this test's own: random movements as the suite's
// inventory module writes them (purchases at varied costs, sales, transfers of
// a warehouse's whole stock, adjustments, back-dated inserts, annulments, date
// moves, fractional quantities), costed, posted, changed after posting and
// posted again with 'S'. The kardex must equal the model row by row, and the
// inventory account the model's stock value rounded to the cent.
#include "Fixture.h"

#include "companydb/Sqlite.h"
#include "companydb/Values.h"

#include <gtest/gtest.h>

#include <QDate>

#include <algorithm>
#include <map>
#include <optional>
#include <random>
#include <vector>

using namespace companydb;
using namespace companydb::test;

namespace {

constexpr std::int64_t kEscala = 10000;
const int kPresentaciones[] = {9101, 9102, 9103};
const std::int64_t kCatalogo[] = {123456, 5000, 9999999}; // 12.3456, 0.50, 999.9999
const char* const kBodegas[] = {"b01", "b02", "b03"};

// n / d, half away from zero.
std::int64_t redondeo(__int128 n, __int128 d)
{
    const __int128 a = n < 0 ? -n : n;
    const __int128 q = (a + d / 2) / d;
    return std::int64_t(n < 0 ? -q : q);
}

struct Movimiento {
    std::int64_t id = 0, linea = 0;
    int tipo = 0; // 1 purchase, 2 sale, 3 transfer out, 4 transfer in, 5 adjustment in, 6 adjustment out
    QString fecha, bodega, referencia;
    int presentacion = 0;
    std::int64_t cantidad = 0;
    std::optional<std::int64_t> costo;
    bool anulado = false;
    bool salida() const { return tipo == 2 || tipo == 3 || tipo == 6; }
};

struct FilaModelo {
    std::int64_t valor, existencia, valorCia;
};

// The model: per presentation, in date and movement order. Empty when an exit
// takes more than the company, or its warehouse, holds at its moment.
std::optional<std::map<std::int64_t, FilaModelo>> modelo(const std::vector<Movimiento>& movimientos)
{
    std::map<std::int64_t, FilaModelo> filas;
    for (std::size_t p = 0; p < std::size(kPresentaciones); ++p) {
        std::vector<const Movimiento*> orden;
        for (const Movimiento& m : movimientos)
            if (!m.anulado && m.presentacion == kPresentaciones[p])
                orden.push_back(&m);
        std::sort(orden.begin(), orden.end(),
                  [](const Movimiento* a, const Movimiento* b) { return std::tie(a->fecha, a->id) < std::tie(b->fecha, b->id); });
        __int128 existencia = 0, valor = 0;
        std::map<QString, __int128> enBodega;
        std::vector<std::pair<const Movimiento*, std::int64_t>> salidas; // exits not yet received, with their value
        for (const Movimiento* m : orden) {
            std::int64_t v = 0;
            if (m->salida()) {
                if (m->cantidad > existencia || m->cantidad > enBodega[m->bodega])
                    return std::nullopt;
                v = m->cantidad == existencia ? std::int64_t(valor) : redondeo(__int128(m->cantidad) * valor, existencia);
                existencia -= m->cantidad;
                valor -= v;
                enBodega[m->bodega] -= m->cantidad;
                salidas.push_back({m, v});
            } else {
                const auto par = std::find_if(salidas.begin(), salidas.end(), [m](const auto& s) {
                    return s.first->fecha == m->fecha && s.first->referencia == m->referencia
                        && s.first->cantidad == m->cantidad;
                });
                if (m->costo)
                    v = redondeo(__int128(m->cantidad) * *m->costo, kEscala);
                else if (par != salidas.end())
                    v = par->second;
                else if (existencia > 0)
                    v = redondeo(__int128(m->cantidad) * valor, existencia);
                else
                    v = redondeo(__int128(m->cantidad) * kCatalogo[p], kEscala);
                if (!m->costo && par != salidas.end())
                    salidas.erase(par);
                existencia += m->cantidad;
                valor += v;
                enBodega[m->bodega] += m->cantidad;
            }
            filas[m->linea] = {m->salida() ? -v : v, std::int64_t(existencia), std::int64_t(valor)};
        }
    }
    return filas;
}

class ExistenciasModelo : public CompanyDbTest, public ::testing::WithParamInterface<unsigned> {
protected:
    void SetUp() override
    {
        CompanyDbTest::SetUp();
        exec(db(), QStringLiteral("DELETE FROM InvMovimientos; DELETE FROM InvCosteoPendiente;"
                                  "INSERT INTO Articulos (IdArticuloKey, IdArticulo, Descripcion, DescripcionKey,"
                                  " IdTipoArticulo) VALUES ('modelo', 'MODELO', 'Articulo modelo', 'articulo modelo', 1)"));
        for (std::size_t p = 0; p < std::size(kPresentaciones); ++p)
            exec(db(), QStringLiteral("INSERT INTO Presentaciones (IdPresentacion, IdArticuloKey, Presentacion,"
                                      " PresentacionKey, Costo) VALUES (%1, 'modelo', 'P%1', 'p%1', %2)")
                           .arg(kPresentaciones[p])
                           .arg(kCatalogo[p]));
    }

    int entre(int a, int b) { return std::uniform_int_distribution<int>(a, b)(azar); }

    QString dia() { return QDate(QDate::currentDate().year(), 3, 1).addDays(entre(0, 121)).toString(Qt::ISODate); }

    // Writes the movement and its line as the inventory module would; answers the ids.
    void escribir(Movimiento& m)
    {
        const qlonglong numero = scalar(db(), QStringLiteral("SELECT IFNULL(MAX(Numero), 0) + 1 FROM InvMovimientos"
                                                             " WHERE IdMovimiento = %1").arg(m.tipo));
        exec(db(), QStringLiteral("INSERT INTO InvMovimientos (IdMovimiento, Numero, Fecha, IdBodegaKey, IdUsuario,"
                                  " Referencia) VALUES (%1, %2, '%3', '%4', 'otro', NULLIF('%5', ''));"
                                  "INSERT INTO InvMovimientosLineas (IdMovimientoInv, IdPresentacion, Cantidad,"
                                  " CostoUnitario) VALUES (last_insert_rowid(), %6, %7, %8)")
                       .arg(m.tipo)
                       .arg(numero)
                       .arg(m.fecha, m.bodega, m.referencia)
                       .arg(m.presentacion)
                       .arg(m.cantidad)
                       .arg(m.costo ? QString::number(*m.costo) : QStringLiteral("NULL")));
        m.id = scalar(db(), QStringLiteral("SELECT max(IdMovimientoInv) FROM InvMovimientos"));
        m.linea = scalar(db(), QStringLiteral("SELECT max(IdLinea) FROM InvMovimientosLineas"));
    }

    // The model's stock of a presentation in a warehouse at the end of the data.
    std::int64_t existencia(int presentacion, const QString& bodega)
    {
        std::int64_t n = 0;
        for (const Movimiento& m : movimientos)
            if (!m.anulado && m.presentacion == presentacion && m.bodega == bodega)
                n += m.salida() ? -m.cantidad : m.cantidad;
        return n;
    }

    // One random change; kept only when the model can cost it (no exit beyond the stock).
    void cambiar()
    {
        std::vector<Movimiento> nuevos;
        const int p = kPresentaciones[entre(0, 2)];
        const QString bodega = QString::fromLatin1(kBodegas[entre(0, 2)]);
        const int que = entre(0, 9);
        if (que <= 3) { // a purchase, fractional, at 0.0001 to 250 a unit
            nuevos.push_back({0, 0, 1, dia(), bodega, QString(), p, entre(1, 900000), std::int64_t(entre(1, 2500000))});
        } else if (que <= 5) { // a sale of part of what the warehouse holds
            const std::int64_t hay = existencia(p, bodega);
            if (hay <= 0)
                return;
            nuevos.push_back({0, 0, 2, dia(), bodega, QString(), p, std::max<std::int64_t>(1, hay / entre(1, 4)), {}});
        } else if (que == 6) { // a warehouse's whole stock to another, the entry half without a cost
            const std::int64_t hay = existencia(p, bodega);
            if (hay <= 0)
                return;
            const QString otra = QString::fromLatin1(kBodegas[(entre(1, 2) + (bodega.back().unicode() - u'1')) % 3]);
            const QString fecha = QDate(QDate::currentDate().year(), 6, 30).toString(Qt::ISODate);
            const QString ref = QStringLiteral("TR-%1").arg(movimientos.size());
            nuevos.push_back({0, 0, 3, fecha, bodega, ref, p, hay, {}});
            nuevos.push_back({0, 0, 4, fecha, otra, ref, p, hay, {}});
        } else if (que == 7) { // an adjustment: one unit found (no cost) or lost
            const bool sobra = entre(0, 1) == 0;
            nuevos.push_back({0, 0, sobra ? 5 : 6, dia(), bodega, QString(), p, kEscala, {}});
        } else if (!movimientos.empty()) { // an annulment or a date move of a movement
            Movimiento& m = movimientos[std::size_t(entre(0, int(movimientos.size()) - 1))];
            const Movimiento antes = m;
            if (que == 8)
                m.anulado = true;
            else
                m.fecha = dia();
            if (!modelo(movimientos)) {
                m = antes;
                return;
            }
            if (que == 8)
                exec(db(), QStringLiteral("UPDATE InvMovimientos SET Estado = 'N' WHERE IdMovimientoInv = %1").arg(m.id));
            else
                exec(db(), QStringLiteral("UPDATE InvMovimientos SET Fecha = '%1' WHERE IdMovimientoInv = %2")
                               .arg(m.fecha)
                               .arg(m.id));
            return;
        }
        // Ids in writing order, for the model's order within a day.
        std::vector<Movimiento> prueba = movimientos;
        std::int64_t siguiente = 1 << 30;
        for (Movimiento m : nuevos) {
            m.id = ++siguiente;
            prueba.push_back(m);
        }
        if (!modelo(prueba))
            return;
        for (Movimiento& m : nuevos) {
            escribir(m);
            movimientos.push_back(m);
        }
    }

    QString contabilizar(const char* regenera)
    {
        const int anio = QDate::currentDate().year();
        return field(run(QStringLiteral("Exec juvSetContaInventario @FechaInicial='%1-03-01',@FechaFinal='%1-06-30',"
                                        "@Regenera='%2',@IdUsuario='admin'")
                             .arg(anio)
                             .arg(QLatin1String(regenera))),
                     0, QStringLiteral("Error"))
            .toString();
    }

    // The kardex row by row against the model; answers the model's stock value.
    __int128 kardexIgualAlModelo()
    {
        const auto esperado = modelo(movimientos);
        EXPECT_TRUE(esperado.has_value());
        if (!esperado)
            return 0;
        // A report costs what is pending first.
        run(QStringLiteral("Exec juvRepMovInv @OPCION='02', @FECHA_INICIAL = '2000-01-01', @FECHA_FINAL = '2999-12-31'"));
        sql::Statement s = sql::Statement::prepare(
            db().handle(), QStringLiteral("SELECT IdLinea, Valor, ExistenciaCia, ValorCia FROM InvKardex"));
        std::size_t filas = 0;
        while (s.step()) {
            ++filas;
            const auto f = esperado->find(s.integer(0));
            if (f == esperado->end()) {
                ADD_FAILURE() << "line " << s.integer(0) << " is not in the model";
                continue;
            }
            EXPECT_EQ(s.integer(1), f->second.valor) << "line " << s.integer(0);
            EXPECT_EQ(s.integer(2), f->second.existencia) << "line " << s.integer(0);
            EXPECT_EQ(s.integer(3), f->second.valorCia) << "line " << s.integer(0);
        }
        EXPECT_EQ(filas, esperado->size());
        __int128 valor = 0;
        for (const auto& [linea, f] : *esperado)
            valor += f.valor;
        return valor;
    }

    qlonglong enCuenta(const char* cuenta)
    {
        return scalar(db(), QStringLiteral("SELECT IFNULL(SUM(l.Debe) - SUM(l.Haber), 0) FROM ContaDiarioLineas l"
                                           " JOIN InvPartidas USING (IdDiario) WHERE l.IdCuenta = '%1'")
                                .arg(QLatin1String(cuenta)));
    }

    std::mt19937 azar;
    std::vector<Movimiento> movimientos;
};

TEST_P(ExistenciasModelo, KardexAndAccountsFollowTheModelThroughChangesAndRegenerating)
{
    azar.seed(GetParam());
    for (int i = 0; i < 90; ++i)
        cambiar();
    __int128 valor = kardexIgualAlModelo();
    ASSERT_EQ(contabilizar("N"), QString());
    EXPECT_EQ(enCuenta("110301001"), redondeo(valor, 100) * 100);

    // Changed after posting, then posted again at today's costs.
    for (int i = 0; i < 45; ++i)
        cambiar();
    valor = kardexIgualAlModelo();
    ASSERT_EQ(contabilizar("S"), QString());
    EXPECT_EQ(enCuenta("110301001"), redondeo(valor, 100) * 100);
    EXPECT_EQ(scalar(db(), QStringLiteral("SELECT count(*) FROM (SELECT IdDiario FROM ContaDiarioLineas"
                                          " JOIN InvPartidas USING (IdDiario) GROUP BY IdDiario"
                                          " HAVING SUM(Debe) <> SUM(Haber))")),
              0);
    EXPECT_EQ(contabilizar("N"), QStringLiteral("No hay movimientos pendientes de contabilizar en el rango."));
}

INSTANTIATE_TEST_SUITE_P(Semillas, ExistenciasModelo, ::testing::Values(1u, 7u, 2024u, 99991u));

} // namespace
