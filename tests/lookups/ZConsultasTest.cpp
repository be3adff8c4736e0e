#include "ConsultasFixture.h"

#include "lookups/zConsultas.h"

#include "support/Typing.h"
#include "support/Wait.h"

#include <QApplication>
#include <QHeaderView>
#include <QTest>

using namespace platform::ui;

class ListLookup : public LookupTest {
protected:
    zConsultas& open(int tipo, const QString& modo)
    {
        TipoConsulta = tipo;
        TipoRetorno = modo;
        zConsultas& l = form<zConsultas>();
        MostrarConsulta(l);
        return l;
    }

    static QStringList visibleHeaders(const zConsultas& l)
    {
        QStringList out;
        for (int c = 0; c < l.lvData->columnCount(); ++c)
            if (!l.lvData->isColumnHidden(c))
                out << l.lvData->headerItem()->text(c);
        return out;
    }

    static QStringList row(const zConsultas& l, int r)
    {
        QStringList out;
        const QTreeWidgetItem* item = l.lvData->topLevelItem(r);
        for (int c = 0; item && c < l.lvData->columnCount(); ++c)
            out << item->text(c);
        return out;
    }

    static void selectRow(zConsultas& l, int r) { l.lvData->setCurrentItem(l.lvData->topLevelItem(r)); }
};

// ---- Every query type --------------------------------------------------------------

struct TypeCase {
    int tipo;
    const char* caption;
    QStringList headers;  // the visible column titles
    const char* sent;     // the statement for the filter D'Ñá
    const char* key;      // first row with an empty filter
    const char* description;
    const char* consultaSQL = nullptr;
};

class ListLookupTypes : public ListLookup {
protected:
    void check(const TypeCase& c);
};

void ListLookupTypes::check(const TypeCase& c)
{
    if (c.consultaSQL)
        ConsultaSQL = QString::fromUtf8(c.consultaSQL);
    zConsultas& l = open(c.tipo, QStringLiteral("txt"));
    EXPECT_EQ(l.windowTitle(), QString::fromUtf8(c.caption));
    EXPECT_EQ(visibleHeaders(l), c.headers);
    EXPECT_FALSE(caller->isEnabled()) << "the lookup disables its caller";
    EXPECT_EQ(TipoRetorno, QStringLiteral("TXT"));

    l.Consulta->setText(QStringLiteral("D'Ñá"));
    mark();
    l.CargarConsulta();
    EXPECT_EQ(sentSinceMark(), QStringList{QString::fromUtf8(c.sent)});

    l.Consulta->clear();
    l.CargarConsulta();
    ASSERT_GT(l.lvData->topLevelItemCount(), 0);
    EXPECT_EQ(row(l, 0).mid(0, 2), (QStringList{QString::fromUtf8(c.key), QString::fromUtf8(c.description)}));
    EXPECT_TRUE(dialogs.messages().empty()) << messageTexts().join(QLatin1Char('|')).toStdString();

    selectRow(l, 0);
    l.lvData_DblClick();
    EXPECT_FALSE(isLoaded<zConsultas>());
    EXPECT_EQ(caller->Codigo->text(), QString::fromUtf8(c.key));
    EXPECT_EQ(caller->Descripcion->text(), QString::fromUtf8(c.description));
    EXPECT_TRUE(caller->isEnabled());
}

