// The captions of the shell's windows, read from the real widgets: each text
// exactly as the program's users know it.
#include "ShellFixture.h"

#include "shell/frmAdm_ParametrosGenerales.h"
#include "shell/frmCat_Conexiones.h"
#include "shell/frmCat_ConexionesData.h"
#include "shell/frmSys_Password.h"
#include "support/Captions.h"

#include <functional>

namespace {

// One row of the table below: the form name used only to tag failures, a function that brings the
// window up and hands it back, the exact title expected, and texts in the form "kind:text" (label,
// button, tool, header, tip, menu), each of which must be among those shownTexts reads from the
// live widgets.
struct Captions {
    const char* form;
    std::function<QWidget&(ShellTest&)> open;
    QString title;
    QStringList texts;
};

// Exists only so the menu row can log in. The table's functions take ShellTest&, so that row casts
// back to this type, which holds because the loop passes *this from this fixture.
class ShellCaptions : public ShellTest {
public:
    void logInAsAdmin() { logIn(QStringLiteral("admin"), QStringLiteral("admin")); }
};

} // namespace

TEST_F(ShellCaptions, EveryWindowShowsTheTextsOfItsForm)
{
    using platform::ui::form;
    // Titles are compared whole with EXPECT_EQ, so the login row's 95 spaces between the name and
    // the version are part of the check. A change in padding or in the version string fails it.
    const Captions table[] = {
        {"fLogin",
         [](ShellTest&) -> QWidget& {
             // The login row runs Main with no arguments before fetching its form. The rows
             // without a login fetch their forms straight from form<>().
             Main({});
             return form<fLogin>();
         },
         QStringLiteral("Orvanta Conta ®") + QString(95, QLatin1Char(' ')) + QStringLiteral("Version: 1.0.0.370 del 06-MAR-2025"),
         {QStringLiteral("label:Orvanta Conta ®"), QStringLiteral("label:Usuario:"), QStringLiteral("label:Contraseña:"),
          QStringLiteral("label:Empresa:"), QStringLiteral("button:Ingresar"), QStringLiteral("button:Salir"),
          QStringLiteral("button:Administrar Empresas")}},
        {"frmCat_Conexiones", [](ShellTest&) -> QWidget& { return form<frmCat_Conexiones>(); },
         QStringLiteral("Empresas"),
         {QStringLiteral("tool:Nueva|Agregar Conexion"), QStringLiteral("tool:Modificar|Modificar Conexion"),
          QStringLiteral("tool:Eliminar|Eliminar Conexion"), QStringLiteral("tool:Subir|Subir Prioriodad"),
          QStringLiteral("tool:Bajar|Bajar Prioridad"), QStringLiteral("tool:Regresar|Regresar"),
          QStringLiteral("header:#"), QStringLiteral("header:Empresa"), QStringLiteral("header:Servidor"),
          QStringLiteral("header:WS1"), QStringLiteral("header:WS2"), QStringLiteral("header:WebService")}},
        {"frmCat_ConexionesData", [](ShellTest&) -> QWidget& { return form<frmCat_ConexionesData>(); },
         QStringLiteral("Detalle de Conexion"),
         {QStringLiteral("label:Correlativo:"), QStringLiteral("label:Empresa:"), QStringLiteral("label:Servidor:"),
          QStringLiteral("label:WebService:"), QStringLiteral("button:Grabar"), QStringLiteral("button:Salir")}},
        {"frmAdm_ParametrosGenerales", [](ShellTest&) -> QWidget& { return form<frmAdm_ParametrosGenerales>(); },
         QStringLiteral("Parametros Generales Contabilidad"),
         {QStringLiteral("label:Formato de Cuenta:"),
          QStringLiteral("label:Use # para representar donde va un numero, se permiten . y -"),
          QStringLiteral("label:Ingrese una cuenta:"), QStringLiteral("label:Ejemplo de formato Seleccionado:"),
          QStringLiteral("label:Niveles Detectados:"), QStringLiteral("button:Grabar"), QStringLiteral("button:Salir")}},
        {"frmMenu",
         [](ShellTest& t) -> QWidget& {
             // The menu window is only checked after a login as admin, so this row logs in first
             // through the fixture.
             static_cast<ShellCaptions&>(t).logInAsAdmin();
             return form<frmMenu>();
         },
         QStringLiteral("Orvanta Contabilidad ®"),
         {QStringLiteral("header:MENU"), QStringLiteral("header:OPCIONES"),
          QStringLiteral("tip:Ingrese su consulta y presione Enter"), QStringLiteral("menu:Agregar a Favoritos"),
          QStringLiteral("menu:Eliminar de Favoritos")}},
        {"frmSys_Password", [](ShellTest&) -> QWidget& { return form<frmSys_Password>(); },
         QStringLiteral("Cambiar Clave"),
         {QStringLiteral("label:CLAVE ACTUAL:"), QStringLiteral("label:NUEVA CLAVE:"),
          QStringLiteral("label:VERIFICAR CLAVE:"), QStringLiteral("button:Grabar"), QStringLiteral("button:Salir")}},
    };
    // The rows run in table order on one fixture object, and each row's window is read right after
    // its function returns it.
    for (const Captions& c : table) {
        // The loop gives no other hint of which row failed, so every failure in this pass is
        // tagged with the form's name.
        SCOPED_TRACE(c.form);
        QWidget& window = c.open(*this);
        const QStringList shown = testing_support::shownTexts(window);
        EXPECT_EQ(window.windowTitle(), c.title);
        // Each expected text only has to be present. Extra texts, or a different order of texts in
        // the window, do not fail the row.
        for (const QString& text : c.texts)
            EXPECT_TRUE(shown.contains(text)) << text.toStdString() << " not among\n"
                                              << shown.join(QLatin1Char('\n')).toStdString();
    }
    // Opening all six windows, the login included, must not have raised any message box.
    EXPECT_TRUE(dialogs.messages().empty());
}
