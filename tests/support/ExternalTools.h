#pragma once
// Other programs that check or make the suite's files: run to their end, and
// LibreOffice converting files with a profile of its own.
#include <QByteArray>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace vts::test {

// Runs a program to its end; its standard output.
inline QByteArray run(const QString& program, const QStringList& args, int* exitCode = nullptr)
{
    const QString exe = QStandardPaths::findExecutable(program);
    EXPECT_FALSE(exe.isEmpty()) << program.toStdString() << " is installed by scripts/install-deps";
    if (exe.isEmpty())
        return QByteArray();
    QProcess p;
    p.start(exe, args);
    if (!p.waitForFinished(240000)) {
        p.kill();
        p.waitForFinished(5000);
        ADD_FAILURE() << program.toStdString() << " did not finish";
        return QByteArray();
    }
    if (exitCode)
        *exitCode = p.exitCode();
    else
        EXPECT_EQ(p.exitCode(), 0) << program.toStdString() << ": " << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput();
}

// LibreOffice converts the files into outDir in one run (inFilter: how it reads them, "" its own guess).
inline void libreOffice(const QString& format, const QStringList& files, const QString& outDir, const QString& inFilter = QString())
{
    QTemporaryDir profile;
    QStringList args{"-env:UserInstallation=" + QString::fromLatin1(QUrl::fromLocalFile(profile.path()).toEncoded()), "--headless", "--norestore"};
    if (!inFilter.isEmpty())
        args << "--infilter=" + inFilter;
    run(QStringLiteral("soffice"), args + QStringList{"--convert-to", format, "--outdir", outDir} + files);
}

} // namespace vts::test
