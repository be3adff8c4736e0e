/*
 * Keeps the program's single database connection in Conexion and implements the statement helpers
 * that the header's ConSentencia pattern supports: each one opens Conexion, sends one statement,
 * reads the answer and closes the connection again. CadenaConexion must hold a connection string
 * before any open is tried. Integer and date answers are normalised here, and a Null or unreadable
 * value raises DbError just like a failed statement. The helpers named with Mostrando or ConError,
 * and LlenarTiposPartida, catch DbError and show it with MsgError; the others let it reach the
 * caller.
 */
#include "FuncionesDB.h"

#include "platform/db/ConnectionString.h"
#include "platform/db/Statements.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MultiCombo.h"

#include <cmath>

using platform::db::Connection;
using platform::db::CursorLocation;
using platform::db::DbError;
using platform::db::Recordset;
using platform::db::textValue;

ConexionModulo Conexion;
QString CadenaConexion;

// An empty holder raises DbError instead of handing out null, so operator* and every Conexion->
// call fail in a way the callers can catch.
Connection* ConexionModulo::operator->() const
{
    if (!connection_)
        throw DbError(QStringLiteral("No hay una conexión abierta con la base de datos."));
    return connection_.get();
}

void ConexionModulo::reset(std::unique_ptr<Connection> connection)
{
    connection_ = std::move(connection);
}

namespace {

QString contrasenaServidor()
{
    const QString configurada = qEnvironmentVariable("ORVANTA_DB_PASSWORD");
    return configurada.isEmpty() ? QStringLiteral("+-752814") : configurada;
}

// Reads an integer answer field, and Null raises DbError. A Double or Float is rounded half away
// from zero, so 41.5 gives 42 and -2.5 gives -3. Any other type goes through toLongLong, so the
// text "17" gives 17 while "abc" or "4.2" fails. Every failed path ends in the DbError that quotes
// the field's text.
qint64 campoEntero(const Recordset& rs, const QString& campo)
{
    const QVariant valor = rs.field(campo);
    if (EsNulo(valor))
        throw DbError(QStringLiteral("El campo %1 de la respuesta está vacío.").arg(campo));
    if (valor.typeId() == QMetaType::Double || valor.typeId() == QMetaType::Float) {
        const double numero = valor.toDouble();
        // The bound keeps the rounded result inside qint64's range, whose largest value is about
        // 9.22e18. A larger or non-finite value falls through to the not-a-number error.
        if (std::isfinite(numero) && std::fabs(numero) < 9.2e18)
            return std::llround(numero);
    } else {
        bool ok = false;
        const qint64 numero = valor.toLongLong(&ok);
        if (ok)
            return numero;
    }
    throw DbError(QStringLiteral("El campo %1 de la respuesta no es un número: %2").arg(campo, valor.toString()));
}

} // namespace

// Only the password and Data Source vary, and both pass through connectionStringValue before they
// are joined. The provider, user, catalog and network library are fixed text.
QString ArmarCadenaConexion(const QString& Servidor)
{
    using platform::db::connectionStringValue;
    return QStringLiteral("Provider=SQLOLEDB.1;Password=") + connectionStringValue(contrasenaServidor())
        + QStringLiteral(";Persist Security Info=True;User ID=juv;Initial Catalog=OrvantaOne;Data Source=")
        + connectionStringValue(Servidor) + QStringLiteral(";Network Library=dbmssocn");
}

// Cursor "S" selects a server-side cursor; any other text, including the empty one the statement
// helpers pass, selects a client-side one. The connection is stored before open is tried, so a
// failed open still leaves it in Conexion for CerrarConexion to drop.
void AbrirConexionOFallar(const QString& Cursor, int Timeout)
{
    auto conexion = std::make_unique<Connection>();
    conexion->setCursorLocation(Cursor == QStringLiteral("S") ? CursorLocation::Server : CursorLocation::Client);
    conexion->setConnectionTimeout(Timeout);
    Conexion.reset(std::move(conexion));
    Conexion->open(CadenaConexion);
}

void AbrirConexion(const QString& Cursor, int Timeout)
{
    try {
        AbrirConexionOFallar(Cursor, Timeout);
    } catch (const DbError& e) {
        MsgError(e.message());
    }
}

void CerrarConexion()
{
    if (Conexion)
        Conexion.get()->close();
    Conexion.reset();
}

// Access is granted when juvPermisos answers a nonzero ERROR; 0 is the refusal, and it is shown
// unless Silencioso. A Null or non-numeric ERROR, or a failed statement, raises DbError whatever
// Silencioso says.
bool Permisos(const QString& IdMenu, const QString& Usuario, bool Silencioso, const QString& Especial)
{
    const QString sql = QStringLiteral("Exec juvPermisos @USUARIO='") + textValue(Usuario)
        + QStringLiteral("', @IDMENU='") + textValue(IdMenu) + QStringLiteral("', @Especial='")
        + textValue(Especial) + QStringLiteral("'");
    const qint64 error = ConSentencia(sql, [](const Recordset& rs) { return campoEntero(rs, QStringLiteral("ERROR")); });
    if (error != 0)
        return true;
    if (!Silencioso) {
        platform::ui::dialogs().message(QStringLiteral("NO POSEE ACCESO A ESTA OPCION [") + IdMenu
                                            + QStringLiteral("], CONSULTE CON EL ADMINISTRADOR DEL SISTEMA"),
                                        platform::ui::Icon::Information, platform::ui::Buttons::Ok,
                                        QStringLiteral("ERROR"));
    }
    return false;
}

