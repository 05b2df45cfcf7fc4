/*
 * Starts a session against the database made by the base fixture and takes it down again, with
 * helpers that fill in the log-in form and insert users, classes, tests, enrolments and questions.
 * SetUp writes the registry values, hooks the dialogs and creates the session, then lets
 * beforeStart() step in ahead of StartUp(). The insert helpers return or take ids, so a case
 * chains them: class, test for that class, user, enrolment. The session points at members of the
 * fixture and the dialog runner and clock are shared by the whole process, so TearDown has to
 * release or reset them.
 */
#pragma once
// A Rizode session on a fresh suite database per engine, its windows made by the
// form manager and shown offscreen; dialogs are answered by the test through
// onDialog, message boxes by the scripted answerer.
#include "Rizode/CSession.h"
#include "Rizode/secureVL.h"
#include "Rizode/ui/RizodeForms.h"
#include "Rizode/ui/frmLogin.h"
#include "Rizode/ui/frmMain.h"
#include "common/CDAC_ADO.h"
#include "common/CDAC_ADO_Params.h"
#include "common/VLDatabase.h"
#include "common/VLTaker.h"
#include "common/VLTest.h"
#include "common/modRegistry.h"
#include "platform/VB.h"
#include "platform/db/Recordset.h"
#include "tests/support/FixedClock.h"
#include "tests/support/SuiteDbFixture.h"
#include "tests/support/TestEnv.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace vts::test {

class RizodeTest : public SuiteDbTest {
protected:
    void SetUp() override
    {
        SuiteDbTest::SetUp();
        // The base may have skipped or failed, and neither stops this function by itself.
        if (IsSkipped() || HasFatalFailure())
            return;
        fillParams(params);
        // The key is created before its values are written, and all of it is done before the
        // session exists. The program path points at a temporary folder, so each test has its own.
        modRegistry::CreateKey(modRegistry::SuiteKey(), modRegistry::Hive::LocalMachine);
        modRegistry::SetHKLMValue(modRegistry::SuiteKey(), QStringLiteral("myPath"), program.path(), modRegistry::REG_SZ);
        modRegistry::SetHKLMValue(modRegistry::SuiteKey(), QStringLiteral("Computer Name"), QStringLiteral("DESK-7"), modRegistry::REG_SZ);
        rizode::resetShutDown();
        // onDialog is looked up when a dialog runs, so a case may set it at any time before that.
        // With none set the result is 0, which is QDialog::Rejected, and no dialog blocks the run.
        // The lambda holds this, so it must not outlive the fixture.
        rizode::DialogRunner() = [this](QDialog& d) { return onDialog ? onDialog(d) : 0; };
        rizode::CSession& s = rizode::CreateSession(lockName());
        // The session gets the address of the member, not a copy made here, so params has to stay
        // alive until ReleaseSession().
        s.params = &params;
        s.makeForms = [] { return std::make_unique<rizode::RizodeFormManager>(); };
        // On false the session exists with its params and form maker set, but StartUp() has not
        // been called; the case then carries on from there itself.
        if (!beforeStart())
            return;
        ASSERT_TRUE(s.StartUp());
    }
    // GoogleTest runs this even when SetUp stopped early, so it has to cope with a session that
    // was never created.
    void TearDown() override
    {
        vb::setClock(nullptr);
        // The forms go first, while the session they belong to still exists; Session() is asked
        // for only if there is one.
        if (rizode::HasSession())
            rizode::Session().ReleaseForms();
        rizode::ReleaseSession();
        rizode::ResetCurrentTest();
        rizode::secureVL::LeaveSecureMode();
        // Puts back a runner that executes the dialog and holds no pointer to this fixture.
        rizode::DialogRunner() = [](QDialog& d) { return d.exec(); };
        // Comes last, as the reverse of SetUp: the session is gone before the base clears up what
        // it ran on.
        SuiteDbTest::TearDown();
    }
    // Runs before the session starts up (the database is open through vl() only after).
    virtual bool beforeStart() { return true; }
    static QString lockName()
    {
        // The process id keeps test programs running side by side apart, and the counter keeps
        // tests within one process apart: process 4242 gives names ending in 4242-1, then 4242-2.
        static int n = 0;
        return QStringLiteral("vts-rizode-test-%1-%2").arg(::getpid()).arg(++n);
    }

