// Journal entries for the worked examples, as the statements that enter and
// post them, and the one loop that sends them.
#pragma once

#include "companydb/CompanyDb.h"

#include <QList>
#include <QString>

#include <functional>

namespace testing_support {

struct LineaPrueba {
    QString cuenta;
    QString debe;  // "250.50"
    QString haber;
    QString sucursal = {}; // "" for none
    QString centro = {};
    QString seccion = {};
};

struct AsientoPrueba {
    int id;
    QString fecha; // "yyyy-MM-dd"
    QString detalle;
    QList<LineaPrueba> lineas = {};
    bool contabilizar = true;
    QString tipo = QStringLiteral("DIA");
};

// The header as the entry form saves it, by "admin": new ('01') or changed ('02').
inline QString sentenciaEncabezado(const AsientoPrueba& a, bool nueva = true)
{
    return QStringLiteral("Exec juvSetContaDiario @Opcion = '%1',@IdDiario = %2,@Fecha = '%3',"
                          "@IdUsuario = 'admin',@Detalle = '%4',@IdTipoPartida = '%5'")
        .arg(QLatin1String(nueva ? "01" : "02"))
        .arg(a.id)
        .arg(a.fecha, a.detalle, a.tipo);
}

// A line as the line dialog saves it: new ('03'), or line `tabla` changed ('04').
inline QString sentenciaLinea(int id, const LineaPrueba& l, qlonglong tabla = 0)
{
    return QStringLiteral("Exec juvSetContaDiario @Opcion='%1',@IdDiario=%2,@IdCuenta='%3',@IdSucursal='%4'"
                          ",@IdCentroCosto='%5',@IdSeccion='%6',@Debe=%7,@Haber=%8%9")
        .arg(QLatin1String(tabla ? "04" : "03"))
        .arg(id)
        .arg(l.cuenta, l.sucursal, l.centro, l.seccion, l.debe, l.haber,
             tabla ? QStringLiteral(",@IdTabla=%1").arg(tabla) : QString());
}

// Posting ('07') by "admin", answered with `Error`.
inline QString sentenciaContabilizar(int id)
{
    return QStringLiteral("Exec juvSetContaDiario @Opcion = '07', @IdDiario=%1,@IdUsuario='admin'").arg(id);
}

// A statement sent to the company (a handle's execute, a test's run).
using EnviarSentencia = std::function<companydb::Result(const QString&)>;

// What an answer says in `Error` (a refusal), or an empty text.
inline QString errorRespuesta(const companydb::Result& r)
{
    const qsizetype i = r.columns.indexOf(QStringLiteral("Error"));
    return i < 0 || r.rows.isEmpty() ? QString() : r.rows[0][i].toString();
}

// Enters the entries in the order given and posts those that are not drafts.
// Answers the first refusal as "id: message", or an empty text.
inline QString registrarAsientos(const QList<AsientoPrueba>& asientos, const EnviarSentencia& enviar)
{
    for (const AsientoPrueba& a : asientos) {
        enviar(sentenciaEncabezado(a));
        for (const LineaPrueba& l : a.lineas)
            enviar(sentenciaLinea(a.id, l));
        if (a.contabilizar) {
            const QString error = errorRespuesta(enviar(sentenciaContabilizar(a.id)));
            if (!error.isEmpty())
                return QStringLiteral("%1: %2").arg(a.id).arg(error);
        }
    }
    return {};
}

// Cents as the amount text a statement carries: 25050 -> "250.50".
inline QString montoPrueba(long long cents)
{
    const QString sign = cents < 0 ? QStringLiteral("-") : QString();
    const long long a = cents < 0 ? -cents : cents;
    return sign + QString::number(a / 100) + QLatin1Char('.') + QString::number(a % 100).rightJustified(2, QLatin1Char('0'));
}

} // namespace testing_support
