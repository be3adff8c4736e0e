#pragma once

// The stock and cost ledger of the inventory (InvKardex): weighted moving
// average cost per presentation over the whole company. An entry adds its
// cost (or, without one, the average of its moment); an exit takes the
// average of its moment. Exact integers throughout: quantities and amounts in
// ten-thousandths, an exit's value rounded once, half away from zero, so that
// the last unit out takes exactly the value left.

#include <sqlite3.h>

#include <cstdint>

namespace companydb::costeo {

// Costs again every presentation whose movements changed since the last
// costing, from the first date that changed (the list the triggers keep in
// InvCosteoPendiente), and empties that list. Runs inside the caller's write
// transaction. Throws Error, naming the movement, when an exit takes more
// than the company holds of the presentation at its moment.
void costearPendientes(sqlite3* db);

// n / d rounded half away from zero; d > 0.
std::int64_t dividir(__int128 n, __int128 d);

} // namespace companydb::costeo
