/*
 * Decides whether a section ends early by testing its pass mark and its limits for right and wrong
 * answers. The pass test uses the totals from sectionTotals, while the two limits use counts made
 * here from each record's stored fraction. The rules are tested independently, so the notice gets
 * one line for each rule that holds.
 */
#include "Rizode/modSectionStop.h"

#include "Rizode/AttemptQuestion.h"
#include "Rizode/modTotals.h"
#include "common/RTFBuilder.h"
#include "common/VLSection.h"

namespace rizode {

bool StopSection(const VLSection& section, const AttemptQuestionLists& lists, int sectionIndex, RTFBuilder& notice,
                 const WorkBoxes& boxes)
{
    using Q = AttemptQuestion;
    const Totals totals = sectionTotals(lists, sectionIndex, boxes);
    int32_t correct = 0, incorrect = 0;
    for (int i = 1; i <= lists.count(sectionIndex); ++i) {
        const AttemptQuestion& q = lists.item(sectionIndex, i);
        // A fraction of 0.5 counts as incorrect under StopCountPartialAsIncorrect and as correct
        // otherwise. A fraction of 0 counts only when the question was answered, so questions not
        // yet reached do not use up the incorrect limit.
        const double f = q.number(Q::fractionCorrect);
        if (f == 1)
            ++correct;
        else if (f > 0 && f < 1)
            ++(section.StopCountPartialAsIncorrect ? incorrect : correct);
        else if (f == 0 && q.isAnswered())
            ++incorrect;
    }

    bool stop = false;
    notice.InsertTitle(QStringLiteral("Testing for this section is closed because:"));
    notice.InsertParagraph(QString());
    if (section.IsStopWhenPass && sectionPassed(section, totals)) {
        notice.InsertListItem(QStringLiteral("Section has been passed."));
        stop = true;
    }
    // The limit itself is enough: with a limit of 5 the fifth correct answer stops the section.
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
