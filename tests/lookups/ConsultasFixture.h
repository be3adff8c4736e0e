#pragma once

// A caller with every kind of target the list and grid lookups write into,
// wired to the hand-over, over a fresh demo company.
#include "../shell/ShellFixture.h"

#include "lookups/Consultas.h"
#include "lookups/zConsultas.h"
#include "lookups/zConsultas2.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QStyleOption>
#include <QWindow>
#include <QVBoxLayout>

class frmLlamadorConsulta : public platform::ui::Form {
public:
    frmLlamadorConsulta()
    {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(Otro = new QLineEdit(this));
        layout->addWidget(Codigo = new QLineEdit(this));
        layout->addWidget(Descripcion = new QLineEdit(this));
        layout->addWidget(Etiqueta1 = new QLabel(this));
        layout->addWidget(Etiqueta2 = new QLabel(this));
        layout->addWidget(Fecha1 = new QDateEdit(this));
        layout->addWidget(Fecha2 = new QDateEdit(this));
        Tag = QStringLiteral("1");
    }
    QLineEdit* Otro; // a field that is no target
    QLineEdit* Codigo;
    QLineEdit* Descripcion;
    QLabel* Etiqueta1;
    QLabel* Etiqueta2;
    QDateEdit* Fecha1;
    QDateEdit* Fecha2;
};

// A second caller, for a lookup taken over while open.
class frmOtroLlamadorConsulta : public frmLlamadorConsulta {};

class LookupTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        CadenaConexion = ArmarCadenaConexion(company);
        IdUsuario = QStringLiteral("contador");
        caller = &platform::ui::form<frmLlamadorConsulta>();
        resetLookup();
    }

    // Between the cases of a table: no lookup open, the hand-over pointing at
    // the caller, its targets empty.
    void resetLookup()
    {
        for (platform::ui::Form* f : platform::ui::loadedForms())
            if (qobject_cast<zConsultas*>(f) || qobject_cast<zConsultas2*>(f))
                f->close();
        CargaInmediata = false;
        ConsultaSQL.clear();
        dialogs.clear();
        for (QLineEdit* e : {caller->Otro, caller->Codigo, caller->Descripcion}) {
            e->clear();
            AsignarTag(e, QString());
        }
        caller->Etiqueta1->clear();
        caller->Etiqueta2->clear();
        AsignarTag(caller->Etiqueta2, QString());
        caller->setEnabled(true);
        // Each case shows for itself whether the focus came back by keyboard.
        caller->setAttribute(Qt::WA_KeyboardFocusChange, false);
        platform::ui::FormOrigen = caller;
        ControlRetorno = caller->Codigo;
        ControlRetorno2 = caller->Descripcion;
        EtiquetaRetorno1 = caller->Etiqueta1;
        EtiquetaRetorno2 = caller->Etiqueta2;
        FechaRetorno1 = caller->Fecha1;
        FechaRetorno2 = caller->Fecha2;
    }
    void TearDown() override
    {
        CargaInmediata = false; // it carries over: no test may leave it set
        ShellTest::TearDown();
    }

    // The focus came back as the keyboard moves it: the field draws its focus frame.
    static bool showsFocusFrame(QWidget* field)
    {
        QStyleOption option;
        option.initFrom(field);
        return option.state & QStyle::State_KeyboardFocusChange;
    }

    // The lookup is a transient window of its visible caller, kept above it.
    static bool isAboveItsCaller(platform::ui::Form& lookup, platform::ui::Form& caller)
    {
        return lookup.windowHandle() && caller.windowHandle()
            && lookup.windowHandle()->transientParent() == caller.windowHandle();
    }

    frmLlamadorConsulta* caller = nullptr;
};
