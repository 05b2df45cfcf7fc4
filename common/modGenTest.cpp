/*
 * Loads a test's header, sections and questions and works out the order in which questions and
 * answers appear. For a new test the question order is drawn at random or follows q_number; for a
 * recorded attempt it is rebuilt from what was stored. A recordset keeps its own row order, and
 * the separate QuestionOrder list of q_number values tells in which sequence to show the rows.
 * Answers work alike: a digit string records which original answer stands at each position, and
 * the key of correct answers is translated through that same string, so the two must be kept
 * together.
 */
#include "common/modGenTest.h"
#include "common/VLDatabase.h"
#include "common/modQBank.h"
#include "common/modRandom.h"
#include "common/parseQuestionFilter.h"
#include "platform/VB.h"

#include <algorithm>
#include <utility>

namespace modGenTest {

namespace {

bool isType(const QString& type, std::initializer_list<const char*> names)
{
    for (const char* n : names)
        if (type == QLatin1String(n))
            return true;
    return false;
}

// The position drawn for one swap: 1..n.
int drawPosition(int n, float x)
{
    // With x from 0 up to but not including 1 this gives 1 to n: n = 5 and x = 0.5 give Int(3.5) =
    // 3. The clamp catches an x of 1. n must be at least 1, which the loops that call this ensure.
    const int r = vb::Int(double(n) * double(x) + 1);
    return std::clamp(r, 1, n);
}

} // namespace

// The two tables are not joined; each id picks one row and the result pairs them. It is empty when
// either id is unknown, and it does not tell whether the class has the test.
RecordsetPtr GetTestHeader(VLDatabase& vldb, int32_t testId, int32_t classId)
{
    return vldb.Database().RunSQLReturnRS(
        QStringLiteral("SELECT tests.tst_bank, tests.tst_schedule_opts, tests.tst_random, tests.tst_name, tests.tst_desc, tests.tst_total, "
                       "classes.cl_code, classes.cl_desc FROM tests, classes WHERE tests.tst_id = %1 AND classes.cl_id = %2")
            .arg(testId)
            .arg(classId),
        0, 1, 1);
}

RecordsetPtr GetTestSections(VLDatabase& vldb, int32_t testId)
{
    return vldb.Database().RunSQLReturnRS(
        QStringLiteral("select section_id, section_name, section_num, section_bank, section_random, pass_fail_percent from sections "
                       "where tst_id = %1 order by section_num")
            .arg(testId),
        0, 1, 1);
}

// A null result means that the bank filter could not be used, so callers must test for it before
// reading. It differs from an empty recordset, which means that no question matched; the order is
// empty in both cases.
RecordsetPtr GetSectionQuestions(VLDatabase& vldb, platform::db::Recordset& sectionRow, int32_t sectionId, QuestionOrder& order,
                                 BankSelection selection)
{
    order.clear();
    // The value is read as text because it can hold a bank definition or just a false flag. Null,
    // empty and "False" in any case mean a section without a bank, which takes all its questions.
    QString bank = GetFieldText(sectionRow, QStringLiteral("section_bank"), QString()).toUpper();
    if (bank == QStringLiteral("FALSE"))
        bank.clear();
    QString filter;
    if (!bank.isEmpty()) {
        filter = selection == BankSelection::EmptyBankFilter ? modQBank::EmptyBankFilter(bank, sectionId)
                                                             : modQBank::GetBankFilter(vldb, bank, sectionId);
        // The bank message has been shown where one was due; "?" is no SQL.
        if (filter == QStringLiteral("?"))
            return nullptr;
    }
    const QVariant rnd = sectionRow.value(QStringLiteral("section_random"));
    const bool random = !rnd.isNull() && rnd.toBool();
    // The filter directly follows the section id in the WHERE clause, so it has to begin with its
    // own blank and "and". It is inserted last, so a percent sign with a digit inside it is not
    // taken for a placeholder.
    RecordsetPtr rs = vldb.Database().RunSQLReturnRS(QStringLiteral("SELECT vl_questions.*, topics.topic_name FROM vl_questions "
                                                                    "LEFT JOIN topics ON vl_questions.topic_id = topics.topic_id "
                                                                    "WHERE section_id = %1%2 ORDER BY q_number")
                                                         .arg(sectionId)
                                                         .arg(filter),
                                                     3, 1, 1);
    if (!rs->Eof())
        BuildQuestionOrder(random, *rs, order);
    return rs;
}

// Reads the whole recordset and rewinds it, so the cursor must be able to move backwards. The
// rewind comes before the random test, which leaves the caller on the first row in both cases.
void BuildQuestionOrder(bool random, platform::db::Recordset& rs, QuestionOrder& order)
{
    order.clear();
    rs.MoveFirst();
    for (; !rs.Eof(); rs.MoveNext())
        order.push_back(rs.value(QStringLiteral("q_number")).toInt());
    rs.MoveFirst();
    if (!random)
        return;
    modRandom::VTSRandomize();
    const int n = int(order.size());
    // Each position is swapped with one drawn from all n, and since only swaps happen no question
    // is lost or doubled. With 4, 7, 9 and x = 0.5 at each draw, r is 2 every time: 7, 4, 9, then
    // no change, then 7, 9, 4.
    for (int j = 1; j <= n; ++j) {
        const int r = drawPosition(n, vb::Rng().Rnd());
        std::swap(order[size_t(j - 1)], order[size_t(r - 1)]);
    }
}

// The inner join to vl_questions drops recorded answers whose question no longer exists, while the
// left join keeps questions without a topic.
RecordsetPtr GetSummaryQuestions(VLDatabase& vldb, int32_t attemptId, int32_t sectionId, QuestionOrder& order)
{
    order.clear();
    RecordsetPtr rs = vldb.Database().RunSQLReturnRS(
        QStringLiteral("SELECT vl_questions.*, detail.de_answerrtf, detail.de_id, detail.de_score, detail.de_answer_order, "
                       "detail.de_feedbackrtf, topics.topic_name, detail.de_question_order "
                       "FROM detail "
                       "INNER JOIN vl_questions ON detail.de_id = vl_questions.q_number AND detail.section_id = vl_questions.section_id "
                       "INNER JOIN summary_section ON detail.su_id = summary_section.su_id AND detail.section_id = summary_section.section_id "
                       "INNER JOIN summary ON summary.su_id = detail.su_id "
                       "INNER JOIN tests ON tests.tst_id = summary.tst_id "
                       "LEFT JOIN topics ON vl_questions.topic_id = topics.topic_id "
                       "WHERE summary_section.su_id = %1 AND summary_section.section_id = %2 "
                       "ORDER BY detail.de_question_order")
            .arg(attemptId)
            .arg(sectionId),
        3, 1, 1);
    if (!rs->Eof())
        GetStoredQuestionOrder(vldb, *rs, attemptId, sectionId, order);
    return rs;
}

void GetStoredQuestionOrder(VLDatabase& vldb, platform::db::Recordset& rs, int32_t attemptId, int32_t sectionId, QuestionOrder& order)
{
    order.clear();
    // The selection is read from the attempt's own row, not from the section, so a later change to
    // the section's bank does not alter how this attempt is shown.
    const QVariant stored = vldb.SelectSingletonField(QStringLiteral("su_s_q_bank"), QStringLiteral("summary_section"),
                                                      QStringLiteral("su_id = %1 and section_id = %2").arg(attemptId).arg(sectionId));
    switch (parseQuestionFilter(stored).kind) {
    case QuestionFilter::All:
        // No selection was stored, so the order is that of the rows themselves, which
        // GetSummaryQuestions sorted by de_question_order.
        BuildQuestionOrder(false, rs, order);
        return;
    case QuestionFilter::QNumbers:
    case QuestionFilter::Topics: {
        const KeyedList list = vldb.ListPNOrderedQuestionsFromSummary(attemptId, sectionId);
        for (int i = 1; i <= list.Count(); ++i)
            order.push_back(list.Item(i).toInt());
        return;
    }
    // After the message the order stays empty although the recordset may hold rows, so callers
    // cannot take the two to be equally long.
    case QuestionFilter::Invalid:
        modQBank::ShowBankError();
        return;
    }
}

QStringList GetOrderedAnswers(platform::db::Recordset& row, int count, QString& correct, QString& answerOrder, bool useStoredOrder)
{
    QStringList answers;
    // A Null answer becomes an empty text and is not skipped, because the positions must match the
    // digits of the answer order.
    for (int i = 1; i <= count; ++i)
        answers.append(GetFieldText(row, QStringLiteral("q_answer%1").arg(i), QString()));
    if (useStoredOrder)
        ApplyStoredAnswerOrder(row, answers, count, correct, answerOrder);
    else
        ShuffleAnswers(row, answers, count, correct, answerOrder);
    return answers;
}

QString GetFieldText(platform::db::Recordset& rs, const QString& column, const QString& defaultText)
{
    const QVariant v = rs.value(column);
    return v.isNull() ? defaultText : v.toString();
}

void ShuffleAnswers(platform::db::Recordset& row, QStringList& answers, int count, QString& correct, QString& answerOrder)
{
    // The count is cut to the answers present, and a negative one becomes 0 below, so the swaps
    // stay inside both lists.
    count = std::min(count, int(answers.size()));
    std::vector<int> idx(size_t(std::max(count, 0)));
    for (int i = 0; i < count; ++i)
        idx[size_t(i)] = i;
    const QVariant rnd = row.value(QStringLiteral("q_random"));
    const QString stored = GetFieldText(row, QStringLiteral("q_correct"), QString());
    // Unshuffled answers get the identity order for ten answers whatever the count is. The readers
    // of the string stop at their own count, so the surplus digits do no harm.
    if (rnd.isNull() || !rnd.toBool()) {
        correct = stored;
        answerOrder = QStringLiteral("0123456789");
        return;
    }
    modRandom::VTSRandomize();
    const QString type = GetFieldText(row, QStringLiteral("q_type"), QString());
    const bool matching = type == QStringLiteral("Matching");
    // Matching answers come in pairs and move only within their side; an odd last one stays put.
    const int pairs = count / 2;
    for (int i = 1; i <= count; ++i) {
        int r;
        if (matching) {
            if (i > 2 * pairs)
                continue;
            // A pair is drawn and d is its even position; an odd i takes d - 1 and so stays on its
            // side. With 6 answers, i = 3 and pair 3 drawn, d is 6 and position 3 swaps with 5.
            const int d = 2 * drawPosition(pairs, vb::Rng().Rnd());
            r = (i % 2 == 1) ? d - 1 : d;
        } else {
            r = drawPosition(count, vb::Rng().Rnd());
        }
        // Both lists get the same swap, so idx always names the original index of the answer now
        // at each position.
        answers.swapItemsAt(i - 1, r - 1);
        std::swap(idx[size_t(i - 1)], idx[size_t(r - 1)]);
    }
    // One character stands for one position, so this format holds ten answers at most: an index of
    // 10 would write two digits and shift all that follow.
    answerOrder.clear();
    for (int v : idx)
        answerOrder += QString::number(v);
    correct = MapCorrectToOrder(answerOrder, type, stored, count);
}

// Needs a row with de_answer_order, such as those of GetSummaryQuestions. It replays the recorded
// order and draws nothing, so the attempt looks the same each time.
void ApplyStoredAnswerOrder(platform::db::Recordset& row, QStringList& answers, int count, QString& correct, QString& answerOrder)
{
    answerOrder = GetFieldText(row, QStringLiteral("de_answer_order"), QString());
    const QString type = GetFieldText(row, QStringLiteral("q_type"), QString());
    if (isType(type, {"Multiple Choice", "CheckBoxes", "Ordering", "Matching"})) {
        // The copy is needed because positions are overwritten while later ones still read the old
        // places. Answers A, B, C with the order "201" become C, A, B.
        const QStringList original = answers;
        for (int k = 1; k <= count && k <= answers.size(); ++k) {
            // A stored order shorter than the answers leaves the rest in place.
            if (k > answerOrder.size() || !answerOrder[k - 1].isDigit())
                continue;
            const int from = answerOrder[k - 1].digitValue();
            if (from < original.size())
                answers[k - 1] = original[from];
        }
    }
    correct = MapCorrectToOrder(answerOrder, type, GetFieldText(row, QStringLiteral("q_correct"), QString()), count);
}

QString MapCorrectToOrder(const QString& answerOrder, const QString& type, const QString& correct, int count)
{
    // Here the key is the original index of the one correct answer, and the result is its new
    // index. With the order "201" and key "0" the match is at the second position, so "1" is
    // returned; a key that is not found gives an empty text.
    if (isType(type, {"Multiple Choice", "True / False"})) {
        for (int i = 1; i <= count && i <= answerOrder.size(); ++i)
            if (QString(answerOrder[i - 1]) == correct)
                return QString::number(i - 1);
        return QString();
    }
    // Here the key holds one character per original answer, and the characters move along with the
    // answers: the order "201" turns "110" into "011". A key that is too short adds nothing for
    // the missing places, so the result is shorter too.
    if (isType(type, {"Ordering", "CheckBoxes", "Matching"})) {
        QString out;
        for (int i = 1; i <= count && i <= answerOrder.size(); ++i) {
            if (!answerOrder[i - 1].isDigit())
                continue;
            out += vb::Mid(correct, answerOrder[i - 1].digitValue() + 1, 1);
        }
        return out;
    }
    // Other question types have no key tied to answer positions, so it is passed through
    // unchanged.
    return correct;
}

} // namespace modGenTest
