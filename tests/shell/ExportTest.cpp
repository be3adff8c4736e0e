#include "ShellFixture.h"

#include "shell/zCommon.h"
#include "support/Xlsx.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>

using namespace platform::ui;

class Export : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        CadenaConexion = ArmarCadenaConexion(company);
    }
};

TEST_F(Export, StatementResultGoesToANewWorkbookWithoutTheFixedColumn)
{
    zCommon& common = form<zCommon>();
    common.txtSQL->setText(QStringLiteral("Exec juvGetMenu @Opcion = 'A', @IdModulo = 'QJ'"));
    common.ExportarXLS();
    ASSERT_TRUE(dialogs.messages().empty()) << dialogs.messages()[0].text.toStdString();
    ASSERT_EQ(dialogs.opened().size(), 1);
    const QString path = dialogs.opened()[0];
    const QJsonArray rows = testing_support::readXlsx(path);
    ASSERT_GE(rows.size(), 2);
    EXPECT_EQ(rows[0].toArray()[0].toArray()[1].toString(), QStringLiteral("IdMenu"));
    EXPECT_EQ(rows[0].toArray()[1].toArray()[1].toString(), QStringLiteral("Nombre"));
    EXPECT_EQ(rows[0].toArray().size(), 2) << "no empty first column";
    EXPECT_EQ(rows.size(), common.vsData->rows());
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith(QStringLiteral("IdMenu\tNombre\r")));
    QFile::remove(path);
}

TEST_F(Export, AnswerWithoutRowsExportsTheHeaderOnly)
{
    zCommon& common = form<zCommon>();
    common.txtSQL->setText(QStringLiteral("Select Valor From Parametros Where Parametro='no existe'"));
    common.ExportarXLS();
    ASSERT_EQ(dialogs.opened().size(), 1);
    const QJsonArray rows = testing_support::readXlsx(dialogs.opened()[0]);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].toArray()[0].toArray()[1].toString(), QStringLiteral("Valor"));
    QFile::remove(dialogs.opened()[0]);
}

TEST_F(Export, FailuresAreShown)
{
    zCommon& common = form<zCommon>();
    dialogs.failOpen(QStringLiteral("No hay un programa instalado."));
    common.txtSQL->setText(QStringLiteral("SELECT QJVER FROM SYSDATA"));
    common.ExportarXLS();
    ASSERT_EQ(dialogs.messages().size(), 1u);
    ASSERT_EQ(dialogs.opened().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].text.contains(dialogs.opened()[0])) << "the user learns where the file is";
    // The workbook is there for the user to open: news, not an error.
    EXPECT_EQ(dialogs.messages()[0].title, QStringLiteral("Info"));
    EXPECT_EQ(dialogs.messages()[0].icon, platform::ui::Icon::Information);
    QFile::remove(dialogs.opened()[0]);

    dialogs.clear();
    common.txtSQL->setText(QStringLiteral("DROP TABLE SYSDATA"));
    common.ExportarXLS();
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].title, QStringLiteral("Error"));
    EXPECT_TRUE(dialogs.opened().isEmpty());
}
