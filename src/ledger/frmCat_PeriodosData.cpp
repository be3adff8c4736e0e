/*
 * Creates a fiscal period from its first and last month and year plus a description. Both month
 * drop-downs list the Meses table, and each keeps its chosen IdMes in its own Tag. Saving checks
 * the input, runs option '01', and reads an Error column and, when present, IdPeriodo from the
 * result. On success the period form's list is refilled and pointed at the new period before this
 * form unloads.
 */
#include "frmCat_PeriodosData.h"

#include "Catalogos.h"
#include "frmCat_PeriodosContables.h"

#include "shell/FuncionesDB.h"

#include "platform/ui/Keys.h"

#include <QGridLayout>
#include <QLabel>

using namespace platform::ui;
using platform::db::DbError;
using platform::db::Recordset;
using platform::db::numberValue;
using platform::db::textValue;

frmCat_PeriodosData::frmCat_PeriodosData()
{
    setWindowTitle(QStringLiteral("Nuevo Periodo Contable"));
    resize(440, 170);
    auto* layout = new QGridLayout(this);
    MesInicia = new MultiCombo(this);
    MesFinaliza = new MultiCombo(this);
    AnoInicia = new QLineEdit(this);
    AnoFinaliza = new QLineEdit(this);
    // Each year field is limited to four characters, and its keys pass through SoloEnteros.
    for (QLineEdit* ano : {AnoInicia, AnoFinaliza}) {
        ano->setMaxLength(4);
        ano->setMaximumWidth(70);
        installKeyFilter(ano, [](QWidget*, int& KeyAscii) { SoloEnteros(KeyAscii); });
        installSelectOnFocus(ano);
    }
    for (MultiCombo* mes : {MesInicia, MesFinaliza}) {
        mes->setMinimumWidth(150);
        // The month is read only from Tag. Tag changes only when a real row is chosen; a row of -1
        // leaves the previous value.
        connect(mes, &MultiCombo::rowChanged, this, [mes](int row) {
            if (row >= 0)
                mes->Tag = mes->columnText(1);
        });
    }
    Descripcion = new QLineEdit(this);
    Descripcion->setMaxLength(50);
    installSelectOnFocus(Descripcion);
    btActualizar = new QPushButton(QStringLiteral("Grabar"), this);
    btRegresar = new QPushButton(QStringLiteral("Salir"), this);

    layout->addWidget(new QLabel(QStringLiteral("Inicia:"), this), 0, 0);
    layout->addWidget(MesInicia, 0, 1);
    layout->addWidget(AnoInicia, 0, 2);
    layout->addWidget(new QLabel(QStringLiteral("Finaliza:"), this), 1, 0);
    layout->addWidget(MesFinaliza, 1, 1);
    layout->addWidget(AnoFinaliza, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("Descripción:"), this), 2, 0);
    layout->addWidget(Descripcion, 2, 1, 1, 2);
    layout->addLayout(buttonRow({btActualizar, btRegresar}), 3, 0, 1, 3);
    layout->setColumnStretch(1, 1);

    connect(btActualizar, &QPushButton::clicked, this, &frmCat_PeriodosData::btActualizar_Click);
    connect(btRegresar, &QPushButton::clicked, this, &frmCat_PeriodosData::btRegresar_Click);
}

void frmCat_PeriodosData::Form_Load()
{
    // One query fills both drop-downs, ordered by IdMes, so the rows follow the month number. A
    // database error is shown and the form stays open.
    const QString meses = QStringLiteral("Select IdMes, LargoEsp From Meses Order By IdMes");
    try {
        LlenarCombo(*MesInicia, QStringLiteral("LargoEsp"), QStringLiteral("IdMes"), meses, false, QString(), QString());
        LlenarCombo(*MesFinaliza, QStringLiteral("LargoEsp"), QStringLiteral("IdMes"), meses, false, QString(),
                    QString());
    } catch (const DbError& e) {
        MsgError(e.message());
    }
}

