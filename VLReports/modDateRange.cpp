/*
 * Turns an item of the date-range list into a from/to pair and works out the calendar's month
 * range and layout. The functions keep no state: each gets the current range or a date and returns
 * a new value. Entering the calendar and stepping by months both end in carryToMonthEnd, so the
 * calendar's range closes at 23:59:59. The weeks of the list items start on Sunday, while the
 * calendar's columns follow the locale.
 */
#include "VLReports/modDateRange.h"

#include "platform/VB.h"

namespace vlreports {

namespace {

const QTime kEndOfDay(23, 59, 59);

// Sunday of the date's week (a Sunday keeps its date).
QDate sundayOf(const QDate& d) { return d.addDays(-(d.dayOfWeek() % 7)); }

// The end moves on to the last day of the start's month while it lies in it.
QDateTime carryToMonthEnd(const QDateTime& from, QDateTime to)
{
    // Tests the following day, so the loop stops on the month's last day: from 1 February with to
    // at 10 February 2023 ends on the 28th.
    while (to.date().addDays(1).month() == from.date().month() && to.date().addDays(1).year() == from.date().year())
        to = to.addDays(1);
    // Set even when the end lies in a later month and no day was added.
    to.setTime(kEndOfDay);
    return to;
}

} // namespace

DateRange applyDateRangeItem(const QString& item, const DateRange& current)
{
    const QDate t = vb::Today();
    DateRange r = current;
    // "Other" keeps the picked dates; their times are still replaced below. "Today", "All" and
    // unknown items stay at today for both ends.
    if (item != QLatin1String("Other")) {
        r.from = QDateTime(t, QTime(0, 0));
        r.to = QDateTime(t, QTime(0, 0));
    }
    QDate from = r.from.date(), to = r.to.date();
    if (item == QLatin1String("This Week")) {
        from = sundayOf(t);
    } else if (item == QLatin1String("Last Week")) {
        from = sundayOf(t.addDays(-7));
        to = from.addDays(6);
    } else if (item == QLatin1String("This Month")) {
        from = QDate(t.year(), t.month(), 1);
    } else if (item == QLatin1String("Last Month")) {
        from = QDate(t.year(), t.month(), 1).addMonths(-1);
        // Going back by the day number lands on day 0, the previous month's last day: 31 March
        // minus 31 days is the end of February.
        to = t.addDays(-t.day());
    } else if (item == QLatin1String("This Year")) {
        from = QDate(t.year(), 1, 1);
    }
    const QTime now = vb::Now().time();
    r.from = QDateTime(from, QTime(0, 0));
    r.to = QDateTime(to, QTime(now.hour(), now.minute(), now.second()));
    return r;
}

DateRange calendarMonthRange(const DateRange& current)
{
    DateRange r;
    const QDate f = current.from.date();
    r.from = QDateTime(QDate(f.year(), f.month(), 1), current.from.time());
    r.to = carryToMonthEnd(r.from, current.to);
    return r;
}

DateRange stepCalendarMonth(const DateRange& current, int delta)
{
    DateRange r;
    // QDate::addMonths clamps the day to the target month's length.
    r.from = QDateTime(current.from.date().addMonths(delta), current.from.time());
    r.to = QDateTime(current.to.date().addMonths(delta), current.to.time());
    // Needed because clamping only shortens: 28 February moved by one month is 28 March, and this
    // carries it on to the 31st.
    r.to = carryToMonthEnd(r.from, r.to);
    return r;
}

int calendarColumn(const QDate& date, const QLocale& locale)
{
    const int first = int(locale.firstDayOfWeek());   // 1 Monday .. 7 Sunday
    // The added 7 keeps the remainder from going negative: with Sunday first, Monday gives (1 - 7
    // + 7) % 7 = 1.
    return (date.dayOfWeek() - first + 7) % 7;
}

int calendarWeeks(const QDate& anyDay, const QLocale& locale)
{
    const QDate first(anyDay.year(), anyDay.month(), 1);
    // Adding 6 rounds up to whole weeks: day 1 in column 6 and 31 days give 43 / 7 = 6 rows,
    // column 0 and 28 days give 34 / 7 = 4.
    return (calendarColumn(first, locale) + first.daysInMonth() + 6) / 7;
}

} // namespace vlreports
