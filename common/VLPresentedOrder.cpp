/*
 * Rebuilds the sequence in which an attempt showed a section's questions. The expected questions
 * come from the attempt's bank filter or, failing that, from the whole section, and their count
 * fixes the number of positions. Each position takes the detail row that carries its number; gaps
 * are filled from a pool of questions without a stored order. Pool and positions must run out
 * together, otherwise the function raises.
 */
#include "common/VLPresentedOrder.h"
#include "common/VLDatabase.h"
#include "common/modLists.h"
#include "common/modVLCommon.h"
#include "common/parseQuestionFilter.h"
#include "platform/VB.h"

namespace {

KeyedList numbers(CDAC_ADO& db, const QString& sql)
{
    KeyedList out;
    RecordsetPtr rs = db.RunSQLReturnRS(sql, 0, 1, 1);
    for (; !rs->Eof(); rs->MoveNext()) {
        const int32_t n = rs->value(0).toInt();
        // Keys must be unique, so a repeated number is kept once, at its first place.
        if (!out.HasKey(QString::number(n)))
            out.Add(n, QString::number(n));
    }
    rs->Close();
    return out;
}

// The questions the attempt's stored bank filter selected; empty for "false" (all questions).
KeyedList bankQuestionsOfAttempt(VLDatabase& vldb, int32_t attemptId, int32_t sectionId)
{
    const QString where = QStringLiteral("su_id = %1 and section_id = %2").arg(attemptId).arg(sectionId);
    const QVariant stored = vldb.SelectSingletonField(QStringLiteral("su_s_q_bank"), QStringLiteral("summary_section"), where);
    if (vb::Trim(stored.toString()).toLower() == QStringLiteral("false"))
        return {};
    // The stored text is rebuilt from its numbers, never appended as it stands.
    const QuestionFilter f = parseQuestionFilter(stored);
    // An unusable filter gives an empty list, which the caller treats like "false" and replaces
    // with all questions of the section.
    if (f.kind == QuestionFilter::Invalid)
        return {};
    return numbers(vldb.Database(),
                   QStringLiteral("SELECT q_number FROM vl_questions WHERE vl_questions.section_id = %1 %2 ORDER BY q_number").arg(sectionId).arg(f.sql()));
}

[[noreturn]] void fail(int k, const QString& text) { vb::Raise(vb::vbObjectError + k, modVLCommon::GetErrorSource(), text); }

} // namespace

KeyedList ListPNOrderedQuestionsFromSummary(VLDatabase& vldb, int32_t attemptId, int32_t sectionId)
{
    CDAC_ADO& db = vldb.Database();
    KeyedList expected = bankQuestionsOfAttempt(vldb, attemptId, sectionId);
    if (expected.isEmpty())
        expected = numbers(db, QStringLiteral("SELECT q_number FROM vl_questions WHERE section_id = %1 ORDER BY q_number").arg(sectionId));
    const KeyedList details = numbers(db, QStringLiteral("SELECT de_id FROM detail WHERE su_id = %1 and section_id = %2").arg(attemptId).arg(sectionId));
    const KeyedList unordered = numbers(
        db, QStringLiteral("SELECT de_id FROM detail WHERE section_id = %1 and su_id = %2 AND de_question_order Is NULL").arg(sectionId).arg(attemptId));

    // Works on a copy, since the full expected list is still needed for the loop and the final
    // count.
    KeyedList missing = modLists::CopyList(expected);
    modLists::RemoveListItems(missing, details);
    KeyedList pool = modLists::CopyList(unordered);
    modLists::AppendList(pool, missing);
    // When the unordered details are not ascending, their sequence is kept and the missing
    // questions follow them.
    if (modLists::IsListSorted(unordered))
        modLists::SortList(pool);

    KeyedList result;
    // Say 10, 20 and 30 are expected, 10 has order 2, 20 has no order and 30 has no detail. The
    // pool is 20, 30; position 1 takes 20, position 2 finds 10, position 3 takes 30.
    for (int i = 1; i <= expected.Count(); ++i) {
        RecordsetPtr rs = db.RunSQLReturnRS(
            QStringLiteral("SELECT de_id FROM detail WHERE section_id = %1 and su_id = %2 AND de_question_order = %3").arg(sectionId).arg(attemptId).arg(i), 3, 1, 1);
        const long rows = rs->RecordCount();
        int32_t q = rows > 0 ? rs->value(0).toInt() : 0;
        rs->Close();
        if (rows > 1)
            vldb.SelectSingletonField(QStringLiteral("de_id"), QStringLiteral("detail"),
                                      QStringLiteral("section_id = %1 and su_id = %2 AND de_question_order = %3").arg(sectionId).arg(attemptId).arg(i));
        if (rows == 0) {
            // Happens when a stored order lies beyond the last position: with three expected
            // questions and 10 stored at order 5, the pool holds only 20 and 30 and position 3
            // gets nothing.
            if (pool.isEmpty())
                fail(524, QStringLiteral("Something is horribly wrong with the logic behind the DB upgrading process!"));
            q = pool.Item(1).toInt();
            pool.Remove(1);
        }
        result.Add(q, QString::number(q));
    }
    // An unordered detail for a question that is not expected ends up here: expected 10 and 20
    // with unordered 10, 20 and 99 leaves 99 over.
    if (!pool.isEmpty())
        fail(529, QStringLiteral("Somehow we ended up with an extra detail in this summary."));
    if (result.Count() != expected.Count())
        fail(529, QStringLiteral("Somehow we've got the wrong number of questions available for this summary."));
    return result;
}
