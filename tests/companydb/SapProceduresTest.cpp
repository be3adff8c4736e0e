// SAP adjustments in the company database: the pending list valued from the
// stock and cost ledger on a worked example computed by hand, the lines of a
// movement, the account and cost-centre checks, the assignment and its
// refusals, and the transfer's log as the plain statement reads it.
#include "Fixture.h"

#include "companydb/Values.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <sqlite3.h>

using namespace companydb;
using namespace companydb::test;

namespace {

QString marzo(int dia) { return QDate(QDate::currentDate().year(), 3, dia).toString(Qt::ISODate); }

struct Mov {
    int tipo;
    int dia;
    const char* bodega;
    const char* cantidad;
    const char* costo; // nullptr: at the average
    const char* estado;
    const char* notas;
};

// Presentation 9001 only. By hand:
//  01 buy 10 @ 5.00                      -> 10 units, 50.00
//  03 surplus 4 @ 6.50 = 26.00           -> 14 units, 76.00
//  04 shortage 7: 7 * 76 / 14 = 38.00 at 76 / 14 = 5.4286 -> 7 units, 38.00
//  06 surplus 2 in B02 @ 9.60 = 19.20    (refused by SAP, listed again)
//  07 shortage 1 (accepted by SAP, no longer listed)
//  08 surplus 3, annulled (out of stock and costs, never listed)
const Mov kMovimientos[] = {
    {1, 1, "b01", "10", "5", "A", nullptr},
    {5, 3, "b01", "4", "6.5", "A", "Sobrante de conteo"},
    {6, 4, "b01", "7", nullptr, "A", nullptr},
    {5, 6, "b02", "2", "9.6", "A", "Cobán"},
    {6, 7, "b01", "1", nullptr, "A", nullptr},
    {5, 8, "b01", "3", "1", "N", nullptr},
};

class Sap : public CompanyDbTest {
protected:
    void SetUp() override
    {
        CompanyDbTest::SetUp();
        // Movements, pending costing rows and the log are emptied first, so the rows inserted
        // below are the only ones the procedures can see and every expected count holds.
        exec(db(), QStringLiteral("DELETE FROM InvMovimientos; DELETE FROM InvCosteoPendiente;"
                                  "DELETE FROM sapLogContabilizaciones;"));
        // One article with the single presentation 9001 to which every movement line is attached.
        exec(db(), QStringLiteral(
                       "INSERT INTO Articulos (IdArticuloKey, IdArticulo, Descripcion, DescripcionKey, IdTipoArticulo)"
                       " VALUES ('prueba', 'PRUEBA', 'Articulo de prueba', 'articulo de prueba', 1);"
                       "INSERT INTO Presentaciones (IdPresentacion, IdArticuloKey, Presentacion, PresentacionKey, Costo)"
                       " VALUES (9001, 'prueba', 'Unidad', 'unidad', 70000);"));
        // Each statement pair must run in this order: the line takes its IdMovimientoInv from
        // last_insert_rowid(), which is only the header's key while no other insert comes between
        // them.
        for (const Mov& m : kMovimientos) {
            // IdMovimiento receives the movement type and Numero is 100 plus the day, so the day-3
            // surplus is number 103; notes and unit cost become SQL NULL when the table leaves
            // them null.
            exec(db(), QStringLiteral("INSERT INTO InvMovimientos (IdMovimiento, Numero, Fecha, IdBodegaKey, IdUsuario,"
                                      " Notas, Estado) VALUES (%1, 100 + %2, '%3', '%4', 'contador', %5, '%6');"
                                      "INSERT INTO InvMovimientosLineas (IdMovimientoInv, IdPresentacion, Cantidad,"
                                      " CostoUnitario) VALUES (last_insert_rowid(), 9001, %7, %8)")
                           .arg(m.tipo)
                           .arg(m.dia)
                           .arg(marzo(m.dia), QLatin1String(m.bodega))
                           .arg(m.notas ? QStringLiteral("'%1'").arg(QString::fromUtf8(m.notas)) : QStringLiteral("NULL"))
                           .arg(QLatin1String(m.estado))
                           .arg(amountFromText(QString::fromLatin1(m.cantidad)))
                           .arg(m.costo ? QString::number(amountFromText(QString::fromLatin1(m.costo)))
                                        : QStringLiteral("NULL")));
            // After each insert the newest key is appended, so ids[i] is always the key of
            // kMovimientos[i]; the tests refer to movements only through these indices.
            ids.push_back(scalar(db(), QStringLiteral("SELECT max(IdMovimientoInv) FROM InvMovimientos")));
        }
        // The day-6 surplus (ids[3]) starts as refused ('R') with an account and a lowercase first
        // centre, and the day-7 shortage (ids[4]) as accepted ('C'); the other movements have no
        // SapAjustes row yet.
        exec(db(), QStringLiteral("INSERT INTO SapAjustes (IdMovimientoInv, Estado, IdCuentaSAP, sapCC1Key,"
                                  " IdUsuarioAsigna, FechaAsigna) VALUES (%1, 'R', '41050100', 'gt01-ven02', 'contador',"
                                  " '2020-01-01 00:00:00'), (%2, 'C', '51020100', NULL, 'contador', '2020-01-01 00:00:00')")
                       .arg(ids[3])
                       .arg(ids[4]));
    }

