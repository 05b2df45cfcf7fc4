// Pictures of Veltora's test panel (its tabs), the question-bank panel and the media
// panel showing a picture, in the main window,
// on a small database made in a temporary folder.
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/tests/demo/test_panels_shots <program folder> <out folder>
#include "MainMenu/CSession.h"
#include "MainMenu/Module1.h"
#include "MainMenu/ui/VTSVL_MEDIA.h"
#include "MainMenu/ui/VTSVL_TQUICKP.h"
#include "MainMenu/ui/VTSVL_TREEVIEW.h"
#include "MainMenu/ui/frmTreeview.h"
#include "common/CDAC_ADO_Params.h"
#include "common/VLDatabase.h"
#include "platform/App.h"
#include "platform/ui/Tabs.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/WidgetPrompts.h"
#include "tests/support/LocalSuiteDatabase.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

namespace {

// Seeds classes, a scored test, a question bank and a media folder, then drives the main window's
// tree to bring up each panel and saves pictures into g_out. Rows are inserted through the
// session's own database, so StartUp has to succeed first, and nearly all of them are written
// before the tree loads. Each panel is reached by finding a node by its key, selecting it and
// calling the tree's click handler. The media item is the exception, being imported through the
// panel itself while the window is open.
QString g_out;

// Lets the event loop run for half a second so the panel is laid out and painted, then grabs it. A
// failed save ends the process with code 1.
void save(QWidget* w, const QString& file)
{
    QTest::qWait(500);
    if (!w->grab().save(g_out + u'/' + file))
        std::exit(1);
    std::printf("%s %dx%d\n", qPrintable(file), w->width(), w->height());
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <program folder> <out folder>\n", argv[0]);
        return 2;
    }
    const QString programFolder = QString::fromLocal8Bit(argv[1]);
    g_out = QString::fromLocal8Bit(argv[2]);
    QTemporaryDir dir;
    vb::App::setTitle(QStringLiteral("Veltora"));
    platform::ui::WidgetPrompts::install();
    CDAC_ADO_Params params;
    // The database goes into the temporary folder, while the second folder is the program folder
    // from the command line.
    vts::local::createFileDatabase(dir.path(), programFolder, QStringLiteral("Shots-pw1"), params);
    // The session gets its parameters before StartUp. It keeps a pointer, so params must live as
    // long as the session.
    Session().params = &params;
    if (!Session().StartUp())
        return 1;
    // A reference to the session's own database, valid only until ReleaseSession.
    VLDatabase& db = *Session().vldb();
    CDAC_ADO& ado = db.Database();
    auto sql = [&](const QString& s) { db.ExecuteSQL(s); };
    for (const char* c : {"ARCHIVE", "BIO101", "BIO102", "CHEM200"})
        sql(QStringLiteral("insert into classes (cl_code) values ('%1')").arg(QLatin1String(c)));
    sql(QStringLiteral("update classes set cl_desc = 'Introduction to Biology' where cl_code = 'BIO101'"));
    sql(QStringLiteral("update classes set cl_desc = 'Cell Biology' where cl_code = 'BIO102'"));
    sql(QStringLiteral("update classes set cl_desc = 'General Chemistry' where cl_code = 'CHEM200'"));
    // Looks up one integer by condition, which spares the code from assuming what numbers the
    // database gave out. A value that is not a number comes back as 0.
    auto id = [&](const char* col, const char* table, const QString& where) {
        return db.SelectSingletonField(QLatin1String(col), QLatin1String(table), where).toInt();
    };
    const int32_t bio = id("cl_id", "classes", QStringLiteral("cl_code = 'BIO101'"));
    const int32_t bio2 = id("cl_id", "classes", QStringLiteral("cl_code = 'BIO102'"));
    // Fixed dates rather than the current time, so the activation period looks the same in every
    // run.
    const QString from = ado.EscapeDateDB(QDateTime(QDate(2026, 9, 1), QTime(8, 0)));
    const QString to = ado.EscapeDateDB(QDateTime(QDate(2036, 6, 30), QTime(18, 0)));
    // The start date marked %2 also serves as the created and modified dates. The total of 20
    // equals the ten questions of 2 points added below.
    sql(QStringLiteral("insert into tests (tst_name, tst_desc, tst_testtype, tst_active, tst_active_from, tst_active_to, tst_created, tst_modified, "
                       "tst_total, tst_retake_options, tst_schedule_opts) values ('Cells and Tissues', 'Unit 2 quiz: the cell, its parts and the four tissue "
                       "types', 0, %1, %2, %3, %2, %2, 20, 1, '7,d')")
            .arg(ado.EscapeBoolDB(true), from, to));
    const int32_t test = id("tst_id", "tests", QStringLiteral("tst_name = 'Cells and Tissues'"));
    // The test belongs to two classes. The tree node opened later is the one under the first, bio.
    sql(QStringLiteral("insert into tests_classes (tst_id, cl_id) values (%1, %2)").arg(test).arg(bio));
    sql(QStringLiteral("insert into tests_classes (tst_id, cl_id) values (%1, %2)").arg(test).arg(bio2));
    sql(QStringLiteral("insert into sections (tst_id, section_num, section_name) values (%1, 1, 'Cells')").arg(test));
    for (int q = 1; q <= 10; ++q)
        sql(QStringLiteral("insert into vl_questions (tst_id, section_id, q_number, q_type, q_points) values (%1, 1, %2, 'True/False', 2)").arg(test).arg(q));
    struct U {
        const char *user, *last, *first;
        double score, objective;
        const char* date;
    };
    // The full score is never below the objective score: jsmith has 18 with 16 objective, while
    // asmall has 12.5 for both.
    const U users[] = {{"jsmith", "Smith", "John", 18, 16, "2026-10-02T09:14:05"}, {"asmall", "Small", "Anna", 12.5, 12.5, "2026-10-02T09:20:44"},
                       {"psmythe", "Smythe", "Peter", 7, 7, "2026-10-03T13:02:10"},   {"mgarcia", "Garcia", "Maria", 19.5, 17.5, "2026-10-04T10:45:00"},
                       {"lchen", "Chen", "Li", 15, 13, "2026-10-04T11:30:12"}};
    // Each user's ta_id is read back after the insert because the class, summary and enrolment
    // rows all need it.
    for (const U& u : users) {
        sql(QStringLiteral("insert into takers (ta_username, ta_last, ta_first, ta_usertype) values ('%1', '%2', '%3', 3)")
                .arg(QLatin1String(u.user), QLatin1String(u.last), QLatin1String(u.first)));
        const int32_t ta = id("ta_id", "takers", QStringLiteral("ta_username = '%1'").arg(QLatin1String(u.user)));
        sql(QStringLiteral("insert into takers_classes (ta_id, cl_id) values (%1, %2)").arg(ta).arg(bio));
        // A score of 14 or more counts as passed: 18, 19.5 and 15 pass, 12.5 and 7 do not.
        sql(QStringLiteral("insert into summary (tst_id, cl_id, ta_id, su_attempts, su_lastscore, su_objective_score, su_q_bank_score, su_datestarted, "
                           "su_passed, su_survey) values (%1, %2, %3, 1, %4, %5, 20, %6, %7, 0)")
                .arg(test)
                .arg(bio)
                .arg(ta)
                .arg(u.score)
                .arg(u.objective)
                .arg(ado.EscapeDateDB(QDateTime::fromString(QLatin1String(u.date), Qt::ISODate)))
                .arg(ado.EscapeBoolDB(u.score >= 14, true)));
        // With these scores the enrolled takers are the same three who passed.
        if (u.score > 14)
            sql(QStringLiteral("insert into takers_tests (tst_id, cl_id, ta_id, enrolled) values (%1, %2, %3, %4)").arg(test).arg(bio).arg(ta).arg(from));
    }
    // No administrator is inserted here, so this relies on one already being in the new database.
    // The current user is set before the tree is loaded.
    const int32_t admin = id("ta_id", "takers", QStringLiteral("ta_usertype = 1"));
    CurrentUser().InitFromDB(db, admin);
    Session().curLock()->LockUser(admin);

