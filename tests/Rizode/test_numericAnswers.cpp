// Typed fractions and answer ranges of numeric questions.
#include "Rizode/modQUtil.h"
#include "common/modRTF.h"
#include "platform/VB.h"
#include "platform/rtf/RichTextModel.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

using namespace rizode;

// Follows a typed numeric answer to its score: fraction text becomes decimal text, that text
// becomes a number, and the number is held against a range read from the stored answer. Text that
// cannot be worked out is passed on by the fraction step and refused by the number step. Tables
// feed the steps; tests that change the default locale put the old one back.
struct FractionCase {
    const char* typed;
    const char* result;   // the text evalFraction gives back
};

TEST(NumericAnswer, EvalFractionTable)
{
    const FractionCase cases[] = {
        {"3/4", "0.75"},
        {"1 1/2", "1.5"},
        {"-1 1/2", "-1.5"},
        {"- 1 1/2", "-1.5"},
        {"- 1/2", "-0.5"},
        {"+ 1/2", "0.5"},
        {" 3 / 4 ", "0.75"},
        {"2.5", "2.5"},                   // no slash: unchanged
        {"1 1/x", "1 1/x"},               // not numeric: unchanged
        {"1.5/2", "0.75"},                // parts are not rounded to whole numbers
        {"2.5/5", "0.5"},
        {"1/3", "0.333333333333333"},
        {"40000/2", "20000"},             // beyond 16 bits
        {"1/0", "1/0"},                   // zero denominator: not a number
        {"1 1/0", "1 1/0"},
        {"- 1 1/0", "-1 1"},              // the sign joined, the fraction dropped: not a number
        {"-0 1/2", "-0.5"},               // the sign comes from the text
        {"1/300000", "3.33333333333333E-6"},
        {"a/b", "a/b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(modQUtil::evalFraction(QString::fromUtf8(c.typed)), QString::fromUtf8(c.result)) << c.typed;
    // Text that evalFraction cannot work out keeps its slash, so it is the number test that
    // refuses it.
    EXPECT_FALSE(modQUtil::isNumeric(modQUtil::evalFraction(QStringLiteral("1 1/x"))));
    EXPECT_FALSE(modQUtil::isNumeric(modQUtil::evalFraction(QStringLiteral("1/0"))));
    double v = 0;
    // The quotient travels as text, so what is read back is the fifteen-digit value, not the
    // double nearest to 1/300000.
    ASSERT_TRUE(modQUtil::readNumber(modQUtil::evalFraction(QStringLiteral("1/300000")), &v));
    EXPECT_DOUBLE_EQ(v, 3.33333333333333e-6);   // fifteen significant digits
}

TEST(NumericAnswer, NumberTest)
{
    // A default-constructed QLocale copies the current default, which is process-wide and has to
    // be put back for later tests.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const struct {
        const char* text;
        bool numeric;
        double value;
    } cases[] = {
        {"5", true, 5},         {" -2.5 ", true, -2.5}, {"+.5", true, 0.5}, {"5.", true, 5},
        {"", false, 0},         {"-", false, 0},        {".", false, 0},    {"1.2.3", false, 0},
        {"(5)", false, 0},      {"1,000", false, 0},    {"&H10", false, 0}, {"1 2", false, 0},
        {"1e3", true, 1000},    {"1e", false, 0},       {"- 5", false, 0},
    };
    for (const auto& c : cases) {
        // No case expects -99, so a reader that reports success without storing a value fails the
        // comparison below.
        double v = -99;
        EXPECT_EQ(modQUtil::readNumber(QString::fromUtf8(c.text), &v), c.numeric) << c.text;
        if (c.numeric) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        }
    }
    QLocale::setDefault(before);
}

