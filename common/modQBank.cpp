/*
 * Turns a section's bank string into an SQL condition that names the questions or subjects drawn
 * for it. GetBankFilter loads the section's questions and subjects into shared working lists, and
 * BuildBankFilter reads the mode and its numbers from the string, draws positions through
 * PickRandomIndexes and writes the numbers found there into an IN list. An empty result adds no
 * condition, while "?" means that no selection could be made and is not SQL. The working lists are
 * static and belong to the last section loaded, so QuestionsOfTopic and QuestionsOfTopicAt answer
 * for that section.
 */
#include "common/modQBank.h"
#include "common/KeyedList.h"
#include "common/VLDatabase.h"
#include "common/modLists.h"
#include "platform/Prompt.h"
#include "platform/VB.h"

#include <QList>
#include <algorithm>
#include <QPair>

namespace modQBank {

namespace {

// Working lists, rebuilt by every GetBankFilter.
struct WorkingLists {
    QList<QPair<int32_t, int32_t>> questions;   // (q_number, topic_id), ascending by q_number
    QList<int32_t> subjects;                    // distinct topic ids, ascending (see the move in BuildBankFilter)
};
WorkingLists& lists()
{
    static WorkingLists w;
    return w;
}

const QString kFailed = QStringLiteral("?");

// Each value is followed by a comma, and the -1 that opens the tail takes up the last one. The
// numbers 4 and 9 give "IN ( 4,9,-1) ", and an empty list still gives valid SQL.
QString numberList(const QString& head, const QList<int32_t>& values, const QString& tail)
{
    QString s = head;
    for (int32_t v : values)
        s += QString::number(v) + u',';
    return s + tail;
}

QString qNumberFilter(const QList<int32_t>& numbers, const QString& tail = QStringLiteral("-1) "))
{
    return numberList(QStringLiteral(" AND vl_questions.q_number IN ( "), numbers, tail);
}

// Val reads the number at the front and gives 0 when there is none, so a missing count arrives as
// 0.
int32_t wholeNumber(const QString& text) { return vb::CLng(vb::Val(text)); }

QString failWithMessage()
{
    ShowBankError();
    return kFailed;
}

// Draws count of the subject's questions (in ascending position) and appends their numbers.
void appendDrawn(const QStringList& pool, int32_t count, QList<int32_t>& out)
{
    // The drawn positions count from 1, the pool from 0. A count above the pool's size raises
    // error 538 inside PickRandomIndexes, so callers that want the message instead compare the
    // sizes first.
    for (int32_t p : PickRandomIndexes(count, int32_t(pool.size()), true))
        out.append(pool[p - 1].toInt());
}

} // namespace

QString BankErrorMessage()
{
    return QStringLiteral("An error has occurred while processing the Test Question Bank. You will not be able to proceed.");
}

void ShowBankError() { platform::MsgBox(BankErrorMessage(), vb::vbCritical); }

namespace {

// The section's questions (of one test, when testId is not 0) and their subjects.
// A Null subject reads as 0; the subjects are sorted here, so that subject 0 comes
// first whichever way the engine orders Nulls.
void loadWorkingLists(VLDatabase& vldb, int32_t testId, int32_t sectionId)
{
    WorkingLists& w = lists();
    w.questions.clear();
    w.subjects.clear();
    // A testId of 0 leaves the test out of the condition.
    const QString where = testId == 0 ? QStringLiteral("section_id = %1").arg(sectionId)
                                      : QStringLiteral("section_id = %1 and tst_id = %2").arg(sectionId).arg(testId);
    CDAC_ADO& db = vldb.Database();
    RecordsetPtr rs = db.RunSQLReturnRS(QStringLiteral("SELECT q_number, topic_id from vl_questions WHERE %1 order by q_number").arg(where), 0, 1, 1);
    for (; !rs->Eof(); rs->MoveNext())
        w.questions.append({rs->value(0).toInt(), rs->value(1).isNull() ? 0 : rs->value(1).toInt()});
    rs->Close();
    rs = db.RunSQLReturnRS(QStringLiteral("SELECT DISTINCT topic_id from vl_questions WHERE %1 ORDER BY topic_id").arg(where), 0, 1, 1);
    for (; !rs->Eof(); rs->MoveNext())
        w.subjects.append(rs->value(0).isNull() ? 0 : rs->value(0).toInt());
    rs->Close();
    std::sort(w.subjects.begin(), w.subjects.end());
    // DISTINCT keeps a Null and a stored 0 apart, but both read as 0 here, so the duplicate has to
    // go or subject 0 could be drawn twice.
    w.subjects.erase(std::unique(w.subjects.begin(), w.subjects.end()), w.subjects.end());
}

} // namespace

QString GetBankFilter(VLDatabase& vldb, const QString& bank, int32_t sectionId)
{
    loadWorkingLists(vldb, 0, sectionId);
    return BuildBankFilter(bank, Rules::Authoring);
}

QString GetBankFilter(VLDatabase& vldb, const QString& bank, int32_t testId, int32_t sectionId)
{
    loadWorkingLists(vldb, testId, sectionId);
    return BuildBankFilter(bank, Rules::Attempt);
}

QString EmptyBankFilter(const QString& bank, int32_t sectionId)
{
    Q_UNUSED(bank);
    Q_UNUSED(sectionId);
    return QString();
}

QString BuildBankFilter(const QString& bank, Rules rules)
{
    WorkingLists& w = lists();
    const bool attempt = rules == Rules::Attempt;
    // An attempt shows the message on every way of failing; a preview only where the draw asks too much.
    auto nothing = [&] { return attempt ? failWithMessage() : kFailed; };
    // A text without a leading digit, such as "false", gives mode 0: the empty filter for a
    // preview, a failure for an attempt.
    const int32_t mode = bank.isEmpty() ? 0 : int32_t(vb::Val(bank.left(1)));
    bool withoutSubject = false;   // F: questions without a subject count as a subject
    int32_t n = 0, s = 0;
    QList<QPair<int32_t, int32_t>> pairs;
    switch (mode) {
    case 1:
        n = wholeNumber(vb::Mid(bank, 3));
        break;
    case 2:
    case 3:
        // The number starts after the flag: in "2,True,5" at character 8, in "2,False,5" at
        // character 9.
        withoutSubject = !bank.toUpper().contains(QStringLiteral("FALSE"));
        n = wholeNumber(vb::Mid(bank, withoutSubject ? 8 : 9));
        break;
    case 4: {
        withoutSubject = !bank.toUpper().contains(QStringLiteral("FALSE"));
        // "4,True,3,2" leaves "3,2" here: s = 3 subjects and n = 2 questions of each.
        const QString rest = vb::Mid(bank, withoutSubject ? 8 : 9);
        const qsizetype comma = rest.indexOf(u',');
        s = wholeNumber(comma < 0 ? rest : rest.left(comma));
        n = comma < 0 ? 0 : wholeNumber(rest.mid(comma + 1));
        break;
    }
    case 5: {
        // Pairs of subject id and question count: "5,12,3,7,1" asks for 3 questions of subject 12
        // and 1 of subject 7. An id at the end without a count is left out.
        const QStringList f = bank.split(u',');
        for (qsizetype i = 1; i + 1 < f.size(); i += 2)
            pairs.append({wholeNumber(f[i]), wholeNumber(f[i + 1])});
        break;
    }
    default:
        if (attempt)
            return failWithMessage();
        break;
    }

    // Questions without a subject (topic 0, first in the ascending list) leave the draw.
    QList<int32_t> subjects = w.subjects;
    // The last subject takes the place of subject 0, so 0, 3, 5, 9 becomes 9, 3, 5. The list is
    // then no longer ascending, which changes the subject that a drawn position means. A list of
    // subject 0 alone becomes empty.
    if (mode != 1 && !withoutSubject && !subjects.isEmpty() && subjects.first() == 0) {
        subjects[0] = subjects.last();
        subjects.removeLast();
    }
    // QuestionsOfTopicAt reads the shared list, so the shortened one is stored before modes 3 and
    // 4 look subjects up by position.
    w.subjects = subjects;
    if (attempt && (w.questions.isEmpty() || (mode >= 2 && mode <= 4 && subjects.isEmpty())))
        return failWithMessage();

    QList<int32_t> chosen;
    switch (mode) {
    case 1: {
        const int32_t count = int32_t(w.questions.size());
        // Asking for too much shows the message under both sets of rules; a count of 0 or less
        // shows it only for an attempt.
        if (n > count)
            return failWithMessage();
        if (n <= 0)
            return nothing();
        // Positions in the section's list, which need not run 1..count without gaps.
        for (int32_t p : PickRandomIndexes(n, count, true))
            chosen.append(w.questions[p - 1].first);
        return qNumberFilter(chosen);
    }
    case 2: {
        if (n > subjects.size())
            return failWithMessage();
        if (n <= 0)
            return nothing();
        // Mode 2 names subjects in its filter; modes 1, 3, 4 and 5 list question numbers.
        for (int32_t p : PickRandomIndexes(n, int32_t(subjects.size()), true))
            chosen.append(subjects[p - 1]);
        return numberList(QStringLiteral(" AND vl_questions.topic_id IN ( "), chosen, QStringLiteral("-1) "));
    }
    case 3:
        // Each subject must supply n questions: one that falls short ends the whole selection,
        // even when earlier subjects were already drawn from.
        for (qsizetype p = 1; p <= subjects.size(); ++p) {
            const QStringList pool = QuestionsOfTopicAt(int32_t(p));
            if (pool.isEmpty())
                return nothing();
            if (pool.size() < n)
                return failWithMessage();
            appendDrawn(pool, n, chosen);
        }
        // With n at 0 or less nothing was drawn, which an attempt treats as a failure; a preview
        // gets a list that holds only -1.
        if (attempt && chosen.isEmpty())
            return failWithMessage();
        return qNumberFilter(chosen);
    case 4: {
        if (attempt && s > subjects.size())
            return failWithMessage();
        // Only an attempt compares s with the subjects beforehand; in a preview a larger s raises
        // error 538 from PickRandomIndexes.
        const std::vector<int32_t> drawn = PickRandomIndexes(s, int32_t(subjects.size()), true);
        if (s <= 0)
            return nothing();
        for (int32_t p : drawn) {
            const QStringList pool = QuestionsOfTopicAt(p);
            if (pool.size() < n)
                return failWithMessage();
            if (n <= 0)
                return nothing();
            appendDrawn(pool, n, chosen);
        }
        return qNumberFilter(chosen, QStringLiteral("-1 ) "));
    }
    case 5:
        for (const auto& pair : pairs) {
            // A subject id the section does not have gives an empty pool, so a count above 0 fails
            // below in an attempt and raises error 538 in a preview.
            const QStringList pool = QuestionsOfTopic(pair.first);
            if (attempt && pair.second > pool.size())
                return failWithMessage();
            appendDrawn(pool, pair.second, chosen);
        }
        if (attempt && chosen.isEmpty())
            return failWithMessage();
        return qNumberFilter(chosen);
    default:
        return QString();
    }
}

// RandomSubset removes items without moving the others, so the numbers 1..m come back ascending
// and a shuffle is needed only without keepOrder. A negative n counts as 0 and gives an empty
// result.
std::vector<int32_t> PickRandomIndexes(int32_t n, int32_t m, bool keepOrder)
{
    KeyedList all;
    for (int32_t i = 1; i <= m; ++i)
        all.Add(i, QString::number(i));
    KeyedList picked = modLists::RandomSubset(all, n < 0 ? 0 : n);
    if (!keepOrder)
        modLists::ShuffleList(picked);
    std::vector<int32_t> out;
    out.reserve(size_t(picked.Count()));
    for (int i = 1; i <= picked.Count(); ++i)
        out.push_back(picked.Item(i).toInt());
    return out;
}

// The loading query orders by q_number, and this walk keeps that order; an id without questions
// gives an empty list.
QStringList QuestionsOfTopic(int32_t subjectId)
{
    QStringList out;
    for (const auto& q : lists().questions)
        if (q.second == subjectId)
            out.append(QString::number(q.first));
    return out;
}

QStringList QuestionsOfTopicAt(int32_t position)
{
    const QList<int32_t>& subjects = lists().subjects;
    // Runtime error 9 is Visual Basic's "Subscript out of range".
    if (position < 1 || position > subjects.size())
        vb::RaiseRuntime(9);
    return QuestionsOfTopic(subjects[position - 1]);
}

} // namespace modQBank

