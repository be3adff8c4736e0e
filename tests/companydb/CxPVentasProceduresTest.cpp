// The accounts payable report's procedure (juvRepPagosCxP) and the sales
// book's (juvContaLibroVentas): a small worked example whose balances are
// computed by hand below, the demo company's open balances recounted in the
// test from its documents and payments, and the refusals.
#include "Fixture.h"

#include "companydb/Values.h"
#include "support/CxPPrueba.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QMap>

using namespace companydb;
using namespace companydb::test;

namespace {


// Builds the Exec statement for juvRepPagosCxP with the six parameters in the form's order. Only
// the supplier code has its quotes doubled, so "X'2" reaches the server as the literal 'X''2'. The
// other values are placed as given, and the callers here pass none that hold a quote.
QString pagos(const char* opcion, const QString& proveedor, const char* moneda, const char* tipo, const char* tran,
              const char* fecha)
{
    // As the form sends it, the supplier through the quoting helper.
    QString p = proveedor;
    // Each single quote becomes two, so the code stays inside the '%2' literal. This lets the
    // refusal case "Z'9" reach the procedure's own check, which answers that the supplier does not
    // exist.
    p.replace(QLatin1Char('\''), QStringLiteral("''"));
    // The six values are substituted in one pass by the multi-argument arg(). A '%' inside one
    // value is therefore not read as a later placeholder.
    return QStringLiteral("Exec juvRepPagosCxP @Opcion = '%1', @IdProveedor='%2', @IdMoneda='%3', @Tipo='%4', "
                          "@TipoTran='%5', @Fecha='%6'")
        .arg(QLatin1String(opcion), p, QLatin1String(moneda), QLatin1String(tipo), QLatin1String(tran),
             QLatin1String(fecha));
}

// Documento is one expected detail row. saldo is the open balance in currency units, after the
// payments made up to the report date. vence is null for an advance, and the test then expects the
// Vence column to come back invalid.
struct Documento {
    const char *proveedor, *factura, *fecha, *vence;
    double saldo;
};
// Caso is one call of the report. proveedor is the code filter, and empty means every supplier.
// tipo is the account kind, L or E. tran is C for invoices or A for advances. fecha is the date
// text exactly as sent. documentos lists the rows expected, in the order the procedure must return
// them.
struct Caso {
    const char* proveedor;
    const char *tipo, *tran, *fecha;
    QList<Documento> documentos;
};

// By hand, in the currency EUR:
// - at 15 April: F-1 1,000.00 - 400.00 (the 600.00 of 20 April comes later) =
//   600.00; F-2 250.50 - 150.00 of the advance = 100.50; F-3 is dated later;
//   O'Brien's F'4 80.25 (its F-5 is in dollars); the foreign X03: 5,000.00 -
//   1,234.56 = 3,765.44; the advance A-1: 500.00 - 150.00 = 350.00.
// - at 30 April F-1 is paid and left out; F-3 300.00 is open.
// Suppliers come in code order: the quote sorts before the digits.
// - at 31 March the advance is whole; at 31 January it does not exist yet.
const Caso kCasos[] = {
    {"", "L", "C", "15-APR-2040",
     {{"X'2", "F'4", "2040-04-01", "2040-05-01", 80.25},
      {"X01", "F-1", "2040-03-01", "2040-03-31", 600.00},
      {"X01", "F-2", "2040-03-15", "2040-04-15", 100.50}}},
    {"", "L", "C", "30-APR-2040",
     {{"X'2", "F'4", "2040-04-01", "2040-05-01", 80.25},
      {"X01", "F-2", "2040-03-15", "2040-04-15", 100.50},
      {"X01", "F-3", "2040-04-25", "2040-05-25", 300.00}}},
    {"", "E", "C", "15-apr-2040", {{"X03", "F-6", "2040-01-10", "2040-02-10", 3765.44}}},
    {"", "L", "A", "15-APR-2040", {{"X01", "A-1", "2040-02-01", nullptr, 350.00}}},
    {"", "L", "A", "31-MAR-2040", {{"X01", "A-1", "2040-02-01", nullptr, 500.00}}},
    {"", "L", "A", "31-JAN-2040", {}},
    {"X'2", "L", "C", "15-APR-2040", {{"X'2", "F'4", "2040-04-01", "2040-05-01", 80.25}}},
    // Codes compare without regard to case and trailing blanks.
    {"x01 ", "L", "C", "15-APR-2040",
     {{"X01", "F-1", "2040-03-01", "2040-03-31", 600.00}, {"X01", "F-2", "2040-03-15", "2040-04-15", 100.50}}},
    // A local supplier under the foreign accounts has nothing.
    {"X01", "E", "C", "15-APR-2040", {}},
    // The other date forms the client may send.
    {"", "E", "C", "2040-04-15", {{"X03", "F-6", "2040-01-10", "2040-02-10", 3765.44}}},
};

// kNombres holds the expected Nombre for each code. The same name also makes up the summary's
// label "code - name", for example "X01 - Ñandú Exportadora".
const QMap<QString, QString> kNombres = {{"X01", "Ñandú Exportadora"},
                                         {"X'2", "O'Brien Importaciones"},
                                         {"X03", "Zürich Maschinen"}};

} // namespace

