// Migration 1: the shell's tables (login, rights, session, version check, menu).
//
// Conventions for every area:
// - A code compared as SQL Server compares it (without regard to case or
//   trailing blanks) is stored twice: as given (`IdUsuario`) and as its folded
//   key (`IdUsuarioKey` = foldKey, Values.h), on which keys, joins and searches work.
//   No collation or function of the program appears in the schema, so the file
//   stays readable (and writable) by the standard sqlite3 tool.
// - Amounts: integer ten-thousandths in columns declared AMOUNT_E4 INTEGER.
// - Dates: ISO text "yyyy-MM-dd"; date-times "yyyy-MM-dd HH:mm:ss" (local time).

#include "companydb/Migrations.h"

namespace companydb::schema {

// Each table's CHECKs enforce its rules. SYSDATA holds at most one row, since IdEmpresa must be 1.
// A stored hash must begin with '$argon2id$'. MenuGrupos refuses the folded key 'fv' and
// MenuOpciones 'zzz', so the menu's own "FV" and "ZZZ" codes cannot be stored even with different
// case. Option keys stop at 999999999 and favourite keys start at 1000000000, so the two ranges
// never overlap. 9007199254740991 is the largest integer a double holds exactly. The composite
// foreign key makes an option's parent a group of the same module.
const char* const kShell1 = R"sql(
-- The company row: "SELECT * FROM SYSDATA" reads it.
CREATE TABLE SYSDATA (
    IdEmpresa           INTEGER PRIMARY KEY CHECK (IdEmpresa = 1),
    NOMCORP             TEXT    NOT NULL,
    LOGO_INDEX          INTEGER NOT NULL CHECK (LOGO_INDEX BETWEEN 1 AND 26),
    LOGO                BLOB,
    ContaLargoCuentas   INTEGER,
    ContaFormatoCuentas TEXT,
    fMode               TEXT,
    IdCliente           INTEGER,
    QJVER               TEXT    NOT NULL
);

-- Users. Passwords live apart, only as argon2id hashes of the folded password.
CREATE TABLE Usuarios (
    IdUsuarioKey  TEXT    NOT NULL PRIMARY KEY,
    IdUsuario     TEXT    NOT NULL CHECK (length(IdUsuario) BETWEEN 1 AND 20),
    Nombre        TEXT    NOT NULL,
    NombreKey     TEXT    NOT NULL,
    Administrador INTEGER NOT NULL DEFAULT 0 CHECK (Administrador IN (0, 1)),
    Activo        INTEGER NOT NULL DEFAULT 1 CHECK (Activo IN (0, 1)),
    ResetPassword INTEGER NOT NULL DEFAULT 0 CHECK (ResetPassword IN (0, 1)),
    LastLogin     TEXT
);

CREATE TABLE UsuariosClaves (
    IdUsuarioKey TEXT NOT NULL PRIMARY KEY REFERENCES Usuarios (IdUsuarioKey) ON DELETE CASCADE,
    Hash         TEXT NOT NULL CHECK (substr(Hash, 1, 10) = '$argon2id$'),
    Cambiada     TEXT NOT NULL
);

-- Rights: the option codes (menu options, "ZO01" posting, "COS" costs) a user may
-- use. An administrator may use every code; every user may use "ZZZ".
CREATE TABLE UsuariosPermisos (
    IdUsuarioKey TEXT NOT NULL REFERENCES Usuarios (IdUsuarioKey) ON DELETE CASCADE,
    IdMenuKey    TEXT NOT NULL,
    IdMenu       TEXT NOT NULL,
    PRIMARY KEY (IdUsuarioKey, IdMenuKey)
);

-- Named values (GetParametro).
CREATE TABLE Parametros (
    ParametroKey TEXT NOT NULL PRIMARY KEY,
    Parametro    TEXT NOT NULL,
    Valor        TEXT,
    Descripcion  TEXT
);

-- The suite's modules and their version check (juvGetVersion):
-- IntervaloVersion is the milliseconds until the next check (0 = no more checks).
CREATE TABLE Modulos (
    IdModuloKey      TEXT    NOT NULL PRIMARY KEY,
    IdModulo         TEXT    NOT NULL,
    Nombre           TEXT    NOT NULL,
    IntervaloVersion INTEGER NOT NULL DEFAULT 0 CHECK (IntervaloVersion BETWEEN 0 AND 2147483647)
);

-- Versions of a module that may no longer run, with the message shown before the program ends.
CREATE TABLE VersionesRechazadas (
    IdModuloKey TEXT NOT NULL REFERENCES Modulos (IdModuloKey) ON DELETE CASCADE,
    VersionKey  TEXT NOT NULL,
    Version     TEXT NOT NULL,
    Mensaje     TEXT NOT NULL CHECK (Mensaje <> ''),
    PRIMARY KEY (IdModuloKey, VersionKey)
);

-- The menu: groups of a module and their options. "FV" (favourites)
-- and "ZZZ" (password change) are the menu's own and never stored.
CREATE TABLE MenuGrupos (
    IdModuloKey TEXT    NOT NULL REFERENCES Modulos (IdModuloKey) ON DELETE CASCADE,
    IdMenuKey   TEXT    NOT NULL CHECK (IdMenuKey <> 'fv'),
    IdMenu      TEXT    NOT NULL,
    Nombre      TEXT    NOT NULL,
    Orden       INTEGER NOT NULL,
    PRIMARY KEY (IdModuloKey, IdMenuKey)
);

CREATE TABLE MenuOpciones (
    IdTabla     INTEGER PRIMARY KEY CHECK (IdTabla BETWEEN 1 AND 999999999),
    IdModuloKey TEXT    NOT NULL,
    IdPadreKey  TEXT    NOT NULL,
    IdMenuKey   TEXT    NOT NULL CHECK (IdMenuKey <> 'zzz'),
    IdMenu      TEXT    NOT NULL,
    Nombre      TEXT    NOT NULL,
    NombreKey   TEXT    NOT NULL,
    Orden       INTEGER NOT NULL,
    UNIQUE (IdModuloKey, IdMenuKey),
    FOREIGN KEY (IdModuloKey, IdPadreKey) REFERENCES MenuGrupos (IdModuloKey, IdMenuKey) ON DELETE CASCADE
);
CREATE INDEX MenuOpcionesPorGrupo ON MenuOpciones (IdModuloKey, IdPadreKey, Orden);

-- A user's favourites. Their keys (IdTabla, as juvGetMenu 'B' "FV" lists them)
-- are random numbers from a range of their own, never the key of an option, so
-- no user can name another's favourite; rowid keeps the order they were added in.
CREATE TABLE MenuFavoritos (
    IdTabla      INTEGER NOT NULL UNIQUE CHECK (IdTabla BETWEEN 1000000000 AND 9007199254740991),
    IdUsuarioKey TEXT    NOT NULL REFERENCES Usuarios (IdUsuarioKey) ON DELETE CASCADE,
    IdOpcion     INTEGER NOT NULL REFERENCES MenuOpciones (IdTabla) ON DELETE CASCADE,
    UNIQUE (IdUsuarioKey, IdOpcion)
);
CREATE INDEX MenuFavoritosPorOpcion ON MenuFavoritos (IdOpcion);

-- Series numbers (juvGetCorrelativo): the last number given of each series.
CREATE TABLE Correlativos (
    TipoKey TEXT    NOT NULL PRIMARY KEY,
    Tipo    TEXT    NOT NULL,
    Ultimo  INTEGER NOT NULL CHECK (Ultimo >= 0)
);
)sql";

} // namespace companydb::schema
