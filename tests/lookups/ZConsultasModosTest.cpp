// The list lookup's modes that record the pick in the database: for each mode
// the statement sent, what the database holds afterwards and what the caller
// received; and for each a refusal, which writes nothing, shows its reason,
// leaves the caller as it was and keeps the dialog open.
#include "ConsultasFixture.h"

#include "lookups/ConsultasOrigen.h"
#include "lookups/zConsultas.h"

#include "support/DemoCompany.h"

#include <sqlite3.h>

#include <functional>

using namespace platform::ui;

// A caller that offers everything the modes may ask of it.
class frmLlamadorRegistro : public Form,
                            public OrigenGrilla,
                            public OrigenProveedor,
                            public OrigenProrrateo,
                            public OrigenVentasDV {
public:
    frmLlamadorRegistro()
    {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(grilla = new Grid(this));
        grilla->setCols(40);
        grilla->setRows(5);
    }
    Grid& vsData() override { return *grilla; }
    QString IdProveedor() const override { return proveedor; }
    void getGastosProv() override { ++recargasGastos; }
    QString Numero() const override { return numero; }
    void PonerDua(const QString& idDua, const QString& dua, const QString& tipo, const QString& fecha,
                  const QString& vence) override
    {
        duaRecibida = {idDua, dua, tipo, fecha, vence};
    }
    void getDataDVCte() override { ++recargasClientes; }

    // Everything the lookup may have written into it, to compare before and after.
    QString estado() const
    {
        QStringList out{QString::number(recargasGastos), QString::number(recargasClientes), duaRecibida.join(u'|')};
        for (int r = 0; r < grilla->rows(); ++r)
            for (int c = 0; c < grilla->cols(); ++c)
                out << grilla->textMatrix(r, c);
        return out.join(u';');
    }

    Grid* grilla;
    QString proveedor;
    QString numero;
    int recargasGastos = 0;
    int recargasClientes = 0;
    QStringList duaRecibida;
};

// The article form modes "ESP3" and "ESP4" write into.
class frmArticuloDestino : public Form, public DestinoArticulo, public DestinoExcepciones {
public:
    void PonerArticulo(const QString& id, const QString& articulo, const QString& idTipo, const QString& tipo) override
    {
        recibido = {id, articulo, idTipo, tipo};
    }
    void CargarExcepciones() override { ++recargas; }
    QString estado() const { return recibido.join(u'|') + u';' + QString::number(recargas); }

    QStringList recibido;
    int recargas = 0;
};

namespace {

// Every table the modes write to, dumped whole.
const char* const kTablas[] = {
    "OrdenesCompra", "ArtReguladosExcepciones", "ArancelesArticulos", "ProveedoresGastos", "Prorrateos",
    "FormulasIngredientes", "GruposDescripcionClientes", "VendedoresBodegas", "VendedoresClientes",
    "DespachosCDSeries", "WmsAlmacenesBodegas", "WmsAlmacenesPersonal", "ArticulosCuotas",
    "ClientesInternosMargenes",
};

struct Caso {
    const char* modo;
    QStringList fila;          // the picked row: key, description, columns 3, 4, 5
    const char* tagDialogo;    // the dialog's Tag
    const char* tagOrigen;     // the caller's Tag
    const char* enviado;       // the statement sent, or nullptr for none
    const char* consulta;      // what the database holds afterwards ...
    const char* esperado;      // ... as text
    std::function<void(frmLlamadorRegistro&, frmArticuloDestino&)> verCaller;
};

struct Rechazo {
    const char* modo;
    QStringList fila;
    const char* tagDialogo;
    const char* tagOrigen;
    const char* mensaje;             // the reason shown
    bool llamadorSinInterfaces = false; // a caller that offers nothing
    bool sinDestino = false;            // no article form handed over
    const char* respuesta = nullptr;    // the input box's answer ("ESP15")
};

} // namespace

class RecordingModes : public LookupTest {
protected:
    void SetUp() override
    {
        LookupTest::SetUp();
        registro = &form<frmLlamadorRegistro>();
        destino = &form<frmArticuloDestino>();
        // A warehouse with a numeric code: the order's warehouse goes bare.
        ejecutar("INSERT INTO Bodegas (IdBodegaKey, IdBodega, Nombre, NombreKey, Tipo, Activa)"
                 " VALUES ('7', '7', 'Bodega Siete', 'bodega siete', 'V', 1)");
    }

