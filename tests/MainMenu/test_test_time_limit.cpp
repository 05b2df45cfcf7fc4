// The time-limit and activation arithmetic of the test properties, without a window.
#include "MainMenu/TestTimeLimit.h"

#include <gtest/gtest.h>

using namespace TestTimeLimit;

TEST(TestTimeLimit, BoxesForAStoredLimit)
{
    struct Case {
        double seconds;
        const char* hours;
        const char* minutes;
    } cases[] = {
        {0, "0", "1"},        // no limit yet: one minute
        {-5, "0", "1"},
        {60, "0", "1"},
        {5400, "1", "30"},
        {3600, "1", "0"},
        {7199, "1", "60"},    // 59.98 minutes round up beside the whole hour
        {90, "0", "2"},       // 1.5 rounds to even
        {150, "0", "2"},      // 2.5 rounds to even
        {210, "0", "4"},      // 3.5 rounds to even
        {36000 + 45 * 60, "10", "45"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        const Boxes b = boxesFor(c.seconds);
        EXPECT_EQ(b.hours, QString::fromLatin1(c.hours));
        EXPECT_EQ(b.minutes, QString::fromLatin1(c.minutes));
    }
    EXPECT_EQ(shownSeconds(0), 60);
    EXPECT_EQ(shownSeconds(125), 125);
}

TEST(TestTimeLimit, ABoxChange)
{
    struct Case {
        const char* changed;
        const char* hours;
        const char* minutes;
        bool fixed;
        double seconds;
    } cases[] = {
        {"2", "2", "15", false, 2 * 3600 + 15 * 60},
        {"0", "0", "0", false, 0},
        {"x", "x", "15", true, 999},   // letters: the box becomes "0", seconds wait for that change
        {"", "", "15", true, 999},
        {"0", "0", "15", false, 15 * 60},
        {"1", "1", "x", false, 3600},  // the other box holding letters counts as 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.changed);
        const Change r = boxChanged(QString::fromLatin1(c.changed), QString::fromLatin1(c.hours), QString::fromLatin1(c.minutes), 999);
        EXPECT_EQ(r.fixed, c.fixed);
        if (c.fixed)
            EXPECT_EQ(r.fixedText, "0");
        EXPECT_EQ(r.seconds, c.seconds);
    }
    EXPECT_EQ(minutesOnLeave("0", "0"), "1");
    EXPECT_EQ(minutesOnLeave("1", "0"), "0");
    EXPECT_EQ(minutesOnLeave("0", "5"), "5");
}

TEST(TestTimeLimit, ToAgainstFrom)
{
    const QDateTime from = compose(QDate(2026, 3, 1), QTime(9, 30, 15, 400));
    EXPECT_EQ(from, QDateTime(QDate(2026, 3, 1), QTime(9, 30, 15)));   // whole seconds
    EXPECT_FALSE(toAfterFrom(from, from));
    EXPECT_TRUE(toAfterFrom(from, from.addSecs(1)));
    EXPECT_FALSE(toAfterFrom(from, from.addSecs(-1)));
    EXPECT_TRUE(toAfterFrom(from, compose(QDate(2026, 3, 2), QTime(0, 0))));
}