TEST(NumericAnswer, LocaleSeparatorAndPointBothRead)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    double a = 0, b = 0;
    // The calls run under the changed locale and only their results are kept; the checks wait
    // until the old locale is back.
    const bool comma = modQUtil::readNumber(QStringLiteral("1,5"), &a);
    const bool point = modQUtil::readNumber(QStringLiteral("1.5"), &b);
    // evalFraction writes a point even where the locale has a decimal comma.
    const QString half = modQUtil::evalFraction(QStringLiteral("1/2"));
    const bool twoSeparators = modQUtil::isNumeric(QStringLiteral("1,5.2"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // The text that read as 1.5 in German is refused here: the comma is judged by the default
    // locale at the moment of the call.
    const bool commaInEnglish = modQUtil::isNumeric(QStringLiteral("1,5"));
    QLocale::setDefault(before);
    EXPECT_TRUE(comma);
    EXPECT_DOUBLE_EQ(a, 1.5);
    EXPECT_TRUE(point);
    EXPECT_DOUBLE_EQ(b, 1.5);
    EXPECT_EQ(half, QStringLiteral("0.5"));
    EXPECT_FALSE(twoSeparators);
    EXPECT_FALSE(commaInEnglish);
}

// Whether the answer text accepts the typed text, as numeric scoring tests it.
bool accepts(const QString& answerText, const QString& typed, rtf::RichTextModel& box)
{
    double v = 0, low = 0, high = 0;
    bool li = false, hi = false;
    // Typed 5/8 becomes 0.625 before any range is looked at.
    if (!modQUtil::readNumber(modQUtil::evalFraction(typed), &v))
        return false;
    // answerRange has to run first, since it fills the bounds and flags that inRange reads; an
    // answer it cannot read accepts nothing.
    return modQUtil::answerRange(answerText, low, high, li, hi, box) && modQUtil::inRange(v, low, high, li, hi);
}

// A single number is a range with equal ends: [5] holds 5, while (5) shuts out both ends and holds
// nothing. An end without a bracket counts as inclusive, as 1:2 and [5 show. Fractions are worked
// out at the ends of a range but not in a bare answer, and there is no tolerance: 0.3333 refuses
// 0.333333333333333.
TEST(NumericAnswer, AnswerRangeTable)
{
    rtf::RichTextModel box;
    const struct {
        const char* answer;
        const char* typed;
        bool accepted;
    } cases[] = {
        {"5", "5", true},           {"[5]", "5", true},           {"(5)", "5", false},
        {"[1:2)", "1", true},       {"[1:2)", "1.9", true},       {"[1:2)", "2", false},
        {"(1:2]", "2", true},       {"(1:2]", "1", false},        {"1:2", "1", true},
        {"1:2", "2", true},         {"[1/2:3/4]", "0.6", true},   {"[1/2:3/4]", "5/8", true},
        {"1/2", "0.5", false},      {"[5:3]", "4", false},        {"[1:]", "5", false},
        {"[:5]", "1", false},       {"[ 1 : 2 ]", "1.5", true},   {"[1/3:1/3]", "1/3", true},
        {"0.3333", "1/3", false},   {"[1:2)", "1 1/2", true},     {"2.5", "2 1/2", true},
        {"", "0", false},           {"[", "0", false},            {"[]", "0", false},
        {"[1/0:2]", "1", false},    {"[5", "5", true},            {"5)", "5", false},
        {"[-1 1/2:-1/2]", "-1", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(accepts(QString::fromUtf8(c.answer), QString::fromUtf8(c.typed), box), c.accepted)
            << c.answer << " / " << c.typed;
}

TEST(NumericAnswer, RangeFlagsAndRichText)
{
    rtf::RichTextModel box;
    double low = 0, high = 0;
    bool li = false, hi = false;
    ASSERT_TRUE(modQUtil::answerRange(QStringLiteral("(1:2]"), low, high, li, hi, box));
    EXPECT_EQ(low, 1);
    EXPECT_EQ(high, 2);
    EXPECT_FALSE(li);
    EXPECT_TRUE(hi);
    // An answer written in the editor's rich text reads by its plain text.
    ASSERT_TRUE(modQUtil::answerRange(modRTF::TextToRTF(QStringLiteral(" [0.5:2.5) "), 12), low, high, li, hi, box));
    // The variables were passed again without a reset, and this range has the opposite flags, so
    // values left over from (1:2] would fail.
    EXPECT_EQ(low, 0.5);
    EXPECT_EQ(high, 2.5);
    EXPECT_TRUE(li);
    EXPECT_FALSE(hi);
}

} // namespace
