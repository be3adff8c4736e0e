/*
 * Shared pieces of the list and grid lookups: enabling and disabling the form a lookup returns to,
 * showing and reading back dates, writing picks into the hand-over targets, and asking for a
 * number. A static guarded pointer remembers the form a lookup disabled, so a later caller taking
 * the lookup over first re-enables it.
 */
#include "ConsultasComun.h"

#include "Consultas.h"

#include "platform/locale/Locale.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "shell/Funciones.h"

#include <QDate>
#include <QDateTime>
#include <QPointer>

namespace {

// The form the open lookup disabled. When another caller takes the lookup
// over, the first one must not stay disabled for good (a disabled window
// cannot even be closed).
QPointer<platform::ui::Form>& deshabilitado()
{
    // A QPointer, so a form that has been destroyed reads as null and is not touched.
    static QPointer<platform::ui::Form> form;
    return form;
}

void liberarAnterior(const platform::ui::Form* origen)
{
    // Only a form other than the current origin is re-enabled; the origin stays disabled, or is
    // left to returnToOrigin. The record is cleared either way.
    if (platform::ui::Form* anterior = deshabilitado().data(); anterior && anterior != origen)
        anterior->setEnabled(true);
    deshabilitado().clear();
}

} // namespace

void DeshabilitarOrigen()
{
    platform::ui::Form* origen = platform::ui::FormOrigen.data();
    // Release comes first: with A disabled and B now the origin, A is enabled again and B becomes
    // the remembered form.
    liberarAnterior(origen);
    if (!origen)
        return;
    deshabilitado() = origen;
    platform::ui::disable(*origen);
}

void RegresarAOrigen(QWidget* foco)
{
    liberarAnterior(platform::ui::FormOrigen.data());
    // Enabled again, the focus given as the keyboard gives it, and the form
    // spoken for again, as every lookup returns.
    platform::ui::returnToOrigin(foco);
}

QString FechaConsulta(const QVariant& valor)
{
    if (!valor.isValid() || valor.isNull())
        return QString();
    QDate fecha;
    // A QDate or QDateTime is used directly; any other value is read from its first 10 characters
    // as an ISO date, so a text of yyyy-MM-dd followed by a time still counts.
    if (valor.typeId() == QMetaType::QDate)
        fecha = valor.toDate();
    else if (valor.typeId() == QMetaType::QDateTime)
        fecha = valor.toDateTime().date();
    else
        fecha = QDate::fromString(valor.toString().left(10), Qt::ISODate);
    if (!fecha.isValid())
        return valor.toString();
    return platform::formatDate(fecha, QStringLiteral("dd-MMM-yyyy"));
}

QDate LeerFechaConsulta(const QString& texto)
{
    const QDate fecha = platform::parseDate(texto, QStringLiteral("dd-MMM-yyyy"));
    // The display format is tried first and ISO second, so a date that never went through
    // FechaConsulta is still read.
    return fecha.isValid() ? fecha : QDate::fromString(texto.left(10), Qt::ISODate);
}

void RetornarTagYTexto(const QString& codigo, const QString& texto)
{
    if (ControlRetorno) {
        AsignarTag(ControlRetorno, codigo);
        ControlRetorno->setText(texto);
    }
}

void RetornarTexto(const QString& texto)
{
    if (ControlRetorno)
        ControlRetorno->setText(texto);
}

void RetornarTexto2(const QString& texto)
{
    if (ControlRetorno2)
        ControlRetorno2->setProperty("text", texto);
}

void RetornarEtiqueta1(const QString& texto)
{
    if (EtiquetaRetorno1)
        EtiquetaRetorno1->setText(texto);
}

std::optional<QString> PedirNumero(const QString& prompt, const QString& titulo)
{
    const std::optional<QString> respuesta = platform::ui::dialogs().input(prompt, titulo, QStringLiteral("0"));
    try {
        if (respuesta) {
            // Used only as a test: a text that is not a number throws InvalidValue. The answer is
            // returned as typed, not converted.
            platform::numberToText(*respuesta);
            return respuesta;
        }
    } catch (const platform::InvalidValue&) {
    }
    // Reached both when the box was cancelled and when the answer is not a number.
    MsgError(QStringLiteral("No se recibio un valor numerico aceptable"));
    return std::nullopt;
}
