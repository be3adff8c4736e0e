#include "Globales.h"

QString IdUsuario;
QString ContaFormatoCuentas;
int ContaLargoCuentas = 0;
