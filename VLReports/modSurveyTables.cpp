/*
 * Fills the scratch tables behind the survey report and tallies how often each answer was chosen.
 * buildSurveyTables copies the matching attempts and questions, loads the questions into memory,
 * counts the stored answers against them and writes one surveyorder row per answer position. The
 * steps depend on this order: the tally joins on the copied attempts and looks up the loaded
 * questions. Rows carry the current user's id, which keeps users apart in the shared tables.
 */
#include "VLReports/modSurveyTables.h"

#include "VLReports/modAnswerAnalysis.h"
#include "VLReports/modItemAnalysis.h"
#include "VLReports/modMain.h"
#include "common/CDAC_ADO.h"
#include "common/VLDatabase.h"
#include "platform/VB.h"
#include "platform/VLError.h"
#include "platform/db/Recordset.h"
#include "platform/rtf/RtfReader.h"

#include <QHash>
#include <QStringList>

namespace vlreports {

namespace {

CDAC_ADO& db() { return Session().vldb()->Database(); }

bool is(const QString& type, const char* name) { return type == QLatin1String(name); }

// These types store a single choice, unlike CheckBoxes, which stores a mark for each box.
bool isChoice(const QString& type) { return is(type, "Multiple Choice") || is(type, "True / False") || is(type, "Likert"); }

// These names serve both the insert list and the select list, so a column added here must exist in
// summary and in tmp_summary.
const QStringList kSummaryColumns = {
    QStringLiteral("su_id"), QStringLiteral("tst_id"), QStringLiteral("ta_id"), QStringLiteral("cl_id"), QStringLiteral("su_attempts"),
    QStringLiteral("su_lastscore"), QStringLiteral("su_test_center"), QStringLiteral("su_q_bank"), QStringLiteral("su_q_bank_score"),
    QStringLiteral("su_exit_ok"), QStringLiteral("su_finished"), QStringLiteral("su_datestarted"), QStringLiteral("su_dateended"),
    QStringLiteral("su_timeused"), QStringLiteral("su_survey"), QStringLiteral("su_objective_score"), QStringLiteral("su_passed"),
    QStringLiteral("su_corrupt"), QStringLiteral("su_proctor_id"), QStringLiteral("su_current_section")};

QStringList questionColumns()
{
    QStringList c = {QStringLiteral("q_number"), QStringLiteral("q_id"), QStringLiteral("tst_id"), QStringLiteral("section_id"),
                     QStringLiteral("q_text"), QStringLiteral("q_textrtf"), QStringLiteral("q_type"), QStringLiteral("q_points"),
                     QStringLiteral("q_random"), QStringLiteral("q_numberofanswers"), QStringLiteral("q_correct"), QStringLiteral("topic_id"),
                     QStringLiteral("q_referencetext")};
    for (int i = 1; i <= 10; ++i)
        c << QStringLiteral("q_answer%1").arg(i);
    return c;
}

// Copies the rows of `from` chosen by `where` into the user's rows of `to`.
void copyRows(const QString& to, const QString& from, const QStringList& columns, const QString& where)
{
    // Target and source lists are built in the same order, because the insert matches columns by
    // position.
    const QString list = columns.join(u',');
    QStringList source;
    for (const QString& c : columns)
        source << from + u'.' + c;
    // The condition is appended after arg() has run, so a percent sign inside it cannot be taken
    // for a placeholder.
    db().RunSQL(QStringLiteral("insert into %1 (currusr_id,%2) select %3,%4 from %5 where ")
                        .arg(to, list, QString::number(CurrentUserID()), source.join(u','), from)
                    + where,
                1);
}

QString answerText(const QVariant& v, const QString& type, int position)
{
    QString s = v.isNull() ? QString() : v.toString();
    if (s.startsWith(QLatin1String("{\\rtf")))
        s = rtf::plainTextOf(s).trimmed();
    // A True / False question may have no stored texts, so its first two positions get default
    // labels. Other blank answers stay blank.
    if (s.isEmpty() && is(type, "True / False") && position < 2)
        return position == 0 ? QStringLiteral("True") : QStringLiteral("False");
    return s;
}

// The list chosen holds one counter per position, while texts holds all ten answers, so any
// position below positions is a valid index into both.
struct Question {
    QString type;
    bool random = false;
    int positions = 0;
    QList<QString> texts;
    QList<int> chosen;
};

} // namespace

int answerPositions(int numberOfAnswers, const QList<QString>& answerTexts, const QString& type)
{
    if (numberOfAnswers >= 1 && numberOfAnswers <= 10)
        return numberOfAnswers;
    // Without a usable count the last non-blank text decides, and gaps before it still count:
    // texts "A", "", "C" give 3 positions.
    int last = 0;
    for (int i = 0; i < answerTexts.size() && i < 10; ++i)
        if (!answerTexts[i].trimmed().isEmpty())
            last = i + 1;
    return is(type, "True / False") ? std::max(last, 2) : last;
}

QList<int> chosenPositions(const QString& type, const QString& stored, const QString& order, bool random, int positions)
{
    QList<int> out;
    if (stored.isEmpty())
        return out;
    try {
        if (isChoice(type)) {
            // Text that is not a number is treated as no choice, before any attempt to map it.
            if (!vb::IsNumeric(stored))
                return out;
            const int p = authoredChoice(stored, order, random);
            // A choice outside the question's positions is dropped, since the caller uses the
            // result directly as an index into its counters.
            if (p >= 0 && p < positions)
                out << p;
        } else if (is(type, "CheckBoxes")) {
            const QString authored = authoredCheckBoxes(stored, order, random);
            // Reads one mark per box: "0110" with four positions yields 1 and 2. A shorter string
            // leaves the remaining boxes unticked.
            for (int i = 0; i < positions && i < authored.size(); ++i)
                if (authored.at(i) == u'1')
                    out << i;
        }
    } catch (const vb::VLError&) {
        // an answer whose shown order is damaged chose nothing that can be told
        out.clear();
    }
    return out;
}

void buildSurveyTables(int32_t firstId, int32_t secondId, int32_t classId, int32_t otherClassId, const QString& datePart)
{
    // Clears the rows of an earlier run first, otherwise they would be counted along with the new
    // ones.
    clearTempTables();
    try {
        const QString user = QString::number(CurrentUserID());
        QString attempts = firstId != 0 ? QStringLiteral("summary.su_survey = ") + QString::number(firstId)
                                        : QStringLiteral("summary.tst_id = ") + QString::number(secondId);
        // Passing the same class twice is harmless, because "in (5,5)" matches the same rows as
        // "in (5)".
        attempts += QStringLiteral(" and summary.cl_id in (%1,%2)").arg(classId).arg(otherClassId);
        if (!datePart.isEmpty())
            attempts += QStringLiteral(" AND ") + datePart;
        copyRows(QStringLiteral("tmp_summary"), QStringLiteral("summary"), kSummaryColumns, attempts);
        // The questions follow the same id that selected the attempts, so secondId has no effect
        // when firstId is not 0.
        const int32_t survey = firstId != 0 ? firstId : secondId;
        copyRows(QStringLiteral("tmp_questions"), QStringLiteral("vl_questions"), questionColumns(),
                 QStringLiteral("vl_questions.tst_id = ") + QString::number(survey));

        // the questions by number and section, in number order
        QHash<QPair<int, int>, Question> questions;
        // Holds the order in which the rows are written, because a QHash keeps none.
        QList<QPair<int, int>> numbers;
        {
            RecordsetPtr rs = db().RunSQLReturnRS(QStringLiteral("select * from tmp_questions where currusr_id = ") + user
                                                      + QStringLiteral(" order by q_number, section_id"),
                                                  0, 1, 1);
            while (!rs->Eof()) {
                Question q;
                q.type = rs->value(QStringLiteral("q_type")).toString();
                const QVariant flag = rs->value(QStringLiteral("q_random"));
                // A null flag counts as not shuffled.
                q.random = !flag.isNull() && flag.toInt() != 0;
                for (int i = 1; i <= 10; ++i)
                    q.texts << answerText(rs->value(QStringLiteral("q_answer%1").arg(i)), q.type, i - 1);
                // Other question types get no positions, so they are neither tallied nor given
                // surveyorder rows.
                q.positions = (isChoice(q.type) || is(q.type, "CheckBoxes"))
                                  ? answerPositions(rs->value(QStringLiteral("q_numberofanswers")).toInt(), q.texts, q.type)
                                  : 0;
                q.chosen = QList<int>(q.positions, 0);
                const QPair<int, int> k{rs->value(QStringLiteral("q_number")).toInt(), rs->value(QStringLiteral("section_id")).toInt()};
                // A repeated number and section is listed once, and the later row replaces the
                // earlier question, so no answer row is written twice.
                if (!questions.contains(k))
                    numbers << k;
                questions.insert(k, q);
                rs->MoveNext();
            }
            rs->Close();
        }
        {
            RecordsetPtr rs = db().RunSQLReturnRS(
                QStringLiteral("select detail.de_id, detail.section_id, detail.de_answerrtf, detail.de_answer_order from detail, tmp_summary"
                               " where detail.su_id = tmp_summary.su_id and tmp_summary.currusr_id = ")
                    + user,
                0, 1, 1);
            while (!rs->Eof()) {
                // An answer finds its question by de_id, which is compared with q_number, together
                // with the section. Answers without a matching question are skipped.
                const auto it = questions.find({rs->value(0).toInt(), rs->value(1).toInt()});
                if (it != questions.end() && it->positions > 0)
                    for (int p : chosenPositions(it->type, rs->value(2).toString(), rs->value(3).toString(), it->random, it->positions))
                        ++it->chosen[p];
                rs->MoveNext();
            }
            rs->Close();
        }
        // Opened with no rows, since it is used just to append.
        RecordsetPtr out = db().RunSQLReturnRS(QStringLiteral("select * from surveyorder where 1 = 0"), 1, 3, 1);
        for (const auto& k : numbers) {
            const Question& q = questions[k];
            // Writes a row for positions nobody chose as well, with totrecs 0, so the report can
            // show them. The stored answer counts from 1 and fd_order from 0.
            for (int p = 0; p < q.positions; ++p) {
                out->AddNew();
                out->Fields(QStringLiteral("currusr_id")) = CurrentUserID();
                out->Fields(QStringLiteral("de_id")) = k.first;
                out->Fields(QStringLiteral("answer")) = p + 1;
                out->Fields(QStringLiteral("fd_order")) = p;
                out->Fields(QStringLiteral("totrecs")) = q.chosen[p];
                out->Fields(QStringLiteral("answertext")) = q.texts[p];
                out->Update();
            }
        }
        out->Close();
    } catch (...) {
        // Clears the partly filled tables before passing the error on, so no later report can read
        // an incomplete tally.
        clearTempTables();
        throw;
    }
}

} // namespace vlreports
