#pragma once

#include "platform/reportkit/ExactSum.h"
#include "platform/reportkit/Report.h"

// The general ledger of one account: its opening balance, each journal line
// with the running balance, and on each further page the balance carried
// over. A new layout for each run.
class arMayor : public platform::reportkit::Report {
public:
    arMayor();

    void ActiveReport_ReportStart() override;
    void ghCuenta_Format();
    void ghCuenta_BeforePrint();
    void Detail_Format() override;
    void Detail_BeforePrint() override;
    void gfCuenta_BeforePrint();

    platform::reportkit::Section* ReportHeader;
    platform::reportkit::Section* ghCuenta;
    platform::reportkit::Section* Detail;
    platform::reportkit::Section* gfCuenta;
    platform::reportkit::Section* PageFooter;
    platform::reportkit::Image* LogCorp;
    platform::reportkit::Label* NomCorp;
    platform::reportkit::Label* lReporte;
    platform::reportkit::Label* lRango;
    platform::reportkit::Label* lOtros;
    platform::reportkit::Field* fCuenta;
    platform::reportkit::Field* Cuenta;
    platform::reportkit::Label* lbxSaldo;
    platform::reportkit::Field* fSaldo;
    platform::reportkit::Field* IdDiario;
    platform::reportkit::Field* Numero;
    platform::reportkit::Field* TipoPartida;
    platform::reportkit::Field* Fecha;
    platform::reportkit::Field* CentroDeCosto;
    platform::reportkit::Field* Detalle;
    platform::reportkit::Field* fDebe;
    platform::reportkit::Field* fHaber;
    platform::reportkit::Label* lSaldo;
    platform::reportkit::DataControl* dcRepo;

private:
    // Set until an account's first header has printed.
    bool nuevaCuenta_ = true;
    // The account's balance after the last line printed, summed exactly from
    // the values the rows deliver.
    platform::reportkit::ExactSum saldo_;
};