const TypeCase kAllTypes[] = {
    TypeCase{1, "Consulta de Paises", QStringList{"Codigo", "Pais"}, "Exec juvGetPaises @Opcion = 'C', @Consulta='D''Ñá'",
                 "SV", "El Salvador"},
        TypeCase{2, "Consulta de Clientes", QStringList{"Codigo", "Cliente"},
                 "Exec juvGetClientes @Opcion = 'V', @Consulta = 'D''Ñá'", "C0003", "Cafetería El Cañal"},
        TypeCase{3, "Consulta de Articulos", QStringList{"Codigo", "Articulo"},
                 "Exec juvGetArticulos @Opcion = 'B', @Consulta = 'D''Ñá'", "ART-001", "Café Tostado Molido"},
        TypeCase{4, "Consulta de Bodegas", QStringList{"Codigo", "Bodega"}, "Exec juvGetBodegas @Opcion = 'B', @Consulta = 'D''Ñá'",
                 "B01", "Bodega Central"},
        TypeCase{5, "Consulta de Puertos, Aeropuertos y Fronteras", QStringList{"Puerto, Aeropuerto o Frontera", "Pais"},
                 "Exec juvGetPaf @Opcion = 'C', @Consulta = 'D''Ñá'", "3", "Aeropuerto La Aurora"},
        TypeCase{6, "Transporte", QStringList{"Transporte"}, "Exec juvGetTransportesCompra @Opcion = 'C', @Consulta = 'D''Ñá'",
                 "1", "Marítimo"},
        TypeCase{7, "Consulta", QStringList{"Codigo", "Bodega"}, "Exec juvGetBodegas @Opcion = '01', @Consulta = 'D''Ñá'", "B01",
                 "Bodega Central"},
        TypeCase{8, "Consulta", QStringList{"Codigo", "Bodega"}, "Exec juvGetBodegas @Opcion = '03', @Consulta = 'D''Ñá'", "B01",
                 "Bodega Central"},
        TypeCase{9, "Consulta", QStringList{"Codigo", "Cliente", "NIT"}, "Exec juvGetClientesI @Opcion = 'A', @Consulta = 'D''Ñá'",
                 "CI01", "Sucursal Cobán"},
        TypeCase{10, "Consulta", QStringList{"Codigo", "Vendedor"}, "Exec juvGetVendedores @Opcion = 'B', @Consulta = 'D''Ñá'",
                 "V03", "Andrés Ibáñez"},
        TypeCase{11, "Consulta", QStringList{"Serie", "Descripcion"}, "Exec juvGetFacturas @Opcion = '6'", "FA",
                 "Facturas Casa Matriz"},
        TypeCase{12, "Consulta", QStringList{"Codigo", "Bodega"}, "Exec juvGetBodegas @Opcion = '05', @Consulta = 'D''Ñá'", "B03",
                 "Planta de Producción"},
        TypeCase{13, "Consulta de Articulos por Tipo", QStringList{"Codigo", "Articulo", "Tipo"},
                 "Exec juvGetArt @Opcion = 'C', @Consulta = 'D''Ñá'", "ART-001", "Café Tostado Molido"},
        TypeCase{14, "Consulta de Clientes", QStringList{"Codigo", "Cliente", "Nit", "Tipo"},
                 "Exec juvGetClientesI @Opcion = 'E', @Consulta = 'D''Ñá'", "CI01", "Sucursal Cobán"},
        TypeCase{15, "Consulta", QStringList{"Codigo", "Articulo"},
                 "Exec juvGetFormulas @OPCION='A', @CONSULTA='D''Ñá', @INACTIVAS='N'", "ART-004",
                 "Jalea de Piña tradicional"},
        TypeCase{16, "Consulta de Estudiantes Universitarios", QStringList{"Estudiante"},
                 "Exec juvGetcrmEstudiantes @OPCION='01', @CONSULTA='D''Ñá'", "3", "Ana Beatriz Chávez"},
        TypeCase{17, "Consulta de Almacenes Fiscales", QStringList{"Almacen Fiscal"}, "Exec juvGetAFiscal @Opcion = '01'", "1",
                 "Almacén Fiscal Almacenadora Integrada"},
        TypeCase{18, "Consulta de Gastos", QStringList{"Gastos"}, "EXEC juvGetGastosCompra @OPCION='B', @Consulta = 'D''Ñá'", "1",
                 "Flete marítimo"},
        TypeCase{19, "Consulta de Proveedores", QStringList{"Proveedor", "NIT"},
                 "EXEC juvGetProveedores @OPCION='04', @Consulta = 'D''Ñá'", "P001", "Alimentos del Istmo"},
        TypeCase{20, "Consulta de Gestores Aduanales", QStringList{"Gestor Aduanal"},
                 "EXEC juvGetComprasGestorAduanal @OPCION='01', @Consulta = 'D''Ñá'", "1",
                 "Agencia Aduanera Muñoz y Asociados"},
        TypeCase{21, "Consulta de Lotes", QStringList{"Numero Lote", "F. Prod.", "F. Venc."},
                 "Exec juvGetLotes @Opcion='04', @IdArticulo='ART-001'", "1", "L-2401",
                 "Exec juvGetLotes @Opcion='04', @IdArticulo='ART-001'"},
        TypeCase{22, "Consulta de DUAS", QStringList{"Dua", "Tipo", "F. Emi.", "F. Ven."},
                 "Exec juvGetDuas @Opcion='05', @Consulta = 'D''Ñá'", "3", "GT-2024-0002377"},
        TypeCase{24, "Consulta de Transacciones CxC", QStringList{"Codigo", "Transaccion"},
                 "Exec juvGetCxCReversiones @Opcion='01', @Consulta = 'D''Ñá'", "ABO", "Abono a factura"},
        TypeCase{25, "Cuentas Bancarias", QStringList{"Codigo", "Cuenta Bancaria"}, "Exec juvGetBancos @Opcion='F'", "3",
                 "Banco Agromercantil - 30-1020304-5 (GTQ)"},
        TypeCase{26, "Presentaciones", QStringList{"Codigo", "Presentaciones"},
                 "Exec juvGetConsultas @Opcion=1, @IdArticulo='ART-003', @Consulta=''", "1004", "Lata 900 g",
                 "Exec juvGetConsultas @Opcion=1, @IdArticulo='ART-003', @Consulta=''"},
        TypeCase{27, "Rutas", QStringList{"Rutas", "Descripcion"}, "Exec juvGetRutas @Opcion='C'", "3", "Ruta Capital"},
        TypeCase{28, "Consulta", QStringList{"IdUsuario", "Nombre"}, "Exec juvGetUsuarios @Opcion='D', @Consulta='D''Ñá'", "admin",
                 "Administrador del Sistema"},
        TypeCase{29, "Partidas Arancelarias", QStringList{"Partida", "Descripcion"},
                 "Exec juvGetAranceles @Opcion='04', @Consulta='D''Ñá'", "3", "0402.21.00"},
        TypeCase{30, "Consulta de Bodegas", QStringList{"Codigo", "Bodega"},
                 "Exec juvGetBodegas @Opcion='19', @Consulta='D''Ñá', @TipoPermiso='A', @IdUsuario='contador'", "B03",
                 "Planta de Producción"},
        TypeCase{31, "Consulta de Articulos", QStringList{"Codigo", "Articulo"},
                 "Exec juvGetArticulos @Opcion = '44', @Consulta = '%D''Ñá%'", "1001", "7401001000011"},
        TypeCase{32, "Consulta", QStringList{"Serie", "Descripcion"},
                 "Exec juvGetDespachosCD @Opcion='04', @Consulta='D''Ñá', @IdCD=1", "CCF1", "Comprobantes de Crédito Fiscal"},
        TypeCase{33, "Consulta de Pilotos", QStringList{"Piloto"}, "Exec juvGetPilotos @Opcion='D', @Consulta='D''Ñá'", "3",
                 "Fermín Cañas"},
        TypeCase{34, "Consulta de Vehiculos", QStringList{"Vehiculo"}, "Exec juvGetVehiculos @Opcion='C', @Consulta='D''Ñá'", "2",
                 "Camión Hino 300 C-456FGH"},
        TypeCase{35, "Adicionar Bodegas a Almacen", QStringList{"Codigo", "Bodega"},
                 "Exec juvGetWMSAlmacenes @Opcion='04', @Consulta='D''Ñá', @IdAlmacen=1", "B02", "Bodega Cobán"},
        TypeCase{36, "Adicionar Operarios a Almacen", QStringList{"Codigo", "Usuario"},
                 "Exec juvGetWMSAlmacenes @Opcion='13', @Consulta='D''Ñá', @IdAlmacen=1", "admin",
                 "Administrador del Sistema"},
        TypeCase{37, "Adicionar Administradores a Almacen", QStringList{"Codigo", "Usuario"},
                 "Exec juvGetWMSAlmacenes @Opcion='14', @Consulta='D''Ñá', @IdAlmacen=1", "auxiliar",
                 "Julián Pérez Castañeda"},
        TypeCase{38, "Consulta de Ordenes", QStringList{"Numero Int.", "OC", "Proveedor"},
                 "Exec juvGetOrdenesCompra @Opcion='43', @Documento='%D''Ñá%'", "5004", "IMP-2024-0007"},
        TypeCase{39, "Tipos de Venta O.C.", QStringList{"Tipo Venta en O.C."}, "Exec juvGetOrdenesCompra @Opcion='44'", "1",
                 "Venta local"}
};