    void ejecutar(const char* sql)
    {
        auto db = companydb::Database::open(company, testing_support::fastCompanyOptions());
        ASSERT_EQ(sqlite3_exec(db->handle(), sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    }

    // The first column of the first row as text; "-" for no row, "NULL" for a null.
    QString valor(const char* sql)
    {
        auto db = companydb::Database::open(company, testing_support::fastCompanyOptions());
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db->handle(), sql, -1, &st, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db->handle());
            return {};
        }
        QString out = QStringLiteral("-");
        if (sqlite3_step(st) == SQLITE_ROW)
            out = sqlite3_column_type(st, 0) == SQLITE_NULL
                ? QStringLiteral("NULL")
                : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        return out;
    }

    QString tablas()
    {
        auto db = companydb::Database::open(company, testing_support::fastCompanyOptions());
        QStringList out;
        for (const char* t : kTablas) {
            sqlite3_stmt* st = nullptr;
            const QByteArray sql = QByteArray("SELECT * FROM ") + t + " ORDER BY rowid";
            if (sqlite3_prepare_v2(db->handle(), sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
                ADD_FAILURE() << sql.constData();
                continue;
            }
            out << QString::fromLatin1(t);
            while (sqlite3_step(st) == SQLITE_ROW)
                for (int c = 0; c < sqlite3_column_count(st); ++c)
                    out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
            sqlite3_finalize(st);
        }
        return out.join(u'|');
    }

    // Opens the lookup for the mode from the caller, with the row listed and selected.
    zConsultas& abrir(Form& llamador, const char* modo, const QStringList& fila, const char* tagDialogo,
                      const char* tagOrigen)
    {
        resetLookup();
        FormOrigen = &llamador;
        llamador.Tag = QString::fromUtf8(tagOrigen);
        FormDestino = destino;
        destino->Tag = QStringLiteral("2");
        destino->recibido.clear();
        destino->recargas = 0;
        registro->recargasGastos = registro->recargasClientes = 0;
        registro->duaRecibida.clear();
        registro->grilla->setTextMatrix(3, 1, QStringLiteral("5001"));
        TipoConsulta = 23; // design columns, nothing queried
        TipoRetorno = QString::fromLatin1(modo).toLower();
        zConsultas& l = form<zConsultas>();
        MostrarConsulta(l);
        l.Tag = QString::fromUtf8(tagDialogo);
        l.lvData->setColumnCount(5);
        auto* item = new QTreeWidgetItem(fila);
        l.lvData->addTopLevelItem(item);
        l.lvData->setCurrentItem(item);
        return l;
    }

    frmLlamadorRegistro* registro = nullptr;
    frmArticuloDestino* destino = nullptr;
};

TEST_F(RecordingModes, EachModeSendsItsStatementRecordsAndUpdatesTheCaller)
{
    using L = frmLlamadorRegistro;
    using D = frmArticuloDestino;
    const auto celda = [](int columna, const char* texto) {
        return [=](L& l, D&) { EXPECT_EQ(l.grilla->textMatrix(3, columna), QString::fromUtf8(texto)); };
    };
    const auto nada = [](L& l, D& d) {
        EXPECT_EQ(l.recargasGastos + l.recargasClientes + d.recargas, 0);
    };
    const Caso casos[] = {
        {"ESP1", {"2", "Aéreo"}, "3", "", "Exec juvSetOrdenesCompra @Opcion = 'Z',@Numero=5001,@Tag='TR',@IdTransporte=2,@IdUsuario='contador'",
         "SELECT IdTransporte FROM OrdenesCompra WHERE Numero = 5001", "2", celda(17, "Aéreo")},
        {"ESP2", {"7", "Bodega Siete"}, "3", "", "Exec juvSetOrdenesCompra @Opcion = 'Z',@Numero=5001,@Tag='BO',@IdBodega=7,@IdUsuario='contador'",
         "SELECT IdBodegaKey FROM OrdenesCompra WHERE Numero = 5001", "7", celda(20, "Bodega Siete")},
        {"ESP5", {"2", "Almacén Fiscal Zona Franca Zolic"}, "3", "", "Exec juvSetOrdenesCompra @Opcion = 'Z',@Numero=5001,@Tag='AF',@IdAFiscal=2,@IdUsuario='contador'",
         "SELECT IdAFiscal FROM OrdenesCompra WHERE Numero = 5001", "2", celda(11, "Almacén Fiscal Zona Franca Zolic")},
        {"ESP6", {"3", "Aeropuerto La Aurora"}, "3", "", "Exec juvSetOrdenesCompra @Opcion = 'Z',@Numero=5001,@Tag='PAF',@IdPAF=3,@IdUsuario='contador'",
         "SELECT IdPaf FROM OrdenesCompra WHERE Numero = 5001", "3", celda(21, "Aeropuerto La Aurora")},
        {"ESP8", {"4", "Courier"}, "3", "", "Exec juvSetOrdenesCompra @Opcion = 'Z',@Numero=5001,@Tag='TRL',@IdTransporte=4,@IdUsuario='contador'",
         "SELECT IdTransporteLocal || '/' || ifnull(IdTransporte, 'NULL') FROM OrdenesCompra WHERE Numero = 5001", "4/2", // the sea transport of ESP1 stays
         celda(22, "Courier")},
        {"ESP9", {"2", "Servicios Aduanales del Pacífico"}, "3", "", "Exec juvSetOrdenesCompra @Opcion = 'Z',@Numero=5001,@Tag='GA',@IdAfiscal=2,@IdUsuario='contador'",
         "SELECT IdGestorAduanal || '/' || ifnull(IdAFiscal, 'NULL') FROM OrdenesCompra WHERE Numero = 5001", "2/2", // the bonded warehouse of ESP5 stays
         celda(23, "Servicios Aduanales del Pacífico")},
        {"SEG37", {"3", "Consignación"}, "3", "", "Exec juvSetOrdenesCompra @Opcion = 'Z',@Numero=5001,@Tag='TVTA',@TipoVenta=3,@IdUsuario='contador'",
         "SELECT IdTV || '/' || IdUsuarioModifica FROM OrdenesCompra WHERE Numero = 5001", "3/contador",
         [](L& l, D&) {
             EXPECT_EQ(l.grilla->textMatrix(3, 37), QStringLiteral("Consignación"));
             EXPECT_FALSE(CargaInmediata) << "the mode clears the immediate load";
         }},
        {"ESP3", {"ART-003", "Leche en Polvo Entera", "1", "Materia prima"}, "", "", nullptr,
         "SELECT count(*) FROM ArancelesArticulos", "0",
         [](L&, D& d) {
             EXPECT_EQ(d.recibido, (QStringList{"ART-003", "Leche en Polvo Entera", "1", "Materia prima"}));
         }},
        {"ESP4", {"CI02", "Panificadora Señorial", "2233445-6", "Empresa relacionada"}, "", "",
         "Exec juvSetArtRegulados @Opcion = '02',@IdCliente='CI02',@Tipo='E',@IdUsuario='contador',@IdRegulado='2'",
         "SELECT Tipo || IdUsuario FROM ArtReguladosExcepciones WHERE IdRegulado = 2 AND IdClienteKey = 'ci02'", "Econtador",
         [](L&, D& d) { EXPECT_EQ(d.recargas, 1); }},
        {"ESP7", {"ART-001", "Café Tostado Molido", "1"}, "1", "",
         "Exec juvSetAranceles @Opcion = '03', @IdArancel=1,@IdArticulo='ART-001', @IdTipoArticulo=1,@IdUSuario='contador'",
         "SELECT IdArancel FROM ArancelesArticulos WHERE IdArticuloKey = 'art-001'", "1", nada},
        {"ESP10", {"3", "Derechos arancelarios (DAI)"}, "", "",
         "Exec juvSetProveedores @Opcion='07', @IdProveedor='P002', @IdGasto=3",
         "SELECT group_concat(IdGasto) FROM ProveedoresGastos WHERE IdProveedorKey = 'p002'", "3",
         [](L& l, D&) { EXPECT_EQ(l.recargasGastos, 1); }},
        {"ESP11", {"2", "GT-2024-0002041", "Importación temporal", "02-jul-2024", "02-ene-2025"}, "", "",
         "Exec juvSetProrrateos @Opcion='01', @IdProrrateo=2, @IdDua=2",
         "SELECT IdDua FROM Prorrateos WHERE IdProrrateo = 2", "2",
         [](L& l, D&) {
             EXPECT_EQ(l.duaRecibida, (QStringList{"2", "GT-2024-0002041", "Importación temporal", "02-jul-2024",
                                                   "02-ene-2025"}));
         }},
        {"PRA", {"ART-002", "Azúcar Refinada", "2"}, "1", "",
         "Exec juvSetFormulas @Opcion='09', @IdFormula=1,@IdArticulo='ART-002',@IdTipoArticulo=2,@IdUsuario='contador'",
         "SELECT IdTipoArticulo FROM FormulasIngredientes WHERE IdFormula = 1 AND IdArticuloKey = 'art-002'", "2", nada},
        {"ESP12", {"C0003", "Cafetería El Cañal"}, "", "2",
         "Exec juvSetVentasDV @Opcion='03', @IdGrupoDescripcion=2, @IdCliente='C0003',@IdUsuario='contador'",
         "SELECT IdGrupoDescripcion FROM GruposDescripcionClientes WHERE IdClienteKey = 'c0003'", "2",
         [](L& l, D&) { EXPECT_EQ(l.recargasClientes, 1); }},
        {"ESP13", {"V01", "José Núñez"}, "", "B02",
         "Exec juvSetVendedores @Opcion='03', @IdBo='B02', @IdVendedor='V01',@IdUsuario='contador'",
         "SELECT IdVendedorKey FROM VendedoresBodegas WHERE IdBodegaKey = 'b02'", "v01", nada},
        {"ESP14", {"V03", "Andrés Ibáñez"}, "", "C0002",
         "Exec juvSetVendedores @Opcion='07', @IdCliente='C0002', @IdVendedor='V03',@IdUsuario='contador'",
         "SELECT IdVendedorKey FROM VendedoresClientes WHERE IdClienteKey = 'c0002'", "v03", nada},
        {"32", {"FB", "Facturas Sucursal Cobán"}, "", "1", "Exec juvSetDespachosCD @Opcion='03', @IdCD=1, @Serie='FB'",
         "SELECT group_concat(SerieKey) FROM DespachosCDSeries WHERE IdCD = 1", "fa,fb", nada},
        {"35", {"B03", "Planta de Producción"}, "", "2",
         "Exec juvSetWmsAlmacenes @Opcion='03', @IdAlmacen=2, @IdBodega='B03', @IdUsuario='contador'",
         "SELECT group_concat(IdBodegaKey) FROM WmsAlmacenesBodegas WHERE IdAlmacen = 2", "b02,b03", nada},
        {"36", {"contador", "Contador General"}, "", "2",
         "Exec juvSetWmsAlmacenes @Opcion='08', @IdAlmacen=2, @IdOperario='contador', @IdUsuario='contador'",
         "SELECT group_concat(r) FROM (SELECT IdUsuarioKey || Rol AS r FROM WmsAlmacenesPersonal"
         " WHERE IdAlmacen = 2 ORDER BY 1)", "contadorO", nada},
        {"37", {"admin", "Administrador"}, "", "2",
         "Exec juvSetWmsAlmacenes @Opcion='09', @IdAlmacen=2, @IdAdministrador='admin', @IdUsuario='contador'",
         "SELECT group_concat(r) FROM (SELECT IdUsuarioKey || Rol AS r FROM WmsAlmacenesPersonal"
         " WHERE IdAlmacen = 2 ORDER BY 1)", "adminA,contadorO", nada},
        {"ATP", {"ART-003", "Leche en Polvo Entera", "1"}, "", "1",
         "Exec juvSetArticulosCuotas @Opcion='03', @IdArticulo='ART-003', @IdTipoArticulo=1, @IdUsuario='contador', @IdCuota=1",
         "SELECT IdCuota FROM ArticulosCuotas WHERE IdArticuloKey = 'art-003'", "1", nada},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.modo);
        const bool alArticulo = QLatin1String(c.modo) == QLatin1String("ESP3") || QLatin1String(c.modo) == QLatin1String("ESP4");
        registro->proveedor = QStringLiteral("P002");
        registro->numero = QStringLiteral("2");
        zConsultas& l = abrir(*registro, c.modo, c.fila, c.tagDialogo, c.tagOrigen);
        CargaInmediata = true;
        mark();
        l.lvData_DblClick();
        EXPECT_EQ(sentSinceMark(), c.enviado ? QStringList{QString::fromUtf8(c.enviado)} : QStringList{});
        EXPECT_EQ(messageTexts(), QStringList{});
        EXPECT_FALSE(isLoaded<zConsultas>()) << "the dialog unloads after the pick";
        EXPECT_EQ(valor(c.consulta), QString::fromUtf8(c.esperado));
        c.verCaller(*registro, *destino);
        if (!alArticulo) {
            EXPECT_TRUE(destino->recibido.isEmpty());
        }
        CargaInmediata = false;
    }
}

