// Migration: the catalogues of the suite's other modules that the lookups list
// (sales, purchases, imports, electronic invoicing, distribution, warehouses
// management), each with the columns its answers need.

#include "companydb/Migrations.h"

namespace companydb::schema {

// SQL text for the other modules' lookup catalogues. Most tables keep a display column next to a
// Key column, such as Nombre with NombreKey or Descripcion with DescripcionKey. Flags like Activo
// and Activa are limited to 0 or 1. ClientesInternosMargenes allows one margin per customer and
// IdPresentacion, and 0 is the default that stands for all presentations. Its Margen column is
// declared as AMOUNT_E4 INTEGER, which SQLite gives integer affinity because the type name
// contains INT. Rows of SeriesUsuarios and WmsAlmacenesPersonal declare ON DELETE CASCADE, so they
// go with their user. A staff member can hold both the 'O' and 'A' roles because Rol is part of
// the key.
const char* const kComercial = R"sql(
CREATE TABLE Paises (
    IdPaisKey TEXT NOT NULL PRIMARY KEY CHECK (IdPaisKey <> ''),
    IdPais    TEXT NOT NULL,
    Nombre    TEXT NOT NULL,
    NombreKey TEXT NOT NULL
);

CREATE TABLE Vendedores (
    IdVendedorKey TEXT NOT NULL PRIMARY KEY CHECK (IdVendedorKey <> ''),
    IdVendedor    TEXT NOT NULL,
    Nombre        TEXT NOT NULL,
    NombreKey     TEXT NOT NULL,
    Activo        INTEGER NOT NULL DEFAULT 1 CHECK (Activo IN (0, 1))
);

-- Document kinds of electronic invoicing (the customer's identity document).
CREATE TABLE FETiposDocumento (
    FEIdTipoDocumento TEXT NOT NULL PRIMARY KEY,
    FETipoDocumento   TEXT NOT NULL,
    FETipoDocumentoKey TEXT NOT NULL
);

CREATE TABLE Clientes (
    IdClienteKey      TEXT NOT NULL PRIMARY KEY CHECK (IdClienteKey <> ''),
    IdCliente         TEXT NOT NULL,
    Nombre            TEXT NOT NULL,
    NombreKey         TEXT NOT NULL,
    Nit               TEXT,
    NitKey            TEXT,
    IdVendedorKey     TEXT REFERENCES Vendedores (IdVendedorKey),
    FEIdTipoDocumento TEXT REFERENCES FETiposDocumento (FEIdTipoDocumento),
    Activo            INTEGER NOT NULL DEFAULT 1 CHECK (Activo IN (0, 1))
);

-- Internal customers (the group's own companies and branches) and the margin
-- each is charged, over all presentations (IdPresentacion 0) or one of them.
CREATE TABLE ClientesInternos (
    IdClienteKey TEXT NOT NULL PRIMARY KEY CHECK (IdClienteKey <> ''),
    IdCliente    TEXT NOT NULL,
    Nombre       TEXT NOT NULL,
    NombreKey    TEXT NOT NULL,
    Nit          TEXT,
    NitKey       TEXT,
    Tipo         TEXT NOT NULL
);

CREATE TABLE ClientesInternosMargenes (
    IdClienteKey   TEXT NOT NULL REFERENCES ClientesInternos (IdClienteKey),
    IdPresentacion INTEGER NOT NULL DEFAULT 0,
    Margen         AMOUNT_E4 INTEGER NOT NULL,
    IdUsuario      TEXT NOT NULL,
    FechaModifica  TEXT NOT NULL,
    PRIMARY KEY (IdClienteKey, IdPresentacion)
);

-- Ports, airports and border posts of entry.
CREATE TABLE PuertosAduana (
    IdPaf     INTEGER NOT NULL PRIMARY KEY,
    Paf       TEXT NOT NULL,
    PafKey    TEXT NOT NULL,
    IdPaisKey TEXT NOT NULL REFERENCES Paises (IdPaisKey)
);

CREATE TABLE TransportesCompra (
    IdTransporte INTEGER NOT NULL PRIMARY KEY,
    Nombre       TEXT NOT NULL,
    NombreKey    TEXT NOT NULL
);

-- Document series. Tipo: 'FAC' invoices, 'NC' credit notes, 'CCF' tax credit vouchers.
CREATE TABLE SeriesFacturas (
    SerieKey       TEXT NOT NULL PRIMARY KEY CHECK (SerieKey <> ''),
    Serie          TEXT NOT NULL,
    Descripcion    TEXT NOT NULL,
    DescripcionKey TEXT NOT NULL,
    Tipo           TEXT NOT NULL CHECK (Tipo IN ('FAC', 'NC', 'CCF')),
    Activa         INTEGER NOT NULL DEFAULT 1 CHECK (Activa IN (0, 1))
);

CREATE TABLE SeriesUsuarios (
    SerieKey     TEXT NOT NULL REFERENCES SeriesFacturas (SerieKey),
    IdUsuarioKey TEXT NOT NULL REFERENCES Usuarios (IdUsuarioKey) ON DELETE CASCADE,
    PRIMARY KEY (SerieKey, IdUsuarioKey)
);

CREATE TABLE Formulas (
    IdFormula     INTEGER NOT NULL PRIMARY KEY,
    IdArticuloKey TEXT NOT NULL REFERENCES Articulos (IdArticuloKey),
    Formula       TEXT NOT NULL,
    FormulaKey    TEXT NOT NULL,
    Activa        INTEGER NOT NULL DEFAULT 1 CHECK (Activa IN (0, 1))
);

CREATE TABLE crmEstudiantes (
    IdEstudiante INTEGER NOT NULL PRIMARY KEY,
    Nombre       TEXT NOT NULL,
    NombreKey    TEXT NOT NULL,
    Universidad  TEXT
);

CREATE TABLE AlmacenesFiscales (
    IdAFiscal     INTEGER NOT NULL PRIMARY KEY,
    AlmacenFiscal TEXT NOT NULL
);

-- Purchase expenses; Prorrateable: spread over the cost of an import.
CREATE TABLE GastosCompra (
    IdGasto        INTEGER NOT NULL PRIMARY KEY,
    Descripcion    TEXT NOT NULL,
    DescripcionKey TEXT NOT NULL,
    Prorrateable   INTEGER NOT NULL DEFAULT 0 CHECK (Prorrateable IN (0, 1))
);

CREATE TABLE GestoresAduanales (
    IdGestorAduanal  INTEGER NOT NULL PRIMARY KEY,
    GestorAduanal    TEXT NOT NULL,
    GestorAduanalKey TEXT NOT NULL
);

-- Customs declarations.
CREATE TABLE Duas (
    IdDua   INTEGER NOT NULL PRIMARY KEY,
    DUA     TEXT NOT NULL,
    DUAKey  TEXT NOT NULL,
    TipoDua TEXT,
    Fecha   TEXT NOT NULL,
    Vence   TEXT
);

CREATE TABLE CxCTransacciones (
    Cxc_TransaccionKey TEXT NOT NULL PRIMARY KEY,
    Cxc_Transaccion    TEXT NOT NULL,
    Descripcion        TEXT NOT NULL,
    DescripcionKey     TEXT NOT NULL
);

CREATE TABLE Bancos (
    IdBancoKey TEXT NOT NULL PRIMARY KEY,
    IdBanco    TEXT NOT NULL,
    Nombre     TEXT NOT NULL
);

CREATE TABLE CuentasBancarias (
    IdTabla    INTEGER NOT NULL PRIMARY KEY,
    IdBancoKey TEXT NOT NULL REFERENCES Bancos (IdBancoKey),
    Cuenta     TEXT NOT NULL,
    Moneda     TEXT NOT NULL
);

CREATE TABLE Rutas (
    IdRuta  INTEGER NOT NULL PRIMARY KEY,
    Ruta    TEXT NOT NULL,
    Detalle TEXT
);

CREATE TABLE Aranceles (
    IdArancel      INTEGER NOT NULL PRIMARY KEY,
    Partida        TEXT NOT NULL,
    Descripcion    TEXT NOT NULL,
    DescripcionKey TEXT NOT NULL
);

-- Distribution centres and the series they dispatch with.
CREATE TABLE CentrosDistribucion (
    IdCD   INTEGER NOT NULL PRIMARY KEY,
    Nombre TEXT NOT NULL
);

CREATE TABLE DespachosCDSeries (
    IdCD     INTEGER NOT NULL REFERENCES CentrosDistribucion (IdCD),
    SerieKey TEXT NOT NULL REFERENCES SeriesFacturas (SerieKey),
    PRIMARY KEY (IdCD, SerieKey)
);

CREATE TABLE Pilotos (
    IdPiloto  INTEGER NOT NULL PRIMARY KEY,
    Nombre    TEXT NOT NULL,
    NombreKey TEXT NOT NULL,
    Licencia  TEXT
);

CREATE TABLE Vehiculos (
    IdVehiculo  INTEGER NOT NULL PRIMARY KEY,
    Placa       TEXT NOT NULL,
    Vehiculo    TEXT NOT NULL,
    VehiculoKey TEXT NOT NULL
);

-- Warehouses-management stores: the warehouses they hold and their staff
-- (Rol 'O' operator, 'A' administrator).
CREATE TABLE WmsAlmacenes (
    IdAlmacen INTEGER NOT NULL PRIMARY KEY,
    Nombre    TEXT NOT NULL
);

CREATE TABLE WmsAlmacenesBodegas (
    IdAlmacen   INTEGER NOT NULL REFERENCES WmsAlmacenes (IdAlmacen),
    IdBodegaKey TEXT NOT NULL REFERENCES Bodegas (IdBodegaKey),
    PRIMARY KEY (IdAlmacen, IdBodegaKey)
);

CREATE TABLE WmsAlmacenesPersonal (
    IdAlmacen    INTEGER NOT NULL REFERENCES WmsAlmacenes (IdAlmacen),
    IdUsuarioKey TEXT NOT NULL REFERENCES Usuarios (IdUsuarioKey) ON DELETE CASCADE,
    Rol          TEXT NOT NULL CHECK (Rol IN ('O', 'A')),
    PRIMARY KEY (IdAlmacen, IdUsuarioKey, Rol)
);

-- Sale types of purchase orders, and the orders.
CREATE TABLE TiposVentaOC (
    IdTV      INTEGER NOT NULL PRIMARY KEY,
    TipoVenta TEXT NOT NULL
);

CREATE TABLE OrdenesCompra (
    Numero         INTEGER NOT NULL PRIMARY KEY,
    OC             TEXT NOT NULL,
    OCKey          TEXT NOT NULL,
    IdProveedorKey TEXT NOT NULL REFERENCES Proveedores (IdProveedorKey),
    Fecha          TEXT NOT NULL,
    IdTV           INTEGER REFERENCES TiposVentaOC (IdTV)
);

-- Electronic invoicing catalogues of El Salvador: economic activities and municipalities.
CREATE TABLE FEActividades (
    Codigo      TEXT NOT NULL PRIMARY KEY,
    Actividad   TEXT NOT NULL,
    ActividadKey TEXT NOT NULL
);

CREATE TABLE FEMunicipios (
    PostalCode  TEXT NOT NULL PRIMARY KEY,
    Region1Name TEXT NOT NULL,
    Locality    TEXT NOT NULL,
    LocalityKey TEXT NOT NULL
);
)sql";

} // namespace companydb::schema
