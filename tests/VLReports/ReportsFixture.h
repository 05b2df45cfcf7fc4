/*
 * Builds a VLReports session on a freshly filled suite database, and on top of it a main window
 * for a chosen user. The first fixture fills the parameters, starts the session and inserts the
 * data through that session, keeping the new row ids in members for the tests to use. The second
 * adds loginAs, which sets the current user in the program values and then creates and loads the
 * window. Session and program values live outside the fixtures, so they are set up anew before a
 * test and put back after it. The window has to go before the session, and the session before the
 * parameters it was given.
 */
#pragma once
// A suite database per engine with VLReports' session on it and a small set of
// classes, users, tests and attempts whose counts tell the joins apart:
//   classes C1, C2 (both with attempts), C3 (no attempts, no tests)
//   tests X (C1, C2), Y (C1, never taken), S (a survey of C1)
//   takers T1 (top folder, C1 and C2), T2 (folder Null, C1), T3 (disabled, C1),
//          T4 (taker folder F1, C1), T5 (filed in an instructor folder), T6 (no class)
//   instructors I1 (member of C1), I0 (no class); proctor P (an administrator)
//   attempts: T1 X C1 7 of 8, T1 X C2 5 of 0, T2 X C1 6 of Null, T3 X C1 4 of 8,
//             T4 X C1 9 of 10 (a day later), T1 S C1 (the survey)
#include "VLReports/modMain.h"
#include "VLReports/ui/frmVLReports.h"
#include "platform/ui/CommandBar.h"
#include "platform/ui/TreeView.h"
#include "common/CDAC_ADO_Params.h"
#include "common/modRegistry.h"
#include "tests/support/SuiteDbFixture.h"
#include "tests/support/TestEnv.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QProcess>
#include <memory>

