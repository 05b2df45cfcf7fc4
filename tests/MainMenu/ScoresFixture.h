/*
 * Turns short helper calls into the rows of a scored test. The add helpers build a map from column
 * name to value and hand it to insert, which writes the row through a recordset and returns the
 * new key when asked for one. A test feeds those keys into later calls, so parents come first:
 * class and test, then sections and takers, then attempts, and last the attempt's sections and
 * answers. SetUp empties the prompt script that the tests share, and TearDown checks that every
 * scripted answer was used. Results are read back with field, real and count.
 */
#pragma once
// A suite database with its facade and the rows that scores tests build on:
// classes, tests, sections, questions, takers and attempts with their answers.
#include "common/CDAC_ADO.h"
#include "common/VLDatabase.h"
#include "platform/db/Recordset.h"
#include "tests/support/FacadeFixture.h"
#include "tests/support/TestEnv.h"

#include <QMap>
#include <QVariant>
#include <gtest/gtest.h>
#include <ostream>

// Readable texts in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace vts::test {

class ScoresDbTest : public FacadeDbTest {
protected:
    // A derived fixture calls this first and repeats the same check, because a skip or fatal
    // failure in a base SetUp returns normally to its caller.
    void SetUp() override
    {
        FacadeDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        prompts().clear();
        // A prompt that no test scripted becomes a failure that quotes its text.
        prompts().onUnexpected = [](const QString& t) { ADD_FAILURE() << "unexpected prompt: " << t.toStdString(); };
    }
    void TearDown() override
    {
        // An answer still pending means that an expected prompt did not appear. The check does not
        // abort, so the base class still cleans up.
        EXPECT_EQ(prompts().pending(), 0) << "prompts left unanswered";
        FacadeDbTest::TearDown();
    }
    void sql(const QString& s) { vldb->ExecuteSQL(s); }
    // Adds one row; returns the new key when keyColumn is given.
    int32_t insert(const QString& table, const QMap<QString, QVariant>& values, const QString& keyColumn = QString())
    {
        // The condition 1 = 0 matches no row, which gives an empty recordset that still has the
        // table's columns to fill.
        RecordsetPtr rs = ado().RunSQLReturnRS(QStringLiteral("select * from ") + table + QStringLiteral(" where 1 = 0"), 1, 3, 1);
        rs->AddNew();
        // Columns missing from the map are not assigned here and are left to the database.
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            rs->Fields(it.key()) = it.value();
        rs->Update();
        // Stays 0 when no key column is named, as for link and addAnswer. The key is fetched
        // before Close because the lookup takes the open recordset.
        int32_t id = 0;
        if (!keyColumn.isEmpty())
            id = ado().RetrieveLastInsertID(*rs, table, keyColumn);
        rs->Close();
        return id;
    }
    // A null desc is passed on as an empty QVariant, while an empty but non-null text is passed on
    // as text. The other helpers with optional texts make the same distinction.
    int32_t addClass(const QString& code, const QString& desc = QString())
    {
        return insert(QStringLiteral("classes"), {{QStringLiteral("cl_code"), code}, {QStringLiteral("cl_desc"), desc.isNull() ? QVariant() : desc}},
                      QStringLiteral("cl_id"));
    }
    int32_t addTest(const QString& name, int32_t classId, const QMap<QString, QVariant>& extra = {})
    {
        // Defaults for a test whose active period runs from 5 January 2026 to 5 January 2036. The
        // moments are fixed, so the rows do not depend on when the test runs.
        QMap<QString, QVariant> v{{QStringLiteral("tst_name"), name}, {QStringLiteral("tst_testtype"), 0}, {QStringLiteral("tst_retake_options"), 1},
                                  {QStringLiteral("tst_total"), 0}, {QStringLiteral("tst_created"), QDateTime(QDate(2026, 1, 5), QTime(8, 0))},
                                  {QStringLiteral("tst_modified"), QDateTime(QDate(2026, 1, 5), QTime(8, 0))},
                                  {QStringLiteral("tst_active_from"), QDateTime(QDate(2026, 1, 5), QTime(8, 0))},
                                  {QStringLiteral("tst_active_to"), QDateTime(QDate(2036, 1, 5), QTime(8, 0))}, {QStringLiteral("tst_active"), true}};
        // QMap::insert replaces the value of an existing key, so extra wins over the defaults:
        // {tst_total, 20} turns the 0 above into 20, and a new column is added.
        for (auto it = extra.cbegin(); it != extra.cend(); ++it)
            v.insert(it.key(), it.value());
        const int32_t id = insert(QStringLiteral("tests"), v, QStringLiteral("tst_id"));
        // A classId of 0 leaves the test in no class. Call link afterwards to put it in further
        // classes.
        if (classId)
            link(id, classId);
        return id;
    }
    void link(int32_t testId, int32_t classId)
    {
        insert(QStringLiteral("tests_classes"), {{QStringLiteral("tst_id"), testId}, {QStringLiteral("cl_id"), classId}});
    }
    int32_t addSection(int32_t testId, int num, const QString& name = QString(), const QString& passMark = QString())
    {
        return insert(QStringLiteral("sections"),
                      {{QStringLiteral("tst_id"), testId}, {QStringLiteral("section_num"), num}, {QStringLiteral("section_name"), name.isNull() ? QVariant() : name},
                       {QStringLiteral("pass_fail_percent"), passMark.isNull() ? QVariant() : passMark}, {QStringLiteral("section_total"), 0}},
                      QStringLiteral("section_id"));
    }
    // The number and points have no default, so Q{3, 2.5} is a True/False question number 3 worth
    // 2.5 points, with nothing set for a wrong answer and no media ids.
    struct Q {
        int number;
        double points;
        QString type = QStringLiteral("True/False");
        double wrong = 0;
        bool partial = false;
        bool omitWrong = false;
        int pic = 0;
        int fbMedia = 0;
    };
    // No key is returned. The text comes from the number, so number 3 reads "Question 3".
    void addQuestion(int32_t testId, int32_t sectionId, const Q& q)
    {
        insert(QStringLiteral("vl_questions"),
               {{QStringLiteral("tst_id"), testId}, {QStringLiteral("section_id"), sectionId}, {QStringLiteral("q_number"), q.number},
                {QStringLiteral("q_text"), QStringLiteral("Question %1").arg(q.number)}, {QStringLiteral("q_type"), q.type},
                {QStringLiteral("q_points"), q.points}, {QStringLiteral("q_inc_points"), q.wrong}, {QStringLiteral("q_partial"), q.partial},
                {QStringLiteral("q_count_omit_inc"), q.omitWrong}, {QStringLiteral("pic_id"), q.pic}, {QStringLiteral("fb_media_id"), q.fbMedia}});
    }
    int32_t addTaker(const QString& user, const QString& last = QString(), const QString& first = QString(), const QString& id1 = QString())
    {
        return insert(QStringLiteral("takers"),
                      {{QStringLiteral("ta_username"), user}, {QStringLiteral("ta_last"), last.isNull() ? QVariant() : last},
                       {QStringLiteral("ta_first"), first.isNull() ? QVariant() : first}, {QStringLiteral("ta_id1"), id1.isNull() ? QVariant() : id1},
                       {QStringLiteral("ta_usertype"), 3}},
                      QStringLiteral("ta_id"));
    }
    // Without extra this is attempt number 1. Pass su_attempts to give another number, as in
    // {su_attempts, 7}.
    int32_t addAttempt(int32_t testId, int32_t classId, int32_t takerId, const QMap<QString, QVariant>& extra = {})
    {
        QMap<QString, QVariant> v{{QStringLiteral("tst_id"), testId}, {QStringLiteral("cl_id"), classId}, {QStringLiteral("ta_id"), takerId},
                                  {QStringLiteral("su_attempts"), 1}, {QStringLiteral("su_survey"), 0}};
        for (auto it = extra.cbegin(); it != extra.cend(); ++it)
            v.insert(it.key(), it.value());
        return insert(QStringLiteral("summary"), v, QStringLiteral("su_id"));
    }
    // Mind the order of the three numbers: last score, objective score, then the score possible.
    void addAttemptSection(int32_t su, int32_t section, double score, double objective, double possible, const QVariant& bank = QVariant())
    {
        insert(QStringLiteral("summary_section"),
               {{QStringLiteral("su_id"), su}, {QStringLiteral("section_id"), section}, {QStringLiteral("su_s_lastscore"), score},
                {QStringLiteral("su_s_objective_score"), objective}, {QStringLiteral("su_s_q_bank_score"), possible}, {QStringLiteral("su_s_q_bank"), bank}});
    }
    // The question number goes into de_id. Leaving out answer stores a small RTF text, while
    // passing QString() explicitly stores no answer.
    void addAnswer(int32_t su, int32_t section, int number, double percent, double score, const QString& answer = QStringLiteral("{\\rtf1 A}"))
    {
        insert(QStringLiteral("detail"),
               {{QStringLiteral("su_id"), su}, {QStringLiteral("section_id"), section}, {QStringLiteral("de_id"), number},
                {QStringLiteral("de_percent"), percent}, {QStringLiteral("de_score"), score},
                {QStringLiteral("de_answerrtf"), answer.isNull() ? QVariant() : answer}});
    }
    // First column of the first row, or an invalid QVariant when the query finds nothing. The
    // value is taken before the recordset is closed.
    QVariant field(const QString& sql)
    {
        RecordsetPtr rs = ado().RunSQLReturnRS(sql, 3, 1, 1);
        const QVariant v = rs->Eof() ? QVariant() : rs->value(0);
        rs->Close();
        return v;
    }
    // No row, a Null and a stored 0 all come back as 0 here, so use field where the difference
    // matters.
    double real(const QString& sql) { return field(sql).toDouble(); }
    int count(const QString& table, const QString& where = QString()) { return vldb->Count(table, where); }
};

} // namespace vts::test
