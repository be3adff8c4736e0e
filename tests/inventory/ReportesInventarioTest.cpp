// The inventory report forms on a fresh demo company: their menu options,
// the checks, the statements sent and the layouts' page model, with figures
// read back from the company database's own answer.
#include "ReportesInventarioFixture.h"

using namespace platform::ui;
using platform::reportkit::Document;
using platform::reportkit::PageItem;

TEST_F(ReportesInventario, SummaryOptionOpensWithTheMonthSoFarAndClosingShowsTheMenu)
{
    // Opening through the menu code returns the form the option showed, or null, so the assertion
    // stops the test before any dereference when the option opens nothing.
    frmRep_MovInvCon* abierto = abrirDesdeMenu<frmRep_MovInvCon>(QStringLiteral("ZR09"));
    ASSERT_NE(abierto, nullptr);
    frmRep_MovInvCon& f = *abierto;
    const QDate hoy = QDate::currentDate();
    // The first date defaults to the first day of the current month and the last to today; both
    // are compared through the same dd-MM-yyyy text the masked fields hold.
    EXPECT_EQ(f.fInicial->maskedText(), ddmmyyyy(QDate(hoy.year(), hoy.month(), 1)));
    EXPECT_EQ(f.fFinal->maskedText(), ddmmyyyy(hoy));
    EXPECT_EQ(textosOrdenados(f),
              (QStringList{QStringLiteral("button:Imprimir"), QStringLiteral("button:Salida"),
                           QStringLiteral("label:Fecha Final:"), QStringLiteral("label:Fecha Inicial:"),
                           QStringLiteral("title:Resumen Contable de Mov. Inventario")}));
    // Closing through the form's own exit path must bring the menu back; the helper checks that.
    salirAlMenu(f);
}

TEST_F(ReportesInventario, SummaryPreviewShowsTheDatabasesCostsPerTypeBanded)
{
    // The form is built and shown directly rather than through the menu, so the dates below
    // replace whatever defaults Show set.
    frmRep_MovInvCon& f = form<frmRep_MovInvCon>();
    f.Show();
    const QDate hoy = QDate::currentDate();
    // Masked text is typed without separators: "0101" plus the year stands for January 1st of the
    // current year.
    f.fInicial->setMaskedText(QStringLiteral("0101") + QString::number(hoy.year()));
    f.fFinal->setMaskedText(hoy.toString(QStringLiteral("ddMMyyyy")));
    // Marking here makes sentSinceMark return only what the click sends, not statements issued
    // while the form was loading.
    mark();
    f.cImprimir_Click();
    // The expected call uses option '02'; the first date is written by hand as '01-JAN-year',
    // while the last goes through FechaSQL so it matches whatever text the form produces for
    // today.
    const QString sentencia = QStringLiteral("Exec juvRepMovInv @OPCION='02', @FECHA_INICIAL = '01-JAN-%1',"
                                             " @FECHA_FINAL = '%2'")
                                  .arg(hoy.year())
                                  .arg(FechaSQL(ddmmyyyy(hoy)));
    // Exactly one statement is sent, so the preview makes no second query of its own.
    EXPECT_EQ(sentSinceMark(), QStringList{sentencia});
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();

    // Printing leaves the shared report instance loaded; its preview must exist for the page model
    // read below to come from that run.
    ASSERT_TRUE(platform::reportkit::isLoaded<arRep_DetMov3>());
    arRep_DetMov3& r = platform::reportkit::shared<arRep_DetMov3>();
    ASSERT_NE(r.preview(), nullptr);
    const Document& d = r.pages();
    EXPECT_EQ(d.texts(QStringLiteral("lReporte")), QStringList{QStringLiteral("RESUMEN DE MOVIMIENTOS COSTEADOS")});
    EXPECT_EQ(d.texts(QStringLiteral("Titulo2")),
              QStringList{QStringLiteral("DEL: ") + platform::reportkit::formatValue(QDate(hoy.year(), 1, 1),
                                                                                     QStringLiteral("dd-MMM-yyyy"))
                          + QStringLiteral("   AL: ")
                          + platform::reportkit::formatValue(hoy, QStringLiteral("dd-MMM-yyyy"))});
    // The Exported label stays empty on a preview; only an export would fill it.
    EXPECT_TRUE(d.texts(QStringLiteral("Exported")).isEmpty());
    // The expected rows come from running the same statement directly against the company
    // database, so the test holds for any demo data without fixing figures in advance.
    const companydb::Result esperado = direct(sentencia);
    // At least three rows are required so the banding check sees white, silver and white again,
    // not only the first switch.
    ASSERT_GE(esperado.rows.size(), 3);
    QStringList codigos, costos;
    for (const QVariantList& fila : esperado.rows) {
        codigos.append(fila[0].toString());
        // Column 0 gives the codes and column 2 the costs, each cost formatted with two decimals
        // and thousands separators the way the layout prints it.
        costos.append(platform::reportkit::formatValue(fila[2], QStringLiteral("#,##0.00")));
    }
    EXPECT_EQ(d.texts(QStringLiteral("Codigo")), codigos);
    EXPECT_EQ(d.texts(QStringLiteral("Costo")), costos);
    // Each detail row gets one fill: with n rows, even positions are white and odd ones silver.
    EXPECT_EQ(fondos(d, QStringLiteral("Detail")), bandas(esperado.rows.size()));
    // The same instance runs again from white.
    f.cImprimir_Click();
    // A second click re-runs the shared report; if the alternation carried over from the last row
    // of the first run, an odd row count would start silver here.
    EXPECT_EQ(fondos(r.pages(), QStringLiteral("Detail")), bandas(esperado.rows.size()));
}

