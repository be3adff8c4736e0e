#pragma once

#include "Funciones.h"

#include "platform/db/Connection.h"
#include "platform/db/Statements.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>

namespace platform::ui {
class MultiCombo;
}

// The module's procedures that talk to the company database. Each opens the
// connection, sends one statement, reads the answer and closes the connection;
// a failed statement raises platform::db::DbError to the caller.

// The one connection of the program. It exists only between AbrirConexion and
// CerrarConexion; using it while absent raises DbError rather than ending the
// program.
class ConexionModulo {
public:
    platform::db::Connection* operator->() const;
    platform::db::Connection& operator*() const { return *operator->(); }
    explicit operator bool() const { return connection_ != nullptr; }
    platform::db::Connection* get() const { return connection_.get(); }
    void reset(std::unique_ptr<platform::db::Connection> connection = nullptr);

private:
    std::unique_ptr<platform::db::Connection> connection_;
};

extern ConexionModulo Conexion;

// Built once at login; report layouts read through the same string.
extern QString CadenaConexion;

// The connection string for a server (or a company file, an absolute path).
// The login's password comes from the environment variable ORVANTA_DB_PASSWORD
// when it is set and not empty.
QString ArmarCadenaConexion(const QString& Servidor);

// A new Conexion, opened with CadenaConexion; server-side cursor only for
// Cursor "S"; Timeout in seconds (0 = no limit). A failure is shown with
// MsgError and leaves Conexion unopened.
void AbrirConexion(const QString& Cursor, int Timeout);

// The same, but a failure raises the driver's DbError instead of showing it:
// for callers that go on to a statement and show what they catch, so a failed
// open reaches the user once, as the driver's message.
void AbrirConexionOFallar(const QString& Cursor, int Timeout);

// Closes and drops Conexion; never fails, also when nothing is open.
void CerrarConexion();

namespace detail {
// Opens Conexion and hands it to `usar`; the connection is closed after, also
// when something fails.
template <typename Uso>
auto EnConexion(Uso usar)
{
    struct Cierre {
        ~Cierre() { CerrarConexion(); }
    } cierre;
    AbrirConexionOFallar(QString(), 0);
    return usar(*Conexion);
}
} // namespace detail

// The statement pattern: opens Conexion, sends one statement, hands its answer
// to leer, closes the connection, also when something fails. Raises DbError,
// also when the connection cannot be opened.
template <typename Lector>
auto ConSentencia(const QString& sql, Lector leer)
{
    return detail::EnConexion([&](platform::db::Connection& conexion) {
        platform::db::Recordset rs = conexion.execute(sql);
        return leer(rs);
    });
}

// The same for a long answer: every row handed to `partes` while it is read.
inline void ConSentenciaEnPartes(const QString& sql, platform::db::RowStream& partes)
{
    detail::EnConexion([&](platform::db::Connection& conexion) { conexion.execute(sql, partes); });
}

// A field's text; Null gives an empty text.
QString TextoCampo(const platform::db::Recordset& rs, const QString& Campo);

// A statement answered with a text `Error`, for a user's action: true when the
// database accepted it; a refusal or a failure is shown with MsgError.
bool EjecutarConError(const QString& sql);
// The same for a statement built here: one that cannot be built (a value
// refused by numberValue) is shown like a refusal and nothing is sent.
bool EjecutarConError(const std::function<QString()>& sentencia);

// A statement that reads nothing back, for a user's action: building it (a
// value refused by numberValue) or running it may fail; the failure is shown
// with MsgError and the caller gets false, its form staying as it was.
bool EjecutarMostrando(const std::function<QString()>& sentencia);

// The same for a user's action: a failure is shown with MsgError and the
// caller gets false, its form staying as it was.
template <typename Lector>
bool ConSentenciaMostrando(const QString& sql, Lector leer)
{
    try {
        ConSentencia(sql, [&](platform::db::Recordset& rs) {
            leer(rs);
            return 0;
        });
        return true;
    } catch (const platform::db::DbError& e) {
        MsgError(e.message());
        return false;
    }
}

// Whether Usuario may use the option IdMenu. A refusal is shown unless Silencioso.
bool Permisos(const QString& IdMenu, const QString& Usuario, bool Silencioso, const QString& Especial);

// Next number of the series Tipo.
qint64 GetCorrelativo(const QString& Tipo);

// The database server's clock.
QDateTime FechaServidor();

// Value of a row of Parametros; empty when missing or Null.
QString GetParametro(const QString& Parametro);

// Fills a two-column drop-down (text; hidden code) from the answer to SQL,
// after an optional first row TextoTodos with code "0" (TipoCodigo "N") or "".
// A failure raises DbError with the drop-down left as it was.
void LlenarCombo(platform::ui::MultiCombo& Combo, const QString& CampoTexto, const QString& CampoCodigo,
                 const QString& SQL, bool ConTodos, const QString& TipoCodigo, const QString& TextoTodos);

// Fills an entry-type drop-down (`TipoPartida`; hidden `IdTipoPartida`) from
// ContaTiposPartidas, without a row for all types. A failure is shown with
// MsgError, the drop-down left as it was.
void LlenarTiposPartida(platform::ui::MultiCombo& Combo);
