// A confirmed answer survives a kill, through the question window: a child
// program logs in, takes the test and answers by key events for ever, printing
// an answer only once the key that confirmed it has been handled; it is killed
// at a random moment. Every printed answer must then be in its row, and the next
// child, resuming the attempt, must show each stored answer on screen.
// VTS_QKILL_ROUNDS_SQLITE and VTS_QKILL_ROUNDS_SERVER set the rounds.
#include "tests/support/ChildPipe.h"
#include "tests/Rizode/QuestionWindowFixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <fcntl.h>
#include <map>
#include <poll.h>
#include <random>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

// The parent test runs this same program again as a child, restricted to the child test, and
// passes the database settings through the environment. The child reports over a pipe: first a
// "shown" line for each question, then "ready", then a "question option" line for each confirmed
// answer. The parent waits for "ready", kills the child after a random delay, drains the pipe and
// compares the lines with the detail rows. The rows left by one round are what the next child must
// show, so all rounds work on one attempt and their order matters.
extern char** environ;

namespace {

using namespace vts::test;

constexpr int kQuestions = 6;
// The pipe has its own descriptor, since outputs 1 and 2 go to the log and would mix test
// framework text into the lines.
constexpr int kLineFd = 3;

// An unset, non-numeric, zero or negative variable gives the default: 8 rounds on SQLite, 3 on the
// other engines.
int rounds(DbEngine e)
{
    const char* name = e == DbEngine::SQLite ? "VTS_QKILL_ROUNDS_SQLITE" : "VTS_QKILL_ROUNDS_SERVER";
    const int n = qEnvironmentVariableIntValue(name);
    return n > 0 ? n : (e == DbEngine::SQLite ? 8 : 3);
}

// Uses write directly, without a buffer, so a line is in the pipe when the call returns and a
// later kill can't take it back. A short or failed write ends the child with status 3, which the
// parent sees as a failed round.
void printLine(const QByteArray& line)
{
    const QByteArray l = line + '\n';
    if (::write(kLineFd, l.constData(), size_t(l.size())) != l.size())
        _exit(3);
}

// ---- the child ----

TEST(QuestionKillChild, AnswersByKeysForEver)
{
    // In a normal run of the whole program this test is skipped; without the check its endless
    // loop would never let the run finish.
    if (qEnvironmentVariable("VTS_QKILL_CHILD") != QLatin1String("1"))
        GTEST_SKIP() << "run by QuestionKill";
    CDAC_ADO_Params params;
    params.setLDBType(qEnvironmentVariableIntValue("VTS_QKILL_TYPE"));
    params.setSPath(qEnvironmentVariable("VTS_QKILL_PATH"));
    params.setSDBName(qEnvironmentVariable("VTS_QKILL_DB"));
    params.setSDBNameMedia(qEnvironmentVariable("VTS_QKILL_DB_MEDIA"));
    params.setSDBNameQB(qEnvironmentVariable("VTS_QKILL_DB_QB"));
    params.setSDBNameEssay(qEnvironmentVariable("VTS_QKILL_DB_ESSAY"));
    params.setSDBServer(qEnvironmentVariable("VTS_QKILL_SERVER"));
    params.setSDBPort(qEnvironmentVariable("VTS_QKILL_PORT"));
    params.setSDBUserName(qEnvironmentVariable("VTS_QKILL_USER"));
    params.setSDBPassword(qEnvironmentVariable("VTS_QKILL_PASSWORD"));
    QTemporaryDir program;
    modRegistry::CreateKey(modRegistry::SuiteKey(), modRegistry::Hive::LocalMachine);
    modRegistry::SetHKLMValue(modRegistry::SuiteKey(), QStringLiteral("myPath"), program.path(), modRegistry::REG_SZ);
    modRegistry::SetHKLMValue(modRegistry::SuiteKey(), QStringLiteral("Computer Name"), QStringLiteral("DESK-9"), modRegistry::REG_SZ);
    // Dialogs return 0 at once instead of running modally, as nobody is there to close them in the
    // child.
    rizode::DialogRunner() = [](QDialog&) { return 0; };
    // The process id makes the session's name differ from one child to the next.
    rizode::CSession& s = rizode::CreateSession(QStringLiteral("vts-qkill-%1").arg(::getpid()));
    s.params = &params;
    s.makeForms = [] { return std::make_unique<rizode::RizodeFormManager>(); };
    if (!s.StartUp())
        _exit(4);
    s.vldb()->setLogLevel(-1);
    rizode::frmLogin& login = *rizode::Forms().LoginForm();
    login.findChild<QLineEdit*>(QStringLiteral("txtUserName"))->setText(QStringLiteral("kim"));
    login.findChild<QLineEdit*>(QStringLiteral("txtPassword"))->setText(QStringLiteral("pw"));
    prompts().onUnexpected = [](const QString&) {};
    login.executeOK_Click();
    // Queued before chooseTest, so that the reply is ready when the question comes up.
    prompts().answer(vb::vbYes, QStringLiteral("Are you sure you want to take the test"));
    rizode::frmMain& main = *rizode::Forms().MainForm();
    main.chooseTest();
    rizode::frmQuestions& w = *rizode::Forms().QuestionsForm();
    // Steps through the pages before the questions, five at most, and stops early if the main
    // window goes away. The check below turns a window that never opened into exit status 5.
    for (int page = 0; page < 5 && !w.isVisible() && main.isVisible(); ++page)
        main.btnOKInform_Click();
    if (!w.isVisible())
        _exit(5);
    w.activateWindow();
    QTest::qWaitForWindowActive(&w, 5000);
    // What the resumed attempt shows of each question.
    for (int q = 1; q <= kQuestions; ++q) {
        s.currQuestion = int16_t(q);
        w.goQ(false);
        // -1 stands for no option chosen, the same value storedAnswers gives for an empty row, so
        // the parent can compare the two directly.
        int shown = -1;
        for (int i = 0; i < 4; ++i)
            if (w.oAnswer[i]->isChecked())
                shown = i;
        printLine(QByteArray("shown ") + QByteArray::number(q) + ' ' + QByteArray::number(shown));
    }
    // Back to the first question, because the loop above ended on the last one.
    s.currQuestion = 1;
    w.goQ(false);
    printLine("ready");
    bool forward = true;
    for (int seq = 0;; ++seq) {
        const int q = s.currQuestion;
        // The process id shifts the sequence between children, so a new child need not repeat the
        // old answers. With process id 1001 and seq 0 this is 1001 % 4 = 1, which presses B.
        const int option = (seq + ::getpid()) % 4;
        QTest::keyClick(w.rtbQuestion, Qt::Key(Qt::Key_A + option));
        // Turns round at the ends and keeps its direction between them: 1, 2, 3, 4, 5, 6, 5 and so
        // on back to 1. Each key press therefore has a neighbour to move to.
        if (q == kQuestions)
            forward = false;
        else if (q == 1)
            forward = true;
        // Alt with an arrow leaves the question, and leaving it is what confirms the answer.
        QTest::keyClick(w.rtbQuestion, forward ? Qt::Key_Right : Qt::Key_Left, Qt::AltModifier);
        // Printed only once the key that confirmed it was handled and the window moved on.
        if (s.currQuestion == q || rizode::AttemptLists().item(1, q).field(rizode::AttemptQuestion::takerAnswer) != QString::number(option))
            _exit(6);
        printLine(QByteArray::number(q) + ' ' + QByteArray::number(option));
    }
}

// ---- the parent ----

class QuestionKill : public QuestionWindowTest {
protected:
    // What the parent has read from one child. last keeps the newest option for each question,
    // while saves counts every confirmed answer, including repeated visits to a question.
    struct Printed {
        std::map<int, int> last, shown;
        int lastQuestion = 0;
        int saves = 0;
        bool ready = false;
        bool failed = false;
        int status = 0;
    };

