// Pictures of the Rizode's log-in and test list on a small database made in a
// temporary folder:
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/tests/demo/rizode_shots docs/screenshots
#include "Rizode/CSession.h"
#include "Rizode/ui/RizodeForms.h"
#include "Rizode/ui/frmLogin.h"
#include "Rizode/ui/frmMain.h"
#include "common/CDAC_ADO.h"
#include "common/CDAC_ADO_Params.h"
#include "common/VLDatabase.h"
#include "common/VLTaker.h"
#include "common/modRegistry.h"
#include "platform/App.h"
#include "platform/Prompt.h"
#include "platform/VB.h"
#include "platform/ui/WidgetPrompts.h"
#include "schema/CreateDatabase.h"
#include "tests/support/LocalSuiteDatabase.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

// Fills a database, starts the Rizode on it, and then drives its windows as the taker "nia":
// log-in, test list, and the features page of a test. Each stage needs the one before it, and a
// failed start, log-in or picture ends the run with code 1.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <out folder>\n", argv[0]);
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QTemporaryDir dir;
    // Comes before the database and the windows are made, so that the settings they use are the
    // ones in the temporary folder.
    vts::local::keepSettingsIn(dir.path());
    QCoreApplication::setApplicationName(QStringLiteral("Rizode"));
    vb::App::setTitle(QStringLiteral("Rizode"));
    platform::ui::WidgetPrompts::install();

    CDAC_ADO_Params params;
    vts::local::createFileDatabase(dir.path(), dir.path(), QStringLiteral("Shots-pw1"), params);

    // The data first, on a session of its own.
    {
        // This connection closes at the end of the block; rizode::Main then opens the database
        // itself from the same params.
        VLDatabase db(&params);
        CDAC_ADO& ado = db.Database();
        db.ExecuteSQL(QStringLiteral("update admin set ad_institutioninfo = 'North Valley College', ad_institutionaddl = 'Testing Centre'"));
        // The quotes inside each string close the first value and open the second, so a single
        // marker yields both code and description: 'BIO-101','Biology I'.
        for (const char* c : {"BIO-101','Biology I", "CHEM-201','General Chemistry"})
            db.ExecuteSQL(QStringLiteral("insert into classes (cl_code, cl_desc) values ('%1')").arg(QLatin1String(c)));
        const QDateTime now = vb::Now();
        const char* tests[][2] = {{"Cells and Tissues", "Unit 3 quiz"}, {"Course Survey", "Tell us what you think"}, {"Photosynthesis", "Midterm"}};
        // The active period runs from a week before now to a week after, so the tests are open
        // whenever the program is run. The arg call applies to the first literal alone; the dates
        // and flags are joined on behind it.
        for (auto& t : tests)
            db.ExecuteSQL(QStringLiteral("insert into tests (tst_name, tst_desc, tst_active, tst_active_from, tst_active_to, tst_testtype, "
                                         "tst_created, tst_modified) values ('%1', '%2', ")
                              .arg(QLatin1String(t[0]), QLatin1String(t[1]))
                          + ado.EscapeBoolDB(true) + u',' + ado.EscapeDateDB(now.addDays(-7)) + u',' + ado.EscapeDateDB(now.addDays(7))
                          + QStringLiteral(", 0, ") + ado.EscapeDateDB(now) + u',' + ado.EscapeDateDB(now) + u')');
        // The three tests were inserted with type 0; this one is made different so that the list
        // shows two types.
        db.ExecuteSQL(QStringLiteral("update tests set tst_testtype = 1 where tst_name = 'Course Survey'"));
        // One arg call replaces all five %1 markers with the database's own form of true. These
        // settings are what give this test a features page.
        db.ExecuteSQL(QStringLiteral("update tests set tst_showscore = %1, tst_allowreview = %1, tst_forwardonly = %1, tst_showpassfail = %1, "
                                     "tst_timed = %1, tst_timelimit = 1800 where tst_name = 'Cells and Tissues'")
                          .arg(ado.EscapeBoolDB(true)));
        db.ExecuteSQL(QStringLiteral("insert into tests_classes (tst_id, cl_id) select tst_id, (select min(cl_id) from classes) from tests"));
        // Photosynthesis is linked to the second class as well, which makes four rows in
        // tests_classes for three tests.
        db.ExecuteSQL(QStringLiteral("insert into tests_classes (tst_id, cl_id) select tst_id, (select max(cl_id) from classes) from tests "
                                     "where tst_name = 'Photosynthesis'"));
        VLTaker t;
        t.Username = QStringLiteral("nia");
        t.NewPassword = QStringLiteral("nia-pw");
        t.FirstName = QStringLiteral("Nia");
        t.LastName = QStringLiteral("Okafor");
        t.UserType = 3;
        t.IsDisabled = false;
        t.LoginDisabled = false;
        // The commit gives the taker the id used in the enrolment below, and the password set
        // above is the one typed into the log-in window later.
        t.CommitToDB(db);
        // Enrols the taker in each of the four links of test and class, dated yesterday. It
        // depends on tests_classes having been filled before.
        db.ExecuteSQL(QStringLiteral("insert into takers_tests (tst_id, cl_id, ta_id, enrolled) select tst_id, cl_id, %1, ").arg(t.ID)
                      + ado.EscapeDateDB(now.addDays(-1)) + QStringLiteral(" from tests_classes"));
    }

    if (!rizode::Main([] { return std::make_unique<rizode::RizodeFormManager>(); }, &params))
        return 1;
    // Answers every question with Yes (the test's confirmation).
    struct Yes : platform::PromptService {
        // Replies at once, so the run does not stop at a message box that nobody would answer.
        platform::PromptReply ask(const platform::PromptRequest&) override
        {
            platform::PromptReply r;
            r.button = vb::vbYes;
            r.accepted = true;
            return r;
        }
        void setBusy(bool) override {}
    } yes;
    auto shoot = [&](QWidget* w, const QString& file) {
        QTest::qWait(600);
        if (!w->grab().save(out + u'/' + file))
            std::exit(1);
        std::printf("%s %dx%d\n", qPrintable(file), w->width(), w->height());
    };
    rizode::frmLogin* login = rizode::Forms().LoginForm();
    // The fields are found by their object names, so renaming them in the form has to be followed
    // here.
    login->findChild<QLineEdit*>(QStringLiteral("txtUserName"))->setText(QStringLiteral("nia"));
    login->findChild<QLineEdit*>(QStringLiteral("txtPassword"))->setText(QStringLiteral("nia-pw"));
    shoot(login, QStringLiteral("rizode_login.png"));
    login->executeOK_Click();
    rizode::frmMain* main = rizode::Forms().MainForm();
    // A main window that is not visible means that the log-in did not go through, and there is
    // nothing to photograph.
    if (!main->isVisible())
        return 1;
    shoot(main, QStringLiteral("rizode_test_list.png"));
    // The first test has features: choosing it opens the features page. The
    // confirmation is answered here, as a taker would.
    platform::SetPromptService(&yes);
    main->chooseTest();
    shoot(main, QStringLiteral("rizode_features_page.png"));
    // The lock is reached through the session, so it is dropped first; then the forms go, and the
    // session last.
    rizode::Session().curLock()->DropLock();
    rizode::Session().ReleaseForms();
    rizode::ReleaseSession();
    return 0;
}
