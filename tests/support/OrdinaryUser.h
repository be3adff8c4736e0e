#pragma once

// Checks that need a process that honours file permissions, as a user's does.
#include <QString>
#include <QStringList>

#include <functional>

#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

// Runs a check with an ordinary user's rights and returns what went wrong
// (empty when nothing). Root ignores file permissions, so as root the check
// runs in a child process as "nobody", which first gets the given paths.
inline QString asOrdinaryUser(const QStringList& paths, const std::function<QString()>& check)
{
    if (::geteuid() != 0)
        return check();
    constexpr uid_t nobody = 65534;
    for (const QString& p : paths) {
        if (::chown(p.toLocal8Bit().constData(), nobody, nobody) != 0)
            return QStringLiteral("cannot hand %1 to nobody").arg(p);
    }
    int channel[2];
    if (::pipe(channel) != 0)
        return QStringLiteral("no pipe");
    const pid_t child = ::fork();
    if (child < 0)
        return QStringLiteral("no fork");
    if (child == 0) {
        ::close(channel[0]);
        const QByteArray failure = ::setgid(nobody) != 0 || ::setuid(nobody) != 0
            ? QByteArrayLiteral("cannot become nobody")
            : check().toUtf8();
        const ssize_t written = ::write(channel[1], failure.constData(), size_t(failure.size()));
        ::_exit(written == failure.size() ? 0 : 1);
    }
    ::close(channel[1]);
    QByteArray failure;
    char buffer[256];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        failure.append(buffer, n);
    ::close(channel[0]);
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        failure += " (the child did not end normally)";
    return QString::fromUtf8(failure);
}


} // namespace testing_support
