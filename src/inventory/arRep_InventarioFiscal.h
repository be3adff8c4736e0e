#pragma once

#include "platform/reportkit/Report.h"

#include <QPointer>

// The stock of the fiscal warehouses, a group per warehouse, with its cost in
// dollars and in local currency summed per warehouse and over all. Closing
// its preview brings the menu back.
class arRep_InventarioFiscal : public platform::reportkit::Report {
public:
    arRep_InventarioFiscal();

    void ActiveReport_ReportStart() override;

    // Shows the preview, which brings the menu back when the user closes it.
    void Mostrar();

    platform::reportkit::Section* PageHeader;
    platform::reportkit::Section* ghBodega;
    platform::reportkit::Section* Detail;
    platform::reportkit::Section* gfBodega;
    platform::reportkit::Section* ReportFooter;
    platform::reportkit::Section* PageFooter;
    platform::reportkit::Image* LogCorp;
    platform::reportkit::Label* NomCorp;
    platform::reportkit::Label* lReporte;
    platform::reportkit::Field* SumaUSBodega;
    platform::reportkit::Field* SumaLocalBodega;
    platform::reportkit::Field* SumaUS;
    platform::reportkit::Field* SumaLocal;
    platform::reportkit::DataControl* dcRepo;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QObject> vista_; // the preview whose closing brings the menu back
};
