/*
 * Computes two figures per question of a test, the average result and the correlation with the
 * rest of the test, and stores them in tmp_questions for the current user. buildPValueData goes
 * through the test's sections; for each, computePValueStats reads questions and answers, fills a
 * matrix of attempts by questions, has itemStatistics evaluate it and writes one row per question.
 * The tables are shared between users and told apart by currusr_id. A failure in a section's
 * computation clears the user's rows, those of sections already written included.
 */
#include "VLReports/modItemAnalysis.h"

#include "VLReports/modMain.h"
#include "common/CDAC_ADO.h"
#include "common/VLDatabase.h"
#include "common/modErrors.h"
#include "platform/VLError.h"
#include "platform/db/Recordset.h"

#include <QHash>
#include <cmath>

namespace vlreports {

namespace {

CDAC_ADO& db() { return Session().vldb()->Database(); }

// The condition goes into the statement as it stands, so it must be complete SQL without a leading
// AND.
QString andPart(const QString& condition) { return condition.isEmpty() ? QString() : QStringLiteral(" AND ") + condition; }

struct Question {
    int32_t number = 0;
    int32_t id = 0;
    int32_t topic = 0;
    QString text;
    double points = 0.0;
};

} // namespace

QString itemAnalysisErrorText() { return QStringLiteral("An error ocurred processing the Test. The Test Answers may be corrupt!"); }

void clearTempTables()
{
    // The user id limits each deletion to the current user's rows; other users' results stay.
    const QString u = QString::number(CurrentUserID());
    for (const char* table : {"tmp_questions", "tmp_summary", "surveyorder", "tmp_answer"}) {
        try {
            db().RunSQL(QStringLiteral("delete from %1 where currusr_id = ").arg(QLatin1String(table)) + u, 1);
        } catch (...) {
            // Each deletion is attempted whatever the previous one did.
        }
    }
}

// x holds the attempts one after another, each with one value per question, so attempt a and
// question q lie at a * questions + q; it must have attempts * questions values. r is the
// correlation of a question with the sum of the other questions, p the question's average.
QList<ItemStats> itemStatistics(const QList<float>& x, int attempts, int questions)
{
    QList<float> rowSum(attempts, 0.0f);
    for (int a = 0; a < attempts; ++a)
        for (int q = 0; q < questions; ++q)
            rowSum[a] += x[qsizetype(a) * questions + q];
    QList<ItemStats> out(questions);
    for (int q = 0; q < questions; ++q) {
        float colSum = 0.0f, sumR = 0.0f;
        for (int a = 0; a < attempts; ++a) {
            const float xv = x[qsizetype(a) * questions + q];
            colSum += xv;
            // The question's own value is taken out of the total, as it would otherwise correlate
            // with itself and raise r.
            sumR += rowSum[a] - xv;
        }
        float meanX = 0.0f, meanR = 0.0f;
        if (attempts > 0) {
            meanX = colSum / float(attempts);
            meanR = sumR / float(attempts);
        }
        float cov = 0.0f, sxx = 0.0f, srr = 0.0f;
        for (int a = 0; a < attempts; ++a) {
            const float xv = x[qsizetype(a) * questions + q];
            const float dx = xv - meanX;
            const float dr = (rowSum[a] - xv) - meanR;
            // Example with two questions: 100, 0, 50 against 80, 20, 50 has both means at 50, cov
            // 3000, sxx 5000 and srr 1800; the root of 9000000 is 3000, so r is 1 and p is 50.
            cov += dx * dr;
            // The squares are added in double and rounded back to single at each step; other
            // widths would change the last digits of the stored figures.
            sxx = float(double(sxx) + double(dx) * double(dx));
            srr = float(double(srr) + double(dr) * double(dr));
        }
        const double root = std::sqrt(double(float(sxx * srr)));
        // The root is 0 when the question or the rest has the same value in every attempt, as with
        // a single attempt; r is then 0 instead of a division by zero.
        out[q].r = root > 0.0 ? float(double(cov) / root) : 0.0f;
        if (attempts >= 1)
            out[q].p = colSum / float(attempts);
    }
    return out;
}

SectionResult computePValueStats(int32_t testId, const QString& datePart, int32_t sectionId)
{
    const QString t = QString::number(testId);
    const QString s = QString::number(sectionId);
    try {
        // The question number joins the answers and the report to the question.
        QList<Question> questions;
        QHash<int32_t, int> byNumber;
        {
            // The left join keeps questions without a topic; they are stored with topic 0.
            RecordsetPtr rs = db().RunSQLReturnRS(
                QStringLiteral("select vl_questions.q_text, vl_questions.q_points, vl_questions.q_id, topics.topic_id, vl_questions.q_number "
                               "from vl_questions left join topics ON topics.topic_id = vl_questions.topic_id where vl_questions.tst_id = ")
                    + t + QStringLiteral(" and section_id = ") + s + QStringLiteral("  order by q_number"),
                1, 3, 1);
            while (!rs->Eof()) {
                Question q;
                q.text = rs->value(0).toString();
                q.points = rs->value(1).isNull() ? 0.0 : rs->value(1).toDouble();
                q.id = rs->value(2).toInt();
                q.topic = rs->value(3).isNull() ? 0 : rs->value(3).toInt();
                q.number = rs->value(4).toInt();
                // The map gives a question's column in the matrix. Of several questions with one
                // number the first gets the answers; the others, and questions without a number,
                // keep a column of zeros and still get their row in the result.
                if (!rs->value(4).isNull() && !byNumber.contains(q.number))
                    byNumber.insert(q.number, int(questions.size()));
                questions.append(q);
                rs->MoveNext();
            }
            rs->Close();
        }
        const int nQ = int(questions.size());

        QList<float> x;
        int nR = 0;
        bool marked = false;
        {
            RecordsetPtr rs = db().RunSQLReturnRS(
                QStringLiteral("select distinct detail.su_id,detail.de_id,detail.de_percent,detail.section_id from summary,detail"
                               " WHERE summary.su_id = detail.su_id and summary.tst_id = ")
                    + t + andPart(datePart) + QStringLiteral(" and detail.section_id = ") + s + QStringLiteral(" order by detail.su_id "),
                0, 1, 1);
            // Leaves before anything is written, so a section without answers adds no rows and
            // removes none.
            if (rs->Eof()) {
                rs->Close();
                return SectionResult::NoAnswers;
            }
            QVariant previous;
            while (!rs->Eof()) {
                const QVariant attempt = rs->value(0);
                // An attempt is recognised by the change of su_id, which works only because the
                // statement sorts by it. The test for 0 opens the first row whatever its id is.
                if (nR == 0 || attempt != previous) {
                    previous = attempt;
                    ++nR;
                    // New cells start at 0, so a question without an answer record counts as 0 in
                    // that attempt.
                    x.resize(qsizetype(nR) * nQ, 0.0f);
                }
                const auto it = byNumber.constFind(rs->value(1).toInt());
                if (rs->value(1).isNull() || it == byNumber.constEnd()) {
                    // An answer whose number is Null or belongs to no question of the section is
                    // left out of the figures, but it flags the section: pic_id is then 1 in each
                    // row written.
                    marked = true;
                } else {
                    const QVariant pct = rs->value(2);
                    float v = pct.isNull() ? 0.0f : float(pct.toDouble());
                    // Results below 1, negative ones included, count as 0: 0.5 and -1 both become
                    // 0, while 1 stays.
                    if (v < 1.0f)
                        v = 0.0f;
                    x[qsizetype(nR - 1) * nQ + *it] = v;
                }
                rs->MoveNext();
            }
            rs->Close();
        }

        const QList<ItemStats> stats = itemStatistics(x, nR, nQ);
        // The condition is never true, so no rows are read; the empty recordset only supplies the
        // columns for AddNew.
        RecordsetPtr out = db().RunSQLReturnRS(QStringLiteral("select * from tmp_questions where 1 = 0"), 1, 3, 1);
        for (int k = 0; k < nQ; ++k) {
            const Question& q = questions[k];
            out->AddNew();
            out->Fields(QStringLiteral("tst_id")) = testId;
            out->Fields(QStringLiteral("q_number")) = q.number;
            out->Fields(QStringLiteral("q_id")) = q.id;
            out->Fields(QStringLiteral("currusr_id")) = CurrentUserID();
            // The temporary table's columns are reused: this one takes r, q_ans2_points takes p
            // and q_timeperquestion takes the section id. Readers of the table must go by these
            // meanings, not by the names.
            out->Fields(QStringLiteral("q_ans1_points")) = double(stats[k].r);
            out->Fields(QStringLiteral("q_ans2_points")) = double(stats[k].p);
            out->Fields(QStringLiteral("q_text")) = q.text;
            out->Fields(QStringLiteral("topic_id")) = q.topic;
            out->Fields(QStringLiteral("q_points")) = q.points;
            out->Fields(QStringLiteral("q_timeperquestion")) = sectionId;
            if (marked)
                out->Fields(QStringLiteral("pic_id")) = 1;
            out->Update();
        }
        out->Close();
        return SectionResult::Written;
    } catch (const vb::VLError& err) {
        modErrors::ShowErrorMessage(itemAnalysisErrorText(), 16, err);
    } catch (const std::exception& e) {
        modErrors::ShowErrorMessage(itemAnalysisErrorText(), 16, vb::VLError(0, QString(), QString::fromLocal8Bit(e.what())));
    }
    // Reached only after a caught error. Rows already updated would otherwise remain as half a
    // result.
    clearTempTables();
    return SectionResult::Failed;
}

bool buildPValueData(int32_t testId, const QString& datePart)
{
    // The ids are collected and the recordset closed before the sections are computed, as each of
    // them opens recordsets of its own. An error in this statement is not caught here and goes to
    // the caller.
    QList<int32_t> sections;
    {
        RecordsetPtr rs = db().RunSQLReturnRS(QStringLiteral("select section_id from sections where tst_id = ") + QString::number(testId), 0, 1, 1);
        while (!rs->Eof()) {
            sections.append(rs->value(0).toInt());
            rs->MoveNext();
        }
        rs->Close();
    }
    bool any = false;
    // Rows of an earlier run are not removed before the first section, so a caller that wants only
    // new rows has to call clearTempTables first.
    for (int32_t s : sections) {
        switch (computePValueStats(testId, datePart, s)) {
        case SectionResult::Failed:
            // The remaining sections are skipped; the message has been shown and the temporary
            // rows cleared by then.
            return false;
        case SectionResult::Written:
            any = true;
            break;
        case SectionResult::NoAnswers:
            break;
        }
    }
    // No section had answers, so whatever the user's temporary tables still hold comes from before
    // this call and is removed.
    if (!any)
        clearTempTables();
    return any;
}

} // namespace vlreports
