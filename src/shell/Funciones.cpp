/*
 * Holds the helpers every form shares: reading Null and numbers from database values, date texts
 * for statements and display, a comma-list lookup, key filters that edit a character code in
 * place, and profile file access for the workstation's connection list. It also has message boxes,
 * a statement viewer and account code formatting. leadingNumber serves both ValorNumerico and
 * FechaSQL, so its reading rules hold for both.
 */
#include "Funciones.h"

#include "platform/locale/AccountMask.h"
#include "platform/profile/Profile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Keys.h"

#include <QDate>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <charconv>

using platform::ui::Buttons;
using platform::ui::Icon;
using platform::ui::dialogs;

bool EsNulo(const QVariant& Valor)
{
    // An unset QVariant and one holding nullptr both count as Null.
    return !Valor.isValid() || Valor.typeId() == QMetaType::Nullptr;
}

namespace {

// The leading number of a text: blanks ignored, optional sign, digits with at
// most one decimal point; reading stops at the first other character.
double leadingNumber(const QString& text)
{
    // A sign is kept only before anything else and a second point ends reading. For " -12.5kg" the
    // kept text is "-12.5", giving -12.5; "1.2.3" gives 1.2; "abc" or a lone "-" has no digit and
    // gives 0.
    std::string digits;
    bool point = false;
    bool any = false;
    for (const QChar c : text) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t'))
            continue;
        if ((c == QLatin1Char('-') || c == QLatin1Char('+')) && digits.empty()) {
            digits += static_cast<char>(c.unicode());
            continue;
        }
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            digits += static_cast<char>(c.unicode());
            any = true;
            continue;
        }
        if (c == QLatin1Char('.') && !point) {
            digits += '.';
            point = true;
            continue;
        }
        break;
    }
    if (!any)
        return 0;
    // std::from_chars does not accept a leading '+', so it is skipped; a '-' is passed on.
    const char* first = digits.data() + (digits.front() == '+' ? 1 : 0);
    double value = 0;
    std::from_chars(first, digits.data() + digits.size(), value);
    return value;
}

} // namespace

double ValorNumerico(const QVariant& Valor)
{
    if (EsNulo(Valor))
        return 0;
    // Numeric variants convert directly, without the text path.
    switch (Valor.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return Valor.toDouble();
    case QMetaType::Bool:
        // A true Bool reads as -1.
        return Valor.toBool() ? -1 : 0; // True is -1 as a number
    default:
        break;
    }
    // Any other type goes through its text: "1,234.5" loses its comma and reads 1234.5.
    QString text = Valor.toString();
    text.remove(QLatin1Char(','));
    return leadingNumber(text);
}

QString FechaSQL(const QString& Fecha)
{
    static const std::array<const char*, 12> months = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                       "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    // Fixed positions are read: day at 0–1, month at 3–4, year at 6–9. The month goes through
    // leadingNumber and must come out a whole number from 1 to 12.
    const QString day = Fecha.mid(0, 2);
    const double monthNumber = leadingNumber(Fecha.mid(3, 2));
    const QString year = Fecha.mid(6, 4);
    QString month;
    const int m = static_cast<int>(monthNumber);
    if (monthNumber == m && m >= 1 && m <= 12)
        month = QString::fromLatin1(months[static_cast<size_t>(m - 1)]);

    // Valid only as a real date: a day of one or two digits, a four-digit year.
    bool dayOk = false;
    bool yearOk = false;
    const int d = day.trimmed().toInt(&dayOk);
    const int y = year.toInt(&yearOk);
    // The day may hold blanks, the year only digits; QDate then refuses impossible days, such as
    // the 31st of a 30-day month.
    const bool digitsOnly = std::all_of(year.begin(), year.end(), [](QChar c) { return c.isDigit(); })
        && std::all_of(day.begin(), day.end(), [](QChar c) { return c.isDigit() || c == QLatin1Char(' '); });
    if (month.isEmpty() || !dayOk || !yearOk || !digitsOnly || year.size() != 4
        || !QDate(y, m, d).isValid())
        return {};
    return day + QLatin1Char('-') + month + QLatin1Char('-') + year;
}