// The margin goes out exactly as typed once it reads as a number: the
// database reads it, and a refusal quotes what the user typed.
TEST_F(RecordingModes, MarginAskedInTheInputBoxIsRecordedAsTyped)
{
    struct Caso {
        const char* respuesta;
        const char* margen; // as sent
        const char* guardado; // ten-thousandths stored, or nullptr: refused
    };
    const Caso casos[] = {
        {"12.5", "12.5", "125000"},
        {"012.50", "012.50", "125000"},
        {" 7 ", "7", "70000"},
        {"99999999999999999999", "99999999999999999999", nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.respuesta);
        dialogs.clear();
        zConsultas& l = abrir(*registro, "ESP15", {"1004", "Lata 900 g"}, "", "");
        l.Param1->setText(QStringLiteral("CI01"));
        dialogs.answerInput(QString::fromLatin1(c.respuesta));
        mark();
        l.lvData_DblClick();
        EXPECT_EQ(sentSinceMark(), QStringList{QStringLiteral("Exec juvSetClienteInterno @Opcion='03', @IdCliente='CI01', "
                                                              "@Margen=%1,@IdUsuario='contador'")
                                                   .arg(QLatin1String(c.margen))});
        if (c.guardado) {
            EXPECT_EQ(messageTexts(), QStringList{});
            EXPECT_FALSE(isLoaded<zConsultas>());
            EXPECT_EQ(valor("SELECT Margen FROM ClientesInternosMargenes WHERE IdClienteKey = 'ci01' AND IdPresentacion = 0"),
                      QLatin1String(c.guardado))
                << "the margin in ten-thousandths, over every presentation";
        } else {
            ASSERT_EQ(dialogs.messages().size(), 1u);
            EXPECT_TRUE(dialogs.messages()[0].text.contains(QLatin1String(c.margen)))
                << dialogs.messages()[0].text.toStdString();
            EXPECT_FALSE(dialogs.messages()[0].text.contains(QStringLiteral("100000000000000000000")));
            EXPECT_TRUE(isLoaded<zConsultas>());
        }
    }
}

