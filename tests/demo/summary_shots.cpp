// Pictures of the Rizode's summary screen on a small database made in a temporary
// folder: during an attempt, the results, the subject grid and the expired pane.
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/tests/demo/summary_shots docs/screenshots
#include "Rizode/CSession.h"
#include "Rizode/ui/RizodeForms.h"
#include "Rizode/ui/frmLogin.h"
#include "Rizode/ui/frmMain.h"
#include "Rizode/ui/frmQuestions.h"
#include "Rizode/ui/frmSummary.h"
#include "common/VLLock.h"
#include "platform/ui/FlexGrid.h"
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
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

// Seeds two tests, enrols one taker in both and then plays that taker through the real login, main
// and question forms to reach the summary screen. The first attempt is finished normally and gives
// three pictures, and the second is expired by a direct call. A prompt service that answers Yes
// keeps questions from stopping the unattended run. The taker must be committed before being
// enrolled, and the lock is dropped while the session still exists. A step that does not bring up
// the expected window ends the program with code 1.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <out folder>\n", argv[0]);
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QTemporaryDir dir;
    vts::local::keepSettingsIn(dir.path());
    QCoreApplication::setApplicationName(QStringLiteral("Rizode"));
    vb::App::setTitle(QStringLiteral("Rizode"));
    platform::ui::WidgetPrompts::install();

    CDAC_ADO_Params params;
    vts::local::createFileDatabase(dir.path(), dir.path(), QStringLiteral("Shots-pw1"), params);

    {
        // This connection is closed at the end of the block, before rizode::Main starts on the
        // same parameters.
        VLDatabase db(&params);
        CDAC_ADO& ado = db.Database();
        // Holds the SQL text for true, so it is pasted into statements without quotes.
        const QString yes = ado.EscapeBoolDB(true, true);
        db.ExecuteSQL(QStringLiteral("update admin set ad_institutioninfo = 'North Valley College', ad_institutionaddl = 'Testing Centre'"));
        db.ExecuteSQL(QStringLiteral("insert into classes (cl_code, cl_desc) values ('BIO-101', 'Biology I')"));
        // Three topics are needed because the questions below reach them as the lowest topic id
        // plus 0, 1 or 2.
        for (const char* t : {"Cell structure", "Membranes", "Energy"})
            db.ExecuteSQL(QStringLiteral("insert into topics (topic_name) values ('%1')").arg(QLatin1String(t)));
        const QDateTime now = vb::Now();
        // Both tests are open from a week ago until a week from now, so they are available
        // whenever the program is run. The name is filled in before the other parts are appended.
        for (const char* t : {"Cells and Tissues", "Timed Quiz"})
            db.ExecuteSQL(QStringLiteral("insert into tests (tst_name, tst_desc, tst_active, tst_active_from, tst_active_to, tst_testtype, "
                                         "tst_retake_options, tst_created, tst_modified, tst_disc, tst_enableps, tst_enablecp) values ('%1', 'Unit 3', ")
                              .arg(QLatin1String(t))
                          + yes + u',' + ado.EscapeDateDB(now.addDays(-7)) + u',' + ado.EscapeDateDB(now.addDays(7)) + QStringLiteral(", 0, 1, ")
                          + ado.EscapeDateDB(now) + u',' + ado.EscapeDateDB(now) + QStringLiteral(", 0, ") + yes + u',' + yes + u')');
        // One arg call fills both places marked %1.
        db.ExecuteSQL(QStringLiteral("update tests set tst_showscore = %1, tst_showpassfail = %1, tst_passfailpercent = 60, tst_guiopts = 'Y' "
                                     "where tst_name = 'Cells and Tissues'").arg(yes));
        db.ExecuteSQL(QStringLiteral("update tests set tst_timed = %1, tst_timelimit = 900, tst_guiopts = 'Y' where tst_name = 'Timed Quiz'").arg(yes));
        // The select yields one row for each test, so both join the only class without their ids
        // being looked up.
        db.ExecuteSQL(QStringLiteral("insert into tests_classes (tst_id, cl_id) select tst_id, (select min(cl_id) from classes) from tests"));
        const char* texts[] = {"Which organelle makes most of the cell's energy?", "What does the cell membrane mostly consist of?",
                               "Where in the cell is DNA kept?", "Which process moves water across a membrane?",
                               "What do ribosomes build?", "Which molecule stores energy for the cell's work?"};
        // Counts questions over both tests. It is 0 only when the first test starts, which gives
        // that test two sections. It has reached 6 at the second, which gets one.
        int n = 0;
        for (const char* test : {"Cells and Tissues", "Timed Quiz"}) {
            const int sectionCount = n == 0 ? 2 : 1;
            for (int s = 1; s <= sectionCount; ++s) {
                // Selecting from tests by name supplies tst_id, so no separate lookup is needed.
                db.ExecuteSQL(QStringLiteral("insert into sections (section_num, tst_id, section_name, pass_fail_percent) select %1, tst_id, '%2', '0' "
                                             "from tests where tst_name = '%3'")
                                  .arg(s)
                                  .arg(s == 1 ? QStringLiteral("Structure") : QStringLiteral("Function"), QLatin1String(test)));
                // The highest section_id is the section just inserted, so the section row must
                // come first. q_number restarts at 1 in each section while n runs on; at n = 6 the
                // index n % 6 returns to the first text. The third question is worth 2 points and
                // the others 1, or 4 a section. For q = 1, 2, 3 the topic offset is 1, 2, 0.
                for (int q = 1; q <= 3; ++q, ++n)
                    db.ExecuteSQL(QStringLiteral("insert into vl_questions (tst_id, section_id, q_number, q_text, q_points, q_type, q_numberofanswers, "
                                                 "pic_id, q_correct, q_random, q_answer1, q_answer2, q_answer3, q_answer4, topic_id) select tst_id, "
                                                 "(select max(section_id) from sections), %1, '%2', %3, 'Multiple Choice', 4, 0, '2', %4, 'One', 'Two', "
                                                 "'Three', 'Four', (select min(topic_id) from topics) + %5 from tests where tst_name = '%6'")
                                      .arg(q)
                                      .arg(QString::fromLatin1(texts[n % 6]).replace(u'\'', QStringLiteral("''")))
                                      .arg(q == 3 ? 2 : 1)
                                      .arg(ado.EscapeBoolDB(false, true))
                                      .arg(q % 3)
                                      .arg(QLatin1String(test)));
            }
        }
        VLTaker t;
        t.Username = QStringLiteral("nia");
        t.NewPassword = QStringLiteral("nia-pw");
        t.FirstName = QStringLiteral("Nia");
        t.LastName = QStringLiteral("Okafor");
        t.UserType = 3;
        t.IsDisabled = false;
        t.LoginDisabled = false;
        t.CommitToDB(db);
        // Takes t.ID from the commit above. tests_classes has a row for each test, so this single
        // statement enrols the taker in both.
        db.ExecuteSQL(QStringLiteral("insert into takers_tests (tst_id, cl_id, ta_id, enrolled) select tst_id, cl_id, %1, ").arg(t.ID)
                      + ado.EscapeDateDB(now.addDays(-1)) + QStringLiteral(" from tests_classes"));
    }

    if (!rizode::Main([] { return std::make_unique<rizode::RizodeFormManager>(); }, &params))
        return 1;
    // Answers every question with Yes, as a taker going on would.
    struct Yes : platform::PromptService {
        // Returns at once without showing a window, so a form that asks something goes on within
        // the same call.
        platform::PromptReply ask(const platform::PromptRequest&) override
        {
            platform::PromptReply r;
            r.button = vb::vbYes;
            r.accepted = true;
            return r;
        }
        void setBusy(bool) override {}
    } yes;
    // The service is passed by address. The object is a local of main, so it stays alive while the
    // forms are in use.
    platform::SetPromptService(&yes);
    // Waits with the event loop running so that the widget is fully painted, and ends the process
    // if the picture cannot be saved.
    auto shoot = [&](QWidget* w, const QString& file) {
        QTest::qWait(600);
        if (!w->grab().save(out + u'/' + file))
            std::exit(1);
        std::printf("%s %dx%d\n", qPrintable(file), w->width(), w->height());
    };
    rizode::frmLogin* login = rizode::Forms().LoginForm();
    rizode::frmMain* main = rizode::Forms().MainForm();
    rizode::frmQuestions* questions = rizode::Forms().QuestionsForm();
    rizode::frmSummary* summary = rizode::Forms().SummaryForm();
    // Logs in and goes on until the questions window is open, choosing the test by its grid row.
    // It runs once for each attempt, so every step has to work from the state the last attempt
    // left behind.
    auto take = [&](int row) {
        login->findChild<QLineEdit*>(QStringLiteral("txtUserName"))->setText(QStringLiteral("nia"));
        login->findChild<QLineEdit*>(QStringLiteral("txtPassword"))->setText(QStringLiteral("nia-pw"));
        login->executeOK_Click();
        if (!main->isVisible())
            std::exit(1);
        main->findChild<QWidget*>(QStringLiteral("msfChoices"));
        main->ShowTests();
        auto* grid = main->findChild<platform::ui::FlexGrid*>(QStringLiteral("msfChoices"));
        // If the grid has too few rows, its current row is left as it is.
        if (grid && grid->Rows() > row)
            grid->setRow(row);
        main->chooseTest();
        // Presses OK on the information pages until the questions appear, at most five times, so a
        // page that does not go away cannot loop forever.
        for (int page = 0; page < 5 && !questions->isVisible(); ++page)
            main->btnOKInform_Click();
        if (!questions->isVisible())
            std::exit(1);
    };
    // The option buttons are found by object name, index included: pick(2) clicks oAnswer(2).
    auto pick = [&](int i) { questions->findChild<QRadioButton*>(QStringLiteral("oAnswer(%1)").arg(i))->click(); };
    // Two of the six questions are answered, so the first summary shows an attempt still under
    // way.
    take(1);
    pick(2);
    questions->Toolbar1_ButtonClick(QStringLiteral("Forward"));
    pick(0);
    questions->Toolbar1_ButtonClick(QStringLiteral("Summary"));
    summary->resize(760, 520);
    shoot(summary, QStringLiteral("rizode_summary.png"));
    summary->findChild<QPushButton*>(QStringLiteral("btnFinished"))->click();
    // The results are expected in the same window, so it must still be visible after finishing.
    if (!summary->isVisible())
        return 1;
    shoot(summary, QStringLiteral("rizode_summary_results.png"));
    summary->findChild<QPushButton*>(QStringLiteral("btnSWScore"))->click();
    shoot(summary, QStringLiteral("rizode_summary_subjects.png"));
    summary->findChild<QPushButton*>(QStringLiteral("btnViewScoresOK"))->click();
    take(2);
    pick(2);
    questions->Toolbar1_ButtonClick(QStringLiteral("Summary"));
    summary->resize(760, 520);
    // Called directly so that the expired state appears without waiting for the time limit.
    summary->testTimedOut();
    shoot(summary, QStringLiteral("rizode_summary_expired.png"));
    // The lock is reached through the session, so it is dropped before the session is released.
    rizode::Session().curLock()->DropLock();
    rizode::Session().ReleaseForms();
    rizode::ReleaseSession();
    return 0;
}
