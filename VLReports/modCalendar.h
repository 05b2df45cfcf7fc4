#pragma once
// The calendar view's statements and day texts: the one statement per report of a
// node key, and per day of the month drawn the counts, the short lines of the day's
// cell and the full lines the hover box shows.
#include "VLReports/modReportKeys.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <array>

namespace platform::db {
class Recordset;
}

namespace vlreports {

// The calendar statement for a node key, empty when the node has none. Ids of the
// key that are not whole numbers build no statement.
QString buildCalendarStatement(const QString& nodeKey, const StatementInputs& in);

// The report key the calendar fill goes by: "mniUsersGroup" for folders.
QString calendarReportKey(const QString& nodeKey);

// The date column that places a record of the report's statement; empty for a
// report without calendar texts.
QString calendarDateColumn(const QString& reportKey);

// One record of a calendar statement, as the fill reads it.
struct CalendarRecord {
    QVariant date;   // the placing date; Null skips the record
    QString classCode;
    QString testName;
    QVariant last;
    QVariant first;
    bool enrolment = false;   // activity reports: score -1
};
// The records of a calendar result from the current one to the end.
QList<CalendarRecord> readCalendarRecords(platform::db::Recordset& rs, const QString& reportKey);

// The display name: the last name (empty when Null), then a blank and the first
// name when that is not Null.
QString calendarUserName(const QVariant& last, const QVariant& first);

// A stored date as the engines hand it over (a date, or its text on SQLite).
QDateTime calendarDate(const QVariant& value);

struct CalendarDays {
    std::array<int, 32> attempts{};
    std::array<int, 32> eligible{};
    std::array<QString, 32> cellText;   // the short lines, each after CR LF
    std::array<QString, 32> detail;     // the hover lines, each after CR LF
};
// The days of the month of monthDay from the records; records of other months and
// records without a date are skipped.
CalendarDays calendarDays(const QList<CalendarRecord>& records, const QString& reportKey, const QDate& monthDay);

// The text of day k's detail cell, and whether it carries the marker picture.
QString calendarDetailCellText(const CalendarDays& days, int day, bool& marker);

} // namespace vlreports