TEST_F(ListLookupTypes, EveryTypeCaptionColumnsStatementAndPick)
{
    for (const TypeCase& c : kAllTypes) {
        SCOPED_TRACE(c.tipo);
        check(c);
        resetLookup();
    }
}

TEST_F(ListLookup, TypesWithoutAStatementSendNothing)
{
    for (const int tipo : {23, 0, 40}) {
        zConsultas& l = open(tipo, QStringLiteral("NOR"));
        EXPECT_EQ(l.windowTitle(), QStringLiteral("Consulta"));
        EXPECT_EQ(l.lvData->columnCount(), 2) << "the design columns stay";
        mark();
        QTest::keyClick(l.Consulta, Qt::Key_Return);
        EXPECT_TRUE(sentSinceMark().isEmpty()) << tipo;
        EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("No hay una consulta definida para el tipo de consulta %1.")
                                                  .arg(tipo)});
        dialogs.clear();
        l.lvData_DblClick();
        EXPECT_TRUE(isLoaded<zConsultas>()) << "a pick on an empty list does nothing";
        l.close(); // the window's close box: the caller comes back, nothing written
        EXPECT_FALSE(isLoaded<zConsultas>());
        EXPECT_TRUE(caller->isEnabled());
        EXPECT_TRUE(caller->Codigo->text().isEmpty());
    }
    // A caller's statement that was never given: nothing sent either.
    zConsultas& l = open(21, QStringLiteral("TAG"));
    mark();
    l.CargarConsulta();
    EXPECT_TRUE(sentSinceMark().isEmpty());
    EXPECT_EQ(messageTexts(),
              QStringList{QStringLiteral("El formulario que abrió la consulta no indicó la sentencia a ejecutar.")});
}

