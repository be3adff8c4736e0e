// The session a bench of forms runs in: offscreen unless another platform is
// asked for, and the demo company's user and account mask on a company file.
#pragma once

#include "shell/FuncionesDB.h"
#include "shell/Globales.h"

#include <QByteArray>
#include <QString>

namespace bench {

// Before the application object exists.
inline void sinPantalla()
{
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
}

// The connection string of the file, also set as the session's.
inline QString sesionDemo(const QString& path)
{
    CadenaConexion = ArmarCadenaConexion(path);
    IdUsuario = QStringLiteral("admin");
    NombreEmpresa = QStringLiteral("Distribuidora La Ceiba, S.A.");
    ContaFormatoCuentas = QStringLiteral("#-#-##-##-###");
    ContaLargoCuentas = 9;
    return CadenaConexion;
}

} // namespace bench