    // Takes whole lines off the front of pending and leaves an unfinished tail for the next read.
    // "3 2" sets last[3] to 2 and "shown 3 2" sets shown[3] to 2; a line of another form marks the
    // round as failed.
    void readLines(QByteArray& pending, Printed& p)
    {
        qsizetype nl;
        while ((nl = pending.indexOf('\n')) >= 0) {
            const QList<QByteArray> parts = pending.left(nl).split(' ');
            pending.remove(0, nl + 1);
            if (parts.value(0) == "ready") {
                p.ready = true;
            } else if (parts.value(0) == "shown" && parts.size() == 3) {
                p.shown[parts[1].toInt()] = parts[2].toInt();
            } else if (parts.size() == 2) {
                p.last[parts[0].toInt()] = parts[1].toInt();
                p.lastQuestion = parts[0].toInt();
                ++p.saves;
            } else {
                p.failed = true;
            }
        }
    }

    // Copies the parent's own environment and adds the settings the child test reads. The fixture
    // fills them in, so the child opens the database the parent checks.
    std::vector<QByteArray> childEnvironment()
    {
        CDAC_ADO_Params prm;
        fillParams(prm);
        std::vector<QByteArray> env;
        for (char** e = environ; *e; ++e)
            env.emplace_back(*e);
        auto add = [&env](const char* k, const QString& v) { env.push_back(QByteArray(k) + '=' + v.toLocal8Bit()); };
        add("VTS_QKILL_CHILD", QStringLiteral("1"));
        add("VTS_QKILL_TYPE", QString::number(prm.lDBType()));
        add("VTS_QKILL_PATH", prm.sPath());
        add("VTS_QKILL_DB", prm.sDBName());
        add("VTS_QKILL_DB_MEDIA", prm.sDBNameMedia());
        add("VTS_QKILL_DB_QB", prm.sDBNameQB());
        add("VTS_QKILL_DB_ESSAY", prm.sDBNameEssay());
        add("VTS_QKILL_SERVER", prm.sDBServer());
        add("VTS_QKILL_PORT", prm.sDBPort());
        add("VTS_QKILL_USER", prm.sDBUserName());
        add("VTS_QKILL_PASSWORD", prm.sDBPassword());
        add("QT_QPA_PLATFORM", QStringLiteral("offscreen"));
        return env;
    }

