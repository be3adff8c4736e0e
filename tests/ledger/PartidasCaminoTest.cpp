// The road of a journal entry as a user walks it: the menu option, the list,
// a new entry with three lines (one account picked with F1 in the lookup),
// the totals, posting, the printed entry and the list showing it posted.
#include "PartidasFixture.h"

#include "lookups/zCuentasConta.h"
#include "support/Typing.h"

#include "platform/reportkit/Preview.h"

#include <QDate>

using namespace platform::ui;
using platform::reportkit::Document;
using platform::reportkit::Page;
using platform::reportkit::PageItem;
using platform::reportkit::Silver;
using platform::reportkit::White;

namespace {

// The background colours the detail band printed with, top to bottom.
QList<QRgb> detailFills(const Document& doc)
{
    // Collects the colour of each Fill item in the "Detail" section, page by page and in item
    // order within a page.
    QList<QRgb> out;
    for (const Page& page : doc.pages)
        for (const PageItem& item : page.items)
            if (item.kind == PageItem::Kind::Fill && doc.sectionName(item) == QLatin1String("Detail"))
                out << item.color;
    return out;
}

// Adds addLine, which saves one entry line through the line dialog the way a user does.
class PartidasCamino : public PartidasTest {
protected:
    // Saves one line through the dialog: the account typed (or picked with F1
    // when empty), the dimensions chosen, the amount typed into its box.
    void addLine(frmMov_PartidasData& data, const QString& typed, const QString& pick, QStringList dims,
                 bool debit, const QString& amount)
    {
        // Insert in the Detalle box opens the line dialog as a new line and disables the entry
        // form until the dialog closes.
        QTest::keyClick(data.Detalle, Qt::Key_Insert);
        ASSERT_TRUE(isLoaded<frmMov_PartidasDet>());
        frmMov_PartidasDet& det = form<frmMov_PartidasDet>();
        EXPECT_TRUE(EsNuevaLinea);
        EXPECT_FALSE(data.isEnabled());
        // The dialog is made the active window so that setFocus and the key clicks below reach it.
        QApplication::setActiveWindow(&det);
        det.IdCuenta->setFocus();
        // With no typed code, the account is picked with F1. The line dialog stays disabled while
        // the lookup is open.
        if (typed.isEmpty()) {
            QTest::keyClick(det.IdCuenta, Qt::Key_F1);
            ASSERT_TRUE(isLoaded<zCuentasConta>());
            EXPECT_FALSE(det.isEnabled());
            zCuentasConta& lookup = form<zCuentasConta>();
            int row = 0;
            // The search does not stop early, so the last matching row wins; row 0 is the header,
            // so 0 means not found.
            for (int r = 1; r < lookup.vsData->rows(); ++r)
                if (lookup.vsData->textMatrix(r, 1) == pick)
                    row = r;
            ASSERT_GT(row, 0) << pick.toStdString();
            lookup.vsData->setRow(row);
            QTest::keyClick(lookup.vsData, Qt::Key_Return);
            EXPECT_FALSE(isLoaded<zCuentasConta>());
            EXPECT_TRUE(det.isEnabled());
            EXPECT_EQ(det.IdCuenta->maskedText(), pick);
        } else {
            QTest::keyClicks(det.IdCuenta, typed);
        }
        // Moving focus to IdSucursal runs the account's validation, which fills in the account's
        // name.
        leave(det.IdCuenta, det.IdSucursal);
        EXPECT_FALSE(det.Cuenta->text().isEmpty());
        // The dimensions are used in order: the first goes to IdSucursal, the second to
        // IdCentroCosto, the third to IdSeccion. Fewer leave the rest unchosen.
        if (!dims.isEmpty())
            choose(det.IdSucursal, dims.takeFirst());
        if (!dims.isEmpty())
            choose(det.IdCentroCosto, dims.takeFirst());
        if (!dims.isEmpty())
            choose(det.IdSeccion, dims.takeFirst());
        QLineEdit* box = debit ? det.Debe : det.Haber;
        box->setFocus();
        QTest::keyClicks(box, amount);
        // Leaving the amount box lets its validation run before Grabar is clicked.
        leave(box, det.btActualizar);
        QTest::mouseClick(det.btActualizar, Qt::LeftButton);
        // On failure, any message text appears in the test's output.
        EXPECT_FALSE(isLoaded<frmMov_PartidasDet>()) << messageTexts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(data.isEnabled());
    }
};

TEST_F(PartidasCamino, FromTheMenuToThePrintedEntry)
{
    frmMenu& menu = loginToMenu();
    clickMenuOption(menu, QStringLiteral("ZM"), QStringLiteral("ZM00"));
    ASSERT_TRUE(isLoaded<frmMov_PartidasCon>());
    frmMov_PartidasCon& list = form<frmMov_PartidasCon>();
    EXPECT_FALSE(menu.isVisible());
    EXPECT_TRUE(list.isVisible());
    EXPECT_EQ(list.windowTitle(), QStringLiteral("Partidas Contables"));
    QStringList ids;
    for (int r = 1; r < list.vsData->rows(); ++r)
        ids << list.vsData->textMatrix(r, 1);
    // Only admin's entries are listed, in descending order of number.
    EXPECT_EQ(ids, (QStringList{"7", "4", "3", "1"})) << "admin's entries only";
    EXPECT_EQ(list.vsData->textMatrix(rowOf(list, 7), 6), QStringLiteral("Pendiente"));

    list.Toolbar1->click(QStringLiteral("N"));
    ASSERT_TRUE(isLoaded<frmMov_PartidasData>());
    frmMov_PartidasData& data = form<frmMov_PartidasData>();
    EXPECT_FALSE(list.isEnabled());
    EXPECT_EQ(data.windowTitle(), QStringLiteral("Ingreso de Partidas Contables"));
    // The new entry's number, 11, is filled in before anything has been saved.
    EXPECT_EQ(data.IdDiario->text(), QStringLiteral("11")) << "the next number of the series";
    EXPECT_EQ(data.vsData->rows(), 1);

    choose(data.IdTipoPartida, QStringLiteral("DIA"));
    const QDate today = QDate::currentDate();
    QApplication::setActiveWindow(&data);
    data.Fecha->setFocus();
    // The date is typed as digits only, in the ddMMyyyy order.
    QTest::keyClicks(data.Fecha, today.toString(QStringLiteral("ddMMyyyy")));
    leave(data.Fecha, data.Detalle);
    // The detail has accented letters and an apostrophe; the header statement must double the
    // quote, as in O''Neil.
    testing_support::type(data.Detalle, QStringLiteral("Papelería de Peña y O'Neil"));
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    // Marked before the first line: its Insert saves the header with Opcion '01' and today's date
    // in ISO form, then the line with Opcion '03', the code without separators, Debe 1234.5, Haber
    // 0 and empty dimensions.
    mark();

    addLine(data, QString(), QStringLiteral("1-1-01-01-001"), {}, true, QStringLiteral("1234.5"));
    EXPECT_EQ(sentSinceMark().value(0),
              QStringLiteral("Exec juvSetContaDiario @Opcion = '01',@IdDiario = 11,@Fecha = '%1',@IdUsuario = 'admin'"
                             ",@Detalle = 'Papelería de Peña y O''Neil',@IdTipoPartida = 'DIA'")
                  .arg(today.toString(Qt::ISODate)));
    EXPECT_EQ(sent(QStringLiteral("Exec juvSetContaDiario @Opcion='03',@IdDiario=11,@IdCuenta='110101001',"
                                  "@IdSucursal='',@IdCentroCosto='',@IdSeccion='',@Debe=1234.5,@Haber=0")),
              1);
    // The typed code 620202001 is shown later as 6-2-02-02-001.
    addLine(data, QStringLiteral("620202001"), {}, {QStringLiteral("CEN"), QStringLiteral("ADM")}, true,
            QStringLiteral("100"));
    addLine(data, QStringLiteral("110102001"), {}, {}, false, QStringLiteral("1334.50"));
    // The header is created only once; each later Insert updates it with Opcion '02', two in all.
    EXPECT_EQ(sent(QStringLiteral("Exec juvSetContaDiario @Opcion = '01'")), 1);
    EXPECT_EQ(sent(QStringLiteral("Exec juvSetContaDiario @Opcion = '02',@IdDiario = 11")), 2)
        << "the later Insert keys update the header";
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();

    // The lines, a blank row and the totals under them.
    ASSERT_EQ(data.vsData->rows(), 6);
    QStringList codes, centres;
    for (int r = 1; r <= 3; ++r) {
        codes << data.vsData->textMatrix(r, 8);
        centres << data.vsData->textMatrix(r, 10);
    }
    EXPECT_EQ(codes, (QStringList{"1-1-01-01-001", "6-2-02-02-001", "1-1-01-02-001"}));
    EXPECT_EQ(centres, (QStringList{"", "CEN / ADM", ""}));
    // Amounts are shown with thousands separators and two decimals: 1234.5 becomes "1,234.50".
    EXPECT_EQ(data.vsData->textMatrix(1, 11), QStringLiteral("1,234.50"));
    EXPECT_EQ(data.vsData->textMatrix(4, 1), QStringLiteral("0"));
    EXPECT_EQ(data.vsData->textMatrix(5, 9), QStringLiteral("Sumas..: "));
    // Debe 1234.50 + 100 = 1334.50 equals Haber 1334.50, so the entry balances.
    EXPECT_EQ(data.vsData->textMatrix(5, 11), QStringLiteral("1,334.50"));
    EXPECT_EQ(data.vsData->textMatrix(5, 12), QStringLiteral("1,334.50"));
    // Only the totals label is bold; the lines' cells are not.
    EXPECT_TRUE(data.vsData->cellBold(5, 9));
    EXPECT_FALSE(data.vsData->cellBold(1, 9));

    mark();
    // Grabar posts the entry with Opcion '07', reads it back with juvGetContaDiario '03' to print
    // it, and closes the entry form.
    QTest::mouseClick(data.btActualizar, Qt::LeftButton);
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(sent(QStringLiteral("Exec juvSetContaDiario @Opcion = '07', @IdDiario=11,@IdUsuario='admin'")), 1);
    EXPECT_EQ(sent(QStringLiteral("Exec juvGetContaDiario @Opcion='03', @IdDiario=11")), 1);
    EXPECT_FALSE(isLoaded<frmMov_PartidasData>());

    // The printed entry's page model.
    ASSERT_EQ(printed().size(), 1);
    // Exactly one report was printed, and its preview must be on screen.
    arPartida& r = *printed().first();
    ASSERT_NE(r.preview(), nullptr);
    EXPECT_TRUE(r.preview()->isVisible());
    const Document& doc = r.pages();
    EXPECT_FALSE(doc.landscape);
    // The printed codes match the grid's column 8, both laid out through the mask.
    EXPECT_EQ(doc.texts(QStringLiteral("IdCuenta")), codes) << "codes through the mask";
    EXPECT_EQ(doc.texts(QStringLiteral("Cuenta")).value(1), QStringLiteral("Papelería y Útiles"));
    EXPECT_EQ(doc.texts(QStringLiteral("CentroDeCosto")), QStringList{"CEN / ADM"}) << "blank for the others";
    EXPECT_EQ(doc.texts(QStringLiteral("Debe")), (QStringList{"1,234.50", "100.00", "0.00"}));
    EXPECT_EQ(doc.texts(QStringLiteral("Haber")), (QStringList{"0.00", "0.00", "1,334.50"}));
    // Detail rows alternate white and silver, starting with white.
    EXPECT_EQ(detailFills(doc), (QList<QRgb>{White.rgb(), Silver.rgb(), White.rgb()}));
    EXPECT_EQ(doc.texts(QStringLiteral("SumaDebe")), QStringList{"1,334.50"}) << "once, at the end";
    EXPECT_EQ(doc.texts(QStringLiteral("SumaHaber")), QStringList{"1,334.50"});
    EXPECT_EQ(doc.texts(QStringLiteral("lReporte")), QStringList{"DETALLE DE PARTIDA CONTABLE"});
    EXPECT_EQ(doc.texts(QStringLiteral("NomCorp")), QStringList{NombreEmpresa});
    EXPECT_EQ(doc.texts(QStringLiteral("TipoPartida")), QStringList{"Diario"});
    EXPECT_EQ(doc.texts(QStringLiteral("Numero")), QStringList{"2"}) << "the second DIA entry of the year";
    EXPECT_EQ(doc.texts(QStringLiteral("Detalle")), QStringList{"Papelería de Peña y O'Neil"});
    EXPECT_EQ(doc.texts(QStringLiteral("IdUsuarioCrea")), QStringList{"admin"});
    EXPECT_EQ(doc.texts(QStringLiteral("IdUsuarioActualiza")), QStringList{"admin"});
    EXPECT_EQ(doc.texts(QStringLiteral("FechaActualiza")).size(), 1);
    // Only the year is checked, because the time of the update varies with each run.
    EXPECT_TRUE(doc.texts(QStringLiteral("FechaActualiza")).value(0).contains(QString::number(today.year())));
    EXPECT_EQ(doc.texts(QStringLiteral("Pagina")), QStringList{"1"});
    EXPECT_EQ(doc.texts(QStringLiteral("Paginas")), QStringList{"1"});

    // The list, reloaded, shows the entry posted.
    EXPECT_TRUE(list.isEnabled());
    // The reloaded list shows the new entry 11 first, now marked as posted.
    EXPECT_EQ(list.vsData->textMatrix(1, 1), QStringLiteral("11"));
    EXPECT_EQ(list.vsData->textMatrix(1, 3), QStringLiteral("Diario"));
    EXPECT_EQ(list.vsData->textMatrix(1, 6), QStringLiteral("Contabilizada"));
    EXPECT_EQ(list.vsData->textMatrix(1, 5), QStringLiteral("Papelería de Peña y O'Neil"));

    // "S" closes the list and brings back the menu.
    list.Toolbar1->click(QStringLiteral("S"));
    EXPECT_FALSE(isLoaded<frmMov_PartidasCon>());
    EXPECT_TRUE(menu.isVisible());
}

} // namespace
