/*
 * Works out the choices of the new-test wizard and writes the finished test to the database. The
 * small functions validate counts, dates and a class code, while BuildTest takes the resulting
 * Plan and stores the test, its class link, one section and the drawn questions. For each bank
 * with a positive count it reads the rows into memory, lets DrawQuestions pick ids and copies the
 * picked rows. The test row has to be stored first, then the section, because the later rows carry
 * their ids; the totals are written last, once the points are summed.
 */
#include "MainMenu/WizNewTest.h"

#include "MainMenu/CSession.h"
#include "common/KeyedList.h"
#include "common/VLClass.h"
#include "common/VLDatabase.h"
#include "common/VLSection.h"
#include "common/VLTest.h"
#include "common/modLists.h"
#include "common/modRandom.h"
#include "common/modVLTests.h"
#include "platform/Prompt.h"
#include "platform/VB.h"

#include <QHash>
#include <QStringList>
#include <utility>

namespace WizNewTest {
namespace {
// Passed with the statements on qb_questions; BuildTest opens vl_questions with 1 instead.
constexpr int kBankDb = 3;

// The bank's columns a test question takes over.
QStringList copiedColumns()
{
    // BuildTest reads and writes these under the same name, so a column added here must exist in
    // both qb_questions and vl_questions. q_id is left out because the copy gets an id of its own.
    QStringList c{QStringLiteral("q_text"), QStringLiteral("q_textrtf"), QStringLiteral("q_type"), QStringLiteral("q_points"),
                  QStringLiteral("q_correct"), QStringLiteral("q_random"), QStringLiteral("q_partial")};
    for (int i = 1; i <= 10; ++i)
        c << QStringLiteral("q_answer%1").arg(i);
    for (int i = 1; i <= 10; ++i)
        c << QStringLiteral("q_ans%1_points").arg(i);
    c << QStringLiteral("pic_id") << QStringLiteral("q_numberofanswers") << QStringLiteral("q_pictureposition")
      << QStringLiteral("q_pictureminimized") << QStringLiteral("q_referencetext") << QStringLiteral("topic_id")
      << QStringLiteral("q_feedback") << QStringLiteral("q_spec_ans_score") << QStringLiteral("q_inc_points")
      << QStringLiteral("q_count_omit_inc") << QStringLiteral("fb_label") << QStringLiteral("fb_media_id")
      << QStringLiteral("fb_url") << QStringLiteral("q_notes") << QStringLiteral("media_opts");
    return c;
}

QString bankStatement(int32_t subjectId) { return QStringLiteral("select * from qb_questions where topic_id = %1").arg(subjectId); }
} // namespace

// Mixes the ids, picks n positions and shuffles those. With the mixed order 42, 40, 41 and chosen
// positions 3 and 1, the result is 41, 42. Adding, dropping or reordering a generator call changes
// the draw a given seed produces.
std::vector<int32_t> DrawQuestions(const std::vector<int32_t>& ids, int n)
{
    std::vector<int32_t> order = ids;
    const int m = int(order.size());
    for (int j = 1; j <= m; ++j) {
        // Rnd is below 1, so k stays within 1 to m: with m = 5 and Rnd = 0.5, Int(3.5) gives 3.
        const int k = vb::Int(double(m) * double(vb::Rng().Rnd()) + 1);
        std::swap(order[size_t(j - 1)], order[size_t(k - 1)]);
    }
    KeyedList positions;
    for (int j = 1; j <= m; ++j)
        positions.Add(j, QString::number(j));
    KeyedList chosen = modLists::RandomSubset(positions, n);
    modLists::ShuffleList(chosen);
    std::vector<int32_t> out;
    out.reserve(size_t(chosen.Count()));
    // The chosen values are positions counted from 1, hence the step down to the vector's index.
    for (int i = 1; i <= chosen.Count(); ++i)
        out.push_back(order[size_t(chosen.Item(i).toInt() - 1)]);
    return out;
}

std::vector<int32_t> BankQuestionIds(VLDatabase& vldb, int32_t subjectId)
{
    std::vector<int32_t> ids;
    RecordsetPtr rs = vldb.Database().RunSQLReturnRS(bankStatement(subjectId), 0, 1, kBankDb);
    for (; !rs->Eof(); rs->MoveNext())
        ids.push_back(rs->value(QStringLiteral("q_id")).toInt());
    rs->Close();
    return ids;
}

int32_t BankQuestionCount(VLDatabase& vldb, int32_t subjectId)
{
    return vldb.Count(QStringLiteral("qb_questions"), QStringLiteral("topic_id = %1").arg(subjectId), kBankDb);
}

QString TypedCount(const QString& text) { return vb::IsNumeric(text) ? text : QStringLiteral("0"); }

QString LeftCount(const QString& text, int32_t available)
{
    // With 8 available, "12" becomes "8", while "5" comes back exactly as typed.
    return vb::Val(text) > available ? QString::number(available) : text;
}

int32_t Total(const QStringList& selects)
{
    double sum = 0;
    // Fractions are added before the conversion, so "1.5" and "1.5" total 3.
    for (const QString& s : selects)
        sum += vb::Val(s);
    return vb::CLng(sum);
}

QDateTime ActivationFrom(const QDate& today) { return QDateTime(today, QTime(0, 0, 0)); }

// addMonths falls back to the last day of a shorter month: 31 January ends on 28 or 29 February.
QDateTime ActivationTo(const QDate& today) { return QDateTime(today.addMonths(1), QTime(23, 59, 59)); }

// The checks on the text come first, so the database is asked only about a code of 1 to 16
// characters. A result that holds a value means refused, even when its text is empty.
std::optional<Refusal> NewClassRefusal(VLDatabase& vldb, const QString& code, const QString& designation)
{
    if (code.isEmpty())
        return Refusal{};
    if (code.size() > 16)
        return Refusal{designation + QStringLiteral(" names are limited to 16 characters.") + QStringLiteral("\n\n") +
                           QStringLiteral("Use a shorter name."),
                       vb::vbInformation};
    CDAC_ADO& db = vldb.Database();
    // The code goes inside a quoted SQL literal, so an apostrophe in it must be escaped.
    if (vldb.Count(QStringLiteral("classes"), QStringLiteral("cl_code = '") + db.EscapeSQL(code) + u'\'') > 0)
        return Refusal{QStringLiteral("That ") + designation + QStringLiteral(" already exists. Use another name."),
                       vb::vbExclamation};
    return std::nullopt;
}

int32_t CreateClass(VLDatabase& vldb, const QString& code, int32_t userId)
{
    VLClass c;
    c.code = code;
    // Has to come before the insert below, which uses the class's id.
    c.CommitToDB(vldb);
    Session().Log(code, 30, userId);
    vldb.ExecuteSQL(QStringLiteral("INSERT INTO takers_classes (ta_id, cl_id) VALUES (%1 , %2)").arg(userId).arg(c.ID));
    return c.ID;
}

Built BuildTest(VLDatabase& vldb, const Plan& plan)
{
    CDAC_ADO& db = vldb.Database();
    Built built;
    CDAC_ADO::TransactionGuard tx(db, 1);

    VLTest t;
    t.Created = vb::Now();
    t.TestingPermitted = false;
    t.CreatorID = plan.userId;
    t.Name = plan.name;
    t.Description = plan.description;
    t.TotalScore = 0;
    t.DefaultScore = 0;
    t.ActiveFrom = plan.activeFrom;
    t.ActiveTo = plan.activeTo;
    t.BankMethod.clear();
    t.RetakeOptions = plan.retakeChoice;
    // Stored as one more than the limit, whatever the retake choice: a limit of 1 is stored as 2.
    t.RetakeTimes = plan.retakeLimit + 1;
    t.MultipleScores = plan.multipleScores;
    t.CommitToDB(vldb);
    built.testId = t.ID;

    db.RunSQL(QStringLiteral("INSERT INTO tests_classes (tst_id, cl_id) VALUES (%1 , %2)").arg(t.ID).arg(plan.classId));
    modVLTests::EnrollClassInTest(vldb, plan.classId, t.ID);

    VLSection sec;
    sec.Num = 1;
    sec.TestID = t.ID;
    sec.CreatorID = t.CreatorID;
    sec.Name = QStringLiteral("Section 1");
    // Still 0 here; the real total is written after the questions are copied.
    sec.total = t.TotalScore;
    sec.CommitToDB(vldb);
    built.sectionId = sec.ID;

    // Seeded from the clock now, and counted as seeded for the draws that follow.
    modRandom::VTSRandomize();
    vb::Rng().Randomize();
    // The condition matches no row, so the recordset opens empty and serves only to append
    // questions.
    RecordsetPtr add = db.RunSQLReturnRS(QStringLiteral("select * from vl_questions where 1 = 0"), 1, 3, 1);
    const QStringList columns = copiedColumns();
    int number = 0;
    for (const Bank& bank : plan.banks) {
        if (bank.select <= 0)
            continue;
        // The bank's rows by id, in the order the statement gives them.
        std::vector<int32_t> ids;
        // Each value list runs parallel to columns, so index i means the same column when the row
        // is written.
        QHash<int32_t, QVector<QVariant>> rows;
        RecordsetPtr rs = db.RunSQLReturnRS(bankStatement(bank.subjectId), 0, 1, kBankDb);
        for (; !rs->Eof(); rs->MoveNext()) {
            const int32_t id = rs->value(QStringLiteral("q_id")).toInt();
            QVector<QVariant> values;
            values.reserve(columns.size());
            for (const QString& c : columns)
                values << rs->value(c);
            ids.push_back(id);
            rows.insert(id, values);
        }
        rs->Close();
        // Asking for more than the bank holds raises an error here, which also undoes the test and
        // section already written.
        for (const int32_t id : DrawQuestions(ids, bank.select)) {
            const QVector<QVariant>& values = rows[id];
            add->AddNew();
            add->Fields(QStringLiteral("section_id")) = sec.ID;
            add->Fields(QStringLiteral("tst_id")) = t.ID;
            db.SetNextInsertID(*add, QStringLiteral("vl_questions"), QStringLiteral("q_id"));
            // The numbering runs on across banks: 3 questions from the first and 2 from the second
            // get 1 to 5.
            add->Fields(QStringLiteral("q_number")) = ++number;
            for (int i = 0; i < columns.size(); ++i)
                add->Fields(columns[i]) = values[i];
            add->Update();
            // A null q_points adds 0 to the total.
            built.total += values[columns.indexOf(QStringLiteral("q_points"))].toDouble();
        }
    }
    add->Close();
    built.questions = number;

    Session().Log(plan.name, 20, plan.userId);
    // Written with "." whatever the locale.
    const QString total = vb::CStr(built.total);
    // Test and section get the same total, since the one section holds all the questions.
    db.RunSQL(QStringLiteral("update tests set tst_total = %1 where tst_id = %2").arg(total).arg(t.ID));
    db.RunSQL(QStringLiteral("update sections set section_total = %1 where section_id = %2").arg(total).arg(sec.ID));
    tx.commit();
    return built;
}

} // namespace WizNewTest