TEST_F(ReportesInventario, SummaryChecksDatesBeforeSendingAnything)
{
    // Each case pairs two masked dates with the single message the form must show.
    struct Caso {
        const char *inicial, *final, *mensaje;
    };
    // An empty first date, February 31st, and a last date with only seven digits are all rejected
    // with the same message.
    const Caso casos[] = {
        {"", "31122026", "Ingrese una fecha valida"},
        {"31022026", "31122026", "Ingrese una fecha valida"},
        {"01012026", "1312202", "Ingrese una fecha valida"},
    };
    frmRep_MovInvCon& f = form<frmRep_MovInvCon>();
    for (const Caso& c : casos) {
        // Clearing dialogs per case keeps messageTexts to the one message this case produced.
        dialogs.clear();
        f.fInicial->setMaskedText(QString::fromLatin1(c.inicial));
        f.fFinal->setMaskedText(QString::fromLatin1(c.final));
        mark();
        f.cImprimir_Click();
        // A rejected date must stop the click before any statement is sent.
        EXPECT_TRUE(sentSinceMark().isEmpty()) << c.inicial << " " << c.final;
        EXPECT_EQ(messageTexts(), QStringList{QString::fromLatin1(c.mensaje)}) << c.inicial << " " << c.final;
        // Nor is the report loaded, so a rejected date never produces a preview.
        EXPECT_FALSE(platform::reportkit::isLoaded<arRep_DetMov3>());
    }
}

// The dates are not compared: a first date after the last is sent unchanged
// and the procedure answers a range in which nothing moved.
TEST_F(ReportesInventario, SummarySendsAReversedRangeUnchanged)
{
    frmRep_MovInvCon& f = form<frmRep_MovInvCon>();
    f.fInicial->setMaskedText(QStringLiteral("02012026"));
    // January 2nd as first date and January 1st as last is the reversed range.
    f.fFinal->setMaskedText(QStringLiteral("01012026"));
    mark();
    f.cImprimir_Click();
    // No message appears: the form accepts the order as typed.
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(sentSinceMark(), QStringList{QStringLiteral("Exec juvRepMovInv @OPCION='02', @FECHA_INICIAL = "
                                                          "'02-JAN-2026', @FECHA_FINAL = '01-JAN-2026'")});
    ASSERT_TRUE(platform::reportkit::isLoaded<arRep_DetMov3>());
    const Document& d = platform::reportkit::shared<arRep_DetMov3>().pages();
    // The title keeps the typed order too, printing the month abbreviated in the form the expected
    // text shows.
    EXPECT_EQ(d.texts(QStringLiteral("Titulo2")), QStringList{QStringLiteral("DEL: 02-ene-2026   AL: 01-ene-2026")});
    // The procedure answers no rows for the reversed range, so no code is printed.
    EXPECT_TRUE(d.texts(QStringLiteral("Codigo")).isEmpty());
}

TEST_F(ReportesInventario, CostedInventoryOptionOpensWithItsIdAndClosingClearsTheSelection)
{
    frmRep_InventarioCosteado* abierto = abrirDesdeMenu<frmRep_InventarioCosteado>(QStringLiteral("ZR06"));
    ASSERT_NE(abierto, nullptr);
    frmRep_InventarioCosteado& f = *abierto;
    // The date defaults to today.
    EXPECT_EQ(f.Fecha->date(), QDate::currentDate());
    // Each opening gets a report id beginning with "ZR1-"; the warehouse selection below is stored
    // under that id.
    EXPECT_TRUE(f.IdReporte.startsWith(QStringLiteral("ZR1-"))) << f.IdReporte.toStdString();
    // The first code field accepts at most 20 characters.
    EXPECT_EQ(f.cInicial->maxLength(), 20);
    EXPECT_EQ(textosOrdenados(f),
              (QStringList{QStringLiteral("button:Bodegas"), QStringLiteral("button:Excel"),
                           QStringLiteral("button:Imprimir"), QStringLiteral("button:Salida"),
                           QStringLiteral("label:Avance Export."), QStringLiteral("label:CODIGO FINAL:"),
                           QStringLiteral("label:CODIGO INICIAL:"), QStringLiteral("label:INVENTARIO AL:"),
                           QStringLiteral("label:x de xxxxx"), QStringLiteral("title:Reporte de Inventario")}));
    const QString id = f.IdReporte;
    // Choosing warehouse B01 under the form's id is done straight on the database, as the Bodegas
    // button would leave it.
    direct(QStringLiteral("Exec juvSetBodegas @OPCION='F', @IDREPORTE='%1', @IDBODEGA='B01'").arg(id));
    const QString elegidas = QStringLiteral("Exec juvGetBodegas @OPCION='I', @IDREPORTE='%1'").arg(id);
    // With one warehouse chosen, the 'I' query for this id answers just that one.
    ASSERT_EQ(direct(elegidas).rows.size(), 1);
    salirAlMenu(f);
    // None chosen any more: every warehouse is listed.
    EXPECT_EQ(direct(elegidas).rows.size(), direct(QStringLiteral("Exec juvGetBodegas @OPCION='01', @Consulta=''")).rows.size());
    // Closing sends the 'A' call for this id exactly once.
    EXPECT_EQ(sent(QStringLiteral("Exec juvSetBodegas @IDREPORTE='%1', @OPCION='A'").arg(id)), 1);
}