TEST_F(ListLookup, BareTagIsCheckedBeforeSending)
{
    caller->Tag = QStringLiteral("1; DROP TABLE Bodegas");
    zConsultas& l = open(35, QStringLiteral("NOR"));
    mark();
    QTest::keyClick(l.Consulta, Qt::Key_Return);
    EXPECT_TRUE(sentSinceMark().isEmpty());
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].title, QStringLiteral("Error"));
    EXPECT_TRUE(isLoaded<zConsultas>());
    // An empty Tag too, even where the type loads at once.
    l.close();
    caller->Tag.clear();
    dialogs.clear();
    mark();
    open(32, QStringLiteral("NOR"));
    EXPECT_TRUE(sentSinceMark().isEmpty());
    EXPECT_EQ(dialogs.messages().size(), 1u);
}

// ---- Return modes ------------------------------------------------------------------

struct ModeCase {
    const char* modo;
    const char* codigo; // what each target holds afterwards
    const char* codigoTag;
    const char* descripcion;
    const char* etiqueta1;
    const char* etiqueta2;
    const char* etiqueta2Tag;
    QDate fecha1, fecha2;
};

class ListLookupModes : public ListLookup {
protected:
    void check(const ModeCase& c);
};

void ListLookupModes::check(const ModeCase& c)
{
    const QDate untouched(2000, 1, 1);
    caller->Fecha1->setDate(untouched);
    caller->Fecha2->setDate(untouched);
    // Type 21: the batches of the article the caller names; key, number,
    // production and expiry dates.
    ConsultaSQL = QStringLiteral("Exec juvGetLotes @Opcion='04', @IdArticulo='ART-001'");
    zConsultas& l = open(21, QString::fromUtf8(c.modo));
    l.Consulta->setText(QStringLiteral("lo que sea"));
    QTest::keyClick(l.Consulta, Qt::Key_Return);
    ASSERT_EQ(l.lvData->topLevelItemCount(), 2);
    EXPECT_EQ(row(l, 0), (QStringList{"1", "L-2401", "15-ene-2024", "15-ene-2025"}));
    selectRow(l, 0);
    l.lvData_DblClick();
    EXPECT_FALSE(isLoaded<zConsultas>());
    EXPECT_EQ(caller->Codigo->text(), QString::fromUtf8(c.codigo));
    EXPECT_EQ(TagDe(caller->Codigo), QString::fromUtf8(c.codigoTag));
    EXPECT_EQ(caller->Descripcion->text(), QString::fromUtf8(c.descripcion));
    EXPECT_EQ(caller->Etiqueta1->text(), QString::fromUtf8(c.etiqueta1));
    EXPECT_EQ(caller->Etiqueta2->text(), QString::fromUtf8(c.etiqueta2));
    EXPECT_EQ(TagDe(caller->Etiqueta2), QString::fromUtf8(c.etiqueta2Tag));
    EXPECT_EQ(caller->Fecha1->date(), c.fecha1.isValid() ? c.fecha1 : untouched);
    EXPECT_EQ(caller->Fecha2->date(), c.fecha2.isValid() ? c.fecha2 : untouched);
    EXPECT_TRUE(caller->isEnabled());
}