// Pagos first runs the base setup and then executes the kPagosPrueba script, so the worked
// example's suppliers, documents and payments sit on top of the database the base prepares.
class Pagos : public CompanyDbTest {
protected:
    void SetUp() override
    {
        CompanyDbTest::SetUp();
        exec(db(), QString::fromUtf8(testing_support::kPagosPrueba));
    }
};

// Each case runs option 09 (detail) and then option 10 (summary) with the same filters in EUR. The
// detail rows are compared field by field, and their balances are added into per-supplier totals
// that the summary must then reproduce.
TEST_F(Pagos, DetailAndSummaryMatchTheBalancesWorkedByHand)
{
    for (const Caso& c : kCasos) {
        const QString proveedor = QString::fromUtf8(c.proveedor);
        SCOPED_TRACE(QStringLiteral("%1 %2 %3 %4").arg(proveedor, c.tipo, c.tran, c.fecha).toStdString());
        const Result d = run(pagos("09", proveedor, "EUR", c.tipo, c.tran, c.fecha));
        ASSERT_EQ(d.columns, (QStringList{"IdProveedor", "Nombre", "Factura", "Fecha", "Vence", "Saldo", "Descripcion"}));
        ASSERT_EQ(d.rows.size(), c.documentos.size());
        QList<QPair<QString, double>> totales;
        for (qsizetype i = 0; i < d.rows.size(); ++i) {
            const Documento& e = c.documentos[i];
            const QString id = QString::fromUtf8(e.proveedor);
            // Rows are compared by position, so an ordering error shows up as a field mismatch on
            // the first row that is out of place.
            EXPECT_EQ(field(d, int(i), "IdProveedor").toString(), id);
            EXPECT_EQ(field(d, int(i), "Nombre").toString(), kNombres.value(id));
            EXPECT_EQ(field(d, int(i), "Factura").toString(), QString::fromUtf8(e.factura));
            EXPECT_EQ(field(d, int(i), "Fecha").toString(), QLatin1String(e.fecha));
            if (e.vence)
                EXPECT_EQ(field(d, int(i), "Vence").toString(), QLatin1String(e.vence));
            else
                EXPECT_FALSE(field(d, int(i), "Vence").isValid()) << "an advance falls due on no date";
            EXPECT_DOUBLE_EQ(field(d, int(i), "Saldo").toDouble(), e.saldo) << e.factura;
            // A new total starts each time the supplier code differs from the previous row's. This
            // relies on the detail grouping its rows by supplier. For 15 April the totals come to
            // X'2 80.25 and X01 600.00 + 100.50 = 700.50, which makes two summary rows.
            if (totales.isEmpty() || totales.last().first != id)
                totales.append({id, 0.0});
            totales.last().second += e.saldo;
        }
        const Result s = run(pagos("10", proveedor, "EUR", c.tipo, c.tran, c.fecha));
        ASSERT_EQ(s.columns, (QStringList{"Proveedor", "Saldo"}));
        ASSERT_EQ(s.rows.size(), totales.size());
        for (qsizetype i = 0; i < totales.size(); ++i) {
            EXPECT_EQ(field(s, int(i), "Proveedor").toString(),
                      totales[i].first + QStringLiteral(" - ") + kNombres.value(totales[i].first));
            // The summary is compared within a tolerance because its balance is a sum of several
            // amounts taken as doubles.
            EXPECT_NEAR(field(s, int(i), "Saldo").toDouble(), totales[i].second, 0.0001);
        }
    }
}

