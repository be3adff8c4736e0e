#pragma once

// Every statement as the database receives it, passwords included: the
// statement log masks them, so a test of the whole text sent reads it here.
#include "platform/db/Driver.h"

#include <QStringList>

#include <memory>
#include <mutex>

namespace testing_support {

// Records while it exists: it installs itself as the driver factory, in front
// of the real drivers, and removes itself when it goes.
class ReceivedStatements {
public:
    ReceivedStatements()
    {
        platform::db::setDriverFactory([state = state_](const QString& connection, int timeout) {
            return std::make_shared<Recording>(platform::db::openDriver(connection, timeout), state);
        });
    }
    ~ReceivedStatements() { platform::db::setDriverFactory({}); }
    ReceivedStatements(const ReceivedStatements&) = delete;
    ReceivedStatements& operator=(const ReceivedStatements&) = delete;

    // Oldest first; only those beginning with the prefix when one is given.
    QStringList texts(const QString& prefix = QString()) const
    {
        const std::lock_guard lock(state_->mutex);
        QStringList out;
        for (const QString& s : state_->texts)
            if (s.startsWith(prefix))
                out << s;
        return out;
    }
    void clear()
    {
        const std::lock_guard lock(state_->mutex);
        state_->texts.clear();
    }

private:
    struct State {
        std::mutex mutex;
        QStringList texts;
    };
    struct Recording final : platform::db::Driver {
        Recording(std::shared_ptr<platform::db::Driver> inner, std::shared_ptr<State> state)
            : inner_(std::move(inner)), state_(std::move(state))
        {
        }
        platform::db::Answer execute(const QString& statement) override
        {
            {
                const std::lock_guard lock(state_->mutex);
                state_->texts << statement;
            }
            return inner_->execute(statement);
        }
        bool reusable() const override { return inner_->reusable(); }
        std::shared_ptr<platform::db::Driver> inner_;
        std::shared_ptr<State> state_;
    };

    std::shared_ptr<State> state_ = std::make_shared<State>();
};

} // namespace testing_support
