/*
 * Turns a node key into the entries of a month calendar. buildCalendarStatement makes the SQL for
 * the node's report, readCalendarRecords reads the resulting rows, calendarDays sorts them into
 * the days of one month, and calendarDetailCellText writes the counts and names of a day. The
 * report key selects the branch in the first three steps, so the selected columns,
 * calendarDateColumn and the flags in readCalendarRecords have to change together. Dates stay as
 * the database returned them until calendarDays converts them.
 */
#include "VLReports/modCalendar.h"
#include "platform/db/Recordset.h"

namespace vlreports {

namespace {


// The reports in each of these three groups share one statement; a key added to a group also takes
// over its date column and line format.
bool isClassTestsReport(const QString& r)
{
    return isOneOf(r, {"mniTestScores", "mniQuestion", "mniSubject", "mniAnswer", "mniTestKey", "mniPValue"});
}
bool isActivityReport(const QString& r) { return isOneOf(r, {"mniTestActivity", "mniCustomStateCode", "mniUserActivity"}); }
bool isClassAttemptsReport(const QString& r) { return isOneOf(r, {"mniUsersSubject", "mniStudiGuide", "mniQuestionReference"}); }

const QString kCrLf = QStringLiteral("\r\n");

// The outer joins keep tests of the class that have no attempt. Their su_dateended is Null, so a
// date range removes them in SQL, and without one calendarDays skips them.
const QString kTestsOfClassFrom = QStringLiteral(
    "from takers right join ((tests inner join tests_classes on tests.tst_id = tests_classes.tst_id) left join summary on "
    "(tests_classes.cl_id = summary.cl_id) and (tests_classes.tst_id = summary.tst_id)) on takers.ta_id = summary.ta_id ");

} // namespace

QString calendarReportKey(const QString& nodeKey) { return effectiveKey(nodeKey); }

QString buildCalendarStatement(const QString& nodeKey, const StatementInputs& in)
{
    NodeIds n;
    // An empty statement means there is nothing to query for this node; callers have to check for
    // it.
    if (!nodeIds(nodeKey, n))
        return {};
    const QString r = calendarReportKey(nodeKey);
    const QStringList& ids = n.ids;
    const bool has0 = n.has0;
    const qint64 id0 = n.id0, id1 = n.id1, id2 = n.id2;
    auto num = [](qint64 v) { return QString::number(v); };

    QString d;
    // %DATE% stands for the column, which differs by report and is filled in by dateOn. Both ends
    // of the range are included, and dateFrom and dateTo are inserted unchanged, so they must
    // already be SQL date literals.
    if (in.useDate)
        d = QStringLiteral("%DATE% >= ") + in.dateFrom + QStringLiteral(" AND %DATE% <= ") + in.dateTo + u' ';
    auto dateOn = [&](const char* column) { return QString(d).replace(QStringLiteral("%DATE%"), QLatin1String(column)); };
    // " and " and the date part, both left out without a range.
    auto andDate = [&](const char* column) { return d.isEmpty() ? QString() : QStringLiteral(" and ") + dateOn(column); };
    // User type 1 sees all classes through a condition that is always true; other types are
    // limited to classList, which goes in unchanged as a comma-separated list of ids. Both forms
    // are complete conditions, so the text around the placeholder need not change.
    const QString f = in.userType == 1 ? QStringLiteral(" 1=1 ") : QStringLiteral(" classes.cl_id IN ( ") + in.classList + QStringLiteral(") ");
    // Compared with tst_testtype: mniSurvery selects this type, while the class, activity, user
    // and attempt reports exclude it.
    const QString survey = QStringLiteral("1");

    QString s;
    if (r == QLatin1String("mniScores") || r == QLatin1String("mniUsersGroup")) {
        // The class filter closes the WHERE clause, so each optional part before it, the date
        // range and the folder condition, brings its own trailing "and".
        s = QStringLiteral("SELECT classes.cl_id, classes.cl_code,classes.cl_desc, summary.su_dateended, tst_name, ta_last, ta_first ")
            + QStringLiteral("from takers inner join (tests inner join (summary inner join classes on summary.cl_id = classes.cl_id) on "
                             "tests.tst_id = summary.tst_id) on takers.ta_id = summary.ta_id")
            + QStringLiteral(" where ") + (d.isEmpty() ? QString() : dateOn("summary.su_dateended") + QStringLiteral(" and "));
        // For this report the first id is the user type and the second the folder.
        if (r == QLatin1String("mniUsersGroup")) {
            // The folder's users as the list view takes them: the top of a type also
            // holds the users filed in no folder; disabled users are left out.
            s += (id1 == 0 ? QStringLiteral(" (takers.hier_id = 0 or takers.hier_id is null)") : QStringLiteral(" takers.hier_id = ") + num(id1))
                 + QStringLiteral(" and takers.ta_usertype = ") + num(id0) + QStringLiteral(" and takers.ta_isdisabled = ") + in.inlineFalse
                 + QStringLiteral(" And ");
        }
        s += QStringLiteral(" %CLASS_FILTER%") + QStringLiteral("order by cl_code, summary.su_dateended ");
    } else if (isClassTestsReport(r)) {
        // These reports need a class id; without one there is no statement, rather than one for
        // class 0.
        if (!has0)
            return {};
        s = QStringLiteral("SELECT tests.tst_id,tests.tst_name, tests.tst_desc,su_dateended, ") + QStringLiteral("summary.su_lastscore, ta_last, ta_first ")
            + QStringLiteral("FROM takers RIGHT JOIN ((tests INNER JOIN tests_classes ON tests.TST_ID = tests_classes.TST_ID) LEFT JOIN summary ON "
                             "(tests_classes.TST_ID = summary.TST_ID) AND (tests_classes.CL_ID = summary.CL_ID)) ON takers.ta_id = summary.ta_id ")
            + QStringLiteral("WHERE tests_classes.cl_id = ") + num(id0) + QStringLiteral("  AND tests.tst_testtype <> ") + survey + u' '
            + andDate("summary.su_dateended") + QStringLiteral(" order by summary.su_dateended");
    } else if (isActivityReport(r)) {
        // The first id is the class in both halves of the union. The halves must keep the same
        // columns in the same order, with the constant -1 in the score column marking an
        // enrolment.
        if (!has0)
            return {};
        // UNION ALL: an attempt and an enrolment alike on the same day are two entries.
        s = QStringLiteral("SELECT tests.tst_id,tests.tst_name, tests.tst_desc,su_dateended as selected_date, ")
            + QStringLiteral("summary.su_LASTSCORE as score, ta_last, ta_first ") + kTestsOfClassFrom
            + QStringLiteral("WHERE tests_classes.cl_id = ") + num(id0) + QStringLiteral("  AND tests.tst_testtype <> ") + survey + u' '
            + andDate("summary.su_dateended")
            + QStringLiteral(" union all select tests.tst_id, tests.tst_name, tests.tst_desc, takers_tests.enrolled  as selected_date, -1  as score, "
                             "ta_last, ta_first ")
            + QStringLiteral("from (tests inner join takers_tests on tests.tst_id = takers_tests.tst_id) inner join takers on takers_tests.ta_id = "
                             "takers.ta_id ")
            + QStringLiteral("WHERE takers_tests.cl_id = ") + num(id0) + QStringLiteral("  AND tests.tst_testtype <> ") + survey + u' '
            + andDate("takers_tests.enrolled");
    } else if (r == QLatin1String("mniUsers")) {
        // The taker is the third id of the key, so a key with any other number of ids gives no
        // statement.
        if (!has0 || ids.size() != 3)
            return {};
        // Here the class filter matters because the taker's attempts may lie in classes the
        // current user may not see.
        s = QStringLiteral("SELECT summary.su_id, summary.ta_id, summary.cl_id, summary.tst_id, classes.cl_code, tests.tst_name, tests.tst_desc, "
                           "summary.su_dateended, summary.su_lastscore, summary.su_q_bank_score ")
            + QStringLiteral("FROM (tests INNER JOIN summary ON tests.tst_id = summary.tst_id) ")
            + QStringLiteral("INNER JOIN classes ON classes.cl_id = summary.cl_id ") + QStringLiteral("WHERE summary.ta_id = ") + num(id2)
            + QStringLiteral(" AND tests.tst_testtype <> ") + survey + u' '
            + (d.isEmpty() ? QStringLiteral(" and ") : QStringLiteral(" and ") + dateOn("summary.su_dateended") + QStringLiteral(" and "))
            + QStringLiteral(" %CLASS_FILTER%");
    } else if (isClassAttemptsReport(r)) {
        if (!has0)
            return {};
        // The class comes from the node itself, so no class filter is added.
        s = QStringLiteral("SELECT classes.cl_id, takers.ta_id, tests.tst_id, summary.su_id, takers.ta_last, takers.ta_first, tests.tst_name, "
                           "tests.tst_desc, summary.su_dateended, summary.su_lastscore ")
            + QStringLiteral("FROM (((summary INNER JOIN tests ON summary.tst_id = tests.tst_id) INNER JOIN classes ON summary.cl_id = "
                             "classes.cl_id) INNER JOIN takers ON summary.ta_id = takers.ta_id)")
            + QStringLiteral("WHERE summary.cl_id = ") + num(id0) + QStringLiteral(" AND tests.tst_testtype <> ") + survey
            + andDate("summary.su_dateended") + QStringLiteral(" order by summary.su_dateended");
    } else if (r == QLatin1String("mniSurvery")) {
        if (!has0)
            return {};
        s = QStringLiteral("SELECT  tests.tst_id, summary.cl_id, 0, tests.tst_surveytofollow,tests.tst_name,tests.tst_desc,su_dateended, ")
            + QStringLiteral("summary.tst_id, ta_last, ta_first ") + kTestsOfClassFrom + QStringLiteral("WHERE tests_classes.cl_id = ") + num(id0)
            + QStringLiteral("  AND tests.tst_testtype = ") + survey + u' ' + andDate("summary.su_dateended") + QStringLiteral("  ");
    } else if (r == QLatin1String("mniFeedback")) {
        // The report node itself (no id, or "0") covers every class.
        const bool allClasses = ids.size() == 1 && (!has0 || id0 == 0);
        // One id other than 0 is a class; two ids are a class followed by a test. Three or more
        // ids match none of the cases and give no statement.
        const bool classNode = ids.size() == 1 && has0 && id0 != 0;
        const bool testNode = ids.size() == 2 && has0;
        if (!allClasses && !classNode && !testNode)
            return {};
        s = QStringLiteral("select s.su_id, sec.section_name, d.de_id, q.q_text, t.ta_first, t.ta_last, d.de_feedbackrtf, s.su_dateended, "
                           "tt.tst_name from summary s, detail d, ")
            + QStringLiteral(" takers t, sections sec, vl_questions q, tests tt where tt.tst_id = s.tst_id and q.tst_id = s.tst_id and "
                             "q.section_id = sec.section_id and sec.tst_id = ");
        // Begins with the right side of "sec.tst_id = " left open above and ends in "and ", so
        // each branch must go on directly with a condition.
        const QString common = QStringLiteral(
            " s.tst_id and s.ta_id = t.ta_id and s.su_id = d.su_id and d.de_id = q.q_number and d.section_id = sec.section_id and ");
        if (allClasses) {
            s += common + QStringLiteral("s.cl_id > ") + QStringLiteral("0");
            // An instructor sees the comments of the own classes only.
            if (in.userType != 1)
                s += QStringLiteral(" and s.cl_id in (") + in.classList + u')';
        } else if (classNode) {
            s += common + QStringLiteral("s.cl_id = ") + num(id0);
        } else {
            s += common + QStringLiteral("s.tst_id = ") + num(id1) + QStringLiteral(" and s.cl_id = ") + num(id0);
        }
        // Leaves out feedback whose first 13 characters are empty or equal emptyComment, so a
        // longer emptyComment would never match. Null feedback drops out too, since NOT IN is not
        // true for Null.
        s += QStringLiteral(" and ") + in.substrName + QStringLiteral("(de_feedbackrtf, 1, 13) NOT IN ('', '") + in.emptyComment
             + QStringLiteral("') ") + andDate("s.su_dateended") + QStringLiteral(" order by s.su_dateended");
    }
    // Statements without the placeholder pass unchanged, and an unknown report key leaves the text
    // empty.
    s.replace(QStringLiteral("%CLASS_FILTER%"), f);
    return s;
}

// Gives the column name as the statement returns it; the union needs its alias selected_date. An
// empty result marks a report without a calendar, and both readCalendarRecords and calendarDays
// then return nothing.
QString calendarDateColumn(const QString& r)
{
    if (isActivityReport(r))
        return QStringLiteral("selected_date");
    if (isOneOf(r, {"mniUsers", "mniScores", "mniUsersGroup", "mniSurvery", "mniFeedback"}) || isClassTestsReport(r) || isClassAttemptsReport(r))
        return QStringLiteral("su_dateended");
    return {};
}

QString calendarUserName(const QVariant& last, const QVariant& first)
{
    // A Null last name leaves the space in front of the first name, while a Null first name adds
    // no space.
    QString name = last.isNull() ? QString() : last.toString();
    if (!first.isNull())
        name += u' ' + first.toString();
    return name;
}

QDateTime calendarDate(const QVariant& v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    const QString text = v.toString().trimmed();
    // Formats with a time come first, because the date-only format would also accept their text
    // and lose the time. Cutting the text to the format's length drops what follows, such as
    // fractions of a second.
    for (const char* format : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd"}) {
        const QString f = QLatin1String(format);
        const QDateTime d = QDateTime::fromString(text.left(f.size()), f);
        if (d.isValid())
            return d;
    }
    return {};
}

QList<CalendarRecord> readCalendarRecords(platform::db::Recordset& rs, const QString& r)
{
    QList<CalendarRecord> out;
    const QString dateColumn = calendarDateColumn(r);
    if (dateColumn.isEmpty())
        return out;
    // These flags follow the SELECT lists: only these three reports return cl_code, and mniUsers
    // returns no taker names. Asking for a column that the statement lacks must be avoided.
    const bool hasClass = r == QLatin1String("mniUsers") || r == QLatin1String("mniScores") || r == QLatin1String("mniUsersGroup");
    const bool hasName = r != QLatin1String("mniUsers");
    const bool activity = isActivityReport(r);
    while (!rs.Eof()) {
        CalendarRecord rec;
        rec.date = rs.value(dateColumn);
        rec.testName = rs.value(QStringLiteral("tst_name")).toString();
        if (hasClass)
            rec.classCode = rs.value(QStringLiteral("cl_code")).toString();
        if (hasName) {
            rec.last = rs.value(QStringLiteral("ta_last"));
            rec.first = rs.value(QStringLiteral("ta_first"));
        }
        if (activity) {
            const QVariant score = rs.value(QStringLiteral("score"));
            // The enrolment half of the activity union selects -1 as score. A Null score belongs
            // to a test without an attempt and is not an enrolment.
            rec.enrolment = !score.isNull() && score.toDouble() == -1.0;
        }
        out.append(rec);
        rs.MoveNext();
    }
    return out;
}

CalendarDays calendarDays(const QList<CalendarRecord>& records, const QString& r, const QDate& monthDay)
{
    CalendarDays days;
    if (calendarDateColumn(r).isEmpty())
        return days;
    const bool activity = isActivityReport(r);
    const bool scores = r == QLatin1String("mniScores") || r == QLatin1String("mniUsersGroup");
    const bool user = r == QLatin1String("mniUsers");
    const bool fullName = isClassAttemptsReport(r) || r == QLatin1String("mniFeedback");
    for (const CalendarRecord& rec : records) {
        // Null and unreadable dates come back invalid and are skipped here together with other
        // months.
        const QDateTime when = calendarDate(rec.date);
        // Only the month drawn has cells; a date of another month has no day here.
        if (!when.isValid() || when.date().year() != monthDay.year() || when.date().month() != monthDay.month())
            continue;
        // The day of the month, 1 to 31, is the index into all the per-day values, so index 0 is
        // not used.
        const int d = when.date().day();
        const QString time = when.toString(QStringLiteral("hh:mm - "));
        const QString name = calendarUserName(rec.last, rec.first);
        QString line, shortLine;
        if (user) {
            line = time + rec.classCode + QStringLiteral(": ") + rec.testName;
            shortLine = rec.classCode + QStringLiteral(": ") + rec.testName;
        } else if (scores) {
            line = rec.classCode + u' ' + time + name + QStringLiteral(": ") + rec.testName;
            shortLine = name;
        } else {
            line = time + name + QStringLiteral(": ") + rec.testName;
            // Both forms agree when the names are present; with a Null first name this one keeps
            // the space after the last name.
            shortLine = fullName ? rec.last.toString() + u' ' + rec.first.toString() : name;
        }
        // Each entry starts with its own line break, so the collected text of a day begins with
        // one.
        days.detail[d] += kCrLf + line;
        // An enrolment appears in the detail text and the eligible count but must not reach the
        // attempts or the names in the cell.
        if (activity && rec.enrolment) {
            ++days.eligible[d];
            continue;
        }
        ++days.attempts[d];
        // The cell lists three names, and the fourth attempt adds " ..." behind the third name.
        // With six attempts the count is 6 and the text still ends there, as later ones add
        // nothing.
        if (days.attempts[d] < 4)
            days.cellText[d] += kCrLf + shortLine;
        else if (days.attempts[d] == 4)
            days.cellText[d] += QStringLiteral(" ...");
    }
    return days;
}

// Sets marker when the day has attempts or enrolments. Five attempts and two enrolments give
// "Attempts: 5", then "Eligible: 2" on the next line, then the names, whose text brings its own
// line break.
QString calendarDetailCellText(const CalendarDays& days, int k, bool& marker)
{
    marker = false;
    QString text;
    if (days.attempts[k] != 0) {
        text = QStringLiteral("Attempts: ") + QString::number(days.attempts[k]);
        marker = true;
    }
    // The line break is added even without attempts, so a day with enrolments only starts with an
    // empty line.
    if (days.eligible[k] != 0) {
        text += kCrLf + QStringLiteral("Eligible: ") + QString::number(days.eligible[k]);
        marker = true;
    }
    return text + days.cellText[k];
}

} // namespace vlreports