const ModeCase kEveryMode[] = {
    ModeCase{"TAG", "L-2401", "1", "", "", "", "", {}, {}},
                      ModeCase{"tag", "L-2401", "1", "", "", "", "", {}, {}},
                      ModeCase{"CLV", "1", "", "", "L-2401", "15-ene-2025", "15-ene-2024", {}, {}},
                      ModeCase{"NOR", "1", "", "", "", "", "", {}, {}},
                      ModeCase{"TXT", "1", "", "L-2401", "", "", "", {}, {}},
                      ModeCase{"LOT", "L-2401", "1", "", "", "", "", QDate(2024, 1, 15), QDate(2025, 1, 15)},
                      ModeCase{"lbl", "1", "", "", "L-2401", "", "", {}, {}},
                      ModeCase{"MED", "", "", "", "", "", "", {}, {}},
                      ModeCase{"", "", "", "", "", "", "", {}, {}}
};

TEST_F(ListLookupModes, EveryModePickWritesTheTargetsOfTheMode)
{
    for (const ModeCase& c : kEveryMode) {
        SCOPED_TRACE(c.modo);
        check(c);
        resetLookup();
    }
}

TEST_F(ListLookup, LotWithoutAnExpiryTakesAYearAheadAndNullsShowAsText)
{
    ConsultaSQL = QStringLiteral("Exec juvGetLotes @Opcion='04', @IdArticulo='ART-006'");
    zConsultas& l = open(21, QStringLiteral("LOT"));
    QTest::keyClick(l.Consulta, Qt::Key_Return);
    ASSERT_EQ(l.lvData->topLevelItemCount(), 1);
    EXPECT_EQ(row(l, 0), (QStringList{"5", "GA-100", "01-sep-2024", ""}));
    selectRow(l, 0);
    l.lvData_DblClick();
    EXPECT_EQ(caller->Fecha1->date(), QDate(2024, 9, 1));
    EXPECT_EQ(caller->Fecha2->date(), QDate::currentDate().addDays(365));

    // Type 22: a missing declaration type shows "ERROR", a missing date nothing.
    zConsultas& duas = open(22, QStringLiteral("NOR"));
    QTest::keyClick(duas.Consulta, Qt::Key_Return);
    ASSERT_EQ(duas.lvData->topLevelItemCount(), 3);
    EXPECT_EQ(row(duas, 0), (QStringList{"3", "GT-2024-0002377", "ERROR", "23-sep-2024", ""}));
    EXPECT_EQ(row(duas, 1), (QStringList{"2", "GT-2024-0002041", "Importación temporal", "02-jul-2024", "02-ene-2025"}));
}

// ---- Keys, the sticky immediate load, a vanished caller ------------------------------

