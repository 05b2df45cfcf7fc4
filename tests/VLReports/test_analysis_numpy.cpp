// The analyses on a random test against numpy and scipy (run by the analysis check,
// which sets VTS_NUMPY_CHECK): 200 attempts x 30 questions in two sections, partial
// credit, skipped and empty answers, shown orders, three classes.
#include "VLReports/modAnswerAnalysis.h"
#include "VLReports/modItemAnalysis.h"
#include "tests/VLReports/ReportsFixture.h"
#include "tests/support/TestEnv.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>
#include <random>

using namespace vlreports;

namespace {

// Builds a repeatable random test in the fixture's database, has a Python script work out the
// figures for it, and compares the program's analyses with them. buildRandomTest writes the
// questions, attempts and answers; numpyFigures passes the test's id and the way to the database
// to the script and parses the JSON it prints. The program's two builders then leave their results
// in temporary tables under the current user, where the test reads them. So the rows must be
// written before either side computes, and the user set before the builders run.
class AnalysisNumpy : public vts::test::ReportsDb {
protected:
    int32_t buildRandomTest()
    {
        sql(QStringLiteral("insert into tests (tst_name, tst_testtype) values ('NP', 0)"));
        const int32_t t = idOf(QStringLiteral("tests"), QStringLiteral("tst_id"), QStringLiteral("tst_name = 'NP'"));
        // A fixed seed gives the same numbers on each run. The draws share this one generator, so
        // adding, removing or moving a pick changes the data after it.
        std::mt19937 rng(20100921);
        auto pick = [&](int n) { return int(rng() % unsigned(n)); };
        const QString yes = ado().EscapeBoolDB(true, true), no = ado().EscapeBoolDB(false, true);
        struct Q {
            QString type, key;
            bool random;
            int answers;
        };
        QList<int32_t> sections;
        QList<QList<Q>> questions;
        // Question numbers run from 1 to 15 in both sections, so a number is unique only together
        // with its section.
        for (int s = 0; s < 2; ++s) {
            sql(QStringLiteral("insert into sections (tst_id, section_name, section_num) values (%1, 'NP%2', %2)").arg(t).arg(s + 1));
            sections << idOf(QStringLiteral("sections"), QStringLiteral("section_id"), QStringLiteral("section_name = 'NP%1'").arg(s + 1));
            QList<Q> qs;
            for (int n = 1; n <= 15; ++n) {
                Q q;
                const int kind = pick(5);
                // Two to five answers, whatever the kind. The count is stored in no column; it
                // shows only in the keys, answers and shown orders.
                q.answers = 2 + pick(4);
                q.random = pick(2) == 1;
                if (kind <= 1) {
                    q.type = kind == 0 ? QStringLiteral("Multiple Choice") : QStringLiteral("True / False");
                    q.key = QString::number(pick(q.answers));
                } else if (kind == 2) {
                    q.type = QStringLiteral("CheckBoxes");
                    // The key has ten characters, one per possible position, and those past the
                    // question's answers stay 0: with three answers, 1010000000 marks the first
                    // and the third.
                    for (int i = 0; i < 10; ++i)
                        q.key += i < q.answers && pick(2) ? u'1' : u'0';
                } else {
                    q.type = kind == 3 ? QStringLiteral("Essay") : QStringLiteral("Short Answer");
                    // Free text has no positions to shuffle, so the flag drawn above is taken
                    // back.
                    q.random = false;
                }
                qs << q;
                sql(QStringLiteral("insert into vl_questions (q_number, tst_id, section_id, q_text, q_points, q_type, q_correct, q_random) "
                                   "values (%1, %2, %3, 'NP %1', 1, '%4', '%5', %6)")
                        .arg(n).arg(t).arg(sections[s]).arg(q.type, q.key, q.random ? yes : no));
            }
            questions << qs;
        }
        const int32_t classes[] = {c1, c2, c3};
        for (int a = 0; a < 200; ++a) {
            sql(QStringLiteral("insert into summary (ta_id, tst_id, cl_id, su_dateended) values (%1, %2, %3, %4)")
                    .arg(t1).arg(t).arg(classes[pick(3)]).arg(date(1 + pick(20))));
            // The highest id is the attempt just inserted, as long as ids grow and nobody else
            // writes.
            const int32_t su = idOf(QStringLiteral("summary"), QStringLiteral("max(su_id)"), QStringLiteral("1=1"));
            QStringList values;
            for (int s = 0; s < 2; ++s)
                for (int n = 1; n <= 15; ++n) {
                    const Q& q = questions[s][n - 1];
                    if (pick(10) == 0)
                        continue;   // skipped: no row
                    // A shown order: a permutation of the authored positions.
                    QList<int> perm;
                    for (int i = 0; i < q.answers; ++i)
                        perm << i;
                    std::shuffle(perm.begin(), perm.end(), rng);
                    QString order;
                    // One digit per position: three answers shuffled to 2, 0, 1 give "201". This
                    // holds because there are at most five answers.
                    for (int p : perm)
                        order += QString::number(p);
                    QString answer;
                    const int form = pick(8);
                    // Unlike a skipped question, an empty answer has a row in detail; the analyses
                    // must tell the two apart.
                    if (form == 0) {
                        answer = QString();   // empty
                    } else if (q.type == QLatin1String("CheckBoxes")) {
                        for (int i = 0; i < 10; ++i)
                            answer += i < q.answers && pick(2) ? u'1' : u'0';
                    } else if (q.type == QLatin1String("Multiple Choice") || q.type == QLatin1String("True / False")) {
                        answer = QString::number(pick(q.answers));
                    } else {
                        answer = QStringLiteral("text %1").arg(pick(3));
                    }
                    // Full credit stands twice, so about half of the answers get it, a quarter get
                    // half and a quarter nothing.
                    const double percents[] = {0.0, 0.5, 1.0, 1.0};
                    const double percent = percents[pick(4)];
                    const QString score = percent == 0.0 && pick(6) ? QStringLiteral("0") : QString::number(percent);
                    // A question shown in its authored order stores NULL, not the order 0, 1, 2.
                    values << QStringLiteral("(%1, %2, %3, %4, %5, %6, %7)")
                                  .arg(n).arg(su).arg(sections[s])
                                  .arg(QString::number(percent), form == 0 ? QStringLiteral("''") : u'\'' + answer + u'\'',
                                       q.random ? u'\'' + order + u'\'' : QStringLiteral("NULL"), score);
                }
            sql(QStringLiteral("insert into detail (de_id, su_id, section_id, de_percent, de_answerrtf, de_answer_order, de_score) values ")
                + values.join(u','));
        }
        return t;
    }
    // EXPECT rather than ASSERT, since a function that returns a value can't use ASSERT. Output
    // that doesn't parse gives an empty object, on which the caller stops.
    QJsonObject numpyFigures(int32_t test)
    {
        QStringList args{vts::test::env("VTS_NUMPY_SCRIPT")};
        if (db.engine == vts::test::DbEngine::SQLite)
            args << QStringLiteral("sqlite") << db.file(QStringLiteral("Veltora.MDB"));
        else
            args << QStringLiteral("postgresql") << db.host << QString::number(db.port) << db.user << db.password << db.database;
        args << QString::number(test);
        QProcess p;
        p.start(vts::test::env("VTS_PYTHON", QStringLiteral("python3")), args);
        EXPECT_TRUE(p.waitForFinished(vts::test::waitLimitMs() * 4));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    }
};

TEST_P(AnalysisNumpy, ProgramAgreesWithNumpy)
{
    if (vts::test::env("VTS_NUMPY_CHECK") != QLatin1String("1"))
        GTEST_SKIP() << "run by tests/checks/analysis-numpy.sh";
    if (GetParam() == vts::test::DbEngine::MySQL)
        GTEST_SKIP() << "the check reads SQLite and PostgreSQL";
    // The builders file their rows under this user, and the queries below filter by i1.
    vlreports::Program().CurrentUserID = i1;
    const int32_t t = buildRandomTest();
    const QJsonObject want = numpyFigures(t);
    ASSERT_FALSE(want.isEmpty());

    ASSERT_TRUE(buildPValueData(t, QString()));
    const QJsonArray items = want.value(QStringLiteral("items")).toArray();
    // Two sections of 15 questions: those without a key must be there too.
    ASSERT_EQ(items.size(), 30);
    for (const QJsonValue& v : items) {
        const QJsonObject o = v.toObject();
        // As matched here, the work table keeps the section's id in q_timeperquestion, the
        // script's r in q_ans1_points and its p in q_ans2_points.
        RecordsetPtr rs = ado().RunSQLReturnRS(QStringLiteral("select q_ans1_points, q_ans2_points from tmp_questions where currusr_id = %1 and q_timeperquestion = %2 and q_number = %3")
                                                   .arg(i1).arg(o.value(QStringLiteral("section")).toInt()).arg(o.value(QStringLiteral("q")).toInt()));
        ASSERT_FALSE(rs->Eof());
        EXPECT_NEAR(rs->value(0).toDouble(), o.value(QStringLiteral("r")).toDouble(), 1e-5) << o.value(QStringLiteral("q")).toInt();
        EXPECT_NEAR(rs->value(1).toDouble(), o.value(QStringLiteral("p")).toDouble(), 1e-6);
    }

    ASSERT_TRUE(buildAnswerAnalysisAllClasses(t, QString()));
    const QJsonObject answers = want.value(QStringLiteral("answers")).toObject();
    // The loop below walks the script's keys only; this count catches rows that the program has
    // beyond them.
    EXPECT_EQ(vl().Count(QStringLiteral("tmp_answer"), QStringLiteral("currusr_id = %1").arg(i1)), answers.size());
    for (auto it = answers.begin(); it != answers.end(); ++it) {
        // A key is the section's id and the question's number, such as 12/3.
        const QStringList key = it.key().split(u'/');
        RecordsetPtr rs = ado().RunSQLReturnRS(QStringLiteral("select * from tmp_answer where currusr_id = %1 and section_id = %2 and q_number = %3")
                                                   .arg(i1).arg(key[0], key[1]));
        ASSERT_FALSE(rs->Eof()) << it.key().toStdString();
        // Fourteen numbers in the order of the script's array: four totals, then the wrong answers
        // at positions 1 to 10.
        QList<int> got{rs->value(QStringLiteral("tot_num_correct")).toInt(), rs->value(QStringLiteral("tot_num_wrong")).toInt(),
                       rs->value(QStringLiteral("tot_num_skipped")).toInt(), rs->value(QStringLiteral("tot_num_other")).toInt()};
        for (int i = 1; i <= 10; ++i)
            got << rs->value(QStringLiteral("ques%1_wrong").arg(i)).toInt();
        QList<int> expect;
        for (const QJsonValue& n : it.value().toArray())
            expect << n.toInt();
        EXPECT_EQ(got, expect) << it.key().toStdString();
    }
    // Neither analysis may have asked or told the user anything.
    EXPECT_TRUE(vts::test::prompts().shown().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Engines, AnalysisNumpy, VTS_ALL_DB_ENGINES);

} // namespace