TEST_F(ReportesInventario, CostedInventoryStatementForTypedValues)
{
    // Each case pairs a date and a code range with the statement text Sentencia must build.
    struct Caso {
        QDate fecha;
        const char *desde, *hasta, *sql;
    };
    // The date is written yyyy-MM-dd, empty codes stay as two quotes, and a quote inside a code is
    // doubled, so "O'B" is sent as 'O''B'.
    const Caso casos[] = {
        {QDate(2040, 3, 10), "A", "Z", "Exec juvRepInventario @Tipo='05',@Fecha_Final='2040-03-10',@cInicial='A',"
                                       "@cFinal='Z',@IdReporte='ZR1-X'"},
        {QDate(2041, 1, 2), "", "", "Exec juvRepInventario @Tipo='05',@Fecha_Final='2041-01-02',@cInicial='',"
                                    "@cFinal='',@IdReporte='ZR1-X'"},
        {QDate(2040, 3, 10), "O'B", "", "Exec juvRepInventario @Tipo='05',@Fecha_Final='2040-03-10',@cInicial='O''B',"
                                        "@cFinal='',@IdReporte='ZR1-X'"},
    };
    frmRep_InventarioCosteado& f = form<frmRep_InventarioCosteado>();
    // A fixed id makes the expected text independent of the one Show would generate.
    f.IdReporte = QStringLiteral("ZR1-X");
    for (const Caso& c : casos) {
        f.Fecha->setDate(c.fecha);
        f.cInicial->setText(QString::fromLatin1(c.desde));
        f.cFinal->setText(QString::fromLatin1(c.hasta));
        // Sentencia is called without clicking, so these cases send nothing to the database.
        EXPECT_EQ(f.Sentencia(), QString::fromLatin1(c.sql));
    }
    // A reversed range is sent as typed, by the preview and by the export:
    // the procedure answers it with nothing listed.
    f.Fecha->setDate(QDate(2040, 3, 10));
    f.cInicial->setText(QStringLiteral("Z"));
    // "Z" to "a" is reversed in any case-insensitive order.
    f.cFinal->setText(QStringLiteral("a"));
    const QString sql = QStringLiteral("Exec juvRepInventario @Tipo='05',@Fecha_Final='2040-03-10',@cInicial='Z',"
                                       "@cFinal='a',@IdReporte='ZR1-X'");
    mark();
    f.cImprimir_Click();
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(sentSinceMark(), QStringList{sql});
    // The preview still loads the report, with no article rows.
    ASSERT_TRUE(platform::reportkit::isLoaded<arInventario>());
    EXPECT_TRUE(platform::reportkit::shared<arInventario>().pages().texts(QStringLiteral("IdArticulo")).isEmpty());
    // The save answer has no extension; the export adds ".xls", as the existence check shows.
    const QString archivo = dir.filePath(QStringLiteral("invertido"));
    dialogs.answerSave(archivo);
    mark();
    f.cExcel_Click();
    // The export sends the same statement as the preview.
    EXPECT_EQ(sentSinceMark(), QStringList{sql});
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Exportacion finalizada")});
    // With no data rows the grid keeps only its header row.
    EXPECT_EQ(f.vsData->rows(), 1) << "the header row alone";
    EXPECT_TRUE(QFileInfo::exists(archivo + QStringLiteral(".xls")));
}

TEST_F(ReportesInventario, CostedInventoryPreviewOfTheWorkedExample)
{
    // The worked example in March 2040 is inserted before the form is shown.
    ejemplo();
    // The helper types the range from "PRUEBA" to "prueba", so the article falls inside however
    // case is compared.
    frmRep_InventarioCosteado& f = inventario(QDate(2040, 3, 10));
    f.cImprimir_Click();
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(platform::reportkit::isLoaded<arInventario>());
    arInventario& r = platform::reportkit::shared<arInventario>();
    const Document& d = r.pages();
    EXPECT_TRUE(d.landscape);
    EXPECT_EQ(d.texts(QStringLiteral("lReporte")), QStringList{QStringLiteral("INVENTARIO CONTABLE CON COSTO")});
    EXPECT_EQ(d.texts(QStringLiteral("lRango")),
              QStringList{QStringLiteral("Inventario Al: ") + FechaCorta(QDate(2040, 3, 10))});
    EXPECT_EQ(d.texts(QStringLiteral("lMoneda")), QStringList{QStringLiteral("DATOS EXPRESADOS EN MONEDA LOCAL")});
    EXPECT_TRUE(d.texts(QStringLiteral("Exported")).isEmpty());
    // One detail row per presentation, 9001 before 9002.
    EXPECT_EQ(d.texts(QStringLiteral("IdPresentacion")), (QStringList{QStringLiteral("9001"), QStringLiteral("9002")}));
    // Balances print with two decimals: 10 + 30 - 12 = 28 units of 9001 and 4 of 9002.
    EXPECT_EQ(d.texts(QStringLiteral("Saldo")), (QStringList{QStringLiteral("28.00"), QStringLiteral("4.00")}));
    // Unit costs print with four decimals: (10 x 5.00 + 30 x 6.00) / 40 = 230 / 40 = 5.75 for
    // 9001.
    EXPECT_EQ(d.texts(QStringLiteral("Costo_U")), (QStringList{QStringLiteral("5.7500"), QStringLiteral("2.5000")}));
    // Line costs print with four decimals: 28 x 5.75 = 161.00 and 4 x 2.50 = 10.00.
    EXPECT_EQ(d.texts(QStringLiteral("Costo")), (QStringList{QStringLiteral("161.0000"), QStringLiteral("10.0000")}));
    // The grand total of 161.00 + 10.00 prints once, with two decimals.
    EXPECT_EQ(d.texts(QStringLiteral("CostoTotal")), QStringList{QStringLiteral("171.00")});
    EXPECT_EQ(fondos(d, QStringLiteral("Detail")), bandas(2));
    // Before the sale of the 10th: 40 units worth 230.00.
    f.Fecha->setDate(QDate(2040, 3, 9));
    f.cImprimir_Click();
    EXPECT_EQ(r.pages().texts(QStringLiteral("Costo")),
              (QStringList{QStringLiteral("230.0000"), QStringLiteral("10.0000")}));
    // On the 9th the sale is not counted: 40 x 5.75 = 230.00 plus 10.00 gives 240.00.
    EXPECT_EQ(r.pages().texts(QStringLiteral("CostoTotal")), QStringList{QStringLiteral("240.00")});
}