    VLDatabase& vl() { return *rizode::Session().vldb(); }
    CDAC_ADO& db() { return vl().Database(); }
    rizode::frmLogin& login() { return *rizode::Forms().LoginForm(); }
    rizode::frmMain& mainWin() { return *rizode::Forms().MainForm(); }
    template <class T> T* child(QWidget& w, const char* name) { return w.findChild<T*>(QLatin1String(name)); }
    QLineEdit* edit(const char* name) { return child<QLineEdit>(login(), name); }
    // Only fills the two fields; the caller submits them, for example with
    // login().executeOK_Click(). It uses the fields unchecked, so the log-in form must have both.
    void type(const QString& user, const QString& password)
    {
        edit("txtUserName")->setText(user);
        edit("txtPassword")->setText(password);
    }
    int32_t addUser(const QString& name, const QString& password, int userType, bool reset = false, const QString& id1 = QString())
    {
        VLTaker t;
        t.Username = name;
        t.NewPassword = password;
        t.UserType = userType;
        t.IsDisabled = false;
        t.LoginDisabled = false;
        t.ResetPassword = reset;
        t.ID1 = id1;
        t.FirstName = QStringLiteral("Ada");
        t.LastName = QStringLiteral("Lane");
        // The id is read from the object after the commit, so no lastId() query is needed here.
        // Every user gets the same first and last name; cases tell them apart by Username, ID1 or
        // id.
        t.CommitToDB(vl());
        return t.ID;
    }
    // Takes the highest id as the newest, which holds as long as ids grow and nothing else is
    // inserted into the table in between.
    int32_t lastId(const QString& table, const QString& column)
    {
        RecordsetPtr rs = db().RunSQLReturnRS(QStringLiteral("select max(%1) from %2").arg(column, table), 0, 1, 1);
        const int32_t id = rs->value(0).toInt();
        rs->Close();
        return id;
    }
    int32_t addClass(const QString& code, const QString& desc = QString())
    {
        // A null desc, the default, is stored as SQL NULL, while an empty but non-null string is
        // stored as ''.
        db().RunSQL(QStringLiteral("insert into classes (cl_code, cl_desc) values ('%1', %2)")
                        .arg(code, desc.isNull() ? QStringLiteral("NULL") : u'\'' + desc + u'\''));
        return lastId(QStringLiteral("classes"), QStringLiteral("cl_id"));
    }
    // A test active from..to, offered to the class; extra: "col = value, ..." set after.
    int32_t addTest(const QString& name, const QDateTime& from, const QDateTime& to, int32_t classId, const QString& extra = QString())
    {
        // Booleans and dates go through the database object because engines write them
        // differently. The bare numbers are, in column order, test type 0, retake options 1,
        // retake when 2 and tst_disc 0; from also serves as created and modified time.
        db().RunSQL(QStringLiteral("insert into tests (tst_name, tst_desc, tst_active, tst_active_from, tst_active_to, tst_testtype, "
                                   "tst_retake_options, tst_retake_when, tst_disc, tst_enableps, tst_enablecp, tst_created, tst_modified) values ('%1', 'About %1', ")
                        .arg(name)
                    + db().EscapeBoolDB(true) + QStringLiteral(", ") + db().EscapeDateDB(from) + QStringLiteral(", ")
                    + db().EscapeDateDB(to) + QStringLiteral(", 0, 1, 2, 0, ") + db().EscapeBoolDB(true) + QStringLiteral(", ")
                    + db().EscapeBoolDB(true) + QStringLiteral(", ") + db().EscapeDateDB(from) + QStringLiteral(", ")
                    + db().EscapeDateDB(from) + QStringLiteral(")"));
        const int32_t id = lastId(QStringLiteral("tests"), QStringLiteral("tst_id"));
        // Runs after the insert, so extra can override any value given above as well as set
        // further columns.
        if (!extra.isEmpty())
            db().RunSQL(QStringLiteral("update tests set %1 where tst_id = %2").arg(extra).arg(id));
        // This row is what ties the test to the class; enrolling a user is a separate step,
        // through enrol().
        db().RunSQL(QStringLiteral("insert into tests_classes (tst_id, cl_id) values (%1, %2)").arg(id).arg(classId));
        return id;
    }
    // The parameters run taker, class, test, but the columns run test, class, taker. All three are
    // plain integers, so the compiler does not notice a swap.
    void enrol(int32_t taId, int32_t clId, int32_t tstId, const QDateTime& when)
    {
        db().RunSQL(QStringLiteral("insert into takers_tests (tst_id, cl_id, ta_id, enrolled) values (%1, %2, %3, ")
                        .arg(tstId)
                        .arg(clId)
                        .arg(taId)
                    + db().EscapeDateDB(when) + QStringLiteral(")"));
    }
    // Each question has the answers True and False with '1' as its key, whatever qtype says;
    // QuestionWindowTest::addTyped serves for other answers.
    void addQuestion(int32_t testId, int32_t sectionId, int number, double points = 1, const QString& qtype = QStringLiteral("True/False"))
    {
        db().RunSQL(QStringLiteral("insert into vl_questions (tst_id, section_id, q_number, q_text, q_points, q_type, q_numberofanswers, pic_id, "
                                   "q_answer1, q_answer2, q_correct, q_random) values (%1, %2, %3, 'Question %3', %4, '%5', 2, 0, 'True', 'False', '1', ")
                        .arg(testId)
                        .arg(sectionId)
                        .arg(number)
                        .arg(points)
                        .arg(qtype)
                    + b(false) + QStringLiteral(")"));
    }
    int count(const QString& table, const QString& where = QString()) { return vl().Count(table, where); }
    QString b(bool v) { return db().EscapeBoolDB(v, true); }
    // A clock fixed at a whole second.
    QDateTime fixClock()
    {
        // Replaces whichever clock is set, so in a QuestionWindowTest the hand clock no longer has
        // any effect afterwards. The time is returned for comparing with stored dates.
        const QDateTime t(QDate(2026, 3, 10), QTime(10, 0, 0));
        vb::setClock(std::make_shared<FixedClock>(t));
        return t;
    }

    CDAC_ADO_Params params;
    QTemporaryDir program;
    std::function<int(QDialog&)> onDialog;
};

} // namespace vts::test