// ---- help texts -----------------------------------------------------------------------------------------------

namespace {
const QString kBreak = QStringLiteral("\r\n\r\n");
const QString kRandomCaption = QStringLiteral("\"Order questions randomly\"");
} // namespace

QString VLTestBankHelp::NoneDescription() const
{
    return QStringLiteral("All: Give every question in this section.  The questions will be given in ascending order (1, 2, 3, ...).") + kBreak
        + QStringLiteral("If you want to randomize the order, click the ") + kRandomCaption + QStringLiteral(" checkbox.");
}

QString VLTestBankHelp::RandomQuestionsDescription() const
{
    return QStringLiteral("Randomly select X questions from this section.  The questions will be randomized in ascending order "
                          "(e.g., 2, 5, 6, 9, ...).  To provide true randomization, click the ")
        + kRandomCaption + QStringLiteral(" checkbox.") + kBreak + QStringLiteral("Unless all of your questions are scored the same, the total score ")
        + QStringLiteral("for the section may vary with each attempt.");
}

QString VLTestBankHelp::RandomSubjectsDescription() const
{
    return QStringLiteral("Randomly select X subjects from the set of subjects.  Give all of the questions in those subjects.") + kBreak
        + QStringLiteral("Note: if each subject does not have a uniform point value (i.e., if you are using question and/or answer "
                         "weighting), the total test score will vary depending on which subjects are selected.")
        + kBreak
        + QStringLiteral("Also, if your subjects contain different numbers of questions, the length of the section could vary depending "
                         "on which subjects were selected.");
}

