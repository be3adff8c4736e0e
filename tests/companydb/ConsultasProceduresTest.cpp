// The lookups' procedures: every statement text the two lookup dialogs send,
// exactly as they send it, to a fresh demo company; then the filters (case,
// accents, "Ñ", SQL patterns) and the two writes with their refusals.
#include "Fixture.h"

#include <gtest/gtest.h>

using namespace companydb;
using namespace companydb::test;

namespace {

struct Sent {
    const char* text;
    QStringList columns; // exactly, in this order
    QStringList codes;   // the first column of every row, in order
};

void PrintTo(const Sent& c, std::ostream* os) { *os << c.text; }

class LookupStatements : public CompanyDbTest, public ::testing::WithParamInterface<Sent> {};

TEST_P(LookupStatements, AnswerTheColumnsAndRowsTheDialogsShow)
{
    const Sent& c = GetParam();
    const Result r = run(QString::fromUtf8(c.text));
    EXPECT_EQ(r.columns, c.columns) << c.text;
    EXPECT_EQ(column(r, c.columns.value(0)), c.codes) << c.text;
}

QStringList l(std::initializer_list<const char*> items)
{
    QStringList out;
    for (const char* i : items)
        out << QString::fromUtf8(i);
    return out;
}

// The list lookup's query types, in order (21 and 26 take the caller's statement).
INSTANTIATE_TEST_SUITE_P(
    ListTypes, LookupStatements,
    ::testing::Values(
        Sent{"Exec juvGetPaises @Opcion = 'C', @Consulta=''", l({"IdPais", "Nombre"}), l({"SV", "ES", "GT", "HN", "MX"})},
        Sent{"Exec juvGetClientes @Opcion = 'V', @Consulta = ''", l({"IdCliente", "Cliente", "IdVendedor", "Vendedor"}),
             l({"C0003", "C0005", "C0004", "C0001", "C0002"})},
        Sent{"Exec juvGetArticulos @Opcion = 'B', @Consulta = ''", l({"IdArticulo", "Descripcion"}),
             l({"ART-001", "ART-002", "ART-003", "ART-004", "ART-005", "ART-006"})},
        Sent{"Exec juvGetBodegas @Opcion = 'B', @Consulta = ''", l({"IdBodega", "Nombre"}), l({"B01", "B02", "B03", "B04"})},
        Sent{"Exec juvGetPaf @Opcion = 'C', @Consulta = ''", l({"IdPaf", "Paf", "Pais"}), l({"3", "4", "6", "5", "1", "2"})},
        Sent{"Exec juvGetTransportesCompra @Opcion = 'C', @Consulta = ''", l({"IdTransporte", "Nombre"}),
             l({"1", "2", "3", "4"})},
        Sent{"Exec juvGetBodegas @Opcion = '01', @Consulta = ''", l({"IdBodega", "Nombre"}),
             l({"B01", "B02", "B03", "B04", "B05"})},
        Sent{"Exec juvGetBodegas @Opcion = '03', @Consulta = ''", l({"IdBodega", "Nombre"}), l({"B01", "B02"})},
        Sent{"Exec juvGetClientesI @Opcion = 'A', @Consulta = ''", l({"Codigo", "Nombre", "Nit"}),
             l({"CI01", "CI02", "CI03"})},
        Sent{"Exec juvGetVendedores @Opcion = 'B', @Consulta = ''", l({"IdVendedor", "Nombre"}), l({"V03", "V01", "V02"})},
        Sent{"Exec juvGetFacturas @Opcion = '6'", l({"Serie", "Descripcion"}), l({"FA", "FB"})},
        Sent{"Exec juvGetBodegas @Opcion = '05', @Consulta = ''", l({"IdBodega", "Nombre"}), l({"B03"})},
        Sent{"Exec juvGetArt @Opcion = 'C', @Consulta = ''", l({"IdArticulo", "Articulo", "IdTipoArticulo", "Tipo"}),
             l({"ART-001", "ART-002", "ART-003", "ART-004", "ART-005", "ART-006"})},
        Sent{"Exec juvGetClientesI @Opcion = 'E', @Consulta = ''", l({"IdCliente", "Cliente", "Nit", "Tipo"}),
             l({"CI01", "CI02", "CI03"})},
        Sent{"Exec juvGetFormulas @OPCION='A', @CONSULTA='', @INACTIVAS='N'", l({"IdArticulo", "Formula"}),
             l({"ART-004", "ART-006"})},
        Sent{"Exec juvGetcrmEstudiantes @OPCION='01', @CONSULTA=''", l({"IdEstudiante", "Nombre"}), l({"3", "1", "2"})},
        Sent{"Exec juvGetAFiscal @Opcion = '01'", l({"IdAFiscal", "AlmacenFiscal"}), l({"1", "2", "3"})},
        Sent{"EXEC juvGetGastosCompra @OPCION='B', @Consulta = ''", l({"IdGasto", "Descripcion"}),
             l({"1", "2", "3", "4", "5", "6"})},
        Sent{"EXEC juvGetProveedores @OPCION='04', @Consulta = ''", l({"IdProveedor", "Nombre", "Nit"}),
             l({"P001", "P005", "P003", "P004", "P002"})},
        Sent{"EXEC juvGetComprasGestorAduanal @OPCION='01', @Consulta = ''", l({"IdGestorAduanal", "GestorAduanal"}),
             l({"1", "2", "3"})},
        Sent{"Exec juvGetLotes @Opcion='04', @IdArticulo='ART-001'",
             l({"IdLote", "Numero_Lote", "Fecha_Produccion", "Fecha_Vencimiento"}), l({"1", "2"})},
        Sent{"Exec juvGetDuas @Opcion='05', @Consulta = ''", l({"IdDua", "DUA", "TipoDua", "Fecha", "Vence"}),
             l({"3", "2", "1"})},
        Sent{"Exec juvGetCxCReversiones @Opcion='01', @Consulta = ''", l({"Cxc_Transaccion", "Descripcion"}),
             l({"ABO", "DEV", "NC", "ND"})},
        Sent{"Exec juvGetBancos @Opcion='F'", l({"IdTabla", "BancoCuenta"}), l({"3", "1", "2", "4"})},
        Sent{"Exec juvGetRutas @Opcion='C'", l({"IdRuta", "Ruta", "Detalle"}), l({"3", "1", "2"})},
        Sent{"Exec juvGetUsuarios @Opcion='D', @Consulta=''", l({"IdUsuario", "Nombre"}),
             l({"admin", "auxiliar", "contador"})},
        Sent{"Exec juvGetAranceles @Opcion='04', @Consulta=''", l({"IdArancel", "Partida", "Descripcion"}),
             l({"3", "1", "2", "4"})},
        Sent{"Exec juvGetBodegas @Opcion='19', @Consulta='', @TipoPermiso='A', @IdUsuario='contador'",
             l({"IdBodega", "Nombre"}), l({"B03"})},
        Sent{"Exec juvGetArticulos @Opcion = '44', @Consulta = '%CAFÉ%'", l({"IdPresentacion", "EAN", "Descripcion"}),
             l({"1001", "1002"})},
        Sent{"Exec juvGetDespachosCD @Opcion='04', @Consulta='', @IdCD=1", l({"Serie", "Descripcion"}),
             l({"CCF1", "CCF2", "FB", "NCA"})},
        Sent{"Exec juvGetPilotos @Opcion='D', @Consulta=''", l({"IdPiloto", "Nombre"}), l({"3", "1", "2"})},
        Sent{"Exec juvGetVehiculos @Opcion='C', @Consulta=''", l({"IdVehiculo", "Vehiculo"}), l({"2", "1", "3"})},
        Sent{"Exec juvGetWMSAlmacenes @Opcion='04', @Consulta='', @IdAlmacen=1", l({"IdBodega", "Nombre"}),
             l({"B02", "B03", "B04"})},
        Sent{"Exec juvGetWMSAlmacenes @Opcion='13', @Consulta='', @IdAlmacen=1", l({"IdUsuario", "Nombre"}),
             l({"admin", "contador"})},
        Sent{"Exec juvGetWMSAlmacenes @Opcion='14', @Consulta='', @IdAlmacen=1", l({"IdUsuario", "Nombre"}),
             l({"auxiliar", "contador"})},
        Sent{"Exec juvGetOrdenesCompra @Opcion='43', @Documento='%%'", l({"Numero", "OC", "Nombre"}),
             l({"5004", "5003", "5002", "5001"})},
        Sent{"Exec juvGetOrdenesCompra @Opcion='44'", l({"IdTV", "TipoVenta"}), l({"1", "2", "3"})}));

// The grid lookup's query types 1 to 15, with an empty filter.
INSTANTIATE_TEST_SUITE_P(
    GridTypes, LookupStatements,
    ::testing::Values(
        Sent{"Exec juvGetConsultas @Opcion=1, @IdArticulo='ART-001', @Consulta=''",
             l({"IdPresentacion", "Descripcion", "Proveedor"}), l({"1001", "1002"})},
        Sent{"Exec juvGetConsultas @Opcion=2, @IdArticulo='art-001', @Consulta=''", l({"IdLote", "Numero_Lote", "FP", "FV"}),
             l({"1", "2"})},
        Sent{"Exec juvGetConsultas @Opcion=3, @Consulta=''",
             l({"IdPresentacion", "IdArticulo", "Descripcion", "Presentacion", "Proveedor"}),
             l({"1001", "1002", "1003", "1004", "1005", "1006", "1007", "1008"})},
        Sent{"Exec juvGetBodegas @Opcion='30', @IdUsuario='contador', @Consulta=''", l({"IdBodega", "Nombre"}),
             l({"B01", "B02", "B03"})},
        Sent{"Exec juvGetClientes @Opcion='04', @Consulta=''", l({"Codigo", "Nit", "Nombre"}),
             l({"C0003", "C0005", "C0004", "C0001", "C0002"})},
        Sent{"Exec juvGetSeriesFacturas @Opcion='13', @Consulta=''", l({"Serie", "Descripcion"}),
             l({"CCF1", "CCF2", "FA", "FB", "NCA"})},
        Sent{"Exec juvGetSociosNegocio @Opcion=1, @Consulta=''", l({"CardCode", "LicTradNum", "CardName"}),
             l({"C0001", "C0002", "C0003", "C0004", "C0005", "P001", "P002", "P003", "P004"})},
        Sent{"Exec juvGetFESalvador @Opcion=1, @Consulta=''", l({"Codigo", "Actividad"}),
             l({"10790", "46301", "47190", "56101"})},
        Sent{"Exec juvGetFESalvador @Opcion=3, @Consulta=''", l({"PostalCode", "Region1Name", "Locality"}),
             l({"01101", "01102", "03101", "06101", "12101"})},
        Sent{"Exec juvGetClientes @Opcion='06', @Consulta=''", l({"FEIdTipoDocumento", "FETipoDocumento"}),
             l({"02", "03", "13", "36"})},
        Sent{"Exec juvGetGastosCompra @Opcion='05', @Consulta=''", l({"IdGasto", "Descripcion"}), l({"1", "2", "3", "4"})},
        Sent{"Exec juvGetProveedores @Opcion='B', @Consulta=''", l({"IdProveedor", "Nombre", "RazonSocial", "Nit"}),
             l({"P001", "P003", "P004", "P002"})},
        Sent{"Exec juvGetSeriesFacturas @Opcion='14', @IdUsuario='contador', @Consulta=''", l({"Serie", "Descripcion"}),
             l({"FA", "NCA"})},
        Sent{"Exec juvGetCCFacturas @Opcion=1, @Consulta=''", l({"Serie", "Descripcion"}), l({"CCF1", "CCF2"})},
        Sent{"Exec juvGetVendedores @Opcion='B', @Consulta=''", l({"IdVendedor", "Nombre"}), l({"V03", "V01", "V02"})}));

// Filters: "contains" on the folded code and name (case does not count, accents
// and "Ñ" match as typed, a quote is just a character); SQL patterns as given.
INSTANTIATE_TEST_SUITE_P(
    Filters, LookupStatements,
    ::testing::Values(
        Sent{"Exec juvGetArticulos @Opcion = 'B', @Consulta = 'PIÑA'", l({"IdArticulo", "Descripcion"}), l({"ART-004"})},
        Sent{"Exec juvGetArticulos @Opcion = 'B', @Consulta = 'piña'", l({"IdArticulo", "Descripcion"}), l({"ART-004"})},
        Sent{"Exec juvGetArticulos @Opcion = 'B', @Consulta = 'PINA'", l({"IdArticulo", "Descripcion"}), {}},
        Sent{"Exec juvGetArticulos @Opcion = 'B', @Consulta = 'CAFÉ'", l({"IdArticulo", "Descripcion"}), l({"ART-001"})},
        Sent{"Exec juvGetArticulos @Opcion = 'B', @Consulta = 'art-00'", l({"IdArticulo", "Descripcion"}),
             l({"ART-001", "ART-002", "ART-003", "ART-004", "ART-005", "ART-006"})},
        Sent{"Exec juvGetPaises @Opcion = 'C', @Consulta='MÉX'", l({"IdPais", "Nombre"}), l({"MX"})},
        Sent{"Exec juvGetClientes @Opcion = 'V', @Consulta = 'DOÑA'", l({"IdCliente", "Cliente", "IdVendedor", "Vendedor"}),
             l({"C0002"})},
        Sent{"Exec juvGetClientes @Opcion = 'V', @Consulta = 'O''BRIEN ÑU'",
             l({"IdCliente", "Cliente", "IdVendedor", "Vendedor"}), {}},
        Sent{"EXEC juvGetProveedores @OPCION='04', @Consulta = 'ÑANDU'", l({"IdProveedor", "Nombre", "Nit"}), l({"P004"})},
        Sent{"EXEC juvGetProveedores @OPCION='04', @Consulta = '456789'", l({"IdProveedor", "Nombre", "Nit"}),
             l({"P003", "P004"})},
        Sent{"EXEC juvGetProveedores @OPCION='04', @Consulta = 'ACME'", l({"IdProveedor", "Nombre", "Nit"}), {}},
        Sent{"Exec juvGetBodegas @Opcion = 'B', @Consulta = 'COBÁN'", l({"IdBodega", "Nombre"}), l({"B02"})},
        Sent{"Exec juvGetArticulos @Opcion = '44', @Consulta = '%PIÑA%'", l({"IdPresentacion", "EAN", "Descripcion"}),
             l({"1006"})},
        Sent{"Exec juvGetArticulos @Opcion = '44', @Consulta = '7401003%'", l({"IdPresentacion", "EAN", "Descripcion"}),
             l({"1004", "1005"})},
        Sent{"Exec juvGetArticulos @Opcion = '44', @Consulta = 'CAFÉ'", l({"IdPresentacion", "EAN", "Descripcion"}), {}},
        Sent{"Exec juvGetArticulos @Opcion = '44', @Consulta = '%'", l({"IdPresentacion", "EAN", "Descripcion"}),
             l({"1001", "1002", "1003", "1004", "1005", "1006", "1007", "1008"})},
        Sent{"Exec juvGetArticulos @Opcion = '44', @Consulta = 'A,%,B'", l({"IdPresentacion", "EAN", "Descripcion"}), {}},
        Sent{"Exec juvGetOrdenesCompra @Opcion='43', @Documento='%oc-2024-015%'", l({"Numero", "OC", "Nombre"}),
             l({"5003", "5002", "5001"})},
        Sent{"Exec juvGetOrdenesCompra @Opcion='43', @Documento='%IMP%'", l({"Numero", "OC", "Nombre"}), l({"5004"})},
        Sent{"Exec juvGetConsultas @Opcion=1, @IdArticulo='ART-003', @Consulta='CAJA'",
             l({"IdPresentacion", "Descripcion", "Proveedor"}), l({"1005"})},
        Sent{"Exec juvGetConsultas @Opcion=1, @IdArticulo='NO-EXISTE', @Consulta=''",
             l({"IdPresentacion", "Descripcion", "Proveedor"}), {}},
        Sent{"Exec juvGetConsultas @Opcion=2, @IdArticulo='ART-004', @Consulta='piña'",
             l({"IdLote", "Numero_Lote", "FP", "FV"}), l({"4"})},
        Sent{"Exec juvGetBodegas @Opcion='19', @Consulta='', @TipoPermiso='A', @IdUsuario='ADMIN'",
             l({"IdBodega", "Nombre"}), l({"B01", "B02", "B03", "B04"})}));

class LookupProcedures : public CompanyDbTest {};

TEST_F(LookupProcedures, DatesComeAsIsoTextsAndAMissingDateAsNull)
{
    const Result r = run(QStringLiteral("Exec juvGetConsultas @Opcion=2, @IdArticulo='ART-006', @Consulta=''"));
    ASSERT_EQ(r.rows.size(), 1);
    EXPECT_EQ(field(r, 0, QStringLiteral("FP")).toString(), QStringLiteral("2024-09-01"));
    EXPECT_FALSE(field(r, 0, QStringLiteral("FV")).isValid()) << "a batch without expiry answers Null";
    const Result duas = run(QStringLiteral("Exec juvGetDuas @Opcion='05', @Consulta = '0002377'"));
    ASSERT_EQ(duas.rows.size(), 1);
    EXPECT_FALSE(field(duas, 0, QStringLiteral("TipoDua")).isValid());
    EXPECT_FALSE(field(duas, 0, QStringLiteral("Vence")).isValid());
}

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

TEST_F(LookupProcedures, InternalCustomerMarginIsRecordedOrRefused)
{
    const auto margen = [this](const char* cliente, int presentacion) {
        return scalar(db(), QStringLiteral("SELECT Margen FROM ClientesInternosMargenes WHERE IdClienteKey = '%1'"
                                           " AND IdPresentacion = %2")
                                .arg(QLatin1String(cliente))
                                .arg(presentacion));
    };
    run(QStringLiteral("Exec juvSetClienteInterno @Opcion='03', @IdCliente='ci02', @Margen=12.5,@IdUsuario='contador', "
                       "@IdPresentacion=1004"));
    EXPECT_EQ(margen("ci02", 1004), 125000);
    // Again: the margin is replaced, not added twice.
    run(QStringLiteral("Exec juvSetClienteInterno @Opcion='03', @IdCliente='CI02', @Margen=8,@IdUsuario='contador', "
                       "@IdPresentacion=1004"));
    EXPECT_EQ(margen("ci02", 1004), 80000);
    EXPECT_EQ(scalar(db(), QStringLiteral("SELECT count(*) FROM ClientesInternosMargenes")), 1);
    // Without a presentation: the customer's margin over all of them.
    run(QStringLiteral("Exec juvSetClienteInterno @Opcion='03', @IdCliente='CI01', @Margen=5,@IdUsuario='admin'"));
    EXPECT_EQ(margen("ci01", 0), 50000);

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
    EXPECT_EQ(scalar(db(), QStringLiteral("SELECT count(*) FROM ClientesInternosMargenes")), 2);
}

TEST_F(LookupProcedures, RevaluationTakesANewCostOnlyWhileOpen)
{
    const auto errorOf = [this](const QString& text) { return field(run(text), 0, QStringLiteral("Error")).toString(); };
    EXPECT_EQ(errorOf(QStringLiteral("Exec juvSetRevalorizaciones @Opcion=2, @idRevalorizacion=2, @NuevoCosto=35.75,"
                                     "@IdPresentacion=1001")),
              QString());
    EXPECT_EQ(scalar(db(), QStringLiteral("SELECT NuevoCosto FROM RevalorizacionesDetalle WHERE IdRevalorizacion = 2"
                                          " AND IdPresentacion = 1001")),
              357500);
    EXPECT_EQ(scalar(db(), QStringLiteral("SELECT CostoAnterior FROM RevalorizacionesDetalle WHERE IdRevalorizacion = 2"
                                          " AND IdPresentacion = 1001")),
              325000);
    EXPECT_EQ(errorOf(QStringLiteral("Exec juvSetRevalorizaciones @Opcion=2, @idRevalorizacion=2, @NuevoCosto=36,"
                                     "@IdPresentacion=1001")),
              QString());
    EXPECT_EQ(scalar(db(), QStringLiteral("SELECT NuevoCosto FROM RevalorizacionesDetalle WHERE IdRevalorizacion = 2")),
              360000);

    struct Case {
        const char* text;
        const char* error;
    };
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
    EXPECT_EQ(scalar(db(), QStringLiteral("SELECT count(*) FROM RevalorizacionesDetalle WHERE IdRevalorizacion = 2")), 1);
    EXPECT_EQ(scalar(db(), QStringLiteral("SELECT NuevoCosto FROM RevalorizacionesDetalle WHERE IdRevalorizacion = 1")),
              325000)
        << "the closed revaluation is untouched";
}

} // namespace
