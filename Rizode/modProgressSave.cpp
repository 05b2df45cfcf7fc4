/*
 * Commits a question's time, save count and detail row together with the attempt's time-used
 * columns, so that the database holds all of them or none. saveProgress first changes the record
 * in memory, then runs writeTimeUsed and SaveDetailToDB inside one transaction, and puts the
 * record back when a VLError arrives. saveTimeUsed writes the time columns alone, and
 * writeReviewComment edits one column of an existing row. They share AttemptState, whose take
 * option 1 turns these writes off.
 */
#include "Rizode/modProgressSave.h"

#include "Rizode/AttemptQuestion.h"
#include "Rizode/modClock.h"
#include "Rizode/modPoints.h"
#include "common/CDAC_ADO.h"
#include "common/VLDatabase.h"
#include "common/VLDetail.h"
#include "common/VLLock.h"
#include "common/VLSection.h"
#include "common/VLTest.h"
#include "common/modErrors.h"
#include "platform/Prompt.h"
#include "platform/VB.h"

#include <QRegularExpression>
#include <QStringList>

namespace rizode {

namespace {

using Q = AttemptQuestion;

// saveProgress still adds the time and the count to the record under this option and still returns
// Saved; only the database part is left out.
bool writesNothing(const AttemptState& s) { return s.takeOption == 1; }

// Within saveProgress this leaves out the two time columns only: the detail row is still written
// in review or while the window is hidden.
bool timeUsedApplies(const AttemptState& s, const ProgressWindow& w) { return w.isShown() && !s.inReview && !writesNothing(s); }

// The two statements of the time-used save, in the caller's transaction.
void writeTimeUsed(const AttemptState& s)
{
    platform::Hourglass busy;
    // One reading of the clock serves both totals, so the summary and section columns are measured
    // to the same moment.
    const ClockMoments m{s.timeStart, vb::Now()};
    CDAC_ADO& db = s.vldb.Database();
    db.RunSQL(QStringLiteral("UPDATE summary SET su_timeused = %1 WHERE su_id = %2").arg(testTimeUsedTotal(s.test, m)).arg(s.suID), 1);
    db.RunSQL(QStringLiteral("UPDATE summary_section SET su_s_timeused = %1 WHERE su_id = %2 and section_id = %3")
                  .arg(sectionTimeUsedTotal(s.section, m))
                  .arg(s.suID)
                  .arg(s.section.ID),
              1);
}

// The SQLite files of the connection by their schema names (temp aside).
QStringList sqliteSchemas(CDAC_ADO& db)
{
    QStringList names;
    RecordsetPtr rs = db.RunSQLReturnRS(QStringLiteral("PRAGMA database_list"), 0, 1, 1);
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    for (; !rs->Eof(); rs->MoveNext()) {
        const QString name = rs->value(QStringLiteral("name")).toString();
        if (name != QLatin1String("temp") && plain.match(name).hasMatch())
            names.append(name);
    }
    rs->Close();
    return names;
}

} // namespace

double secondsSinceShown(float shownAt, float measuredAt)
{
    double d = double(measuredAt) - double(shownAt);
    // Both values restart at midnight. Shown at 86390 and measured at 5 gives -86385, and adding
    // 86400 makes 15 seconds.
    if (measuredAt < shownAt)
        d += 86400;
    return d;
}

bool ensureFullSync(CDAC_ADO& db)
{
    if (db.DatabaseEngineType() != 1)
        return true;
    bool full = true;
    for (const QString& schema : sqliteSchemas(db)) {
        RecordsetPtr rs = db.RunSQLReturnRS(QStringLiteral("PRAGMA %1.synchronous").arg(schema), 0, 1, 1);
        // SQLite numbers the levels 0 OFF, 1 NORMAL, 2 FULL and 3 EXTRA, so EXTRA is left alone.
        // No row at all counts as 0 and leads to FULL being set.
        const int level = rs->Eof() ? 0 : rs->value(0).toInt();
        rs->Close();
        if (level < 2) {
            // A commit must reach the disk before the save is reported done.
            db.RunSQL(QStringLiteral("PRAGMA %1.synchronous = FULL").arg(schema), 1);
            // The result tells how the files were found, not how they are left: after false the
            // level has already been raised.
            full = false;
        }
    }
    return full;
}

void SaveDetailToDB(AttemptState& s, int qpn)
{
    AttemptQuestion& r = s.lists.item(s.currSection, qpn);
    const int32_t q = r.wholeNumber(Q::questionNumber);
    if (writesNothing(s))
        return;
    VLDetail d;
    d.PresentationOrder = qpn;
    d.q_num = q;
    d.S_ID = s.suID;
    d.percent = r.number(Q::fractionCorrect);
    // The points are worked out afresh from the answer in the record at each save, so they follow
    // a changed answer.
    d.score = scoreStoredAnswer(s.lists, s.currSection, qpn, s.boxes);
    d.Answer = r.field(Q::takerAnswer);
    d.AnswerOrder = r.field(Q::answerOrder);
    d.TimeSpent = r.number(Q::secondsSpent);
    d.TimesAnswered = r.wholeNumber(Q::timesAnswered);
    d.BookMark = r.flag(Q::bookmark);
    d.section_id = r.wholeNumber(Q::sectionId);
    d.feedback = r.field(Q::takerComment);
    d.CommitToDB(s.vldb);
    // Set only after CommitToDB has returned. If the surrounding transaction fails later,
    // saveProgress puts the old marker back.
    r.setField(Q::storedMarker, QStringLiteral("True"));
}

SaveOutcome saveProgress(AttemptState& s, ProgressWindow& w, float& shownAt, float measuredAt)
{
    // Stays null until the record is found, so the handler below knows whether there is anything
    // to restore.
    AttemptQuestion* r = nullptr;
    QString seconds, saves, marker;
    try {
        // Tested before the record is touched, so a lost lock leaves the time, the count and
        // shownAt unchanged.
        if (!s.lock.IsLockStillValid()) {
            w.closeLostSession();
            return SaveOutcome::LockLost;
        }
        r = &s.lists.item(s.currSection, s.currQuestion);
        // Kept as field text rather than as numbers, so that a restore brings back exactly what
        // was there, an empty field included.
        seconds = r->field(Q::secondsSpent);
        saves = r->field(Q::timesAnswered);
        marker = r->field(Q::storedMarker);
        // With 12 seconds stored, shown at 100 and measured at 130, the field becomes 42. This
        // must come before SaveDetailToDB, which reads the time and the count from the record.
        r->setNumber(Q::secondsSpent, r->number(Q::secondsSpent) + secondsSinceShown(shownAt, measuredAt));
        r->setNumber(Q::timesAnswered, r->number(Q::timesAnswered) + 1);
        w.restartPeriodicSave();
        if (!writesNothing(s)) {
            CDAC_ADO& db = s.vldb.Database();
            // Must run before the transaction opens, because SQLite does not let the synchronous
            // level change inside one.
            if (!s.syncChecked)
                ensureFullSync(db);
            // Also set when a file had to be raised to FULL, since that is then done. If the check
            // throws, the flag stays false and the next save checks again.
            s.syncChecked = true;
            // Both time-used columns and the row, or none of them.
            CDAC_ADO::TransactionGuard tx(db, 1);
            if (timeUsedApplies(s, w))
                writeTimeUsed(s);
            SaveDetailToDB(s, s.currQuestion);
            tx.commit();
        }
    } catch (const vb::VLError& e) {
        // Not saved: the next save counts this time and this save again.
        if (r) {
            r->setField(Q::secondsSpent, seconds);
            r->setField(Q::timesAnswered, saves);
            r->setField(Q::storedMarker, marker);
        }
        modErrors::ShowAppError(e);
        return SaveOutcome::Failed;
    }
    // Moves only after a successful save, so the next save measures from here and no second is
    // counted twice.
    shownAt = measuredAt;
    return SaveOutcome::Saved;
}

void saveTimeUsed(const AttemptState& s, const ProgressWindow& w)
{
    if (!timeUsedApplies(s, w))
        return;
    CDAC_ADO::TransactionGuard tx(s.vldb.Database(), 1);
    writeTimeUsed(s);
    tx.commit();
}

bool writeReviewComment(const AttemptState& s)
{
    if (!s.inReview || !s.test.AskFeedbackQuestion_After || writesNothing(s))
        return false;
    const AttemptQuestion& r = s.lists.item(s.currSection, s.currQuestion);
    RecordsetPtr rs = s.vldb.Database().RunSQLReturnRS(QStringLiteral("SELECT * FROM detail WHERE de_id = %1 AND su_id = %2 AND section_id = %3")
                                                           .arg(r.wholeNumber(Q::questionNumber))
                                                           .arg(s.suID)
                                                           .arg(r.wholeNumber(Q::sectionId)),
                                                       1, 3, 1);
    // Without a row the comment is not stored; no row is added here.
    if (rs->Eof()) {
        rs->Close();
        return false;
    }
    rs->Fields(QStringLiteral("de_feedbackrtf")) = r.field(Q::takerComment);
    rs->Update();
    rs->Close();
    return true;
}

} // namespace rizode
