#pragma once
// Pass rules of sections and attempts, the same wherever a pass is decided, their
// recomputation after a rescoring or an essay grade, and class enrolment into a test.
#include <QVariant>
#include <cstdint>

class VLDatabase;

namespace modVLTests {

// A pass mark column (text): Null or blanks are 0.
double PercentColumn(const QVariant& v);

// 100 x earned / possible in single precision, rounded to 2 decimals (half to even); 0 without points possible.
float SectionPercent(double earned, double possible);
// The section passes when its percent is at least the pass mark (both single precision).
bool IsSectionPassed(double earned, double possible, double passFailPercent);
// The attempt's percent rule: the ratio rounded to 2 decimals, times 100 rounded to a whole number.
bool IsAttemptPassed(double score, double bankScore, double passFailPercent);
// The section rule: no summary_section row of the attempt is stored as not passed (Null does not count).
bool AllSectionsPassed(VLDatabase& vldb, int32_t suID);

// Rewrites summary_section.su_s_passed of the section and summary.su_passed of the attempt.
void RecomputePassFail(VLDatabase& vldb, int32_t attemptId, int32_t sectionId);
// Enrols every member of the class in the test unless the class enrols nobody
// automatically; only missing (test, class, taker) rows are added.
void EnrollClassInTest(VLDatabase& vldb, int32_t classId, int32_t testId);

} // namespace modVLTests
