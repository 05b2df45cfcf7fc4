// The order in which a stored attempt presented its questions, the attempt's bank
// questions from the stored filter, and the suggested logo, on every engine.
#include "common/VLDatabase.h"
#include "common/modCache.h"
#include "platform/VB.h"
#include "tests/support/ErrorNumber.h"
#include "tests/support/SuiteDbFixture.h"
#include "tests/support/TestEnv.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The section and attempt ids differ from each other and from the question numbers 1 to 5, so a
// call with its two ids swapped finds no matching rows.
constexpr int kSection = 10;
constexpr int kAttempt = 20;

// Reads the list by its 1-based index and also checks that each key is the decimal text of its
// item. The check is non-fatal, so the caller still gets the full list to compare.
QList<int> numbers(const KeyedList& list)
{
    QList<int> out;
    for (int i = 1; i <= list.Count(); ++i) {
        out << list.Item(i).toInt();
        EXPECT_EQ(list.KeyAt(i), QString::number(out.last()));
    }
    return out;
}

using vts::test::errorNumber;

// Each test starts with one non-random section of five questions and one attempt whose stored bank
// is "false". SetUp adds no detail rows; the tests add their own.
class FacadeOrder : public vts::test::SuiteDbTest {
protected:
    void SetUp() override
    {
        SuiteDbTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be tested here before a database is opened.
        if (IsSkipped() || HasFatalFailure())
            return;
        fillParams(params);
        vldb = std::make_unique<VLDatabase>(&params);
        // Boolean literals differ between engines, so the value of section_random comes from b()
        // and not from fixed text.
        sql(QStringLiteral("insert into sections (section_id, tst_id, section_name, section_bank, section_random) values (%1, 1, 'S', 'FALSE', %2)")
                .arg(kSection).arg(b(false)));
        // Odd questions 1, 3 and 5 get topic 7, even questions 2 and 4 get topic 8. The topic
        // filters below rely on this split.
        for (int q = 1; q <= 5; ++q)
            sql(QStringLiteral("insert into vl_questions (q_number, tst_id, section_id, topic_id) values (%1, 1, %2, %3)")
                    .arg(q).arg(kSection).arg(q % 2 ? 7 : 8));
        setStoredBank(QStringLiteral("false"));
    }
    void TearDown() override
    {
        // The facade is destroyed before the base class tears down what it set up.
        vldb.reset();
        SuiteDbTest::TearDown();
    }
    void sql(const QString& s) { vldb->ExecuteSQL(s); }
    QString b(bool v) { return vldb->Database().EscapeBoolDB(v, true); }
    // Replaces all rows of summary_section, so exactly one stored filter exists however often a
    // test calls this. The text is escaped because it goes into a quoted literal.
    void setStoredBank(const QString& text)
    {
        sql(QStringLiteral("delete from summary_section"));
        sql(QStringLiteral("insert into summary_section (su_id, section_id, section_order, su_s_q_bank) values (%1, %2, 1, '%3')")
                .arg(kAttempt).arg(kSection).arg(vldb->Database().EscapeSQL(text)));
    }
    // A detail row of the attempt; order 0 leaves de_question_order Null.
    void detail(int question, int order)
    {
        // The question number itself is written as de_id; the row has no other column that names
        // the question.
        sql(QStringLiteral("insert into detail (de_id, su_id, section_id, de_question_order) values (%1, %2, %3, %4)")
                .arg(question).arg(kAttempt).arg(kSection).arg(order ? QString::number(order) : QStringLiteral("NULL")));
    }
    QList<int> ordered() { return numbers(vldb->ListPNOrderedQuestionsFromSummary(kAttempt, kSection)); }

    // Declared before vldb, which is built from its address: members are destroyed in reverse
    // order, so the parameters outlive the facade.
    CDAC_ADO_Params params;
    std::unique_ptr<VLDatabase> vldb;
};

