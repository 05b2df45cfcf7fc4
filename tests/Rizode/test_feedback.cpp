// The question feedback window, through its controls: the verdict, the keys, the
// text size, folding, the summary layout and the feedback content in its order.
#include "Rizode/AttemptQuestion.h"
#include "Rizode/ui/frmFeedBack.h"
#include "Rizode/ui/frmMedia.h"
#include "common/VLSection.h"
#include "common/modCache.h"
#include "common/ui/modURL_RTF.h"
#include "platform/ui/Controls.h"
#include "platform/ui/RichTextBox.h"
#include "tests/Rizode/MediaItems.h"
#include "tests/Rizode/RizodeFixture.h"

#include <QBuffer>
#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QMediaPlayer>
#include <QVideoWidget>

using namespace vts::test;
using rizode::AttemptQuestion;
using rizode::frmFeedBack;
using platform::ui::TwipsToPixels;

namespace {

// The window takes its keys from shared state and the question record: test 41, section 7 and
// question 3. question() writes rows under the same three numbers, and a window that finds no such
// row unloads itself.
class Feedback : public MediaTest {
protected:
    void SetUp() override
    {
        MediaTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        VLTest& t = rizode::CurrentTest();
        t.ID = 41;
        t.ShowCorrectAnswer = true;
        t.FeedbackQuestion = true;
        rizode::CurrentSections().resize(2);
        rizode::CurrentSections()[1].ID = 7;
        rizode::Session().currSection = 1;
        record.setField(AttemptQuestion::questionNumber, QStringLiteral("3"));
        // The unfolded heights below, 8000 - 450 twips, follow from the height of this owner.
        owner.resize(TwipsToPixels(10405), TwipsToPixels(8000));
        type(QStringLiteral("Multiple Choice"));
    }
    // The window goes by the type shown on the questions form, not by the q_type column, which
    // question() leaves out.
    void type(const QString& t) { rizode::Forms().QuestionsForm()->QType->setText(t); }
    void question(const QString& feedback, const QString& url, int media, const QString& label = QString())
    {
        // A null QString becomes the SQL word NULL, while an empty one would be stored as an empty
        // text; the default label relies on that.
        const auto text = [this](const QString& s) { return s.isNull() ? QStringLiteral("NULL") : u'\'' + db().EscapeSQL(s) + u'\''; };
        db().RunSQL(QStringLiteral("insert into vl_questions (q_number, tst_id, section_id, q_feedback, fb_url, fb_media_id, fb_label) "
                                   "values (3, 41, 7, %1, %2, %3, %4)")
                        .arg(text(feedback), text(url))
                        .arg(media)
                        .arg(text(label)));
    }
    // The window shown on a question whose feedback is media item id.
    std::unique_ptr<frmFeedBack> showMedia(int32_t id)
    {
        db().RunSQL(QStringLiteral("delete from vl_questions"));
        question(QString(), QString(), id);
        auto w = open();
        // isVisible is true just for children of a window that is itself shown, so the window is
        // shown before its content is checked.
        w->show();
        EXPECT_TRUE(w->loadData(1, false));
        return w;
    }
    std::unique_ptr<frmFeedBack> open()
    {
        // The owner is the Qt parent, but the unique_ptr frees the window first, which takes it
        // off the parent's list. The record is borrowed and belongs to the fixture.
        auto w = std::make_unique<frmFeedBack>(&owner);
        w->question = &record;
        return w;
    }
    static void key(QWidget* w, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(w, k, m); }
    static int twips(int px) { return platform::ui::PixelsToTwips(px); }

