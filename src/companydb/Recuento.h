#pragma once

// The balances a company keeps as entries post, held against a full recount
// of its posted lines: what a test checks after any mix of postings and what a
// user runs on a file to know whether its balances can be trusted.

#include <QStringList>

struct sqlite3;

namespace companydb {

// The company's posted totals, the balances per account and month, per
// account and day and per account, month and cost centre, and the date every
// posted line carries (none on a draft's lines), each compared with a recount
// of the posted lines. One Spanish text per disagreement (what, how many rows,
// the first of them); empty when everything agrees. Throws Error when the file
// cannot be read.
QStringList saldosDistintosDelRecuento(sqlite3* db);

} // namespace companydb
