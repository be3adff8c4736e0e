// Migration 11: the class of each account type, which says in which section of
// the financial statements its accounts stand: 'A' assets, 'P' liabilities,
// 'K' equity, 'I' income, 'C' costs, 'G' expenses. A type without a class
// stays out of the statements (they refuse to run while such an account has
// posted figures). Types named as the usual classes are classified here.

#include "companydb/Migrations.h"

namespace companydb::schema {

const char* const kFinancieros11 = R"sql(
ALTER TABLE ContaTiposCuentas ADD COLUMN Clase TEXT CHECK (Clase IN ('A', 'P', 'K', 'I', 'C', 'G'));
UPDATE ContaTiposCuentas SET Clase = CASE lower(trim(TipoCuenta))
    WHEN 'activo' THEN 'A' WHEN 'activos' THEN 'A'
    WHEN 'pasivo' THEN 'P' WHEN 'pasivos' THEN 'P'
    WHEN 'patrimonio' THEN 'K' WHEN 'capital' THEN 'K'
    WHEN 'ingresos' THEN 'I' WHEN 'ingreso' THEN 'I'
    WHEN 'costos' THEN 'C' WHEN 'costo' THEN 'C'
    WHEN 'gastos' THEN 'G' WHEN 'gasto' THEN 'G'
    END;
)sql";

} // namespace companydb::schema
