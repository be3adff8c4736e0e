/*
 * Lets the user try an account display mask. The mask box accepts only '#', '.', '-' and
 * backspace, and whenever either box loses focus the sample label is recomputed by laying the
 * typed code out through the mask. The Grabar button stores nothing, and closing the form shows
 * the menu again.
 */
#include "frmAdm_ParametrosGenerales.h"

#include "Funciones.h"
#include "OpcionesMenu.h"

#include "platform/ui/Keys.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QVBoxLayout>

using namespace platform::ui;

// Delegates to FormatoCuentaMascara, so the sample follows exactly the layout rule of that
// function.
QString FormatoEjemplo(const QString& Mascara, const QString& Cuenta)
{
    return FormatoCuentaMascara(Mascara, Cuenta);
}

frmAdm_ParametrosGenerales::frmAdm_ParametrosGenerales()
{
    setWindowTitle(QStringLiteral("Parametros Generales Contabilidad"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    Formato = new QLineEdit(this);
    Formato->setMaxLength(20);
    IdCuenta = new QLineEdit(this);
    IdCuenta->setMaxLength(20);
    Ejemplo = new QLabel(this);
    NivelesC = new QLabel(this);
    grid->addWidget(new QLabel(QStringLiteral("Formato de Cuenta:"), this), 0, 0);
    grid->addWidget(Formato, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Use # para representar donde va un numero, se permiten . y -"), this),
                    1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Ingrese una cuenta:"), this), 2, 0);
    grid->addWidget(IdCuenta, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Ejemplo de formato Seleccionado:"), this), 3, 0);
    grid->addWidget(Ejemplo, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("Niveles Detectados:"), this), 4, 0);
    grid->addWidget(NivelesC, 4, 1);
    layout->addLayout(grid);
    btActualizar = new QPushButton(QStringLiteral("Grabar"), this);
    btRegresar = new QPushButton(QStringLiteral("Salir"), this);
    layout->addLayout(buttonRow({btActualizar, btRegresar}));

    // The key filter runs Formato_KeyPress, which can drop a key by setting it to 0.
    installKeyFilter(Formato, [this](QWidget*, int& KeyAscii) { Formato_KeyPress(KeyAscii); });
    // Both boxes are watched for focus loss in eventFilter, which refreshes the sample.
    Formato->installEventFilter(this);
    IdCuenta->installEventFilter(this);
    connect(btActualizar, &QPushButton::clicked, this, &frmAdm_ParametrosGenerales::btActualizar_Click);
    connect(btRegresar, &QPushButton::clicked, this, &frmAdm_ParametrosGenerales::btRegresar_Click);
}

void frmAdm_ParametrosGenerales::Form_Unload(bool& Cancel)
{
    (void)Cancel;
    // Every close, by button or by close box, brings the menu back if it is still loaded.
    VolverAlMenu();
}

bool frmAdm_ParametrosGenerales::eventFilter(QObject* watched, QEvent* event)
{
    // Focus lost only because another window became active is ignored, so switching applications
    // leaves the sample as it was.
    if (event->type() == QEvent::FocusOut
        && static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason) {
        if (watched == Formato)
            Formato_Validate();
        else if (watched == IdCuenta)
            IdCuenta_Validate();
    }
    // The event is always passed on, so the boxes keep their normal focus-out handling.
    return Form::eventFilter(watched, event);
}

void frmAdm_ParametrosGenerales::Formato_KeyPress(int& KeyAscii)
{
    const bool separador = KeyAscii == '.' || KeyAscii == '-';
    // Any key other than '#', '.', '-' or backspace is dropped by setting it to 0.
    if (KeyAscii != '#' && !separador && KeyAscii != KeyBackspace) {
        KeyAscii = 0;
        return;
    }
    // Two separators never follow each other at the end of the mask.
    const QString texto = Formato->text();
    // For example, with "##." in the box a '-' is dropped, while with "##" it is accepted; '#' and
    // backspace always pass.
    if (separador && (texto.endsWith(QLatin1Char('.')) || texto.endsWith(QLatin1Char('-'))))
        KeyAscii = 0;
}

// Both validators redo the same layout from both boxes, so the sample always reflects the mask and
// the code as they currently stand.
void frmAdm_ParametrosGenerales::Formato_Validate() { Ejemplo->setText(FormatoEjemplo(Formato->text(), IdCuenta->text())); }

void frmAdm_ParametrosGenerales::IdCuenta_Validate() { Ejemplo->setText(FormatoEjemplo(Formato->text(), IdCuenta->text())); }

// The mask is stored nowhere: the system reads it from the company's SYSDATA row.
void frmAdm_ParametrosGenerales::btActualizar_Click() {}

// Unloading runs Form_Unload, which returns to the menu.
void frmAdm_ParametrosGenerales::btRegresar_Click() { Unload(); }
