// Demo data of the journal: for each demo user, posted and draft entries dated
// in this year's open months, and two posted entries of last year, whose
// months are closed. Every draft is ready to post. The series "PACON" goes on
// after the last demo entry.

#include "companydb/Demo.h"
#include "companydb/Values.h"

#include <QDate>
#include <QDateTime>
#include <QHash>

namespace companydb::demo {

namespace {

struct Linea {
    const char* cuenta; // as the mask shows it
    const char* sucursal;
    const char* centro;
    const char* seccion;
    const char* debe;
    const char* haber;
};

struct Partida {
    int anoAtras;     // 0 this year, 1 last year
    double fraccion;  // this year: how far from the 1st of January to today
    int mes, dia;     // last year: the date
    const char* tipo;
    const char* usuario;
    bool contabilizada;
    const char* detalle;
    std::initializer_list<Linea> lineas;
};

const Partida kPartidas[] = {
    {1, 0, 1, 2, "APE", "admin", true, "Partida de apertura del ejercicio",
     {{"1-1-01-01-001", "", "", "", "25000", "0"},
      {"1-1-01-02-001", "", "", "", "350000", "0"},
      {"1-1-03-01-001", "", "", "", "180500", "0"},
      {"1-2-01-03-001", "", "", "", "45000", "0"},
      {"2-1-01-01-001", "", "", "", "0", "120500"},
      {"3-1-01-01-001", "", "", "", "0", "480000"}}},
    {1, 0, 11, 15, "DIA", "contador", true, "Venta al crédito, factura A-1187",
     {{"1-1-02-01-001", "", "", "", "5600", "0"},
      {"4-1-01-01-002", "CEN", "", "", "0", "5000"},
      {"2-1-02-01-001", "", "", "", "0", "600"}}},
    {0, 0.10, 0, 0, "DIA", "admin", true, "Ventas al contado de la semana, sala de ventas",
     {{"1-1-01-01-001", "", "", "", "11200", "0"},
      {"4-1-01-01-001", "CEN", "", "", "0", "10000"},
      {"2-1-02-01-001", "", "", "", "0", "1200"}}},
    {0, 0.25, 0, 0, "EGR", "admin", true, "Pago de energía eléctrica, cheque 10452",
     {{"6-2-02-01-001", "CEN", "ADM", "", "1850.75", "0"},
      {"1-1-01-02-001", "", "", "", "0", "1850.75"}}},
    {0, 0.40, 0, 0, "PLA", "contador", true, "Planilla de sueldos de la primera quincena",
     {{"6-1-01-01-001", "CEN", "VEN", "MOS", "8500", "0"},
      {"6-2-01-01-001", "CEN", "ADM", "", "12000", "0"},
      {"2-1-03-01-001", "", "", "", "0", "2480.50"},
      {"1-1-01-02-001", "", "", "", "0", "18019.50"}}},
    {0, 0.55, 0, 0, "ING", "auxiliar", true, "Cobro a clientes, depósito 88213",
     {{"1-1-01-02-002", "", "", "", "3390", "0"},
      {"1-1-02-01-001", "", "", "", "0", "3390"}}},
    {0, 0.70, 0, 0, "AJU", "admin", false, "Mermas de la sala de ventas de Escuintla según conteo físico",
     {{"5-1-01-02-002", "SUR", "", "", "412.30", "0"},
      {"1-1-03-01-001", "", "", "", "0", "412.30"}}},
    {0, 0.85, 0, 0, "DIA", "contador", false, "Combustible de los camiones de ventas en ruta",
     {{"6-1-02-01-001", "CEN", "VEN", "RUT", "560", "0"},
      {"1-1-04-01-001", "", "", "", "67.20", "0"},
      {"1-1-01-01-001", "", "", "", "0", "627.20"}}},
    {0, 1.0, 0, 0, "EGR", "auxiliar", false, "Compra de papelería para oficinas centrales",
     {{"6-2-02-02-001", "CEN", "ADM", "", "245", "0"},
      {"1-1-01-01-001", "", "", "", "0", "245"}}},
};

QVariant clave(const char* codigo)
{
    const QString key = foldKey(QString::fromUtf8(codigo));
    return key.isEmpty() ? QVariant() : QVariant(key);
}

} // namespace

void diario(DemoContext& demo)
{
    const QDate hoy = QDate::currentDate();
    const QDate enero(hoy.year(), 1, 1);
    QHash<QString, int> numeros; // type and year -> last printed number
    qlonglong id = 0;
    for (const Partida& p : kPartidas) {
        const QDate fecha = p.anoAtras == 0 ? enero.addDays(qint64((enero.daysTo(hoy)) * p.fraccion))
                                            : QDate(hoy.year() - p.anoAtras, p.mes, p.dia);
        const QString creada = isoDateTime(QDateTime(fecha, QTime(9, 12, 40)));
        const QString tipo = QString::fromLatin1(p.tipo);
        // Lines go in while the entry is a draft: a posted entry takes none.
        demo.run("INSERT INTO ContaDiario (IdDiario, IdTipoPartidaKey, Fecha, Detalle, IdUsuarioCrea, IdUsuarioCreaKey,"
                 " FechaCrea) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
                 {++id, clave(p.tipo), isoDate(fecha), QString::fromUtf8(p.detalle), QString::fromLatin1(p.usuario),
                  clave(p.usuario), creada});
        for (const Linea& l : p.lineas)
            demo.run("INSERT INTO ContaDiarioLineas (IdDiario, IdCuenta, IdSucursalKey, IdCentroCostoKey, IdSeccionKey,"
                     " Debe, Haber) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
                     {id, QString::fromLatin1(l.cuenta).remove(QLatin1Char('-')), clave(l.sucursal), clave(l.centro),
                      clave(l.seccion), qlonglong(amountFromText(QString::fromLatin1(l.debe))),
                      qlonglong(amountFromText(QString::fromLatin1(l.haber)))});
        if (p.contabilizada)
            demo.run("UPDATE ContaDiario SET Estado = 'C', Numero = ?2, IdUsuarioActualiza = 'admin',"
                     " FechaActualiza = ?3 WHERE IdDiario = ?1",
                     {id, ++numeros[tipo + QString::number(fecha.year())],
                      isoDateTime(QDateTime(fecha, QTime(16, 5, 12)))});
    }
    demo.run("INSERT INTO Correlativos (TipoKey, Tipo, Ultimo) VALUES (?1, 'PACON', ?2)"
             " ON CONFLICT (TipoKey) DO UPDATE SET Ultimo = MAX(Ultimo, excluded.Ultimo)",
             {foldKey(QStringLiteral("PACON")), id});
}

} // namespace companydb::demo
