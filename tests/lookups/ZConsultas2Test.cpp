/*
 * Tests zConsultas2, the grid lookup. A caller sets TipoConsulta and TipoRetorno, fills Param1 and
 * shows the lookup with MostrarConsulta, which disables the caller. Enter in the filter runs the
 * type's statement. A pick writes into the caller's targets according to the return mode, then
 * closes the lookup and re-enables the caller. Two tables drive every type (1 to 15) and every
 * return mode through the same open, query and pick path, and resetLookup clears the shared
 * globals between cases. Further tests cover keys, immediate loading, re-targeting, failures, and
 * the CIDET and REVCOS modes, which ask for a number and record it instead of writing back.
 */
#include "ConsultasFixture.h"

#include "lookups/zConsultas2.h"

#include "support/Wait.h"

#include <QApplication>
#include <QHeaderView>
#include <QTest>

using namespace platform::ui;

class GridLookup : public LookupTest {
protected:
    // The caller's steps: type, mode, Param1 and caption, then show.
    zConsultas2& open(int tipo, const QString& modo, const QString& param1 = QString(),
                      const QString& caption = QString())
    {
        TipoConsulta = tipo;
        TipoRetorno = modo;
        zConsultas2& d = form<zConsultas2>();
        d.Param1->setText(param1);
        // An empty caption leaves the dialog's own title as it is.
        if (!caption.isEmpty())
            d.setWindowTitle(caption);
        MostrarConsulta(d);
        return d;
    }

    // Pairs matrix column c with view column c - 1 and collects the headers whose view column is
    // shown. Five columns covers the widest type, type 3.
    static QStringList visibleHeaders(const zConsultas2& d)
    {
        QStringList out;
        for (int c = 1; c <= 5; ++c)
            if (!d.vsData->isColumnHidden(c - 1))
                out << d.vsData->textMatrix(0, c);
        return out;
    }

    // Returns columns 1 to NumColumnas of matrix row r. For type 1 that is SKU, description and
    // supplier.
    static QStringList row(const zConsultas2& d, int r)
    {
        QStringList out;
        for (int c = 1; c <= d.NumColumnas; ++c)
            out << d.vsData->textMatrix(r, c);
        return out;
    }

    // Return in the filter runs the statement. An empty filter lists every row.
    static void query(zConsultas2& d, const QString& filtro)
    {
        d.Consulta->setText(filtro);
        QTest::keyClick(d.Consulta, Qt::Key_Return);
    }

};

// ---- Every grid type -------------------------------------------------------------------

struct GridCase {
    int tipo;
    const char* param1;
    QStringList headers;
    // The statement expected for the filter D'Ñá. The apostrophe is doubled inside the quotes, and
    // the accented letters go out unchanged.
    const char* sent; // for the filter D'Ñá
    QStringList first; // the first row with an empty filter
};

class GridLookupTypes : public GridLookup {
protected:
    void check(const GridCase& c);
};