    // Only builds the procedure text and runs nothing; all four centre parameters are always sent,
    // and a missing entry in centros yields an empty string through QStringList::value. Each value
    // is passed through quoted.
    QString asignar(qlonglong movimiento, const QString& cuenta, const QStringList& centros)
    {
        QString sql = QStringLiteral("Exec juvSetAjustesSAP @Opcion=1, @idCuentaSap=") + quoted(cuenta);
        for (int i = 0; i < 4; ++i)
            sql += QStringLiteral(", @sapCC%1=").arg(i + 1) + quoted(centros.value(i));
        return sql + QStringLiteral(",@IdMovInv='%1'").arg(movimiento);
    }

    // Every assignment as one text.
    QString asignaciones()
    {
        // Each row becomes its nine columns joined by '|'; a NULL column reads back as an empty
        // field because sqlite3_column_text gives a null pointer for it. The refusal tests compare
        // this whole text before and after a call.
        QStringList filas;
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db().handle(),
                           "SELECT IdMovimientoInv, Estado, IdCuentaSAP, sapCC1Key, sapCC2Key, sapCC3Key, sapCC4Key,"
                           " IdUsuarioAsigna, FechaAsigna FROM SapAjustes ORDER BY IdMovimientoInv",
                           -1, &s, nullptr);
        while (sqlite3_step(s) == SQLITE_ROW) {
            QStringList f;
            for (int c = 0; c < 9; ++c)
                f << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, c)));
            filas << f.join(QLatin1Char('|'));
        }
        sqlite3_finalize(s);
        return filas.join(QLatin1Char('\n'));
    }

    // Keys of the inserted movements, filled by SetUp in the order of kMovimientos.
    std::vector<qlonglong> ids;
};

TEST_F(Sap, PendingListShowsPendingAndRefusedWithTheirLedgerValue)
{
    // Opcion=1 is the pending list; by the table it should keep the surplus, the shortage and the
    // refused one, and leave out the purchase, the accepted shortage and the annulled surplus.
    const Result r = run(QStringLiteral("Exec juvGetSAPAjustes @Opcion=1"));
    EXPECT_EQ(r.columns, (QStringList{"IdMovInv", "Descripcion", "Bodega", "Fecha", "Usuario", "Costo", "IdCuentaSAP",
                                      "sapcc1", "sapcc2", "sapcc3", "sapcc4", "Notas"}));
    // Rows are expected in movement order, and indice below picks the key from ids.
    ASSERT_EQ(r.rows.size(), 3);
    struct Fila {
        int indice;
        const char *tipo, *bodega;
        int dia;
        double valor;
        const char *cuenta, *cc1, *notas;
    };
    // Values follow the worked example: 4 times 6.50 gives 26.00, and 2 times 9.60 gives 19.20 for
    // the B02 surplus.
    const Fila esperadas[] = {
        {1, "Ajuste Positivo", "Bodega Central", 3, 26.00, "", "", "Sobrante de conteo"},
        {2, "Ajuste Negativo", "Bodega Central", 4, 38.00, "", "", ""},
        {3, "Ajuste Positivo", "Bodega Cobán", 6, 19.20, "41050100", "GT01-VEN02", "Cobán"},
    };
    for (int i = 0; i < 3; ++i) {
        const Fila& e = esperadas[i];
        EXPECT_EQ(field(r, i, "IdMovInv").toLongLong(), ids[std::size_t(e.indice)]) << i;
        EXPECT_EQ(field(r, i, "Descripcion").toString(), QString::fromUtf8(e.tipo)) << i;
        EXPECT_EQ(field(r, i, "Bodega").toString(), QString::fromUtf8(e.bodega)) << i;
        EXPECT_EQ(field(r, i, "Fecha").toString(), marzo(e.dia)) << i;
        EXPECT_EQ(field(r, i, "Usuario").toString(), QStringLiteral("contador")) << i;
        EXPECT_DOUBLE_EQ(field(r, i, "Costo").toDouble(), e.valor) << i;
        EXPECT_EQ(field(r, i, "IdCuentaSAP").toString(), QString::fromUtf8(e.cuenta)) << i;
        EXPECT_EQ(field(r, i, "sapcc1").toString(), QString::fromUtf8(e.cc1)) << i;
        // No adjustment row stores a second centre, so sapcc2 must come back as NULL rather than
        // as an empty string.
        EXPECT_TRUE(field(r, i, "sapcc2").isNull()) << i;
        EXPECT_EQ(field(r, i, "Notas").toString(), QString::fromUtf8(e.notas)) << i;
    }
}

