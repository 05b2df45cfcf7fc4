#pragma once
// The progress save of a question: its time and save count, the attempt's time
// used and its detail row, written in one transaction so that a save reported
// done survives a kill; the row writer the attempt start uses too; the taker's
// comment written in review; and the time-used save of the periodic timer.
#include "Rizode/modScoring.h"

#include <QDateTime>
#include <cstdint>

class CDAC_ADO;
class VLDatabase;
class VLLock;
class VLSection;
class VLTest;

namespace rizode {

class AttemptQuestionLists;

// What only the question window knows and does.
class ProgressWindow {
public:
    virtual ~ProgressWindow() = default;
    // The time-used save does nothing while the window is hidden.
    virtual bool isShown() const = 0;
    // The periodic save's full interval starts again (Timer2 off and on).
    virtual void restartPeriodicSave() = 0;
    // The session's lock row has gone: the window closes the attempt's windows.
    virtual void closeLostSession() = 0;
};

// The attempt as the session and the program-wide objects hold it.
struct AttemptState {
    AttemptState(VLDatabase& db, VLLock& l, AttemptQuestionLists& q, const WorkBoxes& b, const VLTest& t, const VLSection& s)
        : vldb(db), lock(l), lists(q), boxes(b), test(t), section(s)
    {
    }
    VLDatabase& vldb;
    VLLock& lock;
    AttemptQuestionLists& lists;
    const WorkBoxes& boxes;
    const VLTest& test;        // CurrentTest
    const VLSection& section;  // the current section of CurrentSections
    int currSection = 0;
    int currQuestion = 0;
    int32_t suID = 0;
    QDateTime timeStart;       // Session.timeStart
    bool inReview = false;
    // VLDatabase::StandaloneTakeOption, read once for the attempt: 1 writes nothing.
    int16_t takeOption = 0;
    // Set by the first save once the files' synchronous level is checked.
    bool syncChecked = false;
};

// Seconds from the moment a question was shown to the measuring moment, both
// seconds since midnight; an earlier measuring moment is on the next day.
double secondsSinceShown(float shownAt, float measuredAt);

enum class SaveOutcome {
    Saved,       // committed (or nothing to write under take option 1)
    LockLost,    // nothing written; the window was told to close the session
    Failed,      // rolled back, the error report shown; the record keeps its answer
};

// The progress save of the current question. On Saved shownAt becomes
// measuredAt; on any other outcome the record's time and count and shownAt stay
// as they were, so the next save counts them once. No window events run inside.
SaveOutcome saveProgress(AttemptState& state, ProgressWindow& window, float& shownAt, float measuredAt);

// Writes the detail row of record qpn of the current section (inside the
// caller's transaction when one is open). Errors reach the caller.
void SaveDetailToDB(AttemptState& state, int qpn);

// The two time-used columns in one transaction; nothing while the window is
// hidden, in review or under take option 1. Errors reach the caller.
void saveTimeUsed(const AttemptState& state, const ProgressWindow& window);

// In review, the taker's comment of the current question into its detail row
// (keyed by question, attempt and section). False when nothing was written:
// take option 1, or no row.
bool writeReviewComment(const AttemptState& state);

// Whether every SQLite file of the connection writes with synchronous FULL; a
// file below it is set to FULL. Always true on the servers.
bool ensureFullSync(CDAC_ADO& db);

} // namespace rizode