void GridLookupTypes::check(const GridCase& c)
{
    zConsultas2& d = open(c.tipo, QStringLiteral("text"), QString::fromUtf8(c.param1));
    EXPECT_EQ(visibleHeaders(d), c.headers);
    EXPECT_EQ(d.vsData->rows(), 1) << "no rows before Enter";
    EXPECT_FALSE(caller->isEnabled());
    mark();
    // The D'Ñá query is only there to capture the statement. The empty-filter query after it fills
    // the grid for the pick.
    query(d, QStringLiteral("D'Ñá"));
    EXPECT_EQ(sentSinceMark(), QStringList{QString::fromUtf8(c.sent)});
    query(d, QString());
    ASSERT_GT(d.vsData->rows(), 1);
    EXPECT_EQ(row(d, 1), c.first);
    // On failure, the text of any message box shown is printed.
    EXPECT_TRUE(dialogs.messages().empty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    d.vsData->setRow(1);
    // SeleccionarFila picks the current row, the same as Enter or a double-click on the grid.
    d.SeleccionarFila();
    EXPECT_FALSE(isLoaded<zConsultas2>());
    EXPECT_EQ(caller->Codigo->text(), c.first.value(0));
    EXPECT_EQ(caller->Descripcion->text(), c.first.value(1));
    EXPECT_TRUE(caller->isEnabled());
}

// Types 1 and 2 pass Param1 as @IdArticulo. Types 4 and 13 add @IdUsuario from the fixture's user,
// 'contador'. The others send only the filter.
const GridCase kAllTypes[] = {
    GridCase{1, "ART-001", QStringList{"SKU", "Descripcion", "Proveedor"},
                 "Exec juvGetConsultas @Opcion=1, @IdArticulo='ART-001', @Consulta='D''Ñá'",
                 QStringList{"1001", "Bolsa 454 g", "Alimentos del Istmo"}},
        GridCase{2, "ART-001", QStringList{"Id-Lote", "Numero de Lote", "F/Produccion", "F/Vencimiento"},
                 "Exec juvGetConsultas @Opcion=2, @IdArticulo='ART-001', @Consulta='D''Ñá'",
                 QStringList{"1", "L-2401", "15-ene-2024", "15-ene-2025"}},
        GridCase{3, "", QStringList{"SKU", "Codigo", "Articulo", "Presentacion", "Proveedor"},
                 "Exec juvGetConsultas @Opcion=3, @Consulta='D''Ñá'",
                 QStringList{"1001", "ART-001", "Café Tostado Molido", "Bolsa 454 g", "Alimentos del Istmo"}},
        GridCase{4, "", QStringList{"Codigo", "Bodega"},
                 "Exec juvGetBodegas @Opcion='30', @IdUsuario='contador', @Consulta='D''Ñá'", QStringList{"B01", "Bodega Central"}},
        GridCase{5, "", QStringList{"Codigo", "NIT", "Nombre"}, "Exec juvGetClientes @Opcion='04', @Consulta='D''Ñá'",
                 QStringList{"C0003", "765432-1", "Cafetería El Cañal"}},
        GridCase{6, "", QStringList{"Serie", "Descripcion"}, "Exec juvGetSeriesFacturas @Opcion='13', @Consulta='D''Ñá'",
                 QStringList{"CCF1", "Comprobantes de Crédito Fiscal"}},
        GridCase{7, "", QStringList{"Codigo", "NIT", "Nombre"}, "Exec juvGetSociosNegocio @Opcion=1, @Consulta='D''Ñá'",
                 QStringList{"C0001", "987654-3", "Supermercados La Económica"}},
        GridCase{8, "", QStringList{"Codigo", "Actividad"}, "Exec juvGetFESalvador @Opcion=1, @Consulta='D''Ñá'",
                 QStringList{"10790", "Elaboración de productos alimenticios n.c.p."}},
        GridCase{9, "", QStringList{"Codigo", "Departamento", "Municipio"}, "Exec juvGetFESalvador @Opcion=3, @Consulta='D''Ñá'",
                 QStringList{"01101", "San Salvador", "San Salvador"}},
        GridCase{10, "", QStringList{"Codigo", "Documento"}, "Exec juvGetClientes @Opcion='06', @Consulta='D''Ñá'",
                 QStringList{"02", "Carné de residente"}},
        GridCase{11, "", QStringList{"Codigo", "Gasto"}, "Exec juvGetGastosCompra @Opcion='05', @Consulta='D''Ñá'",
                 QStringList{"1", "Flete marítimo"}},
        GridCase{12, "", QStringList{"Codigo", "Proveedor", "Razon Social", "Nite"},
                 "Exec juvGetProveedores @Opcion='B', @Consulta='D''Ñá'",
                 QStringList{"P001", "Alimentos del Istmo", "Alimentos del Istmo, S.A.", "1234567-8"}},
        GridCase{13, "", QStringList{"Serie", "Descripcion"},
                 "Exec juvGetSeriesFacturas @Opcion='14', @IdUsuario='contador', @Consulta='D''Ñá'",
                 QStringList{"FA", "Facturas Casa Matriz"}},
        GridCase{14, "", QStringList{"Serie", "Descripcion"}, "Exec juvGetCCFacturas @Opcion=1, @Consulta='D''Ñá'",
                 QStringList{"CCF1", "Comprobantes de Crédito Fiscal"}},
        GridCase{15, "", QStringList{"Codigo", "Vendedor"}, "Exec juvGetVendedores @Opcion='B', @Consulta='D''Ñá'",
                 QStringList{"V03", "Andrés Ibáñez"}}
};

TEST_F(GridLookupTypes, EveryTypeColumnsStatementAndPick)
{
    // SCOPED_TRACE tags each failure with its type. resetLookup closes the lookup, clears the
    // targets and points the hand-over back at the caller before the next case.
    for (const GridCase& c : kAllTypes) {
        SCOPED_TRACE(c.tipo);
        check(c);
        resetLookup();
    }
}

// ---- Return modes ----------------------------------------------------------------

struct GridMode {
    const char* modo;
    int tipo; // 1: SKU, description, supplier; 6: two columns
    // The expected text of Codigo after the pick.
    const char* texto;
    // The expected Tag of Codigo. It is empty when the mode writes no tag.
    const char* tag;
    // The expected text of Descripcion, the second target.
    const char* texto2;
    // The expected text of Etiqueta1, the first label target.
    const char* etiqueta;
    // True when the focus returns to Codigo. Otherwise it goes back to Otro, the field focused
    // before the lookup opened.
    bool focoEnControl;
};

class GridLookupModes : public GridLookup {
protected:
    void check(const GridMode& c);
};

void GridLookupModes::check(const GridMode& c)
{
    // The caller is shown so that the transient-parent and focus checks have real windows to work
    // with.
    caller->Show();
    caller->Otro->setFocus();
    zConsultas2& d = open(c.tipo, QString::fromUtf8(c.modo), QStringLiteral("ART-001"));
    EXPECT_TRUE(isAboveItsCaller(d, *caller));
    query(d, QString());
    ASSERT_GT(d.vsData->rows(), 1);
    d.vsData->setRow(1);
    // Return on the grid picks the current row.
    QTest::keyClick(d.vsData, Qt::Key_Return);
    EXPECT_FALSE(isLoaded<zConsultas2>());
    EXPECT_EQ(caller->Codigo->text(), QString::fromUtf8(c.texto));
    EXPECT_EQ(TagDe(caller->Codigo), QString::fromUtf8(c.tag));
    EXPECT_EQ(caller->Descripcion->text(), QString::fromUtf8(c.texto2));
    EXPECT_EQ(caller->Etiqueta1->text(), QString::fromUtf8(c.etiqueta));
    EXPECT_TRUE(caller->isEnabled());
    ASSERT_TRUE(QTest::qWaitForWindowActive(caller));
    QWidget* expected = c.focoEnControl ? static_cast<QWidget*>(caller->Codigo) : caller->Otro;
    // Activation and focus arrive through events, so the test waits up to 2000 ms instead of
    // checking at once.
    EXPECT_TRUE(testing_support::waitUntil([&] { return QApplication::focusWidget() == expected; }, 2000));
    EXPECT_TRUE(showsFocusFrame(expected)) << "given back as the keyboard moves it";
}

// Type 1's first row is 1001, "Bolsa 454 g", "Alimentos del Istmo". TAG writes the description as
// text and the SKU as tag, and "tag" in lower case gives the same result. TEXT3 writes the third
// column into Descripcion, which stays empty for two-column type 6. TL01 puts the description in
// Etiqueta1. NOR writes nothing.
const GridMode kEveryMode[] = {
    GridMode{"TAG", 1, "Bolsa 454 g", "1001", "", "", true},
                      GridMode{"tag", 1, "Bolsa 454 g", "1001", "", "", true},
                      GridMode{"TEXT0", 1, "1001", "", "", "", true},
                      GridMode{"TEXT", 1, "1001", "", "Bolsa 454 g", "", true},
                      GridMode{"TEXT3", 1, "1001", "", "Alimentos del Istmo", "", false},
                      GridMode{"TEXT3", 6, "CCF1", "", "", "", false},
                      GridMode{"TAG2", 1, "Alimentos del Istmo", "1001", "", "", false},
                      GridMode{"TL01", 1, "1001", "", "", "Bolsa 454 g", false},
                      GridMode{"NOR", 1, "", "", "", "", false}
};

TEST_F(GridLookupModes, EveryModePickWritesByModeAndReturnsTheFocus)
{
    for (const GridMode& c : kEveryMode) {
        SCOPED_TRACE(std::string(c.modo) + " type " + std::to_string(c.tipo));
        check(c);
        resetLookup();
    }
}

// ---- Keys, set-up and re-targeting --------------------------------------------------

TEST_F(GridLookup, KeysFilterGridAndEscape)
{
    // The caller is shown so the dialog becomes a real, active window for the key and mouse events
    // below.
    caller->Show();
    zConsultas2& d = open(1, QStringLiteral("TAG"), QStringLiteral("ART-003"),
                          QStringLiteral("Presentaciones del articulo: ART-003"));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Presentaciones del articulo: ART-003"));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    d.Consulta->setFocus();
    // Empty grid: Down stays in the filter, a pick does nothing.
    QTest::keyClick(d.Consulta, Qt::Key_Down);
    EXPECT_TRUE(d.Consulta->hasFocus());
    d.SeleccionarFila();
    EXPECT_TRUE(isLoaded<zConsultas2>());

    QTest::keyClicks(d.Consulta, QStringLiteral("caja"));
    EXPECT_EQ(d.Consulta->text(), QStringLiteral("caja")) << "the grid lookup keeps the case typed";
    QTest::keyClick(d.Consulta, Qt::Key_Return);
    // Two rows: the header plus the single match for "caja".
    ASSERT_EQ(d.vsData->rows(), 2);
    EXPECT_EQ(row(d, 1), (QStringList{"1005", "Caja 24 latas de 900 g", "Lácteos La Pradera"}));
    QTest::keyClick(d.Consulta, Qt::Key_Down);
    EXPECT_TRUE(d.vsData->hasFocus());
    QTest::keyClick(d.vsData, Qt::Key_Escape);
    EXPECT_TRUE(d.Consulta->hasFocus());

    // Double-click on a cell picks it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    // Model row 0 is the first data row, matrix row 1 (SKU 1005), because the header is not a
    // model row.
    const QRect cell = d.vsData->visualRect(d.vsData->model()->index(0, 1));
    // The single click selects the cell first, then the double-click picks it.
    QTest::mouseClick(d.vsData->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(d.vsData->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_FALSE(isLoaded<zConsultas2>());
    EXPECT_EQ(TagDe(caller->Codigo), QStringLiteral("1005"));
    // The mode is TAG, so the description becomes the text and the SKU becomes the tag.
    EXPECT_EQ(caller->Codigo->text(), QStringLiteral("Caja 24 latas de 900 g"));

    // Escape in the filter closes without writing.
    caller->Codigo->clear();
    zConsultas2& again = open(1, QStringLiteral("TAG"), QStringLiteral("ART-003"));
    query(again, QString());
    QTest::keyClick(again.Consulta, Qt::Key_Escape);
    EXPECT_FALSE(isLoaded<zConsultas2>());
    EXPECT_TRUE(caller->Codigo->text().isEmpty());
    EXPECT_TRUE(caller->isEnabled());
}

TEST_F(GridLookup, ImmediateLoadIsConsumedAndRetargetingRedoesTheSetUp)
{
    // With CargaInmediata set before the opening, MostrarConsulta runs the empty-filter query at
    // once. That gives 3 rows: the header plus two matches for ART-001.
    CargaInmediata = true;
    mark();
    zConsultas2& d = open(1, QStringLiteral("TAG"), QStringLiteral("ART-001"));
    EXPECT_EQ(d.vsData->rows(), 3) << "loaded at once";
    EXPECT_FALSE(CargaInmediata) << "the flag is consumed";
    // A caller re-targets the open dialog: new parameter, set-up again.
    zConsultas2& same = open(2, QStringLiteral("TEXT"), QStringLiteral("ART-003"));
    EXPECT_EQ(&same, &d);
    EXPECT_EQ(d.vsData->rows(), 1) << "the set-up empties the grid";
    query(d, QString());
    // The first statement comes from the immediate load. The second comes from the later query,
    // after the flag was consumed.
    EXPECT_EQ(sentSinceMark(), (QStringList{QStringLiteral("Exec juvGetConsultas @Opcion=1, @IdArticulo='ART-001', @Consulta=''"),
                                            QStringLiteral("Exec juvGetConsultas @Opcion=2, @IdArticulo='ART-003', @Consulta=''")}));
    EXPECT_EQ(row(d, 1), (QStringList{"3", "LP-0311", "11-mar-2024", "11-mar-2026"}));
    // Columns a type showed stay shown until the dialog unloads.
    EXPECT_EQ(visibleHeaders(d), (QStringList{"Id-Lote", "Numero de Lote", "F/Produccion", "F/Vencimiento"}));
}

TEST_F(GridLookup, AnotherCallerTakingItOverLeavesNoCallerDisabled)
{
    // The first opening disables the first caller.
    open(1, QStringLiteral("TAG"), QStringLiteral("ART-001"));
    EXPECT_FALSE(caller->isEnabled());
    frmOtroLlamadorConsulta& other = form<frmOtroLlamadorConsulta>();
    // The hand-over is re-pointed to a second caller before the reopen. MostrarConsulta then
    // re-enables the first caller and disables the new one.
    FormOrigen = &other;
    ControlRetorno = other.Codigo;
    zConsultas2& d = open(1, QStringLiteral("TAG"), QStringLiteral("ART-003"));
    EXPECT_TRUE(caller->isEnabled()) << "the first caller is no longer waiting";
    EXPECT_FALSE(other.isEnabled());
    query(d, QString());
    d.vsData->setRow(1);
    d.SeleccionarFila();
    // The first row for ART-003 is SKU 1004. It lands only in the second caller's Codigo tag.
    EXPECT_EQ(TagDe(other.Codigo), QStringLiteral("1004"));
    EXPECT_TRUE(caller->Codigo->text().isEmpty());
    EXPECT_TRUE(other.isEnabled());
    EXPECT_TRUE(caller->isEnabled());
}

TEST_F(GridLookup, AFailedQueryIsShownAndTheDialogStays)
{
    // Type 0 has no statement. Enter shows the "no query defined" message and sends nothing.
    zConsultas2& d = open(0, QStringLiteral("TAG"));
    mark();
    query(d, QString());
    EXPECT_TRUE(sentSinceMark().isEmpty()) << "no type, no statement";
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("No hay una consulta definida para el tipo de consulta 0.")});
    dialogs.clear();
    open(1, QStringLiteral("TAG"), QStringLiteral("ART-001"));
    // The connection string is pointed at a database file that does not exist, so the next query
    // fails. The open dialog, still referenced by d after the reopen, shows one message and stays
    // open.
    CadenaConexion = ArmarCadenaConexion(dir.filePath(QStringLiteral("gone/x.sqlite")));
    query(d, QString());
    EXPECT_EQ(dialogs.messages().size(), 1u);
    EXPECT_TRUE(isLoaded<zConsultas2>());
}

TEST_F(GridLookup, CallerGoneWhileOpen)
{
    zConsultas2& d = open(1, QStringLiteral("TAG"), QStringLiteral("ART-001"));
    query(d, QString());
    // The caller is deleted while the lookup is open. The pick then closes the lookup, and nothing
    // is left to write into.
    delete caller;
    caller = nullptr;
    d.vsData->setRow(1);
    d.SeleccionarFila();
    EXPECT_FALSE(isLoaded<zConsultas2>());
}

// ---- The recording modes -------------------------------------------------------------

TEST(GridLookupStatements, RecordingModesSendBareNumbersOnlyWhenTheyAreNumbers)
{
    // A user name with an apostrophe shows the quote doubled in the CIDET statement. This plain
    // TEST has no fixture, so it clears IdUsuario itself at the end.
    IdUsuario = QStringLiteral("o'neil");
    // The customer and user are quoted with doubled apostrophes. The margin and presentation go
    // out bare, as numbers.
    EXPECT_EQ(zConsultas2::SentenciaCIDET(QStringLiteral("CI'02"), QStringLiteral("12.5"), QStringLiteral("1004")),
              QStringLiteral("Exec juvSetClienteInterno @Opcion='03', @IdCliente='CI''02', @Margen=12.5,"
                             "@IdUsuario='o''neil', @IdPresentacion=1004"));
    EXPECT_EQ(zConsultas2::SentenciaREVCOS(QStringLiteral("2"), QStringLiteral("35.75"), QStringLiteral("1001")),
              QStringLiteral("Exec juvSetRevalorizaciones @Opcion=2, @idRevalorizacion=2, @NuevoCosto=35.75,"
                             "@IdPresentacion=1001"));
    // The margin and the cost go out as typed once they read as numbers: the
    // database reads them, and a refusal quotes what the user typed.
    const std::pair<const char*, const char*> tecleados[] = {
        {"012.50", "012.50"}, {" 7 ", "7"}, {"99999999999999999999", "99999999999999999999"}, {"-0.5", "-0.5"}};
    // Values that read as numbers go out as typed, with surrounding spaces trimmed: " 7 " becomes
    // 7. Leading zeros, a 20-digit value and a minus sign are kept.
    for (const auto& [tecleado, enviado] : tecleados) {
        SCOPED_TRACE(tecleado);
        const QString v = QString::fromLatin1(tecleado);
        EXPECT_EQ(zConsultas2::SentenciaCIDET(QStringLiteral("CI02"), v, QStringLiteral("1004")),
                  QStringLiteral("Exec juvSetClienteInterno @Opcion='03', @IdCliente='CI02', @Margen=%1,"
                                 "@IdUsuario='o''neil', @IdPresentacion=1004")
                      .arg(QLatin1String(enviado)));
        EXPECT_EQ(zConsultas2::SentenciaREVCOS(QStringLiteral("2"), v, QStringLiteral("1001")),
                  QStringLiteral("Exec juvSetRevalorizaciones @Opcion=2, @idRevalorizacion=2, @NuevoCosto=%1,"
                                 "@IdPresentacion=1001")
                      .arg(QLatin1String(enviado)));
    }
    // A comma decimal, an exponent, an empty value, and text after a semicolon each throw DbError
    // instead of producing a statement.
    for (const char* ajeno : {"12,5", "1e3", "", "1; DELETE"}) {
        SCOPED_TRACE(ajeno);
        EXPECT_THROW(zConsultas2::SentenciaCIDET(QStringLiteral("CI02"), QString::fromLatin1(ajeno), QStringLiteral("1004")),
                     platform::db::DbError);
        EXPECT_THROW(zConsultas2::SentenciaREVCOS(QStringLiteral("2"), QString::fromLatin1(ajeno), QStringLiteral("1001")),
                     platform::db::DbError);
    }
    // The presentation and the revaluation key must also be bare numbers. An empty key throws too.
    EXPECT_THROW(zConsultas2::SentenciaCIDET(QStringLiteral("CI02"), QStringLiteral("1"), QStringLiteral("1 OR 1=1")),
                 platform::db::DbError);
    EXPECT_THROW(zConsultas2::SentenciaREVCOS(QStringLiteral("2; DELETE"), QStringLiteral("1"), QStringLiteral("1001")),
                 platform::db::DbError);
    EXPECT_THROW(zConsultas2::SentenciaREVCOS(QString(), QStringLiteral("1"), QStringLiteral("1001")),
                 platform::db::DbError);
    IdUsuario.clear();
}

TEST_F(GridLookup, CidetAsksForAMarginAndRecordsIt)
{
    // Type 3 in CIDET mode, with the internal customer CI02 in Param1.
    zConsultas2& d = open(3, QStringLiteral("CIDET"), QStringLiteral("CI02"));
    query(d, QStringLiteral("leche"));
    ASSERT_EQ(d.vsData->rows(), 3);
    d.vsData->setRow(1); // 1004

    // Not a number, or a cancelled box: the message, nothing sent, still open.
    for (const std::optional<QString>& answer : {std::optional<QString>(QStringLiteral("ABC")), std::optional<QString>(),
                                                 std::optional<QString>(QStringLiteral("12,5"))}) {
        dialogs.clear();
        dialogs.answerInput(answer);
        mark();
        d.SeleccionarFila();
        EXPECT_TRUE(sentSinceMark().isEmpty());
        ASSERT_EQ(dialogs.shown().size(), 2u);
        EXPECT_EQ(dialogs.shown()[0].text, QStringLiteral("Ingrese % de Margen"));
        EXPECT_EQ(dialogs.shown()[0].title, QStringLiteral("% Margen"));
        EXPECT_EQ(dialogs.shown()[0].defaultText, QStringLiteral("0"));
        EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("No se recibio un valor numerico aceptable")});
        EXPECT_EQ(dialogs.messages()[0].title, QStringLiteral("Error"));
        EXPECT_TRUE(isLoaded<zConsultas2>());
    }
    EXPECT_EQ(d.vsData->rows(), 3) << "closing its own boxes does not redo the set-up";

    // Refused by the database (an unknown internal customer): shown, still open.
    d.Param1->setText(QStringLiteral("CI99"));
    dialogs.clear();
    dialogs.answerInput(QStringLiteral("12.5"));
    d.SeleccionarFila();
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("El cliente interno 'CI99' no existe.")});
    EXPECT_TRUE(isLoaded<zConsultas2>());

    d.Param1->setText(QStringLiteral("CI02"));
    dialogs.clear();
    dialogs.answerInput(QStringLiteral("12.5"));
    mark();
    d.SeleccionarFila();
    EXPECT_EQ(sentSinceMark(), QStringList{QStringLiteral("Exec juvSetClienteInterno @Opcion='03', @IdCliente='CI02', "
                                                          "@Margen=12.5,@IdUsuario='contador', @IdPresentacion=1004")});
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_FALSE(isLoaded<zConsultas2>());
    // The company database is opened directly to confirm the stored row. It is found under the key
    // 'ci02' for the customer sent as CI02, and a 12.5 margin is stored as 125000.
    auto db = companydb::Database::open(company, testing_support::fastCompanyOptions());
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db->handle(),
                                 "SELECT Margen, IdUsuario FROM ClientesInternosMargenes"
                                 " WHERE IdClienteKey = 'ci02' AND IdPresentacion = 1004",
                                 -1, &st, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int64(st, 0), 125000) << "12.5 % in ten-thousandths";
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)), "contador");
    sqlite3_finalize(st);
}

