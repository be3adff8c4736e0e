// The workstation file at the edges: a first start that cannot finish its file,
// and files whose connection list cannot be used.
#include "ShellFixture.h"

#include "shell/fLogin.h"

#include "platform/profile/Profile.h"
#include "support/FileSizeLimit.h"

#include <QFile>
#include <QStandardPaths>


using namespace platform::ui;

namespace {

void putFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

class ConnectionList : public ShellTest {};

TEST_F(ConnectionList, AFileWithoutAUsableCountIsToldNamingTheFileAndTheValue)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* value; // named in the message; nullptr: no message at all
        int rows;
    };
    const QByteArray section = "[CONEXION1]\nNOMBRE=Empresa Demo\nSERVER=/srv/demo.sqlite\n";
    const Case cases[] = {
        // A first start ended before it wrote the count.
        {"no [GENERAL]", section, "[GENERAL]", 0},
        {"no count", "[GENERAL]\nOTRA=1\n" + section, "CONEXIONES", 0},
        {"letters", "[GENERAL]\nCONEXIONES=dos\n" + section, "\"dos\"", 0},
        {"decimal", "[GENERAL]\nCONEXIONES=1.5\n" + section, "\"1.5\"", 0},
        {"negative", "[GENERAL]\nCONEXIONES=-1\n" + section, "\"-1\"", 0},
        {"empty", "[GENERAL]\nCONEXIONES=\n" + section, "\"\"", 0},
        {"zero", "[GENERAL]\nCONEXIONES=0\n" + section, nullptr, 0},
        {"one", "[GENERAL]\nCONEXIONES=1\n" + section, nullptr, 1},
    };
    Main({});
    fLogin& login = form<fLogin>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        putFile(ini, c.bytes);
        dialogs.clear();
        login.CargarConexiones();
        EXPECT_EQ(login.IdConexion->rowCount(), c.rows);
        const QStringList shown = messageTexts();
        if (!c.value) {
            EXPECT_TRUE(shown.isEmpty()) << shown.join(QLatin1Char('|')).toStdString();
        } else {
            ASSERT_EQ(shown.size(), 1);
            EXPECT_TRUE(shown[0].contains(ini)) << shown[0].toStdString();
            EXPECT_TRUE(shown[0].contains(QString::fromUtf8(c.value))) << shown[0].toStdString();
            EXPECT_EQ(dialogs.messages()[0].title, QStringLiteral("Error"));
        }
    }
    // No file at all is a workstation without connections yet: nothing to tell.
    ASSERT_TRUE(QFile::remove(ini));
    dialogs.clear();
    login.CargarConexiones();
    EXPECT_EQ(login.IdConexion->rowCount(), 0);
    EXPECT_TRUE(messageTexts().isEmpty());
}

TEST_F(ConnectionList, AnEmptyCompanyFileIsToldAndNeverMadeIntoACompany)
{
    const QString empty = dir.filePath(QStringLiteral("vacia.sqlite"));
    putFile(empty, QByteArray());
    addConnection(QStringLiteral("Empresa Vacia"), empty);
    Main({});
    fLogin& login = form<fLogin>();
    login.IdConexion->setRow(1);
    login.tUsuario->setText(QStringLiteral("admin"));
    login.tClave->setText(QStringLiteral("admin"));
    login.cLogIn_Click();
    const QStringList shown = messageTexts();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(empty)) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains(QStringLiteral("vacío"))) << shown[0].toStdString();
    EXPECT_TRUE(isLoaded<fLogin>());
    EXPECT_FALSE(isLoaded<frmMenu>());
    EXPECT_EQ(QFileInfo(empty).size(), 0);
    EXPECT_FALSE(QFileInfo::exists(empty + QStringLiteral("-wal")));
}

TEST(FirstStart, TheWorkstationFileIsWrittenWholeOrNotAtAll)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray savedData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("datos")).toUtf8());
    const QString demo = QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
                             .filePath(QStringLiteral("empresa-demo.sqlite"));
    // The demo company is already there (a start ended after making it).
    ASSERT_TRUE(QDir().mkpath(QFileInfo(demo).absolutePath()));
    putFile(demo, "demo");
    ScriptedDialogs dialogs;

    // A start that completes: one connection to the demo company.
    CarpetaPrograma = dir.filePath(QStringLiteral("completo"));
    ASSERT_TRUE(QDir().mkpath(CarpetaPrograma));
    PrepararPrimerInicio();
    const QString whole = QDir(CarpetaPrograma).filePath(QStringLiteral("Kelda.ini"));
    EXPECT_EQ(NumeroConexiones(whole), 1);
    EXPECT_EQ(LeerINI(whole, QStringLiteral("CONEXION1"), QStringLiteral("SERVER"), QString()), demo);
    const qint64 size = QFileInfo(whole).size();
    ASSERT_GT(size, 0);
    EXPECT_TRUE(dialogs.messages().empty());

    // A start whose file cannot be written to its end leaves no file that
    // lacks the count: later starts would take that for the final list.
    CarpetaPrograma = dir.filePath(QStringLiteral("cortado"));
    ASSERT_TRUE(QDir().mkpath(CarpetaPrograma));
    {
        const testing_support::FileSizeLimit limit(rlim_t(size - 1));
        PrepararPrimerInicio();
    }
    const QString cut = QDir(CarpetaPrograma).filePath(QStringLiteral("Kelda.ini"));
    EXPECT_FALSE(QFileInfo::exists(cut)) << "left behind:\n" << LeerINI(cut, QStringLiteral("GENERAL"),
                                                                        QStringLiteral("CONEXIONES"), QStringLiteral("(none)"))
                                                                     .toStdString();
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_TRUE(dialogs.messages()[0].text.contains(cut)) << dialogs.messages()[0].text.toStdString();

    // The next start, with room again, writes the whole file.
    PrepararPrimerInicio();
    EXPECT_EQ(NumeroConexiones(cut), 1);

    if (savedData.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", savedData);
}

} // namespace
