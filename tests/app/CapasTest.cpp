// The layers of src/: every include goes down (or stays in its folder). The
// libraries all export src/ as their include root, so only this check keeps an
// upward include out; the table mirrors what each library links.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTextStream>

#include <gtest/gtest.h>

#include <map>

namespace {

// The six platform libraries. Only app may include from all of them at once, together with every
// application folder.
const QStringList kPlataforma = {"platform/locale", "platform/profile",     "platform/db",
                                 "platform/ui",     "platform/spreadsheet", "platform/reportkit"};

// Takes abajo by value, so the table entry it starts from is copied rather than extended in place.
QStringList mas(QStringList abajo, const QStringList& otras)
{
    abajo += otras;
    return abajo;
}

// Each folder and the folders it may include from, besides itself.
const std::map<QString, QStringList>& capas()
{
    // Built once, on the first call. Each application layer gets its parent's list plus the parent
    // itself, so sap ends up with every layer from shell to inventory and every platform library,
    // but not companydb.
    static const std::map<QString, QStringList> tabla = [] {
        std::map<QString, QStringList> t;
        t["companydb"] = {};
        t["platform/locale"] = {};
        t["platform/profile"] = {};
        t["platform/db"] = {"platform/locale", "companydb"};
        t["platform/ui"] = {"platform/locale"};
        t["platform/spreadsheet"] = {"platform/locale", "platform/ui"};
        t["platform/reportkit"] = {"platform/locale", "platform/db", "platform/ui", "platform/spreadsheet"};
        t["shell"] = {"platform/locale", "platform/profile", "platform/db", "platform/ui", "platform/spreadsheet"};
        // The order of these lines matters: each mas reads the entry set just above it, and
        // operator[] on a key not yet set would silently give an empty list.
        t["lookups"] = mas(t["shell"], {"shell"});
        t["reports"] = mas(t["lookups"], {"lookups", "platform/reportkit"});
        t["ledger"] = mas(t["reports"], {"reports"});
        t["inventory"] = mas(t["ledger"], {"ledger"});
        t["sap"] = mas(t["inventory"], {"inventory"});
        // A folder missing from this table, such as a new top folder, is rejected by reparo for
        // every include.
        t["app"] = mas(kPlataforma, {"companydb", "shell", "lookups", "reports", "ledger", "inventory", "sap"});
        return t;
    }();
    return tabla;
}

// The folder (layer) of a path under src/: its first part, or two for the platform.
QString capaDe(const QString& ruta)
{
    // For example, "platform/ui/Grid.cpp" gives "platform/ui" and "ledger/arPartida.cpp" gives
    // "ledger". A bare "main.cpp" or a two-part "platform/x.h" gives an empty layer.
    const QStringList partes = ruta.split(QLatin1Char('/'));
    if (partes.size() < 2)
        return {};
    if (partes[0] == QLatin1String("platform"))
        return partes.size() < 3 ? QString() : partes[0] + QLatin1Char('/') + partes[1];
    return partes[0];
}

// Empty when the file under src/ may include the quoted name, else why not.
QString reparo(const QString& archivo, const QString& incluido)
{
    const QString desde = capaDe(archivo);
    // Comes before the same-folder check, so a file outside any layer, including one at the top of
    // src/, fails even on includes beside it.
    if (!capas().count(desde))
        return QStringLiteral("%1 está en una carpeta sin capa").arg(archivo);
    // A name without a slash counts as a file in the same folder and is always allowed.
    if (!incluido.contains(QLatin1Char('/')))
        return {}; // beside the file
    // Checked before capaDe, so "../shell/frmMenu.h" is refused outright instead of being read as
    // a layer named "..".
    if (incluido.contains(QLatin1String("..")))
        return QStringLiteral("%1 incluye \"%2\": sin rutas con \"..\"").arg(archivo, incluido);
    const QString hacia = capaDe(incluido);
    // An empty hacia, as in "platform/foo.h", matches no entry and is reported with the whole
    // included name.
    if (hacia == desde || capas().at(desde).contains(hacia))
        return {};
    return QStringLiteral("%1 incluye \"%2\": %3 no puede incluir de %4")
        .arg(archivo, incluido, desde, hacia.isEmpty() ? incluido : hacia);
}

// One row of the parameterized test: the including file, the quoted name, and whether reparo must
// accept it.
struct CasoInclusion {
    const char* archivo;
    const char* incluido;
    bool permitido;
};

class ReglaDeCapas : public ::testing::TestWithParam<CasoInclusion> {};

TEST_P(ReglaDeCapas, SoloHaciaAbajo)
{
    const CasoInclusion& c = GetParam();
    const QString r = reparo(QString::fromUtf8(c.archivo), QString::fromUtf8(c.incluido));
    // Only acceptance is compared; the streamed text shows the reason reparo gave.
    EXPECT_EQ(r.isEmpty(), c.permitido) << c.archivo << " -> " << c.incluido << ": " << r.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ReglaDeCapas,
    ::testing::Values(
        CasoInclusion{"ledger/arPartida.cpp", "reports/ReportFrame.h", true},
        CasoInclusion{"ledger/arPartida.cpp", "arPartida.h", true},
        CasoInclusion{"reports/arMayor.cpp", "ledger/Registro.h", false},
        CasoInclusion{"platform/ui/Grid.cpp", "shell/frmMenu.h", false},
        CasoInclusion{"platform/ui/Grid.cpp", "platform/locale/Locale.h", true},
        CasoInclusion{"platform/spreadsheet/Workbook.cpp", "platform/ui/Dialogs.h", true},
        CasoInclusion{"platform/spreadsheet/Workbook.cpp", "platform/reportkit/Report.h", false},
        CasoInclusion{"platform/db/Connection.cpp", "platform/ui/Dialogs.h", false},
        CasoInclusion{"platform/db/EmbeddedDriver.cpp", "companydb/CompanyDb.h", true},
        CasoInclusion{"shell/General.cpp", "companydb/CompanyDb.h", false},
        CasoInclusion{"shell/General.cpp", "platform/reportkit/Report.h", false},
        CasoInclusion{"companydb/Reader.cpp", "platform/db/Error.h", false},
        CasoInclusion{"inventory/frmRep_Kardex.cpp", "sap/Formatos.h", false},
        CasoInclusion{"sap/frmCon_ErroresSAP.cpp", "inventory/ExportacionRejilla.h", true},
        CasoInclusion{"lookups/zConsultas.cpp", "../shell/frmMenu.h", false},
        CasoInclusion{"nueva/Algo.cpp", "shell/Funciones.h", false},
        CasoInclusion{"app/main.cpp", "sap/frmMov_AjustesSAP.h", true}));

// Every include of every source under src/.
TEST(Capas, NingunaInclusionSubeDeCapa)
{
    // The build must define the source root. Paths are made relative to it, so capaDe sees
    // "ledger/..." rather than an absolute path.
    const QDir src(QStringLiteral(ORVANTA_SOURCE_DIR));
    ASSERT_TRUE(src.exists()) << ORVANTA_SOURCE_DIR;
    // Only quoted includes that start their line are checked, with optional spaces before and
    // after '#'. Angle-bracket includes are skipped.
    static const QRegularExpression inclusion(QStringLiteral(R"re(^\s*#\s*include\s*"([^"]+)")re"));
    QStringList reparos;
    int archivos = 0;
    int inclusiones = 0;
    // Walks every subfolder, looking only at .cpp and .h files.
    QDirIterator it(src.path(), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString ruta = it.next();
        const QString relativa = src.relativeFilePath(ruta);
        QFile archivo(ruta);
        ASSERT_TRUE(archivo.open(QIODevice::ReadOnly | QIODevice::Text)) << ruta.toStdString();
        ++archivos;
        QTextStream lector(&archivo);
        int linea = 0;
        while (!lector.atEnd()) {
            const QString texto = lector.readLine();
            ++linea;
            const QRegularExpressionMatch m = inclusion.match(texto);
            if (!m.hasMatch())
                continue;
            ++inclusiones;
            const QString r = reparo(relativa, m.captured(1));
            if (!r.isEmpty())
                reparos << QStringLiteral("%1 (línea %2)").arg(r).arg(linea);
        }
    }
    // The walk read the tree, not an empty folder.
    EXPECT_GT(archivos, 200);
    EXPECT_GT(inclusiones, 500);
    // All collected problems are printed together, one per line.
    EXPECT_TRUE(reparos.isEmpty()) << reparos.join(QLatin1Char('\n')).toStdString();
}

} // namespace
