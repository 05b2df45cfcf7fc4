// The Rizode's small shared routines.
#include "Rizode/modRizodeUtil.h"
#include "common/VLTest.h"
#include "platform/rtf/RichTextModel.h"

#include <gtest/gtest.h>

namespace {

// Checks the shared text routines against tables of input and expected result: a duration in
// words, a word count, the word for the kind of test, and the letters-and-digits check.
TEST(RizodeUtil, SecondsToWordsTable)
{
    // Negative values count as 0. Seconds are dropped when there are hours but no minutes, so 3601
    // gives "1 hour", while 7265 = 2 × 3600 + 60 + 5 keeps all three parts. Hours are not turned
    // into days. The space after a plural "minutes" at the end is part of the result.
    const struct {
        int32_t seconds;
        const char* words;
    } cases[] = {
        {45, "less than a minute... (45 s)"},
        {0, "less than a minute... (0 s)"},
        {-5, "less than a minute... (0 s)"},
        {60, "1 minute"},
        {61, "1 minute and 1 seconds"},
        {125, "2 minutes and 5 seconds"},
        {120, "2 minutes "},
        {3600, "1 hour"},
        {3601, "1 hour"},
        {3660, "1 hour and 1 minute"},
        {3720, "1 hour and 2 minutes "},
        {7265, "2 hours and 1 minute and 5 seconds"},
        {90061, "25 hours and 1 minute and 1 seconds"},
    };
    for (const auto& c : cases) {
        // Starts as false in each round, so a true afterwards was set by that call.
        bool flag = false;
        EXPECT_EQ(rizode::secondsToWords(c.seconds, flag), QString::fromUtf8(c.words)) << c.seconds;
        EXPECT_TRUE(flag);
    }
}

TEST(RizodeUtil, CountWordsTable)
{
    rtf::RichTextModel box;
    // An apostrophe stays inside a word, while a hyphen, a digit or an accented letter splits it:
    // "cafés bar" counts as caf, s and bar.
    const struct {
        const char* text;
        int32_t words;
    } cases[] = {
        {"It's a cat.", 3}, {"one-two", 2}, {"a b", 2}, {"x", 1}, {"", 0}, {"  ", 0},
        {"abc123def", 2},   {"caf\xc3\xa9s bar", 3}, {"line one\nline two", 4},
    };
    for (const auto& c : cases) {
        box.setText(QString::fromUtf8(c.text));
        EXPECT_EQ(rizode::countWords(box), c.words) << c.text;
    }
    // Formatting codes do not count as words, and the paragraph mark separates: bold, words, here.
    box.setTextRTF(QStringLiteral("{\\rtf1\\fs20 {\\b bold} words\\par here}"));
    EXPECT_EQ(rizode::countWords(box), 3);
}

TEST(RizodeUtil, KindWordAndLettersDigits)
{
    VLTest t;
    EXPECT_EQ(rizode::testKindWord(t), QStringLiteral("Test"));
    t.bIsSurvey = true;
    EXPECT_EQ(rizode::testKindWord(t), QStringLiteral("Survey"));
    // Just ASCII letters and digits pass, so ü is refused. An empty text passes.
    const struct {
        const char* text;
        bool ok;
    } cases[] = {{"abc123", true}, {"abc 123", false}, {"m\xc3\xbcller", false}, {"", true}, {"A-Z", false}, {"Z9", true}};
    for (const auto& c : cases)
        EXPECT_EQ(rizode::onlyLettersDigits(QString::fromUtf8(c.text)), c.ok) << c.text;
}

} // namespace
