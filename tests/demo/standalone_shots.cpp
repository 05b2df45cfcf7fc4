// Pictures of the stand-alone window, the feedback window, the comment dialog and the media window
// on a small stand-alone database made in a temporary folder:
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/tests/demo/standalone_shots docs/screenshots
#include "Rizode/AttemptQuestion.h"
#include "Rizode/CSession.h"
#include "Rizode/ui/RizodeForms.h"
#include "Rizode/ui/frmFeedBack.h"
#include "Rizode/ui/frmLogin.h"
#include "Rizode/ui/frmStandAlone.h"
#include "Rizode/ui/frmUserFB.h"
#include "common/CDAC_ADO.h"
#include "common/CDAC_ADO_Params.h"
#include "common/VLDatabase.h"
#include "common/VLSection.h"
#include "common/VLTaker.h"
#include "common/VLTest.h"
#include "common/modCache.h"
#include "common/modRegistry.h"
#include "platform/App.h"
#include "platform/VB.h"
#include "platform/ui/Controls.h"
#include "platform/ui/RichTextBox.h"
#include "platform/ui/WidgetPrompts.h"
#include "schema/CreateDatabase.h"
#include "tests/support/LocalSuiteDatabase.h"

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

namespace {

// Fills a fresh database with a taker, two tests and their attempts, logs that taker in and
// photographs one window after another into g_out. The menu, personal details and attempts are
// reached by clicking through the real form, while the feedback, comment and media windows are fed
// session state set by hand. That state has to agree with the seeded rows: test 1, section 1,
// question 1. A picture that cannot be saved, or a stand-alone form that is missing, ends the run
// with code 1.
QString g_out;

// Prints the name and size only after the picture has been saved, so the output lists just the
// files that exist. A failed save ends the whole process with code 1.
void shoot(QWidget* w, const char* file)
{
    // Runs the event loop for half a second, so that pending layout and paint events are handled
    // before the widget is grabbed.
    QTest::qWait(500);
    if (!w->grab().save(g_out + u'/' + QLatin1String(file)))
        std::exit(1);
    std::printf("%s %dx%d\n", file, w->width(), w->height());
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <out folder>\n", argv[0]);
        return 2;
    }
    // The folder has to exist already, since saving a picture does not create directories. shoot
    // adds the slash itself.
    g_out = QString::fromLocal8Bit(argv[1]);
    QTemporaryDir dir;
    vts::local::keepSettingsIn(dir.path());
    QCoreApplication::setApplicationName(QStringLiteral("Rizode"));
    vb::App::setTitle(QStringLiteral("Rizode"));
    platform::ui::WidgetPrompts::install();
    CDAC_ADO_Params params;
    vts::local::createFileDatabase(dir.path(), dir.path(), QStringLiteral("Shots-pw1"), params);
    modRegistry::SetHKLMValue(modRegistry::SuiteKey(), QStringLiteral("path"), dir.path(), modRegistry::REG_SZ);
    {
        // The block closes this connection before rizode::Main is given the same parameters.
        // params itself is declared outside because Main takes its address.
        VLDatabase db(&params);
        CDAC_ADO& ado = db.Database();
        const QDateTime now = vb::Now();
        db.ExecuteSQL(QStringLiteral("update admin set ad_institutioninfo = 'North Valley College', ad_institutionaddl = 'Testing Centre'"));
        // Here and in the rows below, tests are named by the literal ids 1 and 2, which counts on
        // a new database numbering the two tests in insert order.
        db.ExecuteSQL(QStringLiteral("insert into tst_st (tst_id, st, option_login, option_take, option_exit) values (1, ")
                      + ado.EscapeBoolDB(true, true) + QStringLiteral(", '0', '0', '2')"));
        db.ExecuteSQL(QStringLiteral("insert into classes (cl_code, cl_desc) values ('BIO-101', 'Biology I')"));
        for (const char* t : {"Cells and Tissues", "Photosynthesis"})
            db.ExecuteSQL(QStringLiteral("insert into tests (tst_name, tst_active, tst_testtype) values ('%1', ").arg(QLatin1String(t))
                          + ado.EscapeBoolDB(true) + QStringLiteral(", 0)"));
        VLTaker t;
        t.Username = QStringLiteral("nia");
        t.NewPassword = QStringLiteral("nia-pw");
        t.FirstName = QStringLiteral("Nia");
        t.LastName = QStringLiteral("Okafor");
        t.ID1 = QStringLiteral("123-45-6789");
        t.email = QStringLiteral("nia@example.org");
        t.UserType = 3;
        t.IsDisabled = false;
        t.LoginDisabled = false;
        // Has to run before the summary rows are written, because they take t.ID.
        t.CommitToDB(db);
        // Each row holds test, attempts and whether the attempt ended properly. {"1", "2", "0"}
        // becomes tst_id 1, su_attempts 2 and a false su_exit_ok.
        const char* rows[][3] = {{"1", "1", "1"}, {"1", "2", "0"}, {"2", "1", "1"}};
        for (auto& r : rows)
            db.ExecuteSQL(QStringLiteral("insert into summary (tst_id, ta_id, cl_id, su_attempts, su_exit_ok, su_datestarted) values (%1, %2, 1, %3, ")
                              .arg(QLatin1String(r[0]))
                              .arg(t.ID)
                              .arg(QLatin1String(r[1]))
                          + ado.EscapeBoolDB(QLatin1String(r[2]) == QLatin1String("1")) + u',' + ado.EscapeDateDB(now.addDays(-3)) + u')');
        // The feedback is RTF, where \fs counts half points: \fs28 is 14 point and \fs22 is 11
        // point. The key (question 1, test 1, section 1) is the one the feedback windows are
        // pointed at later.
        db.ExecuteSQL(QStringLiteral("insert into vl_questions (q_number, tst_id, section_id, q_feedback, fb_label) values (1, 1, 1, "
                                     "'{\\rtf1\\ansi\\fs28 Cells divide by \\b mitosis\\b0 .\\par\\fs22 See chapter 4, www.example.org.\\par}', "
                                     "'Why')"));
    }
    if (!rizode::Main([] { return std::make_unique<rizode::RizodeFormManager>(); }, &params))
        return 1;
    rizode::frmLogin* login = rizode::Forms().LoginForm();
    // The name and password must equal those committed for the taker above.
    login->findChild<QLineEdit*>(QStringLiteral("txtUserName"))->setText(QStringLiteral("nia"));
    login->findChild<QLineEdit*>(QStringLiteral("txtPassword"))->setText(QStringLiteral("nia-pw"));
    login->executeOK_Click();
    // Null when the login did not lead to the stand-alone window, and then there is nothing to
    // photograph.
    rizode::frmStandAlone* sa = rizode::StandAloneForm();
    if (!sa)
        return 1;
    shoot(sa, "rizode_standalone_menu.png");
    // click() runs the connected slots before it returns, so the form has already changed when
    // shoot starts waiting.
    sa->btnEditMyInfo->click();
    shoot(sa, "rizode_standalone_personal_info.png");
    sa->btnMMCancel->click();
    sa->btnSave->click();
    shoot(sa, "rizode_standalone_attempts.png");

