// Migration: what the payables and sales modules of the suite keep and the
// accounting reports read: currencies, the supplier's kind of account,
// supplier documents with the payments applied to them, and the sales
// invoices as the sales book lists them.

#include "companydb/Migrations.h"

namespace companydb::schema {

// SQL text for payables and the sales book. Amounts are integers in ten-thousandths, capped at
// 9999999999999900. A date passes only when date(x, '+0 days') gives the same text back, so a 30
// February, which SQLite rolls into March, is rejected. The partial unique index allows at most
// one currency with Local = 1. The insert trigger checks five rules in order. For example, with an
// invoice of 1000000 already paid 600000, a new payment of 500000 aborts because 1100000 >
// 1000000. An advance must match the invoice's supplier and currency and must not be dated after
// the payment. Applications are never updated, and a document that has any loses edits to its key
// figures.
const char* const kCxPVentas = R"sql(
-- Dates are ISO days that exist (the modifier makes SQLite roll 30 February over).
-- Currencies; one of them is the company's own (Local = 1).
CREATE TABLE Monedas (
    IdMonedaKey TEXT NOT NULL PRIMARY KEY CHECK (IdMonedaKey <> ''),
    IdMoneda    TEXT NOT NULL CHECK (length(IdMoneda) BETWEEN 1 AND 5),
    Descripcion TEXT NOT NULL CHECK (length(Descripcion) BETWEEN 1 AND 50),
    Simbolo     TEXT NOT NULL DEFAULT '',
    Local       INTEGER NOT NULL DEFAULT 0 CHECK (Local IN (0, 1))
);
CREATE UNIQUE INDEX MonedaLocal ON Monedas (Local) WHERE Local = 1;

-- The supplier's payable account: local ('L') or foreign ('E').
ALTER TABLE Proveedores ADD COLUMN TipoCuenta TEXT NOT NULL DEFAULT 'L' CHECK (TipoCuenta IN ('L', 'E'));

-- Supplier documents: invoices ('FAC', due on Vence) and advance payments
-- ('ANT', paid before any invoice, applied to invoices later).
CREATE TABLE CxPDocumentos (
    IdDocumento    INTEGER NOT NULL PRIMARY KEY,
    IdProveedorKey TEXT NOT NULL REFERENCES Proveedores (IdProveedorKey),
    Tipo           TEXT NOT NULL CHECK (Tipo IN ('FAC', 'ANT')),
    Documento      TEXT NOT NULL CHECK (length(Documento) BETWEEN 1 AND 30),
    DocumentoKey   TEXT NOT NULL,
    Fecha          TEXT NOT NULL CHECK (date(Fecha, '+0 days') IS Fecha),
    Vence          TEXT CHECK (Vence IS NULL OR date(Vence, '+0 days') IS Vence),
    IdMonedaKey    TEXT NOT NULL REFERENCES Monedas (IdMonedaKey),
    Monto          AMOUNT_E4 INTEGER NOT NULL CHECK (Monto > 0 AND Monto <= 9999999999999900),
    Descripcion    TEXT NOT NULL DEFAULT '',
    CHECK ((Tipo = 'FAC' AND Vence IS NOT NULL AND Vence >= Fecha) OR (Tipo = 'ANT' AND Vence IS NULL)),
    UNIQUE (IdProveedorKey, Tipo, DocumentoKey)
);
CREATE INDEX CxPDocumentosPorMoneda ON CxPDocumentos (IdMonedaKey, Tipo, Fecha);

-- What was paid on an invoice: a payment of its own (IdAnticipo Null;
-- Referencia the cheque or transfer) or a part of an advance. Neither an
-- invoice nor an advance can be applied past its amount.
CREATE TABLE CxPAplicaciones (
    IdAplicacion INTEGER NOT NULL PRIMARY KEY,
    IdFactura    INTEGER NOT NULL REFERENCES CxPDocumentos (IdDocumento),
    IdAnticipo   INTEGER REFERENCES CxPDocumentos (IdDocumento),
    Fecha        TEXT NOT NULL CHECK (date(Fecha, '+0 days') IS Fecha),
    Monto        AMOUNT_E4 INTEGER NOT NULL CHECK (Monto > 0 AND Monto <= 9999999999999900),
    Referencia   TEXT NOT NULL DEFAULT ''
);
CREATE INDEX CxPAplicacionesPorFactura ON CxPAplicaciones (IdFactura, Fecha);
CREATE INDEX CxPAplicacionesPorAnticipo ON CxPAplicaciones (IdAnticipo, Fecha);

CREATE TRIGGER CxPAplicacionValida BEFORE INSERT ON CxPAplicaciones
BEGIN
    SELECT RAISE(ABORT, 'Solo se aplican pagos a facturas.')
     WHERE (SELECT Tipo FROM CxPDocumentos WHERE IdDocumento = NEW.IdFactura) IS NOT 'FAC';
    SELECT RAISE(ABORT, 'El pago es anterior a la factura.')
     WHERE NEW.Fecha < (SELECT Fecha FROM CxPDocumentos WHERE IdDocumento = NEW.IdFactura);
    SELECT RAISE(ABORT, 'El pago pasa el monto de la factura.')
     WHERE (SELECT IFNULL(SUM(Monto), 0) FROM CxPAplicaciones WHERE IdFactura = NEW.IdFactura) + NEW.Monto
           > (SELECT Monto FROM CxPDocumentos WHERE IdDocumento = NEW.IdFactura);
    SELECT RAISE(ABORT, 'El anticipo no es del proveedor y la moneda de la factura.')
     WHERE NEW.IdAnticipo IS NOT NULL AND NOT EXISTS (
           SELECT 1 FROM CxPDocumentos a JOIN CxPDocumentos f ON f.IdDocumento = NEW.IdFactura
            WHERE a.IdDocumento = NEW.IdAnticipo AND a.Tipo = 'ANT' AND a.IdProveedorKey = f.IdProveedorKey
              AND a.IdMonedaKey = f.IdMonedaKey AND a.Fecha <= NEW.Fecha);
    SELECT RAISE(ABORT, 'La aplicación pasa el monto del anticipo.')
     WHERE NEW.IdAnticipo IS NOT NULL
       AND (SELECT IFNULL(SUM(Monto), 0) FROM CxPAplicaciones WHERE IdAnticipo = NEW.IdAnticipo) + NEW.Monto
           > (SELECT Monto FROM CxPDocumentos WHERE IdDocumento = NEW.IdAnticipo);
END;

-- An application is reversed by deleting it and recording the right one.
CREATE TRIGGER CxPAplicacionFija BEFORE UPDATE ON CxPAplicaciones
BEGIN
    SELECT RAISE(ABORT, 'Una aplicación no se modifica: se elimina y se registra de nuevo.');
END;

CREATE TRIGGER CxPDocumentoAplicado BEFORE UPDATE OF IdProveedorKey, Tipo, Fecha, IdMonedaKey, Monto ON CxPDocumentos
WHEN EXISTS (SELECT 1 FROM CxPAplicaciones WHERE IdFactura = OLD.IdDocumento OR IdAnticipo = OLD.IdDocumento)
BEGIN
    SELECT RAISE(ABORT, 'El documento tiene pagos aplicados.');
END;

-- Sales invoices as the sales book lists them, in the company's currency:
-- the taxable bases of goods and services, the exempt sales, exports and the
-- VAT. An annulled invoice keeps its number and its figures; the book shows
-- it with zero amounts.
CREATE TABLE VentasFacturas (
    IdFactura            INTEGER NOT NULL PRIMARY KEY,
    SerieKey             TEXT NOT NULL REFERENCES SeriesFacturas (SerieKey),
    Numero               INTEGER NOT NULL CHECK (Numero > 0),
    Fecha                TEXT NOT NULL CHECK (date(Fecha, '+0 days') IS Fecha),
    IdClienteKey         TEXT REFERENCES Clientes (IdClienteKey),
    Nit                  TEXT NOT NULL,
    Nombre               TEXT NOT NULL,
    Anulada              INTEGER NOT NULL DEFAULT 0 CHECK (Anulada IN (0, 1)),
    BienesGravados       AMOUNT_E4 INTEGER NOT NULL DEFAULT 0 CHECK (BienesGravados BETWEEN 0 AND 9999999999999900),
    ServiciosGravados    AMOUNT_E4 INTEGER NOT NULL DEFAULT 0 CHECK (ServiciosGravados BETWEEN 0 AND 9999999999999900),
    BienesExentos        AMOUNT_E4 INTEGER NOT NULL DEFAULT 0 CHECK (BienesExentos BETWEEN 0 AND 9999999999999900),
    ServiciosExentos     AMOUNT_E4 INTEGER NOT NULL DEFAULT 0 CHECK (ServiciosExentos BETWEEN 0 AND 9999999999999900),
    ExportacionBienes    AMOUNT_E4 INTEGER NOT NULL DEFAULT 0 CHECK (ExportacionBienes BETWEEN 0 AND 9999999999999900),
    ExportacionServicios AMOUNT_E4 INTEGER NOT NULL DEFAULT 0 CHECK (ExportacionServicios BETWEEN 0 AND 9999999999999900),
    IVA                  AMOUNT_E4 INTEGER NOT NULL DEFAULT 0 CHECK (IVA BETWEEN 0 AND 9999999999999900),
    UNIQUE (SerieKey, Numero)
);
CREATE INDEX VentasFacturasPorFecha ON VentasFacturas (Fecha, SerieKey, Numero);
)sql";

} // namespace companydb::schema
