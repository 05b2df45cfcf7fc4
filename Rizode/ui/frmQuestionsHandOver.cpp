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

bool available() { return false; }
bool visible() { return Forms().MediaForm()->isVisible(); }
void hide() { Forms().MediaForm()->hide(); }
void stopAndHide() { Forms().MediaForm()->hide(); }
void tearDown() { Forms().MediaForm()->hide(); }
void loadAndShow(int32_t) {}
QString answerPAC() { return QString(); }
void setAnswerPAC(const QString&) {}
void showPAC() {}
void keepBelow(QWidget*) {}
void showAnswerRegions(const AttemptQuestion&, const QStringList&, int, QWidget*) {}

} // namespace media

} // namespace rizode