    // The feedback window over a question window.
    VLTest& test = rizode::CurrentTest();
    // No test has been started, so the current test, section and question are set by hand to match
    // the seeded question.
    test.ID = 1;
    test.ShowCorrectAnswer = true;
    test.FeedbackQuestion = true;
    // Two entries are needed to make index 1 valid. Slot 0 stays unused, as currSection is 1.
    rizode::CurrentSections().resize(2);
    rizode::CurrentSections()[1].ID = 1;
    rizode::Session().currSection = 1;
    rizode::AttemptQuestion record;
    record.setField(rizode::AttemptQuestion::questionNumber, QStringLiteral("1"));
    // A plain widget serves as parent for the feedback and comment windows. It is declared before
    // them, so it is destroyed after them.
    QWidget questions;
    questions.resize(platform::ui::TwipsToPixels(10405), platform::ui::TwipsToPixels(8400));
    questions.show();
    rizode::Forms().QuestionsForm()->QType->setText(QStringLiteral("Multiple Choice"));
    {
        // The scope destroys this window before the second feedback window is built on the same
        // parent and record.
        rizode::frmFeedBack fb(&questions);
        // Only a pointer is handed over, so record has to outlive the window.
        fb.question = &record;
        // The low height is set before loading and showing, so the first picture has the folded
        // size. At 96 dots per inch a pixel is 15 twips, and 1230 twips make 82 pixels.
        fb.resize(fb.width(), platform::ui::TwipsToPixels(1230));
        fb.loadData(0.5f, false);
        fb.show();
        shoot(&fb, "rizode_feedback_folded.png");
        fb.btnShowFB->click();
        shoot(&fb, "rizode_feedback_unfolded.png");
    }
    {
        rizode::frmFeedBack fb(&questions);
        fb.question = &record;
        fb.loadData(1, true);
        fb.show();
        shoot(&fb, "rizode_feedback_summary.png");
    }
    rizode::AttemptQuestionLists lists;
    // The section is made ready before a record is added to it. The comment text is then set on
    // the record that add returns.
    lists.ensureSection(1);
    lists.add(1).setField(rizode::AttemptQuestion::takerComment,
                          QStringLiteral("{\\rtf1\\ansi The second answer seems to be missing a word.\\par}"));
    rizode::frmUserFB comment(&questions);
    comment.loadUserFeedback(lists, 1, 1);
    comment.show();
    shoot(&comment, "rizode_user_feedback.png");
    // This window lives until main returns, so it is hidden to keep it off the screen while the
    // media window is shown.
    comment.hide();

