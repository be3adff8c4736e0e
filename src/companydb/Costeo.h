#pragma once

// The stock and cost ledger of the inventory (InvKardex): weighted moving
// average cost per presentation over the whole company. An entry adds its
// cost; without one, the value its paired exit took (the other half of a
// transfer: an earlier exit of the same date, quantity and reference), else
// the average of its moment, else - no stock - the catalogue cost. An exit
// takes the average of its moment. Exact integers throughout: quantities and
// amounts in ten-thousandths, an exit's value rounded once, half away from
// zero, so that the last unit out takes exactly the value left.
//
// What the books cannot hold is refused, naming the movement: a line past
// kMaxLineAmount units, unit cost or value; a presentation's stock or value
// past kMaxTotalAmount. So no sum of inventory values can overflow.

#include "companydb/Sqlite.h"

#include <QString>

#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <map>

namespace companydb::costeo {

// Presentations that could not be costed, each with the reason, which names
// the movement at fault. Such a presentation stays waiting to be costed again.
using Fallas = std::map<std::int64_t, QString>;

// Costs again every presentation whose movements changed since the last
// costing, from the first date that changed (the list the triggers keep in
// InvCosteoPendiente), inside the caller's write transaction. A presentation
// that cannot be costed (an exit beyond the stock of the company, of its
// warehouse or batch; a movement of a type that does not exist; a figure
// past the limits) keeps its ledger as it was and is answered; the others
// are costed all the same.
Fallas costearLoPendiente(sqlite3* db);

// The same, all or nothing: throws Error with the first reason when any
// presentation cannot be costed.
void costearPendientes(sqlite3* db);

// Throws Error with the reason of the first failed presentation that
// `incluye` says a reading takes in; a reading of the others goes ahead.
void exigirCosteadas(const Fallas& fallas, const std::function<bool(std::int64_t)>& incluye);

// The same for the presentations a statement answers in its first column.
void exigirCosteadas(const Fallas& fallas, sql::Statement& presentaciones);

// n / d rounded half away from zero; d > 0; the quotient must fit.
std::int64_t dividir(__int128 n, __int128 d);

} // namespace companydb::costeo
