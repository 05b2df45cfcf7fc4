/*
 * Passes the question window's requests on to the summary screen and the media window. Both are
 * fetched through Forms() on each call, so no pointer to them is kept here. The summary is shown
 * and placed first, and its grids are filled last.
 */
#include "Rizode/ui/frmQuestionsHandOver.h"

#include "Rizode/AttemptQuestion.h"
#include "Rizode/ui/RizodeForms.h"
#include "common/RTFBuilder.h"
#include "platform/ui/VBTimer.h"

namespace rizode {

namespace handOver {

void showSummaryInPlaceOf(QWidget* questions)
{
    frmSummary* summary = Forms().SummaryForm();
    summary->show();
    const Qt::WindowStates state = questions->windowState();
    // A normal window hands over its geometry, except that a maximized summary is only restored.
    // Otherwise just the maximized and minimized flags are copied.
    if (!(state & (Qt::WindowMaximized | Qt::WindowMinimized))) {
        if (summary->windowState() & Qt::WindowMaximized)
            summary->setWindowState(Qt::WindowNoState);
        else
            summary->setGeometry(questions->geometry());
    } else {
        summary->setWindowState(state & (Qt::WindowMaximized | Qt::WindowMinimized));
    }
    summary->loadGrid();
    summary->loadSubjGrid();
}

void CheckGoNextSection(bool fromQuestions) { Forms().SummaryForm()->CheckGoNextSection(fromQuestions); }
void CheckFinishTest(bool fromQuestions) { Forms().SummaryForm()->CheckFinishTest(fromQuestions); }
void testTimedOut() { Forms().SummaryForm()->testTimedOut(); }
void sectionTimedOut() { Forms().SummaryForm()->sectionTimedOut(); }
void sectionStopped(RTFBuilder& notice) { Forms().SummaryForm()->sectionstopped(notice); }
void stopSummaryTimer() { Forms().SummaryForm()->Timer2()->setEnabled(false); }
void forcedOutTearDown()
{
    frmSummary* summary = Forms().SummaryForm();
    summary->forcedOut = true;
    summary->TearDownForm();
}

} // namespace handOver

namespace media {

frmMedia& window() { return *Forms().MediaForm(); }

bool visible() { return window().isVisible(); }
void hide() { window().hide(); }
void stopAndHide()
{
    window().mediaStop();
    window().hide();
}
void tearDown()
{
    window().mediaStop();
    window().TearDownForm();
}
void loadAndShow(int32_t mediaId)
{
    window().loadMedia(mediaId);
    window().show();
}
QString answerPAC() { return window().answerPAC; }
void setAnswerPAC(const QString& click) { window().answerPAC = click; }
void showPAC()
{
    window().showPAC();
    window().show();
}
// Moves the media window down only on overlap: with the other window's bottom at 230, a top of 100
// becomes 230, while 300 stays.
void keepBelow(QWidget* over)
{
    frmMedia& m = window();
    if (m.isVisible() && over->y() + over->height() >= m.y())
        m.move(m.x(), over->y() + over->height());
}
void showAnswerRegions(const AttemptQuestion& record, const QStringList& answerTexts, int n, QWidget* over)
{
    frmMedia& m = window();
    if (!m.isVisible()) {
        m.loadMedia(record.wholeNumber(AttemptQuestion::pictureId));
        m.show();
    }
    // Tested again because the window may have been opened just above; it then also needs moving
    // clear of the feedback window.
    if (m.isVisible()) {
        m.showAnswers(answerTexts, int16_t(n), true);
        keepBelow(over);
    }
}

} // namespace media

} // namespace rizode
