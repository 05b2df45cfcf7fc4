#pragma once
// An X server of a test's own (Xvfb on a free display number), and reading a
// child program's output line by line.
#include <QByteArray>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <unistd.h>

namespace vts::test {

// An X server on a display number of its own, gone with the object.
struct XServer {
    QProcess proc;
    QByteArray display;
    bool start()
    {
        const QString exe = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (exe.isEmpty())
            return false;
        for (int attempt = 0; attempt < 20; ++attempt) {
            const int n = 200 + int((getpid() * 7 + attempt * 131) % 3000);
            if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) || QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
                continue;
            proc.start(exe, {QStringLiteral(":%1").arg(n), QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-screen"),
                             QStringLiteral("0"), QStringLiteral("640x480x24")});
            proc.waitForStarted(30000);
            QDeadlineTimer up(30000);
            while (!up.hasExpired() && proc.state() == QProcess::Running && !QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
                proc.waitForFinished(50);
            if (proc.state() == QProcess::Running && QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n))) {
                display = ":" + QByteArray::number(n);
                return true;
            }
            proc.kill();
            proc.waitForFinished(10000);
        }
        return false;
    }
    // A child test program's environment on this server, with `childSwitch` set.
    QProcessEnvironment childEnvironment(const QString& childSwitch) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(childSwitch, QStringLiteral("1"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display));
        // Under the address sanitizer: the X keyboard library's strndup reads a
        // keymap name that is not terminated within its buffer, a read the
        // sanitizer reports in a library that is not ours.
        const QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
        env.insert(QStringLiteral("ASAN_OPTIONS"), (asan.isEmpty() ? QString() : asan + u':') + QStringLiteral("intercept_strndup=0"));
        return env;
    }
    ~XServer()
    {
        if (proc.state() == QProcess::Running) {
            proc.terminate();
            if (!proc.waitForFinished(10000))
                proc.kill();
            proc.waitForFinished(5000);
        }
    }
};

// The child's first line that starts with `prefix` (the test runner prints its own too).
inline QByteArray lineStarting(QProcess& p, const QByteArray& prefix, int ms)
{
    QDeadlineTimer until(ms);
    while (!until.hasExpired()) {
        while (p.canReadLine()) {
            const QByteArray line = p.readLine().trimmed();
            if (line.startsWith(prefix))
                return line;
        }
        if (p.state() == QProcess::NotRunning && !p.canReadLine())
            break;
        p.waitForReadyRead(100);
    }
    return QByteArray();
}

} // namespace vts::test
