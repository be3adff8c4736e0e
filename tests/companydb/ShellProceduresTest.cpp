// The shell's procedures: passwords, rights, series numbers, version check, menu
// and favourites, quotes typed into values, and refusals.
#include "Fixture.h"

#include "companydb/Procedures.h"

#include <QFile>
#include <QSet>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <utility>
#include <thread>

using namespace companydb;
using namespace companydb::test;

namespace {

// Drives the database's stored-procedure shell end to end through Database::execute, one statement
// string per call, and checks what each procedure returns and what it refuses. The helpers at the
// top build Exec statements by joining quoted() values into the text, and read one named column of
// the first row, so each test reads as a sequence of procedure calls against the fixture's db()
// handle. Some tests open a second handle with openAnother() or Database::open on the same path()
// to observe behaviour across handles and threads. kRefused is the single message every refused
// login is expected to give, whatever the cause, and two parameterised tables list rights and
// refused statements.
const QString kRefused = QStringLiteral("Usuario o contraseña incorrectos.");

// Runs juvSetUsuarios with option '02', each value passed through quoted(), and returns the ERROR
// column of the first row; the tests read 1 as a change made and 0 as a wrong user or current
// password.
int changePassword(Database& db, const QString& user, const QString& current, const QString& next)
{
    const Result r = db.execute(QStringLiteral("Exec juvSetUsuarios @IDUSUARIO=") + quoted(user)
                                + QStringLiteral(", @CLAVE=") + quoted(current) + QStringLiteral(", @NUEVA=")
                                + quoted(next) + QStringLiteral(", @OPCION='02'"));
    return field(r, 0, QStringLiteral("ERROR")).toInt();
}

// Asks juvPermisos whether the user may open a menu code, with @Especial always sent empty; ERROR
// is 1 when allowed and 0 otherwise, as the Rights table expects.
int allowed(Database& db, const QString& user, const QString& code)
{
    const Result r = db.execute(QStringLiteral("Exec juvPermisos @USUARIO=") + quoted(user)
                                + QStringLiteral(", @IDMENU=") + quoted(code) + QStringLiteral(", @Especial=''"));
    return field(r, 0, QStringLiteral("ERROR")).toInt();
}

// Reserves and returns the next number of a series; each call advances the series, so tests
// comparing against lastInSeries read that value first and count their own calls from it.
qlonglong nextNumber(Database& db, const QString& series)
{
    const Result r = db.execute(QStringLiteral("Exec juvGetCorrelativo @TIPO=") + quoted(series));
    return field(r, 0, QStringLiteral("CORRELATIVO")).toLongLong();
}

// Option 'B' lists the options under one group that the user may use in module QJ; the group 'FV'
// yields that user's favourites, which the favourites tests rely on.
Result menu(Database& db, const QString& group, const QString& user)
{
    return db.execute(QStringLiteral("Exec juvGetMenu @Opcion = 'B', @IdPadre = ") + quoted(group)
                      + QStringLiteral(", @IdUsuario=") + quoted(user) + QStringLiteral(", @IdModulo = 'QJ'"));
}

// Option 'C' searches module QJ's options by text; an empty text lists all of them, 21 in the demo
// data per the menu and quoting tests.
Result search(Database& db, const QString& text)
{
    return db.execute(QStringLiteral("Exec juvGetMenu @Opcion = 'C', @Consulta = ") + quoted(text)
                      + QStringLiteral(", @IdModulo = 'QJ'"));
}

// Finds an option's IdTabla key by searching for its code and taking the row whose IdMenu matches
// exactly, since a search also returns other options that merely contain the text (searching 'zm0'
// returns ZM00, ZM01 and ZM02). Fails the test and returns -1 when no row matches.
qlonglong optionKey(Database& db, const QString& code)
{
    const Result r = search(db, code);
    for (int i = 0; i < r.rows.size(); ++i)
        if (field(r, i, QStringLiteral("IdMenu")).toString() == code)
            return field(r, i, QStringLiteral("IdTabla")).toLongLong();
    ADD_FAILURE() << "no option " << code.toStdString();
    return -1;
}

// Adds the option with that key to the user's favourites with juvSetMenu option 'A'; the result is
// not checked, so a refusal here shows only through later menu reads.
void addFavourite(Database& db, const QString& user, qlonglong key)
{
    db.execute(QStringLiteral("Exec juvSetMenu @Opcion='A', @IdUsuario=") + quoted(user)
               + QStringLiteral(", @IdTabla=") + QString::number(key));
}

// Option 'B' without @IdUsuario; the favourites test shows it removes a row only when given a
// favourite's own key, never an option's key.
void removeFavourite(Database& db, qlonglong key)
{
    db.execute(QStringLiteral("Exec juvSetMenu @Opcion='B', @IdTabla=") + QString::number(key));
}

// ---- Passwords ------------------------------------------------------------------

TEST_F(CompanyDbTest, ARefusalCostsTheSameWorkWhetherTheUserExistsOrNot)
{
    // Pairs a label for SCOPED_TRACE with one refused operation, so the same cost comparison runs
    // for both login and password change.
    struct Check {
        const char* name;
        std::function<void(Database&, const QString& user)> run;
    };
    const Check checks[] = {
        {"login", [](Database& db, const QString& user) { EXPECT_EQ(login(db, user, QStringLiteral("mala")), kRefused); }},
        {"password change",
         [](Database& db, const QString& user) {
             // A wrong current password gives 0 for the existing and the unknown user alike, so
             // the result itself tells them apart by nothing.
             EXPECT_EQ(changePassword(db, user, QStringLiteral("mala"), QStringLiteral("nueva")), 0);
         }},
    };
    for (const Check& check : checks) {
        SCOPED_TRACE(check.name);
        // A handle that has checked nothing yet: the first refusal on it counts.
        const std::unique_ptr<Database> handle = openAnother();
        // Reads the hasher's static work counters around one run and returns (hashes built, hashes
        // verified) as differences; the counters are shared, so anything else hashing during the
        // run would skew the pair.
        const auto cost = [&](const QString& user) {
            const PasswordHasher::Work before = PasswordHasher::work();
            check.run(*handle, user);
            const PasswordHasher::Work after = PasswordHasher::work();
            return std::pair(after.hashes - before.hashes, after.verifications - before.verifications);
        };
        // The unknown user goes first on the fresh handle, so any one-time work the handle does on
        // its first refusal would be charged to 'nadie' and show as a difference from 'admin'.
        const auto unknown = cost(QStringLiteral("nadie"));
        const auto known = cost(QStringLiteral("admin"));
        EXPECT_EQ(unknown, known) << "(hashes built, hashes verified)";
        // The expected cost is no hash built and exactly one verified; with the equality above, a
        // refusal for a missing user must also verify exactly once.
        EXPECT_EQ(known, std::pair(std::uint64_t(0), std::uint64_t(1)));
    }
    // The stand-in costs no hash to make, at any cost setting: opening stays cheap.
    for (const Options& options : {fastOptions(), Options{}}) {
        // Building a hasher must leave the hashes counter unchanged, both with the fast test
        // options and with default Options.
        const PasswordHasher::Work before = PasswordHasher::work();
        const PasswordHasher hasher(options);
        EXPECT_EQ(PasswordHasher::work().hashes, before.hashes);
    }
}

TEST_F(CompanyDbTest, PasswordsAreFoldedWhenChangedAndWhenChecked)
{
    // Sets a mixed-case password with an accented capital; the loops below show the check ignores
    // case, Ñ versus ñ included, and trailing blanks, but not leading blanks.
    ASSERT_EQ(changePassword(db(), QStringLiteral("admin"), QStringLiteral("admin"), QStringLiteral("SecretoÑ")), 1);
    for (const char* good : {"secretoñ", "SECRETOÑ", "secretoñ ", "SecretoÑ", "sEcReToÑ   "})
        EXPECT_EQ(login(db(), QStringLiteral("admin"), QString::fromUtf8(good)), QString()) << good;
    // Each bad entry differs in one way: ñ replaced by n with an accent moved, the accent dropped,
    // the old password, a leading blank, an extra letter, or nothing typed.
    for (const char* bad : {"secretón", "secreton", "admin", " secretoñ", "secretoñx", ""})
        EXPECT_EQ(login(db(), QStringLiteral("admin"), QString::fromUtf8(bad)), kRefused) << bad;
    // User codes compare the same way.
    EXPECT_EQ(login(db(), QStringLiteral("ADMIN "), QStringLiteral("secretoñ")), QString());
}

TEST_F(CompanyDbTest, ARefusedLoginSaysTheSameWhetherUserOrPasswordWasWrong)
{
    // Calls the login procedure directly with option '03' so the whole results, columns and rows,
    // can be compared rather than only the message login() returns.
    const Result unknownUser = run(
        QStringLiteral("Exec juvGetUsuarios @Opcion='03', @IdUsuario='nadie', @Contrasena='admin', @Modulo='QJ'"));
    const Result wrongPassword = run(
        QStringLiteral("Exec juvGetUsuarios @Opcion='03', @IdUsuario='admin', @Contrasena='nadie', @Modulo='QJ'"));
    EXPECT_EQ(unknownUser.columns, wrongPassword.columns);
    EXPECT_EQ(unknownUser.rows, wrongPassword.rows);
    EXPECT_EQ(field(unknownUser, 0, QStringLiteral("Error")).toString(), kRefused);
}

TEST_F(CompanyDbTest, AWrongCurrentPasswordChangesNothing)
{
    // Neither a wrong current password nor an unknown user changes anything, and both return 0.
    EXPECT_EQ(changePassword(db(), QStringLiteral("admin"), QStringLiteral("otra"), QStringLiteral("nueva")), 0);
    EXPECT_EQ(changePassword(db(), QStringLiteral("nadie"), QStringLiteral("admin"), QStringLiteral("nueva")), 0);
    EXPECT_EQ(login(db(), QStringLiteral("admin"), QStringLiteral("admin")), QString());
    // 'nueva' is still refused, so neither call above stored it.
    EXPECT_EQ(login(db(), QStringLiteral("admin"), QStringLiteral("nueva")), kRefused);
    // The current password is folded too: sent with a trailing blank, it still matches.
    EXPECT_EQ(changePassword(db(), QStringLiteral("admin"), QStringLiteral("ADMIN "), QStringLiteral("nueva")), 1);
    // After the folded match the new password is the one that logs in.
    EXPECT_EQ(login(db(), QStringLiteral("admin"), QStringLiteral("nueva")), QString());
}

TEST_F(CompanyDbTest, AChangeClearsADemandedChange)
{
    // The demo user auxiliar starts with password 'cambiame' and a pending demand to change it,
    // shown as ResetPassword 1 on its login row.
    const QString loginAuxiliar = QStringLiteral(
        "Exec juvGetUsuarios @Opcion='03', @IdUsuario='auxiliar', @Contrasena='%1', @Modulo='QJ'");
    EXPECT_EQ(field(run(loginAuxiliar.arg(QStringLiteral("cambiame"))), 0, QStringLiteral("ResetPassword")).toInt(), 1);
    ASSERT_EQ(changePassword(db(), QStringLiteral("auxiliar"), QStringLiteral("cambiame"), QStringLiteral("propia")), 1);
    // After the change, login with the new password gives no error and ResetPassword 0, and the
    // old password is refused.
    const Result after = run(loginAuxiliar.arg(QStringLiteral("propia")));
    EXPECT_EQ(field(after, 0, QStringLiteral("Error")).toString(), QString());
    EXPECT_EQ(field(after, 0, QStringLiteral("ResetPassword")).toInt(), 0);
    EXPECT_EQ(login(db(), QStringLiteral("auxiliar"), QStringLiteral("cambiame")), kRefused);
}

TEST_F(CompanyDbTest, AnEmptyNewPasswordIsRefused)
{
    // A new password of only blanks is refused with a message mentioning 'vacía', and the old
    // password keeps working.
    const QString message = refusal(
        db(), QStringLiteral("Exec juvSetUsuarios @IDUSUARIO='admin', @CLAVE='admin', @NUEVA='  ', @OPCION='02'"));
    EXPECT_TRUE(message.contains(QStringLiteral("vacía"))) << message.toStdString();
    EXPECT_EQ(login(db(), QStringLiteral("admin"), QStringLiteral("admin")), QString());
}

TEST_F(CompanyDbTest, AnInactiveUserIsToldSoOnlyWithTheRightPassword)
{
    // Marks contador inactive straight in the table; the inactivity message comes only with the
    // right password, a wrong one gets the ordinary refusal, and the inactive user is allowed
    // nothing.
    exec(db(), "UPDATE Usuarios SET Activo = 0 WHERE IdUsuarioKey = 'contador'");
    EXPECT_TRUE(login(db(), QStringLiteral("contador"), QStringLiteral("debe-haber")).contains(QStringLiteral("inactivo")));
    EXPECT_EQ(login(db(), QStringLiteral("contador"), QStringLiteral("mala")), kRefused);
    EXPECT_EQ(allowed(db(), QStringLiteral("contador"), QStringLiteral("ZC00")), 0);
}

TEST_F(CompanyDbTest, NoPasswordIsStoredInClear)
{
    ASSERT_EQ(changePassword(db(), QStringLiteral("admin"), QStringLiteral("admin"), QStringLiteral("SecretoÑ")), 1);
    // Reads the raw database file and its -wal companion when present, so a password still held in
    // the write-ahead log is searched too.
    QByteArray bytes;
    for (const char* suffix : {"", "-wal"}) {
        QFile file(path() + QLatin1String(suffix));
        if (file.open(QIODevice::ReadOnly))
            bytes += file.readAll();
    }
    // Requires that something was read, otherwise the absence checks below would pass with nothing
    // to search.
    ASSERT_FALSE(bytes.isEmpty());
    // Covers the changed password in its typed and folded forms and the other demo users'
    // passwords.
    for (const char* secret : {"SecretoÑ", "secretoñ", "debe-haber", "cambiame"})
        EXPECT_FALSE(bytes.contains(QByteArray(secret))) << secret;
    // Hashes are stored in Argon2id's encoded form, and the count of 3 expects one hash row per
    // demo user.
    EXPECT_TRUE(bytes.contains("$argon2id$"));
    EXPECT_EQ(scalar(db(), "SELECT count(*) FROM UsuariosClaves WHERE Hash LIKE '$argon2id$%'"), 3);
}

// ---- Rights ---------------------------------------------------------------------

struct RightCase {
    const char* user;
    const char* code;
    int allowed;
};

// Runs the fixture once per RightCase row.
class Rights : public CompanyDbTest, public ::testing::WithParamInterface<RightCase> {};

TEST_P(Rights, FollowTheUsersCodes)
{
    EXPECT_EQ(allowed(db(), QString::fromUtf8(GetParam().user), QString::fromUtf8(GetParam().code)), GetParam().allowed)
        << GetParam().user << " " << GetParam().code;
}

// The rows show the rules kept: admin may open any code, even an unknown one like XYZ; user and
// code match regardless of case and trailing blanks; ZZZ is allowed to both demo users, COS to
// contador but not auxiliar; an unknown user is refused every code.
INSTANTIATE_TEST_SUITE_P(
    Table, Rights,
    ::testing::Values(RightCase{"admin", "ZO01", 1}, RightCase{"admin", "XYZ", 1}, RightCase{"Admin", "COS", 1},
                      RightCase{"contador", "ZO01", 0}, RightCase{"contador", "ZM00", 1},
                      RightCase{"contador", "zm00", 1}, RightCase{"contador", "ZM00 ", 1},
                      RightCase{"contador", "COS", 1}, RightCase{"contador", "ZZZ", 1},
                      RightCase{"auxiliar", "ZC00", 0}, RightCase{"auxiliar", "ZR01", 1},
                      RightCase{"auxiliar", "zzz", 1}, RightCase{"auxiliar", "COS", 0},
                      RightCase{"nadie", "ZZZ", 0}, RightCase{"nadie", "ZC00", 0}));

// ---- Series numbers -------------------------------------------------------------

TEST_F(CompanyDbTest, SeriesNumbersFollowEachOtherPerSeries)
{
    // Numbers are checked relative to the series' current last value, so the test holds whatever
    // the demo data already used.
    const qlonglong last = lastInSeries(db(), QStringLiteral("PACON")); // the demo's entries used some
    EXPECT_EQ(nextNumber(db(), QStringLiteral("PACON")), last + 1);
    EXPECT_EQ(nextNumber(db(), QStringLiteral("PACON")), last + 2);
    // 'pacon ' names the same series and continues at last + 3.
    EXPECT_EQ(nextNumber(db(), QStringLiteral("pacon ")), last + 3) << "the same series without regard to case";
    // A series never seen starts at 1 without disturbing PACON, which then continues at last + 4.
    EXPECT_EQ(nextNumber(db(), QStringLiteral("NUEVA")), 1) << "an unknown series starts at 1";
    EXPECT_EQ(nextNumber(db(), QStringLiteral("PACON")), last + 4);
    // An empty or NULL series is refused.
    EXPECT_FALSE(refusal(db(), QStringLiteral("Exec juvGetCorrelativo @TIPO=''")).isEmpty());
    EXPECT_FALSE(refusal(db(), QStringLiteral("Exec juvGetCorrelativo @TIPO=NULL")).isEmpty());
}

TEST_F(CompanyDbTest, SeriesNumbersAreReservedOnceUnderTwoHandles)
{
    const std::unique_ptr<Database> other = openAnother();
    const qlonglong last = lastInSeries(db(), QStringLiteral("PACON"));
    QList<qlonglong> numbers;
    // Alternating the two handles, the 20 numbers must run from last + 1 to last + 20 in call
    // order, so each handle sees the other's reservations.
    for (int i = 0; i < 10; ++i) {
        numbers << nextNumber(db(), QStringLiteral("PACON"));
        numbers << nextNumber(*other, QStringLiteral("PACON"));
    }
    for (int i = 0; i < numbers.size(); ++i)
        EXPECT_EQ(numbers[i], last + i + 1);

    // Two workstations at once: every number is given exactly once.
    constexpr int perThread = 40;
    std::vector<qlonglong> first, second;
    std::atomic<bool> failed{false};
    // Each thread opens its own handle on the same file and reserves perThread numbers; an Error
    // only sets failed, so it never escapes the thread, where an uncaught exception would end the
    // process.
    auto work = [&](std::vector<qlonglong>& out) {
        try {
            const std::unique_ptr<Database> handle = Database::open(path(), fastOptions());
            for (int i = 0; i < perThread; ++i) {
                const Result r = handle->execute(QStringLiteral("exec juvGetCorrelativo @TIPO='PACON'"));
                out.push_back(r.rows.at(0).at(0).toLongLong());
            }
        } catch (const Error&) {
            failed = true;
        }
    };
    std::thread a(work, std::ref(first)), b(work, std::ref(second));
    a.join();
    b.join();
    // Stops before the set checks if either thread failed, since a short list would make them
    // misleading.
    ASSERT_FALSE(failed);
    QSet<qlonglong> all;
    for (qlonglong n : first)
        all.insert(n);
    for (qlonglong n : second)
        all.insert(n);
    // 80 distinct values means no number was given twice; the loop then requires exactly last + 21
    // to last + 100, the range after the 20 taken above.
    EXPECT_EQ(all.size(), 2 * perThread);
    for (qlonglong n = last + 21; n <= last + 20 + 2 * perThread; ++n)
        EXPECT_TRUE(all.contains(n)) << n;
    // Within one thread the numbers only grow, though they may interleave with the other thread's.
    for (std::size_t i = 1; i < first.size(); ++i)
        EXPECT_LT(first[i - 1], first[i]);
}

// ---- Version check ---------------------------------------------------------------

TEST_F(CompanyDbTest, VersionCheckFollowsTheCompanysData)
{
    const QString check = QStringLiteral("Exec juvGetVersion @IdModulo='%1', @Version='%2'");
    Result r = run(check.arg(QStringLiteral("QJ"), QStringLiteral("1.0.0.350")));
    EXPECT_TRUE(field(r, 0, QStringLiteral("Error")).toString().contains(QStringLiteral("1.0.0.350")));
    r = run(check.arg(QStringLiteral("qj"), QStringLiteral("1.0.0.371")));
    EXPECT_EQ(field(r, 0, QStringLiteral("Error")).toString(), QString());
    EXPECT_EQ(field(r, 0, QStringLiteral("Timer")).toLongLong(), 300000);
    r = run(check.arg(QStringLiteral("ZZ"), QStringLiteral("1.0.0.370")));
    // A module with no row in the data is refused rather than let through.
    EXPECT_FALSE(field(r, 0, QStringLiteral("Error")).toString().isEmpty()) << "an unknown module may not run";

    exec(db(), "UPDATE Modulos SET IntervaloVersion = 0 WHERE IdModuloKey = 'qj'");
    exec(db(), "INSERT INTO VersionesRechazadas VALUES ('qj', '1.0.0.370', '1.0.0.370', 'Versión retirada.')");
    r = run(check.arg(QStringLiteral("QJ"), QStringLiteral("1.0.0.370")));
    EXPECT_EQ(field(r, 0, QStringLiteral("Error")).toString(), QStringLiteral("Versión retirada."));
    EXPECT_EQ(field(r, 0, QStringLiteral("Timer")).toLongLong(), 0);
}

// ---- Menu -------------------------------------------------------------------------

TEST_F(CompanyDbTest, TheMenuHoldsEveryDispatchedOptionCodeButZZZ)
{
    // The 21 option codes expected in module QJ, sorted so they compare with the sorted results;
    // ZZZ, though juvPermisos allows it, is not an option.
    const QStringList dispatched = {
        QStringLiteral("ZC00"), QStringLiteral("ZC01"), QStringLiteral("ZC03"), QStringLiteral("ZC04"),
        QStringLiteral("ZC05"), QStringLiteral("ZM00"), QStringLiteral("ZM01"), QStringLiteral("ZM02"),
        QStringLiteral("ZO00"), QStringLiteral("ZO01"), QStringLiteral("ZR00"), QStringLiteral("ZR01"),
        QStringLiteral("ZR02"), QStringLiteral("ZR03"), QStringLiteral("ZR04"), QStringLiteral("ZR05"),
        QStringLiteral("ZR06"), QStringLiteral("ZR07"), QStringLiteral("ZR08"), QStringLiteral("ZR09"),
        QStringLiteral("ZR10")};
    QStringList found;
    // Option 'A' lists the module's groups; ZA is one of them and the favourites group FV is not.
    const QStringList groups = column(run(QStringLiteral("Exec juvGetMenu @Opcion = 'A', @IdModulo = 'QJ'")),
                                      QStringLiteral("IdMenu"));
    EXPECT_TRUE(groups.contains(QStringLiteral("ZA")));
    EXPECT_FALSE(groups.contains(QStringLiteral("FV")));
    // Walking every group as admin, who may use any option, must give each code once: duplicates
    // would make the sorted list unequal, so no option sits in two groups and none is missing.
    for (const QString& group : groups)
        found += column(menu(db(), group, QStringLiteral("admin")), QStringLiteral("IdMenu"));
    found.sort();
    EXPECT_EQ(found, dispatched);
    QStringList searched = column(search(db(), QString()), QStringLiteral("IdMenu"));
    searched.sort();
    EXPECT_EQ(searched, dispatched) << "an empty search lists every option of the module";
}

TEST_F(CompanyDbTest, GroupsShowOnlyTheOptionsTheUserMayUse)
{
    // auxiliar sees only ZR00, ZR01 and ZR03 of group ZR, in that order.
    EXPECT_EQ(column(menu(db(), QStringLiteral("ZR"), QStringLiteral("auxiliar")), QStringLiteral("IdMenu")),
              (QStringList{QStringLiteral("ZR00"), QStringLiteral("ZR01"), QStringLiteral("ZR03")}));
    EXPECT_EQ(column(menu(db(), QStringLiteral("ZA"), QStringLiteral("contador")), QStringLiteral("IdMenu")),
              QStringList{QStringLiteral("ZC04")});
    // Group and user codes match regardless of case; ZA holds ZC04 and ZO01, of which contador may
    // use only ZC04.
    EXPECT_EQ(column(menu(db(), QStringLiteral("za"), QStringLiteral("ADMIN")), QStringLiteral("IdMenu")),
              (QStringList{QStringLiteral("ZC04"), QStringLiteral("ZO01")}));
    // A group with nothing the user may use and an unknown group both give no rows rather than a
    // refusal, while an unknown user is refused.
    EXPECT_TRUE(menu(db(), QStringLiteral("ZC"), QStringLiteral("auxiliar")).rows.isEmpty());
    EXPECT_TRUE(menu(db(), QStringLiteral("XX"), QStringLiteral("admin")).rows.isEmpty());
    EXPECT_FALSE(refusal(db(), QStringLiteral(
                                   "Exec juvGetMenu @Opcion = 'B', @IdPadre = 'ZC', @IdUsuario='nadie', @IdModulo = 'QJ'"))
                     .isEmpty());
    // Another module's groups and options are not this module's.
    EXPECT_EQ(column(run(QStringLiteral("Exec juvGetMenu @Opcion = 'A', @IdModulo = 'QI'")), QStringLiteral("IdMenu")),
              QStringList{QStringLiteral("IC")});
}

TEST_F(CompanyDbTest, SearchIgnoresCaseButKeepsAccents)
{
    // Upper-case 'CATÁLOGO' finds ZC00, so case is folded, but 'catalogo' without the accent finds
    // nothing.
    EXPECT_EQ(column(search(db(), QStringLiteral("CATÁLOGO")), QStringLiteral("IdMenu")),
              QStringList{QStringLiteral("ZC00")});
    EXPECT_TRUE(search(db(), QStringLiteral("catalogo")).rows.isEmpty());
    EXPECT_EQ(column(search(db(), QStringLiteral("períodos")), QStringLiteral("IdMenu")),
              QStringList{QStringLiteral("ZC04")});
    // Search also matches option codes without regard to case: 'zm0' finds all three ZM options.
    EXPECT_EQ(column(search(db(), QStringLiteral("zm0")), QStringLiteral("IdMenu")),
              (QStringList{QStringLiteral("ZM00"), QStringLiteral("ZM01"), QStringLiteral("ZM02")}));
    // This text belongs to module QI, and the search looks only in QJ.
    EXPECT_TRUE(search(db(), QStringLiteral("artículos de inv")).rows.isEmpty()) << "module QI is not searched";
}

// ---- Favourites --------------------------------------------------------------------

TEST_F(CompanyDbTest, FavouritesOfTwoUsersStayApart)
{
    const qlonglong zc00 = optionKey(db(), QStringLiteral("ZC00"));
    const qlonglong zr01 = optionKey(db(), QStringLiteral("ZR01"));
    // admin adds ZR01, then ZC00 twice, and contador adds ZC00; the duplicate leaves one row, and
    // FV lists favourites in order of addition.
    addFavourite(db(), QStringLiteral("admin"), zr01);
    addFavourite(db(), QStringLiteral("admin"), zc00);
    addFavourite(db(), QStringLiteral("admin"), zc00); // twice keeps one
    addFavourite(db(), QStringLiteral("contador"), zc00);

    const Result mine = menu(db(), QStringLiteral("FV"), QStringLiteral("admin"));
    const Result theirs = menu(db(), QStringLiteral("FV"), QStringLiteral("contador"));
    ASSERT_EQ(column(mine, QStringLiteral("IdMenu")), (QStringList{QStringLiteral("ZR01"), QStringLiteral("ZC00")}))
        << "in the order they were added";
    ASSERT_EQ(column(theirs, QStringLiteral("IdMenu")), QStringList{QStringLiteral("ZC00")});
    // A favourite row carries the option's name.
    EXPECT_EQ(field(mine, 1, QStringLiteral("Nombre")).toString(), QStringLiteral("Catálogo de Cuentas"));

    // A favourite's key is never an option's key, nor another favourite's.
    const QStringList optionKeys = column(search(db(), QString()), QStringLiteral("IdTabla"));
    // Reads each favourite's own IdTabla, the key of the favourite row, not the option key
    // optionKey returned.
    const qlonglong adminZr01 = field(mine, 0, QStringLiteral("IdTabla")).toLongLong();
    const qlonglong adminZc00 = field(mine, 1, QStringLiteral("IdTabla")).toLongLong();
    const qlonglong contadorZc00 = field(theirs, 0, QStringLiteral("IdTabla")).toLongLong();
    for (qlonglong key : {adminZr01, adminZc00, contadorZc00}) {
        // Favourite keys are expected at 1000000000 or above and never equal to an option key; the
        // same option favoured by two users gets two different keys.
        EXPECT_GE(key, 1000000000LL);
        EXPECT_FALSE(optionKeys.contains(QString::number(key)));
    }
    EXPECT_NE(adminZc00, contadorZc00);

    // 'B' with an option's key (or any other key) removes nothing.
    removeFavourite(db(), zc00);
    // All three keys are option keys or a value no favourite holds here, so option 'B' removes
    // nothing and the counts stay 2 and 1.
    removeFavourite(db(), zr01);
    removeFavourite(db(), 1000000000LL);
    EXPECT_EQ(menu(db(), QStringLiteral("FV"), QStringLiteral("admin")).rows.size(), 2);
    EXPECT_EQ(menu(db(), QStringLiteral("FV"), QStringLiteral("contador")).rows.size(), 1);

    // Naming the user, removing another's favourite is refused.
    EXPECT_FALSE(refusal(db(), QStringLiteral("Exec juvSetMenu @Opcion='B', @IdUsuario='contador', @IdTabla=")
                                   + QString::number(adminZc00))
                     .isEmpty());
    // The reverse pairing is refused too, and the counts after it show neither refusal removed a
    // row.
    EXPECT_FALSE(refusal(db(), QStringLiteral("Exec juvSetMenu @Opcion='B', @IdUsuario='admin', @IdTabla=")
                                   + QString::number(contadorZc00))
                     .isEmpty());
    EXPECT_EQ(menu(db(), QStringLiteral("FV"), QStringLiteral("admin")).rows.size(), 2);
    EXPECT_EQ(menu(db(), QStringLiteral("FV"), QStringLiteral("contador")).rows.size(), 1);

    // Each removes its own: the other's stays.
    removeFavourite(db(), contadorZc00);
    // contador removing its own favourite leaves admin's two intact and in order.
    EXPECT_TRUE(menu(db(), QStringLiteral("FV"), QStringLiteral("contador")).rows.isEmpty());
    EXPECT_EQ(column(menu(db(), QStringLiteral("FV"), QStringLiteral("admin")), QStringLiteral("IdMenu")),
              (QStringList{QStringLiteral("ZR01"), QStringLiteral("ZC00")}));
    // Naming the owner along with the favourite's key removes it.
    run(QStringLiteral("Exec juvSetMenu @Opcion='B', @IdUsuario='admin', @IdTabla=") + QString::number(adminZr01));
    EXPECT_EQ(column(menu(db(), QStringLiteral("FV"), QStringLiteral("admin")), QStringLiteral("IdMenu")),
              QStringList{QStringLiteral("ZC00")});
}

TEST_F(CompanyDbTest, OnlyOptionsTheUserMayUseBecomeFavourites)
{
    const QString zo01 = QString::number(optionKey(db(), QStringLiteral("ZO01")));
    // contador may not use ZO01, so adding it is refused; a key matching no option and an unknown
    // user are refused too, leaving the favourites table empty.
    EXPECT_FALSE(refusal(db(), QStringLiteral("Exec juvSetMenu @Opcion='A', @IdUsuario='contador', @IdTabla=") + zo01)
                     .isEmpty());
    EXPECT_FALSE(refusal(db(), QStringLiteral("Exec juvSetMenu @Opcion='A', @IdUsuario='contador', @IdTabla=999999"))
                     .isEmpty());
    EXPECT_FALSE(refusal(db(), QStringLiteral("Exec juvSetMenu @Opcion='A', @IdUsuario='nadie', @IdTabla=1")).isEmpty());
    EXPECT_EQ(scalar(db(), "SELECT count(*) FROM MenuFavoritos"), 0);
    // A right taken away hides the favourite.
    addFavourite(db(), QStringLiteral("contador"), optionKey(db(), QStringLiteral("ZC00")));
    // The favourite is listed while the right stands.
    EXPECT_EQ(menu(db(), QStringLiteral("FV"), QStringLiteral("contador")).rows.size(), 1);
    // Deleting the right straight from the permissions table hides the favourite, so FV is
    // filtered by current rights when read, not only when added.
    exec(db(), "DELETE FROM UsuariosPermisos WHERE IdUsuarioKey = 'contador' AND IdMenuKey = 'zc00'");
    EXPECT_TRUE(menu(db(), QStringLiteral("FV"), QStringLiteral("contador")).rows.isEmpty());
}

// ---- Quotes typed into values --------------------------------------------------------

TEST_F(CompanyDbTest, AQuoteTypedIntoAValueCannotBreakOrChangeAStatement)
{
    const QString injection = QStringLiteral("x' OR '1'='1");
    // User code and password of the login.
    EXPECT_EQ(login(db(), QStringLiteral("admin'--"), QStringLiteral("admin")), kRefused);
    // With quoted() doubling the quote, the text is just a wrong password and the login is
    // refused.
    EXPECT_EQ(login(db(), QStringLiteral("admin"), injection), kRefused);
    EXPECT_EQ(login(db(), injection, injection), kRefused);
    // The last-login update touches no user.
    run(QStringLiteral("Update Usuarios Set LastLogin=GetDate() Where IdUsuario=") + quoted(injection));
    // No user gained a LastLogin, so the quoted value matched no IdUsuario.
    EXPECT_EQ(scalar(db(), "SELECT count(*) FROM Usuarios WHERE LastLogin IS NOT NULL"), 0);
    // A parameter's name.
    EXPECT_TRUE(run(QStringLiteral("Select Valor From Parametros Where Parametro=") + quoted(QStringLiteral("MonedaLocal' OR '1'='1")))
                    .rows.isEmpty());
    // Search texts.
    EXPECT_TRUE(run(QStringLiteral("Exec juvGetUsuarios @Opcion='D', @Consulta=") + quoted(QStringLiteral("o'")))
                    .rows.isEmpty());
    // Search texts holding quotes match nothing, and an empty search afterwards still returns all
    // 21 options, so MenuOpciones is intact.
    EXPECT_TRUE(search(db(), QStringLiteral("'; DROP TABLE MenuOpciones; --")).rows.isEmpty());
    EXPECT_TRUE(search(db(), QStringLiteral("'")).rows.isEmpty());
    EXPECT_EQ(search(db(), QString()).rows.size(), 21);
    // Codes.
    EXPECT_EQ(allowed(db(), QStringLiteral("contador"), QStringLiteral("ZO01' OR '1'='1")), 0);
    // A quoted group code is just an unknown group with no rows.
    EXPECT_TRUE(menu(db(), QStringLiteral("ZC' OR '1'='1"), QStringLiteral("admin")).rows.isEmpty());
    const qlonglong last = lastInSeries(db(), QStringLiteral("PACON"));
    // PA'CON is a series of its own, starting at 1, and PACON continues at last + 1.
    EXPECT_EQ(nextNumber(db(), QStringLiteral("PA'CON")), 1);
    EXPECT_EQ(nextNumber(db(), QStringLiteral("PACON")), last + 1) << "the quoted series is another one";
    // A password holding a quote is a password like any other.
    ASSERT_EQ(changePassword(db(), QStringLiteral("admin"), QStringLiteral("admin"), QStringLiteral("ab'c")), 1);
    // A password holding a quote logs in only when typed exactly, and the user count stays 3.
    EXPECT_EQ(login(db(), QStringLiteral("admin"), QStringLiteral("ab'c")), QString());
    EXPECT_EQ(login(db(), QStringLiteral("admin"), QStringLiteral("abc")), kRefused);
    EXPECT_EQ(scalar(db(), "SELECT count(*) FROM Usuarios"), 3);
}

TEST_F(CompanyDbTest, AQuoteLeftUndoubledIsRefusedAndChangesNothing)
{
    // Each statement has an undoubled quote, an UPDATE lacking the required WHERE ending, or a
    // repeated parameter; each must be refused as a whole rather than run in another form.
    for (const char* text : {
             "Update Usuarios Set LastLogin=GetDate() Where IdUsuario='x' OR '1'='1'",
             "Update Usuarios Set LastLogin=GetDate() Where IdUsuario='o'brien'",
             "Update Usuarios Set LastLogin=GetDate()",
             "Exec juvGetUsuarios @Opcion='03', @IdUsuario='o'brien', @Contrasena='x', @Modulo='QJ'",
             // a password "x', @IdUsuario='admin" sent undoubled
             "Exec juvGetUsuarios @Opcion='03', @IdUsuario='nadie', @Contrasena='x', @IdUsuario='admin', @Modulo='QJ'",
             "Exec juvSetUsuarios @IDUSUARIO='admin', @CLAVE='x' OR '1'='1', @NUEVA='n', @OPCION='02'",
         })
        EXPECT_FALSE(refusal(db(), QString::fromUtf8(text)).isEmpty()) << text;
    // Afterwards no LastLogin was set and admin's password still works.
    EXPECT_EQ(scalar(db(), "SELECT count(*) FROM Usuarios WHERE LastLogin IS NOT NULL"), 0);
    EXPECT_EQ(login(db(), QStringLiteral("admin"), QStringLiteral("admin")), QString());
}

// ---- Refusals ------------------------------------------------------------------------

struct RefusalCase {
    const char* text;
    const char* because; // part of the message
};

// Prints only the statement text when gtest names a failing parameter.
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.text; }