// A number of a Tag is read as ValorNumerico reads it: thousands commas
// removed, blanks ignored, reading up to the first other character; it goes
// out as a plain number.
TEST_F(RecordingModes, ATagPlacedAsANumberIsReadAsValorNumericoReadsIt)
{
    struct Caso {
        const char* modo;
        QStringList fila;
        const char* tagDialogo;
        const char* tagOrigen;
        const char* tagDestino;
        const char* enviado;
        const char* mensaje; // nullptr: recorded
    };
    const Caso casos[] = {
        {"ESP7", {"ART-001", "Café Tostado Molido", "1"}, "1.00", "", "2",
         "Exec juvSetAranceles @Opcion = '03', @IdArancel=1,@IdArticulo='ART-001', @IdTipoArticulo=1,@IdUSuario='contador'",
         nullptr},
        {"ESP4", {"CI02", "Panificadora Señorial", "2233445-6", "Empresa relacionada"}, "", "", " 2 ",
         "Exec juvSetArtRegulados @Opcion = '02',@IdCliente='CI02',@Tipo='E',@IdUsuario='contador',@IdRegulado='2'",
         nullptr},
        {"ATP", {"ART-003", "Leche en Polvo Entera", "1"}, "", "1,000", "2",
         "Exec juvSetArticulosCuotas @Opcion='03', @IdArticulo='ART-003', @IdTipoArticulo=1, @IdUsuario='contador', "
         "@IdCuota=1000",
         "La cuota 1000 no existe."},
        {"ATP", {"ART-003", "Leche en Polvo Entera", "1"}, "", "1abc", "2",
         "Exec juvSetArticulosCuotas @Opcion='03', @IdArticulo='ART-003', @IdTipoArticulo=1, @IdUsuario='contador', "
         "@IdCuota=1",
         nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.modo) + " " + c.tagDialogo + c.tagOrigen + c.tagDestino);
        dialogs.clear();
        zConsultas& l = abrir(*registro, c.modo, c.fila, c.tagDialogo, c.tagOrigen);
        destino->Tag = QString::fromLatin1(c.tagDestino);
        mark();
        l.lvData_DblClick();
        EXPECT_EQ(sentSinceMark(), QStringList{QString::fromUtf8(c.enviado)});
        if (c.mensaje) {
            EXPECT_EQ(messageTexts(), QStringList{QString::fromUtf8(c.mensaje)});
            EXPECT_TRUE(isLoaded<zConsultas>());
        } else {
            EXPECT_EQ(messageTexts(), QStringList{});
            EXPECT_FALSE(isLoaded<zConsultas>());
        }
    }
}