TEST_F(ReportesInventario, CostedInventoryGridExportWritesNumbersWithTheirFormats)
{
    ejemplo();
    frmRep_InventarioCosteado& f = inventario(QDate(2040, 3, 10));
    const QString typed = dir.filePath(QStringLiteral("stock.xls"));
    dialogs.answerSave(typed);
    // The bar moves row by row while the form waits disabled.
    QList<std::pair<int, bool>> pasos;
    // Each value the progress bar takes is recorded with whether the form was enabled at that
    // moment.
    QObject::connect(f.pbExp, &QProgressBar::valueChanged, &f,
                     [&](int valor) { pasos.append({valor, f.isEnabled()}); });
    f.cExcel_Click();
    // Two data rows give two steps, 1 then 2, both while the form is disabled.
    EXPECT_EQ(pasos, (QList<std::pair<int, bool>>{{1, false}, {2, false}}));
    EXPECT_EQ(f.pbExp->maximum(), 2);
    EXPECT_EQ(f.lblExport->text(), QStringLiteral("2 de 2"));
    // The form is enabled again once the export ends.
    EXPECT_TRUE(f.isEnabled());
    // The save dialog comes first and the closing message after it.
    ASSERT_GE(dialogs.shown().size(), 2u);
    EXPECT_EQ(dialogs.shown()[0].defaultText, QStringLiteral("Reporte de Inventario Costeado"));
    EXPECT_EQ(dialogs.shown()[0].filter, QStringLiteral("Excel Workbook (*.xls)"));
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Exportacion finalizada")});
    QString problem;
    const QJsonArray rows =
        reportkit_test::readXls(typed + QStringLiteral(".xls"), &problem)[QStringLiteral("rows")].toArray();
    // Three rows: the header and one per presentation.
    ASSERT_EQ(rows.size(), 3) << problem.toStdString();
    const QStringList cabecera = {"IdArticulo", "IdPresentacion", "Articulo", "Presentacion", "Proveedor",
                                  "Saldo", "Costo_U", "Costo"};
    for (int c = 0; c < cabecera.size(); ++c)
        EXPECT_EQ(rows[0].toArray()[c].toArray()[1].toString(), cabecera[c]);
    struct Celda {
        int fila, columna;
        double valor;
        const char* formato;
    };
    // Element 0 of a cell is its type ("n" for number), 1 its value and 2 its format; balances
    // carry two decimals and costs four, both written with the "##,##0" prefix.
    for (const Celda& c : {Celda{1, 5, 28, "##,##0.00"}, Celda{1, 6, 5.75, "##,##0.0000"},
                           Celda{1, 7, 161, "##,##0.0000"}, Celda{2, 5, 4, "##,##0.00"},
                           Celda{2, 7, 10, "##,##0.0000"}}) {
        const QJsonArray cell = rows[c.fila].toArray()[c.columna].toArray();
        EXPECT_EQ(cell[0].toString(), QStringLiteral("n")) << c.fila << " " << c.columna;
        EXPECT_DOUBLE_EQ(cell[1].toDouble(), c.valor) << c.fila << " " << c.columna;
        EXPECT_EQ(cell[2].toString(), QLatin1String(c.formato)) << c.fila << " " << c.columna;
    }
    // The article code in the first column is written as text.
    EXPECT_EQ(rows[1].toArray()[0].toArray()[1].toString(), QStringLiteral("PRUEBA"));
}

TEST_F(ReportesInventario, CancellingTheSaveDialogSendsAndEmptiesNothing)
{
    ejemplo();
    frmRep_InventarioCosteado& f = inventario(QDate(2040, 3, 10));
    // Three rows are put in the grid so the test can see the export leaves them untouched.
    f.vsData->setRows(3);
    // An empty answer stands for the user cancelling the save dialog.
    dialogs.answerSave(std::nullopt);
    mark();
    f.cExcel_Click();
    // Cancelling happens before the statement is sent.
    EXPECT_TRUE(sentSinceMark().isEmpty());
    EXPECT_EQ(f.vsData->rows(), 3);
    // The only message names the cancel and that no file was saved.
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Se canceló la exportación: no se guardó ningún archivo.")});
    // It is shown with the "Info" title.
    EXPECT_EQ(dialogs.messages()[0].title, QStringLiteral("Info")) << "a cancel is no error";
    // No .xls file is left in the test directory.
    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("*.xls")}).isEmpty());
}

