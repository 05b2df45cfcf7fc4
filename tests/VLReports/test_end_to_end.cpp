// The real programs end to end: Veltora's report node starts VLReports with its
// hand-off, a class is chosen in VLReports' tree, a test's row marked and the
// report exported to PDF through the Save dialog; the PDF is read back. Both
// programs run offscreen, driven through their controls by a small library
// loaded into them (driver/ProgramDriver.cpp).
#include "tests/VLReports/ReportsFixture.h"
#include "tests/support/TestEnv.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <csignal>

namespace {

class EndToEnd : public vts::test::ReportsDb {};

// Whether the process still runs (a zombie has ended; its reaper is not ours).
bool running(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray s = stat.readAll();
    const qsizetype close = s.lastIndexOf(')');
    return close > 0 && s.size() > close + 2 && s.at(close + 2) != 'Z';
}

QStringList logLines(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

TEST_P(EndToEnd, VeltorasReportNodeStartsVLReportsWhichExportsTheMarkedTestAsPdf)
{
    if (db.engine != vts::test::DbEngine::SQLite)
        GTEST_SKIP() << "the programs are registered on a local database here";
    // a second test of the class, taken by someone else: its row stays unmarked
    const int32_t other = [&] {
        sql(QStringLiteral("insert into tests (tst_name, tst_desc, tst_testtype) values ('Quiz Z', 'About Z', 0)"));
        return idOf(QStringLiteral("tests"), QStringLiteral("tst_id"), QStringLiteral("tst_name = 'Quiz Z'"));
    }();
    sql(QStringLiteral("insert into tests_classes (tst_id, cl_id) values (%1, %2)").arg(other).arg(c1));
    sql(QStringLiteral("insert into summary (ta_id, tst_id, cl_id, su_lastscore, su_q_bank_score, su_dateended) values (%1, %2, %3, 3, 4, %4)")
            .arg(t6).arg(other).arg(c1).arg(date(3)));

    const QString bin = programFolder();
    ASSERT_TRUE(registerLocalDatabase());

    QTemporaryDir out;
    const QString log = out.filePath(QStringLiteral("drive.log"));
    const QString pdf = out.filePath(QStringLiteral("class scores.pdf"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(VTS_PROGRAM_DRIVER));
    env.insert(QStringLiteral("VTS_DRIVE_LOG"), log);
    env.insert(QStringLiteral("VTS_DRIVE_USER"), QStringLiteral("admin"));
    env.insert(QStringLiteral("VTS_DRIVE_PASSWORD"), adminPassword());
    env.insert(QStringLiteral("VTS_DRIVE_CLASS"), QStringLiteral("C1"));
    env.insert(QStringLiteral("VTS_DRIVE_TEST"), QStringLiteral("X"));
    env.insert(QStringLiteral("VTS_DRIVE_PDF"), pdf);
    QProcess veltora;
    veltora.setProcessEnvironment(env);
    veltora.start(bin + QStringLiteral("/veltora"), {});
    ASSERT_TRUE(veltora.waitForStarted(vts::test::waitLimitMs()));

    // VLReports notes "written" once the file is whole, then closes its window
    QDeadlineTimer limit(3 * vts::test::waitLimitMs());
    auto done = [&] { return logLines(log).contains(QStringLiteral("vlreports: written")); };
    while (!done() && !limit.hasExpired() && veltora.state() == QProcess::Running)
        veltora.waitForFinished(100);
    const QStringList steps = logLines(log);
    // VLReports (started by Veltora, its id noted by the driver) ends by itself
    // once the driver closed its window; Veltora is ended here
    QDeadlineTimer closing(vts::test::waitLimitMs());
    for (const QString& line : steps)
        if (line.startsWith(QLatin1String("vlreports: pid "))) {
            const pid_t pid = pid_t(line.mid(15).toInt());
            while (running(pid) && !closing.hasExpired())
                veltora.waitForFinished(50);
            EXPECT_FALSE(running(pid)) << "VLReports did not end with its window";
            if (running(pid))
                ::kill(pid, SIGKILL);
        }
    veltora.kill();
    veltora.waitForFinished(vts::test::waitLimitMs());
    ASSERT_TRUE(done()) << steps.join(u'\n').toStdString() << "\n" << veltora.readAllStandardError().constData();

    const QStringList expected = {QStringLiteral("veltora: log in"), QStringLiteral("veltora: clicked Reports"),
                                  QStringLiteral("vlreports: main window of Veltora Reports"), QStringLiteral("vlreports: chose the class"),
                                  QStringLiteral("vlreports: export pdf"),
                                  QStringLiteral("vlreports: save dialog: Save to File | PDF [*.pdf] (*.pdf);All Files [*.*] (*.*)"),
                                  QStringLiteral("vlreports: written")};
    QStringList seen;
    for (const QString& line : steps)
        if (!line.contains(QLatin1String(": pid ")) && !line.contains(QLatin1String(": marked row")) && !line.contains(QLatin1String(": windows: ")))
            seen << line;
    EXPECT_EQ(seen.join(u'\n').toStdString(), expected.join(u'\n').toStdString()) << steps.join(u'\n').toStdString();

    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(vts::test::waitLimitMs()));
    const QString page = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(page.contains(QLatin1String("Able, Ann"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QLatin1String("Dunn, Dee"))) << page.toStdString();
    EXPECT_FALSE(page.contains(QLatin1String("Fox"))) << "the unmarked test's taker\n" << page.toStdString();
    EXPECT_FALSE(page.contains(QLatin1String("Able, Ann 5"))) << "the other class's attempt";
}

INSTANTIATE_TEST_SUITE_P(Engines, EndToEnd, VTS_ALL_DB_ENGINES);

} // namespace
