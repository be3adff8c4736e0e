// The kardex form on a fresh demo company: its checks, statement, preview and
// export; and the code boxes of the inventory report forms, each opening the
// list lookup for itself.
#include "ReportesInventarioFixture.h"

#include "lookups/zConsultas.h"

using namespace platform::ui;
using platform::reportkit::Document;

TEST_F(ReportesInventario, KardexOptionOpensWithTodayAndItsNotes)
{
    // Opens the kardex through menu option ZR08.
    frmRep_Kardex* abierto = abrirDesdeMenu<frmRep_Kardex>(QStringLiteral("ZR08"));
    ASSERT_NE(abierto, nullptr);
    frmRep_Kardex& f = *abierto;
    EXPECT_EQ(f.fInicial->date(), QDate::currentDate());
    EXPECT_EQ(f.fFinal->date(), QDate::currentDate());
    // Both dates start at today and display as dd-MMM-yyyy. The warehouse code is limited to five
    // characters.
    EXPECT_EQ(f.fInicial->displayFormat(), QStringLiteral("dd-MMM-yyyy"));
    EXPECT_EQ(f.IDBodega->maxLength(), 5);
    EXPECT_EQ(f.IDBodega->toolTip(), QStringLiteral("Doble click para seleccionar bodega"));
    const QStringList textos = textosOrdenados(f);
    // Containment is checked, so the order and any extra texts do not matter. Each entry is
    // prefixed by its kind: label, button or title.
    for (const char* t : {"label:** DEJAR LA PRESENTACION EN BLANCO EQUIVALE A TODAS LAS PRESENTACIONES",
                          "label:** DEJAR LA BODEGA EN BLANCO EQUIVALE A TODAS LAS BODEGAS",
                          "label:** DEJAR EL LOTE EN BLANCO EQUIVALE A TODOS LOS LOTES", "label:ARTICULO:",
                          "label:PRESENTACION:", "label:BODEGA:", "label:LOTE:", "label:DEL:", "label:AL:",
                          "button:Imprimir", "button:Excel", "button:Salida", "title:Kardex"})
        EXPECT_TRUE(textos.contains(QLatin1String(t))) << t;
    salirAlMenu(f);
}

TEST_F(ReportesInventario, KardexChecksFillOrEmptyTheBoxes)
{
    // Seeds the example article, presentations and movements. The lot below is added for the
    // article's lower-case key.
    ejemplo();
    sql("INSERT INTO Lotes (IdLote, IdArticuloKey, NumeroLote, NumeroLoteKey) VALUES (7001, 'prueba', 'L-01', 'l-01')");
    // The name of B01 is read with option 'C' rather than written in the test; a "*" in a case
    // stands for it.
    const QString b01 = direct(QStringLiteral("Exec juvGetBodegas @OPCION='C', @IDBODEGA = 'B01'")).rows[0][0].toString();
    struct Caso {
        const char *articulo, *bodega, *lote;
        const char *codigo, *descripcion, *idBodega, *bodegaNombre, *loteTexto, *loteTag;
    };
    // A found warehouse keeps the code as typed, lower-case "b01". An unknown article or warehouse
    // empties its boxes. A lot not found, or checked against an unknown article, is emptied with
    // tag 0.
    const Caso casos[] = {
        {"PRUEBA", "b01", "L-01", "PRUEBA", "Articulo de prueba", "b01", "*", "L-01", "7001"},
        {"NOEXISTE", "ZZZ", "L-01", "", "", "", "", "", "0"},
        {"PRUEBA", "", "L-99", "PRUEBA", "Articulo de prueba", "", "", "", "0"},
    };
    frmRep_Kardex& f = form<frmRep_Kardex>();
    for (const Caso& c : casos) {
        f.IDArticulo->setText(QLatin1String(c.articulo));
        f.IDBodega->setText(QLatin1String(c.bodega));
        f.IdLote->setText(QLatin1String(c.lote));
        // The checks run lot, then warehouse, then article, the same order in every case.
        f.ChequearLote();
        f.ChequearBodega();
        f.ChequearArticulo();
        EXPECT_EQ(f.IDArticulo->text(), QLatin1String(c.codigo)) << c.articulo;
        EXPECT_EQ(f.Descripcion->text(), QLatin1String(c.descripcion)) << c.articulo;
        EXPECT_EQ(f.IDBodega->text(), QLatin1String(c.idBodega)) << c.bodega;
        EXPECT_EQ(f.Bodega->text(), QLatin1String(c.bodegaNombre) == QLatin1String("*") ? b01 : QLatin1String(c.bodegaNombre))
            << c.bodega;
        EXPECT_EQ(f.IdLote->text(), QLatin1String(c.loteTexto)) << c.lote;
        EXPECT_EQ(TagDe(f.IdLote), QLatin1String(c.loteTag)) << c.lote;
    }
    // Failed checks empty the boxes silently; none may show a message.
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
}