    // The media window on a point-and-click picture, the click and the answer regions.
    {
        QImage cell(420, 270, QImage::Format_RGB32);
        // A new QImage holds undefined pixels, so it is filled before anything is drawn.
        cell.fill(QColor(250, 250, 240));
        QPainter p(&cell);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(60, 110, 60), 3));
        p.setBrush(QColor(200, 235, 190));
        p.drawEllipse(QRect(20, 20, 380, 230));
        p.setBrush(QColor(170, 140, 210));
        p.drawEllipse(QRect(150, 80, 120, 100));
        p.setBrush(QColor(240, 170, 120));
        for (const QRect& r : {QRect(60, 70, 50, 26), QRect(300, 170, 56, 28), QRect(90, 180, 46, 24)})
            p.drawRoundedRect(r, 10, 10);
        p.setPen(Qt::black);
        p.setFont(QFont(QStringLiteral("Sans Serif"), 10));
        p.drawText(QPoint(300, 40), QStringLiteral("membrane"));
        // The painter is still in scope, so it is ended explicitly before the image is saved.
        p.end();
        cell.save(dir.filePath(QStringLiteral("cell.png")));
        VLDatabase& vldb = *rizode::Session().vldb();
        // The size is read from the saved file, so the save must come first. Id 7 ties together
        // this row, the stored file and loadMedia.
        vldb.ExecuteSQL(QStringLiteral("insert into media (media_id, media_filename, media_type, media_size) values (7, 'cell.png', 1, %1)")
                            .arg(QFileInfo(dir.filePath(QStringLiteral("cell.png"))).size()));
        QString folder = dir.path() + QStringLiteral("/media/Images/");
        modCache::StoreMediaFile(vldb, modCache::CacheSession::of(*rizode::Session().common()), 7, dir.path(), QStringLiteral("cell.png"),
                                 folder, 1);
        rizode::Forms().QuestionsForm()->QType->setText(QStringLiteral("Point and Click"));
        rizode::frmMedia* media = rizode::Forms().MediaForm();
        test.mediaX = platform::ui::PixelsToTwips(40);
        test.mediaY = platform::ui::PixelsToTwips(40);
        // At 15 twips a pixel this is the point 210,130, the centre of the inner ellipse drawn at
        // 150,80 with size 120 by 100.
        media->answerPAC = QStringLiteral("3150,1950");
        media->loadMedia(7);
        media->show();
        // Writes a rectangle as a letter and its four corners, clockwise from the top left.
        // region('C', 2250, 1200, 4050, 2700) gives C2250,1200,4050,1200,4050,2700,2250,2700,
        // inside the RTF wrapper.
        const auto region = [](char letter, int l, int t, int r, int b) {
            return QStringLiteral("{\\rtf1\\ansi %1%2,%3,%4,%3,%4,%5,%2,%5,\\par}").arg(QLatin1Char(letter)).arg(l).arg(t).arg(r).arg(b);
        };
        // In pixels the first region runs from 150,80 to 270,180, the bounds of the inner ellipse.
        // The second runs from 300,170 to 356,198, the second rounded shape.
        media->showAnswers({region('C', 2250, 1200, 4050, 2700), region('R', 4500, 2550, 5340, 2970)}, 2, true);
        shoot(media, "rizode_media_point_and_click.png");
        // The same form object is loaded again for the movie, so the picture is cleared away
        // first.
        media->TearDownForm();

        // A movie, made by ffmpeg, playing.
        QProcess ffmpeg;
        ffmpeg.start(QStringLiteral("ffmpeg"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"),
                                                QStringLiteral("lavfi"), QStringLiteral("-i"),
                                                QStringLiteral("testsrc=size=320x240:rate=10:duration=5"), QStringLiteral("-c:v"),
                                                QStringLiteral("mpeg4"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"),
                                                dir.filePath(QStringLiteral("clip.mp4"))});
        // Without a working ffmpeg the movie picture is left out and the run still ends with 0.
        // waitForFinished also returns false when the program could not be started.
        if (ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0) {
            vldb.ExecuteSQL(QStringLiteral("insert into media (media_id, media_filename, media_type, media_size) values (8, 'clip.mp4', 2, %1)")
                                .arg(QFileInfo(dir.filePath(QStringLiteral("clip.mp4"))).size()));
            QString movies = dir.path() + QStringLiteral("/media/Movies/");
            modCache::StoreMediaFile(vldb, modCache::CacheSession::of(*rizode::Session().common()), 8, dir.path(),
                                     QStringLiteral("clip.mp4"), movies, 2);
            rizode::Forms().QuestionsForm()->QType->setText(QStringLiteral("Multiple Choice"));
            media->loadMedia(8);
            media->show();
            // The clip lasts five seconds, so after 1.5 seconds it is still playing when the
            // screen is grabbed.
            QTest::qWait(1500);
            // The movie is drawn in a window of its own inside, which only the screen's picture holds.
            if (!media->screen()->grabWindow(media->winId()).save(g_out + QStringLiteral("/rizode_media_movie.png")))
                return 1;
            std::printf("rizode_media_movie.png %dx%d\n", media->width(), media->height());
            media->mediaStop();
            media->TearDownForm();
        }
    }
    sa->close();
    // The forms go before the session. params and the temporary folder are locals of main and
    // outlive both.
    rizode::Session().ReleaseForms();
    rizode::ReleaseSession();
    return 0;
}
