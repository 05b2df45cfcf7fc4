// Pictures of Veltora's administration panels (users, classes, logs, locks, system settings) in the
// main window, the Find User dialog with results and the match window, on a small
// database made in a temporary folder.
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/tests/demo/admin_panels_shots <program folder> <out folder>
#include "MainMenu/CSession.h"
#include "MainMenu/Module1.h"
#include "MainMenu/ui/VTSVL_TAKERS.h"
#include "MainMenu/ui/VTSVL_TREEVIEW.h"
#include "platform/ui/Tabs.h"
#include "MainMenu/ui/frmTreeview.h"
#include "common/CDAC_ADO_Params.h"
#include "common/VLDatabase.h"
#include "common/modFindUser.h"
#include "common/modRegistry.h"
#include "common/ui/VLUserMatcher.h"
#include "common/ui/frmFind.h"
#include "common/ui/frmMatchUser.h"
#include "platform/App.h"
#include "platform/VLError.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/WidgetPrompts.h"
#include "schema/CreateDatabase.h"
#include "tests/support/LocalSuiteDatabase.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>

namespace {

// Set by main from the second argument before the first picture is saved. The folder must already
// exist, as saving a pixmap doesn't create it.
QString g_out;

// Takes a picture of the widget itself, not of the screen, and prints its size. A file that can't
// be written ends the whole program with code 1, so a finished run has no failed save behind it.
void save(QWidget* w, const QString& file)
{
    // Lets the event loop run for half a second, so that pending layout and painting are done
    // before the grab.
    QTest::qWait(500);
    if (!w->grab().save(g_out + u'/' + file))
        std::exit(1);
    std::printf("%s %dx%d\n", qPrintable(file), w->width(), w->height());
}

// Opens one panel through its entry under the "System" node, matched by tag and not by caption. A
// tag that matches nothing changes nothing, so the panel shown before stays in view.
void showNode(frmTreeview* main, const QString& tag)
{
    platform::ui::Node* sys = main->tvwDB()->Nodes().Find(QStringLiteral("System"));
    sys->setExpanded(true);
    for (platform::ui::Node* n = sys->Child(); n; n = n->Next())
        if (n->Tag().toString() == tag) {
            // Selecting highlights the node in the picture; the click handler is called directly
            // because no mouse is involved. The loop goes on to n->Next() afterwards, so the
            // handler must leave the node alive.
            main->tvwDB()->setSelectedItem(n);
            main->uctreeview->tvwDB_NodeClick(n);
        }
}

} // namespace