// Each statement must fail. Its refusal text must contain the fragment given, either a full
// Spanish message or just the name or value at fault. Examples are the option "11", the account
// kind, an impossible date such as 31 February, or a missing @IdProveedor.
TEST_F(Pagos, FilterValuesThatNameNothingAreRefusedClearly)
{
    struct Refusal {
        QString statement;
        const char* message;
    };
    const Refusal cases[] = {
        {pagos("11", "", "EUR", "L", "C", "15-APR-2040"), "11"},
        {pagos("09", "", "", "L", "C", "15-APR-2040"), "La moneda '' no existe."},
        {pagos("09", "", "JPY", "L", "C", "15-APR-2040"), "La moneda 'JPY' no existe."},
        {pagos("09", "", "EUR", "X", "C", "15-APR-2040"), "@Tipo"},
        {pagos("10", "", "EUR", "L", "", "15-APR-2040"), "@TipoTran"},
        {pagos("09", "", "EUR", "L", "C", ""), "La fecha '' no es válida."},
        {pagos("10", "", "EUR", "L", "C", "31-FEB-2040"), "La fecha '31-FEB-2040' no es válida."},
        {pagos("09", "Z'9", "EUR", "L", "C", "15-APR-2040"), "El proveedor 'Z'9' no existe."},
        {QStringLiteral("Exec juvRepPagosCxP @Opcion = '09', @IdMoneda='EUR', @Tipo='L', @TipoTran='C', "
                        "@Fecha='15-APR-2040'"),
         "IdProveedor"},
    };
    for (const Refusal& r : cases) {
        SCOPED_TRACE(r.statement.toStdString());
        // A substring match is used, so a fragment such as "@Tipo" passes as long as the message
        // names that parameter somewhere.
        EXPECT_TRUE(refusal(db(), r.statement).contains(QString::fromUtf8(r.message)));
    }
}

