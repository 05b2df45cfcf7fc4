#include "Rizode/modSectionStop.h"

#include "Rizode/AttemptQuestion.h"
#include "common/RTFBuilder.h"
#include "common/VLSection.h"
#include "platform/VB.h"

namespace rizode {

bool StopSection(const VLSection& section, const AttemptQuestionLists& lists, int sectionIndex, RTFBuilder& notice,
                 const WorkBoxes& boxes)
{
    using Q = AttemptQuestion;
    float earned = 0, possible = 0;
    int32_t correct = 0, incorrect = 0;
    const int n = lists.count(sectionIndex);
    for (int i = 1; i <= n; ++i) {
        const AttemptQuestion& q = lists.item(sectionIndex, i);
        earned += float(scoreStoredAnswer(q, boxes));
        possible += float(q.number(Q::points));
        const double f = q.number(Q::fractionCorrect);
        if (f == 1)
            ++correct;
        else if (f > 0 && f < 1)
            ++(section.StopCountPartialAsIncorrect ? incorrect : correct);
        else if (f == 0 && q.isAnswered())
            ++incorrect;
    }
    // Every question counts in the possible points, answered or not.
    float percentage = 0;
    if (possible > 0)
        percentage = float(vb::Round(double(earned / possible * 100.0f), 2));

    bool stop = false;
    notice.InsertTitle(QStringLiteral("Testing for this section is closed because:"));
    notice.InsertParagraph(QString());
    if (section.IsStopWhenPass && float(section.PassFailPercent) <= percentage) {
        notice.InsertListItem(QStringLiteral("Section has been passed."));
        stop = true;
    }
    if (section.IsStopWhenCorr && correct >= section.StopWhenCorrNum) {
        notice.InsertListItem(QStringLiteral("Number of questions answered correctly has been reached."));
        stop = true;
    }
    if (section.IsStopWhenInc && incorrect >= section.StopWhenIncNum) {
        notice.InsertListItem(QStringLiteral("Number of questions answered incorrectly has been reached."));
        stop = true;
    }
    notice.InsertParagraph(QString());
    notice.InsertListItem(QStringLiteral("Your test results have been saved."));
    return stop;
}

} // namespace rizode