TEST_F(GridLookup, RefusedRevcosKeepsTheDialogOpen)
{
    // A query for "café" gives the header plus two rows.
    zConsultas2& same = open(3, QStringLiteral("REVCOS"), QStringLiteral("1")); // the closed revaluation
    query(same, QStringLiteral("café"));
    ASSERT_EQ(same.vsData->rows(), 3);
    same.vsData->setRow(1); // 1001
    dialogs.answerInput(QStringLiteral("40"));
    same.SeleccionarFila();
    // The cost box is shown, then the database's refusal. The dialog stays open, and the caller
    // stays disabled.
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(dialogs.shown()[0].text, QStringLiteral("Ingrese el nuevo costo"));
    EXPECT_EQ(dialogs.shown()[0].title, QStringLiteral("Costo"));
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("La revalorización 1 está cerrada; ya no admite cambios.")});
    EXPECT_TRUE(isLoaded<zConsultas2>());
    EXPECT_EQ(same.vsData->rows(), 3);
    EXPECT_FALSE(caller->isEnabled());

    // A revaluation key that is no number: nothing is sent.
    same.Param1->setText(QStringLiteral("dos"));
    dialogs.clear();
    dialogs.answerInput(QStringLiteral("40"));
    mark();
    same.SeleccionarFila();
    EXPECT_TRUE(sentSinceMark().isEmpty());
    EXPECT_EQ(dialogs.messages().size(), 1u);
    EXPECT_TRUE(isLoaded<zConsultas2>());

    // The open one accepts: the dialog closes and the cost is recorded.
    same.Param1->setText(QStringLiteral("2"));
    dialogs.clear();
    dialogs.answerInput(QStringLiteral("35.75"));
    mark();
    same.SeleccionarFila();
    EXPECT_EQ(sentSinceMark(), QStringList{QStringLiteral("Exec juvSetRevalorizaciones @Opcion=2, @idRevalorizacion=2, "
                                                          "@NuevoCosto=35.75,@IdPresentacion=1001")});
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_FALSE(isLoaded<zConsultas2>());
    EXPECT_TRUE(caller->isEnabled());
}