// The payables module cannot pay an invoice past its amount, apply an
// advance past its own or to another supplier's invoice, or change what was
// applied: each would leave a balance the report cannot show.
TEST_F(Pagos, PaymentsStayWithinTheDocumentsTheyApplyTo)
{
    // Each case is one raw statement against the payables tables, together with the message that
    // must refuse it.
    struct Case {
        const char* sql;
        const char* message; // nullptr: accepted
    };
    // The statements run in order against the same database, so each one sees the rows the earlier
    // ones left behind. Amounts here are stored in ten-thousandths: 1005000 is 100.50, F-2's open
    // balance. Paying 1005001, one unit more, is refused. Paying exactly 1005000 later is
    // accepted. A payment dated 2040-04-24 is refused because F-3 is dated 2040-04-25.
    const Case cases[] = {
        {"INSERT INTO CxPAplicaciones (IdFactura, Fecha, Monto) VALUES (902, '2040-04-02', 1005001)",
         "El pago pasa el monto de la factura."},
        {"INSERT INTO CxPAplicaciones (IdFactura, Fecha, Monto) VALUES (904, '2040-04-02', 100)",
         "Solo se aplican pagos a facturas."},
        {"INSERT INTO CxPAplicaciones (IdFactura, Fecha, Monto) VALUES (903, '2040-04-24', 100)",
         "El pago es anterior a la factura."},
        {"INSERT INTO CxPAplicaciones (IdFactura, IdAnticipo, Fecha, Monto) VALUES (905, 904, '2040-04-02', 100)",
         "El anticipo no es del proveedor y la moneda de la factura."},
        // A-1 has 350.00 left: 300.00 settle F-3, and 60.00 more do not fit.
        {"INSERT INTO CxPAplicaciones (IdFactura, IdAnticipo, Fecha, Monto) VALUES (903, 904, '2040-04-26', 3000000)",
         nullptr},
        {"INSERT INTO CxPAplicaciones (IdFactura, IdAnticipo, Fecha, Monto) VALUES (902, 904, '2040-04-26', 600000)",
         "La aplicación pasa el monto del anticipo."},
        {"INSERT INTO CxPAplicaciones (IdFactura, Fecha, Monto) VALUES (902, '2040-04-02', 1005000)", nullptr},
        {"UPDATE CxPAplicaciones SET Monto = 1 WHERE IdFactura = 901",
         "Una aplicación no se modifica: se elimina y se registra de nuevo."},
        {"UPDATE CxPDocumentos SET Monto = 100 WHERE IdDocumento = 901", "El documento tiene pagos aplicados."},
        {"UPDATE CxPDocumentos SET Descripcion = 'Corregida' WHERE IdDocumento = 901", nullptr},
        {"INSERT INTO CxPDocumentos (IdProveedorKey, Tipo, Documento, DocumentoKey, Fecha, Vence, IdMonedaKey, Monto)"
         " VALUES ('x01', 'FAC', 'F-9', 'f-9', '2040-05-01', '2040-04-30', 'eur', 100)",
         "CHECK"},
        {"INSERT INTO CxPDocumentos (IdProveedorKey, Tipo, Documento, DocumentoKey, Fecha, Vence, IdMonedaKey, Monto)"
         " VALUES ('x01', 'FAC', 'F-9', 'f-9', '2040-02-30', '2040-04-30', 'eur', 100)",
         "CHECK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        // execRaw reports the SQLite result code and the message, so triggers and CHECK
        // constraints can be told apart from success.
        const RawOutcome o = execRaw(db(), QString::fromLatin1(c.sql));
        if (c.message) {
            EXPECT_NE(o.code, SQLITE_OK);
            EXPECT_TRUE(o.message.contains(QString::fromUtf8(c.message))) << o.message.toStdString();
        } else {
            EXPECT_EQ(o.code, SQLITE_OK) << o.message.toStdString();
        }
    }
    // The two accepted payments settle F-2 and F-3: at 30 April only O'Brien owes.
    const Result s = run(pagos("10", "", "EUR", "L", "C", "30-APR-2040"));
    ASSERT_EQ(s.rows.size(), 1);
    EXPECT_EQ(field(s, 0, "Proveedor").toString(), QStringLiteral("X'2 - O'Brien Importaciones"));
}

// The demo company, today: its open balances recounted here from the
// documents and payments, for every currency, kind of account and report.
TEST_F(CompanyDbTest, DemoOpenBalancesAgreeWithARecountAndBetweenDetailAndSummary)
{
    // These checks make sure the demo data exercises every branch compared below: foreign
    // accounts, more than one currency in use, and enough suppliers.
    EXPECT_GE(scalar(db(), "SELECT count(*) FROM Proveedores"), 12);
    EXPECT_EQ(scalar(db(), "SELECT count(*) FROM Monedas"), 2);
    EXPECT_GT(scalar(db(), "SELECT count(*) FROM Proveedores WHERE TipoCuenta = 'E'"), 0);
    EXPECT_GT(scalar(db(), "SELECT count(DISTINCT IdMonedaKey) FROM CxPDocumentos"), 1);

    // Today's date goes to the procedure in ISO form, one of the date forms the first test already
    // accepts.
    const QString hoy = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    // Each document's amount and what was applied to it, in cents.
    QMap<int, qlonglong> pagado;
    // A single application can carry both links, an invoice it pays and an advance it draws on.
    // Reading both columns subtracts its amount from the invoice's balance and from the advance's
    // balance alike.
    for (const char* enlace : {"IdFactura", "IdAnticipo"}) {
        sqlite3_stmt* st = nullptr;
        const QByteArray q = QStringLiteral("SELECT %1, Monto FROM CxPAplicaciones WHERE %1 IS NOT NULL")
                                 .arg(QLatin1String(enlace))
                                 .toUtf8();
        // A length of -1 tells SQLite to read the query up to its terminating NUL.
        ASSERT_EQ(sqlite3_prepare_v2(db().handle(), q.constData(), -1, &st, nullptr), SQLITE_OK);
        while (sqlite3_step(st) == SQLITE_ROW)
            pagado[sqlite3_column_int(st, 0)] += sqlite3_column_int64(st, 1);
        sqlite3_finalize(st);
    }
    struct Doc {
        QString proveedor, moneda, cuenta, tipo, numero;
        qlonglong saldo;
    };
    QList<Doc> docs;
    {
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db().handle(),
                                     "SELECT d.IdDocumento, p.IdProveedor, m.IdMoneda, p.TipoCuenta, d.Tipo, d.Documento,"
                                     " d.Monto FROM CxPDocumentos d JOIN Proveedores p USING (IdProveedorKey)"
                                     " JOIN Monedas m USING (IdMonedaKey)",
                                     -1, &st, nullptr),
                  SQLITE_OK);
        // t reads a text column of the current row as UTF-8, so accented supplier codes compare
        // correctly with the report's strings.
        const auto t = [st](int k) { return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, k))); };
        while (sqlite3_step(st) == SQLITE_ROW)
            docs.append({t(1), t(2), t(3), t(4), t(5), sqlite3_column_int64(st, 6) - pagado.value(sqlite3_column_int(st, 0))});
        sqlite3_finalize(st);
    }
    int abiertas = 0, pagadas = 0, anticipos = 0;
    for (const Doc& d : docs) {
        // Each comparison adds 1 when true and 0 when false, so these lines count open invoices,
        // fully paid invoices and advances with something left.
        abiertas += d.tipo == QLatin1String("FAC") && d.saldo > 0;
        pagadas += d.tipo == QLatin1String("FAC") && d.saldo == 0;
        anticipos += d.tipo == QLatin1String("ANT") && d.saldo > 0;
    }
    EXPECT_GT(abiertas, 5);
    EXPECT_GT(pagadas, 2);
    EXPECT_GT(anticipos, 0);

    // The loops cover all eight combinations of currency, account kind and transaction. A
    // transaction of C selects documents of type FAC, and A selects ANT.
    for (const char* moneda : {"GTQ", "USD"})
        for (const char* cuenta : {"L", "E"})
            for (const char* tran : {"C", "A"}) {
                SCOPED_TRACE(std::string(moneda) + cuenta + tran);
                QMap<QString, qlonglong> porProveedor;
                qlonglong total = 0;
                for (const Doc& d : docs)
                    if (d.moneda == QLatin1String(moneda) && d.cuenta == QLatin1String(cuenta)
                        && d.tipo == QLatin1String(*tran == 'C' ? "FAC" : "ANT") && d.saldo > 0) {
                        porProveedor[d.proveedor] += d.saldo;
                        total += d.saldo;
                    }
                const QByteArray fecha = hoy.toLatin1();
                // A null supplier string fills @IdProveedor with an empty value, which reports
                // every supplier.
                const Result det = run(pagos("09", QString(), moneda, cuenta, tran, fecha.constData()));
                const Result res = run(pagos("10", QString(), moneda, cuenta, tran, fecha.constData()));
                double sumaDetalle = 0, sumaResumen = 0;
                QMap<QString, double> detallePorProveedor;
                for (qsizetype i = 0; i < det.rows.size(); ++i) {
                    const double v = field(det, int(i), "Saldo").toDouble();
                    // The detail must list only documents with a balance left, so a zero or a
                    // negative value here means a settled document leaked into the report.
                    EXPECT_GT(v, 0.0) << "settled documents are left out";
                    sumaDetalle += v;
                    detallePorProveedor[field(det, int(i), "IdProveedor").toString()] += v;
                }
                // The summary must have exactly one row for each supplier whose recount leaves a
                // positive balance.
                ASSERT_EQ(res.rows.size(), porProveedor.size());
                for (qsizetype i = 0; i < res.rows.size(); ++i) {
                    // The code is the text before the first " - " of the label, which becomes the
                    // key into both the recount and the detail sums.
                    const QString codigo = field(res, int(i), "Proveedor").toString().section(QStringLiteral(" - "), 0, 0);
                    const double v = field(res, int(i), "Saldo").toDouble();
                    sumaResumen += v;
                    // amountToDouble turns the recount's stored integer units into currency, so
                    // the summary is checked against both the recount and the detail.
                    EXPECT_NEAR(v, amountToDouble(porProveedor.value(codigo)), 0.00001) << codigo.toStdString();
                    EXPECT_NEAR(v, detallePorProveedor.value(codigo), 0.00001) << codigo.toStdString();
                }
                EXPECT_NEAR(sumaDetalle, amountToDouble(total), 0.00001);
                EXPECT_NEAR(sumaResumen, sumaDetalle, 0.00001);
            }
}