TEST_F(ListLookup, KeysInTheFilterAndTheList)
{
    caller->Show();
    caller->Descripcion->setFocus();
    zConsultas& l = open(3, QStringLiteral("NOR"));
    EXPECT_TRUE(isAboveItsCaller(l, *caller));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&l));
    l.Consulta->setFocus();
    testing_support::type(l.Consulta, QStringLiteral("piña"));
    EXPECT_EQ(l.Consulta->text(), QStringLiteral("PIÑA")) << "typed letters are upper-cased";
    mark();
    QTest::keyClick(l.Consulta, Qt::Key_Return);
    EXPECT_EQ(sentSinceMark(), QStringList{QStringLiteral("Exec juvGetArticulos @Opcion = 'B', @Consulta = 'PIÑA'")});
    ASSERT_EQ(l.lvData->topLevelItemCount(), 1);
    EXPECT_EQ(row(l, 0), (QStringList{"ART-004", "Jalea de Piña"}));
    EXPECT_EQ(l.lvData->selectedItems().size(), 0) << "nothing is selected after a load";

    // Down moves to the list; Escape there goes back to the filter, text selected.
    QTest::keyClick(l.Consulta, Qt::Key_Down);
    EXPECT_TRUE(l.lvData->hasFocus());
    QTest::keyClick(l.lvData, Qt::Key_Escape);
    EXPECT_TRUE(l.Consulta->hasFocus());
    EXPECT_TRUE(testing_support::waitUntil([&] { return l.Consulta->selectedText() == l.Consulta->text(); }, 2000));

    // Nothing matches: Down stays in the filter, Enter in the list picks nothing.
    l.Consulta->setText(QStringLiteral("ZZZ"));
    QTest::keyClick(l.Consulta, Qt::Key_Return);
    EXPECT_EQ(l.lvData->topLevelItemCount(), 0);
    QTest::keyClick(l.Consulta, Qt::Key_Down);
    EXPECT_TRUE(l.Consulta->hasFocus());
    QTest::keyClick(l.lvData, Qt::Key_Return);
    EXPECT_TRUE(isLoaded<zConsultas>());

    // Enter on a row picks it; the caller gets the focus back.
    l.Consulta->setText(QStringLiteral("CAFÉ"));
    QTest::keyClick(l.Consulta, Qt::Key_Return);
    QTest::keyClick(l.Consulta, Qt::Key_Down);
    QTest::keyClick(l.lvData, Qt::Key_Return);
    EXPECT_FALSE(isLoaded<zConsultas>());
    EXPECT_EQ(caller->Codigo->text(), QStringLiteral("ART-001"));
    EXPECT_TRUE(caller->isEnabled());
    ASSERT_TRUE(QTest::qWaitForWindowActive(caller));
    EXPECT_TRUE(testing_support::waitUntil([&] { return QApplication::focusWidget() == caller->Descripcion; }, 2000))
        << "the focus goes back where it was";
    EXPECT_TRUE(showsFocusFrame(caller->Descripcion)) << "given back as the keyboard moves it";
}

TEST_F(ListLookup, DoubleClickPicksAndEscapeClosesWithoutWriting)
{
    caller->Show();
    zConsultas& l = open(4, QStringLiteral("TXT"));
    QTest::keyClick(l.Consulta, Qt::Key_Return);
    ASSERT_EQ(l.lvData->topLevelItemCount(), 4);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&l));
    QTreeWidgetItem* second = l.lvData->topLevelItem(1);
    const QRect rect = l.lvData->visualItemRect(second);
    QTest::mouseClick(l.lvData->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(l.lvData->viewport(), Qt::LeftButton, {}, rect.center());
    EXPECT_FALSE(isLoaded<zConsultas>());
    EXPECT_EQ(caller->Codigo->text(), QStringLiteral("B02"));
    EXPECT_EQ(caller->Descripcion->text(), QStringLiteral("Bodega Cobán"));

    zConsultas& again = open(4, QStringLiteral("TXT"));
    EXPECT_FALSE(caller->isEnabled());
    QTest::keyClick(again.Consulta, Qt::Key_Escape);
    EXPECT_FALSE(isLoaded<zConsultas>());
    EXPECT_EQ(caller->Codigo->text(), QStringLiteral("B02"));
    EXPECT_TRUE(caller->isEnabled());
}

