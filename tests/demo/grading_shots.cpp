// Pictures of the essay grading window (the list and an essay with a remark)
// and of the manual score entry, on a small database in a temporary folder:
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/tests/demo/grading_shots docs/screenshots [essay-report.pdf]
#include "MainMenu/CSession.h"
#include "MainMenu/Module1.h"
#include "MainMenu/ui/clsGradeEssay.h"
#include "MainMenu/ui/frmAddScore.h"
#include "MainMenu/ui/frmSummaryEssay.h"
#include "MainMenu/ui/modReports.h"
#include "platform/report/ui/ReportWindows.h"
#include "platform/ui/PrinterService.h"
#include "common/CDAC_ADO.h"
#include "common/CDAC_ADO_Params.h"
#include "common/VLDatabase.h"
#include "platform/App.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ListView.h"
#include "platform/ui/RichTextBox.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/WidgetPrompts.h"
#include "tests/support/LocalSuiteDatabase.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

namespace {

// Handles the events already waiting, then grabs the window. A file that cannot be written is
// reported on standard error and the run goes on to the next picture.
void save(QWidget& w, const QString& file)
{
    QApplication::processEvents();
    if (!w.grab().save(file))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <out folder>\n", argv[0]);
        return 2;
    }
    // The slash is part of the string, so file names are appended to it directly.
    const QString out = QString::fromLocal8Bit(argv[1]) + u'/';
    QTemporaryDir dir;
    QCoreApplication::setApplicationName(QStringLiteral("Veltora"));
    vb::App::setTitle(QStringLiteral("Veltora"));
    platform::ui::WidgetPrompts::install();
    CDAC_ADO_Params params;
    // the program folder with the report templates: the sources'
    const QString programFolder = QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/../../MainMenu");
    // programFolder is derived from the path this source had when it was compiled, so the source
    // tree must still be there when the program runs.
    vts::local::createFileDatabase(dir.path(), programFolder, QStringLiteral("Shots-pw1"), params);
    {
        // A connection for filling the tables. It ends with this block, before the session opens
        // the same database through the same params.
        VLDatabase db(&params);
        CDAC_ADO& ado = db.Database();
        // A fixed moment, so the dates do not change from one run to the next.
        const QString now = ado.EscapeDateDB(QDateTime(QDate(2026, 3, 9), QTime(9, 30)));
        db.ExecuteSQL(QStringLiteral("insert into classes (cl_code, cl_desc) values ('BIO-101', 'Biology I')"));
        // The total of 20 is the two essays below at 10 points each; the section total and the
        // bank scores repeat it and have to change along with the questions.
        db.ExecuteSQL(QStringLiteral("insert into tests (tst_name, tst_desc, tst_testtype, tst_retake_options, tst_total, tst_created, tst_modified, "
                                     "tst_passfailpercent) values ('Cells and Tissues', 'Unit 3', 0, 1, 20, %1, %1, '60')")
                          .arg(now));
        // A select from two tables without a condition pairs every row of one with every row of
        // the other. It yields a single link because there is one test and one class; the selects
        // further down rely on the same thing.
        db.ExecuteSQL(QStringLiteral("insert into tests_classes (tst_id, cl_id) select tst_id, cl_id from tests, classes"));
        db.ExecuteSQL(QStringLiteral("insert into sections (section_num, tst_id, section_name, pass_fail_percent, section_total) "
                                     "select 1, tst_id, 'Written answers', '60', 20 from tests"));
        const char* questions[] = {"Explain how osmosis differs from diffusion.", "Describe the role of the ribosome."};
        // q serves as the question number and, less one, as the index of the text. The same number
        // is used as de_id in the detail rows, which ties an answer to its question.
        for (int q = 1; q <= 2; ++q)
            db.ExecuteSQL(QStringLiteral("insert into vl_questions (tst_id, section_id, q_number, q_text, q_type, q_points) "
                                         "select tests.tst_id, section_id, %1, '%2', 'Essay', 10 from tests, sections")
                              .arg(q)
                              .arg(QLatin1String(questions[q - 1])));
        struct Taker {
            const char *user, *last, *first;
        };
        const Taker takers[] = {{"alee", "Lee", "Ann"}, {"bmoss", "Moss", "Bob"}, {"cabel", "Abel", "Cy"}, {"dnunez", "Nunez", "Dora"}};
        // Two answers, in the order of the questions; the first is made of two literals the
        // compiler joins. Its second sentence must go on starting with "Diffusion", since the
        // typed remark further down is placed by searching for that word.
        const char* answers[] = {
            "Osmosis is the movement of water through a membrane that lets water pass but not the dissolved substances. Diffusion is the "
            "spreading of any particles from where there are many to where there are few, with or without a membrane.",
            "Ribosomes read the messenger RNA and join amino acids into proteins, following the code three letters at a time.",
        };
        for (const Taker& t : takers) {
            db.ExecuteSQL(QStringLiteral("insert into takers (ta_username, ta_last, ta_first, ta_usertype) values ('%1', '%2', '%3', 3)")
                              .arg(QLatin1String(t.user), QLatin1String(t.last), QLatin1String(t.first)));
            // The condition on the user name narrows the cross join to this taker, so one
            // enrolment row is added per pass.
            db.ExecuteSQL(QStringLiteral("insert into takers_tests (tst_id, cl_id, ta_id, enrolled) select tst_id, cl_id, ta_id, %1 "
                                         "from tests, classes, takers where ta_username = '%2'")
                              .arg(now, QLatin1String(t.user)));
            if (QLatin1String(t.user) == QLatin1String("dnunez"))
                continue;   // enrolled, not started
            // Marks the test as taken once. The takers who reach this line are alee, bmoss and
            // cabel.
            db.ExecuteSQL(QStringLiteral("insert into summary (tst_id, cl_id, ta_id, su_attempts, su_lastscore, su_q_bank_score, su_datestarted, su_survey) "
                                         "select tst_id, cl_id, ta_id, 1, 0, 20, %1, 0 from tests, classes, takers where ta_username = '%2'")
                              .arg(now, QLatin1String(t.user)));
            // max(su_id) means the summary row inserted just before, so this statement and the
            // detail rows must come before the next taker's summary.
            db.ExecuteSQL(QStringLiteral("insert into summary_section (su_id, section_id, su_s_lastscore, su_s_q_bank_score) "
                                         "select max(su_id), (select min(section_id) from sections), 0, 20 from summary"));
            // Two answers for three takers make six detail rows. Only alee's first has a score, 8;
            // the other five get null, so the list shows graded and ungraded essays together.
            for (int q = 1; q <= 2; ++q)
                db.ExecuteSQL(QStringLiteral("insert into detail (su_id, section_id, de_id, de_percent, de_score, de_answerrtf) "
                                             "select max(su_id), (select min(section_id) from sections), %1, 0, %2, '{\\rtf1\\ansi %3}' from summary")
                                  .arg(q)
                                  .arg(q == 1 && QLatin1String(t.user) == QLatin1String("alee") ? QStringLiteral("8") : QStringLiteral("null"))
                                  .arg(QLatin1String(answers[q - 1])));
        }
    }
    Session().params = &params;
    // An empty function in place of the log-in window; nobody is there to fill one in. The user is
    // set directly from the database below.
    Session().showLogin = [] {};
    if (!Session().StartUp())
        return 1;
    VLDatabase& vldb = *Session().vldb();
    // None of the takers added above has this name; the row comes from the creation of the
    // database.
    CurrentUser().InitFromDB(vldb, vldb.SelectSingletonField(QStringLiteral("ta_id"), QStringLiteral("takers"), QStringLiteral("ta_username = 'admin'")).toInt());
    // The condition that is true for every row will do here because the tables hold one test and
    // one class.
    const int test = vldb.SelectSingletonField(QStringLiteral("tst_id"), QStringLiteral("tests"), QStringLiteral("1 = 1")).toInt();
    const int cls = vldb.SelectSingletonField(QStringLiteral("cl_id"), QStringLiteral("classes"), QStringLiteral("1 = 1")).toInt();