    // The question bank: a subject with questions of two owners.
    sql(QStringLiteral("insert into topics (topic_name, parent_topic) values ('Biology', 0)"));
    // The parent's id is read back before the child topic is inserted, since the child stores it.
    const int32_t biology = id("topic_id", "topics", QStringLiteral("topic_name = 'Biology'"));
    sql(QStringLiteral("insert into topics (topic_name, parent_topic) values ('Cells', %1)").arg(biology));
    const int32_t cells = id("topic_id", "topics", QStringLiteral("topic_name = 'Cells'"));
    const int32_t teacher = id("ta_id", "takers", QStringLiteral("ta_username = 'mgarcia'"));
    // mine decides the owner: true gives the question to the administrator, false to the teacher
    // mgarcia.
    struct Q {
        const char *type, *text, *a1, *a2, *a3;
        bool mine;
    };
    const Q questions[] = {{"Multiple Choice", "Which organelle makes most of the cell's energy?", "Mitochondrion", "Nucleus", "Ribosome", true},
                           {"True/False", "Plant cells have a cell wall.", "True", "False", "", true},
                           {"Multiple Choice", "Which tissue type lines the organs?", "Epithelial", "Muscle", "Nervous", false},
                           {"Essay", "Describe the role of the cell membrane.", "", "", "", false},
                           {"Multiple Choice", "Where are proteins assembled?", "Ribosome", "Golgi body", "Vacuole", true}};
    int number = 0;
    // The numbers run from 1 to 5 across both owners. Apostrophes in the text are doubled, so
    // cell's is stored intact instead of ending the SQL string.
    for (const Q& q : questions)
        sql(QStringLiteral("insert into qb_questions (topic_id, ta_id, q_number, q_type, q_text, q_answer1, q_answer2, q_answer3) values "
                           "(%1, %2, %3, '%4', '%5', '%6', '%7', '%8')")
                .arg(cells)
                .arg(q.mine ? id("ta_id", "takers", QStringLiteral("ta_usertype = 1")) : teacher)
                .arg(++number)
                .arg(QLatin1String(q.type), QString::fromLatin1(q.text).replace(u'\'', QStringLiteral("''")), QLatin1String(q.a1),
                     QLatin1String(q.a2), QLatin1String(q.a3)));
    sql(QStringLiteral("insert into media_hier (hier_name, parent_id) values ('Diagrams', 0)"));

