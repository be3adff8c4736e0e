// The lookups' procedures: every statement text the two lookup dialogs send,
// exactly as they send it, to a fresh demo company; then the filters (case,
// accents, "Ñ", SQL patterns) and the two writes with their refusals.
#include "Fixture.h"

#include <gtest/gtest.h>

using namespace companydb;
using namespace companydb::test;

namespace {

// One expected answer for a statement text: the text is sent exactly as written, and the answer
// must match the listed column names and the first-column value of every row, both in order.
struct Sent {
    const char* text;
    QStringList columns; // exactly, in this order
    // An empty list means the statement must answer with no rows; the column names are still
    // checked.
    QStringList codes;   // the first column of every row, in order
};

class LookupStatements : public CompanyDbTest {
protected:
    void check(const Sent& c);
};

// Runs the text on the fixture's demo company and compares the answer's column names, then the
// values of its first named column. Any Error thrown while running is recorded as a failure
// instead of escaping, so a loop over many texts keeps going and reports every bad case, not just
// the first.
void LookupStatements::check(const Sent& c)
{
    try {
        const Result r = run(QString::fromUtf8(c.text));
        EXPECT_EQ(r.columns, c.columns);
        // columns.value(0) picks the first expected column by name. The expected codes follow the
        // procedure's own row order, which is not always code order: countries come SV, ES, GT,
        // HN, MX.
        EXPECT_EQ(column(r, c.columns.value(0)), c.codes);
    } catch (const Error& e) {
        ADD_FAILURE() << e.message().toStdString();
    }
}

// The list lookup's query types, in order (21 and 26 take the caller's statement).
const Sent kListTypes[] = {
    Sent{"Exec juvGetPaises @Opcion = 'C', @Consulta=''", QStringList{"IdPais", "Nombre"}, QStringList{"SV", "ES", "GT", "HN", "MX"}},
        Sent{"Exec juvGetClientes @Opcion = 'V', @Consulta = ''", QStringList{"IdCliente", "Cliente", "IdVendedor", "Vendedor"},
             QStringList{"C0003", "C0005", "C0004", "C0001", "C0002"}},
        Sent{"Exec juvGetArticulos @Opcion = 'B', @Consulta = ''", QStringList{"IdArticulo", "Descripcion"},
             QStringList{"ART-001", "ART-002", "ART-003", "ART-004", "ART-005", "ART-006"}},
        Sent{"Exec juvGetBodegas @Opcion = 'B', @Consulta = ''", QStringList{"IdBodega", "Nombre"}, QStringList{"B01", "B02", "B03", "B04"}},
        Sent{"Exec juvGetPaf @Opcion = 'C', @Consulta = ''", QStringList{"IdPaf", "Paf", "Pais"}, QStringList{"3", "4", "6", "5", "1", "2"}},
        Sent{"Exec juvGetTransportesCompra @Opcion = 'C', @Consulta = ''", QStringList{"IdTransporte", "Nombre"},
             QStringList{"1", "2", "3", "4"}},
        Sent{"Exec juvGetBodegas @Opcion = '01', @Consulta = ''", QStringList{"IdBodega", "Nombre"},
             QStringList{"B01", "B02", "B03", "B04", "B05"}},
        Sent{"Exec juvGetBodegas @Opcion = '03', @Consulta = ''", QStringList{"IdBodega", "Nombre"}, QStringList{"B01", "B02"}},
        Sent{"Exec juvGetClientesI @Opcion = 'A', @Consulta = ''", QStringList{"Codigo", "Nombre", "Nit"},
             QStringList{"CI01", "CI02", "CI03"}},
        Sent{"Exec juvGetVendedores @Opcion = 'B', @Consulta = ''", QStringList{"IdVendedor", "Nombre"}, QStringList{"V03", "V01", "V02"}},
        Sent{"Exec juvGetFacturas @Opcion = '6'", QStringList{"Serie", "Descripcion"}, QStringList{"FA", "FB"}},
        Sent{"Exec juvGetBodegas @Opcion = '05', @Consulta = ''", QStringList{"IdBodega", "Nombre"}, QStringList{"B03"}},
        Sent{"Exec juvGetArt @Opcion = 'C', @Consulta = ''", QStringList{"IdArticulo", "Articulo", "IdTipoArticulo", "Tipo"},
             QStringList{"ART-001", "ART-002", "ART-003", "ART-004", "ART-005", "ART-006"}},
        Sent{"Exec juvGetClientesI @Opcion = 'E', @Consulta = ''", QStringList{"IdCliente", "Cliente", "Nit", "Tipo"},
             QStringList{"CI01", "CI02", "CI03"}},
        Sent{"Exec juvGetFormulas @OPCION='A', @CONSULTA='', @INACTIVAS='N'", QStringList{"IdArticulo", "Formula"},
             QStringList{"ART-004", "ART-006"}},
        Sent{"Exec juvGetcrmEstudiantes @OPCION='01', @CONSULTA=''", QStringList{"IdEstudiante", "Nombre"}, QStringList{"3", "1", "2"}},
        Sent{"Exec juvGetAFiscal @Opcion = '01'", QStringList{"IdAFiscal", "AlmacenFiscal"}, QStringList{"1", "2", "3"}},
        Sent{"EXEC juvGetGastosCompra @OPCION='B', @Consulta = ''", QStringList{"IdGasto", "Descripcion"},
             QStringList{"1", "2", "3", "4", "5", "6"}},
        Sent{"EXEC juvGetProveedores @OPCION='04', @Consulta = ''", QStringList{"IdProveedor", "Nombre", "Nit"},
             QStringList{"P001", "P011", "P005", "P003", "P004", "P009", "P008", "P010", "P002", "P007", "P012", "P006"}},
        Sent{"EXEC juvGetComprasGestorAduanal @OPCION='01', @Consulta = ''", QStringList{"IdGestorAduanal", "GestorAduanal"},
             QStringList{"1", "2", "3"}},
        Sent{"Exec juvGetLotes @Opcion='04', @IdArticulo='ART-001'",
             QStringList{"IdLote", "Numero_Lote", "Fecha_Produccion", "Fecha_Vencimiento"}, QStringList{"1", "2"}},
        Sent{"Exec juvGetDuas @Opcion='05', @Consulta = ''", QStringList{"IdDua", "DUA", "TipoDua", "Fecha", "Vence"},
             QStringList{"3", "2", "1"}},
        Sent{"Exec juvGetCxCReversiones @Opcion='01', @Consulta = ''", QStringList{"Cxc_Transaccion", "Descripcion"},
             QStringList{"ABO", "DEV", "NC", "ND"}},
        Sent{"Exec juvGetBancos @Opcion='F'", QStringList{"IdTabla", "BancoCuenta"}, QStringList{"3", "1", "2", "4"}},
        Sent{"Exec juvGetRutas @Opcion='C'", QStringList{"IdRuta", "Ruta", "Detalle"}, QStringList{"3", "1", "2"}},
        Sent{"Exec juvGetUsuarios @Opcion='D', @Consulta=''", QStringList{"IdUsuario", "Nombre"},
             QStringList{"admin", "auxiliar", "contador"}},
        Sent{"Exec juvGetAranceles @Opcion='04', @Consulta=''", QStringList{"IdArancel", "Partida", "Descripcion"},
             QStringList{"3", "1", "2", "4"}},
        Sent{"Exec juvGetBodegas @Opcion='19', @Consulta='', @TipoPermiso='A', @IdUsuario='contador'",
             QStringList{"IdBodega", "Nombre"}, QStringList{"B03"}},
        Sent{"Exec juvGetArticulos @Opcion = '44', @Consulta = '%CAFÉ%'", QStringList{"IdPresentacion", "EAN", "Descripcion"},
             QStringList{"1001", "1002"}},
        Sent{"Exec juvGetDespachosCD @Opcion='04', @Consulta='', @IdCD=1", QStringList{"Serie", "Descripcion"},
             QStringList{"CCF1", "CCF2", "FB", "NCA"}},
        Sent{"Exec juvGetPilotos @Opcion='D', @Consulta=''", QStringList{"IdPiloto", "Nombre"}, QStringList{"3", "1", "2"}},
        Sent{"Exec juvGetVehiculos @Opcion='C', @Consulta=''", QStringList{"IdVehiculo", "Vehiculo"}, QStringList{"2", "1", "3"}},
        Sent{"Exec juvGetWMSAlmacenes @Opcion='04', @Consulta='', @IdAlmacen=1", QStringList{"IdBodega", "Nombre"},
             QStringList{"B02", "B03", "B04"}},
        Sent{"Exec juvGetWMSAlmacenes @Opcion='13', @Consulta='', @IdAlmacen=1", QStringList{"IdUsuario", "Nombre"},
             QStringList{"admin", "contador"}},
        Sent{"Exec juvGetWMSAlmacenes @Opcion='14', @Consulta='', @IdAlmacen=1", QStringList{"IdUsuario", "Nombre"},
             QStringList{"auxiliar", "contador"}},
        Sent{"Exec juvGetOrdenesCompra @Opcion='43', @Documento='%%'", QStringList{"Numero", "OC", "Nombre"},
             QStringList{"5004", "5003", "5002", "5001"}},
        Sent{"Exec juvGetOrdenesCompra @Opcion='44'", QStringList{"IdTV", "TipoVenta"}, QStringList{"1", "2", "3"}}
};

// Each list-lookup text is checked in turn against the fixture's data.
TEST_F(LookupStatements, EveryListTypeAnswersWhatTheListShows)
{
    for (const Sent& c : kListTypes) {
        // Tags any failure with the statement text, so the report shows which of the many texts
        // failed.
        SCOPED_TRACE(c.text);
        check(c);
    }
}

// The grid lookup's query types 1 to 15, with an empty filter.
const Sent kGridTypes[] = {
    Sent{"Exec juvGetConsultas @Opcion=1, @IdArticulo='ART-001', @Consulta=''",
             QStringList{"IdPresentacion", "Descripcion", "Proveedor"}, QStringList{"1001", "1002"}},
        Sent{"Exec juvGetConsultas @Opcion=2, @IdArticulo='art-001', @Consulta=''", QStringList{"IdLote", "Numero_Lote", "FP", "FV"},
             QStringList{"1", "2"}},
        Sent{"Exec juvGetConsultas @Opcion=3, @Consulta=''",
             QStringList{"IdPresentacion", "IdArticulo", "Descripcion", "Presentacion", "Proveedor"},
             QStringList{"1001", "1002", "1003", "1004", "1005", "1006", "1007", "1008"}},
        Sent{"Exec juvGetBodegas @Opcion='30', @IdUsuario='contador', @Consulta=''", QStringList{"IdBodega", "Nombre"},
             QStringList{"B01", "B02", "B03"}},
        Sent{"Exec juvGetClientes @Opcion='04', @Consulta=''", QStringList{"Codigo", "Nit", "Nombre"},
             QStringList{"C0003", "C0005", "C0004", "C0001", "C0002"}},
        Sent{"Exec juvGetSeriesFacturas @Opcion='13', @Consulta=''", QStringList{"Serie", "Descripcion"},
             QStringList{"CCF1", "CCF2", "FA", "FB", "NCA"}},
        Sent{"Exec juvGetSociosNegocio @Opcion=1, @Consulta=''", QStringList{"CardCode", "LicTradNum", "CardName"},
             QStringList{"C0001", "C0002", "C0003", "C0004", "C0005", "P001", "P002", "P003", "P004", "P006", "P007", "P008",
                         "P009", "P010", "P011", "P012"}},
        Sent{"Exec juvGetFESalvador @Opcion=1, @Consulta=''", QStringList{"Codigo", "Actividad"},
             QStringList{"10790", "46301", "47190", "56101"}},
        Sent{"Exec juvGetFESalvador @Opcion=3, @Consulta=''", QStringList{"PostalCode", "Region1Name", "Locality"},
             QStringList{"01101", "01102", "03101", "06101", "12101"}},
        Sent{"Exec juvGetClientes @Opcion='06', @Consulta=''", QStringList{"FEIdTipoDocumento", "FETipoDocumento"},
             QStringList{"02", "03", "13", "36"}},
        Sent{"Exec juvGetGastosCompra @Opcion='05', @Consulta=''", QStringList{"IdGasto", "Descripcion"}, QStringList{"1", "2", "3", "4"}},
        Sent{"Exec juvGetProveedores @Opcion='B', @Consulta=''", QStringList{"IdProveedor", "Nombre", "RazonSocial", "Nit"},
             QStringList{"P001", "P011", "P003", "P004", "P009", "P008", "P010", "P002", "P007", "P012", "P006"}},
        Sent{"Exec juvGetSeriesFacturas @Opcion='14', @IdUsuario='contador', @Consulta=''", QStringList{"Serie", "Descripcion"},
             QStringList{"FA", "NCA"}},
        Sent{"Exec juvGetCCFacturas @Opcion=1, @Consulta=''", QStringList{"Serie", "Descripcion"}, QStringList{"CCF1", "CCF2"}},
        Sent{"Exec juvGetVendedores @Opcion='B', @Consulta=''", QStringList{"IdVendedor", "Nombre"}, QStringList{"V03", "V01", "V02"}}
};

// Same check as the list table, for the grid lookup's texts. Option 2 is sent with 'art-001' in
// lower case and must still find ART-001's two lots, so the article key is matched without regard
// to case.
TEST_F(LookupStatements, EveryGridTypeAnswersWhatTheGridShows)
{
    // One fixture database serves every text in the loop. All of them are reads, so the cases
    // cannot disturb each other.
    for (const Sent& c : kGridTypes) {
        SCOPED_TRACE(c.text);
        check(c);
    }
}

// Filters: "contains" on the folded code and name (case does not count, accents
// and "Ñ" match as typed, a quote is just a character); SQL patterns as given.
const Sent kFilters[] = {
    Sent{"Exec juvGetArticulos @Opcion = 'B', @Consulta = 'PIÑA'", QStringList{"IdArticulo", "Descripcion"}, QStringList{"ART-004"}},
        Sent{"Exec juvGetArticulos @Opcion = 'B', @Consulta = 'piña'", QStringList{"IdArticulo", "Descripcion"}, QStringList{"ART-004"}},
        Sent{"Exec juvGetArticulos @Opcion = 'B', @Consulta = 'PINA'", QStringList{"IdArticulo", "Descripcion"}, {}},
        Sent{"Exec juvGetArticulos @Opcion = 'B', @Consulta = 'CAFÉ'", QStringList{"IdArticulo", "Descripcion"}, QStringList{"ART-001"}},
        Sent{"Exec juvGetArticulos @Opcion = 'B', @Consulta = 'art-00'", QStringList{"IdArticulo", "Descripcion"},
             QStringList{"ART-001", "ART-002", "ART-003", "ART-004", "ART-005", "ART-006"}},
        Sent{"Exec juvGetPaises @Opcion = 'C', @Consulta='MÉX'", QStringList{"IdPais", "Nombre"}, QStringList{"MX"}},
        Sent{"Exec juvGetClientes @Opcion = 'V', @Consulta = 'DOÑA'", QStringList{"IdCliente", "Cliente", "IdVendedor", "Vendedor"},
             QStringList{"C0002"}},
        Sent{"Exec juvGetClientes @Opcion = 'V', @Consulta = 'O''BRIEN ÑU'",
             QStringList{"IdCliente", "Cliente", "IdVendedor", "Vendedor"}, {}},
        Sent{"EXEC juvGetProveedores @OPCION='04', @Consulta = 'ÑANDU'", QStringList{"IdProveedor", "Nombre", "Nit"}, QStringList{"P004"}},
        Sent{"EXEC juvGetProveedores @OPCION='04', @Consulta = '456789'", QStringList{"IdProveedor", "Nombre", "Nit"},
             QStringList{"P003", "P004"}},
        Sent{"EXEC juvGetProveedores @OPCION='04', @Consulta = 'ACME'", QStringList{"IdProveedor", "Nombre", "Nit"}, {}},
        Sent{"Exec juvGetBodegas @Opcion = 'B', @Consulta = 'COBÁN'", QStringList{"IdBodega", "Nombre"}, QStringList{"B02"}},
        Sent{"Exec juvGetArticulos @Opcion = '44', @Consulta = '%PIÑA%'", QStringList{"IdPresentacion", "EAN", "Descripcion"},
             QStringList{"1006"}},
        Sent{"Exec juvGetArticulos @Opcion = '44', @Consulta = '7401003%'", QStringList{"IdPresentacion", "EAN", "Descripcion"},
             QStringList{"1004", "1005"}},
        Sent{"Exec juvGetArticulos @Opcion = '44', @Consulta = 'CAFÉ'", QStringList{"IdPresentacion", "EAN", "Descripcion"}, {}},
        Sent{"Exec juvGetArticulos @Opcion = '44', @Consulta = '%'", QStringList{"IdPresentacion", "EAN", "Descripcion"},
             QStringList{"1001", "1002", "1003", "1004", "1005", "1006", "1007", "1008"}},
        Sent{"Exec juvGetArticulos @Opcion = '44', @Consulta = 'A,%,B'", QStringList{"IdPresentacion", "EAN", "Descripcion"}, {}},
        Sent{"Exec juvGetOrdenesCompra @Opcion='43', @Documento='%oc-2024-015%'", QStringList{"Numero", "OC", "Nombre"},
             QStringList{"5003", "5002", "5001"}},
        Sent{"Exec juvGetOrdenesCompra @Opcion='43', @Documento='%IMP%'", QStringList{"Numero", "OC", "Nombre"}, QStringList{"5004"}},
        Sent{"Exec juvGetConsultas @Opcion=1, @IdArticulo='ART-003', @Consulta='CAJA'",
             QStringList{"IdPresentacion", "Descripcion", "Proveedor"}, QStringList{"1005"}},
        Sent{"Exec juvGetConsultas @Opcion=1, @IdArticulo='NO-EXISTE', @Consulta=''",
             QStringList{"IdPresentacion", "Descripcion", "Proveedor"}, {}},
        Sent{"Exec juvGetConsultas @Opcion=2, @IdArticulo='ART-004', @Consulta='piña'",
             QStringList{"IdLote", "Numero_Lote", "FP", "FV"}, QStringList{"4"}},
        Sent{"Exec juvGetBodegas @Opcion='19', @Consulta='', @TipoPermiso='A', @IdUsuario='ADMIN'",
             QStringList{"IdBodega", "Nombre"}, QStringList{"B01", "B02", "B03", "B04"}}
};

// 'PIÑA' and 'piña' both find ART-004, but 'PINA' finds nothing, so Ñ is not folded to N. Option
// '44' applies its filter as an SQL pattern: 'CAFÉ' without wildcards finds nothing, while
// '7401003%' finds only 1004 and 1005. The last case sends 'ADMIN' in capitals and gets all four
// warehouses, where 'contador' got only B03, so the user id is matched without regard to case.
TEST_F(LookupStatements, FiltersMatchCaseAccentsEnyeAndPatterns)
{
    // An empty expected list means the filter must match nothing. The column names must still come
    // back even then.
    for (const Sent& c : kFilters) {
        SCOPED_TRACE(c.text);
        check(c);
    }
}

// Fixture for the date, refusal and write checks below; these need more than a column-and-codes
// comparison.
class LookupProcedures : public CompanyDbTest {};

// Lot dates come back as ISO "yyyy-MM-dd" text. A missing date comes back as an invalid QVariant,
// which is how Null reaches the caller.
TEST_F(LookupProcedures, DatesComeAsIsoTextsAndAMissingDateAsNull)
{
    const Result r = run(QStringLiteral("Exec juvGetConsultas @Opcion=2, @IdArticulo='ART-006', @Consulta=''"));
    ASSERT_EQ(r.rows.size(), 1);
    EXPECT_EQ(field(r, 0, QStringLiteral("FP")).toString(), QStringLiteral("2024-09-01"));
    EXPECT_FALSE(field(r, 0, QStringLiteral("FV")).isValid()) << "a batch without expiry answers Null";
    // Filtering DUAs on '0002377' must leave exactly one row. That row has neither a DUA type nor
    // an expiry, so both read as Null.
    const Result duas = run(QStringLiteral("Exec juvGetDuas @Opcion='05', @Consulta = '0002377'"));
    ASSERT_EQ(duas.rows.size(), 1);
    EXPECT_FALSE(field(duas, 0, QStringLiteral("TipoDua")).isValid());
    EXPECT_FALSE(field(duas, 0, QStringLiteral("Vence")).isValid());
}

// Each text must be refused: an unknown option, a missing or non-numeric required id, a missing
// article, or an extra parameter. refusal() must return a non-empty message for every one.
TEST_F(LookupProcedures, ListsRefuseUnknownOptionsAndMissingValues)
{
    const char* const refused[] = {
        "Exec juvGetBodegas @Opcion='99', @Consulta=''",
        "Exec juvGetDespachosCD @Opcion='04', @Consulta=''",          // no distribution centre
        "Exec juvGetWMSAlmacenes @Opcion='04', @Consulta='', @IdAlmacen='uno'",
        "Exec juvGetLotes @Opcion='04'",                                // no article
        "Exec juvGetArticulos @Opcion = 'B', @Consulta = '', @Extra=1", // unknown parameter
    };
    for (const char* text : refused)
        EXPECT_FALSE(refusal(db(), QString::fromUtf8(text)).isEmpty()) << text;
}

// The margin is stored scaled by 10000: 12.5 reads back as 125000. The lambda looks up the row by
// IdClienteKey in lower case. Writes sent as 'ci02' and then 'CI02' land on the same row, so the
// key is case-folded when stored.
TEST_F(LookupProcedures, InternalCustomerMarginIsRecordedOrRefused)
{
    const auto margen = [this](const char* cliente, int presentacion) {
        return scalar(db(), QStringLiteral("SELECT Margen FROM ClientesInternosMargenes WHERE IdClienteKey = '%1'"
                                           " AND IdPresentacion = %2")
                                .arg(QLatin1String(cliente))
                                .arg(presentacion));
    };
    // The first write for ci02 on presentation 1004. It must create exactly one row, which the
    // next steps then replace.
    run(QStringLiteral("Exec juvSetClienteInterno @Opcion='03', @IdCliente='ci02', @Margen=12.5,@IdUsuario='contador', "
                       "@IdPresentacion=1004"));
    EXPECT_EQ(margen("ci02", 1004), 125000);
    // Again: the margin is replaced, not added twice.
    run(QStringLiteral("Exec juvSetClienteInterno @Opcion='03', @IdCliente='CI02', @Margen=8,@IdUsuario='contador', "
                       "@IdPresentacion=1004"));
    // The second write (8) replaces the value with 80000 and leaves a single row, as the count of
    // 1 on the next line proves.
    EXPECT_EQ(margen("ci02", 1004), 80000);
    EXPECT_EQ(scalar(db(), QStringLiteral("SELECT count(*) FROM ClientesInternosMargenes")), 1);
    // Without a presentation: the customer's margin over all of them.
    run(QStringLiteral("Exec juvSetClienteInterno @Opcion='03', @IdCliente='CI01', @Margen=5,@IdUsuario='admin'"));
    EXPECT_EQ(margen("ci01", 0), 50000);

    // Each of these must be refused: unknown customer CI99, unknown user 'nadie', unknown
    // presentation 9999, a negative margin, a margin of 1000, a non-numeric margin, and option
    // '04'.
    const char* const refused[] = {
        "Exec juvSetClienteInterno @Opcion='03', @IdCliente='CI99', @Margen=5,@IdUsuario='admin', @IdPresentacion=1004",
        "Exec juvSetClienteInterno @Opcion='03', @IdCliente='CI01', @Margen=5,@IdUsuario='nadie', @IdPresentacion=1004",
        "Exec juvSetClienteInterno @Opcion='03', @IdCliente='CI01', @Margen=5,@IdUsuario='admin', @IdPresentacion=9999",
        "Exec juvSetClienteInterno @Opcion='03', @IdCliente='CI01', @Margen=-5,@IdUsuario='admin', @IdPresentacion=1004",
        "Exec juvSetClienteInterno @Opcion='03', @IdCliente='CI01', @Margen=1000,@IdUsuario='admin', @IdPresentacion=1004",
        "Exec juvSetClienteInterno @Opcion='03', @IdCliente='CI01', @Margen='abc',@IdUsuario='admin', @IdPresentacion=1004",
        "Exec juvSetClienteInterno @Opcion='04', @IdCliente='CI01', @Margen=5,@IdUsuario='admin', @IdPresentacion=1004",
    };
    for (const char* text : refused)
        EXPECT_FALSE(refusal(db(), QString::fromUtf8(text)).isEmpty()) << text;
    // Still two rows after the refusals, so no refused write inserted or changed anything.
    EXPECT_EQ(scalar(db(), QStringLiteral("SELECT count(*) FROM ClientesInternosMargenes")), 2);
}

TEST_F(LookupProcedures, RevaluationTakesANewCostOnlyWhileOpen)
{
    // Reads the Error column of the first row of the answer. An empty string means the write was
    // accepted.
    const auto errorOf = [this](const QString& text) { return field(run(text), 0, QStringLiteral("Error")).toString(); };
    EXPECT_EQ(errorOf(QStringLiteral("Exec juvSetRevalorizaciones @Opcion=2, @idRevalorizacion=2, @NuevoCosto=35.75,"
                                     "@IdPresentacion=1001")),
              QString());
    // The new cost is recorded as 35.75 × 10000 = 357500.
    EXPECT_EQ(scalar(db(), QStringLiteral("SELECT NuevoCosto FROM RevalorizacionesDetalle WHERE IdRevalorizacion = 2"
                                          " AND IdPresentacion = 1001")),
              357500);
    // The previous cost is kept beside the new one as 325000, that is, 32.50.
    EXPECT_EQ(scalar(db(), QStringLiteral("SELECT CostoAnterior FROM RevalorizacionesDetalle WHERE IdRevalorizacion = 2"
                                          " AND IdPresentacion = 1001")),
              325000);
    // Writing 36 for the same presentation replaces the detail line with 360000. The count check
    // further down shows no second line was added.
    EXPECT_EQ(errorOf(QStringLiteral("Exec juvSetRevalorizaciones @Opcion=2, @idRevalorizacion=2, @NuevoCosto=36,"
                                     "@IdPresentacion=1001")),
              QString());
    EXPECT_EQ(scalar(db(), QStringLiteral("SELECT NuevoCosto FROM RevalorizacionesDetalle WHERE IdRevalorizacion = 2")),
              360000);

    struct Case {
        const char* text;
        const char* error;
    };
    // Each refusal comes back as an exact Spanish message in the Error column: a closed
    // revaluation, an unknown revaluation, an unknown presentation, or a negative cost.
    const Case refused[] = {
        {"Exec juvSetRevalorizaciones @Opcion=2, @idRevalorizacion=1, @NuevoCosto=40,@IdPresentacion=1001",
         "La revalorización 1 está cerrada; ya no admite cambios."},
        {"Exec juvSetRevalorizaciones @Opcion=2, @idRevalorizacion=99, @NuevoCosto=40,@IdPresentacion=1001",
         "La revalorización 99 no existe."},
        {"Exec juvSetRevalorizaciones @Opcion=2, @idRevalorizacion=2, @NuevoCosto=40,@IdPresentacion=9999",
         "La presentación 9999 no existe."},
        {"Exec juvSetRevalorizaciones @Opcion=2, @idRevalorizacion=2, @NuevoCosto=-1,@IdPresentacion=1002",
         "El nuevo costo no puede ser negativo."},
    };
    for (const Case& c : refused)
        EXPECT_EQ(errorOf(QString::fromUtf8(c.text)), QString::fromUtf8(c.error)) << c.text;
    // Still one detail line for revaluation 2 after the refusals. The negative cost for
    // presentation 1002 added nothing.
    EXPECT_EQ(scalar(db(), QStringLiteral("SELECT count(*) FROM RevalorizacionesDetalle WHERE IdRevalorizacion = 2")), 1);
    EXPECT_EQ(scalar(db(), QStringLiteral("SELECT NuevoCosto FROM RevalorizacionesDetalle WHERE IdRevalorizacion = 1")),
              325000)
        << "the closed revaluation is untouched";
}

} // namespace