TEST_F(ReportesInventario, InventoryByWarehouseOpensDirectlyWithTheCompanysTypes)
{
    // Each case sets the mode and client globals and lists the report types and date state the
    // form must show.
    struct Caso {
        const char* modo;
        int cliente;
        QStringList tipos;
        bool fechaActiva;
    };
    // In the default mode the form offers detailed and consolidated; in mode "F" with client 1 it
    // offers only the free-zone type and disables the date.
    const Caso casos[] = {
        {"", 0, {QStringLiteral("01.- DETALLADO"), QStringLiteral("02.- CONSOLIDADO")}, true},
        {"F", 1, {QStringLiteral("03.- ZONA FRANCA / RECINTO FISCAL (NO CONSOLIDA)")}, false},
    };
    for (const Caso& c : casos) {
        // The globals are set before the form is fetched and shown so Show reads them.
        fMode = QLatin1String(c.modo);
        IdCliente = c.cliente;
        frmRep_Inventario& f = form<frmRep_Inventario>();
        f.Show();
        QStringList tipos;
        for (int i = 0; i < f.Tipo->count(); ++i)
            tipos.append(f.Tipo->itemText(i));
        EXPECT_EQ(tipos, c.tipos) << c.modo;
        // The first type is selected on opening.
        EXPECT_EQ(f.Tipo->currentIndex(), 0);
        EXPECT_EQ(f.Fecha->isEnabled(), c.fechaActiva) << c.modo;
        // This form's ids begin with "IR1-".
        EXPECT_TRUE(f.IdReporte.startsWith(QStringLiteral("IR1-")));
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Reporte de Inventarios"));
        // Unloading makes the next case's form show anew under the changed globals.
        f.Unload();
    }
    // The globals are reset so later tests start in the default mode and client.
    fMode.clear();
    IdCliente = 0;
}

TEST_F(ReportesInventario, InventoryByWarehouseLayoutRules)
{
    // The stock by warehouse counts what happened up to today: the example of last year.
    ejemplo(QDate::currentDate().year() - 1);
    // Each case sets the user and the cost and count checks and lists what the page must show.
    struct Caso {
        const char* usuario;
        bool costo, conteo;
        QStringList cantidades, totales, granTotal;
        int lineasDeConteo;
    };
    // B01 holds 28 of 9001 at 5.75 (161.00) and 4 of 9002 at 2.50 (10.00).
    const QStringList cantidades = {QStringLiteral("28.0000"), QStringLiteral("4.0000")};
    // Costs show only for admin with the cost check on; the auxiliar user gets quantities without
    // totals; the count check drops quantities and prints two count lines; the last case repeats
    // the first to show the same form returns to costs after the count run.
    const Caso casos[] = {
        {"admin", true, false, cantidades, {"161.00", "10.00"}, {"171.00"}, 0},
        {"admin", false, false, cantidades, {}, {}, 0},
        {"auxiliar", true, false, cantidades, {}, {}, 0},
        {"admin", true, true, {}, {}, {}, 2},
        {"admin", true, false, cantidades, {"161.00", "10.00"}, {"171.00"}, 0},
    };
    frmRep_Inventario& f = form<frmRep_Inventario>();
    f.Show();
    f.cInicial->setText(QStringLiteral("PRUEBA"));
    f.cFinal->setText(QStringLiteral("PRUEBA"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.usuario) + (c.costo ? " costo" : "") + (c.conteo ? " conteo" : ""));
        // Setting the user global between clicks shows the form reads it on each print.
        IdUsuario = QLatin1String(c.usuario);
        f.Costo->setChecked(c.costo);
        f.chkVerifica->setChecked(c.conteo);
        mark();
        f.cImprimir_Click();
        // Only the report procedure is checked, since other statements may be sent in the same
        // click; it is sent with the same option '01' whatever the checks and user.
        EXPECT_EQ(sentSinceMark().filter(QStringLiteral("juvRepInventario2025")),
                  QStringList{QStringLiteral("Exec juvRepInventario2025 @IDREPORTE = '%1', @CINICIAL='PRUEBA',"
                                             " @CFINAL='PRUEBA', @Opcion='01'").arg(f.IdReporte)});
        ASSERT_TRUE(platform::reportkit::isLoaded<arRep_Inventario00>());
        const Document& d = platform::reportkit::shared<arRep_Inventario00>().pages();
        // Both presentations print under the article code in every case.
        EXPECT_EQ(d.texts(QStringLiteral("IDARTICULO")), QStringList(2, QStringLiteral("PRUEBA")));
        EXPECT_EQ(d.texts(QStringLiteral("CANTIDAD_P")), c.cantidades);
        EXPECT_EQ(d.texts(QStringLiteral("TOTAL_P")), c.totales);
        EXPECT_EQ(d.texts(QStringLiteral("SumaBodega")), c.granTotal);
        // The warehouse sum and the grand total show the same 161.00 + 10.00 = 171.00, since only
        // B01 holds stock.
        EXPECT_EQ(d.texts(QStringLiteral("GranTotal")), c.granTotal);
        EXPECT_EQ(int(d.findAll(QStringLiteral("lCuenta")).size()), c.lineasDeConteo);
        EXPECT_EQ(fondos(d, QStringLiteral("Detail")), bandas(2));
        // The title carries today's date, not the date field, matching the count up to today.
        EXPECT_EQ(d.texts(QStringLiteral("lReporte")),
                  QStringList{QStringLiteral("REPORTE DE INVENTARIOS AL: ") + FechaCorta(QDate::currentDate())});
        // No warehouse chosen: all of them are listed at the end, under the grand total's line.
        const companydb::Result todas =
            direct(QStringLiteral("Exec juvGetBodegas @OPCION='I', @IDREPORTE='%1'").arg(f.IdReporte));
        QStringList nombres;
        for (const QVariantList& fila : todas.rows)
            nombres.append(fila.at(todas.columns.indexOf(QStringLiteral("Bodega"))).toString());
        ASSERT_FALSE(nombres.isEmpty());
        EXPECT_EQ(d.texts(QStringLiteral("SubReport1.Bodega")), nombres);
        const auto titulo = d.findAll(QStringLiteral("lSeleccionadas"));
        const auto listadas = d.findAll(QStringLiteral("SubReport1.Bodega"));
        ASSERT_EQ(titulo.size(), 1u);
        // The first listed warehouse sits lower on the page than the selection title.
        EXPECT_GT(listadas.front()->y, titulo.front()->y);
    }
    // One warehouse chosen under the form's id: the list names only it.
    direct(QStringLiteral("Exec juvSetBodegas @OPCION='F', @IDREPORTE='%1', @IDBODEGA='B01'").arg(f.IdReporte));
    const companydb::Result elegida =
        direct(QStringLiteral("Exec juvGetBodegas @OPCION='I', @IDREPORTE='%1'").arg(f.IdReporte));
    ASSERT_EQ(elegida.rows.size(), 1);
    f.cImprimir_Click();
    // After the choice the list shows that single warehouse's name.
    EXPECT_EQ(platform::reportkit::shared<arRep_Inventario00>().pages().texts(QStringLiteral("SubReport1.Bodega")),
              QStringList{elegida.rows[0].at(elegida.columns.indexOf(QStringLiteral("Bodega"))).toString()});
}

