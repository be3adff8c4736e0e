// Journal entries for the books' worked examples, as the statements that
// enter and post them.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace testing_support {

struct LineaPrueba {
    QString cuenta;
    QString debe;  // "250.50"
    QString haber;
};

struct AsientoPrueba {
    int id;
    QString fecha; // "yyyy-MM-dd"
    QString detalle;
    QList<LineaPrueba> lineas;
    bool contabilizar = true;
};

// The header of an entry of type "DIA" by "admin", its lines and, unless it is
// a draft, its posting (the last statement, answered with `Error`).
inline QStringList sentenciasAsiento(const AsientoPrueba& a)
{
    QStringList out{QStringLiteral("Exec juvSetContaDiario @Opcion = '01',@IdDiario = %1,@Fecha = '%2',"
                                   "@IdUsuario = 'admin',@Detalle = '%3',@IdTipoPartida = 'DIA'")
                        .arg(a.id)
                        .arg(a.fecha, a.detalle)};
    for (const LineaPrueba& l : a.lineas)
        out << QStringLiteral("Exec juvSetContaDiario @Opcion='03',@IdDiario=%1,@IdCuenta='%2',@IdSucursal=''"
                              ",@IdCentroCosto='',@IdSeccion='',@Debe=%3,@Haber=%4")
                   .arg(a.id)
                   .arg(l.cuenta, l.debe, l.haber);
    if (a.contabilizar)
        out << QStringLiteral("Exec juvSetContaDiario @Opcion = '07', @IdDiario=%1,@IdUsuario='admin'").arg(a.id);
    return out;
}

// Cents as the amount text a statement carries: 25050 -> "250.50".
inline QString montoPrueba(long long cents)
{
    const QString sign = cents < 0 ? QStringLiteral("-") : QString();
    const long long a = cents < 0 ? -cents : cents;
    return sign + QString::number(a / 100) + QLatin1Char('.') + QString::number(a % 100).rightJustified(2, QLatin1Char('0'));
}

} // namespace testing_support
