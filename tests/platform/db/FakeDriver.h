#pragma once

#include "platform/db/Driver.h"
#include "platform/db/Error.h"

#include <QHash>

#include <memory>
#include <vector>

// A database double: answers scripted per statement text, records what it got.
struct FakeServer {
    struct Handle;

    QHash<QString, platform::db::Answer> answers;
    QHash<QString, QString> failures; // statement -> message
    bool brokenAfterFailure = false;
    qsizetype partSize = 0;           // > 0: answers stream in parts of this size
    QString refuseOpen;               // non-empty: opening fails with this message
    std::vector<QString> received;
    std::vector<std::pair<QString, int>> opened; // connection string, time-out
    std::vector<std::weak_ptr<Handle>> handles;

    struct Handle final : platform::db::Driver {
        explicit Handle(FakeServer& s) : server(s) {}
        platform::db::Answer execute(const QString& statement) override
        {
            server.received.push_back(statement);
            if (server.failures.contains(statement)) {
                broken = server.brokenAfterFailure;
                throw platform::db::DbError(server.failures.value(statement));
            }
            return server.answers.value(statement);
        }
        // With partSize set, a long answer is handed over in parts of that
        // size and the rows after the last whole part come back at the end.
        platform::db::Answer executeInParts(const QString& statement, platform::db::RowStream& stream) override
        {
            if (server.partSize <= 0)
                return execute(statement);
            platform::db::Answer answer = execute(statement);
            stream.columns(answer.columns);
            while (answer.rows.size() >= server.partSize) {
                stream.rows(answer.rows.mid(0, server.partSize));
                answer.rows.remove(0, server.partSize);
            }
            return answer;
        }
        bool reusable() const override { return !broken; }
        FakeServer& server;
        bool broken = false;
    };

    // Installs itself as the driver factory.
    void install()
    {
        platform::db::setDriverFactory([this](const QString& cs, int timeout) {
            opened.emplace_back(cs, timeout);
            if (!refuseOpen.isEmpty())
                throw platform::db::DbError(refuseOpen);
            auto h = std::make_shared<Handle>(*this);
            handles.push_back(h);
            return std::shared_ptr<platform::db::Driver>(h);
        });
    }
    static void uninstall() { platform::db::setDriverFactory({}); }
};