TEST_F(ReportesInventario, InventoryByWarehouseFiscalTypeOnlyShowsItsStatement)
{
    // Mode "F" makes the free-zone type the one the form offers.
    fMode = QStringLiteral("F");
    frmRep_Inventario& f = form<frmRep_Inventario>();
    f.Fecha->setDate(QDate(2040, 3, 10));
    f.cInicial->setText(QStringLiteral("A"));
    f.cFinal->setText(QStringLiteral("Z"));
    // The free-zone statement carries the date as fFinal in yyyy-MM-dd after the code range.
    EXPECT_EQ(f.SentenciaZonaFranca(), QStringLiteral("Exec juvRepInventarioZ @Opcion='01', @CINICIAL='A', @CFINAL='Z',"
                                                      " @fFinal = '2040-03-10'"));
    mark();
    f.cImprimir_Click();
    f.cExcel_Click();
    // Neither print nor export sends any report statement in this mode.
    EXPECT_TRUE(sentSinceMark().filter(QStringLiteral("juvRep")).isEmpty());
    // Nor is the by-warehouse layout loaded.
    EXPECT_FALSE(platform::reportkit::isLoaded<arRep_Inventario00>());
    // The mode is reset for the tests that follow.
    fMode.clear();
}

TEST_F(ReportesInventario, InventoryByWarehouseGridEmptiesCostsWithoutTheRight)
{
    // Last year's movements all fall before today, so all of them count.
    ejemplo(QDate::currentDate().year() - 1); // the stock by warehouse counts up to today
    struct Caso {
        const char* usuario;
        bool conCostos;
    };
    // The admin keeps costs in the export; the auxiliar user exports with them emptied.
    for (const Caso& c : {Caso{"admin", true}, Caso{"auxiliar", false}}) {
        IdUsuario = QLatin1String(c.usuario);
        frmRep_Inventario& f = form<frmRep_Inventario>();
        f.cInicial->setText(QStringLiteral("PRUEBA"));
        f.cFinal->setText(QStringLiteral("PRUEBA"));
        // The cost check is on for both users, so only the user decides whether costs appear.
        f.Costo->setChecked(true);
        const QString typed = dir.filePath(QLatin1String(c.usuario));
        // Each user exports to a file named after them, so the two files never overlap.
        dialogs.answerSave(typed);
        f.cExcel_Click();
        // The save dialog proposes "Inventario" as the file name.
        EXPECT_EQ(dialogs.shown().back().defaultText, QStringLiteral("Inventario")) << c.usuario;
        QString problem;
        const QJsonArray rows =
            reportkit_test::readXls(typed + QStringLiteral(".xls"), &problem)[QStringLiteral("rows")].toArray();
        // Three rows: header and two presentations.
        ASSERT_EQ(rows.size(), 3) << problem.toStdString();
        // Column 12 of the header is TOTAL_P, the cost total read below.
        EXPECT_EQ(rows[0].toArray()[12].toArray()[1].toString(), QStringLiteral("TOTAL_P"));
        const QJsonArray cantidad = rows[1].toArray()[10].toArray();
        EXPECT_EQ(cantidad[0].toString(), QStringLiteral("n"));
        EXPECT_DOUBLE_EQ(cantidad[1].toDouble(), 28);
        // The quantity is a number with four decimals, formatted "#,##0.0000".
        EXPECT_EQ(cantidad[2].toString(), QStringLiteral("#,##0.0000"));
        const QJsonArray total = rows[1].toArray()[12].toArray();
        if (c.conCostos) {
            EXPECT_DOUBLE_EQ(total[1].toDouble(), 161) << c.usuario;
            EXPECT_EQ(total[2].toString(), QStringLiteral("#,##0.00"));
        } else {
            // Without the right, the total cell is either absent or holds empty text.
            EXPECT_TRUE(total.isEmpty() || total[1].toString().isEmpty()) << c.usuario;
        }
        // Each user gets a freshly loaded form next time round.
        f.Unload();
    }
}

