/*
 * Builds the answer statistics of one test as rows of tmp_answer. The two build functions list the
 * questions, per class or across all classes, and run inside runAnalysis, which clears the
 * temporary rows, opens an empty recordset and handles errors. For each listed question
 * addAnswerCounts reads the matching answers, passes them to countAnswer and adds one row.
 * Shuffled answers are first mapped back to the authored order, so that a position counter means
 * the same choice for every taker.
 */
#include "VLReports/modAnswerAnalysis.h"

#include "VLReports/modItemAnalysis.h"
#include "VLReports/modMain.h"
#include "common/CDAC_ADO.h"
#include "common/VLDatabase.h"
#include "common/modErrors.h"
#include "platform/VB.h"
#include "platform/VLError.h"
#include "platform/db/Recordset.h"

namespace vlreports {

namespace {

CDAC_ADO& db() { return Session().vldb()->Database(); }

// The condition is joined to an existing WHERE clause; an empty one must add nothing, or the
// statement would end in a bare AND.
QString andPart(const QString& condition) { return condition.isEmpty() ? QString() : QStringLiteral(" AND ") + condition; }

bool nonZero(const QVariant& score) { return !score.isNull() && score.toDouble() != 0.0; }

bool isEmptyText(const QVariant& v) { return v.isNull() || v.toString().isEmpty(); }

// A digit of the shown order: the authored position (from 0) shown at position d.
int orderDigit(const QString& order, int d)
{
    // Positions count from 1 here. An answer of -1 looked up in a shuffled order arrives as 0 and
    // raises error 5; a character that is not numeric raises error 13.
    if (d < 1)
        vb::RaiseRuntime(5);
    const QString digit = vb::Mid(order, d, 1);
    if (!vb::IsNumeric(digit))
        vb::RaiseRuntime(13);
    return int(vb::CDbl(digit));
}

// The key of a choice question as a number; Null or empty never matches.
std::optional<double> numericKey(const QVariant& key)
{
    if (isEmptyText(key))
        return std::nullopt;
    if (!vb::IsNumeric(key.toString()))
        vb::RaiseRuntime(13);
    return vb::CDbl(key.toString());
}

} // namespace

int authoredChoice(const QString& stored, const QString& order, bool random)
{
    int position = -1;
    if (vb::IsNumeric(stored))
        position = vb::CLng(vb::CDbl(stored));
    // The stored position counts from 0 and the order text from 1, hence the + 1. With order
    // "2013" and stored "1" the second digit is read, giving authored position 0.
    if (random)
        position = orderDigit(order, position + 1);
    return position;
}

QString authoredCheckBoxes(const QString& stored, const QString& order, bool random)
{
    if (!random)
        return stored;
    // The result has ten characters, with "0" for positions the order does not name. Order "201"
    // with stored "110" puts "1" at 2, "1" at 0 and "0" at 1, giving "1010000000".
    QString compared(10, u'0');
    const int n = std::min<int>(10, int(order.size()));
    for (int d = 1; d <= n; ++d) {
        // The digit says where the character belongs in authored order, so the loop writes to
        // target and reads from d.
        const int target = orderDigit(order, d);
        const QString ch = vb::Mid(stored, d, 1);
        if (!ch.isEmpty() && target >= 0 && target < 10)
            compared[target] = ch.at(0);
    }
    return compared;
}

QString answerAnalysisErrorText() { return QStringLiteral("An error ocurred while exporting the test. Retry the operation."); }

void countAnswer(const AnswerRow& row, AnswerCounts& c)
{
    const bool empty = isEmptyText(row.answer);
    const QString order = row.order.toString();
    if (row.type == QLatin1String("Multiple Choice") || row.type == QLatin1String("True / False")) {
        // Stays at -1 for an empty answer, which keeps it out of the position counters below.
        int position = -1;
        if (empty) {
            ++c.skipped;
        } else {
            position = authoredChoice(row.answer.toString(), order, row.random);
        }
        const std::optional<double> key = numericKey(row.key);
        // A nonzero score counts as correct even when the key does not match, so a score given by
        // other means wins over the key.
        if ((key && *key == double(position)) || nonZero(row.score))
            ++c.correct;
        else if (position >= 0 && position <= 9)
            ++c.position[position];
        return;
    }
    if (row.type == QLatin1String("CheckBoxes")) {
        QString compared;
        if (empty) {
            // This marker stands for no answer and keeps an empty one out of the position
            // comparison below, where it would otherwise differ from the key.
            compared = QStringLiteral("-1");
            ++c.skipped;
        } else {
            compared = authoredCheckBoxes(row.answer.toString(), order, row.random);
        }
        const bool keyEquals = !row.key.isNull() && row.key.toString() == compared;
        if (keyEquals || nonZero(row.score)) {
            ++c.correct;
        } else if (compared != QLatin1String("-1")) {
            const QString key = row.key.toString();
            // Every differing position is counted, so one answer can add several. With
            // "1010000000" against key "1100000000" the second and third characters differ, and
            // position[1] and position[2] each grow by one.
            for (int i = 1; i <= 10; ++i)
                if (vb::Mid(compared, i, 1) != vb::Mid(key, i, 1))
                    ++c.position[i - 1];
        }
        return;
    }
    // The remaining types have no positions and are judged by score alone. An essay with a Null or
    // zero score goes to other, not to wrong.
    if (empty)
        ++c.skipped;
    else if (nonZero(row.score))
        ++c.correct;
    else if (row.type != QLatin1String("Essay"))
        ++c.wrong;
    else
        ++c.other;
}

void addAnswerCounts(platform::db::Recordset& scratch, int32_t questionNumber, int32_t sectionId, int32_t testId,
                     int32_t classId, const QString& condition)
{
    // The question is matched by number, section and test together, so an equal number in another
    // section or test is not mixed in.
    QString sql = QStringLiteral("select detail.*, vl_questions.q_type,vl_questions.q_random,vl_questions.topic_id,vl_questions.q_correct "
                                 "from detail,summary,vl_questions"
                                 " WHERE detail.de_id = vl_questions.q_number and detail.section_id = vl_questions.section_id and detail.su_id = summary.su_id"
                                 " and summary.tst_id = vl_questions.tst_id and detail.de_id = ")
        + QString::number(questionNumber) + QStringLiteral(" and summary.tst_id = ") + QString::number(testId)
        + QStringLiteral(" and detail.section_id = ") + QString::number(sectionId);
    // Class 0 leaves the filter out and so counts the answers of every class.
    if (classId != 0)
        sql += QStringLiteral(" and summary.cl_id = ") + QString::number(classId);
    sql += andPart(condition);
    RecordsetPtr rs = db().RunSQLReturnRS(sql, 0, 1, 1);
    AnswerCounts c;
    int32_t topic = 0;
    QString type, key;
    while (!rs->Eof()) {
        AnswerRow row;
        row.type = rs->value(QStringLiteral("q_type")).toString();
        row.key = rs->value(QStringLiteral("q_correct"));
        row.answer = rs->value(QStringLiteral("de_answerrtf"));
        row.order = rs->value(QStringLiteral("de_answer_order"));
        row.score = rs->value(QStringLiteral("de_score"));
        // The flag holds True as -1 (Access) or 1; Null is not true.
        const QVariant flag = rs->value(QStringLiteral("q_random"));
        row.random = !flag.isNull() && flag.toInt() != 0;
        const QVariant t = rs->value(QStringLiteral("topic_id"));
        // Topic, type and key describe the question and not the answer, so the values of the last
        // row read are the ones stored; without rows they stay 0 and empty.
        topic = t.isNull() ? 0 : t.toInt();
        type = row.type;
        key = row.key.toString();
        countAnswer(row, c);
        rs->MoveNext();
    }
    rs->Close();
    // Choice and CheckBoxes answers only raise position counters, while other types raise wrong
    // directly, so the sum counts nothing twice. For CheckBoxes it is a total of differing
    // positions, not of wrong answers.
    for (int32_t p : c.position)
        c.wrong += p;
    scratch.AddNew();
    scratch.Fields(QStringLiteral("section_id")) = sectionId;
    scratch.Fields(QStringLiteral("tst_id")) = testId;
    scratch.Fields(QStringLiteral("cl_id")) = classId;
    scratch.Fields(QStringLiteral("q_number")) = questionNumber;
    scratch.Fields(QStringLiteral("topic_id")) = topic;
    scratch.Fields(QStringLiteral("q_type")) = type;
    scratch.Fields(QStringLiteral("q_correct")) = key;
    scratch.Fields(QStringLiteral("currusr_id")) = CurrentUserID();
    scratch.Fields(QStringLiteral("tot_num_wrong")) = c.wrong;
    scratch.Fields(QStringLiteral("tot_num_correct")) = c.correct;
    scratch.Fields(QStringLiteral("tot_num_skipped")) = c.skipped;
    scratch.Fields(QStringLiteral("tot_num_other")) = c.other;
    // Counter 0 goes to column ques1_wrong and counter 9 to ques10_wrong.
    for (int i = 0; i < 10; ++i)
        scratch.Fields(QStringLiteral("ques%1_wrong").arg(i + 1)) = c.position[i];
    scratch.Update();
}

namespace {

// Reads pairs from the first two columns, question number then section id, so the statement must
// select them in that order. The list is complete and its recordset closed before the caller runs
// further queries.
QList<std::pair<int32_t, int32_t>> questionList(const QString& sql)
{
    QList<std::pair<int32_t, int32_t>> out;
    RecordsetPtr rs = db().RunSQLReturnRS(sql, 0, 1, 1);
    while (!rs->Eof()) {
        out.append({rs->value(0).toInt(), rs->value(1).toInt()});
        rs->MoveNext();
    }
    rs->Close();
    return out;
}

// Runs the body on a fresh scratch recordset; an error shows the message once,
// clears the user's rows and ends the analysis.
template <typename Body>
bool runAnalysis(Body body)
{
    // Rows left by an earlier run must go first, or the report would mix them with the new ones.
    clearTempTables();
    RecordsetPtr scratch;
    try {
        // The condition is never true, so no rows are fetched; the recordset only supplies the
        // columns for AddNew.
        scratch = db().RunSQLReturnRS(QStringLiteral("select * from tmp_answer where 1 = 0"), 1, 3, 1);
        body(*scratch);
        scratch->Close();
        return true;
    } catch (const vb::VLError& err) {
        modErrors::ShowErrorMessage(answerAnalysisErrorText(), 16, err);
    } catch (const std::exception& e) {
        modErrors::ShowErrorMessage(answerAnalysisErrorText(), 16, vb::VLError(0, QString(), QString::fromLocal8Bit(e.what())));
    }
    // The error may have struck between AddNew and Update, so the unfinished row is cancelled
    // before closing. A second error here is dropped because the first has already been shown.
    if (scratch) {
        try {
            scratch->CancelUpdate();
            scratch->Close();
        } catch (...) {
        }
    }
    clearTempTables();
    return false;
}

} // namespace

bool buildAnswerAnalysisForClass(int32_t testId, const QString& condition)
{
    const QString t = QString::number(testId);
    return runAnalysis([&](platform::db::Recordset& scratch) {
        QList<int32_t> classes;
        {
            RecordsetPtr rs = db().RunSQLReturnRS(QStringLiteral("select distinct summary.cl_id from summary WHERE summary.tst_id = ") + t
                                                      + andPart(condition) + QStringLiteral(" order by summary.cl_id"),
                                                  0, 1, 1);
            while (!rs->Eof()) {
                classes.append(rs->value(0).toInt());
                rs->MoveNext();
            }
            rs->Close();
        }
        // A question answered in three classes gets three rows, each counted with that class's
        // answers only.
        for (int32_t cl : classes) {
            const auto pairs = questionList(QStringLiteral("select distinct detail.de_id,detail.section_id from summary,detail"
                                                           " WHERE summary.su_id = detail.su_id and summary.cl_id = ")
                                            + QString::number(cl) + QStringLiteral(" and summary.tst_id = ") + t + andPart(condition)
                                            + QStringLiteral(" order by detail.de_id"));
            for (const auto& [q, s] : pairs)
                addAnswerCounts(scratch, q, s, testId, cl, condition);
        }
    });
}

bool buildAnswerAnalysisAllClasses(int32_t testId, const QString& condition)
{
    const QString t = QString::number(testId);
    return runAnalysis([&](platform::db::Recordset& scratch) {
        const auto pairs = questionList(QStringLiteral("select distinct detail.de_id,detail.section_id from summary,detail"
                                                       " WHERE summary.su_id = detail.su_id and summary.tst_id = ")
                                        + t + andPart(condition) + QStringLiteral(" order by detail.de_id"));
        // The 0 is stored as cl_id too, which marks the row as covering all classes.
        for (const auto& [q, s] : pairs)
            addAnswerCounts(scratch, q, s, testId, 0, condition);
    });
}

} // namespace vlreports
