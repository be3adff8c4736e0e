#pragma once

#include "platform/ui/Forms.h"
#include "platform/ui/Grid.h"

#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

// Branches, cost centres and sections, each on a tab with add, edit and
// delete, and on the fourth tab the organisation map that combines them.
class frmCat_Sucursales : public platform::ui::Form {
    Q_OBJECT
public:
    frmCat_Sucursales();

    void Form_Load() override;
    void Form_Unload(bool& Cancel) override;

    // Reload one catalogue grid each.
    void GetCatSucursales();
    void GetCatCCo();
    void GetCatSecciones();
    // Refill one level of the map each (and the levels under it).
    void GetOG01();
    void GetOG02();
    void GetOG03();

    void ssTab1_Click(int PreviousTab);
    void cSucursalAdd_Click();
    void cSucursalEdit_Click();
    void cSucursalDelete_Click();
    void cCCoAdd_Click();
    void cCCoEdit_Click();
    void cCCoDelete_Click();
    void cXAdd_Click();
    void cXEdit_Click();
    void cXDelete_Click();
    void MapaAdd_Click(int Index);
    void MapaDel_Click(int Index);
    void lvSucursales_Click();
    void lvCCO_Click();

    // The code of the selected row of a map list; empty when it has none.
    static QString CodigoSeleccionado(const QTreeWidget* lista);
    // Selects the row of that code (the first row when it is not listed) and
    // refills the levels under it.

    QTabWidget* ssTab1;
    platform::ui::Grid* vsSucursales;
    platform::ui::Grid* vsCCO;
    platform::ui::Grid* vsX;
    QPushButton* cSucursalAdd;
    QPushButton* cSucursalEdit;
    QPushButton* cSucursalDelete;
    QPushButton* cCCoAdd;
    QPushButton* cCCoEdit;
    QPushButton* cCCoDelete;
    QPushButton* cXAdd;
    QPushButton* cXEdit;
    QPushButton* cXDelete;
    QTreeWidget* lvSucursales;
    QTreeWidget* lvCCO;
    QTreeWidget* lvSecciones;
    QPushButton* MapaAdd[3];
    QPushButton* MapaDel[3];

private:
    bool eventFilter(QObject* watched, QEvent* event) override;

    struct Clase;
    static const Clase& clase(char letra);
    void cargarGrid(const Clase& c);
    void agregar(const Clase& c);
    void editar(const Clase& c);
    void eliminar(const Clase& c);
    platform::ui::Grid* grid(const Clase& c) const;
    QTreeWidget* lista(int Index) const;
    void llenarLista(int Index, const QString& sql);

    int tabActual_ = 0;
    // The current row of the map list when the mouse was pressed on it.
    const QTreeWidgetItem* actualAlPulsar_ = nullptr;
};
