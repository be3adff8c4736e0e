#pragma once

// What posting a journal entry means, for every writer that posts one (the
// entry form's '07', the inventory posting): the same rules and numbering.

#include "companydb/Procedures.h"

#include <QString>

#include <cstdint>

namespace companydb::procs {

// Why the entry cannot post: user and right, type, date, lines (accounts that
// take lines, the dimensions they ask for and the organisation map, the line
// limit), balance, the company's posted totals, an open month. Empty when it
// can.
QString motivoRechazo(const Context& c, std::int64_t id, const QString& usuario);

// Posts an entry motivoRechazo accepted: its printed number is the next of its
// type in its year.
void asentar(const Context& c, std::int64_t id, const QString& usuario);

} // namespace companydb::procs