void frmCat_PeriodosData::btActualizar_Click()
{
    const double MI = ValorNumerico(MesInicia->Tag);
    const double MF = ValorNumerico(MesFinaliza->Tag);
    const double AI = ValorNumerico(AnoInicia->text());
    const double AF = ValorNumerico(AnoFinaliza->text());
    QString refusal;
    // The first rule broken sets the only message. The span rule counts months across a year
    // change as MF + 13 - MI. From month 3 to month 2 of the next year gives 2 + 13 - 3 = 12,
    // which is accepted. From month 3 to month 3 of the next year gives 13, which is refused, and
    // any two-year gap is refused. The description needs at least 4 characters.
    if (MI == 0)
        refusal = QStringLiteral("Debe seleccionar un mes inicial");
    else if (MF == 0)
        refusal = QStringLiteral("Debe seleccionar un mes final");
    else if (AI == 0 || AnoInicia->text().size() != 4)
        refusal = QStringLiteral("Debe ingresar un año inicial");
    else if (AF == 0 || AnoFinaliza->text().size() != 4)
        refusal = QStringLiteral("Debe ingresar un año final");
    else if (AI > AF)
        refusal = QStringLiteral("El año final debe ser mayor o igual al inicial");
    else if (AF == AI && MI > MF)
        refusal = QStringLiteral("El mes final debe ser mayor o igual al mes inicial");
    else if (AF - AI > 1 || (AF - AI == 1 && MF + 13 - MI > 12))
        refusal = QStringLiteral("El periodo contable debe ser de 1 a 12 meses maximo");
    else if (Descripcion->text().size() < 4)
        refusal = QStringLiteral("La descripcion es obligatoria");
    if (!refusal.isEmpty()) {
        MsgError(refusal);
        return;
    }
    QString error;
    QString nuevo;
    try {
        // The months are sent as the numbers read from Tag, and the years as the typed text.
        const QString sql = QStringLiteral("Exec juvSetContaPeriodos @Opcion = '01'") + QStringLiteral(",@Descripcion='")
            + textValue(Descripcion->text()) + QStringLiteral("'") + QStringLiteral(",@MesInicia=") + numberValue(MI)
            + QStringLiteral(",@MesFinaliza=") + numberValue(MF) + QStringLiteral(",@AnoInicia=")
            + numberValue(AnoInicia->text()) + QStringLiteral(",@AnoFinaliza=") + numberValue(AnoFinaliza->text())
            + QStringLiteral(",@IdUsuario='") + textValue(IdUsuario) + QStringLiteral("'");
        // Only the current row of the result is read. A non-empty Error column is the procedure's
        // own refusal.
        ConSentencia(sql, [&](Recordset& rs) {
            error = TextoCampo(rs, QStringLiteral("Error"));
            // Servers that do not give the new period's id leave the month grid empty.
            if (rs.columns().contains(QStringLiteral("IdPeriodo"), Qt::CaseInsensitive))
                nuevo = TextoCampo(rs, QStringLiteral("IdPeriodo"));
            return 0;
        });
    } catch (const DbError& e) {
        MsgError(e.message());
        return;
    }
    // A refusal from the procedure is shown like a database error, and the form stays open with
    // its values.
    if (!error.isEmpty()) {
        MsgError(error);
        return;
    }
    // The period form's list is refilled first, and only then is the new code searched for in it.
    if (isLoaded<frmCat_PeriodosContables>()) {
        frmCat_PeriodosContables& periodos = form<frmCat_PeriodosContables>();
        periodos.GetPeriodosEnc();
        periodos.SeleccionarPeriodo(nuevo);
    }
    Unload();
}

void frmCat_PeriodosData::btRegresar_Click() { Unload(); }

// Control returns to the period form only if it is loaded.
void frmCat_PeriodosData::Form_Unload(bool& /*Cancel*/)
{
    if (isLoaded<frmCat_PeriodosContables>())
        returnTo(&form<frmCat_PeriodosContables>());
}
