// The points of recorded answers, and the formatting-blind comparison of rich-text answers.
#include "Rizode/AttemptQuestion.h"
#include "Rizode/modPoints.h"
#include "platform/rtf/RichTextModel.h"
#include "tests/support/ErrorNumber.h"

#include <gtest/gtest.h>

namespace {

using rizode::AttemptQuestion;
using Q = rizode::AttemptQuestion;
using vts::test::errorNumber;

// Builds question records by hand and checks the points they earn, without a database.
// wholeQuestion makes a four-point record scored by its stored fraction, and perAnswer turns such
// a record into one scored answer by answer. The tables pass these through points(), which hands
// scoreStoredAnswer the record together with the fixture's work boxes. The last test reaches
// records by section and item number instead, and checks the error numbers for absent items and
// unusable fields.
class StoredAnswerPoints : public ::testing::Test {
protected:
    rtf::RichTextModel box1, box2;
    rizode::WorkBoxes boxes{box1, box2};

    double points(const AttemptQuestion& q) { return rizode::scoreStoredAnswer(q, boxes); }
};

// A question of four points, answered, scored as a whole.
AttemptQuestion wholeQuestion(const char* type, const char* answer, const char* fraction, bool partial,
                              const char* incorrect = "0", bool omitCounts = false)
{
    AttemptQuestion q;
    q.setField(Q::questionType, QString::fromUtf8(type));
    q.setField(Q::points, QStringLiteral("4"));
    q.setField(Q::answerCount, QStringLiteral("4"));
    q.setField(Q::takerAnswer, QString::fromUtf8(answer));
    // Looks at the first character only: an empty string gives "Not Answered", while "0" or a
    // pattern of zeros counts as answered.
    q.setField(Q::status, *answer ? QStringLiteral("Answered") : QStringLiteral("Not Answered"));
    q.setField(Q::fractionCorrect, QString::fromUtf8(fraction));
    q.setFlag(Q::partialCredit, partial);
    q.setField(Q::incorrectPoints, QString::fromUtf8(incorrect));
    q.setFlag(Q::countOmittedAsIncorrect, omitCounts);
    return q;
}

TEST_F(StoredAnswerPoints, WholeQuestionTable)
{
    // The points are 4 times the fraction, so 0.5 gives 2 with partial credit and 0 without. The
    // incorrect points come in only at a fraction of 0, or for an omitted question that counts as
    // incorrect.
    const struct {
        const char* answer;
        const char* fraction;
        bool partial;
        const char* incorrect;
        bool omitCounts;
        double points;
    } cases[] = {
        {"", "0", false, "-1", true, -1},      // omitted, counted as incorrect
        {"", "0", false, "-1", false, 0},      // omitted, not counted
        {"", "1", true, "-1", false, 0},       // a stale fraction without an answer earns nothing
        {"2", "0", false, "-0.5", false, -0.5},
        {"2", "0", true, "-0.5", false, -0.5},
        {"2", "0.5", true, "-0.5", false, 2},
        {"2", "0.5", false, "-0.5", false, 0},  // partly right without partial credit: not the incorrect points
        {"2", "1", false, "-0.5", false, 4},
        {"2", "1", true, "-0.5", false, 4},
        {"2", "0.3333333", true, "0", false, 4 * 0.3333333},
    };
    for (const auto& c : cases) {
        const AttemptQuestion q = wholeQuestion("Multiple Choice", c.answer, c.fraction, c.partial, c.incorrect, c.omitCounts);
        // The comparison allows only a few units in the last place, so a fraction narrowed to
        // float on the way would fail the 0.3333333 row.
        EXPECT_DOUBLE_EQ(points(q), c.points) << c.answer << " " << c.fraction << " " << c.partial;
    }
}

TEST_F(StoredAnswerPoints, NotAnsweredRecordFollowsTheOmitRule)
{
    // A visited but untouched CheckBoxes question keeps its empty pattern and "Not Answered".
    for (bool omitCounts : {true, false}) {
        AttemptQuestion q = wholeQuestion("CheckBoxes", "0000000000", "0", false, "-1", omitCounts);
        // Needed because wholeQuestion sees a non-empty pattern and has set "Answered".
        q.setField(Q::status, QStringLiteral("Not Answered"));
        EXPECT_DOUBLE_EQ(points(q), omitCounts ? -1 : 0);
        // The omit rule comes before per-answer scoring: the result is still the incorrect points
        // or 0, not a sum over the answers.
        q.setFlag(Q::perAnswerScoring, true);
        EXPECT_DOUBLE_EQ(points(q), omitCounts ? -1 : 0);
        // Once answered, an empty pattern is a wrong answer.
        q.setField(Q::status, QStringLiteral("Answered"));
        // Back to whole scoring, where the incorrect points apply. The result is -1 in both
        // passes, since omitCounts has no say once the question is answered.
        q.setFlag(Q::perAnswerScoring, false);
        EXPECT_DOUBLE_EQ(points(q), -1);
    }
}

// A question scored per answer: the authored answers' points in authored order.
AttemptQuestion perAnswer(const char* type, int n, const char* key, const char* order, const QString& answer,
                          std::initializer_list<double> answerPoints)
{
    // The "x" makes the status "Answered"; the real answer replaces it below. The incorrect points
    // of -7 must not show in a per-answer result, so a row expecting 0 also proves that they are
    // left out.
    AttemptQuestion q = wholeQuestion(type, "x", "0", false, "-7");
    q.setField(Q::answerCount, QString::number(n));
    q.setField(Q::correctAnswer, QString::fromUtf8(key));
    q.setField(Q::answerOrder, QString::fromUtf8(order));
    q.setField(Q::takerAnswer, answer);
    q.setFlag(Q::perAnswerScoring, true);
    // Offset into the consecutive fields that begin at answerPoints1; the first value belongs to
    // authored answer 0, whatever the display order.
    int k = 0;
    for (double p : answerPoints)
        q.setNumber(Q::answerPoints1 + k++, p);
    return q;
}

TEST_F(StoredAnswerPoints, PerAnswerTable)
{
    const struct {
        const char* name;
        const char* type;
        // Limits what is scored. With n 2 and every box ticked, only 1 + 2 = 3 is earned and the 4
        // and 8 are left out; with n 0 nothing is earned although an answer is there.
        int n;
        // For Ordering the rank of each authored answer, for Matching a digit shared by the two
        // halves of a pair. A single choice earns its own points whether or not it is the key: "mc
        // shown third" picks authored 3 against key 2 and still gets 4.
        const char* key;
        // Digit p is the authored answer, counted from 0, shown at position p. With "2031" the
        // answer "2" means position 2, which shows authored 3, worth the fourth value, 4.
        const char* order;
        // Refers to display positions, not authored numbers. CheckBoxes has one tick per position,
        // filled up to ten places; X marks a place without an answer. An Ordering answer may be
        // shorter than n, and the missing places earn nothing: "10" still gets 1 + 2 = 3.
        const char* answer;
        std::initializer_list<double> pts;
        // Points add up over the answers and may be negative: ticking all four boxes gives 0.5 +
        // 0.5 + 0.5 - 1 = 0.5. A type that is not scored per answer gives 0, as does one spelled
        // in another case.
        double expected;
    } cases[] = {
        // The option shown first is authored answer 3.
        {"mc shown first", "Multiple Choice", 4, "2", "2031", "0", {1, 2, 3, 4}, 3},
        {"mc shown third", "Multiple Choice", 4, "2", "2031", "2", {1, 2, 3, 4}, 4},
        {"tf", "True / False", 2, "0", "10", "1", {5, -5}, 5},
        {"likert", "Likert", 3, "", "012", "2", {0, 1, 2}, 2},
        // Display order 3,1,2,0: authored 0,1,2 sit at positions 4,2,3.
        {"cb three right", "CheckBoxes", 4, "1110", "3120", "0111000000", {0.5, 0.5, 0.5, -1}, 1.5},
        {"cb all four", "CheckBoxes", 4, "1110", "3120", "1111000000", {0.5, 0.5, 0.5, -1}, 0.5},
        {"cb none", "CheckBoxes", 4, "1110", "3120", "0000000000", {0.5, 0.5, 0.5, -1}, 0},
        {"cb beyond n ignored", "CheckBoxes", 2, "11", "01", "1111111111", {1, 2, 4, 8}, 3},
        // Key ranks 0..3; order 1,0,3,2.
        {"ordering all right", "Ordering", 4, "0123", "1032", "1032XXXXXX", {1, 2, 4, 8}, 15},
        {"ordering two right", "Ordering", 4, "0123", "1032", "1023XXXXXX", {1, 2, 4, 8}, 3},
        {"ordering short answer", "Ordering", 4, "0123", "1032", "10", {1, 2, 4, 8}, 3},
        // Pairs: authored 0-1, 2-3, 4-5; left items' points 1, 2, 4; right items' never count.
        {"matching three pairs", "Matching", 6, "001122", "012345", "AABBCCXXXX", {1, 10, 2, 20, 4, 40}, 7},
        {"matching one left X", "Matching", 6, "001122", "012345", "XABBCCXXXX", {1, 10, 2, 20, 4, 40}, 6},
        {"matching wrong partner", "Matching", 6, "001122", "012345", "ABABCCXXXX", {1, 10, 2, 20, 4, 40}, 4},
        // Shown as 2,3,0,1,4,5: left positions show authored 2, 0, 4.
        {"matching shuffled", "Matching", 6, "001122", "230145", "AABBCCXXXX", {1, 10, 2, 20, 4, 40}, 7},
        {"short answer", "Short Answer", 1, "", "0", "Paris", {5}, 0},
        {"numeric", "Numeric", 1, "", "0", "5", {5}, 0},
        {"point and click", "Point and Click", 1, "", "0", "10,10", {5}, 0},
        {"essay", "Essay", 1, "", "0", "text", {5}, 0},
        {"unknown type", "multiple choice", 4, "2", "2031", "0", {1, 2, 3, 4}, 0},
        {"n zero", "Multiple Choice", 0, "2", "2031", "0", {1, 2, 3, 4}, 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(points(perAnswer(c.type, c.n, c.key, c.order, QString::fromUtf8(c.answer), c.pts)), c.expected)
            << c.name;
}

TEST_F(StoredAnswerPoints, FillInTheBlanksPerBlankCaseIgnored)
{
    const QString typed = QStringLiteral(
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 paris\\par {\\b\\fs28 ROME}\\par Berlin \\par}");
    // The order "0123" keeps blank k on authored answer k, so the k-th typed paragraph is compared
    // with the k-th answer field.
    AttemptQuestion q = perAnswer("Fill in the Blanks", 4, "", "0123", typed, {1, 2, 4, 8});
    q.setField(Q::answer1, QStringLiteral("Paris"));
    q.setField(Q::answer1 + 1, QStringLiteral("Rome"));
    q.setField(Q::answer1 + 2, QStringLiteral("Berlin"));   // typed with a blank after it
    q.setField(Q::answer1 + 3, QStringLiteral("Oslo"));     // no fourth paragraph
    // Paris 1 + Rome 2: case, bold and size do not matter. Berlin's 4 is lost to the trailing
    // blank, Oslo's 8 to the missing paragraph.
    EXPECT_DOUBLE_EQ(points(q), 3);
    q.setField(Q::answer1 + 3, QString());                  // an empty blank against an empty answer
    // The fourth blank now matches and adds its 8 to the 3.
    EXPECT_DOUBLE_EQ(points(q), 11);
}

TEST_F(StoredAnswerPoints, SameAnswerTextIgnoresFormattingNotCaseOrBlanks)
{
    // Same word as the plain "Paris" but with another font, size and weight, so plain text and RTF
    // are compared with each other.
    const QString boldTimes = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}}\\f0\\b\\fs28 Paris}");
    const struct {
        QString typed, expected;
        // Ignoring case does not trim: "Paris " differs from "Paris" either way. Two empty texts
        // are the same.
        bool ignoreCase, same;
    } cases[] = {
        {QStringLiteral("Paris"), QStringLiteral("paris"), false, false},
        {QStringLiteral("Paris"), QStringLiteral("paris"), true, true},
        {QStringLiteral("Paris"), boldTimes, false, true},
        {QStringLiteral("Paris "), QStringLiteral("Paris"), false, false},
        {QStringLiteral("Paris "), QStringLiteral("Paris"), true, false},
        {QString(), QString(), false, true},
        {QString(), QStringLiteral("x"), true, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rizode::sameAnswerText(c.typed, c.expected, c.ignoreCase, boxes), c.same)
            << c.typed.toStdString() << " / " << c.expected.toStdString();
}

TEST_F(StoredAnswerPoints, FromTheListsAndErrors)
{
    rizode::AttemptQuestionLists lists;
    // The section is created before records are added to it; items in it then count from 1.
    lists.ensureSection(2);
    lists.add(2, wholeQuestion("Multiple Choice", "1", "1", false));
    lists.add(2, wholeQuestion("Multiple Choice", "1", "0", false, "-2"));
    EXPECT_DOUBLE_EQ(rizode::scoreStoredAnswer(lists, 2, 1, boxes), 4);
    EXPECT_DOUBLE_EQ(rizode::scoreStoredAnswer(lists, 2, 2, boxes), -2);
    EXPECT_EQ(lists.item(2, 2).field(Q::fractionCorrect), QStringLiteral("0"));   // unchanged
    // Section 2 holds two items, so item 3 raises error 9 instead of scoring 0. Section 1 got no
    // items and gives the same error.
    EXPECT_EQ(errorNumber([&] { rizode::scoreStoredAnswer(lists, 2, 3, boxes); }), 9);
    EXPECT_EQ(errorNumber([&] { rizode::scoreStoredAnswer(lists, 1, 1, boxes); }), 9);

    AttemptQuestion bad = wholeQuestion("Multiple Choice", "1", "1", false);
    // Text that cannot be read as a flag raises error 13; it is not taken as false.
    bad.setField(Q::partialCredit, QStringLiteral("maybe"));
    EXPECT_EQ(errorNumber([&] { points(bad); }), 13);
    // Without a display order the picked position cannot be turned into an authored answer, and
    // that is an error, not 0 points.
    AttemptQuestion noOrder = perAnswer("Multiple Choice", 4, "2", "", QStringLiteral("0"), {1, 2, 3, 4});
    EXPECT_EQ(errorNumber([&] { points(noOrder); }), 13);
}

} // namespace
