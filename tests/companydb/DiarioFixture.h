#pragma once

// Journal entry tests: the statements as the entry form and the line dialog
// send them, and the company's posted totals as kept and as recounted.
#include "Fixture.h"

#include <QDate>
#include <gtest/gtest.h>

#include <utility>

namespace companydb::test {

// "{Y}" is this year, "{Y-1}" last year, "{Y+5}" a year without a period.
inline QString conAno(const char* text)
{
    const int y = QDate::currentDate().year();
    return QString::fromUtf8(text)
        .replace(QLatin1String("{Y-1}"), QString::number(y - 1))
        .replace(QLatin1String("{Y+5}"), QString::number(y + 5))
        .replace(QLatin1String("{Y}"), QString::number(y));
}

// The header as the entry form saves it.
inline QString encabezado(const char* opcion, int id, const char* fecha, const char* usuario, const char* detalle,
                   const char* tipo)
{
    return conAno("Exec juvSetContaDiario @Opcion = '%1',@IdDiario = %2,@Fecha = '%3',@IdUsuario = '%4'"
                  ",@Detalle = '%5',@IdTipoPartida = '%6'")
        .arg(QLatin1String(opcion))
        .arg(id)
        .arg(conAno(fecha), QLatin1String(usuario), QString::fromUtf8(detalle), QLatin1String(tipo));
}

// A new line as the line dialog saves it.
inline QString linea(int id, const char* cuenta, const char* sucursal, const char* centro, const char* seccion,
              const char* debe, const char* haber)
{
    return QStringLiteral("Exec juvSetContaDiario @Opcion='03',@IdDiario=%1,@IdCuenta='%2',@IdSucursal='%3'"
                          ",@IdCentroCosto='%4',@IdSeccion='%5',@Debe=%6,@Haber=%7")
        .arg(id)
        .arg(QLatin1String(cuenta), QLatin1String(sucursal), QLatin1String(centro), QLatin1String(seccion),
             QLatin1String(debe), QLatin1String(haber));
}

inline QString contabilizar(int id, const char* usuario = "admin")
{
    return QStringLiteral("Exec juvSetContaDiario @Opcion = '07', @IdDiario=%1,@IdUsuario='%2'")
        .arg(id)
        .arg(QLatin1String(usuario));
}

// The company's posted debits and credits (ten-thousandths): as the company
// keeps them, and as a full recount of its posted lines gives them.
using Totales = std::pair<qlonglong, qlonglong>;

inline Totales guardados(Database& db)
{
    return {scalar(db, "SELECT Debe FROM ContaDiarioTotales"), scalar(db, "SELECT Haber FROM ContaDiarioTotales")};
}

inline Totales recontados(Database& db)
{
    const QLatin1String contabilizadas(
        " FROM ContaDiarioLineas l JOIN ContaDiario d ON d.IdDiario = l.IdDiario WHERE d.Estado = 'C'");
    return {scalar(db, QLatin1String("SELECT IFNULL(sum(l.Debe), 0)") + contabilizadas),
            scalar(db, QLatin1String("SELECT IFNULL(sum(l.Haber), 0)") + contabilizadas)};
}

class Diario : public CompanyDbTest {
protected:
    QString errorOf(const QString& statement) { return field(run(statement), 0, QStringLiteral("Error")).toString(); }
    QString estado(int id)
    {
        const Result r = run(QStringLiteral("Exec juvGetContaDiario @Opcion='01', @IdUsuario='admin'"));
        for (int i = 0; i < r.rows.size(); ++i)
            if (field(r, i, QStringLiteral("IdDiario")).toLongLong() == id)
                return field(r, i, QStringLiteral("Estado")).toString();
        return QStringLiteral("(no está)");
    }
};

} // namespace companydb::test
