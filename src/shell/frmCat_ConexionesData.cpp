/*
 * Edits one connection, opened from frmCat_Conexiones in mode "N" or "M", which pTag holds. On
 * Grabar it checks the name and server lengths, then writes straight into the list's grid: it
 * appends a row for "N" or overwrites row Tag for "M". It then marks the list as changed and
 * closes, which returns to the list.
 */
#include "frmCat_ConexionesData.h"

#include "Funciones.h"
#include "frmCat_Conexiones.h"

#include "platform/ui/Keys.h"

#include <QFormLayout>
#include <QHBoxLayout>

using namespace platform::ui;

frmCat_ConexionesData::frmCat_ConexionesData()
{
    setWindowTitle(QStringLiteral("Detalle de Conexion"));
    auto* layout = new QFormLayout(this);
    Correlativo = new QLineEdit(this);
    // Correlativo is filled by the list and never typed: it is the number the row shows in column
    // 1.
    Correlativo->setReadOnly(true);
    Correlativo->setFocusPolicy(Qt::NoFocus);
    Descripcion = new QLineEdit(this);
    Servidor = new QLineEdit(this);
    WS1 = new QLineEdit(this);
    WS2 = new QLineEdit(this);
    WebService = new QCheckBox(this);
    layout->addRow(QStringLiteral("Correlativo:"), Correlativo);
    layout->addRow(QStringLiteral("Empresa:"), Descripcion);
    layout->addRow(QStringLiteral("Servidor:"), Servidor);
    layout->addRow(QStringLiteral("WS1:"), WS1);
    layout->addRow(QStringLiteral("WS2:"), WS2);
    layout->addRow(QStringLiteral("WebService:"), WebService);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btActualizar = new QPushButton(QStringLiteral("Grabar"), this));
    buttons->addWidget(btRegresar = new QPushButton(QStringLiteral("Salir"), this));
    layout->addRow(buttons);
    pTag = new QLabel(this);
    pTag->hide();
    Descripcion->setMinimumWidth(320);

    installKeyPreview(this);
    for (QLineEdit* box : {Descripcion, Servidor, WS1, WS2})
        installSelectOnFocus(box);
    connect(btActualizar, &QPushButton::clicked, this, &frmCat_ConexionesData::btActualizar_Click);
    connect(btRegresar, &QPushButton::clicked, this, &frmCat_ConexionesData::btRegresar_Click);
}

void frmCat_ConexionesData::btActualizar_Click()
{
    // Requires at least six characters: "ABCDE" is refused and "ABCDEF" passes; the server follows
    // the same rule.
    if (Descripcion->text().size() <= 5) {
        MsgError(QStringLiteral("La descripcion debe ser mayor a 5 caracteres"));
        return;
    }
    if (Servidor->text().size() <= 5) {
        MsgError(QStringLiteral("El servidor debe contener mas de 5 caracteres"));
        return;
    }
    frmCat_Conexiones& list = form<frmCat_Conexiones>();
    Grid* grid = list.vsData;
    int r = 0;
    if (pTag->text() == QStringLiteral("M")) {
        r = Tag.toInt();
        // A row number outside the grid's data rows is ignored without a message, and the form
        // stays open.
        if (r < 1 || r >= grid->rows())
            return;
    } else {
        // A new row goes after the last one, carrying the number that the list put in Correlativo.
        r = grid->rows();
        grid->setRows(r + 1);
        grid->setTextMatrix(r, 1, Correlativo->text());
    }
    grid->setTextMatrix(r, 2, Descripcion->text());
    grid->setTextMatrix(r, 3, Servidor->text());
    grid->setTextMatrix(r, 4, WS1->text());
    grid->setTextMatrix(r, 5, WS2->text());
    grid->setCellChecked(r, 6, WebService->isChecked());
    list.AjustarColumnas();
    // Marks the list as changed so that it saves the file when it closes.
    list.Tag = QStringLiteral("S");
    Unload();
}

void frmCat_ConexionesData::btRegresar_Click() { Unload(); }

void frmCat_ConexionesData::Form_Unload(bool& /*Cancel*/)
{
    // Goes back only if the list is still loaded.
    if (isLoaded<frmCat_Conexiones>())
        returnTo(&form<frmCat_Conexiones>());
}