TEST_F(RecordingModes, ARefusalWritesNothingShowsItsReasonAndKeepsTheDialog)
{
    const Rechazo casos[] = {
        {"ESP1", {"2", "Aéreo"}, "3", "", "El formulario que abrió la consulta no tiene la grilla de la orden de compra.", true},
        {"ESP2", {"7", "Bodega Siete"}, "9", "", "La fila '9' no existe en la grilla del formulario que abrió la consulta."},
        {"ESP5", {"99", "Inexistente"}, "3", "", "El código 99 no existe."},
        {"ESP6", {"B01", "Bodega Central"}, "3", "", "El valor 'B01' no es un número aceptable."},
        {"SEG37", {"3 OR 1=1", "Consignación"}, "3", "", "El valor '3 OR 1=1' no es un número aceptable."},
        {"ESP3", {"ART-003", "Leche en Polvo Entera", "1", "Materia prima"}, "", "",
         "La consulta no recibió el formulario del artículo al que escribir.", false, true},
        {"ESP4", {"CI09", "Nadie", "", "Empresa"}, "", "", "El cliente interno 'CI09' no existe."},
        {"ESP7", {"ART-001", "Café Tostado Molido", "1"}, "0", "", "No se indicó el código."},
        {"ESP7", {"ART-001", "Café Tostado Molido", "2"}, "1", "", "El artículo 'ART-001' no es del tipo 2."},
        {"ESP10", {"3", "Derechos arancelarios (DAI)"}, "", "", "El formulario que abrió la consulta no es el de un proveedor.", true},
        {"ESP11", {"2", "GT-2024-0002041"}, "", "", "El formulario que abrió la consulta no es el de un prorrateo.", true},
        {"PRA", {"ART-004", "Jalea de Piña", "1"}, "1", "",
         "El artículo 'ART-004' es el producto de la fórmula; no puede ser su ingrediente."},
        {"ESP12", {"C0001", "Supermercados La Económica"}, "", "2",
         "El cliente 'C0001' ya pertenece al grupo de descripción 1."},
        {"ESP13", {"V01", "José Núñez"}, "", "",
         "El formulario que abrió la consulta no indicó el código al que agregar."},
        {"ESP14", {"V99", "Nadie"}, "", "C0002", "El vendedor 'V99' no existe."},
        {"32", {"FA", "Facturas Casa Matriz"}, "", "9", "El centro de distribución 9 no existe."},
        {"35", {"B05", "Bodega Antigua Zona 12"}, "", "2", "La bodega 'B05' no existe o no está activa."},
        {"36", {"contador", "Contador"}, "", "2 OR 1=1", "El valor '2 OR 1=1' no es un número aceptable."},
        {"37", {"nadie", "Nadie"}, "", "2", "El usuario 'nadie' no existe o no está activo."},
        {"ATP", {"ART-003", "Leche en Polvo Entera", "1"}, "", "2", "La cuota 2 está inactiva."},
        {"ATP", {"ART-003", "Leche en Polvo Entera", "1"}, "", "0", "No se indicó el código."},
        {"ATP", {"ART-003", "Leche en Polvo Entera", "1"}, "", "", "No se indicó el código."},
        {"ESP7", {"ART-001", "Café Tostado Molido", "1"}, "abc", "", "No se indicó el código."},
        {"ESP15", {"1004", "Lata 900 g"}, "", "", "No se recibio un valor numerico aceptable", false, false, "ABC"},
        {"ESP15", {"1004", "Lata 900 g"}, "", "", "No se recibio un valor numerico aceptable", false, false, ""},
    };
    frmLlamadorConsulta& simple = *caller;
    for (const Rechazo& c : casos) {
        SCOPED_TRACE(std::string(c.modo) + " " + c.mensaje);
        registro->numero = QStringLiteral("1"); // the closed proration is not reached: see its own case below
        zConsultas& l = abrir(c.llamadorSinInterfaces ? static_cast<Form&>(simple) : static_cast<Form&>(*registro),
                              c.modo, c.fila, c.tagDialogo, c.tagOrigen);
        if (c.sinDestino)
            FormDestino = nullptr;
        if (c.respuesta)
            dialogs.answerInput(QString::fromUtf8(c.respuesta));
        l.Param1->setText(QStringLiteral("CI01"));
        CargaInmediata = true;
        const QString antes = tablas();
        const QString llamador = registro->estado() + destino->estado();
        l.lvData_DblClick();
        ASSERT_FALSE(dialogs.messages().empty());
        EXPECT_TRUE(dialogs.messages().back().text.contains(QString::fromUtf8(c.mensaje)))
            << dialogs.messages().back().text.toStdString();
        EXPECT_TRUE(isLoaded<zConsultas>()) << "the dialog stays open for another pick";
        EXPECT_EQ(tablas(), antes) << "nothing is written";
        EXPECT_EQ(registro->estado() + destino->estado(), llamador) << "the caller is left as it was";
        EXPECT_TRUE(CargaInmediata);
        CargaInmediata = false;
    }
}

