// The ledger catalogues' procedures and plain statements: every statement text
// the forms send, exactly as they send it, to a fresh demo company; then the
// rules behind them (codes, the map and its levels, entry types, periods).
#include "Fixture.h"

#include <QDate>
#include <QDateTime>
#include <gtest/gtest.h>

using namespace companydb;
using namespace companydb::test;

namespace {

// Takes the Error column of the answer's first row as text; every write procedure answers this
// way, and an empty text is how acceptance shows.
QString errorOf(const Result& r) { return field(r, 0, QStringLiteral("Error")).toString(); }

// The four audit columns that list answers ('01') append after code and name, so a listed row has
// six values: creator at index 2, creation time at 3, modifier at 4, modification time at 5.
const QStringList kAudit = {QStringLiteral("IdUsuarioCrea"), QStringLiteral("FechaCrea"),
                            QStringLiteral("IdUsuarioModifica"), QStringLiteral("FechaModifica")};

// ---- The statements as sent ------------------------------------------------------------

struct Sent {
    // Sent to the company exactly as written, with no placeholder expansion, and also printed as
    // the case's name in failure output.
    const char* text;
    QStringList columns; // exactly, in this order
    QStringList codes;   // the first column of every row, in order; a lone "*" skips the check
};

// Lets gtest show a failing case by its statement text instead of a byte dump of the struct.
void PrintTo(const Sent& c, std::ostream* os) { *os << c.text; }

// One test body runs once for each Sent listed in the instantiation below.
class CatalogosStatements : public CompanyDbTest, public ::testing::WithParamInterface<Sent> {};

// The column names are compared in full and in order, because the forms read the columns by these
// names.
TEST_P(CatalogosStatements, AnswerWithTheColumnsTheFormsRead)
{
    const Sent& c = GetParam();
    const Result r = run(QString::fromUtf8(c.text));
    EXPECT_EQ(r.columns, c.columns) << c.text;
    // An empty codes list is still checked and demands zero rows; only the single "*" entry skips
    // the row check, for answers whose rows hold times that vary from run to run.
    if (c.codes != QStringList{QStringLiteral("*")}) {
        // The codes are read from the column named by the first expected column; with no expected
        // columns, value(0) gives an empty name.
        EXPECT_EQ(column(r, c.columns.value(0).toLatin1().constData()), c.codes) << c.text;
    }
}

// Builds an expected column list; with audit set, the four audit names follow the given ones, as
// in the '01' list answers.
QStringList cols(std::initializer_list<const char*> names, bool audit = false)
{
    QStringList out;
    for (const char* n : names)
        out << QString::fromLatin1(n);
    if (audit)
        out << kAudit;
    return out;
}

// The expectations pin the rules. '01' lists every item with audit columns, '02' reads one item's
// name and description, '03' lists what the map holds under a parent. Lower case and trailing
// blanks still match ('sur  ' finds VEN), while a blank or unmapped parent gives no rows. In the
// map procedure, '01' to '03' list mapped levels and '04' to '06' list the complement: branches
// are CEN, NOR, OCC and SUR, '01' gives three, so '04' gives OCC.
INSTANTIATE_TEST_SUITE_P(
    Table, CatalogosStatements,
    ::testing::Values(
        // Branches, cost centres, sections
        Sent{"Exec juvGetContaSucursales @Opcion = '01'", cols({"IdSucursal", "Sucursal"}, true),
             {"CEN", "NOR", "OCC", "SUR"}},
        Sent{"Exec juvGetContaSucursales @Opcion = '02', @IdSucursal='NOR'", cols({"Sucursal", "Descripcion"}),
             {"Sucursal Norte"}},
        Sent{"Exec juvGetContaSucursales @Opcion='03'", cols({"IdSucursal", "Sucursal"}), {"CEN", "NOR", "SUR"}},
        Sent{"Exec juvGetContaCentroCosto @Opcion = '01'", cols({"IdCentroCosto", "CentroCosto"}, true),
             {"ADM", "LOG", "PRY", "VEN"}},
        Sent{"Exec juvGetContaCentroCosto @Opcion = '02', @IdCentroCosto='VEN'", cols({"CentroCosto", "Descripcion"}),
             {"Ventas"}},
        Sent{"Exec juvGetContaCentroCosto @Opcion='03', @IdSucursal='NOR'", cols({"IdCentroCosto", "CentroCosto"}),
             {"LOG", "VEN"}},
        Sent{"Exec juvGetContaCentroCosto @Opcion='03', @IdSucursal='sur  '", cols({"IdCentroCosto", "CentroCosto"}),
             {"VEN"}},
        Sent{"Exec juvGetContaCentroCosto @Opcion='03', @IdSucursal=''", cols({"IdCentroCosto", "CentroCosto"}), {}},
        Sent{"Exec juvGetContaCentroCosto @Opcion='03', @IdSucursal='OCC'", cols({"IdCentroCosto", "CentroCosto"}),
             {}},
        Sent{"Exec juvGetContaSecciones @Opcion = '01'", cols({"IdSeccion", "Seccion"}, true),
             {"BOD", "COB", "CON", "MOS", "REP", "RRHH", "RUT"}},
        Sent{"Exec juvGetContaSecciones @Opcion = '02', @IdSeccion='rep'", cols({"Seccion", "Descripcion"}),
             {"Reparto"}},
        Sent{"Exec juvGetContaSecciones @Opcion = '03', @IdSucursal='CEN', @IdCentroCosto='ADM'",
             cols({"IdSeccion", "Seccion"}), {"COB", "CON", "RRHH"}},
        Sent{"Exec juvGetContaSecciones @Opcion = '03', @IdSucursal='NOR', @IdCentroCosto='ADM'",
             cols({"IdSeccion", "Seccion"}), {}},
        Sent{"Exec juvGetContaSecciones @Opcion = '03', @IdSucursal='CEN', @IdCentroCosto=''",
             cols({"IdSeccion", "Seccion"}), {}},
        // The map
        Sent{"Exec juvGetContaMapaOG @Opcion = '01'", cols({"IdSucursal", "Sucursal"}), {"CEN", "NOR", "SUR"}},
        Sent{"Exec juvGetContaMapaOG @Opcion = '02', @IdSucursal='CEN'", cols({"IdCentroCosto", "CentroCosto"}),
             {"ADM", "LOG", "VEN"}},
        Sent{"Exec juvGetContaMapaOG @Opcion = '03', @IdSucursal='CEN', @IdCentroCosto='VEN'",
             cols({"IdSeccion", "Seccion"}), {"MOS", "RUT"}},
        Sent{"Exec juvGetContaMapaOG @Opcion = '04'", cols({"IdSucursal", "Sucursal"}), {"OCC"}},
        Sent{"Exec juvGetContaMapaOG @Opcion = '05', @IdSucursal='NOR'", cols({"IdCentroCosto", "CentroCosto"}),
             {"ADM", "PRY"}},
        Sent{"Exec juvGetContaMapaOG @Opcion = '05', @IdSucursal='OCC'", cols({"IdCentroCosto", "CentroCosto"}), {}},
        Sent{"Exec juvGetContaMapaOG @Opcion = '06', @IdSucursal='NOR', @IdCentroCosto='LOG'",
             cols({"IdSeccion", "Seccion"}), {"COB", "CON", "MOS", "REP", "RRHH", "RUT"}},
        Sent{"Exec juvGetContaMapaOG @Opcion = '06', @IdSucursal='NOR', @IdCentroCosto='ADM'",
             cols({"IdSeccion", "Seccion"}), {}},
        // Entry types and months
        Sent{"Exec juvGetContaTiposPartidas @Opcion = '01'", cols({"IdTipoPartida", "TipoPartida"}, true),
             {"AJU", "APE", "CIE", "DIA", "EGR", "ING", "INV", "PLA"}},
        Sent{"Select IdTipoPartida, TipoPartida From ContaTiposPartidas Order By IdTipoPartida",
             cols({"IdTipoPartida", "TipoPartida"}), {"AJU", "APE", "CIE", "DIA", "EGR", "ING", "INV", "PLA"}},
        Sent{"Select IdMes, LargoEsp From Meses Order By IdMes", cols({"IdMes", "LargoEsp"}),
             {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}},
        // Periods: last year's is 1, this year's 2; month row 1 is January of last year
        Sent{"Exec juvGetContaPeriodos @Opcion='01'", cols({"IdPeriodo", "Descripcion"}), {"1", "2"}},
        Sent{"Exec juvGetContaPeriodos @Opcion='02', @IdPeriodo=1",
             cols({"IdTabla", "Mes", "Ano", "Estado", "IdUsuarioModifica", "FechaModifica"}),
             {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}},
        Sent{"Exec juvGetContaPeriodos @Opcion='02', @IdPeriodo=0",
             cols({"IdTabla", "Mes", "Ano", "Estado", "IdUsuarioModifica", "FechaModifica"}), {}},
        Sent{"Exec juvGetContaPeriodos @Opcion='03', @IdPeriodo=1", cols({"Fecha", "Accion", "IdUsuario"}), {"*"}},
        Sent{"Exec juvGetContaPeriodos @Opcion='03', @IdPeriodo=13", cols({"Fecha", "Accion", "IdUsuario"}), {}}));

// The write texts, byte for byte as the forms build them, with the Error they answer.
// "{A}" is a year ten years ahead, "{A+1}" the one after: years without periods.
struct Write {
    // May hold {A} and {A+1}, which withYears turns into real years before the text is run.
    const char* text;
    const char* error; // "" = accepted, else part of the refusal
};

// Prints the write text so a failing case names the statement it sent.
void PrintTo(const Write& c, std::ostream* os) { *os << c.text; }

// Turns the year placeholders into numbers: with the clock in year Y, {A} becomes Y+10 and {A+1}
// becomes Y+11.
QString withYears(const char* text)
{
    // Ten years ahead keeps new periods clear of the demo's periods for last year and this year,
    // so the period rows below are refused only for their own reason and never for an overlap.
    const int ahead = QDate::currentDate().year() + 10;
    return QString::fromUtf8(text)
        .replace(QLatin1String("{A+1}"), QString::number(ahead + 1))
        .replace(QLatin1String("{A}"), QString::number(ahead));
}

// Each case runs against its own fixture, so a write in one case is never seen by another.
class CatalogosWrites : public CompanyDbTest, public ::testing::WithParamInterface<Write> {};

// Every write answers a result whose first column is named Error, whether the write was accepted
// or refused.
TEST_P(CatalogosWrites, AnswerErrorEmptyOrTheReason)
{
    const Result r = run(withYears(GetParam().text));
    // Checked even on success, since a write that answers nothing would also leave errorOf empty.
    EXPECT_EQ(r.columns.value(0), QStringLiteral("Error"));
    const QString message = errorOf(r);
    // An empty error in the table means the write must be accepted; QString comparison treats null
    // and empty as equal.
    if (*GetParam().error == '\0') {
        EXPECT_EQ(message, QString()) << GetParam().text;
    } else {
        // A substring match, so the table lists only the distinctive part of each refusal.
        EXPECT_TRUE(message.contains(QString::fromUtf8(GetParam().error)))
            << GetParam().text << " -> " << message.toStdString();
    }
}

// The cases show the rules: 'nor ' duplicates NOR because case and trailing blanks are ignored,
// yet the refusal quotes the code as typed. OCC can be deleted while CEN cannot, because only CEN
// is in the map. A period from month 7 of {A} to month 6 of {A+1} spans 12 months and passes,
// while month 3 to month 3 a year later spans 13 and is refused. Years 1899 and 3000 fall outside
// the accepted range.
INSTANTIATE_TEST_SUITE_P(
    Table, CatalogosWrites,
    ::testing::Values(
        Write{"Exec juvSetContaSucursales @Opcion='01',@IdSucursal='ORI',@Sucursal='Oriente',@Descripcion='Zacapa',"
              "@IdUsuario='contador'", ""},
        Write{"Exec juvSetContaSucursales @Opcion='01',@IdSucursal='nor ',@Sucursal='Otra Norte',@Descripcion='',"
              "@IdUsuario='admin'", "Ya existe la sucursal 'nor '"},
        Write{"Exec juvSetContaSucursales @Opcion='02',@IdSucursal='SUR',@Sucursal='Sucursal del Sur',"
              "@Descripcion='Escuintla',@IdUsuario='admin'", ""},
        Write{"Exec juvSetContaSucursales @Opcion='02',@IdSucursal='XYZ',@Sucursal='Nada',@Descripcion='',"
              "@IdUsuario='admin'", "La sucursal 'XYZ' no existe."},
        Write{"Exec juvSetContaSucursales @Opcion = '03', @IdSucursal='OCC'", ""},
        Write{"Exec juvSetContaSucursales @Opcion = '03', @IdSucursal='CEN'", "está en el mapa de organización"},
        Write{"Exec juvSetContaCentroCosto @Opcion='01',@IdCentroCosto='MKT',@CentroCosto='Mercadeo',"
              "@Descripcion='',@IdUsuario='admin'", ""},
        Write{"Exec juvSetContaCentroCosto @Opcion='01',@IdCentroCosto='MERCA',@CentroCosto='   ',"
              "@Descripcion='',@IdUsuario='admin'", "El nombre del centro de costo no puede quedar en blanco."},
        Write{"Exec juvSetContaCentroCosto @Opcion='02',@IdCentroCosto='PRY',@CentroCosto='Proyectos',"
              "@Descripcion='',@IdUsuario='nadie'", "El usuario 'nadie' no existe."},
        Write{"Exec juvSetContaCentroCosto @Opcion = '03', @IdCentroCosto='PRY'", ""},
        Write{"Exec juvSetContaCentroCosto @Opcion = '03', @IdCentroCosto='LOG'",
              "El centro de costo 'LOG' está en el mapa de organización; quítelo del mapa antes de eliminarlo."},
        Write{"Exec juvSetContaSecciones @Opcion='01',@IdSeccion='AUDIT',@Seccion='Auditoría',"
              "@Descripcion='Interna',@IdUsuario='admin'", ""},
        Write{"Exec juvSetContaSecciones @Opcion='01',@IdSeccion='AUDITO',@Seccion='Auditoría',"
              "@Descripcion='',@IdUsuario='admin'", "no puede tener más de 5 caracteres"},
        Write{"Exec juvSetContaSecciones @Opcion='01',@IdSeccion='  ',@Seccion='Nada',"
              "@Descripcion='',@IdUsuario='admin'", "El código de la sección no puede quedar en blanco."},
        Write{"Exec juvSetContaSecciones @Opcion='02',@IdSeccion='RUT',@Seccion='Ruta',@Descripcion='',"
              "@IdUsuario='admin'", ""},
        Write{"Exec juvSetContaSecciones @Opcion = '03', @IdSeccion = 'MOS'", "La sección 'MOS' está en el mapa"},
        Write{"Exec juvSetContaSecciones @Opcion = '03', @IdSeccion = 'NADA'", "La sección 'NADA' no existe."},
        Write{"Exec juvSetContaMapaOG @Opcion='05', @IdSucursal='NOR', @IdCentroCosto='LOG', @IdUsuario='admin'", ""},
        Write{"Exec juvSetContaMapaOG @Opcion='05', @IdSucursal='NOR', @IdCentroCosto='ADM', @IdUsuario='admin'",
              "no está en el mapa"},
        Write{"Exec juvSetContaMapaOG @Opcion='06', @IdSucursal='SUR', @IdUsuario='admin'", ""},
        Write{"Exec juvSetContaMapaOG @Opcion='06', @IdSucursal='OCC', @IdUsuario='admin'",
              "La sucursal 'OCC' no está en el mapa de organización."},
        Write{"Exec juvSetContaTiposPartidas @Opcion = '01',@IdTipoPartida='NC',@TipoPartida='Notas de Crédito',"
              "@IdUsuario='admin'", ""},
        Write{"Exec juvSetContaTiposPartidas @Opcion = '01',@IdTipoPartida='dia',@TipoPartida='Otro Diario',"
              "@IdUsuario='admin'", "Ya existe el tipo de partida 'dia'."},
        Write{"Exec juvSetContaTiposPartidas @Opcion = '02',@IdTipoPartida='PLA',@TipoPartida='Planillas y Sueldos',"
              "@IdUsuario='admin'", ""},
        Write{"Exec juvSetContaTiposPartidas @Opcion = '02',@IdTipoPartida='XX',@TipoPartida='Nada',"
              "@IdUsuario='admin'", "El tipo de partida 'XX' no existe."},
        Write{"Exec juvSetContaPeriodos @Opcion = '01',@Descripcion='Ejercicio {A}',@MesInicia=1,@MesFinaliza=12,"
              "@AnoInicia={A},@AnoFinaliza={A},@IdUsuario='admin'", ""},
        Write{"Exec juvSetContaPeriodos @Opcion = '01',@Descripcion='Fiscal {A}-{A+1}',@MesInicia=7,@MesFinaliza=6,"
              "@AnoInicia={A},@AnoFinaliza={A+1},@IdUsuario='admin'", ""},
        Write{"Exec juvSetContaPeriodos @Opcion = '01',@Descripcion='Trece meses',@MesInicia=3,@MesFinaliza=3,"
              "@AnoInicia={A},@AnoFinaliza={A+1},@IdUsuario='admin'",
              "El periodo contable debe ser de 1 a 12 meses maximo"},
        Write{"Exec juvSetContaPeriodos @Opcion = '01',@Descripcion='Mes trece',@MesInicia=1,@MesFinaliza=13,"
              "@AnoInicia={A},@AnoFinaliza={A},@IdUsuario='admin'", "El mes 13 no existe"},
        Write{"Exec juvSetContaPeriodos @Opcion = '01',@Descripcion='Remoto',@MesInicia=1,@MesFinaliza=12,"
              "@AnoInicia=1899,@AnoFinaliza=1899,@IdUsuario='admin'", "El año 1899 no es válido"},
        Write{"Exec juvSetContaPeriodos @Opcion = '01',@Descripcion='Futuro',@MesInicia=1,@MesFinaliza=1,"
              "@AnoInicia=3000,@AnoFinaliza=3000,@IdUsuario='admin'", "El año 3000 no es válido"},
        Write{"Exec juvSetContaPeriodos @Opcion = '01',@Descripcion='   ',@MesInicia=1,@MesFinaliza=1,"
              "@AnoInicia={A},@AnoFinaliza={A},@IdUsuario='admin'", "La descripción del período es obligatoria."}));

// ---- Catalogues -------------------------------------------------------------------------

struct Kind {
    const char* get;  // juvGetContaSucursales
    const char* set;  // juvSetContaSucursales
    const char* code; // IdSucursal
    const char* name; // Sucursal
    const char* inMap; // a code the demo map uses; null for entry types
    // The longest name a catalogue accepts; CatalogoCodes builds names of this length and of one
    // more to probe the limit, and entry types lower it to 50.
    int nameLimit = 100;
};

// Names each parameter by its write procedure.
void PrintTo(const Kind& k, std::ostream* os) { *os << k.set; }

// Its helpers build statements from the Kind's procedure and column names, so one test body covers
// every catalogue.
class CatalogoKinds : public CompanyDbTest, public ::testing::WithParamInterface<Kind> {
protected:
    // Adds ('01') or edits ('02') an item, building the same parameter order as the form texts in
    // the write table, and returns the Error text.
    QString save(const char* option, const QString& code, const QString& name, const QString& description,
                 const QString& user = QStringLiteral("admin"))
    {
        const Kind& k = GetParam();
        // Entry types have no description.
        const QString described = k.inMap ? QStringLiteral(",@Descripcion=") + quoted(description) : QString();
        // The multi-argument arg fills %1 to %8 in one pass, so a name or code that itself
        // contains "%2" is not substituted a second time.
        return errorOf(run(QStringLiteral("Exec %1 @Opcion='%2',@%3=%4,@%5=%6%7,@IdUsuario=%8")
                               .arg(QLatin1String(k.set), QLatin1String(option), QLatin1String(k.code), quoted(code),
                                    QLatin1String(k.name), quoted(name), described, quoted(user))));
    }
    // Deletes an item with option '03' and returns the Error text, which is empty when the item is
    // gone.
    QString remove(const QString& code)
    {
        const Kind& k = GetParam();
        return errorOf(run(QStringLiteral("Exec %1 @Opcion = '03', @%2=%3")
                               .arg(QLatin1String(k.set), QLatin1String(k.code), quoted(code))));
    }
    // Reads a single item with option '02'; its row holds the name at index 0 and the description
    // at index 1.
    Result one(const QString& code)
    {
        const Kind& k = GetParam();
        return run(QStringLiteral("Exec %1 @Opcion = '02', @%2=%3")
                       .arg(QLatin1String(k.get), QLatin1String(k.code), quoted(code)));
    }
    // The row of the list answer ('01') with that code.
    QVariantList listed(const QString& code)
    {
        // Lists the whole catalogue each call, so the row reflects the latest write.
        const Result r = run(QStringLiteral("Exec %1 @Opcion = '01'").arg(QLatin1String(GetParam().get)));
        // The code is compared exactly, unlike the procedures, so the lookup must use the code as
        // it was stored; no match gives an empty list.
        for (const QVariantList& row : r.rows)
            if (row.value(0).toString() == code)
                return row;
        return {};
    }
};

TEST_P(CatalogoKinds, AddEditReadAndDeleteKeepTextsExactAndAuditTheUsers)
{
    // Non-ASCII letters, an apostrophe and an en dash check that quoting and UTF-8 survive the
    // round trip unchanged.
    const QString name = QStringLiteral("Peña O'Brien – Zona 1");
    // The code "ñu1" is added by admin, who must then appear as the creator.
    ASSERT_EQ(save("01", QStringLiteral("ñu1"), name, QStringLiteral("línea ' con comilla")), QString());
    // Codes compare without regard to case and trailing blanks.
    EXPECT_NE(save("01", QStringLiteral("ÑU1  "), QStringLiteral("Otro nombre"), QString()), QString());
    // Different case plus a trailing blank must still find the item added as "ñu1".
    Result r = one(QStringLiteral("Ñu1 "));
    ASSERT_EQ(r.rows.size(), 1);
    EXPECT_EQ(r.rows[0][0].toString(), name);
    EXPECT_EQ(r.rows[0][1].toString(), QStringLiteral("línea ' con comilla"));
    // Six values: code, name and the four audit columns.
    QVariantList row = listed(QStringLiteral("ñu1"));
    ASSERT_EQ(row.size(), 6);
    EXPECT_EQ(row[2].toString(), QStringLiteral("admin"));
    // The creation time is stored as text in this exact format; any other shape fails to parse and
    // is invalid.
    EXPECT_TRUE(QDateTime::fromString(row[3].toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss")).isValid());
    // A null column arrives as an invalid QVariant.
    EXPECT_FALSE(row[4].isValid()) << "never modified: Null";
    EXPECT_FALSE(row[5].isValid());

    // The edit uses the code in capitals and a second user, so the audit must record a modifier
    // that differs from the creator.
    ASSERT_EQ(save("02", QStringLiteral("ÑU1"), QStringLiteral("Nuevo Nombre"), QStringLiteral("d"),
                   QStringLiteral("contador")),
              QString());
    row = listed(QStringLiteral("ñu1"));
    ASSERT_EQ(row.size(), 6);
    EXPECT_EQ(row[1].toString(), QStringLiteral("Nuevo Nombre"));
    // An edit matched case-insensitively does not rewrite the stored code.
    EXPECT_EQ(row[0].toString(), QStringLiteral("ñu1")) << "the code as first given";
    // The creator stays as the first user after the edit.
    EXPECT_EQ(row[2].toString(), QStringLiteral("admin"));
    EXPECT_EQ(row[4].toString(), QStringLiteral("contador"));
    EXPECT_TRUE(row[5].isValid());

    // Deletion also matches the code without regard to case.
    EXPECT_EQ(remove(QStringLiteral("ÑU1")), QString());
    EXPECT_TRUE(listed(QStringLiteral("ñu1")).isEmpty());
    // Deleting a code that no longer exists is refused instead of passing silently.
    EXPECT_NE(remove(QStringLiteral("ñu1")), QString()) << "already gone";
    // Reading the deleted code with '02' yields a non-empty refusal text rather than an empty
    // answer.
    EXPECT_NE(refusal(db(), QStringLiteral("Exec %1 @Opcion = '02', @%2='ñu1'")
                                .arg(QLatin1String(GetParam().get), QLatin1String(GetParam().code))),
              QString());
}

// Uses the Kind's inMap code, which the demo map holds; entry types are left out of this suite
// because they have none.
TEST_P(CatalogoKinds, AnItemOfTheMapCannotBeDeletedUntilTheMapDropsIt)
{
    const QString code = QString::fromLatin1(GetParam().inMap);
    const QString why = remove(code);
    EXPECT_TRUE(why.contains(QStringLiteral("mapa de organización"))) << why.toStdString();
    // Six values means the row is still listed after the refused delete.
    EXPECT_EQ(listed(code).size(), 6) << "still there";
    // Dropping every branch from the map frees every item.
    for (const char* branch : {"CEN", "NOR", "SUR"})
        ASSERT_EQ(errorOf(run(QStringLiteral("Exec juvSetContaMapaOG @Opcion='06', @IdSucursal='%1', @IdUsuario='admin'")
                                  .arg(QLatin1String(branch)))),
                  QString());
    // With the map emptied of CEN, NOR and SUR, the same code can be deleted.
    EXPECT_EQ(remove(code), QString());
}

// NOR, LOG and BOD are each held by the demo map, so deleting any of them is refused.
const Kind kSucursales{"juvGetContaSucursales", "juvSetContaSucursales", "IdSucursal", "Sucursal", "NOR"};
const Kind kCentros{"juvGetContaCentroCosto", "juvSetContaCentroCosto", "IdCentroCosto", "CentroCosto", "LOG"};
const Kind kSecciones{"juvGetContaSecciones", "juvSetContaSecciones", "IdSeccion", "Seccion", "BOD"};
// Entry types have no map code and a 50-character name limit.
const Kind kTiposPartidas{"juvGetContaTiposPartidas", "juvSetContaTiposPartidas", "IdTipoPartida", "TipoPartida",
                          nullptr, 50};

// Entry types are excluded here, because both tests of this suite need an item that the map holds.
INSTANTIATE_TEST_SUITE_P(Kinds, CatalogoKinds, ::testing::Values(kSucursales, kCentros, kSecciones));

// Entry types share the code and name rules, with a shorter name.
class CatalogoCodes : public CatalogoKinds {};

// Every case is sent as an add ('01'), with no description.
TEST_P(CatalogoCodes, CodesNamesAndUsersAreChecked)
{
    const int limit = GetParam().nameLimit;
    const QString admin = QStringLiteral("admin");
    // about is the start and because the end of the expected refusal; the words between them name
    // the catalogue and are left unchecked.
    const struct {
        QString code, name, user, about, because;
    } cases[] = {
        {QString(), QStringLiteral("Nombre"), admin, QStringLiteral("El código"),
         QStringLiteral("no puede quedar en blanco.")},
        {QStringLiteral("   "), QStringLiteral("Nombre"), admin, QStringLiteral("El código"),
         QStringLiteral("no puede quedar en blanco.")},
        {QStringLiteral("ABCDEF"), QStringLiteral("Nombre"), admin, QStringLiteral("El código"),
         QStringLiteral("no puede tener más de 5 caracteres.")},
        {QStringLiteral("AB"), QStringLiteral("  "), admin, QStringLiteral("El nombre"),
         QStringLiteral("no puede quedar en blanco.")},
        {QStringLiteral("AB"), QString(limit + 1, QLatin1Char('x')), admin, QStringLiteral("El nombre"),
         QStringLiteral("no puede tener más de %1 caracteres.").arg(limit)},
        {QStringLiteral("AB"), QStringLiteral("Nombre"), QStringLiteral("nadie"), QStringLiteral("El usuario"),
         QStringLiteral("'nadie' no existe.")},
    };
    // Each case breaks one rule only, so the refusal must name that rule.
    for (const auto& c : cases) {
        const QString why = save("01", c.code, c.name, QString(), c.user);
        // Matches "El código de la sección no puede quedar en blanco." through its two ends, so
        // one case serves all four catalogues.
        EXPECT_TRUE(why.startsWith(c.about) && why.endsWith(c.because))
            << c.about.toStdString() << " ... " << c.because.toStdString() << " -> " << why.toStdString();
    }
    // Every case with code AB was refused, so nothing was stored.
    EXPECT_TRUE(listed(QStringLiteral("AB")).isEmpty());
    // Trailing blanks are not kept, so five characters and blanks still fit.
    EXPECT_EQ(save("01", QStringLiteral("ABCDE   "), QString(limit, QLatin1Char('x')), QString()), QString());
    // Found under "ABCDE" with an exact match, which shows the blanks were not stored.
    EXPECT_EQ(listed(QStringLiteral("ABCDE")).size(), 6);
}

// Entry types join here because they share the code and name rules.
INSTANTIATE_TEST_SUITE_P(Kinds, CatalogoCodes, ::testing::Values(kSucursales, kCentros, kSecciones, kTiposPartidas));

// ---- The map ---------------------------------------------------------------------------

class Mapa : public CompanyDbTest {
protected:
    // Returns the first column of every row as text, which is all the map checks compare.
    QStringList first(const QString& statement)
    {
        const Result r = run(statement);
        QStringList out;
        for (const QVariantList& row : r.rows)
            out << row.value(0).toString();
        return out;
    }
};

// Each refused call below is checked through the refusal text, since these calls answer no Error
// row.
TEST_F(Mapa, EachLevelNeedsItsParentAndTheListsFollowTheMap)
{
    // A cost centre under a branch that is not in the map, a section under a pair
    // that is not: refused and raised (these calls read no answer).
    EXPECT_TRUE(refusal(db(), QStringLiteral("Exec juvSetContaMapaOG @Opcion='02', @IdUsuario='admin', "
                                             "@IdSucursal='OCC', @IdCentroCosto='VEN'"))
                    .contains(QStringLiteral("La sucursal 'OCC' no está en el mapa de organización.")));
    // SUR and LOG are both known items, but that pair is not in the map, so no section can go
    // under it.
    EXPECT_TRUE(refusal(db(), QStringLiteral("Exec juvSetContaMapaOG @Opcion='03', @IdUsuario='admin', "
                                             "@IdSucursal='SUR', @IdCentroCosto='LOG', @IdSeccion='BOD'"))
                    .contains(QStringLiteral("no está en el mapa")));
    // A branch must exist in its catalogue before it can enter the map.
    EXPECT_TRUE(refusal(db(), QStringLiteral("Exec juvSetContaMapaOG @Opcion='01', @IdUsuario='admin', "
                                             "@IdSucursal='XYZ'"))
                    .contains(QStringLiteral("La sucursal 'XYZ' no existe.")));
    // 'cen' counts as CEN, which the map already holds, so the add is a duplicate.
    EXPECT_TRUE(refusal(db(), QStringLiteral("Exec juvSetContaMapaOG @Opcion='01', @IdUsuario='admin', "
                                             "@IdSucursal='cen'"))
                    .contains(QStringLiteral("ya está en el mapa")));
    // The user is checked even when the branch could be added.
    EXPECT_TRUE(refusal(db(), QStringLiteral("Exec juvSetContaMapaOG @Opcion='01', @IdUsuario='nadie', "
                                             "@IdSucursal='OCC'"))
                    .contains(QStringLiteral("'nadie' no existe")));

    // Built level by level, in any letter case.
    run(QStringLiteral("Exec juvSetContaMapaOG @Opcion='01', @IdUsuario='admin', @IdSucursal='occ'"));
    // Works only after the previous line has put OCC in the map; sent first, it would be refused
    // like the OCC case above.
    run(QStringLiteral("Exec juvSetContaMapaOG @Opcion='02', @IdUsuario='admin', @IdSucursal='OCC', "
                       "@IdCentroCosto='pry'"));
    // Mixed case 'Occ' still finds the branch just mapped.
    run(QStringLiteral("Exec juvSetContaMapaOG @Opcion='03', @IdUsuario='admin', @IdSucursal='Occ', "
                       "@IdCentroCosto='PRY', @IdSeccion='rrhh'"));
    // The branch's '03' list now includes OCC, stored in capitals even though it was added as
    // 'occ'.
    EXPECT_EQ(first(QStringLiteral("Exec juvGetContaSucursales @Opcion='03'")),
              (QStringList{"CEN", "NOR", "OCC", "SUR"}));
    EXPECT_EQ(first(QStringLiteral("Exec juvGetContaCentroCosto @Opcion='03', @IdSucursal='OCC'")),
              QStringList{"PRY"});
    EXPECT_EQ(first(QStringLiteral("Exec juvGetContaSecciones @Opcion = '03', @IdSucursal='OCC', "
                                   "@IdCentroCosto='PRY'")),
              QStringList{"RRHH"});
    // '04' lists unmapped branches, and OCC was the only one.
    EXPECT_TRUE(first(QStringLiteral("Exec juvGetContaMapaOG @Opcion = '04'")).isEmpty());
    // '05' lists the centres not mapped under the branch, so PRY has left that list.
    EXPECT_FALSE(first(QStringLiteral("Exec juvGetContaMapaOG @Opcion = '05', @IdSucursal='OCC'"))
                     .contains(QStringLiteral("PRY")));
}

TEST_F(Mapa, RemovingALevelRemovesTheLevelsUnderIt)
{
    // Row counts of the three map levels: branches, branch-centre pairs and sections.
    const auto mapRows = [this] {
        return QList<qlonglong>{scalar(db(), QStringLiteral("SELECT count(*) FROM ContaMapaSucursales")),
                                scalar(db(), QStringLiteral("SELECT count(*) FROM ContaMapaCentrosCosto")),
                                scalar(db(), QStringLiteral("SELECT count(*) FROM ContaMapaSecciones"))};
    };
    // The demo map holds 3 branches, 6 branch-centre pairs and 11 sections.
    ASSERT_EQ(mapRows(), (QList<qlonglong>{3, 6, 11}));

    // Option '04' removes one section, COB under CEN/ADM, and leaves the levels above it.
    run(QStringLiteral("Exec juvSetContaMapaOG @Opcion='04', @IdSucursal='CEN', @IdCentroCosto='ADM', "
                       "@IdSeccion='COB', @IdUsuario='admin'"));
    EXPECT_EQ(mapRows(), (QList<qlonglong>{3, 6, 10}));
    // Removing the same section again is refused.
    EXPECT_TRUE(refusal(db(), QStringLiteral("Exec juvSetContaMapaOG @Opcion='04', @IdSucursal='CEN', "
                                             "@IdCentroCosto='ADM', @IdSeccion='COB', @IdUsuario='admin'"))
                    .contains(QStringLiteral("no está en el mapa")));
    // The cost centre takes its two remaining sections along.
    EXPECT_EQ(errorOf(run(QStringLiteral("Exec juvSetContaMapaOG @Opcion='05', @IdSucursal='CEN', "
                                         "@IdCentroCosto='ADM', @IdUsuario='admin'"))),
              QString());
    // From 6 pairs and 10 sections, removing CEN/ADM drops one pair and two sections: 6-1=5 and
    // 10-2=8.
    EXPECT_EQ(mapRows(), (QList<qlonglong>{3, 5, 8}));
    // The branch takes its cost centres and their sections along; other branches keep theirs.
    EXPECT_EQ(errorOf(run(QStringLiteral("Exec juvSetContaMapaOG @Opcion='06', @IdSucursal='cen ', "
                                         "@IdUsuario='admin'"))),
              QString());
    // CEN still held LOG and VEN with four sections between them: 3-1=2 branches, 5-2=3 pairs,
    // 8-4=4 sections. The trailing blank in 'cen ' still matches.
    EXPECT_EQ(mapRows(), (QList<qlonglong>{2, 3, 4}));
    // The branch's centres are gone with it.
    EXPECT_TRUE(first(QStringLiteral("Exec juvGetContaCentroCosto @Opcion='03', @IdSucursal='CEN'")).isEmpty());
    // NOR's own levels are untouched by removing CEN.
    EXPECT_EQ(first(QStringLiteral("Exec juvGetContaSecciones @Opcion = '03', @IdSucursal='NOR', "
                                   "@IdCentroCosto='VEN'")),
              (QStringList{"COB", "MOS"}));
    // Added again, the branch starts with no levels under it.
    run(QStringLiteral("Exec juvSetContaMapaOG @Opcion='01', @IdUsuario='admin', @IdSucursal='CEN'"));
    // The earlier centres and sections of CEN are not restored when the branch is added back.
    EXPECT_TRUE(first(QStringLiteral("Exec juvGetContaMapaOG @Opcion = '02', @IdSucursal='CEN'")).isEmpty());
}

// ---- Entry types -------------------------------------------------------------------------

TEST_F(CompanyDbTest, EntryTypesAreNeverDeletedAndKeepTheirCodesAsTyped)
{
    // Entry types have no delete option, so '03' is refused as an invalid option.
    EXPECT_TRUE(refusal(db(), QStringLiteral("Exec juvSetContaTiposPartidas @Opcion = '03',@IdTipoPartida='DIA',"
                                             "@TipoPartida='Diario',@IdUsuario='admin'"))
                    .contains(QStringLiteral("Opción no válida")));
    // The demo's eight entry types are all still there.
    EXPECT_EQ(scalar(db(), QStringLiteral("SELECT count(*) FROM ContaTiposPartidas")), 8);
    // A quote in the name is kept as typed; the code keeps its leading blank.
    EXPECT_EQ(errorOf(run(QStringLiteral("Exec juvSetContaTiposPartidas @Opcion = '01',@IdTipoPartida=' Q',"
                                         "@TipoPartida='D''Artagnan',@IdUsuario='admin'"))),
              QString());
    // The statement the forms send for the entry-type list.
    const Result r = run(QStringLiteral("Select IdTipoPartida, TipoPartida From ContaTiposPartidas Order By "
                                        "IdTipoPartida"));
    // The leading blank is kept, whereas trailing blanks are dropped. It also makes " Q" sort
    // before the letter codes, so it is row 0.
    EXPECT_EQ(field(r, 0, QStringLiteral("IdTipoPartida")).toString(), QStringLiteral(" Q"));
    // The doubled quote in the statement is SQL escaping and is stored as a single apostrophe.
    EXPECT_EQ(field(r, 0, QStringLiteral("TipoPartida")).toString(), QStringLiteral("D'Artagnan"));
}

// ---- Periods ---------------------------------------------------------------------------

class Periodos : public CompanyDbTest {
protected:
    // Read once when the fixture is built, and used as the base year for every period test.
    int thisYear = QDate::currentDate().year();

    // Parameters come in month/year pairs, but the text takes them as months first and then years:
    // sequential arg fills %1 with the description, %2 and %3 with the months, and %4 and %5 with
    // the years.
    Result create(int firstMonth, int firstYear, int lastMonth, int lastYear,
                  const QString& description = QStringLiteral("Periodo de prueba"))
    {
        return run(QStringLiteral("Exec juvSetContaPeriodos @Opcion = '01',@Descripcion=%1,@MesInicia=%2,"
                                  "@MesFinaliza=%3,@AnoInicia=%4,@AnoFinaliza=%5,@IdUsuario='contador'")
                       .arg(quoted(description))
                       .arg(firstMonth)
                       .arg(lastMonth)
                       .arg(firstYear)
                       .arg(lastYear));
    }
    // Opens ("A") or closes ("C") one month row, given by IdTabla, in the given user's name; the
    // answer is not read.
    void act(qlonglong row, const char* action, const char* user = "admin")
    {
        run(QStringLiteral("Exec juvSetContaPeriodos @Opcion='02', @IdTabla=%1,@IdUsuario='%2', @Accion='%3'")
                .arg(row)
                .arg(QLatin1String(user), QLatin1String(action)));
    }
    // Returns one row per month of the period, in calendar order.
    Result months(qlonglong period)
    {
        return run(QStringLiteral("Exec juvGetContaPeriodos @Opcion='02', @IdPeriodo=%1").arg(period));
    }
};

TEST_F(Periodos, ANewPeriodHasItsMonthsOpenAndNeverOverlapsAnother)
{
    // Next year has no demo period, so the new one starts clear.
    const int y = thisYear + 1;
    // March of y to February of y+1 is 12 months, the most allowed.
    const Result r = create(3, y, 2, y + 1);
    ASSERT_EQ(errorOf(r), QString());
    // An accepted creation answers the new period's id beside the empty Error.
    const qlonglong id = field(r, 0, QStringLiteral("IdPeriodo")).toLongLong();
    const Result m = months(id);
    ASSERT_EQ(m.rows.size(), 12);
    // Month rows start at the period's first month and not at January.
    EXPECT_EQ(field(m, 0, QStringLiteral("Mes")).toString(), QStringLiteral("Marzo"));
    EXPECT_EQ(field(m, 0, QStringLiteral("Ano")).toLongLong(), y);
    EXPECT_EQ(field(m, 11, QStringLiteral("Mes")).toString(), QStringLiteral("Febrero"));
    EXPECT_EQ(field(m, 11, QStringLiteral("Ano")).toLongLong(), y + 1);
    EXPECT_EQ(column(m, "Estado"), QStringList(12, QStringLiteral("Abierto")));
    // The new period is listed after the demo's two.
    EXPECT_EQ(column(run(QStringLiteral("Exec juvGetContaPeriodos @Opcion='01'")), "Descripcion").last(),
              QStringLiteral("Periodo de prueba"));

    // Any shared month is an overlap: inside, at either end, around.
    const struct {
        // The cases overlap the new period at its last month, around its first month, from its
        // last month on, over its first ten months, and from June of this year through May of y,
        // which also hits this year's demo period.
        int m1, y1, m2, y2;
    } overlapping[] = {{2, y + 1, 2, y + 1}, {1, y, 3, y}, {2, y + 1, 6, y + 1}, {1, y, 12, y}, {6, thisYear, 5, thisYear + 1}};
    for (const auto& o : overlapping)
        EXPECT_TRUE(errorOf(create(o.m1, o.y1, o.m2, o.y2)).contains(QStringLiteral("se traslapa")))
            << o.m1 << "/" << o.y1 << "-" << o.m2 << "/" << o.y2;
    // March of y+1 follows February of y+1 with no shared month, so it is accepted.
    EXPECT_EQ(errorOf(create(3, y + 1, 3, y + 1)), QString()) << "the month right after";
    // February of y ends just before March of y, so it is also accepted.
    EXPECT_EQ(errorOf(create(2, y, 2, y)), QString()) << "the month right before";
}

TEST_F(Periodos, OpeningAndClosingAreLoggedWithUserAndTime)
{
    // Period 2 is this year's demo period, whose months are all open.
    const Result before = months(2); // this year's, all open
    // IdTabla of the fifth month row, the month that each later action targets.
    const qlonglong row = field(before, 4, QStringLiteral("IdTabla")).toLongLong();
    // Closed, reopened and closed again; the last action is sent in lower case.
    act(row, "C", "contador");
    act(row, "A", "admin");
    act(row, "c", "admin");
    const Result after = months(2);
    // Only the last action decides the state, and IdUsuarioModifica names the user of that last
    // action.
    EXPECT_EQ(field(after, 4, QStringLiteral("Estado")).toString(), QStringLiteral("Cerrado"));
    EXPECT_EQ(field(after, 4, QStringLiteral("IdUsuarioModifica")).toString(), QStringLiteral("admin"));
    EXPECT_EQ(field(after, 3, QStringLiteral("Estado")).toString(), QStringLiteral("Abierto")) << "only that month";
    // The log is read by month row: the row id goes in the @IdPeriodo parameter.
    const Result log = run(QStringLiteral("Exec juvGetContaPeriodos @Opcion='03', @IdPeriodo=%1").arg(row));
    // Three actions give three entries in order, with the lower-case "c" stored as "C".
    EXPECT_EQ(column(log, "Accion"), (QStringList{"C", "A", "C"}));
    EXPECT_EQ(column(log, "IdUsuario"), (QStringList{"contador", "admin", "admin"}));
    for (const QString& when : column(log, "Fecha"))
        EXPECT_TRUE(QDateTime::fromString(when, QStringLiteral("yyyy-MM-dd HH:mm:ss")).isValid());

    // Refusals are raised (the client reads no answer) and change nothing.
    const struct {
        // Each entry pairs a statement with part of its refusal text.
        QString statement, because;
    } refused[] = {
        {QStringLiteral("Exec juvSetContaPeriodos @Opcion='02', @IdTabla=%1,@IdUsuario='admin', @Accion='C'").arg(row),
         QStringLiteral("ya está cerrado")},
        {QStringLiteral("Exec juvSetContaPeriodos @Opcion='02', @IdTabla=9999,@IdUsuario='admin', @Accion='A'"),
         QStringLiteral("no existe")},
        {QStringLiteral("Exec juvSetContaPeriodos @Opcion='02', @IdTabla=%1,@IdUsuario='admin', @Accion='X'").arg(row),
         QStringLiteral("no es válida")},
        {QStringLiteral("Exec juvSetContaPeriodos @Opcion='02', @IdTabla=%1,@IdUsuario='nadie', @Accion='A'").arg(row),
         QStringLiteral("'nadie' no existe")},
    };
    // The first case fails because the month is already closed, the second names a row that does
    // not exist, the third an invalid action, the fourth an unknown user.
    for (const auto& r : refused)
        EXPECT_TRUE(refusal(db(), r.statement).contains(r.because)) << r.because.toStdString();
    // Still three log entries, so no refused action wrote one.
    EXPECT_EQ(scalar(db(), QStringLiteral("SELECT count(*) FROM ContaPeriodosLog WHERE IdTabla = %1").arg(row)), 3);
}

TEST_F(Periodos, TheDemoClosedLastYearAndOpenedThisYear)
{
    // Period 1 is last year's and period 2 this year's.
    const Result last = months(1), current = months(2);
    EXPECT_EQ(column(last, "Estado"), QStringList(12, QStringLiteral("Cerrado")));
    EXPECT_EQ(column(current, "Estado"), QStringList(12, QStringLiteral("Abierto")));
    // Row 0 of last year's period is January of last year.
    EXPECT_EQ(field(last, 0, QStringLiteral("Ano")).toLongLong(), thisYear - 1);
    EXPECT_EQ(field(current, 11, QStringLiteral("Ano")).toLongLong(), thisYear);
    // Month row 1 has exactly one log entry, its closing.
    EXPECT_EQ(column(run(QStringLiteral("Exec juvGetContaPeriodos @Opcion='03', @IdPeriodo=1")), "Accion"),
              QStringList{"C"});
}

} // namespace
