/*
 * Runs the module's database procedures end to end on a demo company file built in a temporary
 * directory. SetUp creates the file and points CadenaConexion at it. TearDown closes the
 * connection, releases the cached handles and then clears the string, so the next test finds no
 * open handle and no target. Scripted dialogs record each message the procedures show instead of
 * opening a box.
 */
#include "shell/FuncionesDB.h"

#include "companydb/CompanyDb.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MultiCombo.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::db::DbError;
using platform::ui::ScriptedDialogs;

namespace {

// The module's procedures on a demo company file.
class FuncionesDBDemo : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("demo.db"));
        companydb::Options fast;
        // Lowers the password cost limits given to createDemoCompany to the smallest values, so
        // building the file stays quick.
        fast.passwordOpsLimit = 1;
        fast.passwordMemLimit = 8192;
        companydb::createDemoCompany(path, fast);
        CadenaConexion = ArmarCadenaConexion(path);
    }
    void TearDown() override
    {
        CerrarConexion();
        // Cached handles would keep the file in use after the temporary directory goes away; they
        // are released after the close.
        platform::db::releaseCachedHandles();
        CadenaConexion.clear();
    }

    QTemporaryDir dir;
    ScriptedDialogs shown;
};

} // namespace

TEST_F(FuncionesDBDemo, ProceduresAnswerEndToEnd)
{
    EXPECT_TRUE(Permisos(QStringLiteral("ZO01"), QStringLiteral("admin"), false, QString()));
    EXPECT_TRUE(Permisos(QStringLiteral("ZZZ"), QStringLiteral("contador"), false, QString()));
    EXPECT_TRUE(shown.shown().empty());
    // A refusal with the silent flag shows nothing; without it, one message titled ERROR is shown.
    EXPECT_FALSE(Permisos(QStringLiteral("ZO01"), QStringLiteral("contador"), true, QString()));
    EXPECT_TRUE(shown.shown().empty());
    EXPECT_FALSE(Permisos(QStringLiteral("ZO01"), QStringLiteral("contador"), false, QString()));
    ASSERT_EQ(shown.messages().size(), 1u);
    EXPECT_EQ(shown.messages()[0].title, QStringLiteral("ERROR"));

    const qint64 first = GetCorrelativo(QStringLiteral("PACON"));
    // Each call takes the next value of the series.
    EXPECT_EQ(GetCorrelativo(QStringLiteral("PACON")), first + 1);
    // The quote must reach the statement doubled, and a series with no value yet starts at 1.
    EXPECT_EQ(GetCorrelativo(QStringLiteral("O'Serie")), 1);

    const QDateTime ahora = QDateTime::currentDateTime();
    const QDateTime servidor = FechaServidor();
    ASSERT_TRUE(servidor.isValid());
    EXPECT_LT(std::abs(servidor.secsTo(ahora)), 3600); // the same clock, not a speed check

    // A missing parameter gives an empty string, and the trailing quote must not break the
    // statement.
    EXPECT_EQ(GetParametro(QStringLiteral("NoExiste'")), QString());

    platform::ui::MultiCombo combo;
    // The text field, the hidden code field, the statement, a leading "all" row, the code kind for
    // that row, and its caption.
    LlenarCombo(combo, QStringLiteral("Nombre"), QStringLiteral("IdUsuario"),
                QStringLiteral("Exec juvGetUsuarios @Opcion='D', @Consulta=''"), true, QStringLiteral("C"),
                QStringLiteral("(Todos)"));
    ASSERT_GE(combo.rowCount(), 4);
    EXPECT_EQ(combo.text(0, 0), QStringLiteral("(Todos)"));
    QStringList codes;
    for (int r = 1; r < combo.rowCount(); ++r)
        codes << combo.text(r, 1);
    EXPECT_TRUE(codes.contains(QStringLiteral("admin")));
    EXPECT_TRUE(codes.contains(QStringLiteral("contador")));
    // Each procedure opens and closes its own connection, so none is left open afterwards.
    EXPECT_FALSE(Conexion);
}
