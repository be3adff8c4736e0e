#pragma once

#include "Report.h"

#include <functional>
#include <memory>

namespace platform::reportkit {

// A control that prints another layout inline. When the band holding it
// prints (a band that flows down the page: a page header or footer holding
// one prints none of it), the child runs on its own data control (or the rows it was given)
// and its flowing bands (report header, group headers and footers, details,
// report footer; never its page header or footer) are placed one under the
// other from the control's top, at the control's left. A child band that
// does not fit goes on to the parent's next page, with the parent's page
// footer and header around the break. What follows the band prints under
// the child's last band. The items keep their control and band names, each
// prefixed with the sub-report's name and a dot ("SubReport1.Bodega").
class SubReport : public Control {
public:
    SubReport(Section& section, QString name, const QRect& box);

    // The child layout, owned here; none prints nothing.
    std::unique_ptr<reportkit::Report> Object;
    // Rows to run the child on instead of its data control's statement.
    std::function<platform::db::Recordset()> Rows;
};

namespace detail {

// What the engine lends a sub-report while it lays out the band holding it.
struct InlineTarget {
    Document& document;
    int left;                        // the printable area's left edge on the paper
    std::function<int()> limit;      // the lowest y a band may reach on this page
    std::function<int()> newPage;    // ends the page and begins the next; the y to go on at
};

// Runs the child of `sub` and places its bands from `y` down; returns the y
// under the last one. A failed statement of the child throws DbError.
int layOutSubReport(SubReport& sub, int y, const InlineTarget& target);

} // namespace detail

} // namespace platform::reportkit