TEST_F(RecordingModes, ProceduresReadingErrorRefuseInTheirAnswer)
{
    struct Caso2 {
        const char* modo;
        QStringList fila;
        const char* tagDialogo;
        const char* tagOrigen;
        const char* numero;
        const char* mensaje;
    };
    const Caso2 casos[] = {
        {"ESP11", {"2", "GT-2024-0002041"}, "", "", "1", "El prorrateo 1 está cerrado; ya no admite cambios."},
        {"ESP11", {"1", "GT-2024-0001523"}, "", "", "3", "La DUA ya está en el prorrateo 1."},
        {"PRA", {"ART-002", "Azúcar Refinada", "2"}, "9", "", "", "La fórmula 9 no existe."},
        {"ATP", {"ART-003", "Leche en Polvo Entera", "1"}, "", "7", "", "La cuota 7 no existe."},
    };
    for (const Caso2& c : casos) {
        SCOPED_TRACE(c.mensaje);
        registro->numero = QString::fromUtf8(c.numero);
        zConsultas& l = abrir(*registro, c.modo, c.fila, c.tagDialogo, c.tagOrigen);
        const QString antes = tablas();
        const QString llamador = registro->estado();
        mark();
        l.lvData_DblClick();
        EXPECT_EQ(sentSinceMark().size(), 1);
        EXPECT_EQ(messageTexts(), QStringList{QString::fromUtf8(c.mensaje)});
        EXPECT_TRUE(isLoaded<zConsultas>());
        EXPECT_EQ(tablas(), antes);
        EXPECT_EQ(registro->estado(), llamador);
    }
}

TEST_F(RecordingModes, SendingTheSamePickTwiceChangesNothingMore)
{
    for (const char* modo : {"ESP10", "32", "36", "ESP13"}) {
        SCOPED_TRACE(modo);
        registro->proveedor = QStringLiteral("P002");
        const QStringList fila = QLatin1String(modo) == QLatin1String("ESP10") ? QStringList{"3", "DAI"}
            : QLatin1String(modo) == QLatin1String("32")                       ? QStringList{"FB", "Serie"}
            : QLatin1String(modo) == QLatin1String("36")                       ? QStringList{"contador", "Contador"}
                                                                               : QStringList{"V01", "José"};
        const char* tag = QLatin1String(modo) == QLatin1String("ESP13") ? "B02" : "2";
        abrir(*registro, modo, fila, "", tag).lvData_DblClick();
        const QString una = tablas();
        abrir(*registro, modo, fila, "", tag).lvData_DblClick();
        EXPECT_EQ(messageTexts(), QStringList{});
        EXPECT_EQ(tablas(), una);
    }
}
