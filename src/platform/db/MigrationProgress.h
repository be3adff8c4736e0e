#pragma once

#include <functional>

namespace platform::db {

// What the program shows while an older company file is brought up to date
// as the interface thread opens it (a handle opened on another thread reports
// nothing): `advanced` with how far it got (percent, the last call of a
// finished change 100), then `ended` once the opening is over, whether it
// worked or failed. Neither is called when the file needed no long change.
struct MigrationProgress {
    std::function<void(int percent)> advanced;
    std::function<void()> ended;
};

// Installs the hook; an empty one shows nothing.
void setMigrationProgress(MigrationProgress progress);

} // namespace platform::db
