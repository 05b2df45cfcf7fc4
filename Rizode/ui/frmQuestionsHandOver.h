#pragma once
// What the question window asks of the summary screen and the media window, in
// one place: the hand-overs of a section's end, a time-out, a stop rule and a
// lost session, and the media window's launch, click answer and regions.
#include <QString>
#include <QStringList>
#include <cstdint>

class QWidget;
class RTFBuilder;

namespace rizode {

class AttemptQuestion;

namespace handOver {
// The summary screen's decisions at the end of a section or of the test.
void CheckGoNextSection(bool fromQuestions);
void CheckFinishTest(bool fromQuestions);
// The summary window shown, placed like the question window, its grids filled.
void showSummaryInPlaceOf(QWidget* questions);
void testTimedOut();
void sectionTimedOut();
void sectionStopped(RTFBuilder& notice);
// The summary screen's periodic save stops with the question window's clock.
void stopSummaryTimer();
// The attempt's windows close without review or survey.
void forcedOutTearDown();
} // namespace handOver

namespace media {
bool visible();
void hide();
// Playback stopped and the window hidden.
void stopAndHide();
// Playback stopped and the window closed.
void tearDown();
void loadAndShow(int32_t mediaId);
// The taker's click on a point-and-click picture ("x,y"), and its marker.
QString answerPAC();
void setAnswerPAC(const QString& click);
void showPAC();
// The media window moved below a window that would cover it.
void keepBelow(QWidget* over);
// The answer regions drawn on the picture (opened first when hidden).
void showAnswerRegions(const AttemptQuestion& record, const QStringList& answerTexts, int n, QWidget* over);
} // namespace media

} // namespace rizode
