#pragma once
// The loading of an attempt's questions and the start's writes, without windows:
// per section a new selection, the questions of an interrupted attempt or those
// of the previous attempt by the retake mode; then the summary, section and first
// detail rows of the start, all in one transaction.
#include <QDateTime>
#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class VLDatabase;
class VLLock;
class VLSection;
class VLTest;
namespace rtf {
class RichTextModel;
}

namespace rizode {

class AttemptQuestionLists;

// The program-wide question records of the running attempt (the summary window's lists).
AttemptQuestionLists& AttemptLists();

struct LoadOutcome {
    enum Kind { Loaded, Stopped, Refused } kind = Loaded;
    // Refused: the message to show before the teardown (empty: none).
    QString message;
    int icon = 0;
    // Sections whose previous detail rows the start deletes (retake modes 1 and 2
    // without MultipleScores).
    QList<int32_t> clearSections;
};

// The bank draw of a section: the filter, "" or "?" when nothing could be drawn.
using BankDraw = std::function<QString(const QString& bankMethod, int32_t testId, int32_t sectionId)>;

// Loads every section of the test and its records; suID is the latest attempt
// (0 when none). totSections receives the number of sections.
LoadOutcome LoadSectionQuestions(VLDatabase& vldb, VLTest& test, int32_t suID, std::vector<VLSection>& sections,
                                 AttemptQuestionLists& lists, int16_t& totSections, const BankDraw& bankDraw);

// What the start needs of the session and what it gives back.
struct StartState {
    int32_t suID = 0;
    int32_t userTAID = 0;
    QString computerName;
    int16_t totSections = 0;
    int16_t currSection = 0;
    bool questionsLoaded = false;
    int16_t takeOption = 0;
    QList<int32_t> clearSections;
};

// Steps of the start from the point totals to the rows: bankScore, the shuffles of
// fresh random sections (only while questionsLoaded), the summary row restarted,
// made or continued, missing section rows, and the first detail rows when the
// start is at section 1; in one transaction, rolled back on error (the error is
// raised). Under take option 1 suID is 1 and nothing is written.
// saveDetails(section) writes the detail rows of one section (inside the transaction).
void StartAttemptRows(VLDatabase& vldb, VLTest& test, std::vector<VLSection>& sections, AttemptQuestionLists& lists,
                      StartState& state, int16_t startSection, const std::function<void(int section)>& saveDetails);

// The message of a failed load.
QString LoadErrorMessage();

} // namespace rizode
