#pragma once

// A private X display with a real window manager, for what only a window
// manager does: stacking, the close box, titles as the desktop shows them.
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QThread>

#include <memory>

namespace testing_support {

class VirtualDisplay {
public:
    // Starts Xvfb on a free display and openbox on it; error() tells why when
    // either could not be started.
    VirtualDisplay()
    {
        for (const char* tool : {"Xvfb", "openbox", "xdotool", "xprop"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
                error_ = QStringLiteral("%1 is not installed (scripts/install-deps.sh installs it)").arg(tool);
                return;
            }
        server_ = std::make_unique<QProcess>();
        // -displayfd: the server picks a free display and writes its number.
        server_->start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                                QStringLiteral("0"), QStringLiteral("1024x768x24"),
                                                QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        QByteArray number;
        while (!number.contains('\n') && server_->waitForReadyRead(10000))
            number += server_->readAllStandardOutput();
        if (!number.contains('\n')) {
            error_ = QStringLiteral("Xvfb did not start: ") + QString::fromLocal8Bit(server_->readAllStandardError());
            return;
        }
        display_ = QStringLiteral(":") + QString::fromLatin1(number.trimmed());

        wm_ = std::make_unique<QProcess>();
        wm_->setProcessEnvironment(environment());
        wm_->start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        if (!wm_->waitForStarted(10000)) {
            error_ = QStringLiteral("openbox did not start");
            return;
        }
        // The window manager is ready once it announces itself on the root window.
        QElapsedTimer clock;
        clock.start();
        while (!tool(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                    .contains(QStringLiteral("window id"))) {
            if (clock.elapsed() > 10000 || wm_->state() != QProcess::Running) {
                error_ = QStringLiteral("openbox did not take the display");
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
    QString error_;
    QString display_;
    std::unique_ptr<QProcess> server_;
    std::unique_ptr<QProcess> wm_;
};

} // namespace testing_support
