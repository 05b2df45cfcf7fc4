/*
 * Closes sections and attempts: works out the totals in memory and writes them to the summary
 * tables. recordSectionEnd stores a section's totals, writes its row and refreshes the test
 * totals, which writeAttemptEnd then puts in the attempt's row. Both try an updatable recordset
 * first and, when that raises a VLError, repeat the write as an SQL statement in a new
 * transaction. writeResumePoint marks an attempt that can be taken up again, and a take option of
 * 1 stops all these row writes.
 */
#include "Rizode/modAttemptEnd.h"

#include "Rizode/AttemptQuestion.h"
#include "Rizode/modClock.h"
#include "Rizode/modTotals.h"
#include "common/CDAC_ADO.h"
#include "common/VLDatabase.h"
#include "common/VLSection.h"
#include "common/VLTest.h"
#include "common/modVLTests.h"
#include "platform/Prompt.h"
#include "platform/VB.h"
#include "platform/VLError.h"

namespace rizode {

namespace {

// Numbers enter SQL with "." whatever the locale.
QString num(double v) { return QString::number(v, 'g', 17); }
// Floats need their own text: num() would print the digits that widening adds, 0.1f as
// 0.10000000149011612.
QString single(float v) { return AttemptQuestion::singleText(v); }

// The where argument starts with the table name, as in "summary where su_id = 7".
int64_t countRows(CDAC_ADO& db, const QString& where)
{
    RecordsetPtr rs = db.RunSQLReturnRS(QStringLiteral("select count(*) as n from ") + where, 0, 1, 1);
    const int64_t n = rs->Eof() ? 0 : rs->Fields(0).Value().toLongLong();
    rs->Close();
    return n;
}

// Lets a hook step in at a named point. One that raises a VLError at "recordset" sends the writers
// on to their SQL statement; at "commit" it strikes after the writes but before they are
// committed.
void probe(const char* point)
{
    if (attemptEndProbe())
        attemptEndProbe()(point);
}

// Raised inside the recordset attempt, so a missing row leads to the statement in the same way as
// a database error.
[[noreturn]] void noRow() { vb::RaiseRuntime(3021); }

// The values of the section's final row, computed once for both ways of writing it.
struct SectionRow {
    float earned;
    QString bank;
    double bankScore;
    QDateTime ended;
    int32_t timeUsed;
    bool passed;
};

// A VLError of the recordset way is dropped since the statement covers it; errors of the statement
// go to the caller. The first guard is gone before the second opens, because the try block's
// locals are destroyed before the catch runs.
void writeSectionRow(const AttemptEnd& a, const VLSection& s, const SectionRow& v)
{
    CDAC_ADO& db = a.vldb.Database();
    const QString key = QStringLiteral(" where su_id = %1 and section_id = %2").arg(a.suID).arg(s.ID);
    try {
        CDAC_ADO::TransactionGuard tx(db, 1);
        probe("recordset");
        RecordsetPtr rs = db.RunSQLReturnRS(QStringLiteral("select * from summary_section") + key, 1, 3, 1);
        if (rs->Eof())
            noRow();
        rs->Fields(QStringLiteral("su_s_lastscore")) = double(v.earned);
        rs->Fields(QStringLiteral("su_s_objective_score")) = double(v.earned);
        rs->Fields(QStringLiteral("su_s_q_bank")) = v.bank;
        rs->Fields(QStringLiteral("su_s_q_bank_score")) = v.bankScore;
        rs->Fields(QStringLiteral("su_s_dateended")) = v.ended;
        rs->Fields(QStringLiteral("su_s_timeused")) = v.timeUsed;
        rs->Fields(QStringLiteral("su_s_passed")) = v.passed;
        rs->Fields(QStringLiteral("su_s_current_question")) = 0;
        rs->Update();
        rs->Close();
        probe("commit");
        tx.commit();
        return;
    } catch (const vb::VLError&) {
        // The statement below writes the same values.
    }
    CDAC_ADO::TransactionGuard tx(db, 1);
    // A section without a row gets one here, with currSection as its order; the recordset way can
    // only update.
    if (countRows(db, QStringLiteral("summary_section") + key) == 0) {
        db.RunSQL(QStringLiteral("insert into summary_section (su_id, section_id, section_order, su_s_lastscore, su_s_objective_score, "
                                 "su_s_q_bank, su_s_q_bank_score, su_s_dateended, su_s_timeused, su_s_passed, su_s_current_question) "
                                 "values (%1, %2, %3, %4, %4, '%5', %6, %7, %8, %9, 0)")
                      .arg(a.suID)
                      .arg(s.ID)
                      .arg(a.currSection)
                      .arg(single(v.earned), db.EscapeSQL(v.bank), num(v.bankScore), db.EscapeDateDB(v.ended))
                      .arg(v.timeUsed)
                      .arg(db.EscapeBoolDB(v.passed, true)),
                  1);
    } else {
        db.RunSQL(QStringLiteral("update summary_section set  su_s_lastscore = ") + single(v.earned) + QStringLiteral(", su_s_objective_score = ")
                      + single(v.earned) + QStringLiteral(", su_s_q_bank = '") + db.EscapeSQL(v.bank) + QStringLiteral("'")
                      + QStringLiteral(", su_s_q_bank_score = ") + num(v.bankScore) + QStringLiteral(", su_s_dateended = ")
                      + db.EscapeDateDB(v.ended) + QStringLiteral(", su_s_timeused = ") + QString::number(v.timeUsed)
                      + QStringLiteral(", su_s_passed = ") + db.EscapeBoolDB(v.passed, true) + QStringLiteral(", su_s_current_question = 0 ")
                      + key,
                  1);
    }
    probe("commit");
    tx.commit();
}

// Filled by position in values(): survey, timeUsed and proctor share a type, so reordering them
// would compile and swap the columns silently.
struct SummaryRow {
    int16_t attempts;
    float score;
    QString center, bank;
    double bankScore;
    bool finished;
    QDateTime ended;
    int32_t survey, timeUsed, proctor;
    bool passed;
};

void showRowError(const vb::VLError& e)
{
    platform::MsgBox(e.Description() + QStringLiteral("\n\n") + QString::number(e.Number()) + QStringLiteral(":") + e.Description(), vb::vbCritical);
}

} // namespace

// Empty until a caller assigns to the returned reference, and probe() does nothing while it is.
std::function<void(const char*)>& attemptEndProbe()
{
    static std::function<void(const char*)> f;
    return f;
}

void computeTestTotals(const AttemptEnd& a) { storeTestTotals(a.test, testTotals(a.lists, a.totSections, a.boxes)); }

void recordSectionEnd(const AttemptEnd& a)
{
    VLSection& s = a.sections.at(size_t(a.currSection));
    const Totals t = sectionTotals(a.lists, a.currSection, a.boxes);
    // Stored before the row is built, because the row takes its bank values and time from s.
    storeSectionTotals(s, t);
    if (a.takeOption != 1) {
        const SectionRow v{t.earned,
                           s.LastBank,
                           vb::Round(s.LastBankScore, 2),
                           a.now,
                           sectionTimeUsedTotal(s, ClockMoments{a.timeStart, a.now}),
                           sectionPassed(s, t)};
        writeSectionRow(a, s, v);
    }
    // Runs for take option 1 too, so the totals in memory are current even when no row is written.
    computeTestTotals(a);
}

AttemptRow writeAttemptEnd(const AttemptEnd& a, bool testFinished)
{
    if (a.takeOption == 1)
        return AttemptRow::NotWritten;
    VLTest& t = a.test;
    CDAC_ADO& db = a.vldb.Database();
    // Run afresh in each way and inside its try, so a VLError while working out the pass result is
    // handled like a write error. t.Attempts is not assigned here: with 2 before, both ways write
    // 3.
    auto values = [&] {
        return SummaryRow{int16_t(t.Attempts + 1),
                          t.score,
                          a.computerName,
                          t.BankMethod,
                          vb::Round(t.bankScore, 2),
                          testFinished,
                          a.now,
                          t.lIDofTest,
                          testTimeUsedTotal(t, ClockMoments{a.timeStart, a.now}),
                          t.ProctorID,
                          t.isTestPassed_Compute(a.vldb, a.suID)};
    };
    const QString key = QStringLiteral(" where su_id = %1").arg(a.suID);
    // Puts this attempt's id in the row that lSUIDofTest names: with suID 70 and lSUIDofTest 55,
    // row 55 gets su_survey 70. It runs inside the open transaction, so the two rows are committed
    // together.
    auto surveyLink = [&] {
        if (t.bIsSurvey && t.lSUIDofTest > 0)
            db.RunSQL(QStringLiteral("UPDATE summary SET su_survey = %1 WHERE su_id = %2").arg(a.suID).arg(t.lSUIDofTest), 1);
    };
    try {
        // Computed before the guard opens, so whatever the pass result needs from the database
        // stays outside the transaction.
        const SummaryRow v = values();
        CDAC_ADO::TransactionGuard tx(db, 1);
        probe("recordset");
        RecordsetPtr rs = db.RunSQLReturnRS(QStringLiteral("select * from summary") + key, 1, 3, 1);
        if (rs->Eof())
            noRow();
        rs->Fields(QStringLiteral("su_attempts")) = v.attempts;
        rs->Fields(QStringLiteral("su_lastscore")) = double(v.score);
        rs->Fields(QStringLiteral("su_objective_score")) = double(v.score);
        rs->Fields(QStringLiteral("su_test_center")) = v.center;
        rs->Fields(QStringLiteral("su_q_bank")) = v.bank;
        rs->Fields(QStringLiteral("su_q_bank_score")) = v.bankScore;
        // The counterpart of writeResumePoint, which sets this flag to false and
        // su_current_section to the section reached; here that column goes back to 0.
        rs->Fields(QStringLiteral("su_exit_ok")) = true;
        rs->Fields(QStringLiteral("su_finished")) = v.finished;
        rs->Fields(QStringLiteral("su_dateended")) = v.ended;
        rs->Fields(QStringLiteral("su_survey")) = v.survey;
        rs->Fields(QStringLiteral("su_timeused")) = v.timeUsed;
        rs->Fields(QStringLiteral("su_current_section")) = 0;
        rs->Fields(QStringLiteral("su_passed")) = v.passed;
        rs->Fields(QStringLiteral("su_proctor_id")) = v.proctor;
        rs->Update();
        rs->Close();
        surveyLink();
        probe("commit");
        tx.commit();
        return AttemptRow::Written;
    } catch (const vb::VLError&) {
        // The statement below writes the same values.
    }
    try {
        const SummaryRow v = values();
        CDAC_ADO::TransactionGuard tx(db, 1);
        // An update that matches no row succeeds silently, so the row is counted first. Unlike a
        // section row, a missing summary row is not inserted.
        if (countRows(db, QStringLiteral("summary") + key) == 0) {
            // Ends the transaction before the message box waits for the user.
            tx.rollback();
            showRowError(vb::VLError(vb::AppError(20), QString(),
                                     QStringLiteral("The results of this attempt could not be stored: its summary row is missing.")));
            return AttemptRow::Missing;
        }
        db.RunSQL(QStringLiteral("update summary set su_attempts = ") + QString::number(v.attempts) + QStringLiteral(", su_lastscore = ")
                      + single(v.score) + QStringLiteral(", su_objective_score = ") + single(v.score) + QStringLiteral(", su_test_center = '")
                      + db.EscapeSQL(v.center) + QStringLiteral("'") + QStringLiteral(", su_q_bank = '") + db.EscapeSQL(v.bank)
                      + QStringLiteral("', su_q_bank_score = ") + num(v.bankScore) + QStringLiteral(", su_exit_ok = ")
                      + db.EscapeBoolDB(true, true) + QStringLiteral(", su_finished = ") + db.EscapeBoolDB(v.finished, true)
                      + QStringLiteral(", su_dateended = ") + db.EscapeDateDB(v.ended) + QStringLiteral(", su_survey = ")
                      + QString::number(v.survey) + QStringLiteral(", su_timeused = ") + QString::number(v.timeUsed)
                      + QStringLiteral(", su_proctor_id = ") + QString::number(v.proctor)
                      + QStringLiteral(", su_current_section = 0, su_passed = ") + db.EscapeBoolDB(v.passed, true) + key,
                  1);
        surveyLink();
        probe("commit");
        tx.commit();
        return AttemptRow::Written;
    } catch (const vb::VLError& e) {
        // Unlike in writeSectionRow the error stops here: it is shown, and the caller learns of it
        // only by the result.
        showRowError(e);
        return AttemptRow::Failed;
    }
}

bool attemptIncomplete(const AttemptQuestionLists& lists, int currSection, int totSections)
{
    // Sections are still ahead, so the answers need no look.
    if (currSection < totSections)
        return true;
    // Bounded by the lists that exist: with 3 sections, section 3 current and 2 lists, only lists
    // 1 and 2 are searched. No lists at all count as complete.
    for (int s = 1; s <= std::min(lists.sectionCount(), std::max(totSections, currSection)); ++s)
        for (int i = 1; i <= lists.count(s); ++i)
            if (lists.item(s, i).field(AttemptQuestion::status) == QLatin1String("Not Answered"))
                return true;
    return false;
}

void writeResumePoint(VLDatabase& vldb, int32_t suID, int currSection, bool isClosed, int16_t takeOption)
{
    if (isClosed || takeOption == 1)
        return;
    CDAC_ADO& db = vldb.Database();
    CDAC_ADO::TransactionGuard tx(db, 1);
    RecordsetPtr rs = db.RunSQLReturnRS(QStringLiteral("select * from summary where su_id=%1").arg(suID), 1, 2, 1);
    // A missing row is passed over and not created; the transaction is still committed.
    if (!rs->Eof()) {
        rs->Fields(QStringLiteral("su_current_section")) = currSection;
        rs->Fields(QStringLiteral("su_exit_ok")) = false;
        rs->Update();
    }
    rs->Close();
    tx.commit();
}

} // namespace rizode