    // Runs one child from start to kill. The round counts as good only if the child became ready
    // and died by a signal; a child that ended by itself, with any exit status, is a failure.
    Printed killRound(std::mt19937& rng)
    {
        Printed p;
        int fds[2];
        if (pipe(fds) != 0) {
            p.failed = true;
            return p;
        }
        // Environment and arguments are built before the fork, so that the new process has only
        // plain system calls left to make before execve. envp holds pointers into env, so env must
        // stay unchanged until then.
        std::vector<QByteArray> env = childEnvironment();
        std::vector<char*> envp;
        for (QByteArray& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        QByteArray self = QFile::symLinkTarget(QStringLiteral("/proc/self/exe")).toLocal8Bit();
        QByteArray filter("--gtest_filter=QuestionKillChild.*");
        char* argv[] = {self.data(), filter.data(), nullptr};
        const pid_t pid = fork();
        if (pid == 0) {
            ::dup2(fds[1], kLineFd);
            // Truncated at each start, so the log shown on a failure is that of the failed round.
            const int null = ::open(m_childLog.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(null, 1);
            ::dup2(null, 2);
            ::execve(self.constData(), argv, envp.data());
            // Reached only if execve failed; _exit skips the cleanup of the parent's copied state.
            _exit(127);
        }
        // The parent must drop its copy of the write end, or the pipe would never report its end
        // after the child dies.
        close(fds[1]);
        QByteArray pending;
        auto readSome = [&](int timeoutMs) {
            if (!vts::test::readFromChild(fds[0], pending, timeoutMs))
                return false;
            readLines(pending, p);
            return true;
        };
        QElapsedTimer waited;
        waited.start();
        int status = 0;
        bool reaped = false;
        // Waits for "ready" up to the common limit. A child that exits during start-up is noticed
        // here and reaped, and must not be killed or waited for again.
        while (!p.ready && waited.elapsed() < vts::test::waitLimitMs())
            if (!readSome(100) && waitpid(pid, &status, WNOHANG) == pid) {
                reaped = true;
                break;
            }
        // The delay counts from "ready", not from the start, so the kill falls among the answers
        // and not in the login. 0 is allowed and may give a round without any confirmed answer.
        const int killAfterMs = std::uniform_int_distribution<int>(0, 400)(rng);
        QElapsedTimer running;
        running.start();
        while (p.ready && running.elapsed() < killAfterMs)
            readSome(int(killAfterMs - running.elapsed()) + 1);
        if (!reaped) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        // Bytes written before the kill stay in the pipe, and those lines were promised answers,
        // so they are read before the pipe is closed.
        while (readSome(0)) {
        }
        close(fds[0]);
        // An exit status stays positive or zero and a signal becomes negative: SIGKILL gives -9.
        p.status = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
        if (!p.ready || !WIFSIGNALED(status))
            p.failed = true;
        return p;
    }
    QByteArray m_childLog = QDir(data.path()).filePath(QStringLiteral("child.log")).toLocal8Bit();

    // Reads the option stored for each question of the section, with de_id as the key. Null and
    // empty text both become -1, so an unanswered question still has an entry.
    std::map<int, int> storedAnswers()
    {
        std::map<int, int> rows;
        RecordsetPtr rs = db().RunSQLReturnRS(
            QStringLiteral("select de_id, de_answerrtf from detail where section_id = %1").arg(sectionIds[0]), 0, 1, 1);
        for (; !rs->Eof(); rs->MoveNext()) {
            const QString a = rs->value(1).isNull() ? QString() : rs->value(1).toString();
            rows[rs->value(0).toInt()] = a.isEmpty() ? -1 : a.toInt();
        }
        rs->Close();
        return rows;
    }
};

TEST_P(QuestionKill, EveryConfirmedAnswerSurvivesAKillAndComesBackOnScreen)
{
    QList<QuestionDef> qs;
    for (int q = 0; q < kQuestions; ++q)
        qs << QuestionDef{QStringLiteral("Multiple Choice"), {QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("A3"), QStringLiteral("A4")},
                          QStringLiteral("0"), {}};
    // The children run on the real clock.
    vb::setClock(nullptr);
    // The start is moved to the present together with the clock, because the child processes can't
    // see a clock set in this one.
    start = QDateTime::currentDateTime();
    makeTest({qs});
    // A fixed seed gives the same series of delays in every run, though where a kill lands still
    // depends on the machine's speed.
    std::mt19937 rng(20261);
    // Empty in the first round, so nothing is compared with the screen until one kill has
    // happened.
    std::map<int, int> expected;   // what the last kill left in the rows
    int saves = 0;
    const int n = rounds(GetParam());
    for (int round = 0; round < n; ++round) {
        const Printed p = killRound(rng);
        ASSERT_FALSE(p.failed) << "round " << round << ", child status " << p.status << ":\n" << [this] {
            QFile f(QString::fromLocal8Bit(m_childLog));
            return f.open(QIODevice::ReadOnly) ? f.readAll().right(3000).toStdString() : std::string();
        }();
        saves += p.saves;
        // The resumed attempt showed what the rows held after the previous kill.
        for (const auto& [q, answer] : expected)
            EXPECT_EQ(p.shown.count(q) ? p.shown.at(q) : -2, answer) << "round " << round << ": question " << q;
        const std::map<int, int> rows = storedAnswers();
        ASSERT_EQ(int(rows.size()), kQuestions) << "round " << round;
        // The question the child went on to may hold a save the kill cut off before its line.
        for (const auto& [q, answer] : p.last) {
            // After the line "3 2" the child is on 2 or 4 and may already have saved a newer
            // answer there. For those neighbours only the presence of an answer can be required;
            // question 3 and those further away must hold exactly the printed option.
            if (std::abs(q - p.lastQuestion) == 1)
                EXPECT_GE(rows.at(q), 0) << "round " << round << ": question " << q;
            else
                EXPECT_EQ(rows.at(q), answer) << "round " << round << ": question " << q;
        }
        // Taken from the rows and not from the printed lines, so a save whose line was cut off is
        // also expected on the next screen.
        expected = rows;
        // The taker deletes the lock the kill left behind.
        db().RunSQL(QStringLiteral("delete from locks"));
    }
    std::cout << n << " kills, " << saves << " answers confirmed by keys and found\n";
    // Guards against a run in which each kill came before the first answer, which would have
    // proved nothing.
    EXPECT_GT(saves, 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, QuestionKill, VTS_ALL_DB_ENGINES);

} // namespace
