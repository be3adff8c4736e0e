#pragma once

#include "OpcionesMenu.h"
#include "platform/ui/Forms.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStatusBar>
#include <QTreeWidget>

// The main window after the login: option groups, options, search and favourites.
class frmMenu : public platform::ui::Form {
    Q_OBJECT
public:
    frmMenu();

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(bool& Cancel) override;

    void CargarMenu();
    void CargarOpciones(const QString& IdPadre);
    void BuscarOpciones();

    void lvMenu_Click();
    void lvOpciones_MouseDown(int button, const QPoint& position);
    void lvOpciones_Click();
    void mnFav_Click(int Index);
    void Consulta_KeyPress(int KeyAscii);

    // Panels 1 to 3 of the status bar: user, connection, version.
    void SBMain_Panel(int panel, const QString& text);
    QString SBMain_PanelText(int panel) const;

    QLabel* pLogo;
    QLabel* lEmpresa;
    QTreeWidget* lvMenu;     // column 0 group code, 1 name
    QTreeWidget* lvOpciones; // column 0 IdTabla, 1 option code, 2 name
    QLineEdit* Consulta;
    QStatusBar* SBMain;
    QMenu* mnMain;
    QAction* mnFav[2];

    int Boton = 0;
    QPoint PosicionBoton;

private:
    void llenarOpciones(const QString& statement);
    void actualizarReloj();
    bool eventFilter(QObject* watched, QEvent* event) override;

    QLabel* panels_[5];
};
