// The fraction correct of each question type's recorded answer.
#include "Rizode/AttemptQuestion.h"
#include "Rizode/modScoring.h"
#include "platform/rtf/RichTextModel.h"
#include "tests/support/ErrorNumber.h"

#include <gtest/gtest.h>

namespace {

using Q = rizode::AttemptQuestion;
using vts::test::errorNumber;

// Bold 14-point Times, since \fs counts half points; it differs from a plain "Paris" in formatting
// only.
const char* kBoldTimesParis = "{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}}\\f0\\b\\fs28 Paris}";
// A letter followed by the corners as x,y pairs: (1500,600), (3000,600), (3000,1800) and
// (1500,1800), with a comma after the last number too.
const char* kRect = "R1500,600,3000,600,3000,1800,1500,1800,";

// One question with its recorded answer and the fraction expected for it. n is the answer count,
// order the sequence in which the answers were shown, and texts fill answer1 onwards.
struct Case {
    const char* name;
    const char* type;
    int n;
    const char* key;
    const char* order;
    const char* answer;
    std::initializer_list<const char*> texts;
    float fraction;
};

class AnswerScoring : public ::testing::Test {
protected:
    rtf::RichTextModel box1, box2;
    rizode::WorkBoxes boxes{box1, box2};

    // Builds the question from the case, scores it and checks on the way that scoring left it
    // alone.
    float score(const Case& c, rizode::ScreenScale scale = {})
    {
        Q q;
        q.setField(Q::questionType, QString::fromUtf8(c.type));
        q.setField(Q::answerCount, QString::number(c.n));
        q.setField(Q::correctAnswer, QString::fromUtf8(c.key));
        q.setField(Q::answerOrder, QString::fromUtf8(c.order));
        q.setField(Q::takerAnswer, QString::fromUtf8(c.answer));
        int i = 0;
        // Relies on the answer fields having consecutive numbers from answer1 on.
        for (const char* t : c.texts)
            q.setField(Q::answer1 + i++, QString::fromUtf8(t));
        // Scoring gets the question itself, so a copy is kept and every field, numbered from 1 to
        // FieldCount, is compared afterwards. A scorer that tidied up the taker's answer in place
        // would fail here.
        const Q before = q;
        const float f = rizode::scoreAnswer(q, boxes, scale);
        for (int n = 1; n <= Q::FieldCount; ++n)
            EXPECT_EQ(q.field(n), before.field(n)) << c.name << " changed field " << n;
        return f;
    }