    AttemptQuestion record;
    QWidget owner;
};

TEST_P(Feedback, VerdictsByScoreAndInfoLinesByType)
{
    question(QStringLiteral("{\\rtf1 Because.}"), QString(), 0);
    struct Case {
        float score;
        const char* label;
        uint32_t band;
        bool info;
    };
    // A score just under 1 must not be rounded up to the full verdict: 0.99999 shows
    // lblFeedbackSoSo, like 0.5.
    const Case cases[] = {{1.0f, "lblFeedbackOK", 0x00FF00, false},
                          {0.0f, "lblFeedbackNotOK", 0x0000FF, true},
                          {0.5f, "lblFeedbackSoSo", 0x00FFFF, true},
                          {0.99999f, "lblFeedbackSoSo", 0x00FFFF, true}};
    for (const Case& c : cases) {
        auto w = open();
        w->show();
        EXPECT_TRUE(w->loadData(c.score, false));
        for (const char* name : {"lblFeedbackOK", "lblFeedbackNotOK", "lblFeedbackSoSo"})
            EXPECT_EQ(w->findChild<QLabel*>(QLatin1String(name))->isVisible(), QLatin1String(name) == QLatin1String(c.label))
                << c.score << name;
        EXPECT_EQ(w->bandColor(), c.band) << c.score;
        EXPECT_EQ(w->lblFeedbackInfo->isVisible(), c.info) << c.score;
        EXPECT_TRUE(w->btnShowFB->isVisible());
    }
    const std::pair<const char*, const char*> infos[] = {
        {"Point and Click", "The correct areas are shown in the picture."},
        {"Short Answer", "The correct answers are shown in the list below."},
        {"Numeric", "The correct answers are shown in the list below."},
        {"True False", "The correct answers are displayed below."}};
    for (const auto& [kind, info] : infos) {
        type(QString::fromLatin1(kind));
        auto w = open();
        w->loadData(0, false);
        EXPECT_EQ(w->lblFeedbackInfo->text(), QString::fromLatin1(info)) << kind;
    }
    // Whatever font stands in for the design's, the fixed texts are not cut.
    for (const char* kind : {"Short Answer", "Point and Click"}) {
        type(QString::fromLatin1(kind));
        auto w = open();
        w->loadData(0.5f, false);
        for (QLabel* l : {w->lblFeedbackOK, w->lblFeedbackNotOK, w->lblFeedbackSoSo, w->lblFeedbackInfo, w->lbl_label})
            EXPECT_LE(QFontMetrics(l->font()).horizontalAdvance(l->text()), l->width()) << kind << " " << l->objectName().toStdString();
    }
    // An essay, a test without correct answers and the summary show no verdict.
    type(QStringLiteral("Essay"));
    auto essay = open();
    essay->show();
    // A full score would bring up lblFeedbackOK for other types, as in the first cases.
    essay->loadData(1, false);
    EXPECT_FALSE(essay->lblFeedbackOK->isVisible());
    type(QStringLiteral("Multiple Choice"));
    rizode::CurrentTest().ShowCorrectAnswer = false;
    auto plain = open();
    plain->show();
    plain->loadData(0, false);
    EXPECT_FALSE(plain->lblFeedbackNotOK->isVisible());
}

TEST_P(Feedback, LoadDataResultAndTheHeightsFoldedAndUnfolded)
{
    // No feedback asked by the test: False, no button.
    rizode::CurrentTest().FeedbackQuestion = false;
    {
        auto w = open();
        w->show();
        EXPECT_FALSE(w->loadData(1, false));
        EXPECT_FALSE(w->btnShowFB->isVisible());
    }
    rizode::CurrentTest().FeedbackQuestion = true;
    // A question without feedback under a verdict: the band alone, the heading hidden.
    question(QString(), QString(), 0);
    {
        auto w = open();
        w->show();
        // False means that there is nothing to unfold, so the button stays hidden and the window
        // keeps its folded height of 1230 twips.
        EXPECT_FALSE(w->loadData(0, false));
        EXPECT_FALSE(w->btnShowFB->isVisible());
        EXPECT_FALSE(w->lbl_label->isVisible());
        EXPECT_EQ(twips(w->height()), 1230);
    }
    // The summary: True all the same, no verdict, unfolded.
    {
        auto w = open();
        w->show();
        EXPECT_TRUE(w->loadData(1, true));
        EXPECT_FALSE(w->lblFeedbackOK->isVisible());
        EXPECT_EQ(w->OKButton->text(), QStringLiteral("Close Feedback"));
        // 15 twips are one pixel at 96 dpi, which leaves room for rounding in the conversion.
        EXPECT_NEAR(twips(w->height()), 8000 - 450, 15);
    }
    // Without correct answers the heading says so.
    rizode::CurrentTest().ShowCorrectAnswer = false;
    auto w = open();
    w->show();
    // With no verdict to show, the heading stays and carries the message, where it was hidden
    // under the verdict before.
    EXPECT_FALSE(w->loadData(0, false));
    EXPECT_EQ(w->lbl_label->text(), QStringLiteral("There is no feedback for this question"));
}

TEST_P(Feedback, FoldingTheFeedbackOutAndInAndTheSummaryLayout)
{
    question(QStringLiteral("{\\rtf1 Because.}"), QString(), 0, QStringLiteral("Why"));
    auto w = open();
    // Starting at the folded height makes the first click unfold and the second go back to exactly
    // 1230.
    w->resize(w->width(), TwipsToPixels(1230));
    w->show();
    ASSERT_TRUE(w->loadData(0, false));
    EXPECT_EQ(w->lbl_label->text(), QStringLiteral("Why"));
    EXPECT_EQ(w->btnShowFB->text(), QStringLiteral("Show Feedback"));
    w->btnShowFB->click();
    EXPECT_EQ(w->btnShowFB->text(), QStringLiteral("Hide Feedback"));
    EXPECT_NEAR(twips(w->height()), 8000 - 450, 15);
    // The text box must end at the window's lower edge, so it has to grow with the window.
    EXPECT_EQ(w->txtFeedback->y() + w->txtFeedback->height(), w->height());
    w->btnShowFB->click();
    EXPECT_EQ(twips(w->height()), 1230);
    EXPECT_EQ(w->btnShowFB->text(), QStringLiteral("Show Feedback"));

    auto s = open();
    s->show();
    ASSERT_TRUE(s->loadData(1, true));
    EXPECT_NEAR(twips(s->txtFeedback->y()), 2000, 15);
    EXPECT_NEAR(twips(s->Shape1->height()), 615, 15);
    EXPECT_NEAR(twips(s->lbl_label->y()), 30, 15);
    EXPECT_FALSE(s->btnShowFB->isVisible());
    // The summary has no folding button; btnFont stands in the column of OKButton and must stay
    // above the text.
    EXPECT_EQ(s->btnFont->x(), s->OKButton->x());
    EXPECT_LT(s->btnFont->y() + s->btnFont->height(), s->txtFeedback->y());
}

TEST_P(Feedback, TheFirstKeyIsIgnoredThenEnterOrAltArrowsClose)
{
    question(QStringLiteral("{\\rtf1 Because.}"), QString(), 0);
    auto w = open();
    w->show();
    w->loadData(0, false);
    w->txtFeedback->setFocus();
    key(w->txtFeedback, Qt::Key_Return);
    EXPECT_FALSE(w->unloaded());
    key(w->txtFeedback, Qt::Key_Return);
    EXPECT_TRUE(w->unloaded());
    // Unloading does not destroy the window; the unique_ptr still holds it, so its text can be
    // read afterwards.
    EXPECT_TRUE(w->txtFeedback->toPlainText().trimmed() == QStringLiteral("Because."));

    // The modifiers must be Alt alone: with Shift or Ctrl added, or with no Alt, the arrows leave
    // the window open.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        bool closes;
    } cases[] = {{Qt::Key_Right, Qt::AltModifier, true},
                 {Qt::Key_Left, Qt::AltModifier, true},
                 {Qt::Key_Right, Qt::AltModifier | Qt::ShiftModifier, false},
                 {Qt::Key_Left, Qt::AltModifier | Qt::ControlModifier, false},
                 {Qt::Key_Right, Qt::NoModifier, false}};
    for (const auto& c : cases) {
        auto x = open();
        x->show();
        x->loadData(0, false);
        key(x->OKButton, Qt::Key_A);   // the ignored first key
        // Sent to OKButton here and to the text box above, so keys must be caught whichever of
        // them has the focus.
        key(x->OKButton, c.key, c.mods);
        EXPECT_EQ(x->unloaded(), c.closes) << int(c.key) << int(c.mods);
    }
}