TEST_F(Sap, LinesOfAShortageCarryTheAverageOfTheirMoment)
{
    // Opcion=2 returns the lines of one movement; ids[2] is the day-4 shortage of 7 units.
    const Result r = run(QStringLiteral("Exec juvGetSAPAjustes @Opcion=2, @IdMovInv='%1'").arg(ids[2]));
    EXPECT_EQ(r.columns, (QStringList{"IdPresentacion", "IdArticulo", "Descripcion", "Presentacion", "Numero_Lote",
                                      "Cantidad", "Costo", "tLinea"}));
    ASSERT_EQ(r.rows.size(), 1);
    EXPECT_EQ(field(r, 0, "IdPresentacion").toString(), QStringLiteral("9001"));
    EXPECT_EQ(field(r, 0, "IdArticulo").toString(), QStringLiteral("PRUEBA"));
    EXPECT_EQ(field(r, 0, "Presentacion").toString(), QStringLiteral("Unidad"));
    EXPECT_EQ(field(r, 0, "Numero_Lote").toString(), QString());
    EXPECT_DOUBLE_EQ(field(r, 0, "Cantidad").toDouble(), 7);
    // The unit cost is the average just before the shortage, 76 / 14 = 5.428571..., expected
    // rounded to four decimals, while the line total stays exactly 38.
    EXPECT_DOUBLE_EQ(field(r, 0, "Costo").toDouble(), 5.4286);
    EXPECT_DOUBLE_EQ(field(r, 0, "tLinea").toDouble(), 38);
    // An annulled movement has no cost in the ledger.
    const Result anulado = run(QStringLiteral("Exec juvGetSAPAjustes @Opcion=2, @IdMovInv='%1'").arg(ids[5]));
    ASSERT_EQ(anulado.rows.size(), 1);
    EXPECT_DOUBLE_EQ(field(anulado, 0, "Cantidad").toDouble(), 3);
    EXPECT_TRUE(field(anulado, 0, "tLinea").isNull());
    // An unknown movement key returns an empty result instead of an error.
    EXPECT_TRUE(run(QStringLiteral("Exec juvGetSAPAjustes @Opcion=2, @IdMovInv='999999'")).rows.isEmpty());
}

// One lookup case: the statement text, the single column it must return, and the expected name,
// where empty means not found.
struct Consulta {
    const char* texto;
    const char* columna;
    const char* valor;
};

class SapConsultas : public CompanyDbTest, public ::testing::WithParamInterface<Consulta> {};

// Each lookup answers exactly one row in one column, even when nothing matches, so callers can
// always read the name.
TEST_P(SapConsultas, AnswerTheNameOrNothing)
{
    const Consulta& c = GetParam();
    const Result r = run(QString::fromUtf8(c.texto));
    EXPECT_EQ(r.columns, QStringList{QString::fromLatin1(c.columna)});
    ASSERT_EQ(r.rows.size(), 1);
    EXPECT_EQ(field(r, 0, QString::fromLatin1(c.columna)).toString(), QString::fromUtf8(c.valor));
}

