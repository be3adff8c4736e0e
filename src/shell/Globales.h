#pragma once

#include <QString>

// Session globals: written at login and session load, read everywhere.

// The user code exactly as typed at login.
extern QString IdUsuario;
// Display mask of account codes; "#" stands for one character of the code.
extern QString ContaFormatoCuentas;
// Number of characters of a full account code.
extern int ContaLargoCuentas;
