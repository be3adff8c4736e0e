// Procedures of the accounts payable report and the sales book: the open
// supplier documents at a date ('09' per document, '10' per supplier, both
// summed from one reading so that they always agree) and the sales of a date
// range as the sales book lists them.

#include "companydb/Procedures.h"
#include "companydb/Values.h"
#include "companydb/procs/Saldos.h"

#include <QDate>

namespace companydb::procs {

namespace {

// One open document at the cut-off date; Saldo in ten-thousandths.
struct Abierto {
    QString idProveedor, nombre, documento, fecha, vence, descripcion;
    std::int64_t saldo = 0;
};

// The documents applied through the join: invoices by IdFactura, advances by
// IdAnticipo. Applications after the cut-off date do not count yet.
#define CXP_ABIERTOS(ENLACE)                                                                                        \
    "SELECT p.IdProveedor, p.Nombre, d.Documento, d.Fecha, d.Vence, d.Descripcion, d.Monto, "                       \
    AMOUNT_SUM_PARTS("a.Monto")                                                                                     \
    " FROM CxPDocumentos d JOIN Proveedores p ON p.IdProveedorKey = d.IdProveedorKey"                               \
    " LEFT JOIN CxPAplicaciones a ON a." ENLACE " = d.IdDocumento AND a.Fecha <= ?5"                                 \
    " WHERE d.Tipo = ?1 AND d.IdMonedaKey = ?2 AND p.TipoCuenta = ?3 AND (?4 = '' OR d.IdProveedorKey = ?4)"       \
    " AND d.Fecha <= ?5"                                                                                            \
    " GROUP BY d.IdDocumento ORDER BY p.IdProveedorKey, d.Fecha, d.DocumentoKey, d.IdDocumento"

QString unaLetra(const Context& c, const char* parametro, const char* validas, const char* nombre)
{
    const QString dado = c.args().text(parametro);
    const QString letra = dado.trimmed().toUpper();
    if (letra.size() != 1 || !QByteArray(validas).contains(letra[0].toLatin1()))
        throw Error(QStringLiteral("El valor '%1' de @%2 no es válido: %3.").arg(dado, QLatin1String(parametro),
                                                                             QLatin1String(nombre)));
    return letra;
}

// The open documents of the filter at @Fecha: balance = amount - what was
// applied up to that date; settled documents and those dated after it are
// left out. Every filter value is checked first, so a typing error is told
// rather than answered with an empty report.
std::vector<Abierto> abiertos(const Context& c)
{
    const QString tipo = unaLetra(c, "Tipo", "LE", "se espera 'L' (local) o 'E' (exterior)");
    const QString tran = unaLetra(c, "TipoTran", "AC", "se espera 'A' (anticipos) o 'C' (cuenta por pagar)");
    const QString fecha = isoDate(fechaParametro(c, "Fecha"));
    const QString moneda = c.args().text("IdMoneda");
    const QString monedaKey = foldKey(moneda);
    {
        sql::Statement s = c.prepare("SELECT 1 FROM Monedas WHERE IdMonedaKey = ?1");
        s.bind(1, monedaKey);
        if (monedaKey.isEmpty() || !s.step())
            throw Error(QStringLiteral("La moneda '%1' no existe.").arg(moneda));
    }
    const QString proveedor = c.args().text("IdProveedor");
    const QString proveedorKey = foldKey(proveedor);
    if (!proveedorKey.isEmpty()) {
        sql::Statement s = c.prepare("SELECT 1 FROM Proveedores WHERE IdProveedorKey = ?1");
        s.bind(1, proveedorKey);
        if (!s.step())
            throw Error(QStringLiteral("El proveedor '%1' no existe.").arg(proveedor));
    }

    const bool anticipos = tran == QLatin1String("A");
    sql::Statement s = c.prepare(anticipos ? CXP_ABIERTOS("IdAnticipo") : CXP_ABIERTOS("IdFactura"));
    s.bind(1, anticipos ? QStringLiteral("ANT") : QStringLiteral("FAC"))
        .bind(2, monedaKey)
        .bind(3, tipo)
        .bind(4, proveedorKey)
        .bind(5, fecha);
    std::vector<Abierto> out;
    while (s.step()) {
        // Never below zero (the applications are held within the amount), so
        // the difference stays an amount.
        const __int128 saldo = __int128(s.integer(6)) - amountFromSumParts(s.integer(7), s.integer(8));
        if (saldo <= 0)
            continue;
        out.push_back({s.text(0), s.text(1), s.text(2), s.text(3), s.isNull(4) ? QString() : s.text(4), s.text(5),
                       std::int64_t(saldo)});
    }
    return out;
}

#undef CXP_ABIERTOS

Result juvRepPagosCxP(Context& c)
{
    const QString option = c.args().option();
    if (option == QLatin1String("09")) {
        Result r;
        r.columns = {"IdProveedor", "Nombre", "Factura", "Fecha", "Vence", "Saldo", "Descripcion"};
        for (const Abierto& a : abiertos(c))
            r.rows.append({a.idProveedor, a.nombre, a.documento, a.fecha, a.vence.isEmpty() ? QVariant() : a.vence,
                           amountToDouble(a.saldo), a.descripcion});
        return r;
    }
    if (option == QLatin1String("10")) {
        Result r;
        r.columns = {"Proveedor", "Saldo"};
        const std::vector<Abierto> docs = abiertos(c);
        // The documents come grouped by supplier.
        for (std::size_t i = 0; i < docs.size();) {
            __int128 total = 0;
            std::size_t j = i;
            for (; j < docs.size() && docs[j].idProveedor == docs[i].idProveedor; ++j)
                total += docs[j].saldo;
            r.rows.append({docs[i].idProveedor + QStringLiteral(" - ") + docs[i].nombre,
                           amountToDouble(shownTotal(total))});
            i = j;
        }
        return r;
    }
    c.args().unknownOption();
}

// The sales of the range in date, series and number order: the taxable
// bases, exempt sales, exports, their sum, the VAT and the total. Credit
// notes reduce the sales, so their figures are negative; an annulled
// document keeps its line with zero amounts.
Result juvContaLibroVentas(Context& c)
{
    const QDate inicial = fechaParametro(c, "fInicial");
    const QDate final = fechaParametro(c, "fFinal");
    if (final < inicial)
        throw Error(QStringLiteral("La fecha final %1 es anterior a la inicial %2.")
                        .arg(final.toString(QStringLiteral("dd/MM/yyyy")), inicial.toString(QStringLiteral("dd/MM/yyyy"))));
    sql::Statement s = c.prepare(
        "SELECT v.Fecha, s.Tipo, s.Serie, v.Numero, v.Nit, v.Nombre, v.Anulada, v.BienesGravados,"
        " v.ServiciosGravados, v.BienesExentos, v.ServiciosExentos, v.ExportacionBienes, v.ExportacionServicios,"
        " v.IVA FROM VentasFacturas v JOIN SeriesFacturas s ON s.SerieKey = v.SerieKey"
        " WHERE v.Fecha BETWEEN ?1 AND ?2 ORDER BY v.Fecha, v.SerieKey, v.Numero");
    s.bind(1, isoDate(inicial)).bind(2, isoDate(final));
    Result r;
    r.columns = {"Fecha",           "Documento",         "Serie",         "Numero",
                 "NIT",             "Cliente",           "Estado",        "BienesGravados",
                 "ServiciosGravados", "BienesExentos",   "ServiciosExentos", "ExportacionBienes",
                 "ExportacionServicios", "Subtotal",     "IVA",           "Total"};
    while (s.step()) {
        const bool anulada = s.integer(6) != 0;
        const std::int64_t signo = s.text(1) == QLatin1String("NC") ? -1 : 1;
        QVariantList row{s.text(0), s.text(1), s.text(2), qlonglong(s.integer(3)), s.text(4), s.text(5),
                         anulada ? QStringLiteral("Anulada") : QStringLiteral("Emitida")};
        // Each column is held below kMaxLineAmount, so these sums cannot overflow.
        std::int64_t subtotal = 0;
        for (int k = 7; k <= 12; ++k) {
            const std::int64_t v = anulada ? 0 : signo * s.integer(k);
            subtotal += v;
            row << amountToDouble(v);
        }
        const std::int64_t iva = anulada ? 0 : signo * s.integer(13);
        row << amountToDouble(subtotal) << amountToDouble(iva) << amountToDouble(subtotal + iva);
        r.rows.append(row);
    }
    return r;
}

} // namespace

void registerCxPVentas(ProcedureRegistry& r)
{
    r.add({"juvRepPagosCxP", Access::Read,
           {{"Opcion", true}, {"IdProveedor", true}, {"IdMoneda", true}, {"Tipo", true}, {"TipoTran", true},
            {"Fecha", true}},
           juvRepPagosCxP});
    r.add({"juvContaLibroVentas", Access::Read, {{"fInicial", true}, {"fFinal", true}}, juvContaLibroVentas});
}

} // namespace companydb::procs
