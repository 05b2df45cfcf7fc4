#pragma once
// The date range of the details grid: the items of the date-range list, the
// calendar's whole month, month stepping and the calendar's weeks. Today and the
// time of day come from the runtime's clock.
#include <QDateTime>
#include <QLocale>
#include <QString>

namespace vlreports {

struct DateRange {
    QDateTime from;
    QDateTime to;
};

// The pickers after choosing an item of the list ("Today" .. "All", "Other").
DateRange applyDateRangeItem(const QString& item, const DateRange& current);

// The range the calendar shows on entering it: from day 1 of the "from" month; a
// "to" date inside that month carried to its last day, 23:59:59.
DateRange calendarMonthRange(const DateRange& current);

// Both dates moved by delta months (a day the month lacks becomes its last day);
// the end carried to the end of the start's month when it lies in it.
DateRange stepCalendarMonth(const DateRange& current, int delta);

// The calendar's column of a date: 0 is the locale's first day of the week.
int calendarColumn(const QDate& date, const QLocale& locale = QLocale());
// The number of week rows of the month of the date (4 to 6).
int calendarWeeks(const QDate& anyDay, const QLocale& locale = QLocale());

} // namespace vlreports