    // A plain window that serves as owner for the grading and score windows. It is declared before
    // frmAddScore, so it is destroyed after it.
    QWidget main;
    main.setWindowTitle(QStringLiteral("Veltora"));
    main.setGeometry(40, 40, 960, 600);
    main.show();
    // On the heap because it is deleted by hand further down, and the pointer is used again for a
    // second window when a report is wanted. The clsGradeEssay object serves both windows.
    auto* w = new frmSummaryEssay();
    clsGradeEssay grade;
    if (!grade.loadEssays(test, cls, &main, *w))
        return 1;
    QTest::qWaitForWindowExposed(w);
    // Triggers the toolbar's own action, so the window reacts as it would to a click on the
    // button.
    w->tool(QStringLiteral("ShowUser"))->action()->trigger();
    // Row 0 is the heading, so this selects the first essay; the Return key sent after the picture
    // acts on this row.
    w->MSFlexGrid1()->setRow(1);
    save(*w, out + QStringLiteral("essay_window_list.png"));

    QTest::keyClick(w->MSFlexGrid1(), Qt::Key_Return);
    w->rtbAnswer->setFocus();
    // The search includes the space before the word, so the position is right after the full stop
    // of the first sentence. The remark begins with a space of its own, which gives "substances.
    // good contrast Diffusion is".
    const int at = w->rtbAnswer->Text().indexOf(QLatin1String(" Diffusion"));
    w->rtbAnswer->setSelStart(at);
    // Sent as key presses, so the remark passes through the answer box's own key handling. The
    // score and the comment below are set directly.
    QTest::keyClicks(w->rtbAnswer, QStringLiteral(" good contrast"));
    w->txtScore->setText(QStringLiteral("9"));
    w->txtComments->setPlainText(QStringLiteral("Clear and complete. Mention the concentration gradient in both."));
    save(*w, out + QStringLiteral("essay_window_grading.png"));
    // With the flag cleared, closing the window cannot delete it as well, and the delete below is
    // the one that frees it.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    delete w;

