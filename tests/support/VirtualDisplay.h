#pragma once

// A private X display with a real window manager, for what only a window
// manager does: stacking, the close box, titles as the desktop shows them.
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <memory>

#include <csignal>
#include <sys/prctl.h>

namespace testing_support {

class VirtualDisplay {
public:
    // Starts Xvfb on a free display and openbox on it; error() tells why when
    // either could not be started, in the servers' own words.
    VirtualDisplay()
    {
        for (const char* tool : {"Xvfb", "openbox", "xdotool", "xprop"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
                error_ = QStringLiteral("%1 is not installed (scripts/install-deps.sh installs it)").arg(tool);
                return;
            }
        if (!home_.isValid()) {
            error_ = QStringLiteral("no temporary folder for the display: ") + home_.errorString();
            return;
        }
        // Output goes to files: a pipe nobody reads would stop a server once
        // it is full, and the files are what an error quotes.
        // -noreset: by default the server resets when its last client leaves
        // and drops whoever is connecting at that moment; each look below is
        // such a client, so an openbox connecting as one ends was dropped
        // ("cannot open display") one start in a few dozen under load.
        server_ = startServer(QStringLiteral("Xvfb"),
                              {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-noreset"), QStringLiteral("-screen"),
                               QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        server_->setStandardErrorFile(log(QStringLiteral("Xvfb")));
        server_->start();
        // -displayfd: the server picks a free display and writes its number
        // once it accepts connections.
        const QDeadlineTimer serverDeadline(kStartBudgetMs);
        QByteArray number;
        while (!number.contains('\n') && !serverDeadline.hasExpired()) {
            if (server_->waitForReadyRead(50))
                number += server_->readAllStandardOutput();
            else if (ended(*server_))
                break;
        }
        number = number.trimmed();
        bool numeric = false;
        number.toUInt(&numeric);
        if (!numeric) {
            error_ = QStringLiteral("Xvfb gave no display number (it wrote \"%1\" on its display descriptor): %2")
                         .arg(QString::fromLatin1(number), account(*server_, QStringLiteral("Xvfb")));
            return;
        }
        display_ = QStringLiteral(":") + QString::fromLatin1(number);

        wm_ = startServer(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        QProcessEnvironment wmEnvironment = environment();
        // Its log and configuration in this display's own folder, not in the
        // home folder every other openbox on the machine shares.
        wmEnvironment.insert(QStringLiteral("XDG_CACHE_HOME"), home_.filePath(QStringLiteral("cache")));
        wmEnvironment.insert(QStringLiteral("XDG_CONFIG_HOME"), home_.filePath(QStringLiteral("config")));
        wm_->setProcessEnvironment(wmEnvironment);
        wm_->setProcessChannelMode(QProcess::MergedChannels);
        wm_->setStandardOutputFile(log(QStringLiteral("openbox")));
        wm_->start();
        if (!wm_->waitForStarted(kStartBudgetMs)) {
            error_ = QStringLiteral("openbox did not start: ") + wm_->errorString();
            return;
        }
        // The window manager is ready once it announces itself on the root
        // window. A look that gets no answer (the server is grabbed) is bounded
        // by what is left of the budget, and an ended openbox or Xvfb ends the
        // wait at once.
        const QDeadlineTimer wmDeadline(kStartBudgetMs);
        QElapsedTimer clock;
        clock.start();
        int looks = 0;
        qint64 longestLook = 0;
        QString lastAnswer;
        for (;;) {
            QElapsedTimer look;
            look.start();
            QProcess xprop;
            xprop.setProcessEnvironment(environment());
            xprop.setProcessChannelMode(QProcess::MergedChannels);
            xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
            bool answered = false;
            bool gone = false;
            for (;;) {
                answered = xprop.waitForFinished(100) || xprop.state() == QProcess::NotRunning;
                gone = ended(*wm_) || ended(*server_);
                if (answered || gone || wmDeadline.hasExpired())
                    break;
            }
            if (!answered) {
                xprop.kill();
                xprop.waitForFinished();
            }
            ++looks;
            longestLook = qMax(longestLook, look.elapsed());
            if (!answered)
                lastAnswer = QStringLiteral("no answer in %1 ms").arg(look.elapsed());
            else if (xprop.error() == QProcess::FailedToStart)
                lastAnswer = xprop.errorString();
            else
                lastAnswer = QString::fromLocal8Bit(xprop.readAll()).trimmed();
            if (lastAnswer.contains(QStringLiteral("window id")))
                return;
            if (gone || wmDeadline.hasExpired()) {
                error_ = QStringLiteral("openbox did not take display %1 %2: %3 looks at the root window in %4 ms, the "
                                        "longest %5 ms, the last answered \"%6\"; %7; %8")
                             .arg(display_, gone ? QStringLiteral("before it or Xvfb ended")
                                                 : QStringLiteral("in %1 s").arg(kStartBudgetMs / 1000))
                             .arg(looks)
                             .arg(clock.elapsed())
                             .arg(longestLook)
                             .arg(lastAnswer, account(*wm_, QStringLiteral("openbox")), account(*server_, QStringLiteral("Xvfb")));
                return;
            }
            QThread::msleep(20);
        }
    }

    ~VirtualDisplay()
    {
        for (auto* p : {wm_.get(), server_.get()})
            if (p && p->state() != QProcess::NotRunning) {
                p->terminate();
                if (!p->waitForFinished(5000))
                    p->kill();
                p->waitForFinished(5000);
            }
    }

    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool ok() const { return error_.isEmpty(); }
    const QString& error() const { return error_; }
    const QString& display() const { return display_; }

    // The system environment with DISPLAY set to this display.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display_);
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        if (env.contains(QStringLiteral("ASAN_OPTIONS")))
            env.insert(QStringLiteral("ASAN_OPTIONS"), sanitizerOptionsForX(env.value(QStringLiteral("ASAN_OPTIONS"))));
        return env;
    }

    // The keyboard library of the X platform hands strndup a buffer of exactly
    // n characters without an end mark, which the strict string checks take
    // for an overflow: off for programs that talk to an X server.
    static QString sanitizerOptionsForX(QString options)
    {
        return options.replace(QStringLiteral("strict_string_checks=1"), QStringLiteral("strict_string_checks=0"));
    }

    // Runs an X tool (xdotool, xprop) on this display; its output.
    QString tool(const QString& program, const QStringList& args) const
    {
        QProcess p;
        p.setProcessEnvironment(environment());
        p.start(program, args);
        if (!p.waitForFinished(10000)) {
            p.kill();
            p.waitForFinished();
            return {};
        }
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    // Client windows from the bottom of the stack to its top, as the window
    // manager keeps them.
    QList<unsigned long> stacking() const
    {
        const QString out = tool(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
        QList<unsigned long> ids;
        const qsizetype hash = out.indexOf(QLatin1Char('#'));
        if (hash < 0)
            return ids;
        for (const QString& part : out.mid(hash + 1).split(QLatin1Char(','), Qt::SkipEmptyParts))
            ids << part.trimmed().toULong(nullptr, 16);
        return ids;
    }

    // The window that a window belongs to (WM_TRANSIENT_FOR), 0 for none.
    unsigned long transientFor(unsigned long window) const
    {
        const QString out =
            tool(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window), QStringLiteral("WM_TRANSIENT_FOR")});
        const qsizetype hash = out.indexOf(QLatin1Char('#'));
        return hash < 0 ? 0 : out.mid(hash + 1).trimmed().toULong(nullptr, 16);
    }

    // The title the window manager shows for a window.
    QString title(unsigned long window) const
    {
        QString name = tool(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), QString::number(window)});
        if (name.endsWith(QLatin1Char('\n')))
            name.chop(1);
        return name;
    }

    // Windows whose title matches the regular expression.
    QList<unsigned long> find(const QString& titlePattern) const
    {
        QList<unsigned long> ids;
        const QString out =
            tool(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--name"), titlePattern});
        for (const QString& line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            ids << line.trimmed().toULong();
        return ids;
    }

private:
    // How long Xvfb may take to give its display, and openbox to take it.
    static constexpr int kStartBudgetMs = 30000;

    // A server of this display: it ends with the test program, even when
    // that is killed.
    static std::unique_ptr<QProcess> startServer(const QString& program, const QStringList& args)
    {
        auto p = std::make_unique<QProcess>();
        p->setProgram(program);
        p->setArguments(args);
        p->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        return p;
    }

    QString log(const QString& program) const { return home_.filePath(program + QStringLiteral(".log")); }

    static bool ended(QProcess& p) { return p.state() == QProcess::NotRunning || p.waitForFinished(0); }

    // Whether a server still runs, how it ended, and what it wrote.
    QString account(QProcess& p, const QString& program) const
    {
        QString out;
        if (!ended(p))
            out = program + QStringLiteral(" is running");
        else if (p.exitStatus() == QProcess::CrashExit)
            out = program + QStringLiteral(" was ended by signal %1").arg(p.exitCode());
        else
            out = program + QStringLiteral(" ended with exit status %1").arg(p.exitCode());
        QFile file(log(program));
        QString words = file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()).trimmed() : QString();
        if (words.size() > 2000)
            words = QStringLiteral("...") + words.right(2000);
        return out + (words.isEmpty() ? QStringLiteral(" and wrote nothing") : QStringLiteral(" and wrote \"%1\"").arg(words));
    }

    QTemporaryDir home_;
    QString error_;
    QString display_;
    std::unique_ptr<QProcess> server_;
    std::unique_ptr<QProcess> wm_;
};

} // namespace testing_support
