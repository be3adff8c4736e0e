/*
 * Adds or edits one branch, cost centre or section. The Modo table maps each Tag to its caption,
 * label, read statement, save statement and column names. Form_Activate sets the form up once. In
 * the edit modes it also reads the name and description for the code already in Id. Grabar checks
 * the input, builds the save statement from the Modo, runs it, reloads the matching grid in
 * frmCat_Sucursales and closes.
 */
#include "frmCat_SucursalesData.h"

#include "Catalogos.h"
#include "frmCat_Sucursales.h"

#include "shell/FuncionesDB.h"

#include "platform/ui/Keys.h"

#include <QGridLayout>
#include <QHBoxLayout>

using namespace platform::ui;
using platform::db::Recordset;
using platform::db::textValue;

namespace {

// Holds one row of kModos. The load and save statements are prefixes: the code and the other
// fields are appended to them when they are used.
struct Modo {
    const char* tag;
    const char* caption;
    const char* etiqueta;
    const char* cargar; // option '02' before the code; null when adding
    const char* campoNombre;
    const char* grabar; // option '01' or '02', then the fields
    const char* campoCodigo;
};

// The "N" modes have no read statement and start with blank fields. The "E" modes read the record
// by its code before editing.
const Modo kModos[] = {
    {"SN", "Agregar Sucursal", "Sucursal", nullptr, "Sucursal", "Exec juvSetContaSucursales @Opcion='01'",
     "IdSucursal"},
    {"SE", "Editar Sucursal", "Sucursal", "Exec juvGetContaSucursales @Opcion = '02', @IdSucursal='", "Sucursal",
     "Exec juvSetContaSucursales @Opcion='02'", "IdSucursal"},
    {"CN", "Agregar Centro de Costo", "Centro de Costo", nullptr, "CentroCosto",
     "Exec juvSetContaCentroCosto @Opcion='01'", "IdCentroCosto"},
    {"CE", "Editar Centro de Costo", "Centro de Costo", "Exec juvGetContaCentroCosto @Opcion = '02', @IdCentroCosto='",
     "CentroCosto", "Exec juvSetContaCentroCosto @Opcion='02'", "IdCentroCosto"},
    {"XN", "Agregar Seccion", "Seccion", nullptr, "Seccion", "Exec juvSetContaSecciones @Opcion='01'", "IdSeccion"},
    {"XE", "Editar Seccion", "Seccion", "Exec juvGetContaSecciones @Opcion = '02', @IdSeccion='", "Seccion",
     "Exec juvSetContaSecciones @Opcion='02'", "IdSeccion"},
};

// A linear search over kModos. An unknown tag gives null, and every caller then stops without
// doing anything.
const Modo* modo(const QString& tag)
{
    for (const Modo& m : kModos)
        if (tag == QLatin1String(m.tag))
            return &m;
    return nullptr;
}

} // namespace

frmCat_SucursalesData::frmCat_SucursalesData()
{
    resize(480, 260);
    auto* layout = new QGridLayout(this);
    Id = new QLineEdit(this);
    // Codes are limited to 5 characters and names to 100.
    Id->setMaxLength(5);
    Id->setMaximumWidth(90);
    lblData = new QLabel(this);
    Nombre = new QLineEdit(this);
    Nombre->setMaxLength(100);
    Descripcion = new QPlainTextEdit(this);
    Descripcion->setTabChangesFocus(true);
    btActualizar = new QPushButton(QStringLiteral("Grabar"), this);
    btRegresar = new QPushButton(QStringLiteral("Salir"), this);
    layout->addWidget(new QLabel(QStringLiteral("Codigo:"), this), 0, 0);
    layout->addWidget(Id, 0, 1, Qt::AlignLeft);
    layout->addWidget(lblData, 1, 0);
    layout->addWidget(Nombre, 1, 1);
    layout->addWidget(new QLabel(QStringLiteral("Descripcion:"), this), 2, 0, Qt::AlignTop);
    layout->addWidget(Descripcion, 2, 1);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(btActualizar);
    botones->addWidget(btRegresar);
    layout->addLayout(botones, 3, 0, 1, 2);

    // Letters typed into the code are turned to upper case before they reach the field.
    installKeyFilter(Id, [](QWidget*, int& KeyAscii) { Mayusculas(KeyAscii); });
    installSelectOnFocus(Id);
    installSelectOnFocus(Nombre);
    connect(btActualizar, &QPushButton::clicked, this, &frmCat_SucursalesData::btActualizar_Click);
    connect(btRegresar, &QPushButton::clicked, this, &frmCat_SucursalesData::btRegresar_Click);
}