    auto* main = new frmTreeview();
    main->show();
    // The test, question bank and folder rows are all in place by now, so the tree can show them.
    main->loadData();
    // Any maximised state is left first, so that the fixed size takes effect.
    main->showNormal();
    main->resize(1180, 760);
    // The key joins the test and class ids: test 5 in class 3 would be t5k3.
    platform::ui::Node* n = main->tvwDB()->Nodes().Find(QStringLiteral("t%1k%2").arg(test).arg(bio));
    if (!n)
        return 1;
    n->EnsureVisible();
    main->tvwDB()->setSelectedItem(n);
    // The click handler is called directly after the selection, as no real mouse event takes
    // place. The panel is fetched only after it has run.
    main->uctreeview->tvwDB_NodeClick(n);
    auto* panel = qobject_cast<VTSVL_TQUICKP*>(main->uctreeview->GetControl(QStringLiteral("ucTest")));
    if (!panel)
        return 1;
    // The tabs are counted from 0, and the first one is photographed last.
    panel->SSTab1->setTab(1);
    save(main, QStringLiteral("veltora_test_panel_scores.png"));
    panel->SSTab1->setTab(2);
    save(main, QStringLiteral("veltora_test_panel_sharing.png"));
    panel->SSTab1->setTab(3);
    save(main, QStringLiteral("veltora_test_panel_takers.png"));
    panel->SSTab1->setTab(0);
    save(main, QStringLiteral("veltora_test_panel_activation.png"));

    // Does the same for any key: q plus a topic id, m plus a media folder id or x plus a media
    // item id. A missing node ends the program, as the next picture would show the wrong panel.
    auto click = [&](const QString& key) {
        platform::ui::Node* node = main->tvwDB()->Nodes().Find(key);
        if (!node)
            std::exit(1);
        node->EnsureVisible();
        main->tvwDB()->setSelectedItem(node);
        main->uctreeview->tvwDB_NodeClick(node);
    };
    click(QStringLiteral("q%1").arg(cells));
    save(main, QStringLiteral("veltora_qbank_panel.png"));

    // A picture drawn here, imported into the folder and previewed.
    QImage picture(360, 240, QImage::Format_RGB32);
    picture.fill(QColor(236, 244, 232));
    {
        // The inner scope ends the painter before the image is saved.
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(40, 90, 40), 4));
        p.setBrush(QColor(160, 210, 150));
        p.drawEllipse(QRect(30, 20, 300, 200));
        p.setBrush(QColor(120, 80, 160));
        p.drawEllipse(QRect(150, 90, 70, 60));
        p.setPen(Qt::black);
        p.drawText(QRect(0, 200, 360, 36), Qt::AlignCenter, QStringLiteral("A plant cell"));
    }
    // The base name matters: the imported item is looked up below by the description Plant cell.
    const QString picturePath = dir.filePath(QStringLiteral("Plant cell.jpg"));
    picture.save(picturePath, "JPG");
    const int32_t diagrams = id("hier_id", "media_hier", QStringLiteral("hier_name = 'Diagrams'"));
    // importMediaFile is given only a path, so the Diagrams folder is selected beforehand.
    click(QStringLiteral("m%1").arg(diagrams));
    auto* media = qobject_cast<VTSVL_MEDIA*>(main->uctreeview->GetControl(QStringLiteral("ucMedia")));
    if (!media)
        return 1;
    media->importMediaFile(picturePath);
    // The id exists only after the import, and the node key is built from it.
    const int32_t item = db.SelectSingletonField(QStringLiteral("media_id"), QStringLiteral("media"), QStringLiteral("media_desc = 'Plant cell'")).toInt();
    click(QStringLiteral("x%1").arg(item));
    save(main, QStringLiteral("veltora_media_panel.png"));
    // The window is shut down while the session it works on still exists.
    main->shutdown();
    ReleaseSession();
    return 0;
}
