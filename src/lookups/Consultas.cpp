/*
 * Holds the globals through which a caller hands a lookup its query type, return mode and targets.
 * The opening helpers fill them and then show the lookup; LookupKey, an event filter on a field,
 * turns F1 or a double-click into opening one.
 */
#include "Consultas.h"

#include "zConsultas.h"
#include "zCuentasConta.h"

#include <QKeyEvent>

int TipoConsulta = 0;
QString TipoRetorno;
QPointer<QLineEdit> ControlRetorno;
QPointer<QWidget> ControlRetorno2;
QPointer<platform::ui::MaskedEdit> MascaraRetorno;
QPointer<QLabel> EtiquetaRetorno1;
QPointer<QLabel> EtiquetaRetorno2;
QPointer<QDateEdit> FechaRetorno1;
QPointer<QDateEdit> FechaRetorno2;
QString ConsultaSQL;
bool CargaInmediata = false;

QString TagDe(const QObject* control)
{
    // The Tag is a dynamic property; a null control gives an empty text.
    return control ? control->property("Tag").toString() : QString();
}

void AsignarTag(QObject* control, const QString& valor)
{
    if (control)
        control->setProperty("Tag", valor);
}

void AbrirConsultaCuentas(platform::ui::Form& caller, platform::ui::MaskedEdit& field, int tipoConsulta,
                          bool disableCaller)
{
    // Set before the lookup is shown because the lookup reads them when it is set up.
    TipoConsulta = tipoConsulta;
    platform::ui::FormOrigen = &caller;
    TipoRetorno = QStringLiteral("MED");
    MascaraRetorno = &field;
    if (disableCaller)
        platform::ui::disable(caller);
    platform::ui::showAbove(caller, platform::ui::form<zCuentasConta>());
}

void MostrarConsulta(platform::ui::Form& consulta)
{
    if (platform::ui::Form* origen = platform::ui::FormOrigen.data())
        platform::ui::showAbove(*origen, consulta);
    else
        consulta.Show();
}

void AbrirConsultaLista(platform::ui::Form& caller, QLineEdit& caja, int tipoConsulta, const QString& tipoRetorno,
                        QWidget* segundo)
{
    TipoConsulta = tipoConsulta;
    TipoRetorno = tipoRetorno;
    platform::ui::FormOrigen = &caller;
    ControlRetorno = &caja;
    ControlRetorno2 = segundo;
    platform::ui::disable(caller);
    MostrarConsulta(platform::ui::form<zConsultas>());
}

namespace {

// Parented to its field, the filter is deleted together with it.
class LookupKey final : public QObject {
public:
    LookupKey(QWidget& campo, QEvent::Type teclaF1, std::function<void()> abrir)
        : QObject(&campo), campo_(&campo), teclaF1_(teclaF1), abrir_(std::move(abrir))
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only events of its own field are handled; everything else passes through.
        if (watched != campo_)
            return false;
        const bool f1 = event->type() == teclaF1_ && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1;
        if (!f1 && event->type() != QEvent::MouseButtonDblClick)
            return false;
        abrir_();
        // Returning true consumes the key or click, so the field never receives it.
        return true;
    }

private:
    QWidget* campo_;
    QEvent::Type teclaF1_;
    std::function<void()> abrir_;
};

} // namespace

void InstalarTeclaConsulta(QWidget& campo, QEvent::Type teclaF1, std::function<void()> abrir)
{
    campo.installEventFilter(new LookupKey(campo, teclaF1, std::move(abrir)));
}

void InstalarConsultaCuentas(platform::ui::Form& caller, platform::ui::MaskedEdit& field, int tipoConsulta,
                             bool disableCaller)
{
    InstalarTeclaConsulta(field, QEvent::KeyPress,
                          [origen = QPointer<platform::ui::Form>(&caller), &field, tipoConsulta, disableCaller] {
                              if (origen)
                                  AbrirConsultaCuentas(*origen, field, tipoConsulta, disableCaller);
                          });
}
