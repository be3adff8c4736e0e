// The ledger catalogues' procedures: branches, cost centres and sections, the
// organisation map, journal-entry types and fiscal periods with their months.

#include "companydb/Procedures.h"
#include "companydb/Values.h"

#include <QDateTime>

namespace companydb::procs {

namespace {

QString now() { return isoDateTime(QDateTime::currentDateTime()); }

// Writes answer with a single row holding one column, Error, whose text explains the refusal.
Result error(const QString& message) { return oneRow({"Error"}, {message}); }
// Success is the same one-column row with an empty message, so the caller reads an empty Error as
// accepted.
Result accepted() { return error(QString()); }

// A code as stored: trailing blanks do not count in comparisons, so they are
// not kept either.
QString storedCode(const QString& code)
{
    // Walks back from the end past whitespace only; leading blanks are kept. Example: "AB  " gives
    // end 2 and stores "AB", while "   " gives end 0 and an empty code.
    qsizetype end = code.size();
    while (end > 0 && code.at(end - 1).isSpace())
        --end;
    return code.left(end);
}

// An absent parameter becomes an empty string, so the blank checks below treat absent and blank
// alike.
QString textOrEmpty(const Context& c, const char* parameter)
{
    return c.args().optionalText(parameter).value_or(QString());
}

// Folded key of an optional parameter; an absent parameter folds the empty string.
QString keyOf(const Context& c, const char* parameter) { return foldKey(textOrEmpty(c, parameter)); }

// The acting user, recorded in the audit columns; nullopt when known.
std::optional<QString> unknownUser(const Context& c, const QString& user)
{
    // Looked up by the folded key, so the user matches under foldKey's rules rather than exactly
    // as typed.
    sql::Statement s = c.prepare("SELECT 1 FROM Usuarios WHERE IdUsuarioKey = ?1");
    s.bind(1, foldKey(user));
    if (s.step())
        return std::nullopt;
    // The message quotes the user as it was passed, not the folded key.
    return QStringLiteral("El usuario '%1' no existe.").arg(user);
}

// Throwing form for the procedures whose callers read no answer row; the other writes put the same
// message in their Error row instead.
void requireUser(const Context& c, const QString& user)
{
    if (const auto why = unknownUser(c, user))
        throw Error(*why);
}

// Binds each key to ?1, ?2... in the order given and reports whether the statement yields a row;
// only the first row is stepped.
bool exists(const Context& c, const char* sqlText, std::initializer_list<QString> keys)
{
    sql::Statement s = c.prepare(sqlText);
    int i = 1;
    for (const QString& k : keys)
        s.bind(i++, k);
    return s.step();
}

// ---- Branches, cost centres and sections ----------------------------------------

// The three catalogues are alike; they differ in names only. Their statements
// are built once from these trusted names, never from a parameter.
struct Kind {
    // Table name, substituted for the $T placeholder.
    const char* table;
    const char* code;  // parameter and column: IdSucursal
    const char* name;  // parameter and column: Sucursal
    const char* mapTable; // map rows that use an item of this kind
    QString the;          // "La sucursal"
    QString it;           // "la" / "lo": quítela, quítelo

    // Built in the constructor and kept for the life of the static Kind, so the constData()
    // pointers handed to prepare stay valid.
    QByteArray list, one, insert, update, remove, find, usedByMap, usedByLines, usedByWarehouses;