namespace vts::test {

// Tests on the session alone derive from this; its helpers reach the database through the session,
// so they work only after SetUp has created it.
class ReportsDb : public SuiteDbTest {
public:
    // The built program's folder, with its rtf texts.
    static QString programFolder() { return QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin")).absolutePath(); }

protected:
    void SetUp() override
    {
        SuiteDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        fillParams(params);
        // The key is created first, then the program folder is stored under it, both before the
        // session starts.
        modRegistry::CreateKey(modRegistry::SuiteKey(), modRegistry::Hive::LocalMachine);
        modRegistry::SetHKLMValue(modRegistry::SuiteKey(), QStringLiteral("myPath"), programFolder(), modRegistry::REG_SZ);
        // Program() returns a shared object, so values left by an earlier test are overwritten
        // with defaults here.
        vlreports::Program() = vlreports::ProgramValues();
        vlreports::NewSession(&params);
        // When the start fails, the assertion leaves SetUp at once and buildData does not run on a
        // session that is not ready.
        ASSERT_TRUE(vlreports::Session().StartUp());
        buildData();
    }
    void TearDown() override
    {
        // GoogleTest calls TearDown even when SetUp skipped or failed, so this also runs when no
        // session was made. The release comes before the base class finishes with the database.
        vlreports::ReleaseSession();
        vlreports::Program() = vlreports::ProgramValues();
        SuiteDbTest::TearDown();
    }
    // The real programs started by a test find this database (SQLite) and the program folder.
    testing::AssertionResult registerLocalDatabase()
    {
        QProcess reg;
        reg.start(programFolder() + QStringLiteral("/vts-createdb"), {QStringLiteral("--register-only"), QStringLiteral("--folder"), db.folder,
                                                                      QStringLiteral("--program-folder"), programFolder()});
        // False covers a program that could not start as well as one that ran past the limit; its
        // error output becomes the failure message.
        if (!reg.waitForFinished(vts::test::waitLimitMs()) || reg.exitCode() != 0)
            return testing::AssertionFailure() << reg.readAllStandardError().constData();
        return testing::AssertionSuccess();
    }
    VLDatabase& vl() { return *vlreports::Session().vldb(); }
    CDAC_ADO& ado() { return vl().Database(); }
    void sql(const QString& s) { vl().ExecuteSQL(s); }
    // The condition is pasted in as raw SQL and should match a single row, which is why the data
    // uses unique names and codes.
    int32_t idOf(const QString& table, const QString& column, const QString& where)
    {
        return vl().SelectSingletonField(column, table, where).toInt();
    }
    // Days fall in May 2010, so date(2) is 2 May at 10:00. The result goes into statements without
    // added quotes, so it must already be a complete literal for the engine.
    QString date(int day, int hour = 10) { return ado().EscapeDateDB(QDateTime(QDate(2010, 5, day), QTime(hour, 0))); }

    // Rows are inserted in order of dependence: classes, folders and users come before the links
    // and attempts that need their ids.
    void buildData()
    {
        const QString no = ado().EscapeBoolDB(false, true);
        const QString yes = ado().EscapeBoolDB(true, true);
        sql(QStringLiteral("update admin set sclassname = 'Class', stakername = 'Student', sclassesname = 'Classes', stakersname = 'Students'"));
        for (const char* c : {"C1", "C2", "C3"})
            sql(QStringLiteral("insert into classes (cl_code, cl_desc) values ('%1', 'Class %1')").arg(QLatin1String(c)));
        c1 = idOf(QStringLiteral("classes"), QStringLiteral("cl_id"), QStringLiteral("cl_code = 'C1'"));
        c2 = idOf(QStringLiteral("classes"), QStringLiteral("cl_id"), QStringLiteral("cl_code = 'C2'"));
        c3 = idOf(QStringLiteral("classes"), QStringLiteral("cl_id"), QStringLiteral("cl_code = 'C3'"));
        sql(QStringLiteral("insert into taker_hier (hier_name, parent_id, hier_type) values ('F1', 0, 3)"));
        f1 = idOf(QStringLiteral("taker_hier"), QStringLiteral("hier_id"), QStringLiteral("hier_name = 'F1'"));
        // Folder type 2 against F1's 3 matches the user types below, so T5, a type 3 user filed
        // here, sits in a folder of the other kind.
        sql(QStringLiteral("insert into taker_hier (hier_name, parent_id, hier_type) values ('F2', 0, 2)"));
        f2 = idOf(QStringLiteral("taker_hier"), QStringLiteral("hier_id"), QStringLiteral("hier_name = 'F2'"));
        // The name is quoted by the statement, but first, last and hier arrive as finished SQL, so
        // T2 gets real nulls rather than the text NULL. The disabled flag reaches ta_isdisabled;
        // ta_logindisabled is no for all users.
        auto user = [&](const QString& name, const QString& first, const QString& last, int type, const QString& hier, bool disabled) {
            sql(QStringLiteral("insert into takers (ta_username, ta_first, ta_last, ta_usertype, hier_id, ta_isdisabled, ta_logindisabled) "
                               "values ('%1', %2, %3, %4, %5, %6, %7)")
                    .arg(name, first, last)
                    .arg(type)
                    .arg(hier, disabled ? yes : no, no));
            return idOf(QStringLiteral("takers"), QStringLiteral("ta_id"), QStringLiteral("ta_username = '%1'").arg(name));
        };
        t1 = user(QStringLiteral("t1"), QStringLiteral("'Ann'"), QStringLiteral("'Able'"), 3, QStringLiteral("0"), false);
        t2 = user(QStringLiteral("t2"), QStringLiteral("NULL"), QStringLiteral("'Baker'"), 3, QStringLiteral("NULL"), false);
        t3 = user(QStringLiteral("t3"), QStringLiteral("'Cy'"), QStringLiteral("'Cole'"), 3, QStringLiteral("0"), true);
        t4 = user(QStringLiteral("t4"), QStringLiteral("'Dee'"), QStringLiteral("'Dunn'"), 3, QString::number(f1), false);
        t5 = user(QStringLiteral("t5"), QStringLiteral("'Eve'"), QStringLiteral("'Ek'"), 3, QString::number(f2), false);
        t6 = user(QStringLiteral("t6"), QStringLiteral("'Fay'"), QStringLiteral("'Fox'"), 3, QStringLiteral("0"), false);
        i1 = user(QStringLiteral("i1"), QStringLiteral("'Ida'"), QStringLiteral("'Inst'"), 2, QStringLiteral("0"), false);
        i0 = user(QStringLiteral("i0"), QStringLiteral("'Ivo'"), QStringLiteral("'None'"), 2, QStringLiteral("0"), false);
        proctor = user(QStringLiteral("p"), QStringLiteral("'Pat'"), QStringLiteral("'Proc'"), 1, QStringLiteral("0"), false);
        // T5 is in C1 without any attempt, which separates members from those who took a test. T6,
        // I0 and the proctor have no row here.
        for (auto [t, c] : {std::pair{t1, c1}, {t1, c2}, {t2, c1}, {t3, c1}, {t4, c1}, {t5, c1}, {i1, c1}})
            sql(QStringLiteral("insert into takers_classes (ta_id, cl_id) values (%1, %2)").arg(t).arg(c));
        auto test = [&](const QString& name, int type) {
            sql(QStringLiteral("insert into tests (tst_name, tst_desc, tst_testtype) values ('%1', 'About %1', %2)").arg(name).arg(type));
            return idOf(QStringLiteral("tests"), QStringLiteral("tst_id"), QStringLiteral("tst_name = '%1'").arg(name));
        };
        tx = test(QStringLiteral("X"), 0);
        ty = test(QStringLiteral("Y"), 0);
        ts = test(QStringLiteral("S"), 1);
        for (auto [t, c] : {std::pair{tx, c1}, {tx, c2}, {ty, c1}, {ts, c1}})
            sql(QStringLiteral("insert into tests_classes (tst_id, cl_id) values (%1, %2)").arg(t).arg(c));
        // Score and maximum are passed as SQL text so that a maximum can be NULL. The id is read
        // back as the highest su_id, which relies on ids rising with each insert.
        auto attempt = [&](int32_t taker, int32_t test, int32_t cls, const QString& score, const QString& max, int day) {
            sql(QStringLiteral("insert into summary (ta_id, tst_id, cl_id, su_lastscore, su_q_bank_score, su_dateended, su_proctor_id) "
                               "values (%1, %2, %3, %4, %5, %6, %7)")
                    .arg(taker).arg(test).arg(cls).arg(score, max, date(day)).arg(proctor));
            return idOf(QStringLiteral("summary"), QStringLiteral("max(su_id)"), QStringLiteral("1=1"));
        };
        // 7 of 8 is 87.5 percent, while the next two attempts, with maximum 0 and Null, have no
        // percentage at all.
        s1 = attempt(t1, tx, c1, QStringLiteral("7"), QStringLiteral("8"), 1);
        attempt(t1, tx, c2, QStringLiteral("5"), QStringLiteral("0"), 1);
        const int32_t s2 = attempt(t2, tx, c1, QStringLiteral("6"), QStringLiteral("NULL"), 1);
        const int32_t s3 = attempt(t3, tx, c1, QStringLiteral("4"), QStringLiteral("8"), 1);
        const int32_t s4 = attempt(t4, tx, c1, QStringLiteral("9"), QStringLiteral("10"), 2);
        attempt(t1, ts, c1, QStringLiteral("0"), QStringLiteral("0"), 1);
        // Feedback: one question of X in one section; comments on four answers.
        sql(QStringLiteral("insert into sections (tst_id, section_name, section_num) values (%1, 'Part A', 1)").arg(tx));
        sec = idOf(QStringLiteral("sections"), QStringLiteral("section_id"), QStringLiteral("section_name = 'Part A'"));
        // The number 501 is fixed because the detail rows below carry the same value in de_id.
        sql(QStringLiteral("insert into vl_questions (q_number, tst_id, section_id, q_text) values (501, %1, %2, 'What is two?')").arg(tx).arg(sec));
        // Valid RTF with formatting but no visible text, unlike the next one, which reads "Too
        // hard."
        const QString empty = ado().EscapeSQL(QStringLiteral("{\\rtf1\\fs24 }"));
        const QString real = ado().EscapeSQL(QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 Too \\b hard\\b0 .}"));
        // Four forms of comment: real text, RTF without text, an empty string and NULL. Just the
        // first has something to show.
        const QList<std::pair<int32_t, QString>> comments = {{s1, QStringLiteral("'") + real + u'\''},
                                                             {s2, QStringLiteral("'") + empty + u'\''},
                                                             {s3, QStringLiteral("''")},
                                                             {s4, QStringLiteral("NULL")}};
        // The comment is filled in last, so nothing inside it can be taken for a placeholder.
        for (const auto& [attemptId, comment] : comments)
            sql(QStringLiteral("insert into detail (de_id, su_id, section_id, de_question_order, de_feedbackrtf) values (501, %1, %2, 1, %3)")
                    .arg(attemptId).arg(sec).arg(comment));
    }

    // The session is given this object's address, so it must outlive the session; TearDown
    // releases that first.
    CDAC_ADO_Params params;
    // Ids stay 0 until buildData has read them back.
    int32_t c1 = 0, c2 = 0, c3 = 0, f1 = 0, f2 = 0;
    int32_t t1 = 0, t2 = 0, t3 = 0, t4 = 0, t5 = 0, t6 = 0, i1 = 0, i0 = 0, proctor = 0;
    int32_t tx = 0, ty = 0, ts = 0, s1 = 0, sec = 0;
};

// The main window on that database, for the logged-in user.
class ReportsWindowDb : public ReportsDb {
protected:
    // The window works on the session, so it is destroyed before the base class releases it.
    void TearDown() override
    {
        w.reset();
        ReportsDb::TearDown();
    }
    // May be called again within a test to change user: the old window goes first, and the new one
    // is built after the user's id, type and name are in place.
    void loginAs(int32_t id, int type)
    {
        w.reset();
        vlreports::Program().CurrentUserID = id;
        vlreports::Program().CurrentUserType = type;
        vlreports::loadCurrentUserName();
        w = std::make_unique<vlreports::frmVLReports>();
        windowMade();
        w->Form_Load();
        w->show();
    }
    // Before the window's load: the hooks the tests replace.
    virtual void windowMade() {}
    platform::ui::CommandBar& bar() { return *w->acbVlReports(); }
    platform::ui::Tool* tool(const QString& name) { return bar().Tools().Item(name); }
    platform::ui::Node* node(const QString& key) { return w->tvwVLReports()->Nodes().Find(key); }
    // The user's click on a node of the report tree.
    void click(const QString& key)
    {
        // A missing key yields null. The assertion then leaves only this helper, so the calling
        // test goes on unless it checks for the failure.
        platform::ui::Node* n = node(key);
        ASSERT_NE(n, nullptr) << qPrintable(key);
        // Selecting the node does not stand in for the click, so the handler is called directly
        // after it.
        w->tvwVLReports()->setSelectedItem(n);
        w->tvwVlReports_NodeClick(n);
    }

    // Empty until loginAs, so bar, tool, node and click need that call first.
    std::unique_ptr<vlreports::frmVLReports> w;
};

} // namespace vts::test
