// Pictures of VLReports' login window, of its main window with a "Test Scores"
// class and its grid, of a sorted grid with marked rows and a found cell, and of
// the preview of a P-value report, and of the calendar of a month with entries
// and the hover box, on a small database
// made in a temporary folder.
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/tests/demo/vlreports_shots <program folder> <out folder>
// The program folder is the one holding rtf/ (build/bin).
#include "VLReports/modGridSelection.h"
#include "VLReports/modMain.h"
#include "VLReports/ui/frmLogin.h"
#include "VLReports/ui/frmVLReports.h"
#include "common/CDAC_ADO_Params.h"
#include "common/VLDatabase.h"
#include "platform/db/Recordset.h"
#include "platform/report/ui/ReportWindows.h"
#include "common/modRegistry.h"
#include "platform/App.h"
#include "platform/ui/CommandBar.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/WidgetPrompts.h"
#include "tests/support/LocalSuiteDatabase.h"

#include <QApplication>
#include <QHeaderView>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <cstdio>

using namespace vlreports;

// Each picture's rows are inserted just before it is taken, so the steps can't be reordered
// without changing earlier pictures. The exit code is 2 for missing arguments, 1 when start-up,
// saving a picture or the preview fails, and 0 at the end.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Counted after QApplication is made, because Qt removes its own options (such as -platform)
    // from argc and argv; what is left is the program's own arguments.
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <program folder> <out folder>\n", argv[0]);
        return 2;
    }
    const QString programFolder = QString::fromLocal8Bit(argv[1]);
    const QString out = QString::fromLocal8Bit(argv[2]);
    // The folder is deleted when dir is destroyed at the end of main, so the session on the
    // database inside it is released before that.
    QTemporaryDir dir;
    vb::App::setTitle(QStringLiteral("VLReports"));
    platform::ui::WidgetPrompts::install();
    platform::report::InstallReportWindows();
    CDAC_ADO_Params params;
    vts::local::createFileDatabase(dir.path(), programFolder, QStringLiteral("Shots-pw1"), params);
    NewSession(&params);
    if (!Session().StartUp())
        return 1;
    VLDatabase& db = *Session().vldb();
    db.ExecuteSQL(QStringLiteral("update admin set ad_institutioninfo = 'North Valley College', ad_institutionaddl = 'Testing Centre', "
                                 "sclassname = 'Class', stakername = 'Student', sclassesname = 'Classes', stakersname = 'Students'"));
    for (const char* code : {"BIO-101", "CHEM-201", "HIST-110"})
        db.ExecuteSQL(QStringLiteral("insert into classes (cl_code, cl_desc) values ('%1', 'Section %1')").arg(QLatin1String(code)));
    const QStringList tests = {QStringLiteral("Cells and Tissues"), QStringLiteral("Photosynthesis Quiz"), QStringLiteral("Genetics Midterm"),
                               QStringLiteral("Lab Safety")};
    for (const QString& t : tests)
        db.ExecuteSQL(QStringLiteral("insert into tests (tst_name, tst_desc, tst_testtype) values ('%1', 'Unit test: %1', 0)").arg(t));
    // Every test is attached to the class with the lowest id; the score rows and the tree keys
    // below look that class up the same way, with min(cl_id).
    db.ExecuteSQL(QStringLiteral("insert into tests_classes (tst_id, cl_id) select tst_id, (select min(cl_id) from classes) from tests"));
    const char* names[][2] = {{"Ada", "Brook"}, {"Ben", "Carter"}, {"Cleo", "Diaz"}, {"Dan", "Evans"}, {"Eli", "Ford"}, {"Fay", "Grant"}};
    // The user names s0 to s5 are the keys by which the later inserts find each student's ta_id.
    for (int i = 0; i < 6; ++i)
        db.ExecuteSQL(QStringLiteral("insert into takers (ta_username, ta_first, ta_last, ta_usertype, hier_id, ta_isdisabled) values "
                                     "('s%1', '%2', '%3', 3, 0, 0)").arg(i).arg(QLatin1String(names[i][0]), QLatin1String(names[i][1])));
    CDAC_ADO& ado = db.Database();
    int n = 0;
    // Fifteen attempts: 6, 5 and 4 students for the first three tests, none for "Lab Safety". n
    // runs on across the tests, so scores spread over 10 to 19 of 20 and days over 6 to 19
    // September; n = 3 gives 10 + 21 % 10 = 11 on the 9th. The date goes in without quotes because
    // EscapeDateDB's result must already be a whole SQL literal.
    for (int t = 0; t < 3; ++t)
        for (int s = 0; s < 6 - t; ++s, ++n)
            db.ExecuteSQL(QStringLiteral("insert into summary (ta_id, tst_id, cl_id, su_lastscore, su_q_bank_score, su_dateended) values "
                                         "((select ta_id from takers where ta_username = 's%1'), (select tst_id from tests where tst_name = '%2'), "
                                         "(select min(cl_id) from classes), %3, 20, %4)")
                              .arg(s).arg(tests.at(t)).arg(10 + (n * 7) % 10)
                              .arg(ado.EscapeDateDB(QDateTime(QDate(2010, 9, 6 + n % 14), QTime(9 + n % 6, 15)))));
    const int32_t admin = db.SelectSingletonField(QStringLiteral("ta_id"), QStringLiteral("takers"), QStringLiteral("ta_usertype = 1")).toInt();

    // The wait keeps the event loop running, so pending layout, painting and timers are done
    // before the grab. QPixmap::save doesn't create folders, so a missing out folder ends the
    // program here with code 1.
    auto shoot = [&](QWidget* w, const QString& file) {
        QTest::qWait(600);
        if (!w->grab().save(out + u'/' + file))
            std::exit(1);
        std::printf("%s %dx%d\n", qPrintable(file), w->width(), w->height());
    };
    auto* login = new frmLogin();
    // An empty callback, so the login window can't open a main window of its own.
    login->openMainWindow = [] {};
    login->show();
    // Waits up to ten seconds for the OK button to be enabled; the result isn't checked, so after
    // that time the picture is taken in whatever state the window is in.
    QTest::qWaitFor([&] { return login->findChild<QWidget*>(QStringLiteral("cmdOK"))->isEnabled(); }, 10000);
    shoot(login, QStringLiteral("vlreports_login.png"));
    delete login;

    // Nobody signs in through the login window above, so the current user is set by hand before
    // the main window is made.
    Program().CurrentUserID = admin;
    Program().CurrentUserType = 1;
    loadCurrentUserName();
    auto* main = new frmVLReports();
    main->resize(1100, 720);
    main->show();
    main->Form_Load();
    platform::ui::TreeView* tree = main->tvwVLReports();
    // Selects the node and then calls the click handler directly, so the window reacts without a
    // mouse event on the tree. The key must exist in the tree at that moment.
    auto click = [&](const QString& key) {
        platform::ui::Node* node = tree->Nodes().Item(key);
        tree->setSelectedItem(node);
        main->tvwVlReports_NodeClick(node);
    };
    click(QStringLiteral("mniTestScores"));
    // The key of a class's node ends in its cl_id: id 1 gives mniTestScores_1.
    const QString classKey = QStringLiteral("mniTestScores_%1")
                                 .arg(db.SelectSingletonField(QStringLiteral("min(cl_id)"), QStringLiteral("classes"), QString()).toInt());
    click(classKey);
    shoot(main, QStringLiteral("vlreports_main_window.png"));

    // The class's attempts sorted by last name, three rows marked, a name found.
    platform::ui::FlexGrid* grid = main->fgdVlReports();
    // sendEvent delivers at once, so the event can live on the stack and its handlers have run
    // when this returns. A release reports no button as still held, as Qt does for a real one.
    auto send = [&](QWidget* target, QEvent::Type type, const QPoint& pos, Qt::MouseButton button) {
        QMouseEvent e(type, QPointF(pos), QPointF(target->mapToGlobal(pos)), button, type == QEvent::MouseButtonRelease ? Qt::NoButton : button,
                      Qt::NoModifier);
        QApplication::sendEvent(target, &e);
    };
    auto clickCell = [&](int row, int col) {
        // visualRect is in viewport coordinates, which is why the events go to the viewport and
        // not to the grid itself. The cell has to be scrolled into view for the point to hit it.
        const QPoint p = grid->visualRect(grid->model()->index(row, col)).center();
        send(grid->viewport(), QEvent::MouseButtonPress, p, Qt::LeftButton);
        send(grid->viewport(), QEvent::MouseButtonRelease, p, Qt::LeftButton);
    };
    click(QStringLiteral("mniStudiGuide"));
    // section(u'_', 1, 1) takes the id back out of classKey: mniTestScores_1 gives "1", and so
    // mniStudiGuide_1.
    click(QStringLiteral("mniStudiGuide_") + classKey.section(u'_', 1, 1));
    QTest::qWait(200);
    QHeaderView* header = grid->horizontalHeader();
    // The middle of section 5, counted from 0, keeps the click clear of the edges, where a press
    // would start resizing the column.
    const QPoint headerPos(header->sectionViewportPosition(5) + header->sectionSize(5) / 2, header->height() / 2);
    send(header->viewport(), QEvent::MouseButtonPress, headerPos, Qt::LeftButton);
    send(header->viewport(), QEvent::MouseButtonRelease, headerPos, Qt::LeftButton);
    clickCell(3, 5);
    // The sent mouse events carry no modifiers, so the held key is supplied through this query.
    // The second click then extends the marking from row 3 to row 5, three rows in all. The query
    // is cleared right afterwards, or the later clicks would also be read with the key held.
    setKeyStateQuery([] { return KeyState{true, false, false}; });
    clickCell(5, 5);
    setKeyStateQuery(nullptr);
    // The search text has to be in the edit tool before mniFind runs.
    main->acbVlReports()->Bands().Item(QStringLiteral("tbrFunctions"))->Tools().Item(QStringLiteral("mniEditText"))->setText(QStringLiteral("Genetics"));
    main->runTool(QStringLiteral("mniFind"));
    shoot(main, QStringLiteral("vlreports_grid.png"));

    // The preview of the P-value report of "Genetics Midterm": one section of six
    // questions over twelve attempts, the class's row marked.
    {
        // A parenthesised subquery, so it can stand wherever a tst_id value is expected in the
        // statements below.
        const QString midterm = QStringLiteral("(select tst_id from tests where tst_name = 'Genetics Midterm')");
        db.ExecuteSQL(QStringLiteral("insert into sections (tst_id, section_name, section_num) values (%1, 'Part 1', 1)").arg(midterm));
        // The highest id is the section just inserted, as nothing else adds sections in between.
        const int32_t section = db.SelectSingletonField(QStringLiteral("max(section_id)"), QStringLiteral("sections"), QString()).toInt();
        const char* questions[] = {"Which base pairs with adenine?", "What does a dominant allele do?", "Where is DNA copied?",
                                   "How many chromosomes does a human cell hold?", "What is a phenotype?", "What does meiosis produce?"};
        for (int q = 0; q < 6; ++q)
            db.ExecuteSQL(QStringLiteral("insert into vl_questions (q_number, tst_id, section_id, q_text, q_type, q_points) values (%1, %2, %3, '%4', "
                                         "'Multiple Choice', 1)")
                              .arg(q + 1).arg(midterm).arg(section).arg(QLatin1String(questions[q])));
        // Eight more attempts join the four from the first loop, which makes the twelve. i % 6
        // gives s0 and s1 a second one here, and the scores run from 2 to 6 of 6.
        for (int i = 0; i < 8; ++i)
            db.ExecuteSQL(QStringLiteral("insert into summary (ta_id, tst_id, cl_id, su_lastscore, su_q_bank_score, su_dateended) values "
                                         "((select ta_id from takers where ta_username = 's%1'), %2, (select min(cl_id) from classes), %3, 6, %4)")
                              .arg(i % 6).arg(midterm).arg(2 + i % 5)
                              .arg(ado.EscapeDateDB(QDateTime(QDate(2010, 9, 10 + i), QTime(10, 0)))));
        RecordsetPtr rs = ado.RunSQLReturnRS(QStringLiteral("select su_id from summary where tst_id = ") + midterm + QStringLiteral(" order by su_id"), 0, 1);
        // Ordering by su_id numbers the attempts a = 0 to 11. The formula gives each question its
        // own difficulty: the first (q = 0) is wrong for every even a, six of twelve, while the
        // last (q = 5) leaves remainder 1 each time and is right for all. The repeated %4 puts the
        // same 0 or 1 in both de_percent and de_score.
        for (int a = 0; !rs->Eof(); rs->MoveNext(), ++a)
            for (int q = 0; q < 6; ++q)
                db.ExecuteSQL(QStringLiteral("insert into detail (de_id, su_id, section_id, de_percent, de_score) values (%1, %2, %3, %4, %4)")
                                  .arg(q + 1).arg(rs->value(0).toInt()).arg(section).arg((a * 7 + q * 3) % (q + 2) == 0 ? 0 : 1));
        rs->Close();
        click(QStringLiteral("mniPValue"));
        click(QStringLiteral("mniPValue_") + classKey.section(u'_', 1, 1));
        QTest::qWait(200);
        // Starts at row 1 to pass over the heading row.
        for (int r = 1; r < grid->Rows(); ++r)
            for (int c = 0; c < grid->Cols(); ++c)
                if (grid->TextMatrix(r, c) == QLatin1String("Genetics Midterm"))
                    clickCell(r, c);
        bool shot = false;
        auto look = std::make_shared<std::function<void()>>();
        *look = [&, look] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("ReportPreview") && w->isVisible()) {
                    w->resize(900, 760);
                    shoot(w, QStringLiteral("vlreports_preview_pvalue.png"));
                    shot = true;
                    w->close();
                    return;
                }
            // a message in place of the preview: say what it was and stop
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                    std::fprintf(stderr, "%s\n%s\n", qPrintable(box->text()), qPrintable(box->detailedText()));
                    box->done(QMessageBox::Ok);
                }
            QTimer::singleShot(50, *look);
        };
        // Queued before the tool is run: runTool returns only once the preview is closed, so the
        // polling has to work from the event loop inside that call. shot can therefore be tested
        // straight after it.
        QTimer::singleShot(0, *look);
        main->runTool(QStringLiteral("mniPreview"));
        if (!shot) {
            std::fprintf(stderr, "no preview of the P-value report\n");
            return 1;
        }
    }

    // September's calendar of "Class Scores" with the hover box over a busy day.
    for (int i = 0; i < 10; ++i)
        db.ExecuteSQL(QStringLiteral("insert into summary (ta_id, tst_id, cl_id, su_lastscore, su_q_bank_score, su_dateended) values "
                                     "((select ta_id from takers where ta_username = 's%1'), (select tst_id from tests where tst_name = '%2'), "
                                     "(select max(cl_id) from classes where cl_code <> 'HIST-110'), %3, 20, %4)")
                          .arg(i % 6).arg(tests.at(3)).arg(12 + i % 8)
                          .arg(ado.EscapeDateDB(QDateTime(QDate(2010, 9, i < 6 ? 8 : 21 + i % 3), QTime(8 + i, 30)))));

    // Both dates lie in the month that holds all the inserted attempts; they and the calendar mode
    // are set before mniScores fills the grid.
    main->dtpFromDate()->setValue(QDateTime(QDate(2010, 9, 1), QTime(0, 0)));
    main->dtpToDate()->setValue(QDateTime(QDate(2010, 9, 1), QTime(0, 0)));
    main->runTool(QStringLiteral("mniModeCal"));
    main->runTool(QStringLiteral("mniScores"));
    QTest::qWait(300);
    // Only odd rows are searched for the day number, so an "8" in a row between them isn't taken
    // for the 8th. The move is sent with no button held, as hovering is.
    for (int r = 1; r < grid->Rows(); r += 2)
        for (int c = 0; c < grid->Cols(); ++c)
            if (grid->TextMatrix(r, c) == QLatin1String("8")) {
                const QPoint p = grid->visualRect(grid->model()->index(r, c)).center();
                send(grid->viewport(), QEvent::MouseMove, p, Qt::NoButton);
            }
    shoot(main, QStringLiteral("vlreports_calendar.png"));
    // The window goes before the session whose database it shows.
    delete main;
    ReleaseSession();
    return 0;
}