// Runs the fixture once per RefusalCase row.
class Refusals : public CompanyDbTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(Refusals, RaiseErrorWithAMessageAndChangeNothing)
{
    // What a refused statement could have changed, before and after.
    const auto state = [this] {
        // Counts users, administrators, favourites, series, the sum of their last numbers, and
        // users with a LastLogin; equal vectors before and after mean the refusal wrote nothing
        // these cover.
        return std::vector<qlonglong>{scalar(db(), "SELECT count(*) FROM Usuarios"),
                                   scalar(db(), "SELECT count(*) FROM Usuarios WHERE Administrador = 1"),
                                   scalar(db(), "SELECT count(*) FROM MenuFavoritos"),
                                   scalar(db(), "SELECT count(*) FROM Correlativos"),
                                   scalar(db(), "SELECT coalesce(sum(Ultimo), 0) FROM Correlativos"),
                                   scalar(db(), "SELECT count(*) FROM Usuarios WHERE LastLogin IS NOT NULL")};
    };
    const auto before = state();
    const QString message = refusal(db(), QString::fromUtf8(GetParam().text));
    // The expected part of the message is matched without regard to case.
    EXPECT_TRUE(message.contains(QString::fromUtf8(GetParam().because), Qt::CaseInsensitive))
        << GetParam().text << " -> " << message.toStdString();
    EXPECT_EQ(state(), before);
    // Pins the demo data the checks assume, three users with one administrator, and the login
    // confirms admin's password survived.
    EXPECT_EQ(before[0], 3);
    EXPECT_EQ(before[1], 1);
    EXPECT_EQ(login(db(), QStringLiteral("admin"), QStringLiteral("admin")), QString());
}

