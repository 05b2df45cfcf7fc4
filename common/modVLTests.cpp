/*
 * Decides whether sections and attempts pass, stores those decisions, and enrols the takers of a
 * class in a test. The percent rules are pure arithmetic; recomputation reads the stored scores,
 * applies the rules and writes the section's mark before the attempt's. Both writing functions
 * keep their changes within one transaction.
 */
#include "common/modVLTests.h"
#include "common/VLDatabase.h"
#include "common/VLRecordRow.h"
#include "platform/VB.h"

#include <QSet>

using namespace VLRecordRow;

namespace modVLTests {

double PercentColumn(const QVariant& v)
{
    if (v.isNull())
        return 0;
    const QString s = vb::Trim(v.toString());
    return s.isEmpty() ? 0 : vb::Val(s);
}

// One point of 3 gives 33.33. Zero, negative or NaN points possible give 0, which still reaches a
// pass mark of 0.
float SectionPercent(double earned, double possible)
{
    if (!(possible > 0))
        return 0;
    const float ratio = float(earned) / float(possible);
    return float(vb::Round(double(ratio * 100.0f), 2));
}

bool IsSectionPassed(double earned, double possible, double passFailPercent)
{
    return float(passFailPercent) <= SectionPercent(earned, possible);
}

// Rounding happens twice, so 2 of 3 becomes 0.67 and then 67, and a mark of 67 is reached; the
// section rule sees 66.67 there. A bank score of 0 leaves the percent at 0.
bool IsAttemptPassed(double score, double bankScore, double passFailPercent)
{
    double ratio = 0;
    if (bankScore != 0)
        ratio = vb::Round(double(float(float(score) / float(bankScore))), 2);
    const double percent = vb::Round(ratio * 100);
    return percent >= passFailPercent;
}

// Searches for a counterexample: one row returned means failure. An attempt without section rows
// therefore passes.
bool AllSectionsPassed(VLDatabase& vldb, int32_t suID)
{
    CDAC_ADO& db = vldb.Database();
    RecordsetPtr rs = db.RunSQLReturnRS(QStringLiteral("select 1 from summary_section where su_s_passed <> %1 and su_id = %2")
                                            .arg(db.EscapeBoolDB(true, true))
                                            .arg(suID),
                                        0, 1, 1);
    const bool passed = rs->Eof();
    rs->Close();
    return passed;
}

// Raises 3021 when the section or the attempt is not found; that leaves before the commit, so
// neither mark changes.
void RecomputePassFail(VLDatabase& vldb, int32_t attemptId, int32_t sectionId)
{
    CDAC_ADO& db = vldb.Database();
    // The section's mark and the attempt's that follows from it change together.
    CDAC_ADO::TransactionGuard txn(db);
    RecordsetPtr rs = db.RunSQLReturnRS(
        QStringLiteral("select su_s_lastscore, pass_fail_percent, su_s_q_bank_score from sections, summary_section"
                       " where summary_section.section_id = sections.section_id and summary_section.su_id = %1"
                       " and summary_section.section_id = %2")
            .arg(attemptId)
            .arg(sectionId),
        3, 1, 1);
    if (rs->Eof())
        vb::RaiseRuntime(3021);
    const bool sectionPassed =
        IsSectionPassed(real(*rs, "su_s_lastscore"), real(*rs, "su_s_q_bank_score"), PercentColumn(rs->value(QStringLiteral("pass_fail_percent"))));
    rs->Close();
    // Has to run before the attempt is decided, because AllSectionsPassed reads the stored marks,
    // this one included.
    db.RunSQL(QStringLiteral("update summary_section set su_s_passed = %1 where summary_section.section_id = %2 and summary_section.su_id = %3")
                  .arg(db.EscapeBoolDB(sectionPassed, true))
                  .arg(sectionId)
                  .arg(attemptId),
              1);

    rs = db.RunSQLReturnRS(QStringLiteral("select su_lastscore, tst_passed_when, tst_passfailpercent, su_q_bank_score from tests, summary"
                                          " where summary.tst_id = tests.tst_id and summary.su_id = %1")
                               .arg(attemptId),
                           3, 1, 1);
    if (rs->Eof())
        vb::RaiseRuntime(3021);
    const QVariant when = rs->value(QStringLiteral("tst_passed_when"));
    // Null, 0 or text without a leading number selects the percent rule; another number selects
    // the section rule.
    const bool bySections = !when.isNull() && vb::Val(when.toString()) != 0;
    const double score = real(*rs, "su_lastscore"), bank = real(*rs, "su_q_bank_score");
    const double mark = PercentColumn(rs->value(QStringLiteral("tst_passfailpercent")));
    rs->Close();
    const bool attemptPassed = bySections ? AllSectionsPassed(vldb, attemptId) : IsAttemptPassed(score, bank, mark);
    db.RunSQL(QStringLiteral("update summary set su_passed = %1 where summary.su_id = %2").arg(db.EscapeBoolDB(attemptPassed, true)).arg(attemptId), 1);
    txn.commit();
}

// An unknown class ends quietly. A Null cl_enrollment counts as enrolling; only a stored false
// turns it off.
void EnrollClassInTest(VLDatabase& vldb, int32_t classId, int32_t testId)
{
    CDAC_ADO& db = vldb.Database();
    RecordsetPtr rs = db.RunSQLReturnRS(QStringLiteral("select cl_enrollment from classes where cl_id = %1").arg(classId), 0, 1, 1);
    if (rs->Eof()) {
        rs->Close();
        return;
    }
    const QVariant enrollment = rs->value(0);
    rs->Close();
    if (!enrollment.isNull() && !enrollment.toBool())
        return;

    // Takers already enrolled in the test through this class keep their one row.
    QSet<int32_t> done;
    rs = db.RunSQLReturnRS(QStringLiteral("select ta_id from takers_tests where tst_id = %1 and cl_id = %2").arg(testId).arg(classId), 0, 1, 1);
    for (; !rs->Eof(); rs->MoveNext())
        done.insert(number(*rs, "ta_id"));
    rs->Close();
    QList<int32_t> members;
    rs = db.RunSQLReturnRS(QStringLiteral("select ta_id from takers_classes where cl_id = %1").arg(classId), 0, 1, 1);
    for (; !rs->Eof(); rs->MoveNext()) {
        const int32_t ta = number(*rs, "ta_id");
        if (!done.contains(ta)) {
            // Adding the taker here as well drops repeats in takers_classes: with 4 already
            // enrolled, members 4, 7, 7 leave just 7.
            done.insert(ta);
            members.append(ta);
        }
    }
    rs->Close();
    if (members.isEmpty())
        return;
    // Every member or none.
    CDAC_ADO::TransactionGuard txn(db);
    // The condition matches nothing, so this opens an empty recordset with the table's columns,
    // used only for adding rows.
    rs = db.RunSQLReturnRS(QStringLiteral("select * from takers_tests where 1 = 0"), 1, 3, 1);
    for (int32_t ta : members) {
        rs->AddNew();
        rs->Fields(QStringLiteral("ta_id")) = ta;
        rs->Fields(QStringLiteral("cl_id")) = classId;
        rs->Fields(QStringLiteral("tst_id")) = testId;
        rs->Fields(QStringLiteral("enrolled")) = vb::Now();
        rs->Update();
    }
    rs->Close();
    txn.commit();
}

} // namespace modVLTests
