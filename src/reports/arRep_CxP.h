#pragma once

#include "platform/reportkit/Report.h"

// What the two payables layouts share: the report header (logo, company and
// the four lines the form writes), the page set-up, the banded rows and the
// grand total of `Saldo` in the report footer. Landscape, 15120 twips wide.
class arRep_CxP : public platform::reportkit::Report {
public:
    static constexpr int kAncho = 15120;

    void ActiveReport_ReportStart() override;
    void Detail_BeforePrint() override;

    platform::reportkit::Section* ReportHeader;
    platform::reportkit::Section* Detail = nullptr;
    platform::reportkit::Section* PageFooter = nullptr;
    platform::reportkit::Section* ReportFooter = nullptr;
    platform::reportkit::Image* LogCorp;
    platform::reportkit::Label* NomCorp;
    platform::reportkit::Label* lLinea1;
    platform::reportkit::Label* lLinea2;
    platform::reportkit::Label* lLinea3;
    platform::reportkit::Label* lLinea4;
    platform::reportkit::Field* SaldoTotal = nullptr;
    platform::reportkit::DataControl* dcRepo;

protected:
    // Adds the report header; the layout adds its own bands after it.
    arRep_CxP();
    // The detail band, white in the layout.
    platform::reportkit::Section* agregarDetalle(int alto);
    // A sum of `Saldo` ("#,##0.00", bold) at `izquierda`, `ancho` wide,
    // between a rule above and one below.
    static platform::reportkit::Field* saldoEntreLineas(platform::reportkit::Section& band, const QString& nombre,
                                                        int izquierda, int ancho);
    // The page footer and the report footer with the grand total, last.
    void terminar(int izquierdaSaldo, int anchoSaldo);
};
