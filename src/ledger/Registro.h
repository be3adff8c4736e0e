#pragma once

// Puts the ledger's forms into the menu's dispatch.
void RegistrarFormulariosContabilidad();

// Each area's own registrations (its files define them).
void RegistrarCuentas();
void RegistrarCatalogos();
void RegistrarDiario();
