// Orvanta Conta: the start of the program.
#include "platform/locale/Locale.h"
#include "platform/ui/Forms.h"
#include "shell/General.h"
#include "shell/Globales.h"
#include "ledger/Registro.h"
#include "inventory/frmMov_ContaInventario.h"
#include "sap/frmMov_AjustesSAP.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // No display name: the toolkit would append it to every window title.
    QCoreApplication::setApplicationName(QStringLiteral("orvanta-conta"));
    platform::initProcessLocale();
    CarpetaPrograma = QCoreApplication::applicationDirPath();
    TomarInstancia();
    RegistrarFormulariosContabilidad();
    RegistrarInventario();
    RegistrarSAP();
    PrepararPrimerInicio();
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    Main(args);
    // Ended before the event loop ran (an automatic login that started the
    // updater, a refused version): the loop would never hear of it.
    if (const std::optional<int> code = platform::ui::programEnd()) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return *code;
    }
    return QApplication::exec();
}
