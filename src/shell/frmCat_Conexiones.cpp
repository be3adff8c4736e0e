/*
 * Edits the workstation's connection list in a grid. Row 0 holds the headers, and data row i
 * becomes section CONEXIONi when saved, so grid order is priority order. Toolbar keys drive
 * adding, editing, deleting and moving rows. Adding and editing open frmCat_ConexionesData, which
 * writes its row straight back into vsData. Tag records unsaved changes: it is "N" after the load
 * and "S" after any edit, and Form_Unload saves only in the second case before reloading the login
 * window's list.
 */
#include "frmCat_Conexiones.h"

#include "Funciones.h"
#include "fLogin.h"
#include "frmCat_ConexionesData.h"

#include "platform/profile/Profile.h"
#include "platform/ui/Dialogs.h"

#include <QHeaderView>
#include <QVBoxLayout>

using namespace platform::ui;

namespace {
// Section name and key under which the number of connections is stored in the workstation file.
const QString Conexiones = QStringLiteral("CONEXIONES");
const QString General = QStringLiteral("GENERAL");

// Section name of connection i, counted from 1: seccion(3) gives "CONEXION3".
QString seccion(int i) { return QStringLiteral("CONEXION") + QString::number(i); }
} // namespace

frmCat_Conexiones::frmCat_Conexiones()
{
    setWindowTitle(QStringLiteral("Empresas"));
    resize(640, 360);
    auto* layout = new QVBoxLayout(this);
    Toolbar1 = new Toolbar(this);
    Toolbar1->addButton(QStringLiteral("N"), QStringLiteral("Nueva"), QStringLiteral("Agregar Conexion"));
    Toolbar1->addButton(QStringLiteral("M"), QStringLiteral("Modificar"), QStringLiteral("Modificar Conexion"));
    Toolbar1->addButton(QStringLiteral("E"), QStringLiteral("Eliminar"), QStringLiteral("Eliminar Conexion"));
    Toolbar1->addButton(QStringLiteral("U"), QStringLiteral("Subir"), QStringLiteral("Subir Prioriodad"));
    Toolbar1->addButton(QStringLiteral("B"), QStringLiteral("Bajar"), QStringLiteral("Bajar Prioridad"));
    Toolbar1->addButton(QStringLiteral("S"), QStringLiteral("Regresar"), QStringLiteral("Regresar"));
    layout->addWidget(Toolbar1);

    vsData = new Grid(this);
    // Column 0 gets no header. Columns 1 to 6 hold the number, name, server, WS1, WS2 and the
    // web-service check.
    vsData->setCols(7);
    const QStringList headers = {QStringLiteral("#"), QStringLiteral("Empresa"), QStringLiteral("Servidor"),
                                 QStringLiteral("WS1"), QStringLiteral("WS2"), QStringLiteral("WebService")};
    for (int c = 1; c <= 6; ++c)
        vsData->setTextMatrix(0, c, headers[c - 1]);
    vsData->horizontalHeader()->setSectionsClickable(false);
    vsData->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    layout->addWidget(vsData);

    connect(Toolbar1, &Toolbar::buttonClick, this, &frmCat_Conexiones::Toolbar1_ButtonClick);
}

void frmCat_Conexiones::Form_Load()
{
    // "N" means nothing to save; every edit sets "S", which Form_Unload reads to decide whether to
    // write the file.
    Tag = QStringLiteral("N");
    LeerConexiones();
}

void frmCat_Conexiones::Form_Unload(bool& Cancel)
{
    // A file that cannot be written must not keep the user here: once the
    // failure is shown, the user leaves without the edits or stays to retry.
    if (Tag == QStringLiteral("S") && !GuardarConexiones()
        && !askYesNo(QStringLiteral("Los cambios no se guardaron. Desea salir y perder los cambios?"),
                     QStringLiteral("Salir?"))) {
        // Keeps the form open with the edits still in the grid, so the save can be tried again.
        Cancel = true;
        return;
    }
    // Reloaded first: coming back may run the automatic login at once, and it
    // must use the list just saved.
    fLogin& login = form<fLogin>();
    login.CargarConexiones();
    // Returns to the login window whether or not anything was saved.
    returnTo(&login);
}

void frmCat_Conexiones::LeerConexiones()
{
    ArchivoINI = platform::profile::workstationFile(CarpetaPrograma);
    const int n = NumeroConexiones(ArchivoINI);
    // Told as the login window tells it, and kept: a save must not replace a
    // list the grid could not show.
    problemaLista_ = ProblemaListaConexiones(ArchivoINI);
    if (!problemaLista_.isEmpty())
        MsgError(problemaLista_);
    // Keeps only the header row, so a reload replaces the old rows instead of appending to them.
    vsData->setRows(1);
    for (int i = 1; i <= n; ++i) {
        const QString s = seccion(i);
        const int r = vsData->rows();
        vsData->setRows(r + 1);
        vsData->setTextMatrix(r, 1, QString::number(i));
        vsData->setTextMatrix(r, 2, LeerINI(ArchivoINI, s, QStringLiteral("NOMBRE"), QString()));
        vsData->setTextMatrix(r, 3, LeerINI(ArchivoINI, s, QStringLiteral("SERVER"), QString()));
        vsData->setTextMatrix(r, 4, LeerINI(ArchivoINI, s, QStringLiteral("WS1"), QString()));
        vsData->setTextMatrix(r, 5, LeerINI(ArchivoINI, s, QStringLiteral("WS2"), QString()));
        // Only the exact text "1" checks the box. A missing key reads as "0", and any other text
        // shows unchecked.
        vsData->setCellChecked(
            r, 6, LeerINI(ArchivoINI, s, QStringLiteral("WEBSERVICE"), QStringLiteral("0")) == QStringLiteral("1"));
    }
    AjustarColumnas();
}

