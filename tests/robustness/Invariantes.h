// What must hold in a company file whatever was sent to it, killed or run at
// once: each check answers the faults it found, empty when the file is sound.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

struct sqlite3;

namespace robustez {

// integrity_check (or the quicker quick_check) and foreign_key_check.
QStringList archivoIntegro(sqlite3* db, bool completo = true);

// Every posted entry's debits equal its credits, and posting numbers are
// unique and without gaps per entry type and year; the kept posted totals
// equal a recount.
QStringList partidasCuadradasYNumeradas(sqlite3* db);

// The inventory's entries and stock ledger: every generated entry has lines,
// balances and movements that point at it, every movement linked to a draft
// points at a generated one, and for every presentation not waiting to be
// costed again the ledger has one row per applied line and its stock is the
// sum of its rows; an SAP account waits only on an applied SAP adjustment.
QStringList inventarioEnOrden(sqlite3* db);

// Each posted entry as one text (header and lines): the snapshot that later
// statements may add to but never change.
QHash<qlonglong, QString> partidasContabilizadas(sqlite3* db);
QStringList partidasSinCambios(const QHash<qlonglong, QString>& antes, const QHash<qlonglong, QString>& despues);

// Users, passwords and rights as one text (LastLogin left out: logging in may
// note it).
QString usuariosYPermisos(sqlite3* db);

// The first column of the first row, or -1 for no row.
qlonglong escalar(sqlite3* db, const QString& sql);

} // namespace robustez
