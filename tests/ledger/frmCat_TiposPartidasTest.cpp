// Journal-entry types: the list and its edit form.
#include "CatalogosFixture.h"

#include "ledger/frmCat_TiposPartidas.h"
#include "ledger/frmCat_TiposPartidasData.h"

using namespace platform::ui;

namespace {

class TiposPartidas : public CatalogosTest {
protected:
    frmCat_TiposPartidas& open()
    {
        frmCat_TiposPartidas& f = form<frmCat_TiposPartidas>();
        f.Show();
        mark();
        return f;
    }
    static int rowOf(const Grid* g, const QString& code)
    {
        for (int r = 1; r < g->rows(); ++r)
            if (g->textMatrix(r, 1) == code)
                return r;
        return 0;
    }
};

TEST_F(TiposPartidas, TheListShowsEveryTypeWithItsAuditColumns)
{
    EXPECT_EQ(errorOfDirect("Exec juvSetContaTiposPartidas @Opcion = '02',@IdTipoPartida='ING',"
                            "@TipoPartida='Ingresos Varios',@IdUsuario='contador'"),
              QString());
    mark();
    frmCat_TiposPartidas& f = form<frmCat_TiposPartidas>();
    EXPECT_EQ(sentSinceMark(), QStringList{QStringLiteral("Exec juvGetContaTiposPartidas @Opcion = '01'")});
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Tipos Partidas"));
    const QStringList headers = {QStringLiteral("Codigo"),         QStringLiteral("Descripcion"),
                                 QStringLiteral("Generada Por"),   QStringLiteral("Fecha Generacion"),
                                 QStringLiteral("Modificada Por"), QStringLiteral("Fecha Modificacion")};
    for (int c = 1; c <= 6; ++c)
        EXPECT_EQ(f.vsData->textMatrix(0, c), headers[c - 1]);
    EXPECT_EQ(f.vsData->rows(), 9);
    EXPECT_EQ(f.vsData->textMatrix(1, 1), QStringLiteral("AJU"));
    const int ing = rowOf(f.vsData, QStringLiteral("ING"));
    ASSERT_GT(ing, 0);
    EXPECT_EQ(f.vsData->textMatrix(ing, 2), QStringLiteral("Ingresos Varios"));
    EXPECT_EQ(f.vsData->textMatrix(ing, 4), QStringLiteral("02-ene-%1 08:15:00 A.\u00A0M.").arg(thisYear() - 1));
    EXPECT_EQ(f.vsData->textMatrix(ing, 5), QStringLiteral("contador"));
    EXPECT_TRUE(f.vsData->textMatrix(ing, 6).contains(QStringLiteral("-%1 ").arg(thisYear())));
    EXPECT_EQ(f.vsData->textMatrix(1, 6), QString()) << "never modified";
    EXPECT_EQ(f.cSucursalAdd->toolTip(), QStringLiteral("Agregar Registro"));
    EXPECT_EQ(f.cSucursalEdit->toolTip(), QStringLiteral("Modificar Registro"));
}

TEST_F(TiposPartidas, AddingSendsTheTextsAsTypedAndShowsTheNewTypeAtOnce)
{
    frmCat_TiposPartidas& f = open();
    f.cSucursalAdd->click();
    ASSERT_TRUE(isLoaded<frmCat_TiposPartidasData>());
    frmCat_TiposPartidasData& data = form<frmCat_TiposPartidasData>();
    EXPECT_TRUE(EsNuevo);
    EXPECT_FALSE(f.isEnabled());
    EXPECT_EQ(data.windowTitle(), QStringLiteral("Tipos de Partidas"));
    EXPECT_FALSE(data.IdTipoPartida->isReadOnly());
    data.IdTipoPartida->setText(QStringLiteral(" nc "));
    data.TipoPartida->setText(QStringLiteral("Notas d'Crédito"));
    mark();
    data.btActualizar->click();
    EXPECT_EQ(sentSinceMark(), (QStringList{"Exec juvSetContaTiposPartidas @Opcion = '01',@IdTipoPartida=' nc ',"
                                            "@TipoPartida='Notas d''Crédito',@IdUsuario='admin'",
                                            "Exec juvGetContaTiposPartidas @Opcion = '01'"}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(isLoaded<frmCat_TiposPartidasData>());
    EXPECT_TRUE(f.isEnabled());
    const int r = rowOf(f.vsData, QStringLiteral(" nc"));
    ASSERT_GT(r, 0);
    EXPECT_EQ(f.vsData->textMatrix(r, 2), QStringLiteral("Notas d'Crédito"));
    EXPECT_EQ(f.vsData->textMatrix(r, 3), QStringLiteral("admin"));
}

TEST_F(TiposPartidas, RefusalsKeepTheEditFormOpenWithTheInput)
{
    frmCat_TiposPartidas& f = open();
    f.cSucursalAdd_Click();
    frmCat_TiposPartidasData& data = form<frmCat_TiposPartidasData>();
    const struct {
        const char* code;
        const char* name;
        const char* message;
    } cases[] = {
        {"   ", "Diario", "El codigo es obligatorio"},
        {"", "Diario", "El codigo es obligatorio"},
        {"XX", "  ", "La descripcion es obligatoria"},
        {"dia", "Otro Diario", "Ya existe el tipo de partida 'dia'."}, // the server's refusal
    };
    for (const auto& c : cases) {
        dialogs.clear();
        data.IdTipoPartida->setText(QString::fromUtf8(c.code));
        data.TipoPartida->setText(QString::fromUtf8(c.name));
        data.btActualizar_Click();
        ASSERT_EQ(dialogs.messages().size(), 1u) << c.message;
        EXPECT_EQ(dialogs.messages()[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(dialogs.messages()[0].title, QStringLiteral("Error"));
        EXPECT_EQ(data.TipoPartida->text(), QString::fromUtf8(c.name));
        EXPECT_TRUE(isLoaded<frmCat_TiposPartidasData>());
    }
    EXPECT_EQ(sentSinceMark().size(), 1) << "only the duplicate reached the server";
    EXPECT_EQ(f.vsData->rows(), 9);
    data.btRegresar->click();
    EXPECT_TRUE(f.isEnabled());
}

TEST_F(TiposPartidas, EditingRenamesTheTypeShownAndNeverItsCode)
{
    frmCat_TiposPartidas& f = open();
    f.vsData->setRow(rowOf(f.vsData, QStringLiteral("PLA")));
    f.cSucursalEdit->click();
    frmCat_TiposPartidasData& data = form<frmCat_TiposPartidasData>();
    EXPECT_FALSE(EsNuevo);
    EXPECT_EQ(data.IdTipoPartida->text(), QStringLiteral("PLA"));
    EXPECT_EQ(data.TipoPartida->text(), QStringLiteral("Planillas"));
    EXPECT_TRUE(data.IdTipoPartida->isReadOnly());
    data.TipoPartida->setText(QStringLiteral("Planillas y Sueldos"));
    mark();
    data.btActualizar_Click();
    EXPECT_EQ(sentSinceMark().value(0), QStringLiteral("Exec juvSetContaTiposPartidas @Opcion = '02',"
                                                       "@IdTipoPartida='PLA',@TipoPartida='Planillas y Sueldos',"
                                                       "@IdUsuario='admin'"));
    const int r = rowOf(f.vsData, QStringLiteral("PLA"));
    EXPECT_EQ(f.vsData->textMatrix(r, 2), QStringLiteral("Planillas y Sueldos"));
    EXPECT_EQ(f.vsData->textMatrix(r, 5), QStringLiteral("admin"));
    EXPECT_EQ(f.vsData->rows(), 9);

    // No data row: "Modificar" does nothing.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    f.vsData->setRows(1);
    mark();
    f.cSucursalEdit_Click();
    EXPECT_FALSE(isLoaded<frmCat_TiposPartidasData>());
    EXPECT_TRUE(sentSinceMark().isEmpty());
}

} // namespace
