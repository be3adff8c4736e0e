// Demo data of the shell: the company row, parameters, modules and version
// check, the menu of module "QJ", users and their rights.

#include "companydb/Demo.h"
#include "companydb/Values.h"

#include <QDateTime>

namespace companydb::demo {

namespace {

// A menu group's code and display name.
struct Group {
    const char* code;
    const char* name;
};

// An option together with the code of the group it sits under.
struct Option {
    const char* group;
    const char* code;
    const char* name;
};

// Module "QJ": its groups, and in them every option code of the menu's dispatch
// table but "ZZZ", which the menu adds to "ZA" itself.
const Group kGroups[] = {
    {"ZC", "Catálogos"},
    {"ZM", "Movimientos"},
    {"ZO", "Consultas"},
    {"ZR", "Reportes"},
    {"ZA", "Administración"},
};

// The list order becomes each option's Orden. "ZC04" and "ZO01" go under group "ZA" despite their
// prefixes.
const Option kOptions[] = {
    {"ZC", "ZC00", "Catálogo de Cuentas"},
    {"ZC", "ZC01", "Tipos de Partida"},
    {"ZC", "ZC03", "Sucursales, Centros de Costo y Secciones"},
    {"ZC", "ZC05", "Parámetros Contables de Inventario"},
    {"ZM", "ZM00", "Partidas Contables"},
    {"ZM", "ZM01", "Contabilización de Inventario"},
    {"ZM", "ZM02", "Ajustes de Inventario SAP"},
    {"ZO", "ZO00", "Libro de Ventas"},
    {"ZR", "ZR00", "Libro Diario"},
    {"ZR", "ZR01", "Libro Mayor"},
    {"ZR", "ZR02", "Mayor Auxiliar por Centro de Costo"},
    {"ZR", "ZR03", "Balance de Comprobación"},
    {"ZR", "ZR04", "Balance General"},
    {"ZR", "ZR05", "Estado de Resultados"},
    {"ZR", "ZR06", "Inventario Costeado"},
    {"ZR", "ZR07", "Ingresos y Gastos Anuales"},
    {"ZR", "ZR08", "Kardex de Artículos"},
    {"ZR", "ZR09", "Resumen Contable de Movimientos de Inventario"},
    {"ZR", "ZR10", "Reporte de Cuentas por Pagar"},
    {"ZA", "ZC04", "Períodos Contables"},
    {"ZA", "ZO01", "Errores de Contabilización SAP"},
};

// A demo user's login, name and plain-text password. The password is hashed before it is stored.
struct User {
    const char* code;
    const char* name;
    const char* password;
    int administrator;
    int resetPassword;
};

// Only "admin" is an administrator, and only "auxiliar" must change its password.
const User kUsers[] = {
    {"admin", "Administrador del Sistema", "admin", 1, 0},
    {"contador", "María José Ordóñez", "debe-haber", 0, 0},
    {"auxiliar", "Julián Pérez Castañeda", "cambiame", 0, 1},
};

// Has no null check, so every pointer passed here must be non-null.
QVariant text(const char* utf8) { return QString::fromUtf8(utf8); }
// Folds the code into the form the Key columns hold. Like text, it assumes a non-null pointer.
QVariant key(const char* utf8) { return foldKey(QString::fromUtf8(utf8)); }

} // namespace

void shell(DemoContext& demo)
{
    // Writes the single company row with id 1. The account length 9 matches the format's nine '#'
    // characters: 1+1+2+2+3. QJVER is the version that the rejected versions' message below asks
    // users to install.
    demo.run("INSERT INTO SYSDATA (IdEmpresa, NOMCORP, LOGO_INDEX, LOGO, ContaLargoCuentas, ContaFormatoCuentas,"
             " fMode, IdCliente, QJVER) VALUES (1, ?1, ?2, NULL, ?3, ?4, ?5, ?6, ?7)",
             {text("Distribuidora La Ceiba, S.A."), 3, 9, text("#-#-##-##-###"), text("C"), 0, text("1.0.0.370")});

    const char* const parameters[][3] = {
        {"MonedaLocal", "GTQ", "Moneda de la contabilidad"},
        {"PaisEmpresa", "Guatemala", "País de la empresa"},
        {"NitEmpresa", "1234567-8", "Número de identificación tributaria"},
        {"DecimalesImportes", "2", "Decimales con que se muestran los importes"},
        {"TipoPartidaCierre", "CIE", "Tipo de partida del cierre del ejercicio (fuera de los estados de resultados)"},
    };
    // Each row holds the parameter's name, its value and a description, keyed by the folded name.
    for (const auto& p : parameters)
        demo.run("INSERT INTO Parametros (ParametroKey, Parametro, Valor, Descripcion) VALUES (?1, ?2, ?3, ?4)",
                 {key(p[0]), text(p[0]), text(p[1]), text(p[2])});

    // The suite's modules: this one checks its version every five minutes.
    demo.run("INSERT INTO Modulos (IdModuloKey, IdModulo, Nombre, IntervaloVersion) VALUES (?1, ?2, ?3, ?4)",
             {key("QJ"), text("QJ"), text("Orvanta Conta"), 300000});
    // Module "QI" gets 600000 in the same column, twice QJ's interval.
    demo.run("INSERT INTO Modulos (IdModuloKey, IdModulo, Nombre, IntervaloVersion) VALUES (?1, ?2, ?3, ?4)",
             {key("QI"), text("QI"), text("Orvanta Inventarios"), 600000});
    // Only these two versions of "QJ" are refused, each with a message that names it.
    for (const char* version : {"1.0.0.300", "1.0.0.350"})
        demo.run("INSERT INTO VersionesRechazadas (IdModuloKey, VersionKey, Version, Mensaje) VALUES (?1, ?2, ?3, ?4)",
                 {key("QJ"), key(version), text(version),
                  QStringLiteral("La versión %1 de Orvanta Conta ya no está autorizada. Instale la versión 1.0.0.370.")
                      .arg(QLatin1String(version))});

    // Numbering restarts for each table. Groups get 1 to 5, and options get 1 to 21 across all
    // groups rather than within each one.
    int order = 0;
    for (const Group& g : kGroups)
        demo.run("INSERT INTO MenuGrupos (IdModuloKey, IdMenuKey, IdMenu, Nombre, Orden) VALUES (?1, ?2, ?3, ?4, ?5)",
                 {key("QJ"), key(g.code), text(g.code), text(g.name), ++order});
    order = 0;
    for (const Option& o : kOptions)
        demo.run("INSERT INTO MenuOpciones (IdModuloKey, IdPadreKey, IdMenuKey, IdMenu, Nombre, NombreKey, Orden)"
                 " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
                 {key("QJ"), key(o.group), key(o.code), text(o.code), text(o.name), key(o.name), ++order});
    // Another module of the suite, which this one never lists.
    demo.run("INSERT INTO MenuGrupos (IdModuloKey, IdMenuKey, IdMenu, Nombre, Orden) VALUES (?1, ?2, ?3, ?4, 1)",
             {key("QI"), key("IC"), text("IC"), text("Catálogos de Inventario")});
    // The "QI" group and option both take Orden 1.
    demo.run("INSERT INTO MenuOpciones (IdModuloKey, IdPadreKey, IdMenuKey, IdMenu, Nombre, NombreKey, Orden)"
             " VALUES (?1, ?2, ?3, ?4, ?5, ?6, 1)",
             {key("QI"), key("IC"), key("IC00"), text("IC00"), text("Catálogo de Artículos"),
              key("Catálogo de Artículos")});

    // One timestamp marks when every demo password was set.
    const QString now = isoDateTime(QDateTime::currentDateTime());
    for (const User& u : kUsers) {
        demo.run("INSERT INTO Usuarios (IdUsuarioKey, IdUsuario, Nombre, NombreKey, Administrador, Activo,"
                 " ResetPassword) VALUES (?1, ?2, ?3, ?4, ?5, 1, ?6)",
                 {key(u.code), text(u.code), text(u.name), key(u.name), u.administrator, u.resetPassword});
        // Only the hash from demo.passwords() reaches the table, never the plain text.
        demo.run("INSERT INTO UsuariosClaves (IdUsuarioKey, Hash, Cambiada) VALUES (?1, ?2, ?3)",
                 {key(u.code), demo.passwords().hash(QString::fromUtf8(u.password)), now});
    }
    // The accountant may use every option but posting ("ZO01"), and the cost columns.
    for (const Option& o : kOptions)
        if (qstrcmp(o.code, "ZO01") != 0)
            demo.run("INSERT INTO UsuariosPermisos (IdUsuarioKey, IdMenuKey, IdMenu) VALUES (?1, ?2, ?3)",
                     {key("contador"), key(o.code), text(o.code)});
    // "COS" is not in kOptions, so it needs its own row. The accountant ends up with 20 option
    // rights plus this one.
    demo.run("INSERT INTO UsuariosPermisos (IdUsuarioKey, IdMenuKey, IdMenu) VALUES (?1, ?2, ?3)",
             {key("contador"), key("COS"), text("COS")});
    // The assistant: journal entries and the books.
    for (const char* code : {"ZM00", "ZO00", "ZR00", "ZR01", "ZR03"})
        demo.run("INSERT INTO UsuariosPermisos (IdUsuarioKey, IdMenuKey, IdMenu) VALUES (?1, ?2, ?3)",
                 {key("auxiliar"), key(code), text(code)});
}

} // namespace companydb::demo