// The account is matched whole, so the seven-digit prefix finds nothing; centres are matched
// regardless of case and with a trailing space ignored; a value carrying doubled quotes is taken
// as text and finds nothing.
INSTANTIATE_TEST_SUITE_P(
    Tabla, SapConsultas,
    ::testing::Values(
        Consulta{"exec juvGetRevalorizaciones @Opcion=2, @sapCuenta='51020100'", "Cuenta", "Faltantes de inventario"},
        Consulta{"exec juvGetRevalorizaciones @Opcion=2, @sapCuenta='5102010'", "Cuenta", ""},
        Consulta{"exec juvGetRevalorizaciones @Opcion=2, @sapCuenta=''", "Cuenta", ""},
        Consulta{"exec juvGetRevalorizaciones @Opcion=3, @sapCC='GT01-VEN01'", "CentroCosto", "Ventas Bodega Central"},
        Consulta{"exec juvGetRevalorizaciones @Opcion=3, @sapCC='gt01-log01 '", "CentroCosto",
                 "Logística y Distribución"},
        Consulta{"exec juvGetRevalorizaciones @Opcion=3, @sapCC='GT01'", "CentroCosto", ""},
        Consulta{"exec juvGetRevalorizaciones @Opcion=3, @sapCC='x'' OR ''1''=''1'", "CentroCosto", ""}));

TEST_F(Sap, AnAssignmentStoresAccountCentresStateAndTime)
{
    // Taken at second resolution before the calls, so any FechaAsigna written by them compares >=
    // this text.
    const QString antes = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // Assigning ids[2] creates its adjustment row, and a successful assignment returns no columns.
    EXPECT_TRUE(run(asignar(ids[2], "51020100", {"gt01-log01", "", "GT01-ADM01", ""})).columns.isEmpty());
    // The refused one is assigned anew.
    run(asignar(ids[3], "41050100", {"GT01-VEN01"}));
    // Both the new row and the previously refused one must now be in state 'A' and dated by this
    // run, not by the 2020 date from SetUp.
    EXPECT_EQ(scalar(db(), QStringLiteral("SELECT count(*) FROM SapAjustes WHERE Estado = 'A' AND FechaAsigna >= '%1'")
                               .arg(antes)),
              2);
    // ids[2] is the lowest key in SapAjustes, so it is the first row; the centres are expected in
    // lower case, and the empty second and fourth centres read back as empty fields.
    const QString fila = asignaciones().split(QLatin1Char('\n')).value(0);
    EXPECT_TRUE(fila.startsWith(QStringLiteral("%1|A|51020100|gt01-log01||gt01-adm01|||").arg(ids[2])))
        << fila.toStdString();
    const Result r = run(QStringLiteral("Exec juvGetSAPAjustes @Opcion=1"));
    ASSERT_EQ(r.rows.size(), 1);
    // Only the day-3 surplus (ids[1]) stays pending, because the two other adjustments are now
    // assigned.
    EXPECT_EQ(field(r, 0, "IdMovInv").toLongLong(), ids[1]);
}

struct Rechazo {
    const char* caso;
    // Negative values map to key 999999 in the test body.
    int indice; // -1: a movement that does not exist
    const char* cuenta;
    const char* centros[4];
    const char* motivo;
};

class SapRechazos : public Sap, public ::testing::WithParamInterface<Rechazo> {};

// A refused call must leave every SapAjustes row unchanged, which is checked by comparing the full
// dump taken before the call.
TEST_P(SapRechazos, ARefusalSaysWhyAndChangesNothing)
{
    const Rechazo& c = GetParam();
    const QString antes = asignaciones();
    QStringList centros;
    for (const char* cc : c.centros)
        centros << QString::fromUtf8(cc);
    const qlonglong movimiento = c.indice < 0 ? 999999 : ids[std::size_t(c.indice)];
    const QString motivo = refusal(db(), asignar(movimiento, QString::fromUtf8(c.cuenta), centros));
    // %1 in the expected message is replaced by the movement key; messages without a placeholder
    // are compared as written.
    EXPECT_EQ(motivo, QString::fromUtf8(c.motivo).arg(movimiento)) << c.caso;
    EXPECT_EQ(asignaciones(), antes) << c.caso;
}

