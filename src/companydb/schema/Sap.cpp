// Migration: inventory adjustments whose accounting goes to SAP.
//
// The SAP accounts and cost centres an adjustment may carry are catalogues of
// their own (kept by the transfer to SAP; this program only reads them). The
// movement types listed in SapTiposAjuste are SAP adjustments: each applied
// movement of such a type waits until it carries an SAP account and up to four
// SAP cost centres. SapAjustes holds that assignment per movement with its
// state; a movement without a row is still pending.
//
// States: 'P' pending, 'A' assigned (waiting for the transfer), 'C' accepted
// by SAP, 'R' refused by SAP (it is listed again to be assigned anew). The
// transfer writes 'C' and 'R' and logs each failed posting in
// sapLogContabilizaciones, which the client only reads.

#include "companydb/Migrations.h"

namespace companydb::schema {

const char* const kSap15 = R"sql(
-- Account codes are digits only, compared as given.
CREATE TABLE SapCuentas (
    IdCuentaSAP TEXT NOT NULL PRIMARY KEY
                CHECK (length(IdCuentaSAP) BETWEEN 1 AND 20 AND IdCuentaSAP NOT GLOB '*[^0-9]*'),
    Cuenta      TEXT NOT NULL CHECK (length(Cuenta) BETWEEN 1 AND 100)
);

CREATE TABLE SapCentrosCosto (
    IdCentroCostoKey TEXT NOT NULL PRIMARY KEY CHECK (IdCentroCostoKey <> ''),
    IdCentroCosto    TEXT NOT NULL CHECK (length(IdCentroCosto) BETWEEN 1 AND 10),
    CentroCosto      TEXT NOT NULL CHECK (length(CentroCosto) BETWEEN 1 AND 100)
);

CREATE TABLE SapTiposAjuste (
    IdMovimiento INTEGER NOT NULL PRIMARY KEY REFERENCES InvTiposMovimiento (IdMovimiento)
);

CREATE TABLE SapAjustes (
    IdMovimientoInv INTEGER NOT NULL PRIMARY KEY REFERENCES InvMovimientos (IdMovimientoInv) ON DELETE CASCADE,
    Estado          TEXT NOT NULL DEFAULT 'P' CHECK (Estado IN ('P', 'A', 'C', 'R')),
    IdCuentaSAP     TEXT REFERENCES SapCuentas (IdCuentaSAP),
    sapCC1Key       TEXT REFERENCES SapCentrosCosto (IdCentroCostoKey),
    sapCC2Key       TEXT REFERENCES SapCentrosCosto (IdCentroCostoKey),
    sapCC3Key       TEXT REFERENCES SapCentrosCosto (IdCentroCostoKey),
    sapCC4Key       TEXT REFERENCES SapCentrosCosto (IdCentroCostoKey),
    IdUsuarioAsigna TEXT,
    FechaAsigna     TEXT,
    -- Past pending, a movement carries the account it was assigned and when.
    CHECK (Estado = 'P' OR (IdCuentaSAP IS NOT NULL AND FechaAsigna IS NOT NULL))
);

-- Written by the transfer to SAP, one row per failed posting.
CREATE TABLE sapLogContabilizaciones (
    IdMovInv   INTEGER NOT NULL,
    FechaHora  TEXT    NOT NULL,
    MensajeSAP TEXT    NOT NULL,
    Usuario    TEXT    NOT NULL
);
)sql";

} // namespace companydb::schema