// Questions 2 and 5 hold positions 1 and 2, question 1 has a detail without a position, and 3 and
// 4 have no detail. Positions 3 to 5 are therefore filled with 1, 3, 4.
TEST_P(FacadeOrder, StoredPositionsFirstThenUnorderedThenMissing)
{
    detail(2, 1);
    detail(5, 2);
    detail(1, 0);
    QList<int> all = numbers(vldb->DetailQuestionsOfAttempt(kAttempt, kSection));
    // Sorted because this check is about which questions have details, not about the order they
    // come in.
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, (QList<int>{1, 2, 5}));
    EXPECT_EQ(numbers(vldb->UnorderedDetailQuestions(kAttempt, kSection)), (QList<int>{1}));
    EXPECT_EQ(numbers(vldb->ExpectedQuestionsOfAttempt(kAttempt, kSection)), (QList<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(ordered(), (QList<int>{2, 5, 1, 3, 4}));
}

// Question 3 holds position 1. The unordered 1 and 4 and the missing 2 and 5 are merged by number
// into 1, 2, 4, 5; taking all unordered ones first would give 3, 1, 4, 2, 5.
TEST_P(FacadeOrder, FreePositionsTakeUnorderedAndMissingInAscendingOrder)
{
    detail(3, 1);
    detail(1, 0);
    detail(4, 0);
    EXPECT_EQ(ordered(), (QList<int>{3, 1, 2, 4, 5}));
}

TEST_P(FacadeOrder, AnAttemptWithoutDetailsFollowsTheExpectedList)
{
    EXPECT_EQ(ordered(), (QList<int>{1, 2, 3, 4, 5}));
    // The filter names 4 before 2, yet the result is ascending, and the -1 at the end of the list
    // adds no question.
    setStoredBank(QStringLiteral(" AND vl_questions.q_number IN ( 4, 2,-1) "));
    EXPECT_EQ(ordered(), (QList<int>{2, 4}));
}

TEST_P(FacadeOrder, InconsistentDetailsRaise)
{
    // An extra unordered detail that no position takes.
    for (int q = 1; q <= 5; ++q)
        detail(q, 0);
    // The five positions are used up by details 1 to 5, so detail 6 is left over.
    detail(6, 0);
    QString d;
    EXPECT_EQ(errorNumber([&] { ordered(); }, &d), vb::vbObjectError + 529);
    EXPECT_EQ(d, QStringLiteral("Somehow we ended up with an extra detail in this summary."));

    // A position beyond the list leaves a free position with nothing to fill it.
    sql(QStringLiteral("delete from detail"));
    detail(1, 1);
    // Position 1 is taken and positions 2 to 5 are free, but only 3, 4 and 5 remain for them:
    // question 2 already has a detail, so it doesn't count as missing. The fourth free position
    // finds nothing.
    detail(2, 7);
    detail(3, 0);
    detail(4, 0);
    detail(5, 0);
    EXPECT_EQ(errorNumber([&] { ordered(); }, &d), vb::vbObjectError + 524);
    EXPECT_EQ(d, QStringLiteral("Something is horribly wrong with the logic behind the DB upgrading process!"));

    // Two details at one position: the single-row error passes unchanged.
    sql(QStringLiteral("delete from detail"));
    detail(1, 1);
    detail(2, 1);
    EXPECT_EQ(errorNumber([&] { ordered(); }), vb::vbObjectError + 525);
}

TEST_P(FacadeOrder, StoredBankFilterIsRebuiltFromItsNumbers)
{
    // Only a plain number list on q_number or topic_id gives a bank: topic 8 resolves to questions
    // 2 and 4, topic 7 to 1, 3 and 5. Text after the list, a second statement or a subquery gives
    // an empty bank instead of being run.
    const struct { const char* stored; QList<int> bank; } cases[] = {
        {"false", {}},
        {"  FALSE ", {}},
        {"", {}},
        {"order by q_number", {}},
        {"and vl_questions.q_number in ( 2, 4, -1 )", {2, 4}},
        {"AND vl_questions.topic_id IN (8,-1)", {2, 4}},
        {"and vl_questions.topic_id in (7, -1)", {1, 3, 5}},
        {"and vl_questions.q_number in (2,-1) or 1=1", {}},
        {"and 1=1; delete from vl_questions", {}},
        {"and vl_questions.q_number in (select q_number from vl_questions)", {}},
    };
    for (const auto& c : cases) {
        setStoredBank(QString::fromLatin1(c.stored));
        QList<int> got = numbers(vldb->BankQuestionsOfAttempt(kAttempt, kSection));
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, c.bank) << c.stored;
        // No bank: the section's questions by number.
        EXPECT_EQ(numbers(vldb->ExpectedQuestionsOfAttempt(kAttempt, kSection)).size(), c.bank.isEmpty() ? 5 : c.bank.size()) << c.stored;
    }
    // One stored text contains a delete on this table; five remaining rows show that it was not
    // executed.
    EXPECT_EQ(vldb->Count(QStringLiteral("vl_questions"), QString()), 5);
}

