// The chart of accounts in the company database: the statement texts its
// clients send, as they send them, with their answers and refusals; the tree
// rules, ranges and balances.
#include "Fixture.h"

#include "companydb/Values.h"
#include "support/CuentasPrueba.h"
#include "support/PartidasPrueba.h"

#include <gtest/gtest.h>

#include <functional>

using namespace companydb;
using namespace companydb::test;

namespace {

// The texts the account edit form sends ('01' add, '02' change).
struct Cuenta {
    // Has no default; each test sets the 9-digit code before building a statement.
    QString codigo;
    // The defaults describe a posting account (Suma 'N', Diario 'S') of type 1 with every optional
    // dimension off. A test changes only the fields its case needs.
    QString nombre = QStringLiteral("Cuenta de prueba");
    QString tipo = QStringLiteral("1");
    QString suma = QStringLiteral("N"), diario = QStringLiteral("S"), sucursal = QStringLiteral("N"),
            centro = QStringLiteral("N"), seccion = QStringLiteral("N"), presupuesto = QStringLiteral("N");
};

// Builds the account form's save statement. The type goes in unquoted as a number, and every other
// value passes through quoted(). The test with "d'Ávila" checks that an apostrophe in a name
// survives this. The user is always 'contador'.
QString guardar(const char* opcion, const Cuenta& c)
{
    return QStringLiteral("Exec juvSetContaCuentas @Opcion='%1'").arg(QLatin1String(opcion))
        + QStringLiteral(",@IdCuenta=") + quoted(c.codigo) + QStringLiteral(",@Cuenta=") + quoted(c.nombre)
        + QStringLiteral(",@IdTipoCuenta=") + c.tipo + QStringLiteral(",@Suma=") + quoted(c.suma)
        + QStringLiteral(",@Diario=") + quoted(c.diario) + QStringLiteral(",@Sucursal=") + quoted(c.sucursal)
        + QStringLiteral(",@CentroCosto=") + quoted(c.centro) + QStringLiteral(",@Seccion=") + quoted(c.seccion)
        + QStringLiteral(",@Presupuesto=") + quoted(c.presupuesto) + QStringLiteral(",@IdUsuario='contador'");
}

// With no id this builds option '04', which adds a range to the summary account. With an id it
// builds option '05', which changes range @IdTabla. The codes are pasted between quotes as given,
// so dotted or dashed forms reach the procedure unchanged. The user is always 'admin'.
QString rango(const QString& cuenta, const QString& desde, const QString& hasta, const QString& id = {})
{
    const QString head = id.isEmpty() ? QStringLiteral("Exec juvSetContaCuentas @Opcion='04'")
                                       : QStringLiteral("Exec juvSetContaCuentas @Opcion='05'")
                                             + QStringLiteral(",@IdTabla=") + id;
    return head + QStringLiteral(",@IdCuenta='") + cuenta + QStringLiteral("'") + QStringLiteral(",@Desde='")
        + desde + QStringLiteral("'") + QStringLiteral(",@Hasta='") + hasta + QStringLiteral("'")
        + QStringLiteral(",@IdUsuario='admin'");
}

// Executes directly on the given database and returns the Error column of the first row. An empty
// result means the write was accepted.
QString error(Database& db, const QString& statement)
{
    return field(db.execute(statement), 0, QStringLiteral("Error")).toString();
}

// Reads one account's detail row (option '02'). The result has no rows if the code does not exist.
Result cuenta(Database& db, const QString& codigo)
{
    return db.execute(QStringLiteral("Exec juvGetContaCuentas @Opcion='02', @IdCuenta='") + codigo
                      + QStringLiteral("'"));
}

// ---- Every text the clients send, as they send it ------------------------------

struct Sent {
    // The statement exactly as a client sends it.
    const char* text;
    // Empty means "do not compare columns". Entries that repeat an option already checked above
    // leave it empty.
    QStringList columns;
    // Runs the case's own assertions on the answer.
    std::function<void(const Result&)> check;
};

class CuentasStatements : public CompanyDbTest {};

// Each entry runs one client text against the demo chart, then runs its own check.
TEST_F(CuentasStatements, EveryTextAnswersWithTheColumnsItsSenderReads)
{
    // The totals are read straight from the tables, so the checks follow the demo data rather than
    // fixed counts. The 140 to 200 bounds guard against an empty or duplicated chart.
    const qlonglong cuentas = scalar(db(), "SELECT count(*) FROM ContaCuentas");
    // Posting accounts that take journal lines (Suma 'N', Diario 'S'). This count is what option
    // '05' with an empty filter must list.
    const qlonglong movibles = scalar(db(), "SELECT count(*) FROM ContaCuentas WHERE Suma = 'N' AND Diario = 'S'");
    ASSERT_GE(cuentas, 140);
    ASSERT_LE(cuentas, 200);
    const QStringList lookup = {QStringLiteral("IdCuenta"), QStringLiteral("Cuenta"), QStringLiteral("TipoCuenta")};
    // Builds a check that expects exactly n rows.
    const auto allRows = [&](qlonglong n) { return [n](const Result& r) { EXPECT_EQ(r.rows.size(), n); }; };

    const Sent table[] = {
        {"Exec juvGetContaCuentas @Opcion='01', @Cuenta=''",
         {"IdCuenta", "Cuenta", "TipoCuenta", "Diario", "Presupuesto", "Sucursal", "CentroCosto", "Seccion", "Suma"},
         [&](const Result& r) {
             ASSERT_EQ(r.rows.size(), cuentas);
             EXPECT_EQ(field(r, 0, "IdCuenta"), "100000000");
             EXPECT_EQ(field(r, 0, "Cuenta"), "ACTIVO");
             EXPECT_EQ(field(r, 0, "TipoCuenta"), "Activo");
             EXPECT_EQ(field(r, 0, "Suma"), "S");
             QStringList codes = column(r, "IdCuenta");
             QStringList sorted = codes;
             sorted.sort();
             // Sorting the codes as text must not change their order, so option '01' answers in
             // code order.
             EXPECT_EQ(codes, sorted) << "in code order";
         }},
        {"Exec juvGetContaCuentas @Opcion='01', @Cuenta='CAJA'", {},
         [](const Result& r) {
             EXPECT_EQ(column(r, "Cuenta"),
                       (QStringList{"Caja", "Caja General", "Caja Chica Oficinas Centrales", "Caja Chica Sala de Ventas"}))
                 << "names without regard to case";
         }},
        {"Exec juvGetContaCuentas @Opcion='01', @Cuenta='1-1-01-01'", {},
         [](const Result& r) {
             // '1-1-01-01' is matched with its mask separators dropped, as the prefix 110101. It
             // finds the summary account 110101000 and its three children.
             EXPECT_EQ(column(r, "IdCuenta"),
                       (QStringList{"110101000", "110101001", "110101002", "110101003"}))
                 << "codes by their start, separators of the mask allowed";
         }},
        {"Exec juvGetContaCuentas @Opcion='01', @Cuenta='energía'", {},
         [](const Result& r) { EXPECT_EQ(column(r, "IdCuenta"), QStringList{"620201001"}); }},
        {"Exec juvGetContaCuentas @Opcion='01', @Cuenta='no hay tal'", {},
         [](const Result& r) { EXPECT_TRUE(r.rows.isEmpty()); }},
        {"Exec juvGetContaCuentas @Opcion='02', @IdCuenta='110101001'",
         {"Cuenta", "TipoCuenta", "IdTipoCuenta", "Diario", "Suma", "Presupuesto", "Sucursal", "CentroCosto", "Seccion",
          "IdUsuarioCrea", "FechaCrea", "IdUsuarioModifica", "FechaModifica", "Modifica"},
         [](const Result& r) {
             ASSERT_EQ(r.rows.size(), 1);
             EXPECT_EQ(field(r, 0, "Cuenta"), "Caja General");
             EXPECT_EQ(field(r, 0, "IdTipoCuenta").toLongLong(), 1);
             EXPECT_EQ(field(r, 0, "Diario"), "S");
             // 'Modifica' tells the form whether the account may still be changed. For 110101001
             // it is 'N' because the account has journal lines. The next three entries show
             // children and ranges also make it 'N'.
             EXPECT_EQ(field(r, 0, "Modifica"), "N") << "it has journal lines";
             EXPECT_EQ(field(r, 0, "IdUsuarioCrea"), "admin");
             EXPECT_EQ(field(r, 0, "FechaCrea"), "2024-01-02 08:00:00");
             EXPECT_FALSE(field(r, 0, "FechaModifica").isValid()) << "never changed: Null";
         }},
        {"Exec juvGetContaCuentas @Opcion='02', @IdCuenta='110101002'", {},
         [](const Result& r) { EXPECT_EQ(field(r, 0, "Modifica"), "S") << "no children, ranges or lines"; }},
        {"Exec juvGetContaCuentas @Opcion='02', @IdCuenta='110101000'", {},
         [](const Result& r) { EXPECT_EQ(field(r, 0, "Modifica"), "N") << "it has children"; }},
        {"Exec juvGetContaCuentas @Opcion='02', @IdCuenta='800000000'", {},
         [](const Result& r) { EXPECT_EQ(field(r, 0, "Modifica"), "N") << "it has ranges"; }},
        {"Exec juvGetContaCuentas @Opcion='03', @Cuenta=''", lookup, allRows(cuentas)},
        {"Exec juvGetContaCuentas @Opcion='09', @Cuenta=''", lookup, allRows(cuentas)},
        {"Exec juvGetContaCuentas @Opcion='05', @Cuenta=''", lookup, allRows(movibles)},
        {"Exec juvGetContaCuentas @Opcion='05', @Cuenta='11'", lookup,
         [](const Result& r) {
             // With a filter, option '05' lists only codes starting "11". A code ending in "000"
             // would be a summary account, and none may appear.
             ASSERT_FALSE(r.rows.isEmpty());
             for (const QString& code : column(r, "IdCuenta"))
                 EXPECT_TRUE(code.startsWith("11") && !code.endsWith("000")) << code.toStdString();
         }},
        {"Exec juvGetContaCuentas @Opcion='04', @IdCuenta='800000000'", {"IdTabla", "Desde", "Hasta"},
         [](const Result& r) {
             // The two ranges that summary account 800000000 totals, in order.
             EXPECT_EQ(column(r, "Desde"), (QStringList{"610101001", "620101001"}));
             EXPECT_EQ(column(r, "Hasta"), (QStringList{"610101999", "620101999"}));
         }},
        {"Exec juvGetContaCuentas @Opcion='06', @IdCuenta='610101002'",
         {"Cuenta", "Sucursal", "CentroCosto", "Seccion"},
         [](const Result& r) {
             ASSERT_EQ(r.rows.size(), 1);
             EXPECT_EQ(field(r, 0, "Cuenta"), "Comisiones sobre Ventas");
             EXPECT_EQ(field(r, 0, "Seccion"), "S");
         }},
        {"Exec juvGetContaCuentas @Opcion='06', @IdCuenta='610101000'", {},
         [](const Result& r) { EXPECT_TRUE(r.rows.isEmpty()) << "a summary account takes no lines"; }},
        {"Exec juvGetContaCuentas @Opcion='06', @IdCuenta='6101010'", {},
         [](const Result& r) { EXPECT_TRUE(r.rows.isEmpty()); }},
        {"Exec juvGetContaCuentas @Opcion='07', @IdCuenta='1-1-03-01-001'", {"Cuenta"},
         [](const Result& r) { EXPECT_EQ(column(r, "Cuenta"), QStringList{"Inventario de Mercadería"}); }},
        {"Exec juvGetContaCuentas @Opcion='07', @IdCuenta='1-1-03-01-___'", {},
         [](const Result& r) { EXPECT_TRUE(r.rows.isEmpty()) << "a half-typed code"; }},
        {"Exec juvGetContaCuentas @Opcion='08'", {"IdCuenta", "Cuenta", "Saldo", "Suma"},
         [&](const Result& r) {
             // Option '08' lists every account with its balance.
             ASSERT_EQ(r.rows.size(), cuentas);
             // Whatever has been posted, a top-level account sums its posting accounts.
             std::int64_t posting = 0;
             // Sums the posting accounts under group 1 as integer amounts via amountFromDouble.
             // This avoids double rounding, so the top-level account 100000000 (row 0) must equal
             // the sum exactly.
             for (int i = 0; i < r.rows.size(); ++i)
                 if (field(r, i, "Suma") == "N" && field(r, i, "IdCuenta").toString().startsWith('1'))
                     posting += amountFromDouble(field(r, i, "Saldo").toDouble());
             EXPECT_EQ(field(r, 0, "IdCuenta"), "100000000");
             EXPECT_EQ(amountFromDouble(field(r, 0, "Saldo").toDouble()), posting);
         }},
        {"Exec juvGetContaCuentas @Opcion='10'", {"IdCuentaCat", "Cuenta", "TipoCuenta", "Suma"},
         [&](const Result& r) {
             ASSERT_EQ(r.rows.size(), cuentas);
             // The plain code 100000000 is laid into the mask as "1-0-00-00-000". Row 4 is
             // 110101001, which becomes "1-1-01-01-001".
             EXPECT_EQ(field(r, 0, "IdCuentaCat"), "1-0-00-00-000") << "laid into the mask";
             EXPECT_EQ(field(r, 4, "IdCuentaCat"), "1-1-01-01-001");
         }},
        {"Exec juvSetContaCuentas @Opcion='07', @IdCuenta='110101004'",
         {"CuentaValida", "IdTipoCuenta", "TipoCuenta", "IdCuenta", "Cuenta"},
         [](const Result& r) {
             // Option '07' checks a new code before it is added. 110101004 is free, and its parent
             // 110101000 "Caja" exists, so the answer is 'S' along with the parent's code, name
             // and type.
             EXPECT_EQ(field(r, 0, "CuentaValida"), "S");
             EXPECT_EQ(field(r, 0, "IdCuenta"), "110101000");
             EXPECT_EQ(field(r, 0, "Cuenta"), "Caja");
             EXPECT_EQ(field(r, 0, "TipoCuenta"), "Activo");
         }},
        {"Exec juvSetContaCuentas @Opcion='07', @IdCuenta='700000000'", {},
         [](const Result& r) { EXPECT_EQ(field(r, 0, "CuentaValida"), "M"); }},
        {"Exec juvSetContaCuentas @Opcion='07', @IdCuenta='110109001'", {},
         [](const Result& r) { EXPECT_EQ(field(r, 0, "CuentaValida"), "N") << "no parent 1-1-01-09"; }},
        {"Exec juvSetContaCuentas @Opcion='07', @IdCuenta='000000000'", {},
         [](const Result& r) { EXPECT_EQ(field(r, 0, "CuentaValida"), "N"); }},
        {"Exec juvSetContaCuentas @Opcion='07', @IdCuenta='1101'", {},
         [](const Result& r) { EXPECT_EQ(field(r, 0, "CuentaValida"), "") << "not a full code: no answer to show"; }},
        {"Select IsNull(Min(IdCuenta),'') As Ini, IsNull(Max(IdCuenta),'') As Fin From ContaCuentas", {"Ini", "Fin"},
         [](const Result& r) {
             // The lowest and highest codes in the demo chart. The empty-chart test below checks
             // the same text.
             EXPECT_EQ(field(r, 0, "Ini"), "100000000");
             EXPECT_EQ(field(r, 0, "Fin"), "800000000");
         }},
        {"Select IdTipoCuenta, TipoCuenta From ContaTiposCuentas Order By IdTipoCuenta", {"IdTipoCuenta", "TipoCuenta"},
         [](const Result& r) {
             EXPECT_EQ(column(r, "TipoCuenta"),
                       (QStringList{"Activo", "Pasivo", "Patrimonio", "Ingresos", "Costos", "Gastos"}));
         }},
        {"SELECT IdTipoCuenta, TipoCuenta FROM ContaTiposCuentas Order By IdTipoCuenta", {}, allRows(6)},
    };
    // Column names are compared only where the entry lists them. Every entry's own check then runs
    // on the answer.
    for (const Sent& s : table) {
        SCOPED_TRACE(s.text);
        const Result r = run(QString::fromUtf8(s.text));
        if (!s.columns.isEmpty()) {
            EXPECT_EQ(r.columns, s.columns);
        }
        s.check(r);
    }
}

// A database created without demo data: the range text answers two empty strings, and the balance
// list answers no rows.
TEST_F(CuentasStatements, EmptyChartGivesEmptyRangeTexts)
{
    // A company file without demo data has no accounts.
    const std::unique_ptr<Database> empty = Database::create(dir_.filePath(QStringLiteral("vacia.orvanta")), fastOptions());
    // The file goes in the fixture's temporary directory under its own name, so it does not touch
    // the fixture's demo company.
    const Result r = empty->execute(
        QStringLiteral("Select IsNull(Min(IdCuenta),'') As Ini, IsNull(Max(IdCuenta),'') As Fin From ContaCuentas"));
    EXPECT_EQ(field(r, 0, "Ini"), "");
    EXPECT_EQ(field(r, 0, "Fin"), "");
    EXPECT_TRUE(empty->execute(QStringLiteral("Exec juvGetContaCuentas @Opcion='08'")).rows.isEmpty());
}

// ---- Accounts: adding, changing, deleting ----------------------------------------

class CuentasWrites : public CompanyDbTest {};

// Adds 620201005 under the expense summary account 620201000. The type sent (2) is overridden by
// the parent's type 6, "Gastos". Sucursal, centro and presupuesto are 'S' and sección is 'N', and
// these flags are stored as sent.
TEST_F(CuentasWrites, AChildTakesItsParentsTypeAndKeepsItsFlags)
{
    Cuenta c;
    c.codigo = QStringLiteral("620201005");
    c.nombre = QStringLiteral("Gas propano d'Ávila");
    c.tipo = QStringLiteral("2"); // ignored: a child takes its parent's type
    c.sucursal = c.centro = QStringLiteral("S");
    c.presupuesto = QStringLiteral("S");
    ASSERT_EQ(error(db(), guardar("01", c)), "");
    const Result r = cuenta(db(), c.codigo);
    EXPECT_EQ(field(r, 0, "Cuenta"), "Gas propano d'Ávila") << "a quote typed in the name is kept";
    EXPECT_EQ(field(r, 0, "IdTipoCuenta").toLongLong(), 6);
    EXPECT_EQ(field(r, 0, "TipoCuenta"), "Gastos");
    EXPECT_EQ(field(r, 0, "CentroCosto"), "S");
    EXPECT_EQ(field(r, 0, "Seccion"), "N");
    EXPECT_EQ(field(r, 0, "Presupuesto"), "S");
    EXPECT_EQ(field(r, 0, "IdUsuarioCrea"), "contador");
    EXPECT_FALSE(field(r, 0, "IdUsuarioModifica").isValid());
    // Once it has a child, the parent 620201000 may no longer be changed.
    EXPECT_EQ(field(cuenta(db(), "620201000"), 0, "Modifica"), "N");

    // Changing the name and turning the cost centre off (option '02') records the modifying user
    // and a modification date.
    c.nombre = QStringLiteral("Gas Propano");
    c.centro = QStringLiteral("N");
    ASSERT_EQ(error(db(), guardar("02", c)), "");
    const Result changed = cuenta(db(), c.codigo);
    EXPECT_EQ(field(changed, 0, "Cuenta"), "Gas Propano");
    EXPECT_EQ(field(changed, 0, "CentroCosto"), "N");
    EXPECT_EQ(field(changed, 0, "IdUsuarioModifica"), "contador");
    // FechaModifica is only checked to start with "20", so the test does not depend on the exact
    // time.
    EXPECT_TRUE(field(changed, 0, "FechaModifica").toString().startsWith("20"));
}

// Every case must be refused with a message that contains its reason. Afterwards the row count and
// the summary account 110101000 must be unchanged.
TEST_F(CuentasWrites, RefusalsSayWhyAndChangeNothing)
{
    const qlonglong before = scalar(db(), "SELECT count(*) FROM ContaCuentas");
    // Builds a default account for the code; the optional lambda then adjusts one field for that
    // case.
    const auto with = [](QString code, std::function<void(Cuenta&)> change = {}) {
        Cuenta c;
        c.codigo = std::move(code);
        if (change)
            change(c);
        return c;
    };
    // The cases cover: a code that is not 9 digits, a non-digit, the all-zero code, a duplicate, a
    // missing parent, a blank name, a summary account kept in the journal, a sección without a
    // cost centre, a cost centre without a sucursal, an unknown type, changing a missing account,
    // and turning a summary account into a posting one.
    const struct {
        const char* opcion;
        Cuenta cuenta;
        const char* because;
    } cases[] = {
        {"01", with("11010100"), "debe tener 9 dígitos"},
        {"01", with("1101010011"), "debe tener 9 dígitos"},
        {"01", with("11010100A"), "solo admite dígitos"},
        {"01", with("000000000"), "no puede ser cero"},
        {"01", with("110101001"), "La cuenta 1-1-01-01-001 ya existe."},
        {"01", with("110109001"), "No existe la cuenta de mayor 1-1-01-09-000"},
        {"01", with("110101004", [](Cuenta& c) { c.nombre = "  "; }), "nombre"},
        {"01", with("110101004", [](Cuenta& c) { c.suma = "S"; }), "totalizadora no puede estar activa en diario"},
        {"01", with("110101004", [](Cuenta& c) { c.seccion = "S"; }), "exige el centro de costo"},
        {"01", with("110101004", [](Cuenta& c) { c.centro = "S"; }), "exige el centro de costo, y el centro de costo la sucursal"},
        {"01", with("900000000", [](Cuenta& c) { c.tipo = "9"; c.suma = "S"; c.diario = "N"; }),
         "El tipo de cuenta 9 no existe."},
        {"02", with("110101009"), "La cuenta 1-1-01-01-009 no existe."},
        {"02", with("110101000", [](Cuenta& c) { c.nombre = "Caja"; }), "debe seguir siendo totalizadora"},
        {"02", with("800000000", [](Cuenta& c) { c.tipo = "6"; }), "debe seguir siendo totalizadora"},
    };
    // gtest evaluates the streamed message only when the check fails, so the second error() call
    // runs only then. Because refusals change nothing, sending the statement again gives the same
    // message.
    for (const auto& k : cases) {
        SCOPED_TRACE(k.cuenta.codigo.toStdString() + " " + k.because);
        EXPECT_TRUE(error(db(), guardar(k.opcion, k.cuenta)).contains(QString::fromUtf8(k.because)))
            << error(db(), guardar(k.opcion, k.cuenta)).toStdString();
    }
    EXPECT_EQ(scalar(db(), "SELECT count(*) FROM ContaCuentas"), before);
    EXPECT_EQ(field(cuenta(db(), "110101000"), 0, "Suma"), "S");
    EXPECT_EQ(field(cuenta(db(), "110101000"), 0, "Cuenta"), "Caja");

    // A flag that is neither S nor N is no value at all.
    Cuenta odd = with("110101004");
    // 'X' in a flag is refused by refusal() with a message asking for 'S' or 'N'.
    odd.diario = QStringLiteral("X");
    EXPECT_TRUE(refusal(db(), guardar("01", odd)).contains("'S' o 'N'"));
}

TEST_F(CuentasWrites, APostingAccountCannotHaveChildrenAndATopLevelTypeFlowsDown)
{
    // A posting account at the fourth level, and a code under it.
    Cuenta hoja;
    // The default flags make 620204000 a posting account, even though its code ends in "000" like
    // a summary account.
    hoja.codigo = QStringLiteral("620204000");
    hoja.nombre = QStringLiteral("Viáticos");
    ASSERT_EQ(error(db(), guardar("01", hoja)), "");
    Cuenta hijo;
    hijo.codigo = QStringLiteral("620204001");
    // Because its parent 620204000 is a posting account, 620204001 is refused.
    EXPECT_TRUE(error(db(), guardar("01", hijo)).contains("no es totalizadora")) << "parent is a posting account";

    // A top-level account's type is its own; its descendants follow it.
    Cuenta activo;
    activo.codigo = QStringLiteral("100000000");
    activo.nombre = QStringLiteral("ACTIVO");
    activo.tipo = QStringLiteral("3");
    activo.suma = QStringLiteral("S");
    activo.diario = QStringLiteral("N");
    ASSERT_EQ(error(db(), guardar("02", activo)), "");
    EXPECT_EQ(scalar(db(), "SELECT count(*) FROM ContaCuentas WHERE IdCuenta LIKE '1%' AND IdTipoCuenta <> 3"), 0);
    EXPECT_EQ(scalar(db(), "SELECT count(*) FROM ContaCuentas WHERE IdCuenta LIKE '2%' AND IdTipoCuenta <> 2"), 0);
}

TEST_F(CuentasWrites, DeletingRefusesParentsAndSummaryAccountsWithRanges)
{
    // Option '03' deletes an account. An empty Error means it was deleted.
    const auto borrar = [&](const QString& code) {
        return error(db(), QStringLiteral("Exec juvSetContaCuentas @Opcion='03', @IdCuenta='") + code
                               + QStringLiteral("'"));
    };
    // The messages show the code laid into the mask, e.g. 110101000 becomes "1-1-01-01-000".
    EXPECT_EQ(borrar("110101000"), "La cuenta 1-1-01-01-000 tiene cuentas dependientes; no se puede eliminar.");
    EXPECT_EQ(borrar("800000000"),
              "La cuenta 8-0-00-00-000 tiene rangos de cuentas que totaliza; no se puede eliminar.");
    EXPECT_EQ(borrar("110101009"), "La cuenta 1-1-01-01-009 no existe.");
    // 110101003 has no children, ranges or lines, so it can be deleted. A second delete then
    // reports it missing.
    EXPECT_EQ(borrar("110101003"), "");
    EXPECT_EQ(cuenta(db(), "110101003").rows.size(), 0);
    EXPECT_EQ(borrar("110101003"), "La cuenta 1-1-01-01-003 no existe.");
    // Once its children are gone, a summary account may go too.
    EXPECT_EQ(borrar("110103001"), "");
    EXPECT_EQ(borrar("110103000"), "");
}

// ---- Ranges ---------------------------------------------------------------------

class CuentasRanges : public CompanyDbTest {};

TEST_F(CuentasRanges, AddChangeDeleteAndOverlapsRefused)
{
    // Account 700000000 starts with one range, 410101001..410102999.
    const QString ventas = QStringLiteral("700000000");
    // Lists the ranges as "desde..hasta". The query sends the code in its dashed mask form, so
    // that form must reach the same account.
    const auto ranges = [&] {
        const Result r = run(QStringLiteral("Exec juvGetContaCuentas @Opcion='04', @IdCuenta='7-0-00-00-000'"));
        QStringList out;
        for (int i = 0; i < r.rows.size(); ++i)
            out << field(r, i, "Desde").toString() + ".." + field(r, i, "Hasta").toString();
        return out;
    };
    ASSERT_EQ(ranges(), QStringList{"410101001..410102999"});
    // A range may cover a single account: its desde and hasta are equal.
    run(rango(ventas, "420101001", "420101001"));
    EXPECT_EQ(ranges(), (QStringList{"410101001..410102999", "420101001..420101001"})) << "one account alone";

    // 410102500..410103000 crosses the existing range, which ends at 410102999.
    // 420000000..429999999 swallows the single-account range. A desde above its hasta is refused,
    // and so is a 7-digit code.
    const struct {
        QString desde, hasta;
        const char* because;
    } refused[] = {
        {"410102500", "410103000", "se cruza con el rango 4-1-01-01-001 - 4-1-01-02-999"},
        {"410100000", "410101001", "se cruza"},
        {"420101001", "420101001", "se cruza"},
        {"420000000", "429999999", "se cruza"},
        {"420102000", "420101000", "es mayor que la cuenta hasta"},
        {"4201010", "420101999", "no es un código de 9 dígitos"},
    };
    for (const auto& k : refused) {
        SCOPED_TRACE(k.desde.toStdString() + ".." + k.hasta.toStdString());
        EXPECT_TRUE(refusal(db(), rango(ventas, k.desde, k.hasta)).contains(QString::fromUtf8(k.because)));
    }
    // Both ranges are unchanged after the refusals.
    EXPECT_EQ(ranges().size(), 2);

    const Result now = run(QStringLiteral("Exec juvGetContaCuentas @Opcion='04', @IdCuenta='700000000'"));
    // Rows come in range order, so row 1 is the single-account range added above.
    const QString second = field(now, 1, "IdTabla").toString();
    const QString first = field(now, 0, "IdTabla").toString();
    // A range may grow over its own old span, not over another's.
    run(rango(ventas, "420101001", "420201999", second));
    EXPECT_EQ(ranges()[1], "420101001..420201999");
    EXPECT_TRUE(refusal(db(), rango(ventas, "410102000", "420101001", second)).contains("se cruza"));
    // A range id can only be changed under the account that owns it. The first range belongs to
    // 700000000, not 800000000.
    EXPECT_TRUE(refusal(db(), rango("800000000", "610101001", "610101999", first)).contains("no es de la cuenta"));
    EXPECT_TRUE(refusal(db(), rango(ventas, "1", "2", "999")).contains("no es un código"));
    EXPECT_TRUE(refusal(db(), rango(ventas, "420101001", "420101002", "999")).contains("El rango 999 no existe."));

    // Option '06' deletes range @IdTabla. Deleting it a second time reports that it does not
    // exist.
    run(QStringLiteral("Exec juvSetContaCuentas @Opcion='06', @IdTabla=") + second);
    EXPECT_EQ(ranges(), QStringList{"410101001..410102999"});
    EXPECT_TRUE(refusal(db(), QStringLiteral("Exec juvSetContaCuentas @Opcion='06', @IdTabla=") + second)
                    .contains("no existe"));

    // Only a summary account totals ranges.
    EXPECT_TRUE(refusal(db(), rango("110101001", "110101001", "110101002")).contains("no es totalizadora"));
    EXPECT_TRUE(refusal(db(), rango("110101009", "110101001", "110101002")).contains("no existe"));
}

TEST_F(CuentasRanges, CodesWithDotsInTheMaskArrivePlain)
{
    // Switches the company's account mask to dots. Codes sent in dotted form must then be read as
    // plain 9-digit codes.
    exec(db(), "UPDATE SYSDATA SET ContaFormatoCuentas = '#.#.##.##.###'");
    // The client strips only "-" and "_", so the dots reach the database.
    run(rango("7.0.00.00.000", "4.2.01.01.001", "4.2.01.01.002"));
    const Result r = run(QStringLiteral("Exec juvGetContaCuentas @Opcion='04', @IdCuenta='7.0.00.00.000'"));
    EXPECT_EQ(column(r, "Desde"), (QStringList{"410101001", "420101001"}));
    EXPECT_EQ(column(r, "Hasta"), (QStringList{"410102999", "420101002"}));
    EXPECT_EQ(field(run("Exec juvSetContaCuentas @Opcion='07', @IdCuenta='1.1.01.01.004'"), 0, "CuentaValida"), "S");
    // Masked output follows the new dotted format.
    EXPECT_EQ(field(run("Exec juvGetContaCuentas @Opcion='10'"), 0, "IdCuentaCat"), "1.0.00.00.000");
}

// ---- Balances ---------------------------------------------------------------------

// The small chart of the books' examples, with entries posted through the
// statements the entry form sends: two in March 2020 of ten and twenty cents
// each, a contribution and an expense in April 2020, a sale today, and entries
// that must not count - a draft, one posted for tomorrow and one for 2090.
class CuentasBalances : public CompanyDbTest {
protected:
    // Builds the example chart, adds the cash-and-bank range, opens every month an entry needs,
    // then posts the entries. Every step is asserted, so a setup failure stops the test before any
    // balance is read.
    void SetUp() override
    {
        CompanyDbTest::SetUp();
        for (const testing_support::CuentaPrueba& c : testing_support::kCuentasPrueba)
            ASSERT_EQ(error(db(), testing_support::crearCuentaPrueba(c)), QString()) << c.codigo;
        run(testing_support::kRangoTotalDisponible);
        const QDate hoy = QDate::currentDate();
        // Tomorrow and 2090 are opened too, so those entries post normally and their balances must
        // be excluded by date, not by a refused posting.
        for (const QDate& mes : {QDate(2020, 3, 1), QDate(2020, 4, 1), hoy, hoy.addDays(1), QDate(2090, 6, 1)})
            abrirMes(mes);
        const QList<testing_support::AsientoPrueba> asientos = {
            {101, "2020-03-10", "Prueba", {{"910101001", "0.10", "0"}, {"930101001", "0", "0.10"}}},
            {102, "2020-03-20", "Prueba", {{"910101001", "0.20", "0"}, {"930101001", "0", "0.20"}}},
            {103, "2020-04-02", "Prueba", {{"910101002", "1000.00", "0"}, {"930101001", "0", "1000.00"}}},
            {104, "2020-04-15", "Prueba", {{"920101002", "250.50", "0"}, {"910101002", "0", "250.50"}}},
            {105, isoDate(hoy), "Prueba", {{"910101002", "40.00", "0"}, {"920101001", "0", "40.00"}}},
            {106, "2020-04-20", "Prueba", {{"910101001", "5000.00", "0"}, {"920101001", "0", "5000.00"}}, false},
            {107, isoDate(hoy.addDays(1)), "Prueba", {{"910101001", "7.00", "0"}, {"920101001", "0", "7.00"}}},
            {108, "2090-06-01", "Prueba", {{"910101002", "9.99", "0"}, {"920101001", "0", "9.99"}}},
        };
        ASSERT_EQ(testing_support::registrarAsientos(asientos, [this](const QString& s) { return run(s); }),
                  QString());
    }

