#pragma once

#include "platform/reportkit/Report.h"

// The balance of accounts: every account with its balance at the server's
// date, summary accounts in bold. A new layout for each run.
class arBalance : public platform::reportkit::Report {
public:
    arBalance();

    void ActiveReport_ReportStart() override;
    void Detail_BeforePrint() override;

    platform::reportkit::Section* PageHeader;
    platform::reportkit::Section* Detail;
    platform::reportkit::Section* PageFooter;
    platform::reportkit::Image* LogCorp;
    platform::reportkit::Label* NomCorp;
    platform::reportkit::Label* lReporte;
    platform::reportkit::Label* lRango;
    platform::reportkit::Field* IdCuenta;
    platform::reportkit::Field* Cuenta;
    platform::reportkit::Field* Saldo;
    platform::reportkit::Field* Suma;
    platform::reportkit::DataControl* dcRepo;
};

// Prints the balance of accounts ("Exec juvGetContaCuentas @Opcion='08'") on a
// new layout with its own preview. A failure is shown with MsgError and false
// is returned.
bool ImprimirBalanceSaldos();