    Kind(const char* table_, const char* code_, const char* name_, const char* mapTable_, const char* the_,
         const char* it_)
        : table(table_), code(code_), name(name_), mapTable(mapTable_), the(QString::fromUtf8(the_)),
          it(QString::fromUtf8(it_))
    {
        // Replaces each placeholder textually: $T table, $C code, $N name, $M map table. "$CKey"
        // therefore becomes, for branches, "IdSucursalKey", the folded-key column beside the code
        // column.
        const auto sqlText = [this](const char* pattern) {
            return QString::fromLatin1(pattern)
                .replace(QLatin1String("$T"), QLatin1String(table))
                .replace(QLatin1String("$C"), QLatin1String(code))
                .replace(QLatin1String("$N"), QLatin1String(name))
                .replace(QLatin1String("$M"), QLatin1String(mapTable))
                .toLatin1();
        };
        // Lists every item with its audit columns, ordered by folded key rather than by the code
        // as typed.
        list = sqlText("SELECT $C, $N, IdUsuarioCrea, FechaCrea, IdUsuarioModifica, FechaModifica FROM $T"
                       " ORDER BY $CKey");
        // Used by option '02': one item's name and description by folded key.
        one = sqlText("SELECT $N, Descripcion FROM $T WHERE $CKey = ?1");
        // Stores both the folded key (?1, which every lookup uses) and the code as entered without
        // trailing blanks (?2, which lists show).
        insert = sqlText("INSERT INTO $T ($CKey, $C, $N, Descripcion, IdUsuarioCrea, FechaCrea)"
                         " VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
        // The code columns are not in the SET list, so an update cannot rename an item; only name,
        // description and the modification audit change.
        update = sqlText("UPDATE $T SET $N = ?2, Descripcion = ?3, IdUsuarioModifica = ?4, FechaModifica = ?5"
                         " WHERE $CKey = ?1");
        remove = sqlText("DELETE FROM $T WHERE $CKey = ?1");
        find = sqlText("SELECT 1 FROM $T WHERE $CKey = ?1");
        // LIMIT 1 because only the presence of a use matters.
        usedByMap = sqlText("SELECT 1 FROM $M WHERE $CKey = ?1 LIMIT 1");
        usedByLines = sqlText("SELECT 1 FROM ContaDiarioLineas WHERE $CKey = ?1 LIMIT 1");
        // Ordered by key and limited to one so the refusal names a single warehouse, the lowest by
        // folded key.
        usedByWarehouses = sqlText("SELECT IdBodega FROM Bodegas WHERE $CKey = ?1 ORDER BY IdBodegaKey LIMIT 1");
    }

    // Example: for branches and the value "S1" this gives "La sucursal 'S1'".
    QString named(const QString& value) const { return QStringLiteral("%1 '%2'").arg(the, value); }
    // Lower-cases only the first letter: "El centro de costo" becomes "el centro de costo".
    QString lower() const { return the.left(1).toLower() + the.mid(1); }
    // "de la sucursal", "del centro de costo".
    QString ofIt() const
    {
        // Contracts "de el" to "del": "El centro de costo" gives "del centro de costo", while "La
        // sección" gives "de la sección".
        return lower().startsWith(QLatin1String("el ")) ? QStringLiteral("del ") + lower().mid(3)
                                                        : QStringLiteral("de ") + lower();
    }
};

// Function-local statics are built on first call and then shared; getCatalogo tells the kinds
// apart by comparing these addresses.
const Kind& sucursales()
{
    static const Kind kind("ContaSucursales", "IdSucursal", "Sucursal", "ContaMapaSucursales", "La sucursal", "la");
    return kind;
}
const Kind& centrosCosto()
{
    static const Kind kind("ContaCentroCosto", "IdCentroCosto", "CentroCosto", "ContaMapaCentrosCosto",
                           "El centro de costo", "lo");
    return kind;
}
const Kind& secciones()
{
    static const Kind kind("ContaSecciones", "IdSeccion", "Seccion", "ContaMapaSecciones", "La sección", "la");
    return kind;
}

// Lists of the map, shared by the catalogues' option '03' and the map's own options.
const char* const kMapSucursales =
    "SELECT s.IdSucursal, s.Sucursal FROM ContaMapaSucursales m"
    " JOIN ContaSucursales s ON s.IdSucursalKey = m.IdSucursalKey ORDER BY m.IdSucursalKey";
const char* const kMapCentrosCosto =
    "SELECT c.IdCentroCosto, c.CentroCosto FROM ContaMapaCentrosCosto m"
    " JOIN ContaCentroCosto c ON c.IdCentroCostoKey = m.IdCentroCostoKey"
    " WHERE m.IdSucursalKey = ?1 ORDER BY m.IdCentroCostoKey";
const char* const kMapSecciones =
    "SELECT x.IdSeccion, x.Seccion FROM ContaMapaSecciones m"
    " JOIN ContaSecciones x ON x.IdSeccionKey = m.IdSeccionKey"
    " WHERE m.IdSucursalKey = ?1 AND m.IdCentroCostoKey = ?2 ORDER BY m.IdSeccionKey";

// Same binding order as exists(), but returns every row through sql::readAll.
Result readList(const Context& c, const char* sqlText, std::initializer_list<QString> keys = {})
{
    sql::Statement s = c.prepare(sqlText);
    int i = 1;
    for (const QString& k : keys)
        s.bind(i++, k);
    return sql::readAll(s);
}

// Option '01' lists the catalogue, '02' reads one item and '03' lists the items placed in the
// organisation map; the map lists need the parent codes, which is why the centre and section
// procedures also accept IdSucursal and IdCentroCosto.
Result getCatalogo(Context& c, const Kind& kind)
{
    const QString option = c.args().option();
    if (option == QLatin1String("01"))
        return readList(c, kind.list.constData());
    if (option == QLatin1String("02")) {
        const QString code = c.args().text(kind.code);
        // A missing item is raised as an Error rather than answered with an empty list.
        Result result = readList(c, kind.one.constData(), {foldKey(code)});
        if (result.rows.isEmpty())
            throw Error(QStringLiteral("%1 no existe.").arg(kind.named(code)));
        return result;
    }
    if (option == QLatin1String("03")) {
        // Identity test on the static instances; any kind other than branches and cost centres
        // falls through to the sections query.
        if (&kind == &sucursales())
            return readList(c, kMapSucursales);
        if (&kind == &centrosCosto())
            return readList(c, kMapCentrosCosto, {keyOf(c, "IdSucursal")});
        // Sections are listed under a branch and cost-centre pair, both bound as folded keys; an
        // absent parent is bound as the folded empty string.
        return readList(c, kMapSecciones, {keyOf(c, "IdSucursal"), keyOf(c, "IdCentroCosto")});
    }
    c.args().unknownOption();
}

// Why an item's code or name cannot be saved; empty when they can.
QString invalidItem(const Kind& kind, const QString& code, const QString& name)
{
    // Checks run in this order and the first failure is the answer: blank code, code over 5
    // characters once trailing blanks are dropped, blank name, name over 100 characters. Example:
    // "ABCDE  " passes with length 5, "ABCDEF" fails.
    if (foldKey(code).isEmpty())
        return QStringLiteral("El código %1 no puede quedar en blanco.").arg(kind.ofIt());
    if (storedCode(code).size() > 5)
        return QStringLiteral("El código %1 no puede tener más de 5 caracteres.").arg(kind.ofIt());
    if (name.trimmed().isEmpty())
        return QStringLiteral("El nombre %1 no puede quedar en blanco.").arg(kind.ofIt());
    // The name limit counts the name as given, surrounding blanks included, unlike the code limit.
    if (name.size() > 100)
        return QStringLiteral("El nombre %1 no puede tener más de 100 caracteres.").arg(kind.ofIt());
    return {};
}

// Why an item cannot leave its catalogue; empty when nothing uses it.
QString itemInUse(const Context& c, const Kind& kind, const QString& code)
{
    // Map placement is checked first, then journal lines, then warehouses, so the answer names the
    // first kind of use found.
    if (exists(c, kind.usedByMap.constData(), {foldKey(code)}))
        return QStringLiteral("%1 está en el mapa de organización; quíte%2 del mapa antes de eliminar%2.")
            .arg(kind.named(code), kind.it);
    // Any posted line carrying the item's key blocks its removal; the message offers no way to
    // detach it.
    if (exists(c, kind.usedByLines.constData(), {foldKey(code)}))
        return QStringLiteral("%1 tiene líneas de partidas; no se puede eliminar.").arg(kind.named(code));
    // The warehouses post their inventory with it.
    sql::Statement s = c.prepare(kind.usedByWarehouses.constData());
    s.bind(1, foldKey(code));
    // s.text(0) is the warehouse's code as stored, while the item is quoted as passed.
    if (s.step())
        return QStringLiteral("La bodega %1 usa %2 '%3'; no se puede eliminar.").arg(s.text(0), kind.lower(), code);
    return {};
}

// Options '01' create and '02' update, sharing one validation; '03' deletes. Refusals found here
// are answered as an Error row rather than raised.
Result setCatalogo(Context& c, const Kind& kind)
{
    const QString option = c.args().option();
    const QString code = c.args().text(kind.code);
    // Every lookup and the stored key go through the folded code, so two codes that fold alike
    // count as the same item.
    const QString key = foldKey(code);
    if (option == QLatin1String("01") || option == QLatin1String("02")) {
        const QString name = textOrEmpty(c, kind.name);
        const QString user = c.args().text("IdUsuario");
        // Field checks come before the user check, which comes before the existence check, so a
        // blank name is reported even when the user is unknown too.
        if (const QString why = invalidItem(kind, code, name); !why.isEmpty())
            return error(why);
        if (const auto why = unknownUser(c, user))
            return error(*why);
        const bool found = exists(c, kind.find.constData(), {key});
        const QVariant description = c.args().optionalText("Descripcion").value_or(QString());
        if (option == QLatin1String("01")) {
            if (found)
                return error(QStringLiteral("Ya existe %1 '%2'.").arg(kind.lower(), code));
            sql::Statement s = c.prepare(kind.insert.constData());
            // ?1 gets the folded key and ?2 the code without trailing blanks, matching the insert
            // statement's column order.
            s.bind(1, key).bind(2, storedCode(code)).bind(3, name).bind(4, description).bind(5, user).bind(6, now());
            s.run();
            return accepted();
        }
        // Option '02' needs an existing item; the update never creates one.
        if (!found)
            return error(QStringLiteral("%1 no existe.").arg(kind.named(code)));
        sql::Statement s = c.prepare(kind.update.constData());
        // Placeholders follow the update statement: ?1 is the key in the WHERE clause, then name,
        // description, user and time.
        s.bind(1, key).bind(2, name).bind(3, description).bind(4, user).bind(5, now());
        s.run();
        return accepted();
    }
    if (option == QLatin1String("03")) {
        // Deletion reads only the code; existence is checked first so an unknown code gets "no
        // existe" rather than passing the use checks.
        if (!exists(c, kind.find.constData(), {key}))
            return error(QStringLiteral("%1 no existe.").arg(kind.named(code)));
        if (const QString why = itemInUse(c, kind, code); !why.isEmpty())
            return error(why);
        // Reached only when itemInUse found no map row, journal line or warehouse carrying the
        // key.
        sql::Statement s = c.prepare(kind.remove.constData());
        s.bind(1, key);
        s.run();
        return accepted();
    }
    c.args().unknownOption();
}

// Each procedure pairs one of the three static kinds with the shared get or set logic.
Result juvGetContaSucursales(Context& c) { return getCatalogo(c, sucursales()); }
Result juvGetContaCentroCosto(Context& c) { return getCatalogo(c, centrosCosto()); }
Result juvGetContaSecciones(Context& c) { return getCatalogo(c, secciones()); }
Result juvSetContaSucursales(Context& c) { return setCatalogo(c, sucursales()); }
Result juvSetContaCentroCosto(Context& c) { return setCatalogo(c, centrosCosto()); }
Result juvSetContaSecciones(Context& c) { return setCatalogo(c, secciones()); }

// ---- The organisation map --------------------------------------------------------

const char* const kInMapSucursal = "SELECT 1 FROM ContaMapaSucursales WHERE IdSucursalKey = ?1";
// The parent key is part of the test, so a cost centre is in the map only under a given branch.
const char* const kInMapCentroCosto =
    "SELECT 1 FROM ContaMapaCentrosCosto WHERE IdSucursalKey = ?1 AND IdCentroCostoKey = ?2";
// A section is in the map only under a given branch and cost-centre pair.
const char* const kInMapSeccion =
    "SELECT 1 FROM ContaMapaSecciones WHERE IdSucursalKey = ?1 AND IdCentroCostoKey = ?2 AND IdSeccionKey = ?3";

// Options '01' to '03' list the map level by level; '04' to '06' list the candidates for adding at
// each level.
Result juvGetContaMapaOG(Context& c)
{
    const QString option = c.args().option();
    // Both keys are read for every option; options that do not use them ignore them, and an absent
    // one folds the empty string.
    const QString branch = keyOf(c, "IdSucursal");
    const QString centre = keyOf(c, "IdCentroCosto");
    if (option == QLatin1String("01"))
        return readList(c, kMapSucursales);
    if (option == QLatin1String("02"))
        return readList(c, kMapCentrosCosto, {branch});
    if (option == QLatin1String("03"))
        return readList(c, kMapSecciones, {branch, centre});
    // Candidates: catalogue items not yet at that place of the map, offered only
    // under a parent that is in the map.
    if (option == QLatin1String("04"))
        return readList(c,
                        "SELECT s.IdSucursal, s.Sucursal FROM ContaSucursales s WHERE NOT EXISTS"
                        " (SELECT 1 FROM ContaMapaSucursales m WHERE m.IdSucursalKey = s.IdSucursalKey)"
                        " ORDER BY s.IdSucursalKey");
    // The EXISTS on the parent yields no candidates at all when the branch itself is not in the
    // map, even if cost centres exist.
    if (option == QLatin1String("05"))
        return readList(c,
                        "SELECT c.IdCentroCosto, c.CentroCosto FROM ContaCentroCosto c"
                        " WHERE EXISTS (SELECT 1 FROM ContaMapaSucursales p WHERE p.IdSucursalKey = ?1)"
                        " AND NOT EXISTS (SELECT 1 FROM ContaMapaCentrosCosto m"
                        " WHERE m.IdSucursalKey = ?1 AND m.IdCentroCostoKey = c.IdCentroCostoKey)"
                        " ORDER BY c.IdCentroCostoKey",
                        {branch});
    // Same pattern one level down: no sections are offered unless the branch and centre pair is
    // already in the map.
    if (option == QLatin1String("06"))
        return readList(c,
                        "SELECT x.IdSeccion, x.Seccion FROM ContaSecciones x"
                        " WHERE EXISTS (SELECT 1 FROM ContaMapaCentrosCosto p"
                        " WHERE p.IdSucursalKey = ?1 AND p.IdCentroCostoKey = ?2)"
                        " AND NOT EXISTS (SELECT 1 FROM ContaMapaSecciones m WHERE m.IdSucursalKey = ?1"
                        " AND m.IdCentroCostoKey = ?2 AND m.IdSeccionKey = x.IdSeccionKey)"
                        " ORDER BY x.IdSeccionKey",
                        {branch, centre});
    c.args().unknownOption();
}

// Options '01' to '03' add a branch, a centre under a branch, or a section under a pair; '04' to
// '06' remove a section, a pair or a branch.
Result juvSetContaMapaOG(Context& c)
{
    const QString option = c.args().option();
    const QString branch = textOrEmpty(c, "IdSucursal");
    const QString centre = textOrEmpty(c, "IdCentroCosto");
    const QString section = textOrEmpty(c, "IdSeccion");
    // b, k and x are the folded keys used in every statement; the unfolded texts serve only the
    // messages.
    const QString b = foldKey(branch), k = foldKey(centre), x = foldKey(section);
    const auto notInMap = [&](const QString& what) {
        return QStringLiteral("%1 no está en el mapa de organización.").arg(what);
    };
    // Example: centre "K1" of branch "S1" gives "el centro de costo 'K1' de la sucursal 'S1'", and
    // pairCap starts with "El".
    const QString pair = QStringLiteral("el centro de costo '%1' de la sucursal '%2'").arg(centre, branch);
    const QString pairCap = pair.left(1).toUpper() + pair.mid(1);

    if (option == QLatin1String("01") || option == QLatin1String("02") || option == QLatin1String("03")) {
        // Additions read no answer: refusals are raised.
        const QString user = c.args().text("IdUsuario");
        requireUser(c, user);
        // One insert per level; placeholders ?4 and ?5 are the same in all three, so user and time
        // are bound once below.
        sql::Statement add;
        if (option == QLatin1String("01")) {
            // A branch must exist in its catalogue and not yet be in the map; the lower levels
            // first require their parent to be in the map, then check their own catalogue.
            if (!exists(c, sucursales().find.constData(), {b}))
                throw Error(QStringLiteral("%1 no existe.").arg(sucursales().named(branch)));
            if (exists(c, kInMapSucursal, {b}))
                throw Error(QStringLiteral("%1 ya está en el mapa de organización.").arg(sucursales().named(branch)));
            add = c.prepare("INSERT INTO ContaMapaSucursales (IdSucursalKey, IdUsuarioCrea, FechaCrea)"
                            " VALUES (?1, ?4, ?5)");
        } else if (option == QLatin1String("02")) {
            if (!exists(c, kInMapSucursal, {b}))
                throw Error(notInMap(sucursales().named(branch)));
            if (!exists(c, centrosCosto().find.constData(), {k}))
                throw Error(QStringLiteral("%1 no existe.").arg(centrosCosto().named(centre)));
            if (exists(c, kInMapCentroCosto, {b, k}))
                throw Error(QStringLiteral("%1 ya está en el mapa de organización.").arg(pairCap));
            add = c.prepare("INSERT INTO ContaMapaCentrosCosto (IdSucursalKey, IdCentroCostoKey, IdUsuarioCrea,"
                            " FechaCrea) VALUES (?1, ?2, ?4, ?5)");
        } else {
            if (!exists(c, kInMapCentroCosto, {b, k}))
                throw Error(notInMap(pairCap));
            if (!exists(c, secciones().find.constData(), {x}))
                throw Error(QStringLiteral("%1 no existe.").arg(secciones().named(section)));
            if (exists(c, kInMapSeccion, {b, k, x}))
                throw Error(QStringLiteral("La sección '%1' ya está en el mapa bajo %2.").arg(section, pair));
            add = c.prepare("INSERT INTO ContaMapaSecciones (IdSucursalKey, IdCentroCostoKey, IdSeccionKey,"
                            " IdUsuarioCrea, FechaCrea) VALUES (?1, ?2, ?3, ?4, ?5)");
        }
        // Only placeholders the chosen statement contains are bound: ?2 for options '02' and '03',
        // ?3 only for '03'.
        add.bind(1, b);
        if (option != QLatin1String("01"))
            add.bind(2, k);
        if (option == QLatin1String("03"))
            add.bind(3, x);
        add.bind(4, user).bind(5, now());
        add.run();
        // An empty result, as these callers read no answer.
        return {};
    }
    // Removals take the levels under them along (ON DELETE CASCADE). Journal
    // lines keep the codes they were posted with.
    if (option == QLatin1String("04")) {
        sql::Statement s = c.prepare("DELETE FROM ContaMapaSecciones"
                                     " WHERE IdSucursalKey = ?1 AND IdCentroCostoKey = ?2 AND IdSeccionKey = ?3");
        s.bind(1, b).bind(2, k).bind(3, x);
        s.run();
        // sqlite3_changes counts only rows this DELETE removed directly, not those removed by
        // foreign-key actions, so zero means the named section row was not in the map. It must be
        // read before another statement runs on the connection.
        if (sqlite3_changes(c.db()) == 0)
            throw Error(QStringLiteral("La sección '%1' no está en el mapa bajo %2.").arg(section, pair));
        return {};
    }
    if (option == QLatin1String("05")) {
        sql::Statement s =
            c.prepare("DELETE FROM ContaMapaCentrosCosto WHERE IdSucursalKey = ?1 AND IdCentroCostoKey = ?2");
        s.bind(1, b).bind(2, k);
        s.run();
        // Unlike '04', which raises, removing a pair answers with an Error row.
        return sqlite3_changes(c.db()) == 0 ? error(notInMap(pairCap)) : accepted();
    }
    if (option == QLatin1String("06")) {
        sql::Statement s = c.prepare("DELETE FROM ContaMapaSucursales WHERE IdSucursalKey = ?1");
        s.bind(1, b);
        s.run();
        // A zero count means the branch was not in the map; otherwise its centres and sections
        // under it went with it.
        return sqlite3_changes(c.db()) == 0 ? error(notInMap(sucursales().named(branch))) : accepted();
    }
    c.args().unknownOption();
}

// ---- Journal-entry types --------------------------------------------------------

Result juvGetContaTiposPartidas(Context& c)
{
    // Only option '01' is accepted; any other goes to unknownOption.
    if (c.args().option() != QLatin1String("01"))
        c.args().unknownOption();
    return readList(c,
                    "SELECT IdTipoPartida, TipoPartida, IdUsuarioCrea, FechaCrea, IdUsuarioModifica, FechaModifica"
                    " FROM ContaTiposPartidas ORDER BY IdTipoPartidaKey");
}

// Types are never deleted: entries keep naming them.
Result juvSetContaTiposPartidas(Context& c)
{
    // '01' creates and '02' renames; no option deletes.
    const QString option = c.args().option();
    if (option != QLatin1String("01") && option != QLatin1String("02"))
        c.args().unknownOption();
    const QString code = c.args().text("IdTipoPartida");
    const QString name = textOrEmpty(c, "TipoPartida");
    const QString user = c.args().text("IdUsuario");
    const QString key = foldKey(code);
    // Same order as invalidItem: blank code, over 5 characters after dropping trailing blanks,
    // blank name, overlong name, then the user. Example: "T1  " is stored as "T1".
    if (key.isEmpty())
        return error(QStringLiteral("El código del tipo de partida no puede quedar en blanco."));
    if (storedCode(code).size() > 5)
        return error(QStringLiteral("El código del tipo de partida no puede tener más de 5 caracteres."));
    if (name.trimmed().isEmpty())
        return error(QStringLiteral("El nombre del tipo de partida no puede quedar en blanco."));
    // Type names may hold at most 50 characters, against 100 for branches, cost centres and
    // sections.
    if (name.size() > 50)
        return error(QStringLiteral("El nombre del tipo de partida no puede tener más de 50 caracteres."));
    if (const auto why = unknownUser(c, user))
        return error(*why);
    // Existence is tested on the folded key, so codes that fold alike name the same type.
    const bool found = exists(c, "SELECT 1 FROM ContaTiposPartidas WHERE IdTipoPartidaKey = ?1", {key});
    if (option == QLatin1String("01")) {
        if (found)
            return error(QStringLiteral("Ya existe el tipo de partida '%1'.").arg(code));
        sql::Statement s = c.prepare("INSERT INTO ContaTiposPartidas (IdTipoPartidaKey, IdTipoPartida, TipoPartida,"
                                     " IdUsuarioCrea, FechaCrea) VALUES (?1, ?2, ?3, ?4, ?5)");
        s.bind(1, key).bind(2, storedCode(code)).bind(3, name).bind(4, user).bind(5, now());
        s.run();
        return accepted();
    }
    if (!found)
        return error(QStringLiteral("El tipo de partida '%1' no existe.").arg(code));
    // The code is not changed; only the name and the modification audit are.
    sql::Statement s = c.prepare("UPDATE ContaTiposPartidas SET TipoPartida = ?2, IdUsuarioModifica = ?3,"
                                 " FechaModifica = ?4 WHERE IdTipoPartidaKey = ?1");
    s.bind(1, key).bind(2, name).bind(3, user).bind(4, now());
    s.run();
    return accepted();
}

// ---- Fiscal periods ---------------------------------------------------------------

Result juvGetContaPeriodos(Context& c)
{
    // '01' lists periods by their first month, '02' the months of a period with their state, '03'
    // a month's open and close history.
    const QString option = c.args().option();
    if (option == QLatin1String("01"))
        return readList(c, "SELECT IdPeriodo, Descripcion FROM ContaPeriodos ORDER BY Inicio");
    if (option == QLatin1String("02")) {
        // Month names come from the Meses table joined on the month number; any Estado other than
        // 'C' is shown as open.
        sql::Statement s = c.prepare(
            "SELECT m.IdTabla, n.LargoEsp AS Mes, m.Ano,"
            " CASE m.Estado WHEN 'C' THEN 'Cerrado' ELSE 'Abierto' END AS Estado,"
            " m.IdUsuarioModifica, m.FechaModifica"
            " FROM ContaPeriodosMeses m JOIN Meses n ON n.IdMes = m.Mes"
            " WHERE m.IdPeriodo = ?1 ORDER BY m.Ano, m.Mes");
        // The period id is bound as an integer.
        s.bind(1, c.args().integer("IdPeriodo"));
        return sql::readAll(s);
    }
    if (option == QLatin1String("03")) {
        // This option names the month row (IdTabla) in @IdPeriodo.
        sql::Statement s = c.prepare(
            "SELECT Fecha, Accion, IdUsuario FROM ContaPeriodosLog WHERE IdTabla = ?1 ORDER BY Fecha, IdLog");
        s.bind(1, c.args().integer("IdPeriodo"));
        return sql::readAll(s);
    }
    c.args().unknownOption();
}

// Why a period cannot be created; empty when it can.
QString invalidPeriod(const Context& c, const QString& description, std::int64_t firstMonth,
                      std::int64_t lastMonth, std::int64_t firstYear, std::int64_t lastYear)
{
    // Checks in order: description present and at most 50 characters, both months in 1..12, both
    // years in 1900..2999, a length of 1 to 12 months, then no overlap with an existing period.
    if (description.trimmed().isEmpty())
        return QStringLiteral("La descripción del período es obligatoria.");
    if (description.size() > 50)
        return QStringLiteral("La descripción del período no puede tener más de 50 caracteres.");
    for (const std::int64_t month : {firstMonth, lastMonth})
        if (month < 1 || month > 12)
            return QStringLiteral("El mes %1 no existe; los meses van del 1 al 12.").arg(month);
    for (const std::int64_t year : {firstYear, lastYear})
        if (year < 1900 || year > 2999)
            return QStringLiteral("El año %1 no es válido; debe estar entre 1900 y 2999.").arg(year);
    // Counts months inclusively. Example: from month 7 of year Y to month 6 of year Y+1 gives 12*1
    // + 6 - 7 + 1 = 12; an end before the start gives 0 or less and is refused.
    const std::int64_t months = (lastYear - firstYear) * 12 + lastMonth - firstMonth + 1;
    if (months < 1 || months > 12)
        return QStringLiteral("El periodo contable debe ser de 1 a 12 meses maximo");
    // Months are compared as one running index, year*12 + month - 1, so the range test crosses
    // year boundaries; with the ORDER BY and LIMIT 1 the message reports the earliest clashing
    // month.
    sql::Statement s = c.prepare(
        "SELECT p.Descripcion, n.LargoEsp, m.Ano FROM ContaPeriodosMeses m"
        " JOIN ContaPeriodos p ON p.IdPeriodo = m.IdPeriodo JOIN Meses n ON n.IdMes = m.Mes"
        " WHERE m.Ano * 12 + m.Mes - 1 BETWEEN ?1 AND ?2 ORDER BY m.Ano, m.Mes LIMIT 1");
    // Same index as the query: month 3 of year Y is Y*12 + 2.
    s.bind(1, firstYear * 12 + firstMonth - 1).bind(2, lastYear * 12 + lastMonth - 1);
    // The message names the other period, the month's name and its year.
    if (s.step())
        return QStringLiteral("El período se traslapa con el período '%1', que ya incluye %2 de %3.")
            .arg(s.text(0), s.text(1))
            .arg(s.integer(2));
    return {};
}

// '01' creates a period with all its months; '02' opens or closes one month.
Result juvSetContaPeriodos(Context& c)
{
    const QString option = c.args().option();
    if (option == QLatin1String("01")) {
        const QString description = textOrEmpty(c, "Descripcion");
        const std::int64_t firstMonth = c.args().integer("MesInicia");
        const std::int64_t lastMonth = c.args().integer("MesFinaliza");
        const std::int64_t firstYear = c.args().integer("AnoInicia");
        const std::int64_t lastYear = c.args().integer("AnoFinaliza");
        const QString user = c.args().text("IdUsuario");
        // Failures answer two columns with a NULL IdPeriodo, the same shape as the success answer
        // below.
        const QString why = invalidPeriod(c, description, firstMonth, lastMonth, firstYear, lastYear);
        if (!why.isEmpty())
            return oneRow({"Error", "IdPeriodo"}, {why, QVariant()});
        if (const auto unknown = unknownUser(c, user))
            return oneRow({"Error", "IdPeriodo"}, {*unknown, QVariant()});
        // Inclusive bounds of the period as running month indexes, stored as Inicio and Fin;
        // juvGetContaPeriodos orders by Inicio.
        const std::int64_t first = firstYear * 12 + firstMonth - 1;
        const std::int64_t last = lastYear * 12 + lastMonth - 1;
        sql::Statement period = c.prepare("INSERT INTO ContaPeriodos (Descripcion, Inicio, Fin, IdUsuarioCrea,"
                                          " FechaCrea) VALUES (?1, ?2, ?3, ?4, ?5)");
        period.bind(1, description).bind(2, first).bind(3, last).bind(4, user).bind(5, now());
        period.run();
        // Read right after the period insert, before the month inserts change the connection's
        // last rowid.
        const std::int64_t id = sqlite3_last_insert_rowid(c.db());
        sql::Statement month = c.prepare("INSERT INTO ContaPeriodosMeses (IdPeriodo, Ano, Mes) VALUES (?1, ?2, ?3)");
        // One month row per index from first to last inclusive; invalidPeriod has already bounded
        // this to at most 12 rows.
        for (std::int64_t m = first; m <= last; ++m) {
            // Decodes the index: m / 12 is the year and m % 12 + 1 the month, so Y*12 + 11 gives
            // month 12 of year Y and Y*12 + 12 gives month 1 of year Y+1.
            month.bind(1, id).bind(2, m / 12).bind(3, m % 12 + 1);
            month.run();
            // Reset lets the same prepared insert run again with the next month's bindings.
            month.reset();
        }
        // The new period's id lets the form show its months at once.
        return oneRow({"Error", "IdPeriodo"}, {QString(), qlonglong(id)});
    }
    if (option == QLatin1String("02")) {
        // Opening or closing reads no answer: refusals are raised.
        const std::int64_t row = c.args().integer("IdTabla");
        const QString user = c.args().text("IdUsuario");
        // Case and surrounding blanks are ignored, so " c " becomes "C"; the refusal quotes the
        // raw text.
        const QString action = c.args().text("Accion").trimmed().toUpper();
        if (action != QLatin1String("A") && action != QLatin1String("C"))
            throw Error(QStringLiteral("La acción '%1' no es válida: A abre el mes y C lo cierra.")
                            .arg(c.args().text("Accion")));
        requireUser(c, user);
        sql::Statement s = c.prepare("SELECT m.Estado, n.LargoEsp, m.Ano FROM ContaPeriodosMeses m"
                                     " JOIN Meses n ON n.IdMes = m.Mes WHERE m.IdTabla = ?1");
        s.bind(1, row);
        // The message quotes the row id, as no month was found to name.
        if (!s.step())
            throw Error(QStringLiteral("El mes %1 no existe en ningún período contable.").arg(row));
        // Compares the stored Estado with the requested action, so closing a closed month or
        // opening an open one is refused.
        if (s.text(0) == action)
            throw Error(QStringLiteral("%1 de %2 ya está %3.")
                            .arg(s.text(1))
                            .arg(s.integer(2))
                            .arg(action == QLatin1String("C") ? QStringLiteral("cerrado")
                                                              : QStringLiteral("abierto")));
        // Resets the read statement before the update and the log insert run on the same
        // connection.
        s.reset();
        // One timestamp serves both the month's audit columns and the log row, so the two match.
        const QString when = now();
        sql::Statement update = c.prepare(
            "UPDATE ContaPeriodosMeses SET Estado = ?2, IdUsuarioModifica = ?3, FechaModifica = ?4 WHERE IdTabla = ?1");
        update.bind(1, row).bind(2, action).bind(3, user).bind(4, when);
        update.run();
        sql::Statement log =
            c.prepare("INSERT INTO ContaPeriodosLog (IdTabla, Fecha, Accion, IdUsuario) VALUES (?1, ?2, ?3, ?4)");
        log.bind(1, row).bind(2, when).bind(3, action).bind(4, user);
        log.run();
        return {};
    }
    c.args().unknownOption();
}

} // namespace

// Each entry names the procedure, its access mode, the parameters it accepts and its handler; the
// get procedures for centres and sections also accept the parent codes their option '03' needs.
void registerCatalogos(ProcedureRegistry& r)
{
    r.add({"juvGetContaSucursales", Access::Read, {{"Opcion", true}, {"IdSucursal"}}, juvGetContaSucursales});
    r.add({"juvGetContaCentroCosto", Access::Read, {{"Opcion", true}, {"IdCentroCosto"}, {"IdSucursal"}},
           juvGetContaCentroCosto});
    r.add({"juvGetContaSecciones", Access::Read,
           {{"Opcion", true}, {"IdSeccion"}, {"IdSucursal"}, {"IdCentroCosto"}}, juvGetContaSecciones});
    r.add({"juvSetContaSucursales", Access::Write,
           {{"Opcion", true}, {"IdSucursal", true}, {"Sucursal"}, {"Descripcion"}, {"IdUsuario"}},
           juvSetContaSucursales});
    r.add({"juvSetContaCentroCosto", Access::Write,
           {{"Opcion", true}, {"IdCentroCosto", true}, {"CentroCosto"}, {"Descripcion"}, {"IdUsuario"}},
           juvSetContaCentroCosto});
    r.add({"juvSetContaSecciones", Access::Write,
           {{"Opcion", true}, {"IdSeccion", true}, {"Seccion"}, {"Descripcion"}, {"IdUsuario"}},
           juvSetContaSecciones});
    r.add({"juvGetContaMapaOG", Access::Read, {{"Opcion", true}, {"IdSucursal"}, {"IdCentroCosto"}},
           juvGetContaMapaOG});
    r.add({"juvSetContaMapaOG", Access::Write,
           {{"Opcion", true}, {"IdUsuario"}, {"IdSucursal"}, {"IdCentroCosto"}, {"IdSeccion"}}, juvSetContaMapaOG});
    r.add({"juvGetContaTiposPartidas", Access::Read, {{"Opcion", true}}, juvGetContaTiposPartidas});
    r.add({"juvSetContaTiposPartidas", Access::Write,
           {{"Opcion", true}, {"IdTipoPartida", true}, {"TipoPartida"}, {"IdUsuario", true}},
           juvSetContaTiposPartidas});
    r.add({"juvGetContaPeriodos", Access::Read, {{"Opcion", true}, {"IdPeriodo"}}, juvGetContaPeriodos});
    // One spec covers both options, so the creation fields, IdTabla and Accion are all declared
    // here.
    r.add({"juvSetContaPeriodos", Access::Write,
           {{"Opcion", true}, {"Descripcion"}, {"MesInicia"}, {"MesFinaliza"}, {"AnoInicia"}, {"AnoFinaliza"},
            {"IdUsuario"}, {"IdTabla"}, {"Accion"}},
           juvSetContaPeriodos});
}

} // namespace companydb::procs