    // The month open in a fiscal period of its own when the demo has none for it.
    void abrirMes(const QDate& fecha)
    {
        // Selects the month's row by year and month in ContaPeriodosMeses.
        const QString mes = QStringLiteral("Ano = %1 AND Mes = %2").arg(fecha.year()).arg(fecha.month());
        if (scalar(db(), QStringLiteral("SELECT count(*) FROM ContaPeriodosMeses WHERE ") + mes) == 0) {
            // A new period id is one past the current highest.
            const qlonglong periodo = scalar(db(), "SELECT max(IdPeriodo) + 1 FROM ContaPeriodos");
            // The month as a count of months: March 2020 is 2020 × 12 + 3 − 1 = 24242. It is used
            // for both Inicio and Fin, so the new period spans that one month.
            const int n = fecha.year() * 12 + fecha.month() - 1;
            exec(db(), QStringLiteral("INSERT INTO ContaPeriodos (IdPeriodo, Descripcion, Inicio, Fin, IdUsuarioCrea,"
                                      " FechaCrea) VALUES (%1, 'Prueba', %2, %2, 'admin', '2019-01-01');"
                                      " INSERT INTO ContaPeriodosMeses (IdPeriodo, Ano, Mes) VALUES (%1, %3, %4);")
                           .arg(periodo)
                           .arg(n)
                           .arg(fecha.year())
                           .arg(fecha.month()));
        }
        // Sets the month's Estado to 'A' whether or not it already existed, so demo months that
        // were in another state are opened as well.
        exec(db(), QStringLiteral("UPDATE ContaPeriodosMeses SET Estado = 'A' WHERE ") + mes);
    }