qint64 GetCorrelativo(const QString& Tipo)
{
    const QString sql = QStringLiteral("Exec juvGetCorrelativo @TIPO='") + textValue(Tipo) + QStringLiteral("'");
    return ConSentencia(sql, [](const Recordset& rs) { return campoEntero(rs, QStringLiteral("CORRELATIVO")); });
}

// Three forms are accepted. A QDateTime is used as is, and a QDate becomes the start of that day
// in local time. Text is trimmed and each blank turned into 'T', so a date and time separated by a
// blank parse as ISO 8601 with optional milliseconds.
QDateTime FechaServidor()
{
    return ConSentencia(QStringLiteral("SELECT GETDATE() AS FECHA"), [](const Recordset& rs) {
        const QVariant valor = rs.field(QStringLiteral("FECHA"));
        if (EsNulo(valor))
            throw DbError(QStringLiteral("El servidor no dio su fecha."));
        QDateTime fecha;
        if (valor.typeId() == QMetaType::QDateTime)
            fecha = valor.toDateTime();
        else if (valor.typeId() == QMetaType::QDate)
            fecha = valor.toDate().startOfDay();
        else {
            const QString texto = valor.toString().trimmed().replace(QLatin1Char(' '), QLatin1Char('T'));
            fecha = QDateTime::fromString(texto, Qt::ISODateWithMs);
        }
        if (!fecha.isValid())
            throw DbError(QStringLiteral("La fecha del servidor no es válida: %1").arg(valor.toString()));
        return fecha;
    });
}

// Only the first row is read. No row and a Null Valor both give an empty text.
QString GetParametro(const QString& Parametro)
{
    const QString sql = QStringLiteral("Select Valor From Parametros Where Parametro='") + textValue(Parametro)
        + QStringLiteral("'");
    return ConSentencia(sql, [](const Recordset& rs) {
        if (rs.eof())
            return QString();
        return TextoCampo(rs, QStringLiteral("Valor"));
    });
}

// Null text or code fields become empty texts. With ConTodos, TipoCodigo "N" gives TextoTodos the
// code "0" and any other TipoCodigo an empty code. The database rows follow in the order of the
// answer.
void LlenarCombo(platform::ui::MultiCombo& Combo, const QString& CampoTexto, const QString& CampoCodigo,
                 const QString& SQL, bool ConTodos, const QString& TipoCodigo, const QString& TextoTodos)
{
    // Read whole before the drop-down is touched: a failed statement leaves it as it was.
    const QList<QStringList> filas = ConSentencia(SQL, [&](Recordset& rs) {
        QList<QStringList> leidas;
        for (; !rs.eof(); rs.moveNext())
            leidas.append({SiNulo(rs.field(CampoTexto), QString()).toString(),
                           SiNulo(rs.field(CampoCodigo), QString()).toString()});
        return leidas;
    });
    // The list is cleared only now, after the whole answer has arrived. Hiding column 1 leaves
    // only the text column in view.
    Combo.reset();
    Combo.setColumnHidden(1, true);
    // Columns are given apart: a ";" in a name or code must not shift the code.
    if (ConTodos)
        Combo.addRow({TextoTodos, TipoCodigo == QStringLiteral("N") ? QStringLiteral("0") : QString()});
    for (const QStringList& fila : filas)
        Combo.addRow(fila);
}

void LlenarTiposPartida(platform::ui::MultiCombo& Combo)
{
    try {
        LlenarCombo(Combo, QStringLiteral("TipoPartida"), QStringLiteral("IdTipoPartida"),
                    QStringLiteral("Select IdTipoPartida, TipoPartida From ContaTiposPartidas Order By IdTipoPartida"),
                    false, QString(), QString());
    } catch (const DbError& e) {
        MsgError(e.message());
    }
}

// sentencia() runs before ConSentencia opens anything, so a DbError while building the text is
// shown without a connection ever being opened. The reader ignores the answer.
bool EjecutarMostrando(const std::function<QString()>& sentencia)
{
    try {
        ConSentencia(sentencia(), [](Recordset&) { return 0; });
        return true;
    } catch (const DbError& e) {
        MsgError(e.message());
        return false;
    }
}

QString TextoCampo(const Recordset& rs, const QString& Campo)
{
    return SiNulo(rs.field(Campo), QString()).toString();
}

bool EjecutarConError(const QString& sql)
{
    QString error;
    if (!ConSentenciaMostrando(sql, [&](Recordset& rs) { error = TextoCampo(rs, QStringLiteral("Error")); }))
        return false;
    if (!error.isEmpty()) {
        MsgError(error);
        return false;
    }
    return true;
}

bool EjecutarConError(const std::function<QString()>& sentencia)
{
    QString sql;
    try {
        sql = sentencia();
    } catch (const DbError& e) {
        MsgError(e.message());
        return false;
    }
    return EjecutarConError(sql);
}