QString VLTestBankHelp::QuestionSubject1Description() const
{
    return QStringLiteral("If you choose this option, the testing module will ")
        + QStringLiteral("randomly select the specified number of questions from each of the ")
        + QStringLiteral("subjects in this section.  If a subject doesn't have enough questions, the ")
        + QStringLiteral("testing module will instead ask all of the questions of that subject.") + kBreak
        + QStringLiteral("Note that if your questions are not all worth the same number of points, ")
        + QStringLiteral("the total score of the section could vary depending on which questions are selected.");
}

// Describes mode 4 of BuildBankFilter, where s subjects are drawn first and then n questions from
// each.
QString VLTestBankHelp::QuestionSubject2Description() const
{
    return QStringLiteral("If you choose this option, the testing module will ")
        + QStringLiteral("randomly select the specified number of subjects from the section, and ")
        + QStringLiteral("then select the specified number of questions from each of the ") + QStringLiteral("subjects selected.") + kBreak
        + QStringLiteral("Note that if all the questions do not have the same score, the total ")
        + QStringLiteral("score for the section could vary depending on which questions are ") + QStringLiteral("selected. ");
}

QString VLTestBankHelp::QuestionSubject3Description() const
{
    return QStringLiteral("If you choose this option, the testing module will ")
        + QStringLiteral("randomly select the specified number of questions from each of the ") + QStringLiteral("subjects in the section.")
        + kBreak + QStringLiteral("Note that if your questions are not all worth the same number of ")
        + QStringLiteral("points, the total score of the section could vary depending on which ") + QStringLiteral("questions are selected.");
}
