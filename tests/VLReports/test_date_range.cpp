// The date-range list, the calendar's month and month stepping on fixed clocks, and
// the calendar's weeks in Sunday-first and Monday-first locales.
#include "VLReports/modDateRange.h"
#include "platform/VB.h"
#include "tests/support/FixedClock.h"

#include <gtest/gtest.h>

using namespace vlreports;

namespace {

class DateRanges : public ::testing::Test {
protected:
    void TearDown() override { vb::setClock(nullptr); }
    void at(int y, int m, int d) { vb::setClock(std::make_shared<vts::test::FixedClock>(QDateTime(QDate(y, m, d), QTime(14, 30, 15)))); }
    static QDateTime dt(int y, int m, int d, int h = 0, int mi = 0, int s = 0) { return QDateTime(QDate(y, m, d), QTime(h, mi, s)); }
};

TEST_F(DateRanges, EveryListItemOnFixedDays)
{
    const DateRange typed{dt(2009, 3, 4, 8), dt(2009, 3, 9, 9)};
    struct Case {
        QDate today;
        const char* item;
        QDate from, to;
    };
    const Case cases[] = {
        // A Wednesday in May.
        {{2010, 5, 12}, "Today", {2010, 5, 12}, {2010, 5, 12}},
        {{2010, 5, 12}, "This Week", {2010, 5, 9}, {2010, 5, 12}},
        {{2010, 5, 12}, "Last Week", {2010, 5, 2}, {2010, 5, 8}},
        {{2010, 5, 12}, "This Month", {2010, 5, 1}, {2010, 5, 12}},
        {{2010, 5, 12}, "Last Month", {2010, 4, 1}, {2010, 4, 30}},
        {{2010, 5, 12}, "This Year", {2010, 1, 1}, {2010, 5, 12}},
        {{2010, 5, 12}, "All", {2010, 5, 12}, {2010, 5, 12}},
        {{2010, 5, 12}, "Other", {2009, 3, 4}, {2009, 3, 9}},
        // A Sunday keeps its date; a Saturday.
        {{2010, 5, 9}, "This Week", {2010, 5, 9}, {2010, 5, 9}},
        {{2010, 5, 9}, "Last Week", {2010, 5, 2}, {2010, 5, 8}},
        {{2010, 5, 15}, "This Week", {2010, 5, 9}, {2010, 5, 15}},
        // January: last month is December of the year before; a leap year's February.
        {{2011, 1, 20}, "Last Month", {2010, 12, 1}, {2010, 12, 31}},
        {{2012, 3, 10}, "Last Month", {2012, 2, 1}, {2012, 2, 29}},
        {{2011, 1, 3}, "Last Week", {2010, 12, 26}, {2011, 1, 1}},
    };
    for (const Case& c : cases) {
        at(c.today.year(), c.today.month(), c.today.day());
        const DateRange r = applyDateRangeItem(QLatin1String(c.item), typed);
        EXPECT_EQ(r.from, QDateTime(c.from, QTime(0, 0))) << c.item << " " << qPrintable(c.today.toString());
        EXPECT_EQ(r.to, QDateTime(c.to, QTime(14, 30, 15))) << c.item << " " << qPrintable(c.today.toString());
    }
}

TEST_F(DateRanges, CalendarMonthFromEachRange)
{
    // The end inside the start's month goes to its last day; one in another month stays.
    EXPECT_EQ(calendarMonthRange({dt(2010, 5, 12), dt(2010, 5, 12, 14)}).from, dt(2010, 5, 1));
    EXPECT_EQ(calendarMonthRange({dt(2010, 5, 12), dt(2010, 5, 12, 14)}).to, dt(2010, 5, 31, 23, 59, 59));
    EXPECT_EQ(calendarMonthRange({dt(2012, 2, 3), dt(2012, 2, 4)}).to, dt(2012, 2, 29, 23, 59, 59));
    EXPECT_EQ(calendarMonthRange({dt(2010, 4, 20), dt(2010, 6, 2, 9)}).to, dt(2010, 6, 2, 23, 59, 59));
}

TEST_F(DateRanges, StepsAcrossMonthEndsAndYears)
{
    struct Case {
        DateRange from;
        int delta;
        QDateTime wantFrom, wantTo;
    };
    const Case cases[] = {
        // A whole month to the whole next and previous one.
        {{dt(2010, 1, 1), dt(2010, 1, 31, 23, 59, 59)}, 1, dt(2010, 2, 1), dt(2010, 2, 28, 23, 59, 59)},
        {{dt(2010, 2, 1), dt(2010, 2, 28, 23, 59, 59)}, 1, dt(2010, 3, 1), dt(2010, 3, 31, 23, 59, 59)},
        {{dt(2010, 3, 1), dt(2010, 3, 31, 23, 59, 59)}, -1, dt(2010, 2, 1), dt(2010, 2, 28, 23, 59, 59)},
        {{dt(2010, 12, 1), dt(2010, 12, 31, 23, 59, 59)}, 1, dt(2011, 1, 1), dt(2011, 1, 31, 23, 59, 59)},
        {{dt(2011, 1, 1), dt(2011, 1, 31, 23, 59, 59)}, -1, dt(2010, 12, 1), dt(2010, 12, 31, 23, 59, 59)},
        {{dt(2012, 1, 1), dt(2012, 1, 31, 23, 59, 59)}, 1, dt(2012, 2, 1), dt(2012, 2, 29, 23, 59, 59)},
        // A day the month lacks; an end in a later month stays in order.
        {{dt(2010, 1, 31), dt(2010, 1, 31, 5)}, 1, dt(2010, 2, 28), dt(2010, 2, 28, 23, 59, 59)},
        {{dt(2010, 1, 10), dt(2010, 3, 5)}, 1, dt(2010, 2, 10), dt(2010, 4, 5, 23, 59, 59)},
    };
    for (const Case& c : cases) {
        const DateRange r = stepCalendarMonth(c.from, c.delta);
        EXPECT_EQ(r.from, c.wantFrom) << qPrintable(c.from.from.toString());
        EXPECT_EQ(r.to, c.wantTo) << qPrintable(c.from.from.toString());
        EXPECT_LE(r.from, r.to);
    }
}

TEST_F(DateRanges, WeeksOfTheMonthInBothLocales)
{
    const QLocale sunday(QLocale::English, QLocale::UnitedStates), monday(QLocale::German, QLocale::Germany);
    ASSERT_EQ(sunday.firstDayOfWeek(), Qt::Sunday);
    ASSERT_EQ(monday.firstDayOfWeek(), Qt::Monday);
    // February 2009 starts on a Sunday: 4 weeks Sunday-first, 5 Monday-first.
    EXPECT_EQ(calendarWeeks(QDate(2009, 2, 14), sunday), 4);
    EXPECT_EQ(calendarWeeks(QDate(2009, 2, 14), monday), 5);
    // January 2010 starts on a Friday: 6 weeks Sunday-first, 5 Monday-first.
    EXPECT_EQ(calendarWeeks(QDate(2010, 1, 31), sunday), 6);
    EXPECT_EQ(calendarWeeks(QDate(2010, 1, 31), monday), 5);
    // May 2010 starts on a Saturday: 6 weeks either way.
    EXPECT_EQ(calendarWeeks(QDate(2010, 5, 1), monday), 6);
    // February 2010 starts on a Monday: 4 weeks Monday-first.
    EXPECT_EQ(calendarWeeks(QDate(2010, 2, 1), monday), 4);
    EXPECT_EQ(calendarColumn(QDate(2010, 5, 9), sunday), 0);
    EXPECT_EQ(calendarColumn(QDate(2010, 5, 9), monday), 6);
    EXPECT_EQ(calendarColumn(QDate(2010, 5, 10), monday), 0);
}

} // namespace
