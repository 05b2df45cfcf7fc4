/*
 * Decides whether a taker may open a test now, and reports where the latest attempt and its
 * sections stand. isTestOpenToTaker goes through prerequisite, retake rules, deadline and start
 * date, and may open a new enrolment period by writing a later enrolled date. attemptStatus loads
 * the latest attempt of the period into the VLTest; sectionAttemptState does this for one section
 * and relies on the ExitOK found there. Both test-level functions ignore attempts dated before
 * enrolled, so moving that date starts the count afresh.
 */
#include "Rizode/modEligibility.h"

#include "common/VLDatabase.h"
#include "common/VLRecordRow.h"
#include "common/VLSection.h"
#include "common/VLTest.h"
#include "platform/VB.h"

#include <QStringList>

using namespace VLRecordRow;

namespace rizode {

namespace {

// The runtime's date zero, which an enrolment without a date stands for.
QDateTime dateZero() { return QDateTime(QDate(1899, 12, 30), QTime(0, 0)); }

QDateTime startOfDay(const QDateTime& d) { return QDateTime(d.date(), QTime(0, 0)); }

bool hasRow(CDAC_ADO& db, const QString& sql)
{
    RecordsetPtr rs = db.RunSQLReturnRS(sql, 0, 1, 1);
    const bool found = !rs->Eof();
    rs->Close();
    return found;
}

// Earned over possible points as a percent rounded to 2 decimals; 0 without points possible.
double storedPercent(platform::db::Recordset& rs, const char* earned, const char* possible)
{
    // Checking the total first avoids a division by zero. Earning 7.5 of 9 points gives 83.33.
    const double total = real(rs, possible);
    return total > 0 ? vb::Round(real(rs, earned) / total * 100, 2) : 0;
}

// Only the newest attempt at the prerequisite counts: a taker who passed and then failed a retake
// does not meet it, nor does one without an attempt.
bool prerequisiteMet(CDAC_ADO& db, const VLTest& test, int32_t takerId)
{
    if (test.PreReqTestID <= 0)
        return true;
    // A prerequisite test that no longer exists imposes nothing.
    if (!hasRow(db, QStringLiteral("select 1 from tests where tst_id = %1").arg(test.PreReqTestID)))
        return true;
    RecordsetPtr rs = db.RunSQLReturnRS(QStringLiteral("Select su_passed from summary where tst_id= %1 AND cl_id = %2 AND ta_id = %3 order by su_id desc")
                                            .arg(test.PreReqTestID)
                                            .arg(test.PreReqTestClassID)
                                            .arg(takerId),
                                        0, 1, 1);
    const bool passed = !rs->Eof() && flag(*rs, "su_passed");
    rs->Close();
    return passed;
}

} // namespace

// Without an ended attempt on record nothing is barred. RetakeOptions 0 bars every retake; 2 bars
// once attempts exceeds RetakeTimes, so with RetakeTimes 2 a count of 2 still passes and 3 does
// not. RetakeWhen adds its own bar: 1 for an unfinished attempt, 0 for a finished one, 3 for a
// passed one.
bool isRetakeBarred(int32_t attemptId, int32_t attempts, bool finished, bool passed, const VLTest& test)
{
    if (attemptId <= 0 || attempts <= 0)
        return false;
    return test.RetakeOptions == 0 || (test.RetakeOptions == 2 && attempts > test.RetakeTimes) || (test.RetakeWhen == 1 && !finished)
        || (test.RetakeWhen == 0 && finished) || (test.RetakeWhen == 3 && passed);
}

// An interrupted attempt may be continued at once, so its date comes back unchanged. Otherwise the
// move to the next midnight comes first and the staggered wait is added to that.
QDateTime nextEligibleDate(const QDateTime& from, int32_t attempts, bool exitOK, const VLTest& test)
{
    QDateTime result = from;
    if (!exitOK || attempts < 1)
        return result;
    if (test.retakesNextMidnight)
        result = startOfDay(result).addDays(1);
    if (!test.retakesStaggeredString.isEmpty()) {
        const QStringList entries = test.retakesStaggeredString.split(u';');
        // Entries are number,interval pairs, one per attempt, and the last serves all further
        // attempts. With 1,d;3,d;7,d a count of 2 waits 3 days and a count of 5 waits 7.
        const QString entry = attempts - 1 < entries.size() ? entries[attempts - 1] : entries.last();
        const QStringList parts = entry.split(u',');
        result = vb::DateAdd(parts.value(1), vb::Val(parts.value(0)), result);
    }
    return result;
}

// enrolled goes in and out: an invalid date becomes the date zero, and a new period replaces it,
// so the caller holds the date the answer was based on.
bool isTestOpenToTaker(VLDatabase& vldb, int32_t takerId, int32_t classId, int32_t testId, QDateTime& enrolled)
{
    CDAC_ADO& db = vldb.Database();
    VLTest test;
    test.InitFromDB(vldb, testId);
    if (!test.IsValid())
        return false;
    if (!prerequisiteMet(db, test, takerId))
        return false;
    if (!enrolled.isValid())
        enrolled = dateZero();

    // The latest attempt of this enrolment period.
    QDateTime reference = enrolled;
    int32_t attemptId = 0, attempts = 0;
    bool finished = false, passed = false, exitOK = false;
    {
        RecordsetPtr rs = db.RunSQLReturnRS(
            QStringLiteral("SELECT su_id, su_datestarted, su_attempts, su_timeused, su_finished, su_passed, su_exit_ok FROM summary "
                           "WHERE tst_id = %1 AND cl_id = %2 AND ta_id = %3 ORDER BY su_id DESC")
                .arg(testId)
                .arg(classId)
                .arg(takerId),
            0, 1, 1);
        if (!rs->Eof()) {
            // A start without a date is no start of this period, as the attempt's state reads it.
            const QDateTime started = rs->value(QStringLiteral("su_datestarted")).toDateTime();
            if (started.isValid() && started >= enrolled) {
                reference = started;
                attemptId = number(*rs, "su_id");
                attempts = number(*rs, "su_attempts");
                finished = flag(*rs, "su_finished");
                passed = flag(*rs, "su_passed");
                exitOK = flag(*rs, "su_exit_ok");
            }
        }
        rs->Close();
    }

    const QDateTime now = vb::Now();
    // Captures enrolled by reference, so the later call measures from a renewed enrolment. A
    // 30-day deadline from 1 March ends on 31 March; after renewal on 10 April it ends on 10 May.
    auto deadline = [&] { return vb::DateAdd(test.deadlineType, test.deadlineDays, enrolled); };
    // A reference ahead of now skips these checks, and the comparison with start further down
    // refuses it.
    if (reference < now) {
        const bool deadlinePassed = test.hasDeadline && deadline() <= now;
        if (!deadlinePassed && !isRetakeBarred(attemptId, attempts, finished, passed, test)) {
            reference = nextEligibleDate(reference, attempts, exitOK, test);
        } else {
            // A passed deadline or a barred retake can be lifted only by re-eligibility, which
            // needs an attempt in this period to count from.
            if (!test.hasReEligibility || attemptId == 0 || (test.hasReEligibilityPassException && passed))
                return false;
            reference = vb::DateAdd(test.reEligibilityType, test.reEligibilityDays, reference);
            if (test.bCountEligibilityDayAsMidnight)
                reference = startOfDay(reference);
            if (reference >= test.ActiveTo)
                return false;
            // The new date is stored even if it still lies ahead. The taker is then refused below
            // until it arrives, and the old attempt, started before it, no longer counts.
            db.RunSQL(QStringLiteral("update takers_tests set enrolled = %1 where cl_id = %2 and ta_id = %3 and tst_id = %4")
                          .arg(db.EscapeDateDB(reference))
                          .arg(classId)
                          .arg(takerId)
                          .arg(testId),
                      1);
            enrolled = reference;
        }
    }

    // Both dates must have been reached, so the later one decides; for the end below, the earlier
    // of the two does.
    const QDateTime start = reference > test.ActiveFrom ? reference : test.ActiveFrom;
    if (now < start)
        return false;
    if (test.hasDeadline) {
        const QDateTime d = deadline();
        const QDateTime limit = test.ActiveTo < d ? test.ActiveTo : d;
        if (now > limit)
            return false;
    }
    return true;
}

// Fills test and suID from the latest attempt and returns the stored bank text when the attempt
// may go on or be repeated, a word such as TakeOnce or Exceeded when it may not, or an empty
// string when there is no attempt.
QString attemptStatus(VLDatabase& vldb, VLTest& test, int32_t takerId, int32_t& suID)
{
    CDAC_ADO& db = vldb.Database();
    test.Attempts = 0;
    // An attempt started at the enrolment moment belongs to the enrolment, as the listing counts it.
    RecordsetPtr rs = db.RunSQLReturnRS(
        QStringLiteral("SELECT s.* from summary s, takers_tests tt WHERE tt.tst_id = s.tst_id and tt.cl_id = s.cl_id and tt.ta_id = s.ta_id "
                       "and s.tst_id = %1 AND s.cl_id= %2 AND s.ta_id = %3 AND s.su_datestarted >= tt.enrolled ORDER BY s.su_id DESC")
            .arg(test.ID)
            .arg(test.ClassID)
            .arg(takerId),
        0, 1, 1);
    if (rs->Eof()) {
        rs->Close();
        // With no attempt on record the test reads as properly ended with a count of 0, which
        // makes LoadSectionQuestions draw new questions instead of looking for details to resume.
        test.TestComplete = true;
        suID = 0;
        test.ExitOK = true;
        test.TimeUsed = 0;
        test.percent = 0;
        test.last_section = 1;
        return QString();
    }
    test.Attempts = number(*rs, "su_attempts");
    suID = number(*rs, "su_id");
    const QString bank = text(*rs, "su_q_bank");
    test.TestComplete = flag(*rs, "su_finished");
    test.ExitOK = flag(*rs, "su_exit_ok");
    test.TimeUsed = vb::CLng(real(*rs, "su_timeused"));
    test.percent = float(storedPercent(*rs, "su_lastscore", "su_q_bank_score"));
    test.last_section = number(*rs, "su_current_section");
    rs->Close();

    // The next attempt begins with a full clock at section 1. This must precede the time check, or
    // the time of an ended attempt would block its retake.
    if (test.ExitOK) {
        test.TimeUsed = 0;
        test.last_section = 1;
    }
    if (test.IsTimed && test.TimeLimit <= test.TimeUsed)
        return QStringLiteral("Time Exceeded");
    if (!test.ExitOK)
        return bank;
    switch (test.RetakeOptions) {
    case 0: return test.Attempts > 0 ? QStringLiteral("TakeOnce") : QString();
    case 1: return test.Attempts > 0 ? bank : QString();
    case 2: return test.Attempts > test.RetakeTimes ? QStringLiteral("Exceeded") : bank;
    default: return QString();
    }
}

// Without a row LastBank and LastBankScore keep what the section object held before; time, percent
// and question are reset.
QString sectionAttemptState(VLDatabase& vldb, int32_t sectionId, int32_t attemptId, VLSection& section, const VLTest& test)
{
    RecordsetPtr rs = vldb.Database().RunSQLReturnRS(
        QStringLiteral("SELECT * from summary_section WHERE section_id =%1 AND su_id = %2").arg(sectionId).arg(attemptId), 0, 1, 1);
    if (rs->Eof()) {
        rs->Close();
        section.TimeUsed = 0;
        section.percent = 0;
        section.last_question = 1;
        return QString();
    }
    section.LastBank = text(*rs, "su_s_q_bank");
    section.LastBankScore = real(*rs, "su_s_q_bank_score");
    section.TimeUsed = vb::CLng(real(*rs, "su_s_timeused"));
    section.percent = storedPercent(*rs, "su_s_lastscore", "su_s_q_bank_score");
    const QVariant current = rs->value(QStringLiteral("su_s_current_question"));
    // A section that was never opened has no current question and begins at 1.
    section.last_question = current.isNull() ? 1 : current.toInt();
    rs->Close();
    if (test.ExitOK) {
        section.TimeUsed = 0;
        section.last_question = 1;
        return QString();
    }
    return section.LastBank;
}

} // namespace rizode
