// Orvanta Conta: the start of the program.
#include "platform/locale/Locale.h"
#include "shell/General.h"
#include "shell/Globales.h"
#include "ledger/Registro.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("orvanta-conta"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Orvanta Conta"));
    platform::initProcessLocale();
    CarpetaPrograma = QCoreApplication::applicationDirPath();
    TomarInstancia();
    RegistrarFormulariosContabilidad();
    PrepararPrimerInicio();
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    Main(args);
    return QApplication::exec();
}