// Builds the database, signs in as its administrator, then drives the windows from code. Returns 2
// for missing arguments and 1 when the session can't start.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Counted after QApplication is made, because that removes Qt's own options, such as
    // -platform, from argc and argv.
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
    vts::local::createFileDatabase(dir.path(), programFolder, QStringLiteral("Shots-pw1"), params);
    // The session keeps a pointer to this local, so params has to live until ReleaseSession at the
    // end of main.
    Session().params = &params;
    if (!Session().StartUp())
        return 1;
    VLDatabase& db = *Session().vldb();
    db.ExecuteSQL(QStringLiteral("update admin set ad_loglevel = -1, smtp_host = 'mail.example.org', smtp_port = 587, "
                                 "smtp_from = 'office@example.org', ad_institutioninfo = 'Riverside College'"));
    db.ExecuteSQL(QStringLiteral("insert into classes (cl_code) values ('ARCHIVE')"));
    // Later statements use min(tst_id) from tests. On an empty table that gives null and not an
    // id, so a test has to be there first.
    db.ExecuteSQL(QStringLiteral("insert into tests (tst_name, tst_testtype) values ('Cells and Tissues', 0)"));
    // One row for takers; type goes into ta_usertype.
    struct U {
        const char *user, *last, *first, *id1;
        int type;
    };
    // Three of the last names, Smith, Small and Smythe, begin with the "sm" that is typed into the
    // Find User dialog below; Garcia doesn't. In the statement %1 stands twice, for the user name
    // and for the address made from it.
    for (const U& u : {U{"jsmith", "Smith", "John", "S-1001", 3}, U{"asmall", "Small", "Anna", "S-1002", 3},
                       U{"psmythe", "Smythe", "Peter", "S-1003", 3}, U{"mgarcia", "Garcia", "Maria", "I-20", 2}})
        db.ExecuteSQL(QStringLiteral("insert into takers (ta_username, ta_last, ta_first, ta_id1, ta_usertype, ta_phone, ta_email) "
                                     "values ('%1', '%2', '%3', '%4', %5, '555-0100', '%1@example.org')")
                          .arg(QLatin1String(u.user), QLatin1String(u.last), QLatin1String(u.first), QLatin1String(u.id1))
                          .arg(u.type));
    // None of the users inserted above has type 1, so this account is one that came with the new
    // database.
    const int32_t admin = db.SelectSingletonField(QStringLiteral("ta_id"), QStringLiteral("takers"), QStringLiteral("ta_usertype = 1")).toInt();
    CurrentUser().InitFromDB(db, admin);
    Session().curLock()->LockUser(admin);
    const int32_t smith = db.SelectSingletonField(QStringLiteral("ta_id"), QStringLiteral("takers"), QStringLiteral("ta_username = 'jsmith'")).toInt();
    // The lock takes the newest log time as its creation time. The sample log entries are written
    // further down, so they don't affect it.
    db.ExecuteSQL(QStringLiteral("insert into locks (lk_ta_id, lk_tst_id, lk_action, lk_creation_time, lk_location) select %1, "
                                 "min(tst_id), 3, (select max(log_time) from logs), 'LAB-PC-07' from tests")
                      .arg(smith));
    // The value for cl_enrollment comes from EscapeBoolDB because databases differ in how they
    // write a boolean.
    db.ExecuteSQL(QStringLiteral("insert into classes (cl_code, cl_session, cl_days, cl_time, cl_desc, cl_enrollment) values "
                                 "('BIO101', 'F26', 'Mon Wed', '10:00', 'Introduction to Biology', %1)")
                      .arg(db.Database().EscapeBoolDB(true, true)));
    const int32_t bio = db.SelectSingletonField(QStringLiteral("cl_id"), QStringLiteral("classes"), QStringLiteral("cl_code = 'BIO101'")).toInt();
    db.ExecuteSQL(QStringLiteral("insert into tests_classes (tst_id, cl_id) select min(tst_id), %1 from tests").arg(bio));
    // Links three of the four new users to the class; psmythe stays outside it. The administrator
    // is linked by a statement of its own below.
    db.ExecuteSQL(QStringLiteral("insert into takers_classes (ta_id, cl_id) select ta_id, %1 from takers where ta_username in "
                                 "('jsmith', 'asmall', 'mgarcia')").arg(bio));
    db.ExecuteSQL(QStringLiteral("insert into takers_classes (ta_id, cl_id) values (%1, %2)").arg(admin).arg(bio));
    db.ExecuteSQL(QStringLiteral("insert into summary (ta_id, tst_id, cl_id, su_lastscore, su_q_bank_score, su_datestarted, su_attempts) "
                                 "select %1, min(tst_id), %2, 17.5, 20, '2026-11-03 09:15:00', 1 from tests").arg(smith).arg(bio));
    // The number goes into the text as well as the second argument, so a row in the picture, such
    // as "sample entry 41", can be matched to the call that wrote it.
    for (int t : {41, 43, 31, 73, 270})
        Session().Log(QStringLiteral("sample entry %1").arg(t), t, admin);

    auto* main = new frmTreeview();
    main->show();
    main->loadData();
    // Back to the normal state before the resize, as a maximised window wouldn't keep 1100 by 720.
    main->showNormal();
    main->resize(1100, 720);
    showNode(main, QStringLiteral("Logs"));
    save(main, QStringLiteral("veltora_logs_panel.png"));
    showNode(main, QStringLiteral("Locks"));
    save(main, QStringLiteral("veltora_locks_panel.png"));
    showNode(main, QStringLiteral("Settings"));
    save(main, QStringLiteral("veltora_settings_panel.png"));
    // Comes before the lookup, which expects the user's node to be in the tree.
    main->uctreeview->ensureUserFolder(smith);
    // User nodes have the key "u" plus ta_id and class nodes "k" plus cl_id, so id 5 is "u5" or
    // "k5". If the node isn't found, its pictures are left out and the run goes on.
    if (platform::ui::Node* n = main->tvwDB()->Nodes().Find(QStringLiteral("u%1").arg(smith))) {
        n->EnsureVisible();
        main->tvwDB()->setSelectedItem(n);
        main->uctreeview->tvwDB_NodeClick(n);
        save(main, QStringLiteral("veltora_user_panel.png"));
        if (auto* users = qobject_cast<VTSVL_TAKERS*>(main->uctreeview->panel(QStringLiteral("ucTaker")))) {
            users->SSTab1->setTab(2);
            save(main, QStringLiteral("veltora_user_panel_personal.png"));
            // Goes back to the first tab once the picture of the third is taken.
            users->SSTab1->setTab(0);
        }
    }
    if (platform::ui::Node* n = main->tvwDB()->Nodes().Find(QStringLiteral("k%1").arg(bio))) {
        n->EnsureVisible();
        main->tvwDB()->setSelectedItem(n);
        main->uctreeview->tvwDB_NodeClick(n);
        save(main, QStringLiteral("veltora_class_panel.png"));
    }

    // The callback accepts every user id, so it filters nobody out.
    frmFind find(nullptr, db.Database(), modFindUser::UserTypeFloor(1, QStringLiteral("admin")), false, [](int32_t) { return true; });
    find.show();
    // The controls are reached by object name; renaming txtLast or cmdFind in the dialog would
    // give a null pointer here.
    find.findChild<QLineEdit*>(QStringLiteral("txtLast"))->setText(QStringLiteral("sm"));
    find.findChild<QPushButton*>(QStringLiteral("cmdFind"))->click();
    save(&find, QStringLiteral("find_user_dialog.png"));
    find.hide();

    VLUserMatcher matcher;
    // Set up before MatchExistingUser because that call holds main while its window is open. The
    // timer fires inside the window's own event loop, takes the picture and clicks Cancel so that
    // the call can return.
    QTimer::singleShot(300, [&] {
        if (auto* w = qobject_cast<frmMatchUser*>(QApplication::activeModalWidget())) {
            save(w, QStringLiteral("match_user_window.png"));
            w->cmdCancel->click();
        }
    });
    // A VLError from the call is dropped, so that the shutdown below still runs.
    try {
        // The described user has a new user name, jsmith2, but shares the last name and the id
        // S-1001 with the jsmith inserted above.
        matcher.MatchExistingUser(QStringLiteral("You need to connect this user from the scores file with a user from the root "
                                                 "database.\r\nThe user in the scores file has the following 3 fields set:\r\n"
                                                 "ta_username = jsmith2\r\nta_last = Smith\r\nta_id1 = S-1001\r\n"),
                                  db, nullptr);
    } catch (const vb::VLError&) {
    }
    // The window closes before the session it works on. The locals go last, in reverse order of
    // declaration, so the temporary folder is deleted after the session has been released.
    main->shutdown();
    ReleaseSession();
    return 0;
}