TEST_F(ListLookup, ImmediateLoadCarriesOverUntilATypeClearsIt)
{
    mark();
    zConsultas& first = open(11, QStringLiteral("NOR")); // loads at once and sets the flag
    EXPECT_EQ(first.lvData->topLevelItemCount(), 2);
    EXPECT_TRUE(CargaInmediata);
    first.close();
    zConsultas& second = open(3, QStringLiteral("NOR")); // leaves the flag: loads at once too
    EXPECT_EQ(second.lvData->topLevelItemCount(), 6);
    EXPECT_EQ(sentSinceMark(), (QStringList{QStringLiteral("Exec juvGetFacturas @Opcion = '6'"),
                                            QStringLiteral("Exec juvGetArticulos @Opcion = 'B', @Consulta = ''")}));
    second.close();
    caller->Tag = QStringLiteral("1");
    zConsultas& third = open(35, QStringLiteral("NOR")); // clears it
    EXPECT_EQ(third.lvData->topLevelItemCount(), 0);
    EXPECT_FALSE(CargaInmediata);
    third.close();
    mark();
    zConsultas& fourth = open(3, QStringLiteral("NOR"));
    EXPECT_EQ(fourth.lvData->topLevelItemCount(), 0);
    EXPECT_TRUE(sentSinceMark().isEmpty());
}

TEST_F(ListLookup, WildcardStepOfType31)
{
    struct Case {
        const char* typed;
        const char* box;
    };
    const Case cases[] = {{"ABC", "%ABC%"}, {"%", "%"}, {"A,%,B", "A,%,B"}, {"%ABC%", "%%ABC%%"}, {"", "%%"}};
    for (const Case& c : cases)
        EXPECT_EQ(zConsultas::Comodines(QString::fromUtf8(c.typed)), QString::fromUtf8(c.box)) << c.typed;
    zConsultas& l = open(31, QStringLiteral("TAG"));
    l.Consulta->setText(QStringLiteral("7401003"));
    mark();
    QTest::keyClick(l.Consulta, Qt::Key_Return);
    EXPECT_EQ(l.Consulta->text(), QStringLiteral("%7401003%"));
    EXPECT_EQ(sentSinceMark(), QStringList{QStringLiteral("Exec juvGetArticulos @Opcion = '44', @Consulta = '%7401003%'")});
    EXPECT_EQ(l.lvData->topLevelItemCount(), 2);
}

TEST_F(ListLookup, FailedQueryIsShownAndTheDialogStaysUsable)
{
    zConsultas& l = open(3, QStringLiteral("NOR"));
    CadenaConexion = ArmarCadenaConexion(dir.filePath(QStringLiteral("gone/x.sqlite")));
    QTest::keyClick(l.Consulta, Qt::Key_Return);
    EXPECT_EQ(dialogs.messages().size(), 1u);
    EXPECT_TRUE(isLoaded<zConsultas>());
    CadenaConexion = ArmarCadenaConexion(company);
    QTest::keyClick(l.Consulta, Qt::Key_Return);
    EXPECT_EQ(l.lvData->topLevelItemCount(), 6);
}

TEST_F(ListLookup, AnotherCallerShowingItWhileOpenLeavesNoCallerDisabled)
{
    zConsultas& l = open(3, QStringLiteral("NOR"));
    EXPECT_FALSE(caller->isEnabled());
    frmOtroLlamadorConsulta& other = form<frmOtroLlamadorConsulta>();
    FormOrigen = &other;
    ControlRetorno = other.Codigo;
    MostrarConsulta(l); // the open instance: no second set-up
    QTest::keyClick(l.Consulta, Qt::Key_Return);
    selectRow(l, 1);
    l.lvData_DblClick();
    EXPECT_EQ(other.Codigo->text(), QStringLiteral("ART-002"));
    EXPECT_TRUE(caller->Codigo->text().isEmpty());
    EXPECT_TRUE(other.isEnabled());
    EXPECT_TRUE(caller->isEnabled()) << "the first caller is not left disabled";
}

TEST_F(ListLookup, CallerGoneWhileOpenGetsNothingAndNothingCrashes)
{
    zConsultas& l = open(3, QStringLiteral("TXT"));
    QTest::keyClick(l.Consulta, Qt::Key_Return);
    delete caller;
    caller = nullptr;
    EXPECT_TRUE(ControlRetorno.isNull());
    EXPECT_TRUE(FormOrigen.isNull());
    selectRow(l, 0);
    l.lvData_DblClick();
    EXPECT_FALSE(isLoaded<zConsultas>());
}
