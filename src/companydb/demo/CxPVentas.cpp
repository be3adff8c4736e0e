// Demo data of payables and sales: two currencies, a dozen suppliers (local
// and foreign), their invoices of the last months with payments and advances,
// and last month's sales invoices.

#include "companydb/Demo.h"
#include "companydb/Values.h"

#include <QDate>

namespace companydb::demo {

namespace {

// Wraps UTF-8 text for binding; the names and descriptions carry accents.
QVariant text(const char* utf8) { return QString::fromUtf8(utf8); }
// The folded form bound to the Key columns. Documents, applications and sales name suppliers,
// currencies, series and customers by this form.
QVariant key(const char* utf8) { return foldKey(QString::fromUtf8(utf8)); }
// Amount in the scale amountFromText gives, which baseEIva divides by 100 to get cents; "10.00"
// therefore goes in as 100000.
QVariant monto(const char* amount) { return qlonglong(amountFromText(QString::fromLatin1(amount))); }

// One supplier. Its code, name, company and nit are each stored both as given and folded in their
// Key column.
struct Proveedor {
    // cuenta goes to TipoCuenta: 'L' here for suppliers with a local NIT, and 'E' for those with
    // an EXT- identifier.
    const char *code, *name, *company, *nit, *cuenta;
};
// P001 to P005 come with the inventory's suppliers; these complete the dozen.
const Proveedor kProveedores[] = {
    {"P006", "Transportes del Atlántico", "Transportes del Atlántico, S.A.", "6789012-3", "L"},
    {"P007", "Papelería El Quetzal", "Papelería y Útiles El Quetzal, S.A.", "7890123-4", "L"},
    {"P008", "Houston Food Machinery", "Houston Food Machinery, Inc.", "EXT-77120", "E"},
    {"P009", "Envases Plásticos de Monterrey", "Envases Plásticos de Monterrey, S.A. de C.V.", "EXT-EPM0412", "E"},
    {"P010", "Limpieza Integral Ixchel", "Servicios de Limpieza Integral Ixchel, S.A.", "8901234-5", "L"},
    {"P011", "Aromas del Pacífico", "Aromas y Saborizantes del Pacífico, S.A.", "EXT-SV0611", "E"},
    {"P012", "Seguros La Confianza", "Aseguradora La Confianza, S.A.", "9012345-6", "L"},
};

// A supplier document dated `dias` days before the demo is made; invoices
// fall due `plazo` days later, advances (plazo < 0) have no due date.
struct Documento {
    // proveedor is a supplier code, stored through its folded key; numero is the supplier's own
    // document number.
    const char *proveedor, *numero;
    // For example, document 1 has dias 95 and plazo 30, so it is dated 95 days ago and fell due 65
    // days ago.
    int dias, plazo;
    // moneda is a code from kMonedas; monto is text that amountFromText reads.
    const char *moneda, *monto, *descripcion;
};
// The position in this table is the IdDocumento, 1 to 21, which kAplicaciones refers to. Invoice
// 8, for 15980.40, is settled by 7500.00 from advance 9 plus 8480.40 by transfer, which leaves
// 2500.00 of that 10000.00 advance.
const Documento kDocumentos[] = {
    {"P001", "A-10234", 95, 30, "GTQ", "18450.00", "Harina y azúcar, pedido 451"},           // 1: paid
    {"P001", "A-10388", 40, 30, "GTQ", "12760.50", "Harina, pedido 468"},                    // 2: part paid
    {"P001", "A-10415", 12, 30, "GTQ", "9875.25", "Azúcar refinada, pedido 472"},            // 3: open
    {"P002", "LP-5521", 60, 15, "GTQ", "6340.00", "Leche en polvo"},                         // 4: paid
    {"P002", "LP-5610", 20, 15, "GTQ", "7125.80", "Leche en polvo y crema"},                 // 5: open
    {"P003", "DP-0901", 75, 60, "GTQ", "22300.00", "Mercadería varia"},                     // 6: part paid
    {"P003", "DP-0950", 33, 60, "USD", "1850.00", "Especias importadas"},                    // 7: open
    {"P004", "EN-3320", 50, 30, "GTQ", "15980.40", "Cajas corrugadas"},                      // 8: advance applied
    {"P004", "ANT-0012", 55, -1, "GTQ", "10000.00", "Anticipo para cajas corrugadas"},       // 9: advance, part applied
    {"P006", "TA-7781", 28, 30, "GTQ", "4350.00", "Fletes a occidente"},                     // 10: open
    {"P006", "TA-7802", 8, 30, "GTQ", "2175.00", "Fletes a oriente"},                        // 11: open
    {"P007", "PQ-2290", 45, 30, "GTQ", "1289.35", "Papelería de oficina"},                   // 12: paid
    {"P008", "HFM-2024-118", 70, 90, "USD", "24500.00", "Mezcladora industrial"},            // 13: part paid
    {"P008", "ANT-HFM-07", 15, -1, "USD", "5000.00", "Anticipo repuestos de mezcladora"},    // 14: advance, not applied
    {"P009", "EPM-88412", 35, 45, "USD", "7620.75", "Envases PET 500 ml"},                   // 15: open
    {"P009", "EPM-88530", 5, 45, "USD", "3980.00", "Tapas plásticas"},                       // 16: open
    {"P010", "LI-0456", 25, 15, "GTQ", "3600.00", "Limpieza mensual de planta"},             // 17: open
    {"P011", "AP-1207", 48, 30, "USD", "2240.60", "Saborizante de vainilla"},                // 18: paid
    {"P011", "AP-1265", 18, 30, "USD", "2915.40", "Saborizante de fresa"},                   // 19: open
    {"P012", "POL-33091", 80, 30, "GTQ", "14820.00", "Prima anual de seguro de planta"},     // 20: part paid
    {"P012", "ANT-POL-01", 10, -1, "GTQ", "2500.00", "Anticipo ampliación de cobertura"},    // 21: advance, not applied
};

// What was paid on the invoice number `factura` (1-based in kDocumentos),
// `dias` days before the demo is made; from an advance when `anticipo` > 0.
struct Aplicacion {
    // factura and anticipo are 1-based positions in kDocumentos; anticipo 0 means no advance and
    // is stored as NULL.
    int factura, anticipo, dias;
    // monto is text in the same form as in Documento; referencia names the cheque, transfer or
    // advance.
    const char *monto, *referencia;
};
// One invoice may have several applications: invoice 6, for 22300.00, has 10000.00 and 5000.00 and
// stays part paid.
const Aplicacion kAplicaciones[] = {
    {1, 0, 62, "18450.00", "Cheque 10452"},
    {2, 0, 10, "6000.00", "Transferencia 88120"},
    {4, 0, 44, "6340.00", "Cheque 10498"},
    {6, 0, 45, "10000.00", "Cheque 10501"},
    {6, 0, 14, "5000.00", "Cheque 10566"},
    {8, 9, 48, "7500.00", "Aplicación de anticipo ANT-0012"},
    {8, 0, 20, "8480.40", "Transferencia 88102"},
    {12, 0, 15, "1289.35", "Cheque 10560"},
    {13, 0, 40, "12250.00", "Transferencia exterior 5531"},
    {18, 0, 17, "2240.60", "Transferencia exterior 5560"},
    {20, 0, 50, "7410.00", "Cheque 10509"},
};

// A currency. Its code is stored both as IdMoneda and, folded, as IdMonedaKey.
struct Moneda {
    const char *code, *name, *symbol;
    // 1 marks the local currency; only GTQ has it.
    int local;
};
const Moneda kMonedas[] = {{"GTQ", "Quetzales", "Q", 1}, {"USD", "Dólares", "US$", 0}};

// One sale of last month: its day, series, number, customer (Null: a walk-in
// customer with the name given), the amount charged for goods and for
// services (VAT included), exempt goods, exports of goods, annulled.
struct Venta {
    // Day within the previous month; the month and year come from the day the demo is built.
    int dia;
    // serie and numero identify the invoice; serie is stored folded as SerieKey.
    const char *serie;
    int numero;
    // A null cliente binds as NULL, as for the two export invoices, which carry only nit and
    // nombre.
    const char *cliente, *nit, *nombre;
    // bienes and servicios include 12 % VAT and baseEIva splits them. exentos and exportacion
    // carry no VAT and are stored as given.
    const char *bienes, *servicios, *exentos, *exportacion;
    // An annulled sale keeps its amounts; only the Anulada flag marks it, as with FA 1505.
    bool anulada;
};
// Rows are in day order, and their positions become IdFactura 1 to 23.
const Venta kVentas[] = {
    {2, "FA", 1501, "C0001", "987654-3", "Supermercados La Económica", "11200.00", "0", "0", "0", false},
    {2, "FA", 1502, "C0005", "CF", "Consumidor Final", "336.00", "0", "0", "0", false},
    {3, "FB", 801, "C0002", "876543-2", "Tienda Doña Tere", "2464.00", "0", "150.00", "0", false},
    {4, "FA", 1503, "C0003", "765432-1", "Cafetería El Cañal", "5096.00", "560.00", "0", "0", false},
    {5, "CCF2", 41, nullptr, "EXT-HN2211", "Distribuidora Catracha, S. de R.L.", "0", "0", "0", "18750.00", false},
    {6, "FA", 1504, "C0004", "654321-0", "Hotel Posada Quiñónez", "8960.00", "1120.00", "0", "0", false},
    {8, "FA", 1505, "C0005", "CF", "Consumidor Final", "89.60", "0", "0", "0", true},
    {8, "FA", 1506, "C0005", "CF", "Consumidor Final", "89.60", "0", "0", "0", false},
    {9, "FB", 802, "C0002", "876543-2", "Tienda Doña Tere", "1848.00", "0", "0", "0", false},
    {10, "CCF1", 215, "C0001", "987654-3", "Supermercados La Económica", "22400.00", "0", "0", "0", false},
    {12, "FA", 1507, "C0003", "765432-1", "Cafetería El Cañal", "3360.00", "0", "245.50", "0", false},
    {13, "NCA", 77, "C0001", "987654-3", "Supermercados La Económica", "1120.00", "0", "0", "0", false},
    {15, "FA", 1508, "C0004", "654321-0", "Hotel Posada Quiñónez", "6720.00", "0", "0", "0", false},
    {16, "FB", 803, "C0005", "CF", "Consumidor Final", "448.00", "0", "0", "0", false},
    {17, "FA", 1509, "C0001", "987654-3", "Supermercados La Económica", "15680.00", "0", "0", "0", false},
    {19, "FA", 1510, "C0002", "876543-2", "Tienda Doña Tere", "0", "896.00", "0", "0", false},
    {20, "CCF2", 42, nullptr, "EXT-SV7710", "Importadora Cuscatlán, S.A. de C.V.", "0", "0", "0", "9860.00", false},
    {22, "FA", 1511, "C0003", "765432-1", "Cafetería El Cañal", "2240.00", "0", "0", "0", false},
    {23, "FB", 804, "C0002", "876543-2", "Tienda Doña Tere", "3136.00", "0", "98.00", "0", false},
    {24, "FA", 1512, "C0004", "654321-0", "Hotel Posada Quiñónez", "4480.00", "2240.00", "0", "0", false},
    {26, "FA", 1513, "C0005", "CF", "Consumidor Final", "179.20", "0", "0", "0", false},
    {27, "CCF1", 216, "C0001", "987654-3", "Supermercados La Económica", "19600.00", "0", "0", "0", false},
    {28, "FA", 1514, "C0003", "765432-1", "Cafetería El Cañal", "1792.00", "0", "0", "0", false},
};

// A price with 12 % VAT split into its base and the tax, to the cent.
std::pair<std::int64_t, std::int64_t> baseEIva(const char* conIva)
{
    // amountFromText gives a hundred times cents, so this division keeps whole cents and drops
    // anything finer.
    const std::int64_t total = amountFromText(QString::fromLatin1(conIva)) / 100; // cents
    // This is the total divided by 1.12, rounded half up in integers. "89.60" is 8960 cents, and
    // (896000 + 56) / 112 = 8000, so the base is 80.00.
    const std::int64_t base = (total * 100 + 56) / 112;
    // The tax is whatever remains, so base and tax always add up to the price. Both return in the
    // amountFromText scale. For "89.60" the tax is 9.60, and "0" gives 0 and 0.
    return {base * 100, (total - base) * 100};
}

} // namespace

// Currencies and suppliers go first, then the documents that name them by key, then the
// applications that name documents by id, then the sales.
void cxpVentas(DemoContext& demo)
{
    for (const Moneda& m : kMonedas)
        demo.run("INSERT INTO Monedas (IdMonedaKey, IdMoneda, Descripcion, Simbolo, Local) VALUES (?1, ?2, ?3, ?4, ?5)",
                 {key(m.code), text(m.code), text(m.name), text(m.symbol), m.local});
    for (const Proveedor& p : kProveedores)
        demo.run("INSERT INTO Proveedores (IdProveedorKey, IdProveedor, Nombre, NombreKey, RazonSocial, RazonSocialKey,"
                 " Nit, NitKey, TipoCuenta) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)",
                 {key(p.code), text(p.code), text(p.name), key(p.name), text(p.company), key(p.company), text(p.nit),
                  key(p.nit), text(p.cuenta)});

    // Every date is counted back from today, so the paid, open and overdue documents keep the same
    // spacing whenever the demo is built.
    const QDate hoy = QDate::currentDate();
    // IdDocumento counts from 1 in table order, matching the positions used in kAplicaciones.
    int id = 1;
    for (const Documento& d : kDocumentos) {
        const QDate fecha = hoy.addDays(-d.dias);
        // A negative plazo marks an advance, stored as Tipo 'ANT' with a NULL due date; any other
        // plazo gives 'FAC'.
        demo.run("INSERT INTO CxPDocumentos (IdDocumento, IdProveedorKey, Tipo, Documento, DocumentoKey, Fecha, Vence,"
                 " IdMonedaKey, Monto, Descripcion) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)",
                 {id++, key(d.proveedor), d.plazo < 0 ? QStringLiteral("ANT") : QStringLiteral("FAC"), text(d.numero),
                  key(d.numero), isoDate(fecha), d.plazo < 0 ? QVariant() : QVariant(isoDate(fecha.addDays(d.plazo))),
                  key(d.moneda), monto(d.monto), text(d.descripcion)});
    }
    // The payment date counts back from today on its own, not from the invoice date.
    for (const Aplicacion& a : kAplicaciones)
        demo.run("INSERT INTO CxPAplicaciones (IdFactura, IdAnticipo, Fecha, Monto, Referencia)"
                 " VALUES (?1, ?2, ?3, ?4, ?5)",
                 {a.factura, a.anticipo > 0 ? QVariant(a.anticipo) : QVariant(), isoDate(hoy.addDays(-a.dias)),
                  monto(a.monto), text(a.referencia)});

    // Only the year and month of this date are used.
    const QDate mes = hoy.addMonths(-1);
    // Sales ids restart at 1.
    id = 1;
    for (const Venta& v : kVentas) {
        const auto [bienes, ivaBienes] = baseEIva(v.bienes);
        const auto [servicios, ivaServicios] = baseEIva(v.servicios);
        // A day past the month's end is clamped to the last day, so 31 in a 30-day month becomes
        // 30.
        const QDate fecha(mes.year(), mes.month(), std::min(v.dia, mes.daysInMonth()));
        // The gravados columns take the bases, and IVA takes the sum of both taxes. For FA 1503,
        // 5096.00 and 560.00 give bases of 4550.00 and 500.00, and IVA of 546.00 + 60.00 = 606.00.
        demo.run("INSERT INTO VentasFacturas (IdFactura, SerieKey, Numero, Fecha, IdClienteKey, Nit, Nombre, Anulada,"
                 " BienesGravados, ServiciosGravados, BienesExentos, ExportacionBienes, IVA)"
                 " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)",
                 {id++, key(v.serie), v.numero, isoDate(fecha), v.cliente ? key(v.cliente) : QVariant(), text(v.nit),
                  text(v.nombre), v.anulada ? 1 : 0, qlonglong(bienes), qlonglong(servicios), monto(v.exentos),
                  monto(v.exportacion), qlonglong(ivaBienes + ivaServicios)});
    }
}

} // namespace companydb::demo
