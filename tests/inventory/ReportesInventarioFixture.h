#pragma once

// The inventory report forms' tests: a fresh demo company with the worked
// example of one article in two presentations, and what their pages show.
#include "reports/LibrosFixture.h"

#include "inventory/arInventario.h"
#include "inventory/arRep_DetMov3.h"
#include "inventory/arRep_Inventario00.h"
#include "inventory/arRep_Inventario03.h"
#include "inventory/arRep_Inventario04.h"
#include "inventory/arRep_InventarioFiscal.h"
#include "inventory/frmRep_Inventario.h"
#include "inventory/drRep_Kardex_A.h"
#include "inventory/frmRep_Kardex.h"
#include "lookups/Consultas.h"
#include "inventory/frmRep_InventarioCosteado.h"
#include "inventory/frmSys_Bodegas.h"
#include "inventory/frmMov_ContaInventario.h"
#include "inventory/frmRep_MovInvCon.h"

#include "platform/reportkit/Format.h"
#include "platform/reportkit/Preview.h"
#include "platform/reportkit/Xls.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QLabel>
#include <QProgressBar>
#include <QTest>

#include <gtest/gtest.h>

// The background fills of a band, in print order.
inline QList<QRgb> fondos(const platform::reportkit::Document& d, const QString& banda)
{
    QList<QRgb> out;
    for (const auto& page : d.pages)
        for (const platform::reportkit::PageItem& item : page.items)
            if (item.kind == platform::reportkit::PageItem::Kind::Fill && d.sectionName(item) == banda)
                out.append(item.color);
    return out;
}

// White, silver, white ... for `n` rows.
inline QList<QRgb> bandas(qsizetype n)
{
    QList<QRgb> out;
    for (qsizetype i = 0; i < n; ++i)
        out.append(i % 2 == 0 ? qRgb(0xFF, 0xFF, 0xFF) : qRgb(0xC0, 0xC0, 0xC0));
    return out;
}

inline QString ddmmyyyy(const QDate& d) { return d.toString(QStringLiteral("dd-MM-yyyy")); }

class ReportesInventario : public LibrosTest {
protected:
    void SetUp() override
    {
        LibrosTest::SetUp();
        RegistrarInventario();
    }

    // Article PRUEBA with two presentations, in warehouse B01 in March 2040 (or
    // of the year given): 9001 buys 10 at 5.00 on the 1st and 30 at 6.00 on the
    // 5th (40 worth 230.00, 5.75 each) and sells 12 on the 10th at 5.75 = 69.00,
    // leaving 28 worth 161.00; 9002 buys 4 at 2.50 on the 2nd: 10.00. Total 171.00.
    void ejemplo(int anio = 2040)
    {
        sql("INSERT INTO Articulos (IdArticuloKey, IdArticulo, Descripcion, DescripcionKey, IdTipoArticulo)"
            " VALUES ('prueba', 'PRUEBA', 'Articulo de prueba', 'articulo de prueba', 1);"
            "INSERT INTO Presentaciones (IdPresentacion, IdArticuloKey, Presentacion, PresentacionKey)"
            " VALUES (9001, 'prueba', 'Unidad', 'unidad'), (9002, 'prueba', 'Caja', 'caja');");
        struct Mov {
            int tipo, numero, dia, presentacion;
            const char *cantidad, *costo;
        };
        const Mov movimientos[] = {{1, 9001, 1, 9001, "100000", "50000"},
                                   {1, 9002, 5, 9001, "300000", "60000"},
                                   {2, 9001, 10, 9001, "120000", "NULL"},
                                   {1, 9003, 2, 9002, "40000", "25000"}};
        for (const Mov& m : movimientos)
            sql(QStringLiteral("INSERT INTO InvMovimientos (IdMovimiento, Numero, Fecha, IdBodegaKey, IdUsuario)"
                               " VALUES (%1, %2, '%7-03-%3', 'b01', 'admin');"
                               "INSERT INTO InvMovimientosLineas (IdMovimientoInv, IdPresentacion, Cantidad,"
                               " CostoUnitario) VALUES (last_insert_rowid(), %4, %5, %6)")
                    .arg(m.tipo)
                    .arg(m.numero)
                    .arg(m.dia, 2, 10, QLatin1Char('0'))
                    .arg(m.presentacion)
                    .arg(QLatin1String(m.cantidad), QLatin1String(m.costo))
                    .arg(anio)
                    .toUtf8());
    }

    // The kardex form shown for an article over a range of dates.
    frmRep_Kardex& kardex(const QString& articulo, const QDate& desde, const QDate& hasta)
    {
        frmRep_Kardex& f = platform::ui::form<frmRep_Kardex>();
        f.Show();
        f.IDArticulo->setText(articulo);
        f.fInicial->setDate(desde);
        f.fFinal->setDate(hasta);
        return f;
    }

    frmRep_InventarioCosteado& inventario(const QDate& fecha)
    {
        frmRep_InventarioCosteado& f = platform::ui::form<frmRep_InventarioCosteado>();
        f.Show();
        f.Fecha->setDate(fecha);
        f.cInicial->setText(QStringLiteral("PRUEBA"));
        f.cFinal->setText(QStringLiteral("prueba"));
        return f;
    }
};