TEST_P(Feedback, TheFontCycleKeepsRunsApart)
{
    // RTF sizes are in half points: fs16 is 8 points and fs24 is 12.
    question(QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs16 small \\fs24 large\\par}"), QString(), 0);
    auto w = open();
    w->show();
    ASSERT_TRUE(w->loadData(1, false));
    // A fragment is a stretch of text with one format, so this gives one size per run; pieces
    // holding nothing but white space are skipped.
    const auto sizes = [&] {
        QList<double> out;
        for (QTextBlock b = w->txtFeedback->document()->begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                if (!it.fragment().text().trimmed().isEmpty())
                    out << it.fragment().charFormat().fontPointSize();
        return out;
    };
    ASSERT_EQ(sizes(), (QList<double>{8, 12}));
    // Sizes of the first run after each click: up to 16, back down to 8, with one click at each
    // end that changes nothing. The second run keeps its 4 points more, for example 16 and 20.
    const double expected[] = {10, 16, 16, 10, 8, 8};
    for (double e : expected) {
        w->btnFont->click();
        EXPECT_EQ(sizes(), (QList<double>{e, e + 4}));
    }
    platform::ui::RichTextBox box;
    // fs4 is 2 points, and 2 - 6 would be negative, so the size stops at 1.
    box.setTextRTF(QStringLiteral("{\\rtf1\\ansi\\fs4 tiny\\par}"));
    frmFeedBack::ApplyFontBoost(&box, -6);
    EXPECT_EQ(box.document()->begin().begin().fragment().charFormat().fontPointSize(), 1.0);
}

TEST_P(Feedback, TheContentKindsInTheirOrder)
{
    // Text before an address.
    question(QStringLiteral("{\\rtf1 Read www.example.org}"), QStringLiteral("https://example.org/a"), 0);
    {
        auto w = open();
        w->show();
        ASSERT_TRUE(w->loadData(1, false));
        // The row has both a text and an address; the text wins and the browser stays hidden.
        EXPECT_TRUE(w->txtFeedback->isVisible());
        EXPECT_FALSE(w->ieControl->isVisible());
    }
    db().RunSQL(QStringLiteral("delete from vl_questions"));
    // An address before a media item: one link, opened outside, only http and https.
    question(QString(), QStringLiteral("https://example.org/a?b=<c>"), 9);
    {
        auto w = open();
        w->show();
        ASSERT_TRUE(w->loadData(1, false));
        EXPECT_TRUE(w->ieControl->isVisible());
        EXPECT_FALSE(w->txtFeedback->isVisible());
        EXPECT_FALSE(w->btnFont->isVisible());
        // The angle brackets must be escaped in the page, or the c between them would be read as a
        // tag and drop out of the shown text.
        EXPECT_TRUE(w->ieControl->toPlainText().contains(QStringLiteral("https://example.org/a?b=<c>")));
        // The signal is emitted by hand in place of a click. opened collects the addresses handed
        // on, and the file address must not be among them.
        emit w->ieControl->anchorClicked(QUrl(QStringLiteral("https://example.org/a")));
        emit w->ieControl->anchorClicked(QUrl(QStringLiteral("file:///etc/passwd")));
        EXPECT_EQ(opened, QStringList{QStringLiteral("https://example.org/a")});
    }
    db().RunSQL(QStringLiteral("delete from vl_questions"));
    // A missing row unloads the window.
    {
        auto w = open();
        // No row is left for question 3, so loadData itself unloads the window; False alone does
        // not say so, since it is also the result for a row without feedback.
        EXPECT_FALSE(w->loadData(1, false));
        EXPECT_TRUE(w->unloaded());
    }
}

TEST_P(Feedback, MediaPicturesMissingFilesAndOtherFiles)
{
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(Qt::red);
    const QByteArray png = pngBytes(img);
    const int32_t pic = media(QStringLiteral("p.png"), 1, png);
    // An item with no bytes stands for a file that is missing: it leads to a label, not to an
    // error.
    const int32_t gone = media(QStringLiteral("q.png"), 1, QByteArray());
    const int32_t doc = media(QStringLiteral("notes.pdf"), 5, QByteArray("%PDF-1.4 x"));
    {
        auto w = showMedia(pic);
        EXPECT_TRUE(w->Picture1->isVisible());
        EXPECT_EQ(w->Picture1->pixmap().size(), QSize(40, 30));
        EXPECT_FALSE(w->lblMediaNotAva->isVisible());
    }
    {
        auto w = showMedia(gone);
        EXPECT_TRUE(w->lblMediaNotAva->isVisible());
        EXPECT_FALSE(w->txtFeedback->isVisible());
        EXPECT_FALSE(w->Picture1->isVisible());
    }
    {
        // Never in the browser control: the name and a button that asks first.
        auto w = showMedia(doc);
        EXPECT_FALSE(w->ieControl->isVisible());
        EXPECT_EQ(w->lblMediaFile->text(), QStringLiteral("notes.pdf"));
        ASSERT_TRUE(w->btnOpenMedia->isVisible());
        // No comes first, so that a file opened without consent would show in the still empty
        // list.
        prompts().answer(vb::vbNo, QStringLiteral("notes.pdf"));
        w->btnOpenMedia->click();
        EXPECT_TRUE(opened.isEmpty());
        prompts().answer(vb::vbYes, QStringLiteral("notes.pdf"));
        w->btnOpenMedia->click();
        ASSERT_EQ(opened.size(), 1);
        EXPECT_TRUE(opened[0].startsWith(QStringLiteral("file://")));
        EXPECT_TRUE(opened[0].endsWith(QStringLiteral("notes.pdf")));
        // What is opened is a local file under the item's own name, with the execute permission
        // off for owner, group and others.
        const QFileInfo copy(QUrl(opened[0]).toLocalFile());
        EXPECT_TRUE(copy.exists());
        EXPECT_FALSE(copy.permissions() & (QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther));
    }
    // Refused in secure testing.
    rizode::CurrentTest().SecureTesting = true;
    {
        auto w = showMedia(doc);
        EXPECT_FALSE(w->btnOpenMedia->isVisible());
        // The button is hidden, so its handler is called directly; opened keeps the one entry from
        // before, which shows that the handler refuses too.
        w->btnOpenMedia_Click();
        EXPECT_EQ(opened.size(), 1);
        EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    }
    // The current test is shared state, so the flag is put back.
    rizode::CurrentTest().SecureTesting = false;
}

TEST_P(Feedback, AMovieAndASoundPlayAndAnUnplayableOrMissingFileIsNoError)
{
    if (DbTest::db.engine != DbEngine::SQLite)
        GTEST_SKIP() << "the player reads nothing of the database beyond the media row, tested on every engine";
    // Leads to no sound server, so playback here does not depend on the machine's own; it has to
    // be set before a player is made.
    qputenv("PULSE_SERVER", "unix:/nonexistent/sound/server");
    const auto state = [](const frmFeedBack& w) { return w.activemovie1->player()->playbackState(); };
    {
        auto w = showMedia(media(QStringLiteral("clip.mp4"), 2, makeMediaBytes(2)));
        ASSERT_TRUE(w->activemovie1->isVisible());
        EXPECT_EQ(w->activemovie1->height(), TwipsToPixels(4695));
        EXPECT_FALSE(w->lblMediaNotAva->isVisible());
        QMediaPlayer* p = w->activemovie1->player();
        // Playing starts asynchronously; qWaitFor runs the event loop until 300 milliseconds have
        // been played, or gives up after 30 seconds.
        ASSERT_TRUE(QTest::qWaitFor([&] { return state(*w) == QMediaPlayer::PlayingState && p->position() >= 300; }, 30000))
            << p->mediaStatus() << " " << p->position();
        EXPECT_NEAR(p->duration(), 1000, 150);
        EXPECT_TRUE(w->activemovie1->video()->isVisible());
        // The movie keeps the window's design size.
        EXPECT_EQ(w->activemovie1->height(), TwipsToPixels(4695));
        // Leaving the window ends it.
        w->OKButton->click();
        EXPECT_TRUE(w->unloaded());
        // Unloading has to stop the player itself, because the window object still exists here.
        EXPECT_EQ(state(*w), QMediaPlayer::StoppedState);
    }
    {
        auto w = showMedia(media(QStringLiteral("tone.wav"), 3, makeMediaBytes(3)));
        ASSERT_TRUE(w->activemovie1->isVisible());
        QMediaPlayer* p = w->activemovie1->player();
        ASSERT_TRUE(QTest::qWaitFor([&] { return state(*w) == QMediaPlayer::PlayingState && p->duration() > 0; }, 30000));
        EXPECT_NEAR(p->duration(), 1000, 150);
        // A sound shows the player without its video surface, and the text box stays visible.
        EXPECT_FALSE(w->activemovie1->video()->isVisible());
        EXPECT_TRUE(w->txtFeedback->isVisible());
    }
    {
        // Not a movie: nothing plays, nothing is said, the window goes on.
        auto w = showMedia(media(QStringLiteral("broken.mp4"), 2, QByteArray("this is not a movie")));
        // The error is reported later from the event loop, and the further 200 milliseconds give a
        // late message or playback time to appear.
        ASSERT_TRUE(QTest::qWaitFor([&] { return w->activemovie1->Unplayable(); }, 30000));
        QTest::qWait(200);
        EXPECT_NE(state(*w), QMediaPlayer::PlayingState);
        EXPECT_FALSE(w->lblMediaNotAva->isVisible());
        EXPECT_EQ(prompts().shown().size(), 0);
        w->OKButton->click();
        EXPECT_TRUE(w->unloaded());
    }
    {
        auto w = showMedia(media(QStringLiteral("gone.mp4"), 2, QByteArray()));
        EXPECT_TRUE(w->lblMediaNotAva->isVisible());
        EXPECT_FALSE(w->activemovie1->isVisible());
        EXPECT_EQ(w->activemovie1->player(), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, Feedback, VTS_ALL_DB_ENGINES);

} // namespace
