// Migration: the inventory's base catalogues: suppliers, article types,
// articles with their presentations (the SKU that stock is counted in) and
// batches, warehouses with the users' rights on them, and the cost
// revaluations of presentations. Stock movements will reference presentations,
// batches and warehouses by these keys.

#include "companydb/Migrations.h"

namespace companydb::schema {

// Creates the inventory catalogue tables in one script: each article belongs to an article type,
// presentations and batches hang off an article, and a presentation may name a supplier and keeps
// its current unit cost in ten-thousandths. Text keys must be non-empty and sit beside a
// length-checked display code, and flags take only 0 or 1. A batch number may repeat across
// articles but only once per article, and its expiry may not precede its production date when both
// are set. Deleting a user drops their warehouse rights, and each revaluation holds one old and
// new cost per presentation.
const char* const kInventario = R"sql(
CREATE TABLE Proveedores (
    IdProveedorKey TEXT NOT NULL PRIMARY KEY CHECK (IdProveedorKey <> ''),
    IdProveedor    TEXT NOT NULL CHECK (length(IdProveedor) BETWEEN 1 AND 15),
    Nombre         TEXT NOT NULL CHECK (length(Nombre) BETWEEN 1 AND 100),
    NombreKey      TEXT NOT NULL,
    RazonSocial    TEXT,
    RazonSocialKey TEXT,
    Nit            TEXT,
    NitKey         TEXT,
    Activo         INTEGER NOT NULL DEFAULT 1 CHECK (Activo IN (0, 1))
);

CREATE TABLE TiposArticulo (
    IdTipoArticulo INTEGER NOT NULL PRIMARY KEY,
    Tipo           TEXT NOT NULL CHECK (length(Tipo) BETWEEN 1 AND 50)
);

CREATE TABLE Articulos (
    IdArticuloKey  TEXT NOT NULL PRIMARY KEY CHECK (IdArticuloKey <> ''),
    IdArticulo     TEXT NOT NULL CHECK (length(IdArticulo) BETWEEN 1 AND 20),
    Descripcion    TEXT NOT NULL CHECK (length(Descripcion) BETWEEN 1 AND 150),
    DescripcionKey TEXT NOT NULL,
    IdTipoArticulo INTEGER NOT NULL REFERENCES TiposArticulo (IdTipoArticulo),
    ManejaLotes    INTEGER NOT NULL DEFAULT 0 CHECK (ManejaLotes IN (0, 1)),
    Activo         INTEGER NOT NULL DEFAULT 1 CHECK (Activo IN (0, 1))
);

-- A presentation is the unit stock is kept and costed in (the SKU): so many
-- units of one article, bought from one supplier, at the current unit cost.
CREATE TABLE Presentaciones (
    IdPresentacion  INTEGER NOT NULL PRIMARY KEY,
    IdArticuloKey   TEXT NOT NULL REFERENCES Articulos (IdArticuloKey),
    Presentacion    TEXT NOT NULL CHECK (length(Presentacion) BETWEEN 1 AND 100),
    PresentacionKey TEXT NOT NULL,
    EAN             TEXT,
    EANKey          TEXT,
    Factor          INTEGER NOT NULL DEFAULT 1 CHECK (Factor > 0),
    IdProveedorKey  TEXT REFERENCES Proveedores (IdProveedorKey),
    Costo           AMOUNT_E4 INTEGER NOT NULL DEFAULT 0 CHECK (Costo >= 0),
    Activa          INTEGER NOT NULL DEFAULT 1 CHECK (Activa IN (0, 1))
);
CREATE INDEX PresentacionesPorArticulo ON Presentaciones (IdArticuloKey);

CREATE TABLE Lotes (
    IdLote           INTEGER NOT NULL PRIMARY KEY,
    IdArticuloKey    TEXT NOT NULL REFERENCES Articulos (IdArticuloKey),
    NumeroLote       TEXT NOT NULL CHECK (length(NumeroLote) BETWEEN 1 AND 30),
    NumeroLoteKey    TEXT NOT NULL,
    FechaProduccion  TEXT,
    FechaVencimiento TEXT,
    CHECK (FechaProduccion IS NULL OR FechaVencimiento IS NULL OR FechaVencimiento >= FechaProduccion),
    UNIQUE (IdArticuloKey, NumeroLoteKey)
);

-- Tipo: 'V' sales, 'P' production, 'T' goods in transit.
CREATE TABLE Bodegas (
    IdBodegaKey TEXT NOT NULL PRIMARY KEY CHECK (IdBodegaKey <> ''),
    IdBodega    TEXT NOT NULL CHECK (length(IdBodega) BETWEEN 1 AND 10),
    Nombre      TEXT NOT NULL CHECK (length(Nombre) BETWEEN 1 AND 100),
    NombreKey   TEXT NOT NULL,
    Tipo        TEXT NOT NULL CHECK (Tipo IN ('V', 'P', 'T')),
    Activa      INTEGER NOT NULL DEFAULT 1 CHECK (Activa IN (0, 1))
);

-- A user's rights on a warehouse: 'A' administers it, 'C' consults it.
CREATE TABLE BodegasUsuarios (
    IdBodegaKey  TEXT NOT NULL REFERENCES Bodegas (IdBodegaKey),
    IdUsuarioKey TEXT NOT NULL REFERENCES Usuarios (IdUsuarioKey) ON DELETE CASCADE,
    Permiso      TEXT NOT NULL CHECK (Permiso IN ('A', 'C')),
    PRIMARY KEY (IdBodegaKey, IdUsuarioKey, Permiso)
);

-- A revaluation gathers new unit costs of presentations while it is open ('A');
-- once closed ('C') it no longer changes.
CREATE TABLE Revalorizaciones (
    IdRevalorizacion INTEGER NOT NULL PRIMARY KEY,
    Fecha            TEXT NOT NULL,
    Descripcion      TEXT NOT NULL,
    Estado           TEXT NOT NULL CHECK (Estado IN ('A', 'C')),
    IdUsuarioCrea    TEXT NOT NULL,
    FechaCrea        TEXT NOT NULL
);

CREATE TABLE RevalorizacionesDetalle (
    IdRevalorizacion INTEGER NOT NULL REFERENCES Revalorizaciones (IdRevalorizacion),
    IdPresentacion   INTEGER NOT NULL REFERENCES Presentaciones (IdPresentacion),
    CostoAnterior    AMOUNT_E4 INTEGER NOT NULL CHECK (CostoAnterior >= 0),
    NuevoCosto       AMOUNT_E4 INTEGER NOT NULL CHECK (NuevoCosto >= 0),
    FechaModifica    TEXT NOT NULL,
    PRIMARY KEY (IdRevalorizacion, IdPresentacion)
);
)sql";

} // namespace companydb::schema
