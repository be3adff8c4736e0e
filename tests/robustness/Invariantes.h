// What must hold in a company file whatever was sent to it, killed or run at
// once: each check answers the faults it found, empty when the file is sound.
#pragma once

#include "companydb/Sqlite.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace robustez {

// The checks' queries on one handle, each compiled once: a run that checks
// after every statement would otherwise spend most of its time compiling them
// again (quick_check above all, whose program grows with the schema). Destroy
// it before the handle closes.
class Consultas {
public:
    explicit Consultas(sqlite3* db) : preparadas_(db) {}
    // Every row of a query, its columns joined with '|'; a failure in *fallo.
    QStringList filas(const QString& sql, QString* fallo = nullptr);

private:
    companydb::sql::StatementCache preparadas_;
};

// integrity_check (or the quicker quick_check) and foreign_key_check.
QStringList archivoIntegro(Consultas& db, bool completo = true);

// Every posted entry's debits equal its credits, and posting numbers are
// unique and without gaps per entry type and year; the kept posted totals
// equal a recount.
QStringList partidasCuadradasYNumeradas(Consultas& db);

// The inventory's entries and stock ledger: every generated entry is posted,
// has lines and balances; a live one has movements that point at it, a
// reversed or reversing one none, and a reversal mirrors the entry it
// reverses; every movement linked to a draft points at a generated one, and for every presentation not waiting to be
// costed again the ledger has one row per applied line and its stock is the
// sum of its rows; an SAP account waits only on an applied SAP adjustment.
QStringList inventarioEnOrden(Consultas& db);

// Right after the inventory posting ran with 'S' over every movement: each
// account that keeps the stock of its movement types holds, in the posting's
// entries, the stock ledger's value of those types' movements to the cent,
// and no movement worth a cent waits unposted.
QStringList inventarioIgualAlLibro(Consultas& db);

// Each posted entry as one text (header and lines): the snapshot that later
// statements may add to but never change.
QHash<qlonglong, QString> partidasContabilizadas(Consultas& db);
QStringList partidasSinCambios(const QHash<qlonglong, QString>& antes, const QHash<qlonglong, QString>& despues);

// Users, passwords and rights as one text (LastLogin left out: logging in may
// note it).
QString usuariosYPermisos(Consultas& db);

// The main file's data version: it moves with every write transaction any
// connection commits, this one too, and stays put while only reads run. Equal
// before and after a statement, the file holds exactly what it held, so every
// check above answers as it did. -1 when the file cannot tell.
qint64 versionDeDatos(sqlite3* db);

// The first column of the first row, or -1 for no row.
qlonglong escalar(sqlite3* db, const QString& sql);

} // namespace robustez
