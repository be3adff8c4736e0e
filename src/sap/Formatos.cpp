/*
 * Turns database text into what the SAP grids show: numbers are rounded, grouped by thousands and
 * stripped of trailing zeros, and ISO dates are reordered to day/month/year. Text that cannot be
 * read passes through unchanged. A third helper right-aligns a grid column.
 */
#include "Formatos.h"

#include "platform/locale/Locale.h"
#include "platform/ui/Grid.h"

#include <QDate>

#include <cmath>

QString NumeroSinCeros(const QString& Valor, int decimales)
{
    bool numero = false;
    const double v = Valor.trimmed().toDouble(&numero);
    if (!numero || !std::isfinite(v))
        return Valor;
    QString entero, fraccion;
    platform::roundedDigits(v, decimales, entero, fraccion);
    while (fraccion.endsWith(QLatin1Char('0')))
        fraccion.chop(1);
    // Commas are inserted from the right, so earlier positions stay valid: "1234567" gets one at
    // 4, then at 1, giving "1,234,567".
    for (qsizetype i = entero.size() - 3; i > 0; i -= 3)
        entero.insert(i, QLatin1Char(','));
    QString texto = fraccion.isEmpty() ? entero : entero + QLatin1Char('.') + fraccion;
    // A negative that rounds to "0" shows no minus sign.
    if (v < 0 && texto != QLatin1String("0"))
        texto.prepend(QLatin1Char('-'));
    return texto;
}

QString FechaRejilla(const QString& Valor)
{
    const QDate fecha = QDate::fromString(Valor.left(10), Qt::ISODate);
    return fecha.isValid() ? fecha.toString(QStringLiteral("dd/MM/yyyy")) : Valor;
}

void AlinearNumeros(platform::ui::Grid& Rejilla, int Columna)
{
    Rejilla.setColumnAlignment(Columna, Qt::AlignRight | Qt::AlignVCenter);
}