// ---- The sales book -------------------------------------------------------

namespace {


// LineaLibro is one expected row of the sales book. montos holds the nine numeric columns in
// order: the six bases, then Subtotal, IVA and Total.
struct LineaLibro {
    const char *fecha, *documento, *serie;
    qlonglong numero;
    const char *nit, *cliente, *estado;
    double montos[9]; // columns 8 to 16
};

// By hand: date first, then series, then number; the annulled invoice shows
// zeros; the credit note's figures are negative; Subtotal adds columns 8 to
// 13 and Total adds the VAT to it.
const LineaLibro kLibro[] = {
    {"2040-05-01", "FAC", "FA", 9903, "654321-0", "Hotel Posada Quiñónez", "Anulada", {0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"2040-05-02", "FAC", "FA", 9901, "765432-1", "Cafetería El Cañal", "Emitida",
     {300.00, 0, 0, 0, 0, 0, 300.00, 36.00, 336.00}},
    {"2040-05-02", "FAC", "FA", 9902, "CF", "Consumidor Final", "Emitida", {0, 0, 45.50, 12.00, 0, 0, 57.50, 0, 57.50}},
    {"2040-05-02", "FAC", "FB", 9900, "876543-2", "Tienda Doña Tere", "Emitida",
     {1000.00, 250.00, 0, 0, 0, 0, 1250.00, 150.00, 1400.00}},
    {"2040-05-03", "CCF", "CCF2", 9960, "EXT-1", "Importadora O'Higgins", "Emitida",
     {0, 0, 0, 0, 7500.00, 500.00, 8000.00, 0, 8000.00}},
    {"2040-05-03", "NC", "NCA", 9950, "987654-3", "Supermercados La Económica", "Emitida",
     {-100.00, 0, 0, 0, 0, 0, -100.00, -12.00, -112.00}},
};

// Builds the sales book call. Both dates are placed unquoted-as-given inside the literals, exactly
// in the text form the test wants to try.
QString libro(const char* inicial, const char* final)
{
    return QStringLiteral("Exec juvContaLibroVentas @fInicial='%1', @fFinal='%2'")
        .arg(QLatin1String(inicial), QLatin1String(final));
}

} // namespace

TEST_F(CompanyDbTest, SalesBookListsTheRangeAsWorkedByHand)
{
    // The sample sales are loaded only for this test, and the range below, 1 to 3 May 2040 in
    // dd/MM/yyyy, covers all of them.
    exec(db(), QString::fromUtf8(testing_support::kVentasPrueba));
    const Result r = run(libro("01/05/2040", "03/05/2040"));
    ASSERT_EQ(r.columns, (QStringList{"Fecha", "Documento", "Serie", "Numero", "NIT", "Cliente", "Estado",
                                      "BienesGravados", "ServiciosGravados", "BienesExentos", "ServiciosExentos",
                                      "ExportacionBienes", "ExportacionServicios", "Subtotal", "IVA", "Total"}));
    // std::size of kLibro is 6, so every sample document must appear, the annulled invoice
    // included.
    ASSERT_EQ(r.rows.size(), qsizetype(std::size(kLibro)));
    for (qsizetype i = 0; i < r.rows.size(); ++i) {
        const LineaLibro& e = kLibro[i];
        const QVariantList& row = r.rows[i];
        SCOPED_TRACE(e.numero);
        EXPECT_EQ(row[0].toString(), QLatin1String(e.fecha));
        EXPECT_EQ(row[1].toString(), QLatin1String(e.documento));
        EXPECT_EQ(row[2].toString(), QLatin1String(e.serie));
        EXPECT_EQ(row[3].toLongLong(), e.numero);
        EXPECT_EQ(row[4].toString(), QLatin1String(e.nit));
        EXPECT_EQ(row[5].toString(), QString::fromUtf8(e.cliente));
        EXPECT_EQ(row[6].toString(), QLatin1String(e.estado));
        for (int k = 0; k < 9; ++k) {
            // The type check runs for each amount. An annulled row whose zeros came back as
            // integers would fail here even though its value matches.
            EXPECT_EQ(row[7 + k].typeId(), QMetaType::Double) << "column " << 8 + k;
            EXPECT_DOUBLE_EQ(row[7 + k].toDouble(), e.montos[k]) << "column " << 8 + k;
        }
    }
    // One day, in the other date forms.
    for (const char* dia : {"02/05/2040", "2/5/2040", "2040-05-02", "02-MAY-2040"})
        EXPECT_EQ(run(libro(dia, dia)).rows.size(), 3) << dia;
}

TEST_F(CompanyDbTest, DemoSalesBookHoldsLastMonthsSales)
{
    // The range is the whole previous calendar month. In April 2040 it would run from 01/03/2040
    // to 31/03/2040, with the last day found as one month after the first day, minus one day.
    const QDate mes = QDate::currentDate().addMonths(-1);
    const QDate inicio(mes.year(), mes.month(), 1);
    const QByteArray a = inicio.toString(QStringLiteral("dd/MM/yyyy")).toLatin1();
    const QByteArray b = inicio.addMonths(1).addDays(-1).toString(QStringLiteral("dd/MM/yyyy")).toLatin1();
    const Result r = run(libro(a.constData(), b.constData()));
    EXPECT_GE(r.rows.size(), 20);
    QStringList estados = column(r, QStringLiteral("Estado"));
    EXPECT_TRUE(estados.contains(QStringLiteral("Anulada")));
    EXPECT_TRUE(column(r, QStringLiteral("Documento")).contains(QStringLiteral("NC")));
    QString anterior;
    for (qsizetype i = 0; i < r.rows.size(); ++i) {
        // Date, series, number: a sortable key that never goes back.
        const QString clave = field(r, int(i), "Fecha").toString() + field(r, int(i), "Serie").toString().toLower()
                              + QString::number(field(r, int(i), "Numero").toLongLong()).rightJustified(10, QLatin1Char('0'));
        // anterior starts empty, which sorts before any key, so the first row always passes.
        EXPECT_LE(anterior, clave);
        anterior = clave;
        // Every row adds up: the bases to the subtotal, the VAT to the total.
        double suma = 0;
        // Zero-based columns 7 to 12 are the six bases, 13 is Subtotal, 14 is IVA and 15 is Total.
        for (int k = 7; k <= 12; ++k)
            suma += r.rows[i][k].toDouble();
        EXPECT_NEAR(suma, r.rows[i][13].toDouble(), 0.001);
        EXPECT_NEAR(r.rows[i][13].toDouble() + r.rows[i][14].toDouble(), r.rows[i][15].toDouble(), 0.001);
        // Taxed sales carry 12 % VAT, to the cent.
        const double gravado = r.rows[i][7].toDouble() + r.rows[i][8].toDouble();
        // Only the two taxed bases carry VAT. For example 1250.00 gives 150.00, and the credit
        // note's -100.00 gives -12.00. The 0.0051 tolerance allows for rounding to the cent.
        EXPECT_NEAR(r.rows[i][14].toDouble(), gravado * 0.12, 0.0051);
    }
}

TEST_F(CompanyDbTest, SalesBookRefusesBadDatesClearly)
{
    struct Refusal {
        QString statement;
        const char* message;
    };
    // The refusals cover a final date before the initial one, where the message quotes both dates
    // as sent, an impossible 31 February, an empty date, and a call with @fFinal missing.
    const Refusal cases[] = {
        {libro("03/05/2040", "01/05/2040"), "La fecha final 01/05/2040 es anterior a la inicial 03/05/2040."},
        {libro("31/02/2040", "01/05/2040"), "La fecha '31/02/2040' no es válida."},
        {libro("", "01/05/2040"), "La fecha '' no es válida."},
        {QStringLiteral("Exec juvContaLibroVentas @fInicial='01/05/2040'"), "fFinal"},
    };
    for (const Refusal& r : cases) {
        SCOPED_TRACE(r.statement.toStdString());
        EXPECT_TRUE(refusal(db(), r.statement).contains(QString::fromUtf8(r.message)));
    }
}