// A missing row is an error, unlike a row whose text yields no bank, which gives an empty list.
TEST_P(FacadeOrder, AttemptWithoutSectionRowRaises)
{
    sql(QStringLiteral("delete from summary_section"));
    EXPECT_EQ(errorNumber([&] { vldb->BankQuestionsOfAttempt(kAttempt, kSection); }), vb::vbObjectError + 524);
}

TEST_P(FacadeOrder, SectionListChecksTheBankAndShufflesRandomSections)
{
    EXPECT_EQ(numbers(vldb->SectionQuestionList(kSection, true, true)), (QList<int>{1, 2, 3, 4, 5}));

    sql(QStringLiteral("update sections set section_random = %1").arg(b(true)));
    // Even in a random section, this pair of arguments returns the questions in ascending order.
    EXPECT_EQ(numbers(vldb->SectionQuestionList(kSection, true, false)), (QList<int>{1, 2, 3, 4, 5}));
    bool reordered = false;
    // An even shuffle of five questions keeps the original order once in 120 tries, so eight tries
    // make a false failure negligible. The comparison must come before the sort, which then checks
    // that no question was lost or doubled.
    for (int i = 0; i < 8 && !reordered; ++i) {
        QList<int> got = numbers(vldb->SectionQuestionList(kSection, false, true));
        reordered = got != QList<int>{1, 2, 3, 4, 5};
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, (QList<int>{1, 2, 3, 4, 5}));
    }
    EXPECT_TRUE(reordered);

    sql(QStringLiteral("update sections set section_bank = 'and vl_questions.topic_id in (7,-1)'"));
    QString d;
    EXPECT_EQ(errorNumber([&] { vldb->SectionQuestionList(kSection, true, false); }, &d), vb::vbObjectError + 521);
    EXPECT_EQ(d, QStringLiteral("resolving QBank for a specific test hasn't been completed yet."));
    // With the same bank set, a false second argument raises nothing and returns all five
    // questions of the section.
    EXPECT_EQ(numbers(vldb->SectionQuestionList(kSection, false, false)).size(), 5);
}

TEST_P(FacadeOrder, SuggestedLogoIsTheCachedLogoWhenShown)
{
    QTemporaryDir prog, data, src;
    const modCache::CacheSession s{data.path(), prog.path(), vb::Now().addSecs(-60)};
    const QString source = src.filePath(QStringLiteral("crest.png"));
    {
        // The inner block closes the file, which flushes the bytes to disk before the logo is
        // stored from it.
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("PNG-bytes");
    }
    modCache::StoreLogoFile(*vldb, s, source, QStringLiteral("../../crest.png"));

    sql(QStringLiteral("update admin set ad_testlogoshow = %1, ad_testlogoname = '../../crest.png'").arg(b(false)));
    EXPECT_EQ(vldb->SuggestedLogo(s), QString());

    sql(QStringLiteral("update admin set ad_testlogoshow = %1").arg(b(true)));
    const QString logo = vldb->SuggestedLogo(s);
    ASSERT_FALSE(logo.isEmpty());
    EXPECT_TRUE(logo.endsWith(QStringLiteral("/crest.png")));
    // The slash is part of the prefix, so a sibling folder whose name merely begins the same way
    // would not pass. The "../../" of the stored name must not lead out of both folders.
    EXPECT_TRUE(logo.startsWith(prog.path() + u'/') || logo.startsWith(data.path() + u'/')) << logo.toStdString();
    QFile f(logo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("PNG-bytes"));

    // A logo file that is a link out of its folder suggests nothing.
    const QString outside = src.filePath(QStringLiteral("elsewhere.png"));
    QFile::copy(source, outside);
    // The old file has to go first, because QFile::link fails when the link name already exists.
    // The link's target holds the same bytes, so the content can't be what causes the empty
    // result.
    QFile::remove(logo);
    ASSERT_TRUE(QFile::link(outside, logo));
    EXPECT_EQ(vldb->SuggestedLogo(s), QString());

    // A name whose file is not there suggests nothing.
    sql(QStringLiteral("update admin set ad_testlogoname = 'other.png'"));
    // Checked only when the database holds no logo blob.
    if (!modCache::HasLogoBlob(*vldb)) {
        EXPECT_EQ(vldb->SuggestedLogo(s), QString());
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, FacadeOrder, VTS_ALL_DB_ENGINES);

} // namespace