QString FechaCorta(const QDate& Fecha)
{
    // Fixed digits, never the system's locale: statements and printed ranges
    // read the same on every workstation.
    return Fecha.isValid() ? Fecha.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

bool ExisteEnLista(const QString& Lista, const QString& Valor)
{
    QString item;
    // Items are not trimmed, so " b" does not match "b". An empty Valor matches an empty item, as
    // in "a,,b", or an empty Lista.
    for (const QChar c : Lista) {
        if (c == QLatin1Char(',')) {
            if (item == Valor)
                return true;
            item.clear();
        } else {
            item += c;
        }
    }
    return item == Valor;
}

QVariant SiNulo(const QVariant& Valor, const QVariant& Defecto)
{
    return EsNulo(Valor) ? Defecto : Valor;
}

// SoloNumeros lets any number of points through; UnSoloPunto is the filter that swallows a second
// one.
void SoloNumeros(int& KeyAscii)
{
    const bool keep = (KeyAscii >= '0' && KeyAscii <= '9') || KeyAscii == '.'
        || KeyAscii == platform::ui::KeyBackspace || KeyAscii == platform::ui::KeyEscape
        || KeyAscii == platform::ui::KeyEnter;
    if (!keep)
        KeyAscii = 0;
}

void SoloEnteros(int& KeyAscii)
{
    if (!((KeyAscii >= '0' && KeyAscii <= '9') || KeyAscii == platform::ui::KeyBackspace))
        KeyAscii = 0;
}

void UnSoloPunto(const QString& Texto, int& KeyAscii)
{
    if (KeyAscii == '.' && Texto.contains(QLatin1Char('.')))
        KeyAscii = 0;
}

void Mayusculas(int& KeyAscii)
{
    // Minusculas applies the exact inverse of this mapping.
    if (KeyAscii >= 'a' && KeyAscii <= 'z')
        KeyAscii -= 32;
    else if (KeyAscii == 241)
        KeyAscii = 209;
}

void Minusculas(int& KeyAscii)
{
    if (KeyAscii >= 'A' && KeyAscii <= 'Z')
        KeyAscii += 32;
    else if (KeyAscii == 209)
        KeyAscii = 241;
}

void SeleccionarTexto() { platform::ui::selectFocusedText(); }

QString LeerINI(const QString& Archivo, const QString& Seccion, const QString& Clave,
                const QString& Defecto)
{
    return platform::profile::read(Archivo, Seccion, Clave, Defecto);
}

bool EscribirINI(const QString& Archivo, const QString& Seccion, const QString& Clave,
                 const QString& Valor, QString* Error)
{
    // The profile writer turns line breaks into blanks.
    return platform::profile::write(Archivo, Seccion, Clave, Valor, Error);
}

int NumeroConexiones(const QString& Archivo)
{
    // The file may be edited by hand: a huge value must neither overflow nor
    // make the lists read sections for ever.
    constexpr int Maximo = 10000;
    bool ok = false;
    const int n = LeerINI(Archivo, QStringLiteral("GENERAL"), QStringLiteral("CONEXIONES"), QStringLiteral("0"))
                      .trimmed()
                      .toInt(&ok);
    // For "abc", "-1" or "20000" the count is 0, the same as a file with no connections.
    return ok && n >= 0 && n <= Maximo ? n : 0;
}

QString ProblemaListaConexiones(const QString& archivo)
{
    const int conexiones = NumeroConexiones(archivo);
    // No file is a workstation without connections yet; a file must say how many it has.
    if (conexiones > 0 || !QFileInfo::exists(archivo))
        return {};
    // Only an existing file whose count read as 0 gets here: find tells apart a read error, a
    // missing key, a true 0 and a value NumeroConexiones refused.
    QString error;
    const std::optional<QString> valor =
        platform::profile::find(archivo, QStringLiteral("GENERAL"), QStringLiteral("CONEXIONES"), &error);
    if (!error.isEmpty())
        return error;
    if (!valor)
        return QStringLiteral("El archivo %1 no tiene una lista de conexiones que se pueda usar: falta la clave "
                              "CONEXIONES de la sección [GENERAL].")
            .arg(archivo);
    bool ok = false;
    // Only an explicit 0 passes; for "-5" or "abc" the message quotes the value as found.
    if (valor->trimmed().toInt(&ok) == 0 && ok)
        return {};
    return QStringLiteral("El archivo %1 no tiene una lista de conexiones que se pueda usar: CONEXIONES de la "
                          "sección [GENERAL] vale \"%2\", que no es un número de conexiones válido.")
        .arg(archivo, *valor);
}

void MsgError(const QString& Mensaje)
{
    dialogs().message(Mensaje, Icon::Information, Buttons::Ok, QStringLiteral("Error"));
}

void MsgInfo(const QString& Mensaje)
{
    dialogs().message(Mensaje, Icon::Information, Buttons::Ok, QStringLiteral("Info"));
}

void MostrarQuery(const QString& SQL)
{
    // The statement is shown as the input box's default text; for any other user the call does
    // nothing.
    if (IdUsuario == QStringLiteral("tezoqa") || IdUsuario == QStringLiteral("yop"))
        dialogs().input(QStringLiteral("Query"), QStringLiteral("Query"), SQL);
}

QString FormatoCuenta(const QString& Cuenta) { return FormatoCuentaMascara(ContaFormatoCuentas, Cuenta); }

QString FormatoCuentaMascara(const QString& mask, const QString& Cuenta)
{
    return platform::AccountMask(mask).lay(Cuenta, platform::AccountMask::Layout::Groups);
}

QString QuitarFormato(const QString& Cuenta)
{
    // Only these two separators go; blanks, dots and other characters stay.
    QString out = Cuenta;
    out.remove(QLatin1Char('-')).remove(QLatin1Char('_'));
    return out;
}