// Cases cover the procedure layer (unknown procedure; missing, extra, NULL, repeated or
// non-integer parameters; invalid options; a right contador lacks) and the plain-statement layer,
// where EXECUTE, unlike Exec, is refused with other non-SELECT, non-UPDATE statements; one
// statement only; hidden tables and some functions refused even in subqueries or UNION; UPDATE
// limited to some columns and a fixed WHERE ending; comments and empty text refused.
INSTANTIATE_TEST_SUITE_P(
    Table, Refusals,
    ::testing::Values(
        RefusalCase{"Exec juvNoExiste @Opcion='A'", "No se encontró el procedimiento almacenado 'juvNoExiste'"},
        RefusalCase{"Exec juvPermisos @USUARIO='admin'", "espera el parámetro '@IDMENU'"},
        RefusalCase{"Exec juvPermisos @USUARIO='admin', @IDMENU='ZC00', @Extra=1", "@Extra no es un parámetro"},
        RefusalCase{"Exec juvPermisos @USUARIO=NULL, @IDMENU='ZC00'", "no admite NULL"},
        RefusalCase{"Exec juvGetMenu @Opcion = 'Z', @IdModulo = 'QJ'", "Opción no válida 'z'"},
        RefusalCase{"Exec juvGetMenu @Opcion = 'B', @IdModulo = 'QJ', @IdUsuario='admin'", "'@IdPadre'"},
        RefusalCase{"Exec juvGetUsuarios @Opcion='04'", "Opción no válida"},
        RefusalCase{"Exec juvSetUsuarios @IDUSUARIO='admin', @CLAVE='admin', @NUEVA='x', @OPCION='01'",
                    "Opción no válida"},
        RefusalCase{"Exec juvSetMenu @Opcion='A', @IdUsuario='admin', @IdTabla='uno'", "número entero"},
        RefusalCase{"Exec juvSetMenu @Opcion='A', @IdUsuario='admin', @IdTabla=1.5", "número entero"},
        RefusalCase{"Exec juvSetMenu @Opcion='A', @IdUsuario='contador', @IdTabla=21", "acceso"},
        RefusalCase{"Exec juvGetCorrelativo @TIPO=''", "serie"},
        RefusalCase{"Exec juvGetCorrelativo @TIPO='PACON', @TIPO='X'", "más de una vez"},
        RefusalCase{"Exec juvGetCorrelativo @TIPO='PACON' extra", "inesperado"},
        RefusalCase{"EXECUTE juvGetCorrelativo @TIPO='PACON'", "solo se admiten SELECT y UPDATE"},
        RefusalCase{"SELECT * FROM SYSDATA; DROP TABLE Usuarios", "una sentencia"},
        RefusalCase{"DROP TABLE Usuarios", "solo se admiten SELECT y UPDATE"},
        RefusalCase{"ATTACH DATABASE '/tmp/x.db' AS x", "solo se admiten SELECT y UPDATE"},
        RefusalCase{"PRAGMA foreign_keys = OFF", "solo se admiten SELECT y UPDATE"},
        RefusalCase{"DELETE FROM Usuarios", "solo se admiten SELECT y UPDATE"},
        RefusalCase{"INSERT INTO Correlativos VALUES ('a','a',1)", "solo se admiten SELECT y UPDATE"},
        RefusalCase{"SELECT * FROM UsuariosClaves", "UsuariosClaves"},
        RefusalCase{"SELECT * FROM sqlite_schema", "sqlite_schema"},
        RefusalCase{"SELECT (SELECT Hash FROM UsuariosClaves) AS H FROM SYSDATA", "UsuariosClaves"},
        RefusalCase{"SELECT * FROM SYSDATA WHERE EXISTS (SELECT 1 FROM MenuFavoritos)", "MenuFavoritos"},
        RefusalCase{"SELECT NOMCORP FROM SYSDATA UNION SELECT Hash FROM UsuariosClaves", "UsuariosClaves"},
        RefusalCase{"SELECT load_extension('x') AS A", "load_extension"},
        RefusalCase{"SELECT randomblob(8) AS A", "randomblob"},
        RefusalCase{"Update Usuarios Set Administrador=1 Where IdUsuario='contador'", "Administrador"},
        RefusalCase{"Update Usuarios Set IdUsuario='jefe' Where IdUsuario='contador'", "IdUsuario"},
        RefusalCase{"Update SYSDATA Set NOMCORP='x' Where NOMCORP='y'", "UPDATE debe terminar"},
        RefusalCase{"Update Parametros Set Valor='USD' Where Parametro='MonedaLocal'", "Valor"},
        RefusalCase{"Update Usuarios Set LastLogin=GetDate() Where IdUsuario='a' AND 1=1", "UPDATE debe terminar"},
        RefusalCase{"SELECT * FROM ContaPeriodos", "ContaPeriodos"},
        RefusalCase{"SELECT NoExiste FROM SYSDATA", "NoExiste"},
        RefusalCase{"SELECT * FROM SYSDATA /* x */", "comentarios"},
        RefusalCase{"", "vacía"}));

} // namespace
