// The question window's feedback, clock, hand-over to the summary screen and media launch.
#include "Rizode/ui/frmQuestions.h"

#include "Rizode/AnswerCodec.h"
#include "Rizode/AttemptQuestion.h"
#include "Rizode/CSession.h"
#include "Rizode/modAttemptStart.h"
#include "Rizode/modClock.h"
#include "Rizode/modRizodeUtil.h"
#include "Rizode/modScoring.h"
#include "Rizode/modSectionStop.h"
#include "Rizode/ui/RizodeForms.h"
#include "Rizode/ui/frmFeedBack.h"
#include "Rizode/ui/frmQuestionsHandOver.h"
#include "Rizode/ui/frmQuestionsTwips.h"
#include "Rizode/ui/frmUserFB.h"
#include "Rizode/ui/modRizodePrint.h"
#include "Rizode/ui/secureWindows.h"
#include "common/HTMLHelp.h"
#include "common/RTFBuilder.h"
#include "common/VLDatabase.h"
#include "common/VLLock.h"
#include "common/VLSection.h"
#include "common/VLTest.h"
#include "common/modErrors.h"
#include "common/modRTF.h"
#include "common/ui/modURL_RTF.h"
#include "platform/HelpService.h"
#include "platform/Paths.h"
#include "platform/Prompt.h"
#include "platform/VB.h"
#include "platform/VLError.h"
#include "platform/db/Recordset.h"
#include "platform/rtf/RichTextModel.h"
#include "platform/rtf/RtfFormat.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/RichTextBox.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/VBTimer.h"
#include "platform/ui/cSplitDDC.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>
#include <optional>