    // Saldo by account code.
    QMap<QString, double> saldos(const Result& r)
    {
        // Maps each account code to its balance. Every account code is unique, so no entry is
        // overwritten.
        QMap<QString, double> out;
        for (int i = 0; i < r.rows.size(); ++i)
            out.insert(field(r, i, "IdCuenta").toString(), field(r, i, "Saldo").toDouble());
        return out;
    }
};

// Balances: 910101001 = 0.10 + 0.20 = 0.30; 910101002 = 1000.00 − 250.50 + 40.00 = 789.50;
// 920101001 = −40.00; 920101002 = 250.50; 930101001 = −(0.30 + 1000.00). Group 91 is 789.80, group
// 92 is 210.50, and group 93 is −1000.30, which sum to 0 for 900000000.
TEST_F(CuentasBalances, PostingSummaryAndRangeBalancesAreExact)
{
    const QString statement = QStringLiteral("Exec juvGetContaCuentas @Opcion='08'");
    const Result r = run(statement);
    EXPECT_EQ(r.columns, (QStringList{"IdCuenta", "Cuenta", "Saldo", "Suma"}));
    EXPECT_EQ(column(r, "IdCuenta"), column(run(QStringLiteral("Exec juvGetContaCuentas @Opcion='01', @Cuenta=''")),
                                            "IdCuenta"))
        << "every account, in code order";
    const QMap<QString, double> s = saldos(r);
    // Exact, where adding doubles would give 0.30000000000000004.
    EXPECT_EQ(s["910101001"], 0.30) << "0.10 + 0.20; the draft and tomorrow's 7.00 do not count";
    EXPECT_EQ(s["910101002"], 789.50) << "1,000.00 - 250.50 + today's 40.00; not 2090's 9.99";
    EXPECT_EQ(s["920101001"], -40.00);
    EXPECT_EQ(s["920101002"], 250.50);
    EXPECT_EQ(s["930101001"], -1000.30);
    // Summary accounts: their descendants, or only what their ranges cover.
    for (const char* code : {"910101000", "910100000", "910000000"})
        EXPECT_EQ(s[QLatin1String(code)], 789.80) << code;
    EXPECT_EQ(s["920000000"], 210.50);
    EXPECT_EQ(s["930000000"], -1000.30);
    EXPECT_EQ(s["900000000"], 0.0) << "the range total beside it adds nothing twice";
    // The range summary 990000000 counts only the accounts its range covers: 0.30 + 789.50 =
    // 789.80.
    EXPECT_EQ(s["990000000"], 789.80) << "cash and bank, not the rest of group 9";
    EXPECT_EQ(field(r, int(column(r, "IdCuenta").indexOf("990000000")), "Suma").toString(), QStringLiteral("S"));

    // A second range adds what it covers.
    run(QStringLiteral("Exec juvSetContaCuentas @Opcion='04',@IdCuenta='990000000',@Desde='930101001',"
                       "@Hasta='930101001',@IdUsuario='admin'"));
    // Adding the range 930101001 brings in −1000.30, so 789.80 − 1000.30 = −210.50.
    EXPECT_EQ(saldos(run(statement))["990000000"], -210.50);
}

// The balances as of today are the trial balance's closing balances up to
// today, and a full recount of the posted lines dated up to today; the
// monthly balances they read equal a recount after the postings.
TEST_F(CuentasBalances, AgreeWithTheTrialBalanceAndARecountOfThePostedLines)
{
    // Two trial balances ending today, one starting before and one inside the example entries.
    // Each must give the same closing balances as option '08'.
    const QString hoy = isoDate(QDate::currentDate());
    const QMap<QString, double> s = saldos(run(QStringLiteral("Exec juvGetContaCuentas @Opcion='08'")));
    for (const char* desde : {"2020-04-10", "2020-01-01"}) {
        SCOPED_TRACE(desde);
        const QMap<QString, double> balance = saldos(run(
            QStringLiteral("Exec juvRepContaBalanceComprobacion @fInicial='%1', @fFInal='%2', @IdCuentaInicial='', "
                           "@IdCuentaFinal='', @PSaldos='N'")
                .arg(QLatin1String(desde), hoy)));
        EXPECT_EQ(balance, s);
    }
    // Recounts the closed journal lines up to today straight through SQLite, bypassing the
    // procedures. 'localtime' makes the database's date agree with QDate::currentDate().
    sqlite3_stmt* recuento = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db().handle(),
                                 "SELECT l.IdCuenta, SUM(l.Debe) - SUM(l.Haber) FROM ContaDiarioLineas l"
                                 " JOIN ContaDiario d ON d.IdDiario = l.IdDiario"
                                 " WHERE d.Estado = 'C' AND d.Fecha <= date('now', 'localtime') GROUP BY l.IdCuenta",
                                 -1, &recuento, nullptr),
              SQLITE_OK);
    int cuentas = 0;
    while (sqlite3_step(recuento) == SQLITE_ROW) {
        const QString code = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(recuento, 0)));
        // Debe and Haber are summed as stored integers, then converted. The default of −1e9 makes
        // any account missing from the balances fail the comparison.
        EXPECT_EQ(s.value(code, -1e9), amountToDouble(sqlite3_column_int64(recuento, 1))) << code.toStdString();
        ++cuentas;
    }
    sqlite3_finalize(recuento);
    EXPECT_GT(cuentas, 10) << "the demo's accounts and the example's";
    // Expects saldosMesFueraDelRecuento to report zero for the monthly balances the postings kept.
    EXPECT_EQ(saldosMesFueraDelRecuento(db()), 0) << "the monthly balances the posting kept";
    EXPECT_EQ(s.value("910101002"), 789.50);
}

} // namespace
