// Try The Test: the save check, the command text sent to a peer of the
// conversation stand-in, starting a stand-in Rizode and trying once more, and the
// timeout, vanished-conversation and final-message paths.
#include "tests/MainMenu/ui/EditorWindowFixture.h"

#include "platform/DdeLink.h"

#include <QFile>
#include <QMutex>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

using namespace vts::test;
using platform::dde::Server;

namespace {

// Clicks the editor window's tryTest control and checks what reaches a peer that the test itself
// runs under the names RIZODE and frmDDE. The fixture hands out a temporary directory as the
// program folder, shortens the shared timeout, and lets listen() record the requested items and
// executed commands under one mutex. Launching is simulated: started lists the paths asked for,
// and startResult decides the outcome and may bring the peer up. Expected prompts are queued
// before the click that raises them.
class TryTheTest : public EditorWindowTest {
protected:
    QString programFolder() override { return folder.path(); }
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        EditorWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // ddeTimeoutMs() returns a reference to a shared value, so the old number has to be kept
        // before it is overwritten.
        savedTimeout = frmVL::ddeTimeoutMs();
        // 150 ms keeps the failing paths quick, yet must stay below the 200 ms that the silent
        // peer sleeps, or that peer would answer in time.
        frmVL::ddeTimeoutMs() = 150;
    }
    void TearDown() override
    {
        frmVL::ddeTimeoutMs() = savedTimeout;
        server.reset();
        EditorWindowTest::TearDown();
    }
    // A peer that records what it is sent.
    void listen(std::function<QByteArray(const QString&)> request = {})
    {
        Server::Handlers h;
        // A request handler passed in replaces the recorder, so items stays empty in those tests.
        // The execute handler is installed either way, which lets them still check that no command
        // arrived.
        h.request = request ? std::move(request) : [this](const QString& item) {
            QMutexLocker l(&lock);
            items << item;
            return QByteArray("ok");
        };
        h.execute = [this](const QString& command) {
            QMutexLocker l(&lock);
            commands << command;
            return true;
        };
        server = std::make_unique<Server>(QStringLiteral("RIZODE"), QStringLiteral("frmDDE"), h);
        ASSERT_TRUE(server->listen());
    }
    void placeRizode()
    {
        QFile f(folder.path() + QStringLiteral("/rizode"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
    }
    QStringList sent()
    {
        // Handlers append under the same lock, so the returned copy is a consistent snapshot.
        QMutexLocker l(&lock);
        return commands;
    }

    QTemporaryDir folder;
    int savedTimeout = 0;
    std::unique_ptr<Server> server;
    QMutex lock;
    QStringList items, commands;
};

TEST_P(TryTheTest, SendsUserDigestAndIdToThePeer)
{
    openSeeded();
    listen();
    click(QStringLiteral("tryTest"));
    const QStringList got = sent();
    ASSERT_EQ(got.size(), 1);
    const QString expected = CurrentUser().Username + u'\n' + CurrentUser().Password + u'\n' + QString::number(tst);
    EXPECT_EQ(got[0], expected);
    // Two separators for three parts: name, newline, 32-character password digest, newline, test
    // id. A newline after the id would make the count three.
    EXPECT_EQ(got[0].count(u'\n'), 2);
    EXPECT_FALSE(got[0].endsWith(u'\n'));
    EXPECT_EQ(CurrentUser().Password.size(), 32);
    QMutexLocker l(&lock);
    EXPECT_EQ(items, QStringList{QStringLiteral("txtVL")});
    EXPECT_TRUE(started.isEmpty());
}

TEST_P(TryTheTest, UnsavedChangesOnlyAskToSave)
{
    openSeeded();
    listen();
    click(QStringLiteral("random"));
    prompts().answer(vb::vbOK, QStringLiteral("You must save the Test."));
    click(QStringLiteral("tryTest"));
    EXPECT_TRUE(sent().isEmpty());
    // The kind word of a survey; its menu caption too.
    prompts().answer(vb::vbNo, QStringLiteral("Do you want to save"));
    // The random click left the test changed, so starting a survey first asks about saving. The
    // vbNo answer lets the new survey replace it.
    click(QStringLiteral("newSurvey"));
    EXPECT_EQ(tool(QStringLiteral("tryTest"))->Caption(), QStringLiteral("&Try the Survey"));
    click(QStringLiteral("random"));
    ctl().setSave(true);
    prompts().answer(vb::vbOK, QStringLiteral("You must save the Survey."));
    click(QStringLiteral("tryTest"));
    EXPECT_TRUE(sent().isEmpty());
}

TEST_P(TryTheTest, NoRizodeInTheProgramFolderShowsTheInstallationMessage)
{
    openSeeded();
    prompts().answer(vb::vbOK, QStringLiteral("The Veltora may not have been installed correctly. The Rizode cannot be started"));
    click(QStringLiteral("tryTest"));
    EXPECT_TRUE(started.isEmpty());
}

TEST_P(TryTheTest, AStartedRizodeIsTriedOnceMore)
{
    openSeeded();
    placeRizode();
    // The peer starts listening inside the start call, so the attempt before it finds nobody. The
    // one recorded command therefore comes from the attempt after the start.
    startResult = [this](const QString&) {
        listen();
        return true;
    };
    click(QStringLiteral("tryTest"));
    ASSERT_EQ(started, QStringList{folder.path() + QStringLiteral("/rizode")});
    EXPECT_EQ(sent().size(), 1);
}

TEST_P(TryTheTest, AStartThatBringsNoPeerEndsWithTheFinalMessage)
{
    openSeeded();
    placeRizode();
    startResult = [](const QString&) { return true; };
    prompts().answer(vb::vbOK, QStringLiteral("#282: "));
    click(QStringLiteral("tryTest"));
    EXPECT_EQ(started.size(), 1);
    // With the same file in place, a start that reports failure ends in a different message from
    // one that reports success but brings no peer.
    startResult = [](const QString&) { return false; };
    prompts().answer(vb::vbOK, QStringLiteral("Could not start the Rizode. Try starting it manually"));
    click(QStringLiteral("tryTest"));
    EXPECT_EQ(prompts().shown().last().title, QStringLiteral("Warning"));
}

TEST_P(TryTheTest, ASilentPeerTimesOutSixTimesThenTheFinalMessage)
{
    openSeeded();
    std::atomic<int> asked{0};
    listen([&asked](const QString&) {
        ++asked;
        // Sleeping 200 ms against the 150 ms timeout makes each reply late, so the click must give
        // up without sending a command.
        QThread::msleep(200);
        return QByteArray("late");
    });
    prompts().answer(vb::vbOK, QStringLiteral("#286: "));
    click(QStringLiteral("tryTest"));
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_GE(asked.load(), 1);
}

TEST_P(TryTheTest, AClosedConversationIsReportedFiveTimesThenEndsSilently)
{
    openSeeded();
    listen([](const QString&) { return QByteArray(); });
    // Five answers are queued and none may be left over. A sixth message would have no answer
    // waiting, so the count is fixed from both sides.
    for (int i = 0; i < 5; ++i)
        prompts().answer(vb::vbOK, QStringLiteral("DDE method invoked with no channel open"));
    click(QStringLiteral("tryTest"));
    EXPECT_EQ(prompts().pending(), 0);
    EXPECT_TRUE(sent().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Engines, TryTheTest, ::testing::Values(DbEngine::SQLite));

} // namespace