void frmCat_Conexiones::AjustarColumnas() { vsData->autoSize(); }

void frmCat_Conexiones::Toolbar1_ButtonClick(const QString& key)
{
    // The keys match those given to Toolbar1 in the constructor; an unknown key does nothing.
    if (key == QStringLiteral("N"))
        NuevaConexion();
    else if (key == QStringLiteral("M"))
        ModificarConexion();
    else if (key == QStringLiteral("E"))
        EliminarConexion();
    else if (key == QStringLiteral("U"))
        SubirPrioridad();
    else if (key == QStringLiteral("B"))
        BajarPrioridad();
    else if (key == QStringLiteral("S"))
        Unload();
}

void frmCat_Conexiones::NuevaConexion()
{
    frmCat_ConexionesData& data = form<frmCat_ConexionesData>();
    // Gives the next number after the last row: with three connections rows() is 4, so the new one
    // is numbered 4. The row itself is only added when the detail form is saved.
    data.Correlativo->setText(QString::number(vsData->rows() - 1 + 1));
    data.pTag->setText(QStringLiteral("N"));
    openChild(*this, data);
}

void frmCat_Conexiones::ModificarConexion()
{
    const int r = vsData->row();
    // Does nothing when there is no current data row or only the header row exists.
    if (r < 1 || vsData->rows() < 2)
        return;
    frmCat_ConexionesData& data = form<frmCat_ConexionesData>();
    data.pTag->setText(QStringLiteral("M"));
    // Tag carries the grid row that the detail form writes back to.
    data.Tag = QString::number(r);
    data.Correlativo->setText(vsData->textMatrix(r, 1));
    data.Descripcion->setText(vsData->textMatrix(r, 2));
    data.Servidor->setText(vsData->textMatrix(r, 3));
    data.WS1->setText(vsData->textMatrix(r, 4));
    data.WS2->setText(vsData->textMatrix(r, 5));
    data.WebService->setChecked(vsData->cellChecked(r, 6));
    openChild(*this, data);
}

void frmCat_Conexiones::EliminarConexion()
{
    const int r = vsData->row();
    if (r < 1 || vsData->rows() < 2)
        return;
    if (!askYesNo(QStringLiteral("Desea eliminar la conexion [") + vsData->textMatrix(r, 2) + QStringLiteral("]?"),
                  QStringLiteral("Eliminar?")))
        return;
    vsData->removeItem(r);
    // Renumbers so that column 1 again runs 1 to n without gaps, matching the sections
    // GuardarConexiones will write.
    RenumerarConexiones();
    Tag = QStringLiteral("S");
}

void frmCat_Conexiones::RenumerarConexiones()
{
    for (int r = 1; r < vsData->rows(); ++r)
        vsData->setTextMatrix(r, 1, QString::number(r));
}

void frmCat_Conexiones::SubirPrioridad()
{
    const int r = vsData->row();
    // Row 1 is already first. For example, row 3 swaps with row 2, and the selection follows it to
    // row 2.
    if (r <= 1 || r >= vsData->rows())
        return;
    vsData->moveRow(r, r - 1);
    RenumerarConexiones();
    vsData->setRow(r - 1);
    Tag = QStringLiteral("S");
}

void frmCat_Conexiones::BajarPrioridad()
{
    const int r = vsData->row();
    // The last row, rows()-1, cannot move lower.
    if (r < 1 || r >= vsData->rows() - 1)
        return;
    vsData->moveRow(r, r + 1);
    RenumerarConexiones();
    vsData->setRow(r + 1);
    Tag = QStringLiteral("S");
}

bool frmCat_Conexiones::GuardarConexiones()
{
    // The list the file holds could not be read, so the grid does not show it:
    // writing the grid would silently replace connections the user never saw.
    if (!problemaLista_.isEmpty()) {
        MsgError(problemaLista_
                 + QStringLiteral(" Los cambios no se guardaron, para no sobrescribir las conexiones que no se "
                                  "pudieron leer."));
        return false;
    }
    // The header row is excluded: a grid of 4 rows saves 3 sections, CONEXION1 to CONEXION3, with
    // six keys each plus the count, 19 settings in all.
    const int n = vsData->rows() - 1;
    QList<platform::profile::Setting> valores;
    for (int i = 1; i <= n; ++i) {
        const QString s = seccion(i);
        valores.append({s, QStringLiteral("NOMBRE"), vsData->textMatrix(i, 2)});
        valores.append({s, QStringLiteral("SERVER"), vsData->textMatrix(i, 3)});
        // DATABASE is not in the grid, so every row is written with the same fixed catalog name.
        valores.append({s, QStringLiteral("DATABASE"), QStringLiteral("OrvantaOne")});
        valores.append({s, QStringLiteral("WS1"), vsData->textMatrix(i, 4)});
        valores.append({s, QStringLiteral("WS2"), vsData->textMatrix(i, 5)});
        valores.append(
            {s, QStringLiteral("WEBSERVICE"), vsData->cellChecked(i, 6) ? QStringLiteral("1") : QStringLiteral("0")});
    }
    // The count goes into the same list as the sections, so both are replaced together by the
    // single write below.
    valores.append({General, Conexiones, QString::number(n)});
    // One replacement of the file: a save cut short must not leave sections
    // rewritten under the old count.
    QString error;
    if (!platform::profile::write(ArchivoINI, valores, &error)) {
        MsgError(error);
        return false;
    }
    return true;
}