TEST_F(ReportesInventario, KardexStatementAndTheIdsKeptBehindTheBoxes)
{
    frmRep_Kardex& f = form<frmRep_Kardex>();
    f.fInicial->setDate(QDate(2040, 3, 5));
    f.fFinal->setDate(QDate(2040, 3, 10));
    f.IDArticulo->setText(QStringLiteral("PRUEBA"));
    f.IDBodega->setText(QStringLiteral("B01"));
    f.IdPresentacion->setText(QStringLiteral("Unidad"));
    AsignarTag(f.IdPresentacion, QStringLiteral("9001"));
    AsignarTag(f.IdLote, QStringLiteral("7001"));
    // Dates go out in ISO order and codes are quoted. Presentation and lot are sent as the
    // unquoted ids kept in the tags, not as the box texts.
    EXPECT_EQ(f.Sentencia(), QStringLiteral("Exec juvRepKardexCos2018 @IDARTICULO='PRUEBA', @IDBODEGA='B01',"
                                            " @FECHA_INICIAL='2040-03-05', @FECHA_FINAL='2040-03-10',"
                                            " @IDPRESENTACION=9001, @IDLOTE=7001"));
    // A hand edit of the presentation forgets its id.
    QTest::keyClick(f.IdPresentacion, Qt::Key_A);
    EXPECT_TRUE(f.Sentencia().endsWith(QStringLiteral("@IDPRESENTACION=0, @IDLOTE=7001")));
    // Another article forgets the presentation altogether.
    f.IdPresentacion->setText(QStringLiteral("Unidad"));
    AsignarTag(f.IdPresentacion, QStringLiteral("9001"));
    // Changing the article empties the presentation and resets its id to 0, while the lot id is
    // kept.
    f.IDArticulo->setText(QStringLiteral("OTRO"));
    EXPECT_EQ(f.IdPresentacion->text(), QString());
    EXPECT_TRUE(f.Sentencia().endsWith(QStringLiteral("@IDPRESENTACION=0, @IDLOTE=7001")));
    // A batch is upper-cased as typed.
    f.IdLote->clear();
    f.IdLote->setFocus();
    QTest::keyClicks(f.IdLote, QStringLiteral("l-01"));
    EXPECT_EQ(f.IdLote->text(), QStringLiteral("L-01"));
}

// An unknown article is emptied by its check and sent empty; a first date
// after the last is sent unchanged; no message: the procedure answers an
// empty kardex.
TEST_F(ReportesInventario, KardexSendsAnEmptiedArticleAndAReversedRangeUnchanged)
{
    ejemplo();
    // Fills the article and a range whose first date falls after the last one.
    frmRep_Kardex& f = kardex(QStringLiteral("NOEXISTE"), QDate(2040, 3, 10), QDate(2040, 3, 5));
    mark();
    f.cImprimir_Click();
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    // The unknown article was emptied by its check before the statement was built, so it goes out
    // as ''.
    EXPECT_EQ(f.IDArticulo->text(), QString());
    EXPECT_EQ(sentSinceMark().filter(QStringLiteral("juvRepKardexCos2018")),
              QStringList{QStringLiteral("Exec juvRepKardexCos2018 @IDARTICULO='', @IDBODEGA='',"
                                         " @FECHA_INICIAL='2040-03-10', @FECHA_FINAL='2040-03-05',"
                                         " @IDPRESENTACION=0, @IDLOTE=0")});
    ASSERT_TRUE(platform::reportkit::isLoaded<drRep_Kardex_A>());
    // No FECHA text in the preview means the report has no detail rows.
    EXPECT_TRUE(platform::reportkit::shared<drRep_Kardex_A>().pages().texts(QStringLiteral("FECHA")).isEmpty());
    // The article known again, the dates still reversed: sent as they stand.
    platform::reportkit::unloadAll();
    f.IDArticulo->setText(QStringLiteral("PRUEBA"));
    mark();
    f.cImprimir_Click();
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(sentSinceMark().filter(QStringLiteral("juvRepKardexCos2018")).size(), 1);
    EXPECT_TRUE(sentSinceMark().filter(QStringLiteral("juvRepKardexCos2018"))[0].contains(
        QStringLiteral("@FECHA_INICIAL='2040-03-10', @FECHA_FINAL='2040-03-05'")));
}

