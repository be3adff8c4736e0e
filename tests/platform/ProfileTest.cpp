/*
 * Tests platform::profile, which reads and writes INI-style workstation files. read matches
 * sections and keys without regard to case and falls back to a default, while find tells a missing
 * key from an empty value. write changes one key or a list of settings, keeps every other byte,
 * line end, mark and encoding, and on failure fills the optional error and leaves the file as it
 * was. workstationFile picks where the file lives. Each test works in its own QTemporaryDir, which
 * is removed afterwards.
 */
#include "platform/profile/Profile.h"
#include "support/FileSizeLimit.h"
#include "support/OrdinaryUser.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace profile = platform::profile;

namespace {

// Every helper defaults to the same file name inside the temporary folder, so the tests read and
// write one file unless they pass another name.
class ProfileFile : public ::testing::Test {
protected:
    QString path(const QString& name = QStringLiteral("Kelda.ini")) const { return dir.filePath(name); }

    // Writes the bytes exactly as given, so tests control line ends, marks and encoding. An ASSERT
    // inside a void helper only returns from the helper, so a failed open lets the test go on.
    void put(const QByteArray& bytes, const QString& name = QStringLiteral("Kelda.ini")) const
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // A missing or unreadable file gives empty bytes.
    QByteArray contents(const QString& name = QStringLiteral("Kelda.ini")) const
    {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QString read(const char* section, const char* key, const char* def = "<none>") const
    {
        return profile::read(path(), QString::fromUtf8(section), QString::fromUtf8(key), QString::fromUtf8(def));
    }

    QTemporaryDir dir;
};

// A file as people and other programs leave it: CRLF, mixed case, blanks, comments.
const QByteArray messy = "; workstation\r\n"
                         "[General]\r\n"
                         "  Conexiones =  2  \r\n"
                         "\r\n"
                         "[CONEXION1]\r\n"
                         "nombre= Demo Company\r\n"
                         "Server =/var/lib/demo.db\r\n"
                         "; kept comment\r\n"
                         "[conexion2]\r\n"
                         "NOMBRE=\"Quoted Name\"\r\n"
                         "Empty=\r\n";

} // namespace

// Worked case: "  Conexiones =  2  " reads as "2", because blanks around the key and the value are
// trimmed. Surrounding double quotes are removed, an empty value gives "" and not the default, and
// a comment line is never a key.
TEST_F(ProfileFile, ReadsKeysWithoutRegardToCaseBlanksOrLineEnds)
{
    put(messy);
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        {"GENERAL", "CONEXIONES", "2"},
        {"general", "conexiones", "2"},
        {"CONEXION1", "NOMBRE", "Demo Company"},
        {"Conexion1", "server", "/var/lib/demo.db"},
        {"CONEXION2", "Nombre", "Quoted Name"},
        {"CONEXION2", "EMPTY", ""},
        {"CONEXION2", "SERVER", "<none>"},  // key missing
        {"CONEXION3", "NOMBRE", "<none>"},  // section missing
        {"CONEXION1", "; kept comment", "<none>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(read(c.section, c.key), QString::fromUtf8(c.expected)) << c.section << "/" << c.key;
}

// A missing file gives the default, and reading must leave the file absent.
TEST_F(ProfileFile, MissingFileGivesTheDefault)
{
    EXPECT_EQ(read("GENERAL", "CONEXIONES", "0"), QStringLiteral("0"));
    EXPECT_FALSE(QFile::exists(path())) << "reading must not create the file";
}

// read cuts a value to 254 characters, while write still stores all 300 in the file.
TEST_F(ProfileFile, LongValuesAreCutTo254Characters)
{
    const QString longValue(300, QLatin1Char('x'));
    ASSERT_TRUE(profile::write(path(), QStringLiteral("S"), QStringLiteral("K"), longValue));
    EXPECT_EQ(read("S", "K"), QString(254, QLatin1Char('x')));
    EXPECT_TRUE(contents().contains(longValue.toUtf8())) << "the file keeps the whole value";
}

// Only the written line changes: it takes the key as spelled in the call, with no blanks. Its CRLF
// and every other line, comments included, stay byte for byte.
TEST_F(ProfileFile, WritingOneKeyLeavesEveryOtherLineAsItWas)
{
    put(messy);
    ASSERT_TRUE(profile::write(path(), QStringLiteral("conexion1"), QStringLiteral("SERVER"),
                               QStringLiteral("/srv/other.db")));
    QByteArray expected = messy;
    expected.replace("Server =/var/lib/demo.db", "SERVER=/srv/other.db");
    EXPECT_EQ(contents(), expected);
}

// A new key goes right after the last key of its section, before the blank line, with the file's
// CRLF. A new section is added at the end with its name spelled as in the call.
TEST_F(ProfileFile, NewKeyGoesAtTheEndOfItsSectionNewSectionAtTheEnd)
{
    put(messy);
    ASSERT_TRUE(profile::write(path(), QStringLiteral("GENERAL"), QStringLiteral("Nuevo"), QStringLiteral("1")));
    ASSERT_TRUE(profile::write(path(), QStringLiteral("tezoqa"), QStringLiteral("ListarBodegas"), QStringLiteral("0")));
    QByteArray expected = messy;
    expected.replace("  Conexiones =  2  \r\n", "  Conexiones =  2  \r\nNuevo=1\r\n");
    expected += "[tezoqa]\r\nListarBodegas=0\r\n";
    EXPECT_EQ(contents(), expected);
    EXPECT_EQ(read("TEZOQA", "listarbodegas"), QStringLiteral("0"));
}

// Missing folders are created and a new file uses "\n". Each CR and LF in the value becomes a
// blank, so "1\r\n[X]\nY=2" is stored as "1  [X] Y=2" and no "[X]" section appears.
TEST_F(ProfileFile, WriteCreatesFileAndFolderAndTurnsLineBreaksIntoBlanks)
{
    const QString nested = dir.filePath(QStringLiteral("a/b/Kelda.ini"));
    ASSERT_TRUE(profile::write(nested, QStringLiteral("GENERAL"), QStringLiteral("CONEXIONES"),
                               QStringLiteral("1\r\n[X]\nY=2")));
    QFile f(nested);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("[GENERAL]\nCONEXIONES=1  [X] Y=2\n"));
    EXPECT_EQ(profile::read(nested, QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("none")),
              QStringLiteral("none"))
        << "a value must never inject a section";
}

// When the last line has no line end, a key added inside that section gets a "\n" before it and
// the file still ends without one. A new section then adds the missing line end and ends with its
// own.
TEST_F(ProfileFile, FileWithoutFinalLineEndIsExtendedCleanly)
{
    put("[A]\nk=1");
    ASSERT_TRUE(profile::write(path(), QStringLiteral("A"), QStringLiteral("j"), QStringLiteral("2")));
    EXPECT_EQ(contents(), QByteArray("[A]\nk=1\nj=2"));
    ASSERT_TRUE(profile::write(path(), QStringLiteral("B"), QStringLiteral("m"), QStringLiteral("3")));
    EXPECT_EQ(contents(), QByteArray("[A]\nk=1\nj=2\n[B]\nm=3\n"));
}

// A folder in the file's place makes the write fail with a message. Section names that are empty,
// or that hold ']', '=' or a line break, are refused, and the existing file is left unchanged.
TEST_F(ProfileFile, FailedWriteIsReportedAndChangesNothing)
{
    // A folder where the file should be: nothing can be written there.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Kelda.ini")));
    QString error;
    EXPECT_FALSE(profile::write(path(), QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v"), &error));
    EXPECT_FALSE(error.isEmpty());

    put("[S]\nK=old\n", QStringLiteral("ok.ini"));
    for (const char* badName : {"", "a]b", "k=v", "x\ny"}) {
        error.clear();
        EXPECT_FALSE(profile::write(path(QStringLiteral("ok.ini")), QString::fromUtf8(badName),
                                    QStringLiteral("K"), QStringLiteral("v"), &error))
            << badName;
        EXPECT_FALSE(error.isEmpty());
    }
    EXPECT_EQ(contents(QStringLiteral("ok.ini")), QByteArray("[S]\nK=old\n"));
}

// The folder is made read-and-enter only, so no new file can be created in it. The existing file,
// which is still writable, must be rewritten in place. The lambda returns an empty string on
// success, or else the reason the write failed.
TEST_F(ProfileFile, WritableFileInAFolderThatTakesNoNewFilesIsWritten)
{
    put("[S]\nK=old\n");
    const QFile::Permissions folder = QFile::permissions(dir.path());
    const QString failure = testing_support::asOrdinaryUser({dir.path(), path()}, [&]() -> QString {
        if (!QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner))
            return QStringLiteral("cannot close the folder");
        // This probe confirms the folder really refuses new files, so a passing write proves the
        // file was rewritten in place.
        if (QFile(path(QStringLiteral("probe"))).open(QIODevice::WriteOnly))
            return QStringLiteral("the folder still takes new files");
        QString error;
        if (!profile::write(path(), QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("new"), &error))
            return QStringLiteral("not written: ") + error;
        return QString();
    });
    // The folder's permissions are restored before any check, so a failed expectation still leaves
    // a folder QTemporaryDir can remove.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), folder));
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    EXPECT_EQ(contents(), QByteArray("[S]\nK=new\n"));
}

// A writable program folder is used whether or not the file exists yet. A folder that cannot be
// written, such as /proc, sends the file into a subfolder of XDG_CONFIG_HOME.
TEST_F(ProfileFile, WorkstationFileLivesInTheProgramFolderWhenPossible)
{
    // Writable program folder: the file goes there even before it exists.
    EXPECT_EQ(profile::workstationFile(dir.path()), path());
    put("[GENERAL]\n");
    EXPECT_EQ(profile::workstationFile(dir.path()), path());

    // A folder nobody can write to (root included): the user's configuration folder.
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
    EXPECT_EQ(profile::workstationFile(QStringLiteral("/proc")),
              dir.filePath(QStringLiteral("config/orvanta-conta/Kelda.ini")));
    // Unset here because later tests in the process would otherwise see the test folder as their
    // configuration home.
    qunsetenv("XDG_CONFIG_HOME");
}

namespace {

// One workstation file in each encoding Windows tools and editors leave.
struct EncodingCase {
    // Names the generated test, so a failure shows which encoding broke.
    const char* name;
    QByteArray before;        // holds NOMBRE=Compañía € in [CONEXION1]
    QByteArray afterWriting;  // after SERVER=Añejo in [CONEXION1]
};

// Combines the file fixture with a parameter, so each encoding case gets its own temporary folder.
class ProfileEncoding : public ProfileFile, public ::testing::WithParamInterface<EncodingCase> {};

// The same value must be read correctly in every encoding. A leading byte-order mark must not hide
// the first section, and a write must keep the file's encoding, mark and line ends.
TEST_P(ProfileEncoding, ReadsTheTextAndWritesItBackInTheSameEncoding)
{
    put(GetParam().before);
    EXPECT_EQ(read("CONEXION1", "NOMBRE"), QStringLiteral("Compañía €"));
    EXPECT_EQ(read("GENERAL", "CONEXIONES"), QStringLiteral("1")) << "a byte-order mark hides no section";
    ASSERT_TRUE(profile::write(path(), QStringLiteral("CONEXION1"), QStringLiteral("SERVER"), QStringLiteral("Añejo")));
    EXPECT_EQ(contents(), GetParam().afterWriting);
    EXPECT_EQ(read("CONEXION1", "NOMBRE"), QStringLiteral("Compañía €"));
    EXPECT_EQ(read("CONEXION1", "SERVER"), QStringLiteral("Añejo"));
}

// The fourth argument names each instance after its case, so a failure reads as the encoding
// rather than as a number.
INSTANTIATE_TEST_SUITE_P(
    Table, ProfileEncoding,
    ::testing::Values(
        EncodingCase{"utf8", "[GENERAL]\r\nCONEXIONES=1\r\n[CONEXION1]\r\nNOMBRE=Compa\xC3\xB1\xC3\xAD" "a \xE2\x82\xAC\r\n",
                     "[GENERAL]\r\nCONEXIONES=1\r\n[CONEXION1]\r\nNOMBRE=Compa\xC3\xB1\xC3\xAD" "a \xE2\x82\xAC\r\n"
                     "SERVER=A\xC3\xB1" "ejo\r\n"},
        EncodingCase{"utf8Mark",
                     "\xEF\xBB\xBF[GENERAL]\nCONEXIONES=1\n[CONEXION1]\nNOMBRE=Compa\xC3\xB1\xC3\xAD" "a \xE2\x82\xAC\n",
                     "\xEF\xBB\xBF[GENERAL]\nCONEXIONES=1\n[CONEXION1]\nNOMBRE=Compa\xC3\xB1\xC3\xAD" "a \xE2\x82\xAC\n"
                     "SERVER=A\xC3\xB1" "ejo\n"},
        EncodingCase{"windows1252", "[GENERAL]\r\nCONEXIONES=1\r\n[CONEXION1]\r\nNOMBRE=Compa\xF1\xED" "a \x80\r\n",
                     "[GENERAL]\r\nCONEXIONES=1\r\n[CONEXION1]\r\nNOMBRE=Compa\xF1\xED" "a \x80\r\nSERVER=A\xF1" "ejo\r\n"},
        EncodingCase{"windows1252Mark", "\xEF\xBB\xBF[GENERAL]\nCONEXIONES=1\n[CONEXION1]\nNOMBRE=Compa\xF1\xED" "a \x80\n",
                     "\xEF\xBB\xBF[GENERAL]\nCONEXIONES=1\n[CONEXION1]\nNOMBRE=Compa\xF1\xED" "a \x80\nSERVER=A\xF1" "ejo\n"}),
    [](const ::testing::TestParamInfo<EncodingCase>& info) { return std::string(info.param.name); });

// A value holding every byte from 0x80 to 0xFF must come back unchanged after another key is added
// to the same section.
TEST_F(ProfileFile, EveryByteOfAWindows1252FileSurvivesAWrite)
{
    QByteArray all = "[S]\nK=";
    for (int b = 0x80; b <= 0xFF; ++b)
        all += char(b);
    all += "\n";
    put(all);
    ASSERT_TRUE(profile::write(path(), QStringLiteral("S"), QStringLiteral("J"), QStringLiteral("x")));
    EXPECT_EQ(contents(), all + "J=x\n");
}

// A character that Windows-1252 cannot hold is refused rather than altered. The error names the
// file and the encoding, and the bytes on disk stay as they were.
TEST_F(ProfileFile, AValueAWindows1252FileCannotHoldIsRefusedAndChangesNothing)
{
    const QByteArray before = "[CONEXION1]\nNOMBRE=Compa\xF1\xED" "a\n";
    put(before);
    QString error;
    EXPECT_FALSE(profile::write(path(), QStringLiteral("CONEXION1"), QStringLiteral("SERVER"),
                                QStringLiteral("Ωmega"), &error));
    EXPECT_TRUE(error.contains(path())) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("Windows-1252"))) << error.toStdString();
    EXPECT_EQ(contents(), before);
}

// A list write creates the file and adds the settings in the order given, with each section
// created where it first appears.
TEST_F(ProfileFile, SeveralSettingsAreWrittenTogetherOrNotAtAll)
{
    const QList<profile::Setting> first = {{QStringLiteral("CONEXION1"), QStringLiteral("NOMBRE"), QStringLiteral("Demo")},
                                           {QStringLiteral("CONEXION1"), QStringLiteral("SERVER"), QStringLiteral("/d")},
                                           {QStringLiteral("GENERAL"), QStringLiteral("CONEXIONES"), QStringLiteral("1")}};
    ASSERT_TRUE(profile::write(path(), first));
    EXPECT_EQ(contents(), QByteArray("[CONEXION1]\nNOMBRE=Demo\nSERVER=/d\n[GENERAL]\nCONEXIONES=1\n"));

    // One unusable name among them: none is written.
    QString error;
    // One key holding '=' makes the whole list fail, so the valid NOMBRE change is not written
    // either.
    EXPECT_FALSE(profile::write(path(),
                                {{QStringLiteral("CONEXION1"), QStringLiteral("NOMBRE"), QStringLiteral("Otra")},
                                 {QStringLiteral("GENERAL"), QStringLiteral("a=b"), QStringLiteral("2")}},
                                &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(contents(), QByteArray("[CONEXION1]\nNOMBRE=Demo\nSERVER=/d\n[GENERAL]\nCONEXIONES=1\n"));
}

// The size limit lets the file grow only 8 bytes past its current size, so the new contents cannot
// be written in full. The limit is held only inside the braces, so the checks below run without
// it.
TEST_F(ProfileFile, AWriteTheDiskCutsShortLeavesTheFileAsItWas)
{
    const QByteArray before = "[CONEXION1]\nNOMBRE=Empresa Demo\n";
    put(before);
    QString error;
    bool written = true;
    {
        const testing_support::FileSizeLimit full(rlim_t(before.size() + 8));
        written = profile::write(path(), QStringLiteral("CONEXION1"), QStringLiteral("SERVER"),
                                 QStringLiteral("/var/lib/orvanta/empresa.sqlite"), &error);
    }
    EXPECT_FALSE(written);
    EXPECT_TRUE(error.contains(path())) << error.toStdString();
    EXPECT_EQ(contents(), before);
    // The listing includes hidden files, so any leftover temporary file, dotted or not, would show
    // up here.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Kelda.ini")})
        << "no temporary file is left";
}

// An empty value gives an empty QString. A missing key, section or file gives std::nullopt, which
// read alone cannot tell apart from its default.
TEST_F(ProfileFile, FindTellsAMissingKeyFromAnEmptyValue)
{
    put("[GENERAL]\nCONEXIONES=\n");
    EXPECT_EQ(profile::find(path(), QStringLiteral("general"), QStringLiteral("conexiones")), QString());
    EXPECT_EQ(profile::find(path(), QStringLiteral("GENERAL"), QStringLiteral("OTRA")), std::nullopt);
    EXPECT_EQ(profile::find(path(), QStringLiteral("NADA"), QStringLiteral("CONEXIONES")), std::nullopt);
    EXPECT_EQ(profile::find(path(QStringLiteral("no.ini")), QStringLiteral("GENERAL"), QStringLiteral("X")),
              std::nullopt);
}

} // namespace
