// The section's bank string read and written per method (unreadable strings too),
// the figures of sections with one subject, none and several, and the lines, caps
// and totals of the randomization page.
#include "MainMenu/SectionBank.h"

#include <gtest/gtest.h>

using namespace SectionBank;

namespace {

using Picks = QList<QPair<int32_t, int>>;

// One bank string and the fields read() must return for it. The fields a method does not use stay
// 0 or empty, and picks holds the number pairs in the order of the string, so "5,12,2,15,0," gives
// {12, 2} and {15, 0}.
struct ReadCase {
    const char* bank;
    int method;
    bool include;
    int x, y;
    Picks picks;
};

TEST(SectionBankString, EachMethodIsReadUnreadableStringsIncluded)
{
    // Flag words are matched in any letter case. Methods 1 and 5 carry no flag, yet a readable
    // string of theirs gives include = true, so include tells "5," (readable, no pairs) from "5"
    // (unreadable). An unreadable string is dropped whole: "5,12,2,15" lacks its closing comma,
    // and even its first pair is not kept.
    const ReadCase cases[] = {
        {"", 0, false, 0, 0, {}},
        {"false", 0, false, 0, 0, {}},
        {"FALSE", 0, false, 0, 0, {}},
        {"False", 0, false, 0, 0, {}},
        {"1,7", 1, true, 7, 0, {}},
        {"2,true,4", 2, true, 4, 0, {}},
        {"2,TRUE,4", 2, true, 4, 0, {}},
        {"2,False,11", 2, false, 11, 0, {}},
        {"3,false,2", 3, false, 2, 0, {}},
        {"3,FaLsE,12", 3, false, 12, 0, {}},
        {"4,False,3,2", 4, false, 3, 2, {}},
        {"4,true,10,5", 4, true, 10, 5, {}},
        {"5,12,2,15,0,", 5, true, 0, 0, {{12, 2}, {15, 0}}},
        {"5,", 5, true, 0, 0, {}},
        // Unreadable: the method stays, the flag is false, nothing is counted.
        {"1,abc", 1, false, 0, 0, {}},
        {"1,", 1, false, 0, 0, {}},
        {"1,-3", 1, false, 0, 0, {}},
        {"1,2.5", 1, false, 0, 0, {}},
        {"1,5,7", 1, false, 0, 0, {}},
        {"2,true", 2, false, 0, 0, {}},
        {"3,yes,4", 3, false, 0, 0, {}},
        {"4,true,3", 4, false, 0, 0, {}},
        {"4,False,x,2", 4, false, 0, 0, {}},
        {"5,12,2,15", 5, false, 0, 0, {}},
        {"5,12,a,", 5, false, 0, 0, {}},
        {"5,12,", 5, false, 0, 0, {}},
        {"5", 5, false, 0, 0, {}},
        // No method of the page.
        {"9,1", 0, false, 0, 0, {}},
        {"0,4", 0, false, 0, 0, {}},
        {"x", 0, false, 0, 0, {}},
        {"true", 0, false, 0, 0, {}},
    };
    for (const ReadCase& c : cases) {
        const Choice r = read(QString::fromLatin1(c.bank));
        EXPECT_EQ(r.method, c.method) << c.bank;
        EXPECT_EQ(r.include, c.include) << c.bank;
        EXPECT_EQ(r.x, c.x) << c.bank;
        EXPECT_EQ(r.y, c.y) << c.bank;
        EXPECT_EQ(r.picks, c.picks) << c.bank;
    }
}

TEST(SectionBankString, EachMethodIsWrittenAndReadBack)
{
    // A choice and the string write() must make of it. Some choices fill fields their method does
    // not use, to show that these are left out: {1, true, 7, 3} gives "1,7" without the 3.
    struct WriteCase {
        Choice choice;
        const char* bank;
    };
    // Method 5 puts a comma after each number, the last one included, and read() depends on that
    // closing comma. With no pairs the string is still "5,", not "5", because the latter reads as
    // unreadable.
    const WriteCase cases[] = {
        {{0, true, 5, 5, {}}, "false"},
        {{1, true, 7, 3, {}}, "1,7"},
        {{2, true, 4, 0, {}}, "2,true,4"},
        {{2, false, 4, 0, {}}, "2,False,4"},
        {{3, false, 2, 0, {}}, "3,False,2"},
        {{4, false, 3, 2, {}}, "4,False,3,2"},
        {{4, true, 10, 5, {}}, "4,true,10,5"},
        {{5, false, 0, 0, {{12, 2}, {15, 0}}}, "5,12,2,15,0,"},
        {{5, false, 0, 0, {}}, "5,"},
    };
    for (const WriteCase& c : cases) {
        const QString written = write(c.choice);
        EXPECT_EQ(written, QString::fromLatin1(c.bank));
        const Choice back = read(written);
        // Beyond the method and the picks, a field is compared just where its method's string
        // carries it. Method 0 loses its x and y of 5, and method 5 goes in with include = false
        // but reads back as true, so comparing these would fail.
        EXPECT_EQ(back.method, c.choice.method) << c.bank;
        if (c.choice.method >= 1 && c.choice.method <= 4)
            EXPECT_EQ(back.x, c.choice.x) << c.bank;
        if (c.choice.method >= 2 && c.choice.method <= 4)
            EXPECT_EQ(back.include, c.choice.include) << c.bank;
        if (c.choice.method == 4)
            EXPECT_EQ(back.y, c.choice.y) << c.bank;
        EXPECT_EQ(back.picks, c.choice.picks) << c.bank;
    }
    EXPECT_EQ(flagText(true), QStringLiteral("true"));
    EXPECT_EQ(flagText(false), QStringLiteral("False"));
}

// counts and ids run in parallel, one entry per group, and id 0 marks the questions without a
// subject. G counts the groups, R those with a subject, and the "All" and "Subj" figures take the
// same two sets.
struct FigureCase {
    const char* what;
    int q;
    QList<int16_t> counts;
    QList<int32_t> ids;
    int G, R;
    bool hasNone;
    int minAll, minSubj, avgAll, avgSubj;
    IncludeLock lock;
};

TEST(SectionBankFigures, OneSubjectNoneAndSeveral)
{
    // In "two subjects and the rest" the averages are 20 / 3, rounded to 7, and (6 + 10) / 2 = 8.
    // A half goes to the even number, so 9 / 2 gives 4, not 5. Where there is no group to take a
    // minimum from, the result is one more than the question count: 6 gives 7, and 0 gives 1.
    const FigureCase cases[] = {
        {"one subject", 10, {10}, {7}, 1, 1, false, 10, 10, 10, 10, IncludeLock::Cleared},
        {"no subject at all", 6, {6}, {0}, 1, 0, true, 6, 7, 6, 0, IncludeLock::Checked},
        {"three subjects", 25, {8, 5, 12}, {3, 4, 9}, 3, 3, false, 5, 5, 8, 8, IncludeLock::Free},
        {"two subjects and the rest", 20, {4, 6, 10}, {0, 3, 4}, 3, 2, true, 4, 6, 7, 8, IncludeLock::Free},
        {"halves round to even", 9, {5, 4}, {3, 4}, 2, 2, false, 4, 4, 4, 4, IncludeLock::Free},
        {"no questions", 0, {}, {}, 0, 0, false, 1, 1, 0, 0, IncludeLock::Free},
    };
    for (const FigureCase& c : cases) {
        const Figures f = figures(c.q, c.counts, c.ids);
        EXPECT_EQ(f.Q, c.q) << c.what;
        EXPECT_EQ(f.G, c.G) << c.what;
        EXPECT_EQ(f.R, c.R) << c.what;
        EXPECT_EQ(f.hasNone, c.hasNone) << c.what;
        EXPECT_EQ(f.minAll, c.minAll) << c.what;
        EXPECT_EQ(f.minSubj, c.minSubj) << c.what;
        EXPECT_EQ(f.avgAll, c.avgAll) << c.what;
        EXPECT_EQ(f.avgSubj, c.avgSubj) << c.what;
        EXPECT_EQ(includeLock(f), c.lock) << c.what;
    }
}

TEST(SectionBankFigures, LinesCapsAndTotals)
{
    const Figures three = figures(25, {8, 5, 12}, {3, 4, 9});
    // Method 3 caps X at the smallest group; 5 questions from each of 3 subjects.
    EXPECT_EQ(xOnRefresh(3, true, 9, three), 5);
    EXPECT_EQ(xOnLeaving(3, true, 9, three), 5);
    EXPECT_EQ(total(3, true, 5, 0, 0, three), 15);
    EXPECT_EQ(line1(3, true, three), QStringLiteral(" questions from each of 3 subjects"));

    const Figures one = figures(10, {10}, {7});
    EXPECT_EQ(line1(2, false, one), QStringLiteral(" subjects out of 1 subjects"));
    EXPECT_EQ(xOnRefresh(2, false, 4, one), 1);
    EXPECT_EQ(line1(1, false, one), QStringLiteral(" questions out of 10 questions"));
    EXPECT_EQ(xOnLeaving(1, false, 50, one), 10);
    EXPECT_EQ(xOnRefresh(1, false, 50, one), 50);   // only leaving the box lowers method 1

    // The no-subject group counts with the box checked only.
    const Figures mixed = figures(20, {4, 6, 10}, {0, 3, 4});
    EXPECT_EQ(line1(4, true, mixed), QStringLiteral(" subjects out of 3 subjects"));
    EXPECT_EQ(line2(4, true, mixed), QStringLiteral(" questions out of 4 questions"));
    EXPECT_EQ(line1(4, false, mixed), QStringLiteral(" subjects out of 2 subjects"));
    EXPECT_EQ(line2(4, false, mixed), QStringLiteral(" questions out of 6 questions"));
    // The cap for X is the number of counted groups, 2 without and 3 with the no-subject group.
    // The cap for Y is the smallest counted group, 6 or 4, so a typed 9 comes down in all four
    // calls.
    EXPECT_EQ(xOnLeaving(4, false, 9, mixed), 2);
    EXPECT_EQ(xOnLeaving(4, true, 9, mixed), 3);
    EXPECT_EQ(yOnLeaving(true, 9, mixed), 4);
    EXPECT_EQ(yOnLeaving(false, 9, mixed), 6);
    EXPECT_EQ(xOnLeaving(2, false, 3, mixed), 2);
    EXPECT_EQ(xOnLeaving(2, true, 3, mixed), 3);
    EXPECT_EQ(total(2, true, 2, 0, 0, mixed), 14);    // 2 × avgAll 7
    EXPECT_EQ(total(2, false, 2, 0, 0, mixed), 16);   // 2 × avgSubj 8
    // Method 3 gives 3 questions from each of 2 subjects, method 4 gives 3 questions from each of
    // 2 chosen subjects, both 6. Method 0 gives all 20, method 1 gives X itself, and method 5
    // takes the sum passed in.
    EXPECT_EQ(total(3, false, 3, 0, 0, mixed), 6);
    EXPECT_EQ(total(4, false, 2, 3, 0, mixed), 6);
    EXPECT_EQ(total(0, false, 2, 3, 0, mixed), 20);
    EXPECT_EQ(total(1, false, 2, 3, 0, mixed), 2);
    EXPECT_EQ(total(5, false, 2, 3, 11, mixed), 11);
    EXPECT_EQ(line1(0, true, mixed), QString());
    EXPECT_EQ(line1(5, true, mixed), QString());
    EXPECT_EQ(line2(3, true, mixed), QString());

    // Method 2 multiplies by a rounded average, and its line says "at least" where method 4 states
    // a plain number. The spacing after the colon differs too, with two blanks before "at least".
    EXPECT_EQ(totalLine(2, 14), QStringLiteral("Total Questions to be given:  at least 14"));
    EXPECT_EQ(totalLine(4, 6), QStringLiteral("Total Questions to be given: 6"));
}

TEST(SectionBankFigures, TypedCounts)
{
    struct C {
        const char* text;
        bool number;
        int value;
    };
    const C cases[] = {{"12", true, 12}, {" 7 ", true, 7}, {"0", true, 0}, {"", false, 0}, {"-3", false, 0},
                       {"2.5", false, 0}, {"1e2", false, 0}, {"abc", false, 0}, {"\xef\xbc\x91", false, 0}};
    for (const C& c : cases) {
        // The flag starts as the opposite of the expected value, so the check fails unless
        // typedCount sets it in both the accepted and the refused case.
        bool number = !c.number;
        EXPECT_EQ(typedCount(QString::fromUtf8(c.text), &number), c.value) << c.text;
        EXPECT_EQ(number, c.number) << c.text;
    }
}

} // namespace
