#pragma once

#include <QStringView>

#include <vector>

namespace companydb {

// A code column that plain statements compare with a quoted text
// ("Where IdUsuario='ana'") and the column holding its folded key (foldKey).
struct KeyColumn {
    const char* column;
    const char* key;
};

// A table that the client's plain statements name. Only these tables can be read
// by a plain statement, and only the listed columns written.
struct PlainTable {
    const char* name;
    std::vector<KeyColumn> keys;
    std::vector<const char*> updatable;
};

// Every table a plain statement may name (DESIGN.md). An area that creates one
// of them fills in its key columns here.
const std::vector<PlainTable>& plainTables();
// The table of that name without regard to case, or null.
const PlainTable* findPlainTable(QStringView name);

} // namespace companydb