void frmCat_SucursalesData::Form_Activate()
{
    // Loaded once: coming back to the window must not discard what was typed.
    if (!primeraVez_)
        return;
    primeraVez_ = false;
    // The code field is disabled when EsNuevo is false, whatever the Tag says.
    if (!EsNuevo)
        Id->setEnabled(false);
    const Modo* m = modo(Tag);
    // With an unknown Tag the title and label keep their defaults.
    if (!m)
        return;
    setWindowTitle(QString::fromLatin1(m->caption));
    lblData->setText(QString::fromLatin1(m->etiqueta));
    // In edit mode the code is fixed and the record is loaded, so focus goes straight to the name.
    if (m->cargar) {
        Id->setReadOnly(true);
        cargarRegistro();
        Nombre->setFocus();
    } else {
        Id->setFocus();
    }
}

void frmCat_SucursalesData::cargarRegistro()
{
    const Modo* m = modo(Tag);
    // The read prefix ends with an opening quote, and the code plus a closing quote complete it.
    // For example, "SE" with code A01 gives "...@IdSucursal='A01'".
    const QString sql = QString::fromLatin1(m->cargar) + textValue(Id->text()) + QStringLiteral("'");
    ConSentenciaMostrando(sql, [&](Recordset& rs) {
        // When no row is found, the name and description keep whatever they hold.
        if (rs.eof())
            return;
        Nombre->setText(TextoCampo(rs, QString::fromLatin1(m->campoNombre)));
        Descripcion->setPlainText(TextoCampo(rs, QStringLiteral("Descripcion")));
    });
}

void frmCat_SucursalesData::btActualizar_Click()
{
    // An empty code is rejected only when adding. In edit mode the code is taken as given.
    if (Id->text().isEmpty() && EsNuevo) {
        MsgError(QStringLiteral("El codigo no puede ser blanco"));
        return;
    }
    // The name needs more than 3 characters: "ABC" is refused and "ABCD" is accepted.
    if (Nombre->text().size() <= 3) {
        MsgError(QStringLiteral("Ingrese un nombre Válido"));
        return;
    }
    const Modo* m = modo(Tag);
    if (!m)
        return;
    // For "CN" with code C1 and name Ventas, this builds "Exec juvSetContaCentroCosto
    // @Opcion='01',@IdCentroCosto='C1',@CentroCosto='Ventas',@Descripcion='…',@IdUsuario='…'".
    const QString sql = QString::fromLatin1(m->grabar) + QStringLiteral(",@") + QLatin1String(m->campoCodigo)
        + QStringLiteral("='") + textValue(Id->text()) + QStringLiteral("'") + QStringLiteral(",@")
        + QLatin1String(m->campoNombre) + QStringLiteral("='") + textValue(Nombre->text()) + QStringLiteral("'")
        + QStringLiteral(",@Descripcion='") + textValue(Descripcion->toPlainText()) + QStringLiteral("'")
        + QStringLiteral(",@IdUsuario='") + textValue(IdUsuario) + QStringLiteral("'");
    // A failed save keeps the form open with everything typed still in place.
    if (!EjecutarConError(sql))
        return;
    if (isLoaded<frmCat_Sucursales>()) {
        frmCat_Sucursales& lista = form<frmCat_Sucursales>();
        // Tag is known to be non-empty here, because modo found it. Any first letter other than S
        // or C reloads the sections grid.
        const QChar clase = Tag.at(0);
        if (clase == QLatin1Char('S'))
            lista.GetCatSucursales();
        else if (clase == QLatin1Char('C'))
            lista.GetCatCCo();
        else
            lista.GetCatSecciones();
    }
    Unload();
}

void frmCat_SucursalesData::btRegresar_Click() { Unload(); }

void frmCat_SucursalesData::Form_Unload(bool& /*Cancel*/)
{
    // Control goes back to the list form when it is still loaded.
    if (isLoaded<frmCat_Sucursales>())
        returnTo(&form<frmCat_Sucursales>());
}