    // A local object with a parent: it is destroyed before main because it is declared later, and
    // so main does not try to delete it as a child.
    frmAddScore add(&main);
    add.loadData(test, cls);
    // The list has to be filled before its items can be selected.
    add.lvUsers->Items().Item(2)->setSelected(true);
    add.lvUsers->Items().Item(4)->setSelected(true);
    add.txtScore->setText(QStringLiteral("17.5"));
    add.txtMaxScore->setText(QStringLiteral("20"));
    add.show();
    QTest::qWaitForWindowExposed(&add);
    save(add, out + QStringLiteral("manual_scores.png"));
    add.hide();
    // With a second argument, the essay report of the class printed into that PDF.
    if (argc > 2) {
        platform::report::InstallReportWindows();
        modReports::ClearReportScratchRows();
        // The target must be set before the report runs, since printing then writes to this file.
        platform::ui::Printer::instance().setPdfTarget(QString::fromLocal8Bit(argv[2]));
        QList<EssayGrading::EssayKey> all;
        // The first window is gone by now, so the list is loaded into a new one, from which the
        // keys of the essays are read.
        grade.loadEssays(test, cls, &main, *(w = new frmSummaryEssay()));
        // Rows() includes the heading: with a value of 7 the loop reads rows 1 to 6. Columns 10,
        // 11 and 12 hold the three numbers of an essay's key in the order EssayKey takes them, so
        // a change to the grid's columns has to be followed here.
        for (int r = 1; r < w->MSFlexGrid1()->Rows(); ++r)
            all.append({w->MSFlexGrid1()->TextMatrix(r, 10).toInt(), w->MSFlexGrid1()->TextMatrix(r, 11).toInt(), w->MSFlexGrid1()->TextMatrix(r, 12).toInt()});
        modReports::RunReport(QStringLiteral("Essay.RPT"), modReports::kActionPrint, EssayGrading::reportCondition(test, cls, all), test, modReports::kEssayReport);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        delete w;
    }
    // Comes while params and the temporary folder still exist, as both are in use until the
    // session ends.
    ReleaseSession();
    return 0;
}
