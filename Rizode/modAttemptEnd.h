#pragma once
// The end of a section and of an attempt: the totals of the recorded answers
// stored on the section and test objects, and the final summary_section and
// summary rows, each written in one transaction so that a kill leaves either
// the whole end or none of it.
#include "Rizode/modScoring.h"

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class VLDatabase;
class VLSection;
class VLTest;

namespace rizode {

class AttemptQuestionLists;

// The running attempt as the session and the program-wide objects hold it.
struct AttemptEnd {
    VLDatabase& vldb;
    const AttemptQuestionLists& lists;
    WorkBoxes boxes;
    VLTest& test;                      // CurrentTest
    std::vector<VLSection>& sections;  // CurrentSections, element 0 unused
    int currSection = 0;
    int totSections = 0;
    int32_t suID = 0;
    QDateTime timeStart;   // Session.timeStart
    QString computerName;
    QDateTime now;
    int16_t takeOption = 0;   // StandaloneTakeOption: 1 writes nothing
};

// Totals of the current section onto its object, its row written (a missing row
// is inserted with the same values), then the test totals. Errors reach the caller.
void recordSectionEnd(const AttemptEnd& a);
// Totals of every section onto the test object.
void computeTestTotals(const AttemptEnd& a);

enum class AttemptRow {
    Written,      // the row (and the survey link) committed
    NotWritten,   // take option 1: nothing is written
    Missing,      // no summary row: nothing written, the error box shown
    Failed,       // rolled back, the error box shown
};
// The summary row and, for a survey that follows a test attempt, that attempt's
// su_survey, in one transaction. Errors are shown in the error box.
AttemptRow writeAttemptEnd(const AttemptEnd& a, bool testFinished);

// A later section exists, or a record of any section is "Not Answered".
bool attemptIncomplete(const AttemptQuestionLists& lists, int currSection, int totSections);

// The resume point while the summary is shown: su_current_section and su_exit_ok
// false, unless the test is closed or nothing may be written. A missing row is skipped.
void writeResumePoint(VLDatabase& vldb, int32_t suID, int currSection, bool isClosed, int16_t takeOption);

// Where tests step in: "recordset" before the recordset step (a raise there reaches
// the statement that stands in for it), "commit" before a row's transaction commits.
std::function<void(const char* point)>& attemptEndProbe();

} // namespace rizode