namespace rizode {

using platform::ui::PixelsToTwips;
using platform::ui::RichTextBox;
using platform::ui::TwipsToPixels;
using namespace questionsWindow;

// ---------------------------------------------------------------- feedback

void frmQuestions::showFeedback()
{
    // Relies on the answer having been stored first: the record's value is compared with
    // m_answerOnDisplay, so an answer that was not changed opens no feedback.
    if (!currentExists())
        return;
    const AttemptQuestion& r = current();
    if (r.field(AttemptQuestion::takerAnswer) != m_answerOnDisplay) {
        const VLTest& t = CurrentTest();
        const double f = r.number(AttemptQuestion::fractionCorrect);
        // The three verdicts exclude each other. A fraction of 0.5 looks only at FeedbackPartial,
        // 0 only at FeedbackQuestion and 1 only at FeedbackCorrect. ShowCorrectAnswer opens the
        // feedback even when verdict is false, and verdict then goes along to set the feedback
        // button.
        bool verdict = (f == 0 && t.FeedbackQuestion) || (f == 1 && t.FeedbackCorrect) || (f > 0 && f < 1 && t.FeedbackPartial);
        if (t.ShowCorrectAnswer || verdict)
            buildFeedback(false, verdict);
    }
    // Runs whether or not feedback was shown, so a media countdown begun for this question cannot
    // open its media later.
    mediaTimer->setEnabled(false);
    m_mediaDelayLeft = 0;
}

// Works in two steps: it marks the correct answer in the window's own controls according to the
// question type, then fills and runs the feedback window. The marking touches controls only; the
// stored answer stays as it is.
void frmQuestions::buildFeedback(bool force, bool& feedback)
{
    rtbSACorrect->hide();
    const VLTest& t = CurrentTest();
    if (!t.FeedbackQuestion && !t.ShowCorrectAnswer && !t.FeedbackCorrect && !t.FeedbackPartial)
        return;
    if (isMinimized())
        return;
    AttemptQuestion& r = current();
    const int n = vb::CInt(vb::CDbl(r.field(AttemptQuestion::answerCount)));
    const QString answer = r.field(AttemptQuestion::takerAnswer);
    const QString key = r.field(AttemptQuestion::correctAnswer);
    const QString order = r.field(AttemptQuestion::answerOrder);
    const QString type = r.field(AttemptQuestion::questionType);
    const bool partial = r.flag(AttemptQuestion::partialCredit);
    const float f = r.fraction();
    // Without partial credit anything short of full marks counts as wrong: a fraction of 0.5
    // becomes 0, while with partial credit it stays 0.5.
    const float verdict = partial ? f : (f == 1.0f ? 1.0f : 0.0f);
    QStringList texts;
    for (int i = 1; i <= 10; ++i)
        texts << r.answerText(i);
    // Unless forced, a question without an answer gets neither marking nor feedback.
    if (!force && (answer.isEmpty() || r.field(AttemptQuestion::status) == QLatin1String("Not Answered")))
        return;
    if (!m_feedback)
        m_feedback = std::make_unique<frmFeedBack>(this);
    frmFeedBack* fb = m_feedback.get();
    fb->question = &r;
    // The feedback window takes its width from this one, less 60 twips, so this window is widened
    // to at least 10405 twips first.
    if (PixelsToTwips(width()) < 10405)
        resize(TwipsToPixels(10405), height());
    fb->move(x() + TwipsToPixels(30), y() + TwipsToPixels(30));
    fb->resize(width() - TwipsToPixels(60), fb->height());
    const bool marking = !is(QType->text(), "Essay") && t.ShowCorrectAnswer;
    if (marking) {
        fb->resize(fb->width(), TwipsToPixels(1230));
        // Must follow the move and the resize, because the media window is placed by the feedback
        // window's bottom edge.
        media::keepBelow(fb);
        const QColor grey(192, 192, 192);
        auto dim = [&grey](RichTextBox* b) {
            QPalette p = b->palette();
            p.setColor(QPalette::Base, grey);
            b->setPalette(p);
        };
        // A single-answer key is one character. The display position whose character in order
        // equals the key keeps its colour and the other boxes turn grey.
        if (is(type, "Multiple Choice") || is(type, "True / False")) {
            for (int i = 1; i <= n && i <= 10; ++i)
                if (scoring::charAt(order, i) != key)
                    dim(rtbAnswer[i - 1]);
        } else if (is(type, "CheckBoxes")) {
            if (force && answer == QLatin1String("0000000000"))
                return;
            // The key is held in authored order while the boxes are in display order, so each
            // position is translated first. If the first box shows the answer with authored index
            // 2, the third character of the key decides, and anything but "1" is greyed.
            for (int i = 1; i <= n && i <= 10; ++i)
                if (scoring::charAt(key, scoring::authoredIndexAt(order, i) + 1) != QLatin1String("1"))
                    dim(rtbAnswer[i - 1]);
        } else if (is(type, "Ordering") || is(type, "Matching")) {
            if (force && answer == QLatin1String("XXXXXXXXXX"))
                return;
            // The key's digits count from 0 and the buttons from 1, so a key character of 3 is
            // shown as 4. The position is translated to authored order as for check boxes.
            for (int i = 1; i <= n && i <= 10; ++i)
                btnAnswer[i - 1]->setText(QString::number(vb::CInt(vb::CDbl(scoring::charAt(key, scoring::authoredIndexAt(order, i) + 1))) + 1));
        } else if (is(type, "Fill in the Blanks")) {
            for (int i = 1; i <= n && i <= 10; ++i)
                Blank[i - 1]->setTextRTF(texts.value(i - 1));
        } else if (is(type, "Short Answer") || is(type, "Numeric")) {
            setL(rtbSACorrect, 500);
            setW(rtbSACorrect, W(this) - 1000);
            // The box with the accepted answers fills the space from just under the taker's answer
            // down to the status bar.
            setT(rtbSACorrect, T(rtbSA) + H(rtbSA) + 20);
            setH(rtbSACorrect, H(this) - T(rtbSACorrect) - H(StatusBar1));
            rtf::RichTextModel* m = rtbSACorrect->model();
            m->setText(QString());
            for (int i = 1; i <= n && i <= 10; ++i) {
                // A start position past the end of the text puts the insertion point at the end,
                // so each accepted answer is appended to those before it.
                m->select(m->length() * 2, 0);
                m->setSelRTF(modRTF::IsRTF(texts[i - 1]) ? texts[i - 1] : modRTF::TextToRTF(texts[i - 1], Session().iRealFontSize()));
                // Adds a line break only where the inserted text did not end with one, which keeps
                // each accepted answer on its own line.
                if (!m->Text().endsWith(u'\n')) {
                    m->select(m->length() * 2, 0);
                    m->setSelText(QStringLiteral("\r\n"));
                }
            }
            rtbSACorrect->show();
            rtbSACorrect->raise();
        } else if (is(type, "Point and Click")) {
            media::showAnswerRegions(r, texts, n, fb);
        }
        const QString ref = r.field(AttemptQuestion::referenceText);
        fb->lblQRef->setText(ref.isEmpty() ? QString() : QStringLiteral("Refer To: ") + ref);
    }
    const bool has = fb->loadData(verdict, false);
    // The window opens when an answer was marked or loadData reported something to show. The
    // visibility test keeps a second call from running a dialog that is already open.
    if ((marking || has) && !fb->isVisible()) {
        fb->setFeedbackButton(feedback);
        fb->setWindowModality(Qt::WindowModal);
        RunDialog(*fb);
    }
}

// ---------------------------------------------------------------- clock and hand-over

void frmQuestions::refreshClock()
{
    const ClockMoments m{Session().timeStart, vb::Now()};
    const VLSection& sec = currentSection();
    StatusBar1->Panels().Item(QStringLiteral("timeSpent"))->setText(clockPanelText(CurrentTest(), &sec, m));
}

bool frmQuestions::lockStillValid()
{
    // A session without a lock counts as valid. When a lock has been lost, closeLostSession has
    // already run by the time false is returned, so the caller must stop at once.
    VLLock* lock = Session().curLock();
    if (lock && !lock->IsLockStillValid()) {
        closeLostSession();
        return false;
    }
    return true;
}

// The lock is asked last, so a hidden window or a review never sets off the closing of a lost
// session.
bool frmQuestions::tickMayRun()
{
    // Both timers work only while the window shows a running attempt and the lock holds.
    if (!isVisible() || Session().inReview())
        return false;
    return lockStillValid();
}

void frmQuestions::Timer1_Timer()
{
    if (!tickMayRun())
        return;
    CSession& s = Session();
    refreshClock();
    const ClockMoments m{s.timeStart, vb::Now()};
    const VLSection& sec = currentSection();
    switch (checkTimeLimits(CurrentTest(), &sec, m)) {
    case TimeOut::Test:
        clockTimedOut(true);
        break;
    case TimeOut::Section:
        clockTimedOut(false);
        break;
    case TimeOut::None:
        break;
    }
}

// Order matters here: stop the timers, store the answer, give feedback, put up the summary, then
// report which limit ran out. The window itself is hidden last.
void frmQuestions::clockTimedOut(bool test)
{
    Timer1->setEnabled(false);
    handOver::stopSummaryTimer();
    if (currentExists()) {
        // Stores the answer without verification, and before showFeedback, which compares the
        // stored value with the one first displayed.
        setMyAnswer(true);
        showFeedback();
    }
    if (m_feedback) {
        m_feedback->hide();
        m_feedback.reset();
    }
    // The summary copies this window's state, so a minimized question window would otherwise bring
    // up a minimized summary.
    if (isMinimized())
        showNormal();
    TearDownForm(true);
    if (test)
        handOver::testTimedOut();
    else
        handOver::sectionTimedOut();
    hide();
}

// Each period saves the time used, whatever the question type. Only an essay also has its text
// saved here, and only when it was modified.
void frmQuestions::Timer2_Timer()
{
    if (!tickMayRun())
        return;
    saveTimeUsed();
    if (is(QType->text(), "Essay")) {
        if (rtbEssay->Modified()) {
            platform::Hourglass busy;
            try {
                if (!m_saving)
                    m_saving = new frmSavingEssay(this);
                m_saving->show();
                // Paints the notice immediately, since the save that follows starts before control
                // returns to the event loop.
                m_saving->repaint();
                setMyAnswer(true);
                m_saving->hide();
            } catch (const std::exception&) {
                // the next period tries again
                if (m_saving)
                    m_saving->hide();
            }
        }
        rtbEssay->setModified(false);
    }
}

void frmQuestions::saveTimeUsed() { rizode::saveTimeUsed(attemptState(), *this); }

// With expired true the window is left visible and the caller must hide it once its own hand-over
// is done; clockTimedOut and checkSectionStop both do so.
void frmQuestions::TearDownForm(bool expired)
{
    CSession& s = Session();
    s.setInLoop(false);
    // Kept in the session, so the splitter's place outlives this tear-down.
    s.splitterPosition = T(picVSplit);
    media::tearDown();
    for (RichTextBox* b : rtbAnswer) {
        b->setTextRTF(QString());
        b->setText(QString());
        b->hide();
        b->repaint();
    }
    rtbQuestion->setTextRTF(QString());
    rtbQuestion->setText(QString());
    rtbQuestion->hide();
    handOver::showSummaryInPlaceOf(this);
    if (!expired)
        hide();
}

// On true the window has been emptied and hidden and the summary is showing, so the caller must
// not go on to another question. A review is never stopped.
bool frmQuestions::checkSectionStop()
{
    CSession& s = Session();
    if (s.inReview())
        return false;
    RTFBuilder notice;
    if (!StopSection(currentSection(), AttemptLists(), s.currSection, notice, *m_boxes))
        return false;
    // The stop notice stays on screen: no deferred hop follows it.
    tmrGoToSummary->setEnabled(false);
    TearDownForm(true);
    // Lets pending events run, so the summary can be drawn before this window disappears and again
    // before the notice comes up.
    QCoreApplication::processEvents();
    hide();
    QCoreApplication::processEvents();
    handOver::sectionStopped(notice);
    return true;
}

void frmQuestions::tmrGoToSummary_Timer()
{
    // Switched off first to make this a single hop: the timer would otherwise fire again.
    tmrGoToSummary->setEnabled(false);
    media::tearDown();
    TearDownForm(false);
}

// ---------------------------------------------------------------- media launch

namespace {
// The delay is in seconds. A maximum of 0 sets no limit on launches.
struct MediaOptions {
    bool autoOpen = false;
    int32_t delay = 0;
    int32_t maximum = 0;
};

// Reads up to three comma-separated parts: "Y,90,3" means open automatically, after 90 seconds, at
// most 3 launches. Missing parts keep their defaults, so empty text gives no automatic opening and
// no limit.
MediaOptions readMediaOptions(const QString& text)
{
    MediaOptions o;
    const QStringList parts = text.split(u',');
    if (text.isEmpty())
        return o;
    o.autoOpen = parts.value(0) == QLatin1String("Y");
    if (parts.size() > 1)
        o.delay = vb::CLng(vb::CDbl(parts[1]));
    if (parts.size() > 2)
        o.maximum = vb::CInt(vb::CDbl(parts[2]));
    return o;
}

// The longest period the timer holds; a longer delay is counted down in such ticks.
constexpr int kLongestTick = 60000;
} // namespace

void frmQuestions::mediaLaunchCheck()
{
    platform::ui::Button* mediaBtn = Toolbar1->Buttons().Item(QStringLiteral("Media"));
    if (Session().inReview()) {
        mediaBtn->setEnabled(true);
        return;
    }
    const AttemptQuestion& r = current();
    const MediaOptions o = readMediaOptions(r.field(AttemptQuestion::mediaOptions));
    const int count = vb::CInt(vb::CDbl(r.field(AttemptQuestion::mediaLaunchCount).isEmpty() ? QStringLiteral("0")
                                                                                                : r.field(AttemptQuestion::mediaLaunchCount)));
    // With a maximum of 3, a count of 2 still allows a launch and a count of 3 disables the
    // button.
    if (o.maximum == 0 || o.maximum > count) {
        mediaBtn->setEnabled(true);
        if (o.autoOpen && o.delay > 0) {
            const qint64 ms = qint64(o.delay) * 1000;
            // Computed in 64 bits and capped, because a large number of seconds would overflow an
            // int once turned into milliseconds.
            m_mediaDelayLeft = int(std::min<qint64>(ms, std::numeric_limits<int>::max()));
            mediaTimer->setInterval(std::min(m_mediaDelayLeft, kLongestTick));
            mediaTimer->setEnabled(true);
        } else if (o.autoOpen) {
            launchMedia();
        }
    } else {
        mediaBtn->setEnabled(false);
    }
}

// Takes off the tick that just ended before choosing the next. A delay of 90 seconds runs as 60000
// ms, then 30000 ms, and launches when nothing is left.
void frmQuestions::mediaTimer_Timer()
{
    m_mediaDelayLeft -= mediaTimer->Interval();
    if (m_mediaDelayLeft > 0) {
        mediaTimer->setInterval(std::min(m_mediaDelayLeft, kLongestTick));
        return;
    }
    launchMedia();
}

void frmQuestions::launchMedia()
{
    // Any launch ends a countdown still running, so the media is not opened a second time by it.
    mediaTimer->setEnabled(false);
    m_mediaDelayLeft = 0;
    AttemptQuestion& r = current();
    if (!Session().inReview()) {
        const MediaOptions o = readMediaOptions(r.field(AttemptQuestion::mediaOptions));
        const QString was = r.field(AttemptQuestion::mediaLaunchCount);
        const int count = vb::CInt(vb::CDbl(was.isEmpty() ? QStringLiteral("0") : was)) + 1;
        r.setField(AttemptQuestion::mediaLaunchCount, QString::number(count));
        // The count already includes this launch, so with a maximum of 3 the third launch disables
        // the button. Launches in review are not counted.
        if (o.maximum >= 1 && count >= o.maximum)
            Toolbar1->Buttons().Item(QStringLiteral("Media"))->setEnabled(false);
    }
    media::loadAndShow(vb::CLng(vb::CDbl(r.field(AttemptQuestion::pictureId))));
    // Showing the media window can take the focus; it is brought back here so that keys reach the
    // question window.
    if (isVisible()) {
        activateWindow();
        setFocus();
    }
}

} // namespace rizode
