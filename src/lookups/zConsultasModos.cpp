// The return modes of the list lookup that record the pick in the database.
// Every mode first checks that its caller offers what it needs and that every
// value placed bare in the statement is a number (a code bare as it stands:
// digits only); only then is the statement sent. A refusal, whether the lookup's or the database's, is shown
// and keeps the dialog open with the caller untouched.

#include "zConsultas.h"

#include "Consultas.h"
#include "ConsultasOrigen.h"

#include "ConsultasComun.h"
#include "shell/Funciones.h"
#include "shell/FuncionesDB.h"
#include "shell/Globales.h"

#include <QRegularExpression>

#include <functional>

using platform::db::DbError;
using platform::db::numberValue;
using platform::db::textValue;
using platform::db::typedNumberValue;
using platform::ui::FormOrigen;

// The form that ESP3 and ESP4 write to. Being a QPointer, it reads as null once that form is
// destroyed, so destino then reports it missing instead of touching a dead form.
QPointer<platform::ui::Form> FormDestino;

namespace {

// A code sent bare: digits only, as they stand (a leading zero is kept).
QString entero(const QString& valor)
{
    // Compiled once and anchored at both ends, so the whole text must be digits. An empty value
    // fails, and so do "-5", "4.0" and " 42", while "0042" is sent as 0042. The throw happens
    // inside the statement builder, so nothing reaches the database.
    static const QRegularExpression digitos(QStringLiteral("^[0-9]+$"));
    if (!digitos.match(valor).hasMatch())
        throw DbError(QStringLiteral("El valor '%1' no es un número aceptable.").arg(valor));
    return valor;
}

// An identifier placed as a number: the value as ValorNumerico reads it
// (thousands commas removed, "1,000" is 1000), written as a plain number. It
// must name something: zero, or nothing to read, is refused.
QString identificador(const QString& valor)
{
    // Both "0" and unreadable text give 0 here, so both are refused.
    const double v = ValorNumerico(valor);
    if (v == 0)
        throw DbError(QStringLiteral("No se indicó el código."));
    return numberValue(v);
}

// The user id is escaped by textValue; every caller wraps it in single quotes itself.
QString usuario() { return textValue(IdUsuario); }

// Sends the statement armar builds; a statement that cannot be built (a value
// that is no number) is shown like a refusal. With conError the answer's
// `Error` is read, otherwise a refusal comes as a failure.
bool enviar(const std::function<QString()>& armar, bool conError)
{
    // Both take the builder rather than a finished string, so a DbError thrown by entero,
    // identificador or tagCitado while building is caught and shown there.
    return conError ? EjecutarConError(armar) : EjecutarMostrando(armar);
}

template <typename Interfaz>
Interfaz* ofrecido(platform::ui::Form* form, const QString& falta)
{
    // The cast is null both when the form is gone and when it does not offer the interface. Either
    // way the message is shown and null comes back, and every caller then returns false so the
    // dialog stays open.
    auto* i = dynamic_cast<Interfaz*>(form);
    if (!i)
        MsgError(falta);
    return i;
}

template <typename Interfaz>
Interfaz* origen(const QString& falta)
{
    // The message is the fixed prefix plus the caller's tail, e.g. "…no es el de un proveedor.".
    return ofrecido<Interfaz>(FormOrigen.data(), QStringLiteral("El formulario que abrió la consulta no ") + falta);
}

template <typename Interfaz>
Interfaz* destino()
{
    return ofrecido<Interfaz>(FormDestino.data(),
                              QStringLiteral("La consulta no recibió el formulario del artículo al que escribir."));
}

// Empty when the caller is gone, which entero, identificador and tagCitado all refuse.
QString tagOrigen() { return FormOrigen ? FormOrigen->Tag : QString(); }

// The purchase-order modes: the order number from column 1 of the caller's
// grid row (the dialog's Tag), the picked description into column `columna`.
struct CampoOrden {
    // The mode name as it is matched against the upper-cased TipoRetorno.
    const char* modo;
    // The literal sent as @Tag.
    const char* tag;
    // The name of the procedure parameter that receives the picked code.
    const char* parametro;
    // The column of the caller's grid that receives the picked description.
    int columna;
};

const CampoOrden kCamposOrden[] = {
    {"ESP1", "TR", "IdTransporte", 17}, {"ESP2", "BO", "IdBodega", 20}, {"ESP5", "AF", "IdAFiscal", 11},
    {"ESP6", "PAF", "IdPAF", 21},       {"ESP8", "TRL", "IdTransporte", 22}, {"ESP9", "GA", "IdAfiscal", 23},
    {"SEG37", "TVTA", "TipoVenta", 37},
};

bool registrarOrden(const CampoOrden& campo, const QString& tagDialogo, const QStringList& fila)
{
    // Only a caller offering OrigenGrilla can take these modes; any other caller is refused before
    // the row is checked.
    OrigenGrilla* origenGrilla = origen<OrigenGrilla>(QStringLiteral("tiene la grilla de la orden de compra."));
    if (!origenGrilla)
        return false;
    platform::ui::Grid& grilla = origenGrilla->vsData();
    bool esNumero = false;
    // The dialog's Tag is the caller's row index, e.g. "3" is row 3. Text such as "" or "abc"
    // fails toInt.
    const int r = tagDialogo.toInt(&esNumero);
    // The row must lie inside the caller's grid and the target column must exist, so that
    // textMatrix and setTextMatrix below stay in range.
    if (!esNumero || r < 0 || r >= grilla.rows() || campo.columna >= grilla.cols()) {
        MsgError(QStringLiteral("La fila '%1' no existe en la grilla del formulario que abrió la consulta.")
                     .arg(tagDialogo));
        return false;
    }
    const bool enviado = enviar(
        [&] {
            // The order number comes from column 1 of that caller row, and the picked code from
            // the first value of the pick. Both must be digits.
            return QStringLiteral("Exec juvSetOrdenesCompra @Opcion = 'Z'") + QStringLiteral(",@Numero=")
                + entero(grilla.textMatrix(r, 1)) + QStringLiteral(",@Tag='") + QLatin1String(campo.tag)
                + QStringLiteral("'") + QStringLiteral(",@") + QLatin1String(campo.parametro) + QStringLiteral("=")
                + entero(fila.value(0)) + QStringLiteral(",@IdUsuario='") + usuario() + QStringLiteral("'");
        },
        false);
    // The caller's cell is written only after the statement succeeds, so a refusal leaves the
    // caller untouched.
    if (!enviado)
        return false;
    // QStringList::value gives an empty string when the pick has fewer columns.
    grilla.setTextMatrix(r, campo.columna, fila.value(1));
    // Of the order modes, only SEG37 clears the global CargaInmediata.
    if (QLatin1String(campo.modo) == QLatin1String("SEG37"))
        CargaInmediata = false;
    return true;
}

using Modo = bool (*)(zConsultas& dialogo, const QStringList& fila);

// Sends nothing to the database: the first four values of the pick go straight to the article
// form.
bool esp3(zConsultas&, const QStringList& fila)
{
    DestinoArticulo* d = destino<DestinoArticulo>();
    if (!d)
        return false;
    d->PonerArticulo(fila.value(0), fila.value(1), fila.value(2), fila.value(3));
    return true;
}

bool esp4(zConsultas&, const QStringList& fila)
{
    DestinoExcepciones* d = destino<DestinoExcepciones>();
    if (!d)
        return false;
    // The regulated code is the destination form's Tag. FormDestino cannot be null here, because
    // the cast above succeeded.
    const QString regulado = FormDestino->Tag;
    if (!enviar(
            [&] {
                // @Tipo takes only the first character of the fourth value. identificador refuses
                // a destination Tag of "0" or empty.
                return QStringLiteral("Exec juvSetArtRegulados @Opcion = '02'") + QStringLiteral(",@IdCliente='")
                    + textValue(fila.value(0)) + QStringLiteral("'") + QStringLiteral(",@Tipo='")
                    + textValue(fila.value(3).left(1)) + QStringLiteral("'") + QStringLiteral(",@IdUsuario='")
                    + usuario() + QStringLiteral("'") + QStringLiteral(",@IdRegulado='") + identificador(regulado)
                    + QStringLiteral("'");
            },
            false))
        return false;
    // The exceptions list is reloaded only after the statement succeeds.
    d->CargarExcepciones();
    return true;
}

bool esp7(zConsultas& dialogo, const QStringList& fila)
{
    return enviar(
        [&] {
            // Takes the dialog's own Tag, not the caller's. The third value, the article type,
            // must be digits.
            return QStringLiteral("Exec juvSetAranceles @Opcion = '03', @IdArancel=") + identificador(dialogo.Tag)
                + QStringLiteral(",@IdArticulo='") + textValue(fila.value(0)) + QStringLiteral("', @IdTipoArticulo=")
                + entero(fila.value(2)) + QStringLiteral(",@IdUSuario='") + usuario() + QStringLiteral("'");
        },
        false);
}

bool esp10(zConsultas&, const QStringList& fila)
{
    OrigenProveedor* o = origen<OrigenProveedor>(QStringLiteral("es el de un proveedor."));
    if (!o)
        return false;
    if (!enviar(
            [&] {
                // The supplier id is quoted text; the expense code must be digits.
                return QStringLiteral("Exec juvSetProveedores @Opcion='07', @IdProveedor='") + textValue(o->IdProveedor())
                    + QStringLiteral("', @IdGasto=") + entero(fila.value(0));
            },
            false))
        return false;
    o->getGastosProv();
    return true;
}

bool esp11(zConsultas&, const QStringList& fila)
{
    OrigenProrrateo* o = origen<OrigenProrrateo>(QStringLiteral("es el de un prorrateo."));
    if (!o)
        return false;
    if (!enviar(
            [&] {
                // Sent with conError, so an Error in the answer refuses the pick. The caller's
                // Numero must be digits.
                return QStringLiteral("Exec juvSetProrrateos @Opcion='01', @IdProrrateo=") + entero(o->Numero())
                    + QStringLiteral(", @IdDua=") + entero(fila.value(0));
            },
            true))
        return false;
    // All five values of the pick are handed to the caller only once the link is recorded.
    o->PonerDua(fila.value(0), fila.value(1), fila.value(2), fila.value(3), fila.value(4));
    return true;
}

bool pra(zConsultas& dialogo, const QStringList& fila)
{
    return enviar(
        [&] {
            // Like esp7, but the dialog's Tag goes through entero, so "0" passes here while
            // identificador would refuse it.
            return QStringLiteral("Exec juvSetFormulas @Opcion='09', @IdFormula=") + entero(dialogo.Tag)
                + QStringLiteral(",@IdArticulo='") + textValue(fila.value(0)) + QStringLiteral("',@IdTipoArticulo=")
                + entero(fila.value(2)) + QStringLiteral(",@IdUsuario='") + usuario() + QStringLiteral("'");
        },
        true);
}

bool esp12(zConsultas&, const QStringList& fila)
{
    OrigenVentasDV* o = origen<OrigenVentasDV>(QStringLiteral("es el de un grupo de descripción."));
    if (!o)
        return false;
    if (!enviar(
            [&] {
                // The group is the caller's Tag, which must be digits.
                return QStringLiteral("Exec juvSetVentasDV @Opcion='03', @IdGrupoDescripcion=") + entero(tagOrigen())
                    + QStringLiteral(", @IdCliente='") + textValue(fila.value(0)) + QStringLiteral("',@IdUsuario='")
                    + usuario() + QStringLiteral("'");
            },
            true))
        return false;
    o->getDataDVCte();
    return true;
}

// The caller's Tag between quotes: it must name something.
QString tagCitado()
{
    // The check uses trimmed text, so a Tag of spaces only is refused, but the Tag is quoted as it
    // stands. Called inside a builder, so the throw stops the statement before it is sent.
    if (tagOrigen().trimmed().isEmpty())
        throw DbError(QStringLiteral("El formulario que abrió la consulta no indicó el código al que agregar."));
    return textValue(tagOrigen());
}

bool esp13(zConsultas&, const QStringList& fila)
{
    return enviar(
        [&] {
            // Same procedure as esp14 with option 03; here the caller's Tag is sent as @IdBo.
            return QStringLiteral("Exec juvSetVendedores @Opcion='03', @IdBo='") + tagCitado()
                + QStringLiteral("', @IdVendedor='") + textValue(fila.value(0)) + QStringLiteral("',@IdUsuario='")
                + usuario() + QStringLiteral("'");
        },
        false);
}

bool esp14(zConsultas&, const QStringList& fila)
{
    return enviar(
        [&] {
            // Option 07, with the caller's Tag sent as @IdCliente.
            return QStringLiteral("Exec juvSetVendedores @Opcion='07', @IdCliente='") + tagCitado()
                + QStringLiteral("', @IdVendedor='") + textValue(fila.value(0)) + QStringLiteral("',@IdUsuario='")
                + usuario() + QStringLiteral("'");
        },
        false);
}

bool m32(zConsultas&, const QStringList& fila)
{
    return enviar(
        [&] {
            // The caller's Tag is the distribution-centre number and must be digits; the picked
            // series is sent quoted.
            return QStringLiteral("Exec juvSetDespachosCD @Opcion='03', @IdCD=") + entero(tagOrigen())
                + QStringLiteral(", @Serie='") + textValue(fila.value(0)) + QStringLiteral("'");
        },
        false);
}

bool almacen(const char* opcion, const char* parametro, const QStringList& fila)
{
    return enviar(
        [&] {
            // Shared by modes 35, 36 and 37. For example, m36 builds "@Opcion='08',
            // @IdAlmacen=<caller Tag>, @IdOperario='<picked code>'".
            return QStringLiteral("Exec juvSetWmsAlmacenes @Opcion='") + QLatin1String(opcion)
                + QStringLiteral("', @IdAlmacen=") + entero(tagOrigen()) + QStringLiteral(", @")
                + QLatin1String(parametro) + QStringLiteral("='") + textValue(fila.value(0))
                + QStringLiteral("', @IdUsuario='") + usuario() + QStringLiteral("'");
        },
        false);
}

bool m35(zConsultas&, const QStringList& fila) { return almacen("03", "IdBodega", fila); }
bool m36(zConsultas&, const QStringList& fila) { return almacen("08", "IdOperario", fila); }
bool m37(zConsultas&, const QStringList& fila) { return almacen("09", "IdAdministrador", fila); }

bool atp(zConsultas&, const QStringList& fila)
{
    return enviar(
        [&] {
            // The quota is the caller's Tag through identificador, so "0" or empty is refused.
            return QStringLiteral("Exec juvSetArticulosCuotas @Opcion='03', @IdArticulo='") + textValue(fila.value(0))
                + QStringLiteral("', @IdTipoArticulo=") + entero(fila.value(2)) + QStringLiteral(", @IdUsuario='")
                + usuario() + QStringLiteral("', @IdCuota=") + identificador(tagOrigen());
        },
        true);
}

bool esp15(zConsultas& dialogo, const QStringList&)
{
    // Asks for the margin before anything is sent, and the picked row is not used at all.
    // Cancelling the input returns false and keeps the dialog open.
    const std::optional<QString> margen =
        PedirNumero(QStringLiteral("Ingrese % de Margen"), QStringLiteral("% Margen"));
    if (!margen)
        return false;
    // The client is the caption the caller put in Param1.
    const QString cliente = dialogo.Param1->text();
    return enviar(
        [&] {
            return QStringLiteral("Exec juvSetClienteInterno @Opcion='03', @IdCliente='") + textValue(cliente)
                + QStringLiteral("', @Margen=") + typedNumberValue(*margen) + QStringLiteral(",@IdUsuario='") + usuario()
                + QStringLiteral("'");
        },
        false);
}

// Matched against the upper-cased mode. The numeric names "32" and "35" to "37" are matched as
// text.
const std::pair<const char*, Modo> kModos[] = {
    {"ESP3", esp3},   {"ESP4", esp4}, {"ESP7", esp7}, {"ESP10", esp10}, {"ESP11", esp11}, {"PRA", pra},
    {"ESP12", esp12}, {"ESP13", esp13}, {"ESP14", esp14}, {"32", m32}, {"35", m35},     {"36", m36},
    {"37", m37},      {"ATP", atp},   {"ESP15", esp15},
};

} // namespace

// Looks in the order-field table first, then in kModos, comparing the name exactly as passed.
bool EsModoRegistro(const QString& modo)
{
    for (const CampoOrden& c : kCamposOrden)
        if (modo == QLatin1String(c.modo))
            return true;
    for (const auto& [nombre, fn] : kModos)
        if (modo == QLatin1String(nombre))
            return true;
    return false;
}

bool zConsultas::RetornoRegistro(const QStringList& fila)
{
    // Upper-cased, so "esp3" selects ESP3. The order-field table is searched before kModos.
    const QString modo = TipoRetorno.toUpper();
    for (const CampoOrden& c : kCamposOrden)
        if (modo == QLatin1String(c.modo))
            return registrarOrden(c, Tag, fila);
    for (const auto& [nombre, fn] : kModos)
        if (modo == QLatin1String(nombre))
            return fn(*this, fila);
    // A mode found in neither table records nothing and returns true, so the dialog closes.
    return true;
}
