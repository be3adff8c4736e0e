#pragma once

// A logged-in workstation on a fresh demo company for the journal forms: the
// demo mask, the statements sent since a mark, the messages shown, the
// printed entries.
#include "CatalogosFixture.h"

#include "ledger/arPartida.h"
#include "ledger/frmMov_PartidasCon.h"
#include "ledger/frmMov_PartidasData.h"
#include "ledger/frmMov_PartidasDet.h"

#include "platform/reportkit/Report.h"
#include "support/Informes.h"

#include <QApplication>
#include <QTest>

class PartidasTest : public CatalogosTest {
protected:
    void SetUp() override
    {
        CatalogosTest::SetUp();
        RegistrarDiario();
        NombreEmpresa = QStringLiteral("Distribuidora La Ceiba, S.A.");
        ContaFormatoCuentas = QStringLiteral("#-#-##-##-###");
        ContaLargoCuentas = 9;
        EsNuevaLinea = false;
    }

    void TearDown() override
    {
        platform::reportkit::unloadAll();
        EsNuevaLinea = false;
        CatalogosTest::TearDown();
    }

    // The list as the menu shows it.
    frmMov_PartidasCon& openList()
    {
        frmMov_PartidasCon& list = platform::ui::form<frmMov_PartidasCon>();
        list.Show();
        return list;
    }

    // The list's row of an entry, or 0.
    static int rowOf(const frmMov_PartidasCon& list, int id)
    {
        for (int r = 1; r < list.vsData->rows(); ++r)
            if (list.vsData->textMatrix(r, 1) == QString::number(id))
                return r;
        return 0;
    }

    // Opens an entry of the list with "M".
    frmMov_PartidasData& openEntry(frmMov_PartidasCon& list, int id)
    {
        list.vsData->setRow(rowOf(list, id));
        list.Toolbar1->click(QStringLiteral("M"));
        EXPECT_TRUE(platform::ui::isLoaded<frmMov_PartidasData>());
        return platform::ui::form<frmMov_PartidasData>();
    }

    // Chooses the row of a drop-down showing that code, as the user does.
    static void choose(platform::ui::MultiCombo* combo, const QString& code)
    {
        for (int r = 0; r < combo->rowCount(); ++r)
            if (combo->text(r, 1) == code) {
                combo->setRow(r);
                return;
            }
        ADD_FAILURE() << "no " << code.toStdString() << " in the list";
    }

    // Moves the focus out of a field to another one, as Tab does.
    static void leave(QWidget* from, QWidget* to)
    {
        QApplication::setActiveWindow(from->window());
        from->setFocus();
        to->setFocus(Qt::TabFocusReason);
    }

    // The printed entries that are loaded, oldest first.
    static QList<arPartida*> printed() { return testing_support::builtReports<arPartida>(); }

    // The line statements of an entry as the database answers them now.
    int linesOf(int id)
    {
        return int(direct(QStringLiteral("Exec juvGetContaDiario @Opcion = '02', @IdDiario=%1").arg(id)).rows.size());
    }
};
