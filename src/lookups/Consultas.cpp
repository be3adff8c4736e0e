#include "Consultas.h"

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

namespace {

class AccountLookupKey final : public QObject {
public:
    AccountLookupKey(platform::ui::Form& caller, platform::ui::MaskedEdit& field, int tipo, bool disable)
        : QObject(&field), caller_(&caller), field_(&field), tipo_(tipo), disable_(disable)
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != field_)
            return false;
        const bool f1 = event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1;
        if (!f1 && event->type() != QEvent::MouseButtonDblClick)
            return false;
        if (caller_ && field_)
            AbrirConsultaCuentas(*caller_, *field_, tipo_, disable_);
        return true;
    }

private:
    QPointer<platform::ui::Form> caller_;
    QPointer<platform::ui::MaskedEdit> field_;
    int tipo_;
    bool disable_;
};

} // namespace

void InstalarConsultaCuentas(platform::ui::Form& caller, platform::ui::MaskedEdit& field, int tipoConsulta,
                             bool disableCaller)
{
    field.installEventFilter(new AccountLookupKey(caller, field, tipoConsulta, disableCaller));
}
