// The shell's procedures: rights, series numbers, login and the lookups' user
// list, version check, menu, favourites and password change.

#include "companydb/Procedures.h"
#include "companydb/Values.h"

#include <QDateTime>

namespace companydb::procs {

namespace {

// The one answer of a refused login, whether the user or the password was wrong.
const char* const kLoginRefused = "Usuario o contraseña incorrectos.";

const char* const kCanUse =
    "(u.Administrador = 1 OR EXISTS (SELECT 1 FROM UsuariosPermisos p"
    " WHERE p.IdUsuarioKey = u.IdUsuarioKey AND p.IdMenuKey = o.IdMenuKey))";

QString key(const Context& c, const char* parameter) { return foldKey(c.args().text(parameter)); }

void requireUser(const Context& c, const QString& userKey, const QString& user)
{
    sql::Statement s = c.prepare("SELECT 1 FROM Usuarios WHERE IdUsuarioKey = ?1");
    s.bind(1, userKey);
    if (!s.step())
        throw Error(QStringLiteral("El usuario '%1' no existe.").arg(user));
}

// A new favourite's key: random in [10^9, 2^53), beyond every option's key and
// exact in a double.
std::int64_t favouriteKey()
{
    constexpr std::uint64_t first = 1000000000ULL, end = 1ULL << 53;
    std::uint64_t random = 0;
    sqlite3_randomness(sizeof random, &random);
    return std::int64_t(first + random % (end - first));
}

// ---- juvPermisos ----------------------------------------------------
// ERROR 1 = the user may use the option code, 0 = no access (also for an unknown
// or inactive user).
Result juvPermisos(Context& c)
{
    const QString code = key(c, "IDMENU");
    sql::Statement s = c.prepare(
        "SELECT CASE WHEN u.Administrador = 1 OR ?2 = 'zzz' OR EXISTS (SELECT 1 FROM UsuariosPermisos p"
        " WHERE p.IdUsuarioKey = u.IdUsuarioKey AND p.IdMenuKey = ?2) THEN 1 ELSE 0 END"
        " FROM Usuarios u WHERE u.IdUsuarioKey = ?1 AND u.Activo = 1");
    s.bind(1, key(c, "USUARIO")).bind(2, code);
    const qlonglong allowed = s.step() ? s.integer(0) : 0;
    return oneRow({"ERROR"}, {allowed});
}

// ---- juvGetCorrelativo --------------------------------------------
// The next number of a series, reserved in the statement's write transaction; an
// unknown series starts at 1.
Result juvGetCorrelativo(Context& c)
{
    const QString series = c.args().text("TIPO");
    if (foldKey(series).isEmpty())
        throw Error(QStringLiteral("Indique la serie del correlativo."));
    sql::Statement s = c.prepare(
        "INSERT INTO Correlativos (TipoKey, Tipo, Ultimo) VALUES (?1, ?2, 1)"
        " ON CONFLICT (TipoKey) DO UPDATE SET Ultimo = Ultimo + 1 RETURNING Ultimo");
    s.bind(1, foldKey(series)).bind(2, series);
    if (!s.step())
        throw Error(QStringLiteral("No se pudo reservar el correlativo."));
    const qlonglong number = s.integer(0);
    s.run();
    return oneRow({"CORRELATIVO"}, {number});
}

// ---- juvGetUsuarios ------------------------------------------
Result juvGetUsuarios(Context& c)
{
    const QString option = c.args().option();
    if (option == QLatin1String("03")) {
        // Login check: Error "" and the display name, or one refusal for every reason
        // that could tell whether a user exists.
        const QString password = c.args().optionalText("Contrasena").value_or(QString());
        sql::Statement s = c.prepare(
            "SELECT u.Nombre, u.Activo, u.ResetPassword, k.Hash FROM Usuarios u"
            " LEFT JOIN UsuariosClaves k ON k.IdUsuarioKey = u.IdUsuarioKey WHERE u.IdUsuarioKey = ?1");
        s.bind(1, foldKey(c.args().optionalText("IdUsuario").value_or(QString())));
        const auto refused = [] {
            return oneRow({"Error", "Usuario", "ResetPassword"}, {QString::fromUtf8(kLoginRefused), QString(), 0LL});
        };
        if (!s.step() || s.isNull(3)) {
            c.passwords().verifyNothing(password);
            return refused();
        }
        if (!c.passwords().verify(password, s.text(3)))
            return refused();
        if (s.integer(1) != 1)
            return oneRow({"Error", "Usuario", "ResetPassword"},
                          {QStringLiteral("El usuario está inactivo; consulte con el administrador del sistema."),
                           QString(), 0LL});
        return oneRow({"Error", "Usuario", "ResetPassword"}, {QString(), s.text(0), qlonglong(s.integer(2))});
    }
    if (option == QLatin1String("d")) {
        // Users whose code or name contains the filter (without regard to case, accents kept).
        sql::Statement s = c.prepare(
            "SELECT IdUsuario, Nombre FROM Usuarios"
            " WHERE instr(IdUsuarioKey, ?1) > 0 OR instr(NombreKey, ?1) > 0 ORDER BY IdUsuarioKey");
        s.bind(1, foldKey(c.args().optionalText("Consulta").value_or(QString())));
        return sql::readAll(s);
    }
    c.args().unknownOption();
}

// ---- juvGetVersion ------------------------------------------------------
// Error "" when this version of the module may run, else the company's message;
// Timer: the company's interval in milliseconds until the next check.
Result juvGetVersion(Context& c)
{
    const QString module = c.args().text("IdModulo");
    sql::Statement s = c.prepare(
        "SELECT m.IntervaloVersion, (SELECT r.Mensaje FROM VersionesRechazadas r"
        " WHERE r.IdModuloKey = m.IdModuloKey AND r.VersionKey = ?2)"
        " FROM Modulos m WHERE m.IdModuloKey = ?1");
    s.bind(1, foldKey(module)).bind(2, key(c, "Version"));
    if (!s.step())
        return oneRow({"Error", "Timer"},
                      {QStringLiteral("El módulo %1 no está registrado en esta empresa.").arg(module), 0LL});
    return oneRow({"Error", "Timer"}, {s.isNull(1) ? QString() : s.text(1), qlonglong(s.integer(0))});
}

// ---- juvGetMenu ------------------------------------------------------------
Result juvGetMenu(Context& c)
{
    const QString option = c.args().option();
    const QString module = key(c, "IdModulo");
    if (option == QLatin1String("a")) {
        sql::Statement s =
            c.prepare("SELECT IdMenu, Nombre FROM MenuGrupos WHERE IdModuloKey = ?1 ORDER BY Orden, IdMenuKey");
        s.bind(1, module);
        return sql::readAll(s);
    }
    if (option == QLatin1String("b")) {
        const QString user = c.args().text("IdUsuario");
        requireUser(c, foldKey(user), user);
        const QString group = key(c, "IdPadre");
        if (group == QLatin1String("fv")) {
            // The user's favourites, under their own keys, while the user may still see them.
            static const QByteArray favourites =
                QByteArrayLiteral("SELECT f.IdTabla, o.IdMenu, o.Nombre FROM MenuFavoritos f"
                                  " JOIN MenuOpciones o ON o.IdTabla = f.IdOpcion"
                                  " JOIN Usuarios u ON u.IdUsuarioKey = f.IdUsuarioKey"
                                  " WHERE f.IdUsuarioKey = ?2 AND o.IdModuloKey = ?1 AND u.Activo = 1 AND ")
                + kCanUse + " ORDER BY f.rowid";
            sql::Statement s = c.prepare(favourites.constData());
            s.bind(1, module).bind(2, foldKey(user));
            return sql::readAll(s);
        }
        static const QByteArray options =
            QByteArrayLiteral("SELECT o.IdTabla, o.IdMenu, o.Nombre FROM MenuOpciones o"
                              " JOIN Usuarios u ON u.IdUsuarioKey = ?3"
                              " WHERE o.IdModuloKey = ?1 AND o.IdPadreKey = ?2 AND u.Activo = 1 AND ")
            + kCanUse + " ORDER BY o.Orden, o.IdMenuKey";
        sql::Statement s = c.prepare(options.constData());
        s.bind(1, module).bind(2, group).bind(3, foldKey(user));
        return sql::readAll(s);
    }
    if (option == QLatin1String("c")) {
        // Options of every group whose code or name contains the text; no user is sent.
        sql::Statement s = c.prepare(
            "SELECT o.IdTabla, o.IdMenu, o.Nombre FROM MenuOpciones o"
            " JOIN MenuGrupos g ON g.IdModuloKey = o.IdModuloKey AND g.IdMenuKey = o.IdPadreKey"
            " WHERE o.IdModuloKey = ?1 AND (instr(o.IdMenuKey, ?2) > 0 OR instr(o.NombreKey, ?2) > 0)"
            " ORDER BY g.Orden, o.Orden, o.IdMenuKey");
        s.bind(1, module).bind(2, foldKey(c.args().optionalText("Consulta").value_or(QString())));
        return sql::readAll(s);
    }
    c.args().unknownOption();
}

// ---- juvSetMenu ------------------------------------------------------------
Result juvSetMenu(Context& c)
{
    const QString option = c.args().option();
    const std::int64_t id = c.args().integer("IdTabla");
    if (option == QLatin1String("a")) {
        // Add an option (by its key) to the user's favourites; adding it twice keeps one.
        const QString user = c.args().text("IdUsuario");
        const QString userKey = foldKey(user);
        sql::Statement who = c.prepare("SELECT Administrador, Activo FROM Usuarios WHERE IdUsuarioKey = ?1");
        who.bind(1, userKey);
        if (!who.step() || who.integer(1) != 1)
            throw Error(QStringLiteral("El usuario '%1' no existe.").arg(user));
        static const QByteArray visible =
            QByteArrayLiteral("SELECT o.IdMenu, ") + kCanUse
            + " FROM MenuOpciones o JOIN Usuarios u ON u.IdUsuarioKey = ?2 WHERE o.IdTabla = ?1";
        sql::Statement s = c.prepare(visible.constData());
        s.bind(1, id).bind(2, userKey);
        if (!s.step())
            throw Error(QStringLiteral("La opción %1 no existe; no se agregó a Favoritos.").arg(id));
        if (s.integer(1) != 1)
            throw Error(QStringLiteral("No posee acceso a la opción %1; no se agregó a Favoritos.").arg(s.text(0)));
        sql::Statement add = c.prepare(
            "INSERT INTO MenuFavoritos (IdTabla, IdUsuarioKey, IdOpcion)"
            " SELECT ?3, ?1, ?2 WHERE NOT EXISTS (SELECT 1 FROM MenuFavoritos WHERE IdTabla = ?3)"
            " ON CONFLICT (IdUsuarioKey, IdOpcion) DO NOTHING");
        sql::Statement known = c.prepare(
            "SELECT 1 FROM MenuFavoritos WHERE IdUsuarioKey = ?1 AND IdOpcion = ?2");
        known.bind(1, userKey).bind(2, id);
        if (known.step())
            return {};
        for (int attempt = 0; attempt < 8; ++attempt) {
            add.bind(1, userKey).bind(2, id).bind(3, favouriteKey());
            add.run();
            if (sqlite3_changes(c.db()) == 1)
                return {};
            add.reset();
        }
        throw Error(QStringLiteral("No se pudo agregar la opción a Favoritos."));
    }
    if (option == QLatin1String("b")) {
        // Remove one favourite by its own key. Any other key (an option's, one
        // already removed) removes nothing. When the caller names the user, a
        // favourite of another user is refused.
        const std::optional<QString> user = c.args().optionalText("IdUsuario");
        if (user) {
            sql::Statement owner = c.prepare("SELECT IdUsuarioKey FROM MenuFavoritos WHERE IdTabla = ?1");
            owner.bind(1, id);
            if (owner.step() && owner.text(0) != foldKey(*user))
                throw Error(QStringLiteral("El favorito %1 no pertenece al usuario '%2'.").arg(id).arg(*user));
        }
        sql::Statement remove = c.prepare("DELETE FROM MenuFavoritos WHERE IdTabla = ?1");
        remove.bind(1, id);
        remove.run();
        return {};
    }
    c.args().unknownOption();
}

// ---- juvSetUsuarios ------------------------------------------------------
// '02': ERROR 0 when the current password is wrong (or the user unknown); else the
// new password's hash replaces the old one, a pending change is cleared, ERROR 1.
Result juvSetUsuarios(Context& c)
{
    if (c.args().option() != QLatin1String("02"))
        c.args().unknownOption();
    const QString userKey = key(c, "IDUSUARIO");
    const QString current = c.args().text("CLAVE");
    const QString next = c.args().text("NUEVA");
    sql::Statement s = c.prepare("SELECT Hash FROM UsuariosClaves WHERE IdUsuarioKey = ?1");
    s.bind(1, userKey);
    const bool found = s.step();
    const QString stored = found ? s.text(0) : QString();
    s.reset();
    if (!found) {
        c.passwords().verifyNothing(current);
        return oneRow({"ERROR"}, {0LL});
    }
    if (!c.passwords().verify(current, stored))
        return oneRow({"ERROR"}, {0LL});
    if (foldPassword(next).isEmpty())
        throw Error(QStringLiteral("La nueva clave no puede quedar vacía."));
    sql::Statement update =
        c.prepare("UPDATE UsuariosClaves SET Hash = ?2, Cambiada = ?3 WHERE IdUsuarioKey = ?1");
    update.bind(1, userKey).bind(2, c.passwords().hash(next)).bind(3, isoDateTime(QDateTime::currentDateTime()));
    update.run();
    sql::Statement clear = c.prepare("UPDATE Usuarios SET ResetPassword = 0 WHERE IdUsuarioKey = ?1");
    clear.bind(1, userKey);
    clear.run();
    return oneRow({"ERROR"}, {1LL});
}

} // namespace

void registerShell(ProcedureRegistry& r)
{
    r.add({"juvPermisos", Access::Read, {{"USUARIO", true}, {"IDMENU", true}, {"Especial"}}, juvPermisos});
    r.add({"juvGetCorrelativo", Access::Write, {{"TIPO", true}}, juvGetCorrelativo});
    r.add({"juvGetUsuarios", Access::Read,
           {{"Opcion", true}, {"IdUsuario"}, {"Contrasena"}, {"Modulo"}, {"Consulta"}}, juvGetUsuarios});
    r.add({"juvGetVersion", Access::Read, {{"IdModulo", true}, {"Version", true}}, juvGetVersion});
    r.add({"juvGetMenu", Access::Read,
           {{"Opcion", true}, {"IdModulo", true}, {"IdPadre"}, {"IdUsuario"}, {"Consulta"}}, juvGetMenu});
    r.add({"juvSetMenu", Access::Write, {{"Opcion", true}, {"IdUsuario"}, {"IdTabla", true}}, juvSetMenu});
    r.add({"juvSetUsuarios", Access::Write,
           {{"IDUSUARIO", true}, {"CLAVE", true}, {"NUEVA", true}, {"OPCION", true}}, juvSetUsuarios});
}

} // namespace companydb::procs
