// Demo data of the other modules' catalogues that the lookups list: a few
// believable rows each.

#include "companydb/Demo.h"
#include "companydb/Values.h"

#include <QDate>

namespace companydb::demo {

namespace {

// A null pointer gives an empty QVariant instead of text, so optional fields such as a client's
// seller leave their column without a value.
QVariant text(const char* utf8) { return utf8 ? QVariant(QString::fromUtf8(utf8)) : QVariant(); }
// Folded like every key column. A null pointer also gives an empty QVariant, so a missing
// reference stays empty instead of becoming an empty key.
QVariant key(const char* utf8) { return utf8 ? QVariant(foldKey(QString::fromUtf8(utf8))) : QVariant(); }

// Rows of code and name (or name and a second text) for the simple catalogues.
struct Fila {
    // The fields default to null, so a braced row naming only a gives b and c as null. How the
    // fields are read depends on the helper or loop that takes the row.
    const char* a = nullptr;
    const char* b = nullptr;
    const char* c = nullptr;
};

// Binds ?1 key of a, ?2 a, ?3 b and ?4 key of b. Statements for tables without a key column for
// the code name only ?2 to ?4, as FETiposDocumento and FEActividades do.
void codeName(DemoContext& demo, const char* insert, std::initializer_list<Fila> rows)
{
    for (const Fila& f : rows)
        demo.run(insert, {key(f.a), text(f.a), text(f.b), key(f.b)});
}

// Numbers the rows from 1 in the order given, binding ?1 that number, ?2 the text of a and ?3 its
// folded key. Each call starts again at 1.
void idName(DemoContext& demo, const char* insert, std::initializer_list<Fila> rows)
{
    int id = 1;
    for (const Fila& f : rows)
        demo.run(insert, {id++, text(f.a), key(f.a)});
}

} // namespace

void comercial(DemoContext& demo)
{
    // One counter reused by every catalogue that numbers its own rows; it is reset to 1 before
    // each of them.
    int id = 1;
    // Country keys become "gt", "sv" and so on; PuertosAduana refers to them through the folded
    // code.
    codeName(demo, "INSERT INTO Paises (IdPaisKey, IdPais, Nombre, NombreKey) VALUES (?1, ?2, ?3, ?4)",
             {{"GT", "Guatemala"}, {"SV", "El Salvador"}, {"HN", "Honduras"}, {"MX", "México"}, {"ES", "España"}});
    codeName(demo, "INSERT INTO Vendedores (IdVendedorKey, IdVendedor, Nombre, NombreKey) VALUES (?1, ?2, ?3, ?4)",
             {{"V01", "José Núñez"}, {"V02", "María Peña"}, {"V03", "Andrés Ibáñez"}});
    // The document-type codes are text, so leading zeros such as "03" and "02" are kept.
    codeName(demo, "INSERT INTO FETiposDocumento (FEIdTipoDocumento, FETipoDocumento, FETipoDocumentoKey)"
                   " VALUES (?2, ?3, ?4)",
             {{"13", "DUI"}, {"36", "NIT"}, {"03", "Pasaporte"}, {"02", "Carné de residente"}});

    struct Cliente {
        const char *code, *name, *nit, *seller, *doc;
    };
    // The last client has no seller and no document type: both bind as empty QVariants. Its NIT
    // "CF" is folded to "cf" like the others.
    for (const Cliente& c : {Cliente{"C0001", "Supermercados La Económica", "987654-3", "V01", "36"},
                             Cliente{"C0002", "Tienda Doña Tere", "876543-2", "V02", "13"},
                             Cliente{"C0003", "Cafetería El Cañal", "765432-1", "V02", "36"},
                             Cliente{"C0004", "Hotel Posada Quiñónez", "654321-0", "V03", "36"},
                             Cliente{"C0005", "Consumidor Final", "CF", nullptr, nullptr}})
        demo.run("INSERT INTO Clientes (IdClienteKey, IdCliente, Nombre, NombreKey, Nit, NitKey, IdVendedorKey,"
                 " FEIdTipoDocumento) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
                 {key(c.code), text(c.code), text(c.name), key(c.name), text(c.nit), key(c.nit), key(c.seller),
                  text(c.doc)});

    struct Interno {
        const char *code, *name, *nit, *type;
    };
    // Internal clients share the key, name and NIT layout of Clientes and add a free-text type.
    for (const Interno& c : {Interno{"CI01", "Sucursal Cobán", "1122334-5", "Sucursal"},
                             Interno{"CI02", "Panificadora Señorial", "2233445-6", "Empresa relacionada"},
                             Interno{"CI03", "Cafetería Ejecutiva", "3344556-7", "Empresa relacionada"}})
        demo.run("INSERT INTO ClientesInternos (IdClienteKey, IdCliente, Nombre, NombreKey, Nit, NitKey, Tipo)"
                 " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
                 {key(c.code), text(c.code), text(c.name), key(c.name), text(c.nit), key(c.nit), text(c.type)});

    struct Puerto {
        const char *name, *country;
    };
    id = 1;
    // Each port's country is bound through key(), so "GT" gives "gt", which is the key Paises
    // holds.
    for (const Puerto& p : {Puerto{"Puerto Quetzal", "GT"}, Puerto{"Puerto Santo Tomás de Castilla", "GT"},
                            Puerto{"Aeropuerto La Aurora", "GT"}, Puerto{"Frontera Pedro de Alvarado", "GT"},
                            Puerto{"Puerto de Acajutla", "SV"}, Puerto{"Puerto Cortés", "HN"}})
        demo.run("INSERT INTO PuertosAduana (IdPaf, Paf, PafKey, IdPaisKey) VALUES (?1, ?2, ?3, ?4)",
                 {id++, text(p.name), key(p.name), key(p.country)});

    // Single-field rows: idName reads only a, and numbers the transports 1 to 4.
    idName(demo, "INSERT INTO TransportesCompra (IdTransporte, Nombre, NombreKey) VALUES (?1, ?2, ?3)",
           {{"Marítimo"}, {"Aéreo"}, {"Terrestre"}, {"Courier"}});

    struct Serie {
        const char *serie, *name, *type;
    };
    // Type groups the series; FA and FB share "FAC", and CCF1 and CCF2 share "CCF".
    for (const Serie& s : {Serie{"FA", "Facturas Casa Matriz", "FAC"}, Serie{"FB", "Facturas Sucursal Cobán", "FAC"},
                           Serie{"NCA", "Notas de Crédito Casa Matriz", "NC"},
                           Serie{"CCF1", "Comprobantes de Crédito Fiscal", "CCF"},
                           Serie{"CCF2", "Crédito Fiscal Exportación", "CCF"}})
        demo.run("INSERT INTO SeriesFacturas (SerieKey, Serie, Descripcion, DescripcionKey, Tipo)"
                 " VALUES (?1, ?2, ?3, ?4, ?5)",
                 {key(s.serie), text(s.serie), text(s.name), key(s.name), text(s.type)});
    // Links series to users by folded keys. CCF2 gets no user; FA and NCA get both users.
    for (const Fila& f : {Fila{"FA", "admin"}, Fila{"FB", "admin"}, Fila{"NCA", "admin"}, Fila{"CCF1", "admin"},
                          Fila{"FA", "contador"}, Fila{"NCA", "contador"}})
        demo.run("INSERT INTO SeriesUsuarios (SerieKey, IdUsuarioKey) VALUES (?1, ?2)", {key(f.a), key(f.b)});

    struct Formula {
        const char *article, *name;
        int active;
    };
    id = 1;
    // ART-006 has two formulas, only one of them active; Activa binds 1 or 0 as a number.
    for (const Formula& f : {Formula{"ART-004", "Jalea de Piña tradicional", 1},
                             Formula{"ART-006", "Galletas de Avena y Miel", 1},
                             Formula{"ART-006", "Galletas de Avena (receta 2019)", 0}})
        demo.run("INSERT INTO Formulas (IdFormula, IdArticuloKey, Formula, FormulaKey, Activa)"
                 " VALUES (?1, ?2, ?3, ?4, ?5)",
                 {id++, key(f.article), text(f.name), key(f.name), f.active});

    id = 1;
    for (const Fila& e : {Fila{"Lucía Ordóñez", "Universidad de San Carlos"},
                          Fila{"Íñigo Muñoz", "Universidad Rafael Landívar"},
                          Fila{"Ana Beatriz Chávez", "Universidad del Valle"}})
        demo.run("INSERT INTO crmEstudiantes (IdEstudiante, Nombre, NombreKey, Universidad) VALUES (?1, ?2, ?3, ?4)",
                 {id++, text(e.a), key(e.a), text(e.b)});
    id = 1;
    // This table keeps no folded key, only the id and the name.
    for (const char* name : {"Almacén Fiscal Almacenadora Integrada", "Almacén Fiscal Zona Franca Zolic",
                             "Almacén Fiscal Santo Tomás"})
        demo.run("INSERT INTO AlmacenesFiscales (IdAFiscal, AlmacenFiscal) VALUES (?1, ?2)", {id++, text(name)});

    struct Gasto {
        const char* name;
        int spread;
    };
    id = 1;
    // A spread of 1 marks a cost as prorrateable; the last two costs are 0.
    for (const Gasto& g : {Gasto{"Flete marítimo", 1}, Gasto{"Seguro de importación", 1},
                           Gasto{"Derechos arancelarios (DAI)", 1}, Gasto{"Almacenaje", 1},
                           Gasto{"Honorarios de agente aduanal", 0}, Gasto{"Papelería y útiles", 0}})
        demo.run("INSERT INTO GastosCompra (IdGasto, Descripcion, DescripcionKey, Prorrateable) VALUES (?1, ?2, ?3, ?4)",
                 {id++, text(g.name), key(g.name), g.spread});

    idName(demo, "INSERT INTO GestoresAduanales (IdGestorAduanal, GestorAduanal, GestorAduanalKey) VALUES (?1, ?2, ?3)",
           {{"Agencia Aduanera Muñoz y Asociados"}, {"Servicios Aduanales del Pacífico"}, {"Tramitadora Peñate"}});

    struct Dua {
        const char *number, *type, *date, *due;
    };
    id = 1;
    // The third DUA has no type and no due date, so those bind empty. Dates are already ISO text
    // and are bound as typed.
    for (const Dua& d : {Dua{"GT-2024-0001523", "Importación definitiva", "2024-05-14", "2024-08-12"},
                         Dua{"GT-2024-0002041", "Importación temporal", "2024-07-02", "2025-01-02"},
                         Dua{"GT-2024-0002377", nullptr, "2024-09-23", nullptr}})
        demo.run("INSERT INTO Duas (IdDua, DUA, DUAKey, TipoDua, Fecha, Vence) VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
                 {id++, text(d.number), key(d.number), text(d.type), text(d.date), text(d.due)});

    codeName(demo, "INSERT INTO CxCTransacciones (Cxc_TransaccionKey, Cxc_Transaccion, Descripcion, DescripcionKey)"
                   " VALUES (?1, ?2, ?3, ?4)",
             {{"ABO", "Abono a factura"}, {"NC", "Nota de crédito"}, {"ND", "Nota de débito"},
              {"DEV", "Devolución de mercadería"}});

    for (const Fila& b : {Fila{"BI", "Banco Industrial"}, Fila{"BAM", "Banco Agromercantil"}, Fila{"BAN", "Banrural"}})
        demo.run("INSERT INTO Bancos (IdBancoKey, IdBanco, Nombre) VALUES (?1, ?2, ?3)", {key(b.a), text(b.a), text(b.b)});
    struct Cuenta {
        const char *bank, *account, *currency;
    };
    id = 1;
    // Accounts refer to banks by folded key, so "BI" matches the key written just above. The first
    // bank holds two accounts in different currencies.
    for (const Cuenta& c : {Cuenta{"BI", "001-123456-7", "GTQ"}, Cuenta{"BI", "001-765432-1", "USD"},
                            Cuenta{"BAM", "30-1020304-5", "GTQ"}, Cuenta{"BAN", "3-099-88877-6", "GTQ"}})
        demo.run("INSERT INTO CuentasBancarias (IdTabla, IdBancoKey, Cuenta, Moneda) VALUES (?1, ?2, ?3, ?4)",
                 {id++, key(c.bank), text(c.account), text(c.currency)});

    id = 1;
    for (const Fila& r : {Fila{"Ruta Norte", "Cobán, San Pedro Carchá y Tactic"},
                          Fila{"Ruta Sur", "Escuintla, Puerto San José"},
                          Fila{"Ruta Capital", "Zonas 1 a 18 de la Ciudad de Guatemala"}})
        demo.run("INSERT INTO Rutas (IdRuta, Ruta, Detalle) VALUES (?1, ?2, ?3)", {id++, text(r.a), text(r.b)});

    id = 1;
    for (const Fila& a : {Fila{"0901.21.00", "Café tostado sin descafeinar"},
                          Fila{"1701.99.00", "Azúcar de caña refinada"},
                          Fila{"0402.21.00", "Leche en polvo sin azúcar añadida"},
                          Fila{"4819.10.00", "Cajas de papel o cartón corrugado"}})
        demo.run("INSERT INTO Aranceles (IdArancel, Partida, Descripcion, DescripcionKey) VALUES (?1, ?2, ?3, ?4)",
                 {id++, text(a.a), text(a.b), key(a.b)});

    // The distribution-centre ids are written literally as 1 and 2; the series links below refer
    // to them.
    demo.run("INSERT INTO CentrosDistribucion (IdCD, Nombre) VALUES (1, ?1), (2, ?2)",
             {QStringLiteral("Centro de Distribución Amatitlán"), QStringLiteral("Centro de Distribución Cobán")});
    // 'fa' and 'fb' are written already folded: they are what foldKey gives for the series FA and
    // FB, so they match SerieKey.
    demo.run("INSERT INTO DespachosCDSeries (IdCD, SerieKey) VALUES (1, 'fa'), (2, 'fb')", {});

    id = 1;
    for (const Fila& p : {Fila{"Julio César Pérez", "A-1234567"}, Fila{"Óscar Ibáñez", "A-2345678"},
                          Fila{"Fermín Cañas", "B-3456789"}})
        demo.run("INSERT INTO Pilotos (IdPiloto, Nombre, NombreKey, Licencia) VALUES (?1, ?2, ?3, ?4)",
                 {id++, text(p.a), key(p.a), text(p.b)});
    id = 1;
    for (const Fila& v : {Fila{"C-123BCD", "Camión Isuzu NPR C-123BCD"}, Fila{"C-456FGH", "Camión Hino 300 C-456FGH"},
                          Fila{"P-789JKL", "Pick-up Toyota Hilux P-789JKL"}})
        demo.run("INSERT INTO Vehiculos (IdVehiculo, Placa, Vehiculo, VehiculoKey) VALUES (?1, ?2, ?3, ?4)",
                 {id++, text(v.a), text(v.b), key(v.b)});

    demo.run("INSERT INTO WmsAlmacenes (IdAlmacen, Nombre) VALUES (1, ?1), (2, ?2)",
             {QStringLiteral("Almacén Central"), QStringLiteral("Almacén Cobán")});
    // Warehouse keys are written directly in folded, lower-case form, as every Key column stores
    // them.
    demo.run("INSERT INTO WmsAlmacenesBodegas (IdAlmacen, IdBodegaKey) VALUES (1, 'b01'), (2, 'b02')", {});
    // Links users by folded key; the two roles here are 'A' and 'O'.
    demo.run("INSERT INTO WmsAlmacenesPersonal (IdAlmacen, IdUsuarioKey, Rol)"
             " VALUES (1, 'admin', 'A'), (1, 'auxiliar', 'O')", {});

    id = 1;
    for (const char* name : {"Venta local", "Exportación", "Consignación"})
        demo.run("INSERT INTO TiposVentaOC (IdTV, TipoVenta) VALUES (?1, ?2)", {id++, text(name)});
    struct Orden {
        int number;
        const char *oc, *supplier, *date;
        int type;
    };
    // IdTV refers to the sale-type ids numbered 1 to 3 just above. Supplier codes are folded, so
    // "P001" binds as "p001".
    for (const Orden& o : {Orden{5001, "OC-2024-0150", "P001", "2024-10-02", 1},
                           Orden{5002, "OC-2024-0151", "P002", "2024-10-09", 1},
                           Orden{5003, "OC-2024-0152", "P003", "2024-11-04", 2},
                           Orden{5004, "IMP-2024-0007", "P004", "2024-11-18", 3}})
        demo.run("INSERT INTO OrdenesCompra (Numero, OC, OCKey, IdProveedorKey, Fecha, IdTV)"
                 " VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
                 {o.number, text(o.oc), key(o.oc), key(o.supplier), text(o.date), o.type});

    // Through codeName this binds Codigo to the code, Actividad to the name and ActividadKey to
    // the folded name. The code's own key, ?1, is not named.
    codeName(demo, "INSERT INTO FEActividades (Codigo, Actividad, ActividadKey) VALUES (?2, ?3, ?4)",
             {{"10790", "Elaboración de productos alimenticios n.c.p."},
              {"46301", "Venta al por mayor de alimentos"},
              {"47190", "Venta al por menor en comercios no especializados"},
              {"56101", "Restaurantes y cafeterías"}});
    // Reads all three fields: a postal code, a region and a locality. Only the locality gets a
    // folded key column.
    for (const Fila& m : {Fila{"01101", "San Salvador", "San Salvador"}, Fila{"01102", "San Salvador", "Soyapango"},
                          Fila{"03101", "Sonsonate", "Acajutla"}, Fila{"12101", "San Miguel", "Chirilagua"},
                          Fila{"06101", "Cuscatlán", "Suchitoto"}})
        demo.run("INSERT INTO FEMunicipios (PostalCode, Region1Name, Locality, LocalityKey) VALUES (?1, ?2, ?3, ?4)",
                 {text(m.a), text(m.b), text(m.c), key(m.c)});
}

} // namespace companydb::demo