// The cases cover an unknown account, a blank account (a single space counts as none), an unknown
// third centre named by its position, an accepted adjustment, a purchase, an annulled movement and
// a missing movement.
INSTANTIATE_TEST_SUITE_P(
    Tabla, SapRechazos,
    ::testing::Values(
        Rechazo{"cuenta", 1, "99999999", {"", "", "", ""}, "La cuenta SAP '99999999' no existe."},
        Rechazo{"sin cuenta", 1, " ", {"", "", "", ""}, "La cuenta SAP es obligatoria."},
        Rechazo{"cc3", 3, "51020100", {"GT01-VEN01", "", "NOEXISTE", ""},
                "El centro de costo SAP 'NOEXISTE' (CC3) no existe."},
        Rechazo{"aceptado", 4, "51020100", {"", "", "", ""},
                "El movimiento %1 ya fue contabilizado en SAP; su cuenta y centros de costo ya no cambian."},
        Rechazo{"compra", 0, "51020100", {"", "", "", ""},
                "El movimiento %1 no es un ajuste de inventario que se contabilice en SAP."},
        Rechazo{"anulado", 5, "51020100", {"", "", "", ""},
                "El movimiento %1 está anulado; no se contabiliza en SAP."},
        Rechazo{"inexistente", -1, "51020100", {"", "", "", ""}, "El movimiento %1 no existe."}),
    [](const auto& info) { return std::string(info.param.caso) == "sin cuenta" ? std::string("sin_cuenta")
                                                                                 : std::string(info.param.caso); });

TEST_F(Sap, TheLogIsReadWholeAndNeverWritten)
{
    // The row is written through the fixture's exec, which bypasses the statement path under test.
    exec(db(), QStringLiteral("INSERT INTO sapLogContabilizaciones VALUES (%1, '2026-03-06 08:15:12',"
                              " 'Centro de costo bloqueado', 'interfaz.sap')")
                   .arg(ids[3]));
    const Result r = run(QStringLiteral("SELECT * FROM sapLogContabilizaciones"));
    EXPECT_EQ(r.columns, (QStringList{"IdMovInv", "FechaHora", "MensajeSAP", "Usuario"}));
    ASSERT_EQ(r.rows.size(), 1);
    EXPECT_EQ(field(r, 0, "MensajeSAP").toString(), QStringLiteral("Centro de costo bloqueado"));
    // The same table that plain SELECT reads whole must refuse an UPDATE sent through that
    // statement path.
    EXPECT_FALSE(refusal(db(), QStringLiteral("UPDATE sapLogContabilizaciones SET MensajeSAP='x' Where IdMovInv='1'"))
                     .isEmpty());
    // The refused update must have written nothing.
    EXPECT_EQ(scalar(db(), QStringLiteral("SELECT count(*) FROM sapLogContabilizaciones WHERE MensajeSAP = 'x'")), 0);
}

// The demo company: pending and refused adjustments and a log to show.
TEST(SapDemo, HasPendingAndRefusedAdjustmentsAndALog)
{
    QTemporaryDir dir;
    // The demo template is copied into a temporary directory, so the test opens only the copy and
    // the template itself is never written; the directory is removed when dir goes out of scope.
    const QString copia = dir.filePath(QStringLiteral("demo.sqlite"));
    ASSERT_TRUE(QFile::copy(demoTemplate(), copia));
    const std::unique_ptr<Database> db = Database::open(copia, fastOptions());
    const Result r = db->execute(QStringLiteral("Exec juvGetSAPAjustes @Opcion=1"));
    ASSERT_EQ(r.rows.size(), 3);
    // Exactly one of the three pending rows carries the refused account 41050100.
    EXPECT_EQ(column(r, QStringLiteral("IdCuentaSAP")).filter(QStringLiteral("41050100")).size(), 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_GT(field(r, i, "Costo").toDouble(), 0) << i;
    EXPECT_EQ(db->execute(QStringLiteral("SELECT * FROM sapLogContabilizaciones")).rows.size(), 2);
}

} // namespace
