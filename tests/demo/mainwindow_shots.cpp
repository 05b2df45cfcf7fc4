// Pictures of Veltora's main window with the help page of the root node, at its
// starting size and maximised, on a small database made in a temporary folder.
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/tests/demo/mainwindow_shots <program folder> <out folder>
// The program folder is the one holding rtf/ (build/bin).
#include "MainMenu/CSession.h"
#include "MainMenu/Module1.h"
#include "MainMenu/ui/VTSVL_TREEVIEW.h"
#include "MainMenu/ui/frmTreeview.h"
#include "common/CDAC_ADO_Params.h"
#include "common/VLDatabase.h"
#include "common/modRegistry.h"
#include "platform/App.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/WidgetPrompts.h"
#include "tests/support/LocalSuiteDatabase.h"

#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <program folder> <out folder>\n", argv[0]);
        return 2;
    }
    const QString programFolder = QString::fromLocal8Bit(argv[1]);
    const QString out = QString::fromLocal8Bit(argv[2]);
    QTemporaryDir dir;
    vb::App::setTitle(QStringLiteral("Veltora"));
    platform::ui::WidgetPrompts::install();
    CDAC_ADO_Params params;
    vts::local::createFileDatabase(dir.path(), programFolder, QStringLiteral("Shots-pw1"), params);
    Session().params = &params;
    if (!Session().StartUp())
        return 1;
    VLDatabase& db = *Session().vldb();
    for (const char* code : {"BIO-101", "CHEM-201", "HIST-110", "ARCHIVE"})
        db.ExecuteSQL(QStringLiteral("insert into classes (cl_code) values ('%1')").arg(QLatin1String(code)));
    for (const char* name : {"Cells and Tissues", "Photosynthesis Quiz"})
        db.ExecuteSQL(QStringLiteral("insert into tests (tst_name, tst_testtype) values ('%1', 0)").arg(QLatin1String(name)));
    db.ExecuteSQL(QStringLiteral("insert into tests_classes (tst_id, cl_id) select tst_id, (select min(cl_id) from classes) from tests"));
    const int32_t admin = db.SelectSingletonField(QStringLiteral("ta_id"), QStringLiteral("takers"), QStringLiteral("ta_usertype = 1")).toInt();
    CurrentUser().InitFromDB(db, admin);
    Session().curLock()->LockUser(admin);

    auto* main = new frmTreeview();
    main->show();
    main->loadData();
    main->tvwDB()->setSelectedItem(main->tvwDB()->Nodes().Item(1));
    main->uctreeview->tvwDB_NodeClick(main->tvwDB()->SelectedItem());

    auto shoot = [&](const QString& file) {
        QTest::qWait(600);
        if (!main->grab().save(out + u'/' + file))
            std::exit(1);
        std::printf("%s %dx%d\n", qPrintable(file), main->width(), main->height());
    };
    main->showNormal();
    main->resize(1100, 720);
    shoot(QStringLiteral("veltora_main_window.png"));
    main->showMaximized();
    // Without a window manager nobody maximises: the window takes the screen itself.
    if (main->size() == QSize(1100, 720))
        main->setGeometry(main->screen()->availableGeometry());
    shoot(QStringLiteral("veltora_main_window_maximised.png"));
    main->shutdown();
    ReleaseSession();
    return 0;
}
