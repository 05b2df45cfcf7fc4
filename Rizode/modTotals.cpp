#include "Rizode/modTotals.h"

#include "Rizode/AttemptQuestion.h"
#include "Rizode/modPoints.h"
#include "common/VLSection.h"
#include "common/VLTest.h"
#include "common/modVLTests.h"

namespace rizode {

namespace {

void addSection(Totals& t, const AttemptQuestionLists& lists, int section, const WorkBoxes& boxes)
{
    for (int i = 1; i <= lists.count(section); ++i) {
        t.earned += float(scoreStoredAnswer(lists, section, i, boxes));
        t.possible += float(lists.item(section, i).number(AttemptQuestion::points));
    }
    t.percent = modVLTests::SectionPercent(t.earned, t.possible);
}

} // namespace

Totals sectionTotals(const AttemptQuestionLists& lists, int section, const WorkBoxes& boxes)
{
    Totals t;
    addSection(t, lists, section, boxes);
    return t;
}

Totals testTotals(const AttemptQuestionLists& lists, int totSections, const WorkBoxes& boxes)
{
    Totals t;
    for (int s = 1; s <= totSections; ++s)
        addSection(t, lists, s, boxes);
    return t;
}

void storeSectionTotals(VLSection& section, const Totals& t)
{
    section.total = t.possible;
    section.LastScore = t.earned;
    section.percent = t.percent;
}

void storeTestTotals(VLTest& test, const Totals& t)
{
    test.total = t.possible;
    test.score = t.earned;
    test.percent = t.percent;
}

bool sectionPassed(const VLSection& section, const Totals& t)
{
    return modVLTests::IsSectionPassed(t.earned, t.possible, section.PassFailPercent);
}

} // namespace rizode
