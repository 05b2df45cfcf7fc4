#pragma once
// The earned and possible points and the percent of a section and of the whole
// test, as the end of a section and of the attempt record them.
#include "Rizode/modScoring.h"

class VLSection;
class VLTest;

namespace rizode {

class AttemptQuestionLists;

struct Totals {
    float earned = 0;     // single precision, each addition rounded
    float possible = 0;   // every question counts, answered or not
    float percent = 0;    // rounded to 2 decimals; 0 without points possible
};

Totals sectionTotals(const AttemptQuestionLists& lists, int section, const WorkBoxes& boxes);
// Over sections 1..totSections.
Totals testTotals(const AttemptQuestionLists& lists, int totSections, const WorkBoxes& boxes);
// The section's total, LastScore and percent; the test's total, score and percent.
void storeSectionTotals(VLSection& section, const Totals& t);
void storeTestTotals(VLTest& test, const Totals& t);
// The section's pass mark against its percent.
bool sectionPassed(const VLSection& section, const Totals& t);

} // namespace rizode