TEST_F(ReportesInventario, KardexPreviewRunsBalancesPerPresentation)
{
    ejemplo();
    // Worked balance for presentation 9001: 10 worth 50.00, then +30 at 6.00 (180.00) gives 40
    // worth 230.00, then -12 at 5.75 (-69.00) gives 28 worth 161.00. Presentation 9002 only
    // carries 4 worth 10.00.
    frmRep_Kardex& f = kardex(QStringLiteral("PRUEBA"), QDate(2040, 3, 5), QDate(2040, 3, 10));
    f.cImprimir_Click();
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(platform::reportkit::isLoaded<drRep_Kardex_A>());
    const Document& d = platform::reportkit::shared<drRep_Kardex_A>().pages();
    EXPECT_EQ(d.texts(QStringLiteral("lRango1")), QStringList{QStringLiteral("Fecha Inicial:") + FechaCorta(QDate(2040, 3, 5))});
    EXPECT_EQ(d.texts(QStringLiteral("lRango2")), QStringList{QStringLiteral("Fecha Final:") + FechaCorta(QDate(2040, 3, 10))});
    EXPECT_EQ(d.texts(QStringLiteral("lRango3")), QStringList{QStringLiteral("Articulo: PRUEBA  -  Articulo de prueba")});
    EXPECT_EQ(d.texts(QStringLiteral("DESCRIPCION")),
              (QStringList{QStringLiteral("Articulo de prueba - Unidad"), QStringLiteral("Articulo de prueba - Caja")}));
    // 9001: 10 worth 50.00 brought forward, +30 at 6.00, -12 at 5.75; 9002: 4 worth 10.00.
    EXPECT_EQ(d.texts(QStringLiteral("MOVIMIENTO")),
              (QStringList{QStringLiteral("SALDO ANTERIOR"), QStringLiteral("Compra Local"), QStringLiteral("Venta"),
                           QStringLiteral("SALDO ANTERIOR")}));
    // Quantities and balances show two decimals, while PESO, the movement's cost, shows four.
    EXPECT_EQ(d.texts(QStringLiteral("CANTIDAD")), (QStringList{"10.00", "30.00", "-12.00", "4.00"}));
    EXPECT_EQ(d.texts(QStringLiteral("PESO")), (QStringList{"50.0000", "180.0000", "-69.0000", "10.0000"}));
    EXPECT_EQ(d.texts(QStringLiteral("SALDO")), (QStringList{"10.00", "40.00", "28.00", "4.00"}));
    EXPECT_EQ(d.texts(QStringLiteral("SALDOCOSTO")), (QStringList{"50.00", "230.00", "161.00", "10.00"}));
    // The detail backgrounds must follow the helper's pattern for four rows.
    EXPECT_EQ(fondos(d, QStringLiteral("Detail")), bandas(4));
}