// The free-zone layout on the stock at a date, as juvRepInventarioZ answers
// it (the form never runs it): March 4th holds 10 of 9001 at 5.00 and 4 of
// 9002 at 2.50; the 10th 28 at 5.75 (161.00) and the same 4 (10.00).
TEST_F(ReportesInventario, FreeZoneLayoutPrintsTheStockAtTheDateInQuetzales)
{
    // The example is in 2040, matching the March dates set per case.
    ejemplo();
    fMode = QStringLiteral("F");
    frmRep_Inventario& f = form<frmRep_Inventario>();
    f.cInicial->setText(QStringLiteral("PRUEBA"));
    f.cFinal->setText(QStringLiteral("PRUEBA"));
    struct Caso {
        int dia;
        QStringList cantidades, costos, totales, suma;
    };
    // On the 4th only the first purchase of 9001 (10 at 5.00 = 50.00) and the box purchase (4 at
    // 2.50 = 10.00) have happened: 60.00; on the 10th, 161.00 + 10.00 = 171.00.
    const Caso casos[] = {
        {4, {"10.0000", "4.0000"}, {"Q5.00", "Q2.50"}, {"Q50.00", "Q10.00"}, {"Q60.00"}},
        {10, {"28.0000", "4.0000"}, {"Q5.75", "Q2.50"}, {"Q161.00", "Q10.00"}, {"Q171.00"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.dia);
        f.Fecha->setDate(QDate(2040, 3, c.dia));
        // The layout is created on its own and fed the form's free-zone statement, since the form
        // itself never runs it.
        arRep_Inventario03& r = platform::reportkit::create<arRep_Inventario03>();
        r.dcRepo->ConnectionString = CadenaConexion;
        r.dcRepo->Source = f.SentenciaZonaFranca();
        r.Run();
        const Document& d = r.pages();
        EXPECT_TRUE(d.landscape);
        // All four margins are 720.
        EXPECT_EQ(r.PageSettings.LeftMargin, 720);
        EXPECT_EQ(r.PageSettings.RightMargin, 720);
        EXPECT_EQ(r.PageSettings.TopMargin, 720);
        EXPECT_EQ(r.PageSettings.BottomMargin, 720);
        ASSERT_FALSE(r.tools().isEmpty());
        // The layout's first tool is the Excel button.
        EXPECT_EQ(r.tools().front().Caption, QStringLiteral("Excel"));
        // One warehouse group header, for B01.
        EXPECT_EQ(d.texts(QStringLiteral("ghIdBodega")), QStringList{QStringLiteral("B01")});
        // The supplier and DUA columns are relabelled for customs policies.
        EXPECT_EQ(d.texts(QStringLiteral("lDescripcionProveedor")), QStringList{QStringLiteral("Descripcion Poliza")});
        EXPECT_EQ(d.texts(QStringLiteral("lDUA")), QStringList{QStringLiteral("Poliza")});
        EXPECT_EQ(d.texts(QStringLiteral("CANTIDAD_P")), c.cantidades);
        // Costs and totals print with the "Q" currency prefix and two decimals.
        EXPECT_EQ(d.texts(QStringLiteral("COSTO")), c.costos);
        EXPECT_EQ(d.texts(QStringLiteral("TOTAL")), c.totales);
        EXPECT_EQ(d.texts(QStringLiteral("SumaBodega")), c.suma);
        // The layout is unloaded each time so the next case creates a fresh instance.
        r.Unload();
    }
    // The mode is reset for later tests.
    fMode.clear();
}

TEST_F(ReportesInventario, WarehouseValuationLayoutBandsAndTotals)
{
    // The layout is run on an in-memory recordset, so no database is involved.
    arRep_Inventario04& r = platform::reportkit::create<arRep_Inventario04>();
    // 1,234.50 + 100.25 + 0.3333 = 1,335.0833.
    r.Run(platform::db::Recordset({QStringLiteral("IDBODEGA"), QStringLiteral("NOMBRE"), QStringLiteral("VALORIZADO")},
                                  {{QStringLiteral("B01"), QStringLiteral("Central"), 1234.5},
                                   {QStringLiteral("B02"), QStringLiteral("Sala"), 100.25},
                                   {QStringLiteral("B03"), QStringLiteral("Transito"), 0.3333}}));
    const Document& d = r.pages();
    EXPECT_FALSE(d.landscape);
    EXPECT_EQ(d.texts(QStringLiteral("VALORIZADO")),
              (QStringList{QStringLiteral("1,234.5000"), QStringLiteral("100.2500"), QStringLiteral("0.3333")}));
    EXPECT_EQ(d.texts(QStringLiteral("lTotal")), QStringList{QStringLiteral("TOTAL:")});
    // The total prints with two decimals, so 1,335.0833 shows as 1,335.08.
    EXPECT_EQ(d.texts(QStringLiteral("Total")), QStringList{QStringLiteral("1,335.08")});
    EXPECT_EQ(fondos(d, QStringLiteral("Detail")), bandas(3));
    // Side margins 450 and 270, top 720.
    const auto bodegas = d.findAll(QStringLiteral("IDBODEGA"));
    ASSERT_EQ(bodegas.size(), 3u);
    // The first column starts at the left margin of 450.
    EXPECT_EQ(bodegas.front()->x, 450);
    for (const auto& page : d.pages) {
        for (const PageItem& item : page.items) {
            if (item.kind == PageItem::Kind::Fill) {
                // Every fill ends at 12240 minus the 270 right margin.
                EXPECT_EQ(item.x + item.w, 12240 - 270);
            }
        }
    }
    // A second run starts its banding again from white.
    r.Run(platform::db::Recordset({QStringLiteral("IDBODEGA"), QStringLiteral("NOMBRE"), QStringLiteral("VALORIZADO")},
                                  {{QStringLiteral("B01"), QStringLiteral("Central"), 1.0}}));
    // One row after a three-row run is still white, so the alternation restarts per run.
    EXPECT_EQ(fondos(r.pages(), QStringLiteral("Detail")), bandas(1));
}

TEST_F(ReportesInventario, FiscalWarehousesLayoutSumsBothCostsAndClosingShowsTheMenu)
{
    // Logging in loads the menu, which is then hidden to see whether closing the preview shows it.
    logIn(QStringLiteral("admin"), QStringLiteral("admin"));
    ASSERT_TRUE(platform::ui::isLoaded<frmMenu>());
    frmMenu& menu = platform::ui::form<frmMenu>();
    menu.hide();
    // The fiscal layout is fed an in-memory recordset grouped by BODEGA.
    arRep_InventarioFiscal& r = platform::reportkit::create<arRep_InventarioFiscal>();
    // FISCAL 1: 10.50 + 2.25 dollars, 81.90 + 17.55 local; FISCAL 2: 1.00 and 7.80.
    const QStringList columnas = {QStringLiteral("BODEGA"),   QStringLiteral("IDARTICULO"), QStringLiteral("ARTICULO"),
                                  QStringLiteral("PRESENTACION"), QStringLiteral("CANTIDAD"), QStringLiteral("COSTO_US"),
                                  QStringLiteral("COSTO_LOCAL")};
    r.Run(platform::db::Recordset(
        columnas, {{QStringLiteral("FISCAL 1"), QStringLiteral("A1"), QStringLiteral("Uno"), QStringLiteral("Caja"), 3.0, 10.5, 81.9},
                   {QStringLiteral("FISCAL 1"), QStringLiteral("A2"), QStringLiteral("Dos"), QStringLiteral("Unidad"), 1.0, 2.25, 17.55},
                   {QStringLiteral("FISCAL 2"), QStringLiteral("A1"), QStringLiteral("Uno"), QStringLiteral("Caja"), 0.5, 1.0, 7.8}}));
    const Document& d = r.pages();
    EXPECT_TRUE(d.landscape);
    EXPECT_EQ(r.PageSettings.LeftMargin, 720);
    EXPECT_EQ(r.PageSettings.TopMargin, 720);
    EXPECT_EQ(d.texts(QStringLiteral("lReporte")), QStringList{QStringLiteral("REPORTE DE INVENTARIOS DE BODEGAS FISCALES")});
    // Each warehouse gets one group header, in recordset order.
    EXPECT_EQ(d.texts(QStringLiteral("ghBodegaNombre")), (QStringList{QStringLiteral("FISCAL 1"), QStringLiteral("FISCAL 2")}));
    // Column captions repeat once per group.
    EXPECT_EQ(d.texts(QStringLiteral("lCOSTO_US")), QStringList(2, QStringLiteral("COSTO US.")));
    EXPECT_EQ(d.texts(QStringLiteral("lCOSTO_LOCAL")), QStringList(2, QStringLiteral("COSTO LOCAL")));
    // Quantities print with four decimals.
    EXPECT_EQ(d.texts(QStringLiteral("CANTIDAD")),
              (QStringList{QStringLiteral("3.0000"), QStringLiteral("1.0000"), QStringLiteral("0.5000")}));
    // Per-warehouse dollar sums: 10.50 + 2.25 = 12.75 for FISCAL 1, 1.00 for FISCAL 2.
    EXPECT_EQ(d.texts(QStringLiteral("SumaUSBodega")), (QStringList{QStringLiteral("12.75"), QStringLiteral("1.00")}));
    // Local sums: 81.90 + 17.55 = 99.45 and 7.80.
    EXPECT_EQ(d.texts(QStringLiteral("SumaLocalBodega")), (QStringList{QStringLiteral("99.45"), QStringLiteral("7.80")}));
    // The grand dollar total is 12.75 + 1.00 = 13.75.
    EXPECT_EQ(d.texts(QStringLiteral("SumaUS")), QStringList{QStringLiteral("13.75")});
    // The grand local total is 99.45 + 7.80 = 107.25.
    EXPECT_EQ(d.texts(QStringLiteral("SumaLocal")), QStringList{QStringLiteral("107.25")});

    // Mostrar opens the preview while the menu stays hidden.
    r.Mostrar();
    ASSERT_NE(r.preview(), nullptr);
    EXPECT_FALSE(menu.isVisible());
    r.preview()->close();
    // Closing the preview shows the menu again.
    EXPECT_TRUE(menu.isVisible());
}
