#include "companydb/Migrations.h"

namespace companydb::schema {

// What the list lookup records when a row is picked for another module's
// form: purchase-order header fields and the links between catalogues.
const char* const kRegistros14 = R"SQL(
ALTER TABLE OrdenesCompra ADD COLUMN IdTransporte INTEGER REFERENCES TransportesCompra (IdTransporte);
ALTER TABLE OrdenesCompra ADD COLUMN IdBodegaKey TEXT REFERENCES Bodegas (IdBodegaKey);
ALTER TABLE OrdenesCompra ADD COLUMN IdAFiscal INTEGER REFERENCES AlmacenesFiscales (IdAFiscal);
ALTER TABLE OrdenesCompra ADD COLUMN IdPaf INTEGER REFERENCES PuertosAduana (IdPaf);
ALTER TABLE OrdenesCompra ADD COLUMN IdTransporteLocal INTEGER REFERENCES TransportesCompra (IdTransporte);
ALTER TABLE OrdenesCompra ADD COLUMN IdGestorAduanal INTEGER REFERENCES GestoresAduanales (IdGestorAduanal);
ALTER TABLE OrdenesCompra ADD COLUMN IdUsuarioModifica TEXT;
ALTER TABLE OrdenesCompra ADD COLUMN FechaModifica TEXT;

-- Regulated articles and the internal customers exempted from a regulation.
CREATE TABLE ArtRegulados (
    IdRegulado  INTEGER NOT NULL PRIMARY KEY,
    Descripcion TEXT NOT NULL
);

CREATE TABLE ArtReguladosExcepciones (
    IdRegulado    INTEGER NOT NULL REFERENCES ArtRegulados (IdRegulado),
    IdClienteKey  TEXT NOT NULL REFERENCES ClientesInternos (IdClienteKey),
    Tipo          TEXT NOT NULL CHECK (length(Tipo) = 1),
    IdUsuario     TEXT NOT NULL,
    FechaModifica TEXT NOT NULL,
    PRIMARY KEY (IdRegulado, IdClienteKey)
);

-- The tariff heading of an article (one per article).
CREATE TABLE ArancelesArticulos (
    IdArticuloKey TEXT NOT NULL PRIMARY KEY REFERENCES Articulos (IdArticuloKey),
    IdArancel     INTEGER NOT NULL REFERENCES Aranceles (IdArancel),
    IdUsuario     TEXT NOT NULL,
    FechaModifica TEXT NOT NULL
);

-- The purchase expenses a supplier bills.
CREATE TABLE ProveedoresGastos (
    IdProveedorKey TEXT NOT NULL REFERENCES Proveedores (IdProveedorKey),
    IdGasto        INTEGER NOT NULL REFERENCES GastosCompra (IdGasto),
    PRIMARY KEY (IdProveedorKey, IdGasto)
);

-- Prorations of import expenses, each over one declaration (Estado 'A' open, 'C' closed).
CREATE TABLE Prorrateos (
    IdProrrateo INTEGER NOT NULL PRIMARY KEY,
    Descripcion TEXT NOT NULL,
    Estado      TEXT NOT NULL DEFAULT 'A' CHECK (Estado IN ('A', 'C')),
    IdDua       INTEGER UNIQUE REFERENCES Duas (IdDua)
);

CREATE TABLE FormulasIngredientes (
    IdFormula      INTEGER NOT NULL REFERENCES Formulas (IdFormula),
    IdArticuloKey  TEXT NOT NULL REFERENCES Articulos (IdArticuloKey),
    IdTipoArticulo INTEGER NOT NULL REFERENCES TiposArticulo (IdTipoArticulo),
    IdUsuario      TEXT NOT NULL,
    FechaModifica  TEXT NOT NULL,
    PRIMARY KEY (IdFormula, IdArticuloKey)
);

-- Description groups of the sales documents; a customer belongs to one group.
CREATE TABLE GruposDescripcion (
    IdGrupoDescripcion INTEGER NOT NULL PRIMARY KEY,
    Descripcion        TEXT NOT NULL
);

CREATE TABLE GruposDescripcionClientes (
    IdClienteKey       TEXT NOT NULL PRIMARY KEY REFERENCES Clientes (IdClienteKey),
    IdGrupoDescripcion INTEGER NOT NULL REFERENCES GruposDescripcion (IdGrupoDescripcion),
    IdUsuario          TEXT NOT NULL,
    FechaModifica      TEXT NOT NULL
);

-- The sellers of a warehouse and of a customer.
CREATE TABLE VendedoresBodegas (
    IdBodegaKey   TEXT NOT NULL REFERENCES Bodegas (IdBodegaKey),
    IdVendedorKey TEXT NOT NULL REFERENCES Vendedores (IdVendedorKey),
    IdUsuario     TEXT NOT NULL,
    FechaModifica TEXT NOT NULL,
    PRIMARY KEY (IdBodegaKey, IdVendedorKey)
);

CREATE TABLE VendedoresClientes (
    IdClienteKey  TEXT NOT NULL REFERENCES Clientes (IdClienteKey),
    IdVendedorKey TEXT NOT NULL REFERENCES Vendedores (IdVendedorKey),
    IdUsuario     TEXT NOT NULL,
    FechaModifica TEXT NOT NULL,
    PRIMARY KEY (IdClienteKey, IdVendedorKey)
);

-- Sales quotas and the articles they count.
CREATE TABLE Cuotas (
    IdCuota     INTEGER NOT NULL PRIMARY KEY CHECK (IdCuota > 0),
    Descripcion TEXT NOT NULL,
    Activa      INTEGER NOT NULL DEFAULT 1 CHECK (Activa IN (0, 1))
);

CREATE TABLE ArticulosCuotas (
    IdCuota        INTEGER NOT NULL REFERENCES Cuotas (IdCuota),
    IdArticuloKey  TEXT NOT NULL REFERENCES Articulos (IdArticuloKey),
    IdTipoArticulo INTEGER NOT NULL REFERENCES TiposArticulo (IdTipoArticulo),
    IdUsuario      TEXT NOT NULL,
    FechaModifica  TEXT NOT NULL,
    PRIMARY KEY (IdCuota, IdArticuloKey)
);
)SQL";

} // namespace companydb::schema