TEST_F(ReportesInventario, KardexExportWritesOnlyTheGroupsAndDetailToTheFile)
{
    ejemplo();
    frmRep_Kardex& f = kardex(QStringLiteral("PRUEBA"), QDate(2040, 3, 5), QDate(2040, 3, 10));
    // The answered path gets ".xls" appended once more, so the file read is "kardex.xls.xls".
    const QString typed = dir.filePath(QStringLiteral("kardex.xls"));
    dialogs.answerSave(typed);
    f.cExcel_Click();
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Archivo generado exitosamente")});
    // The export leaves no preview loaded.
    EXPECT_FALSE(platform::reportkit::isLoaded<drRep_Kardex_A>());
    QString problem;
    const QJsonArray rows =
        reportkit_test::readXls(typed + QStringLiteral(".xls"), &problem)[QStringLiteral("rows")].toArray();
    ASSERT_FALSE(rows.isEmpty()) << problem.toStdString();
    QStringList textos;
    QList<double> numeros;
    reportkit_test::xlsCells(rows, textos, numeros);
    EXPECT_TRUE(textos.contains(QStringLiteral("Articulo de prueba - Unidad")));
    // The report title must be absent: only group headings and detail rows are written.
    EXPECT_FALSE(textos.contains(QStringLiteral("Kardex de Movimientos Costeado")));
    // Costs and balances of the 9001 trace are written as numbers, not as text.
    for (double n : {161.0, 230.0, -69.0, 28.0})
        EXPECT_TRUE(numeros.contains(n)) << n;
    // Cancelling the dialog runs nothing.
    dialogs.answerSave(std::nullopt);
    mark();
    f.cExcel_Click();
    // A cancelled save dialog sends no kardex query.
    EXPECT_TRUE(sentSinceMark().filter(QStringLiteral("juvRepKardexCos2018")).isEmpty());
    EXPECT_FALSE(platform::reportkit::isLoaded<drRep_Kardex_A>());
}

// F1 (on the key's release, or its press where the form says so) and the
// double-click in a code box open the list lookup on it: the form waits,
// disabled, and its boxes are the targets. A mode with one target names no
// second one, whatever an earlier lookup left there.
TEST_F(ReportesInventario, CodeBoxesOpenTheListLookupOnThemselves)
{
    frmRep_Kardex& kardex = form<frmRep_Kardex>();
    frmRep_InventarioCosteado& costeado = form<frmRep_InventarioCosteado>();
    // Per code box: its form, the F1 event that opens the lookup, the query type, the return mode
    // and the expected second target.
    struct Caso {
        const char* nombre;
        Form* formulario;
        QLineEdit* caja;
        QEvent::Type teclaF1;
        int tipo;
        const char* retorno;
        QWidget* segundo;
    };
    const Caso casos[] = {
        {"IDArticulo", &kardex, kardex.IDArticulo, QEvent::KeyRelease, 3, "TXT", kardex.Descripcion},
        {"IDBodega", &kardex, kardex.IDBodega, QEvent::KeyRelease, 4, "TXT", kardex.Bodega},
        {"IdLote", &kardex, kardex.IdLote, QEvent::KeyRelease, 21, "TAG", nullptr},
        {"cInicial", &costeado, costeado.cInicial, QEvent::KeyRelease, 3, "NOR", nullptr},
        {"cFinal", &costeado, costeado.cFinal, QEvent::KeyPress, 3, "NOR", nullptr},
    };
    kardex.IDArticulo->setText(QStringLiteral("PRUEBA"));
    for (const Caso& c : casos)
        for (const bool doble : {false, true}) {
            SCOPED_TRACE(std::string(c.nombre) + (doble ? " double-click" : " F1"));
            c.formulario->Show();
            // An earlier lookup's second target, as the article's lookup leaves it.
            ControlRetorno2 = kardex.Descripcion;
            if (doble) {
                QTest::mouseDClick(c.caja, Qt::LeftButton);
            } else {
                QTest::keyPress(c.caja, Qt::Key_F1);
                // On the F1 press, only cFinal has the lookup already open; the others wait for
                // the release.
                EXPECT_EQ(isLoaded<zConsultas>(), c.teclaF1 == QEvent::KeyPress);
                QTest::keyRelease(c.caja, Qt::Key_F1);
            }
            ASSERT_TRUE(isLoaded<zConsultas>());
            EXPECT_EQ(TipoConsulta, c.tipo);
            EXPECT_EQ(TipoRetorno, QLatin1String(c.retorno));
            EXPECT_EQ(FormOrigen.data(), c.formulario);
            EXPECT_EQ(ControlRetorno.data(), c.caja);
            EXPECT_EQ(ControlRetorno2.data(), c.segundo);
            // The origin form stays disabled while the lookup is open.
            EXPECT_FALSE(c.formulario->isEnabled());
            if (c.tipo == 21) {
                // The lot lookup lists only the lots of the article typed in the kardex, PRUEBA.
                EXPECT_EQ(ConsultaSQL, QStringLiteral("Exec juvGetLotes @Opcion='04', @IdArticulo='PRUEBA'"));
            }
            // Unloading the lookup must enable the origin form again before the next case.
            form<zConsultas>().Unload();
            EXPECT_TRUE(c.formulario->isEnabled());
        }
}