    void run(std::initializer_list<Case> cases)
    {
        for (const Case& c : cases)
            EXPECT_FLOAT_EQ(score(c), c.fraction) << c.name;
    }
};

// A Likert question has no right answer, so any choice earns 1, but an empty answer or an answer
// count of 0 gives 0. Essays also give 0 here, and so does "True/False", which without its blanks
// is not a known type.
TEST_F(AnswerScoring, EmptyAnswersAndNoAnswers)
{
    run({
        {"likert empty", "Likert", 3, "", "012", "", {}, 0},
        {"likert n 0", "Likert", 0, "", "", "1", {}, 0},
        {"mc empty", "Multiple Choice", 4, "3", "2031", "", {}, 0},
        {"numeric n 0", "Numeric", 0, "", "", "5", {"5"}, 0},
        {"essay", "Essay", 1, "", "0", "{\\rtf1 My essay}", {}, 0},
        {"likert", "Likert", 3, "", "012", "2", {}, 1},
        {"unknown", "True/False", 2, "1", "01", "1", {}, 0},
    });
}

// A choice is a position on the screen and is turned back through order before it meets the key:
// with order "2031", position 2 holds answer 3, which matches key "3", while position 0 holds
// answer 2. The check box figures fit right ticks, less the ticks beyond the key's number, divided
// by that number. For key "1100", "1010" gives 1/2, "1110" gives (2-1)/2 and "1111" gives (2-2)/2.
TEST_F(AnswerScoring, ChoicesAndCheckBoxes)
{
    run({
        {"mc chosen right", "Multiple Choice", 4, "3", "2031", "2", {}, 1},
        {"mc chosen wrong", "Multiple Choice", 4, "3", "2031", "0", {}, 0},
        {"tf", "True / False", 2, "1", "01", "1", {}, 1},
        {"cb one right one wrong", "CheckBoxes", 4, "1100", "0123", "1010000000", {}, 0.5},
        {"cb two right one wrong", "CheckBoxes", 4, "1100", "0123", "1110000000", {}, 0.5},
        {"cb all four", "CheckBoxes", 4, "1100", "0123", "1111000000", {}, 0},
        {"cb one wrong only", "CheckBoxes", 4, "1100", "0123", "0010000000", {}, 0},
        {"cb both right", "CheckBoxes", 4, "1100", "0123", "1100000000", {}, 1},
        {"cb shuffled", "CheckBoxes", 4, "1100", "3210", "0011000000", {}, 1},
        {"cb one of two", "CheckBoxes", 4, "1100", "3210", "0001000000", {}, 0.5},
        {"cb beyond n ignored", "CheckBoxes", 2, "11", "01", "1111111111", {}, 1},
        {"cb no key, none ticked", "CheckBoxes", 4, "0000", "0123", "0000000000", {}, 1},
        {"cb no key, one ticked", "CheckBoxes", 4, "0000", "0123", "0100000000", {}, 0},
    });
}

// Short Answer accepts a match with any of its first n texts and minds case and blanks, but not
// formatting. Fill in the Blanks compares paragraph by paragraph and gives a share of n; it
// ignores case but still minds a trailing blank. A missing paragraph reads as empty, so it is
// wrong against "Oslo" and right against an empty text.
TEST_F(AnswerScoring, TypedTextsAndBlanks)
{
    run({
        {"sa case matters", "Short Answer", 1, "", "0", "Paris", {"paris"}, 0},
        {"sa formatting does not", "Short Answer", 1, "", "0", "Paris", {kBoldTimesParis}, 1},
        {"sa blank counts", "Short Answer", 1, "", "0", "Paris ", {"Paris"}, 0},
        {"sa second text", "Short Answer", 2, "", "01", "{\\rtf1\\fs20 Lutetia}", {"Paris", "Lutetia"}, 1},
        {"sa beyond n", "Short Answer", 1, "", "01", "Lutetia", {"Paris", "Lutetia"}, 0},
        {"fitb case ignored", "Fill in the Blanks", 2, "", "01", "{\\rtf1\\fs20 paris\\par ROME}", {"Paris", "Rome"}, 1},
        {"fitb blank after", "Fill in the Blanks", 2, "", "01", "{\\rtf1\\fs20 paris\\par Rome }", {"Paris", "Rome"}, 0.5},
        {"fitb missing paragraph", "Fill in the Blanks", 3, "", "012", "{\\rtf1\\fs20 paris\\par Rome}", {"Paris", "Rome", "Oslo"}, 2.0f / 3},
        {"fitb missing, empty text", "Fill in the Blanks", 3, "", "012", "{\\rtf1\\fs20 paris\\par Rome}", {"Paris", "Rome", ""}, 1},
    });
}

// In Ordering each position counts alone: "1023" against "1032" agrees in the first two of four,
// so 0.5. In Matching only pairs count, and the letters are mere labels: with order "230145" the
// pair A sits on two answers of key 1 and is right. "ABABCC" joins answers of different keys under
// A and B, leaving one pair of three.
TEST_F(AnswerScoring, OrderingAndMatching)
{
    run({
        {"ordering all right", "Ordering", 4, "0123", "1032", "1032XXXXXX", {}, 1},
        {"ordering half", "Ordering", 4, "0123", "1032", "1023XXXXXX", {}, 0.5},
        {"ordering untouched", "Ordering", 4, "0123", "1032", "XXXXXXXXXX", {}, 0},
        {"matching all", "Matching", 6, "001122", "012345", "AABBCCXXXX", {}, 1},
        {"matching shuffled", "Matching", 6, "001122", "230145", "AABBCCXXXX", {}, 1},
        {"matching one X", "Matching", 6, "001122", "012345", "XABBCCXXXX", {}, 2.0f / 3},
        {"matching wrong partner", "Matching", 6, "001122", "012345", "ABABCCXXXX", {}, 1.0f / 3},
        {"matching none", "Matching", 6, "001122", "012345", "XXXXXXXXXX", {}, 0},
    });
}

// Square brackets include the bound and round ones do not, so "[1:2)" takes 1 1/2 but not 2. Mixed
// numbers and fractions are worked out before comparing, and any of the n answers may match. Text
// that is no number, and 1/0, score 0 without raising an error, however wide the range.
TEST_F(AnswerScoring, NumericAnswers)
{
    run({
        {"range with a mixed number", "Numeric", 1, "", "0", "1 1/2", {"[1:2)"}, 1},
        {"range open end", "Numeric", 1, "", "0", "2", {"[1:2)"}, 0},
        {"exact against a mixed number", "Numeric", 1, "", "0", "2 1/2", {"2.5"}, 1},
        {"typed in rich text", "Numeric", 1, "", "0", "{\\rtf1\\fs20  3/4 }", {"0.75"}, 1},
        {"second answer", "Numeric", 2, "", "01", "7", {"[1:2]", "(6:8)"}, 1},
        {"not a number", "Numeric", 1, "", "0", "seven", {"[1:9]"}, 0},
        {"zero denominator", "Numeric", 1, "", "0", "1/0", {"[-1000000:1000000]"}, 0},
        {"empty answer text", "Numeric", 1, "", "0", "5", {""}, 0},
    });
}

// A click need not lie on the border to miss: at the default scale x 2993 is already outside a
// region that ends at 3000, while 2992 is inside. A hit in any of the n regions is enough, and a
// region with an unknown letter is passed over without an error.
TEST_F(AnswerScoring, PointAndClick)
{
    run({
        {"inside", "Point and Click", 1, "", "0", "2000,1000", {kRect}, 1},
        {"on the right border", "Point and Click", 1, "", "0", "2993,1000", {kRect}, 0},
        {"just inside the border", "Point and Click", 1, "", "0", "2992,1799", {kRect}, 1},
        {"second region", "Point and Click", 2, "", "01", "100,100", {kRect, "C0,0,300,0,300,300,0,300,"}, 1},
        {"stale letter hits nothing", "Point and Click", 1, "", "0", "2000,1000", {"X1500,600,3000,600,3000,1800,1500,1800,"}, 0},
    });
    // Another screen scale moves the borders.
    const Case c{"scaled", "Point and Click", 1, "", "0", "2993,1000", {kRect}, 1};
    // The click that missed above now hits: at a scale of 12, 2993 is about 249.4 and the border
    // 3000 is 250. The question has no key and no order set, as this type is scored without them.
    EXPECT_FLOAT_EQ(rizode::scoreAnswer([&] {
        Q q;
        q.setField(Q::questionType, QString::fromUtf8(c.type));
        q.setField(Q::answerCount, QStringLiteral("1"));
        q.setField(Q::takerAnswer, QString::fromUtf8(c.answer));
        q.setField(Q::answer1, QString::fromUtf8(kRect));
        return q;
    }(), boxes, {12, 12}), 1.0f);
}

// The scorer does not turn malformed data into a score of 0; the error goes up to the caller with
// its Visual Basic number: 5 for an invalid argument, 13 for a type mismatch, 9 for a subscript
// out of range.
TEST_F(AnswerScoring, ErrorsReachTheCaller)
{
    // The region has one point only.
    EXPECT_EQ(errorNumber([&] { score({"broken region", "Point and Click", 1, "", "0", "5,5", {"R1,2"}, 0}); }), 5);
    // An order that is empty while there are two answers leaves nothing to convert to a number.
    EXPECT_EQ(errorNumber([&] { score({"no order", "Ordering", 2, "01", "", "01", {}, 0}); }), 13);
    EXPECT_EQ(errorNumber([&] { score({"mc not a number", "Multiple Choice", 2, "1", "01", "x", {}, 0}); }), 13);
    rizode::AttemptQuestionLists lists;
    // Only the section is made, without questions, so asking for question 1 is out of range.
    lists.ensureSection(1);
    EXPECT_EQ(errorNumber([&] { rizode::scoreAnswer(lists, 1, 1, boxes); }), 9);
}

TEST_F(AnswerScoring, NormaliseRichTextResetsTheFormatting)
{
    box1.setTextRTF(QString::fromUtf8(kBoldTimesParis));
    // The result is the length of the text, 5 for "Paris".
    EXPECT_EQ(rizode::normaliseRichText(box1), 5);
    // The Sel properties describe the selection, so the whole text is selected before they are
    // read; a mix of formats would show up there too.
    box1.select(0, 5);
    EXPECT_EQ(box1.SelBold().toBool(), false);
    EXPECT_EQ(box1.SelFontName().toString(), QStringLiteral("Arial"));
    EXPECT_EQ(box1.SelFontSize().toDouble(), 10.0);
    EXPECT_EQ(box1.Text(), QStringLiteral("Paris"));
}

} // namespace
