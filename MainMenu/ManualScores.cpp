/*
 * Lists the users enrolled in a test of a class and stores scores for chosen ones as finished
 * attempts in the summary table. The ids that EnrolledUsers returns are what AddScores takes,
 * together with one Entry whose score, date and result go to every user alike. The two share no
 * state beyond the database.
 */
#include "MainMenu/ManualScores.h"

#include "common/CDAC_ADO.h"
#include "common/VLRecordRow.h"
#include "platform/db/Recordset.h"

namespace ManualScores {

using VLRecordRow::number;
using VLRecordRow::text;

// The inner join leaves out an enrolment whose user has no row in takers.
QList<EnrolledUser> EnrolledUsers(CDAC_ADO& db, int32_t testId, int32_t classId)
{
    QList<EnrolledUser> out;
    RecordsetPtr rs = db.RunSQLReturnRS(
        QStringLiteral("select takers.ta_id, takers.ta_first, takers.ta_last, takers.ta_username, takers_tests.enrolled"
                       " from takers_tests inner join takers on takers_tests.ta_id = takers.ta_id"
                       " where takers_tests.cl_id = %1 and takers_tests.tst_id = %2 order by takers.ta_last, takers.ta_first")
            .arg(classId)
            .arg(testId),
        3, 1, 1);
    for (; !rs->Eof(); rs->MoveNext())
        out.append({number(*rs, "ta_id"), text(*rs, "ta_first"), text(*rs, "ta_last"), text(*rs, "ta_username")});
    rs->Close();
    return out;
}

void AddScores(CDAC_ADO& db, const Entry& e, const QList<int32_t>& users)
{
    const QDateTime when(e.date, QTime(0, 0));
    // Leaving the function by an exception before commit undoes the rows of the users already
    // handled.
    CDAC_ADO::TransactionGuard txn(db);
    for (const int32_t user : users) {
        RecordsetPtr last = db.RunSQLReturnRS(QStringLiteral("select max(su_attempts) from summary where ta_id = %1 and tst_id = %2 and cl_id = %3")
                                                  .arg(user)
                                                  .arg(e.testId)
                                                  .arg(e.classId),
                                              3, 1, 1);
        // max() over no rows still returns one record, holding Null, so the Null test and not Eof
        // is what finds a first attempt. A highest of 2 gives attempt 3, and Null gives attempt 1.
        const QVariant highest = last->Eof() ? QVariant() : last->value(0);
        last->Close();
        int32_t id = 0;
        RecordsetPtr rs = VLRecordRow::OpenForCommit(db, QStringLiteral("summary"), QStringLiteral("su_id"), 0, QStringLiteral("Summary"));
        rs->Fields(QStringLiteral("tst_id")) = e.testId;
        rs->Fields(QStringLiteral("cl_id")) = e.classId;
        rs->Fields(QStringLiteral("ta_id")) = user;
        rs->Fields(QStringLiteral("su_datestarted")) = when;
        rs->Fields(QStringLiteral("su_dateended")) = when;
        rs->Fields(QStringLiteral("su_attempts")) = (highest.isNull() ? 0 : highest.toInt()) + 1;
        // The score is stored both as the last and as the objective score; the possible score has
        // its own column.
        rs->Fields(QStringLiteral("su_lastscore")) = e.score;
        rs->Fields(QStringLiteral("su_q_bank_score")) = e.possible;
        rs->Fields(QStringLiteral("su_objective_score")) = e.score;
        rs->Fields(QStringLiteral("su_passed")) = e.passed;
        rs->Fields(QStringLiteral("su_exit_ok")) = true;
        rs->Fields(QStringLiteral("su_finished")) = true;
        VLRecordRow::StoreCommitted(db, *rs, QStringLiteral("summary"), QStringLiteral("su_id"), id);
    }
    txn.commit();
}

} // namespace ManualScores
