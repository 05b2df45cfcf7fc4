// The calendar view: its statements and day texts, and through the main window's
// controls the date-range list, the pickers, the month tools, the month's layout in
// Sunday-first and Monday-first locales, the mouse (hover box, selection, the
// double-click to a day) and the list view's popup.
#include "VLReports/modCalendar.h"
#include "VLReports/ui/clsVLReports.h"
#include "VLReports/ui/frmVLReports.h"
#include "platform/VB.h"
#include "platform/rtf/RichTextModel.h"
#include "platform/ui/CommandBar.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/RichTextBox.h"
#include "platform/ui/TreeView.h"
#include "tests/VLReports/PreviewCloser.h"
#include "tests/VLReports/ReportsFixture.h"
#include "tests/support/FixedClock.h"
#include "tests/support/LocalSuiteDatabase.h"
#include "tests/support/TestEnv.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QScrollBar>
#include <QMouseEvent>
#include <QSet>
#include "platform/report/ui/ReportWindows.h"
#include <QTimer>
#include <QApplication>
#include <gtest/gtest.h>

using namespace vlreports;
using platform::ui::FlexGrid;
using platform::ui::Node;
using platform::ui::Tool;
using vts::test::prompts;

namespace {

// Checks the calendar from the inside out: first the functions that turn records into day texts
// and node keys into SQL, without a database, then the same results through the main window on
// each engine. The window tests share a fixture that fixes the clock and the locale, because the
// month, the first weekday and "today" would otherwise depend on the machine. They work tools,
// nodes and synthetic mouse events and read the grid, where a week takes two rows: the day numbers
// and, below them, the detail cells.
QDateTime at(int y, int m, int d, int h = 10, int mi = 0) { return QDateTime(QDate(y, m, d), QTime(h, mi)); }

// A null pointer or an invalid date becomes a null QVariant, as a database Null would arrive, so
// that a missing name can be told from an empty one.
CalendarRecord rec(const QDateTime& when, const char* last, const char* first, const char* cls = "C1", const char* test = "X",
                   bool enrolment = false)
{
    CalendarRecord r;
    r.date = when.isValid() ? QVariant(when) : QVariant();
    r.classCode = QLatin1String(cls);
    r.testName = QLatin1String(test);
    r.last = last ? QVariant(QString::fromLatin1(last)) : QVariant();
    r.first = first ? QVariant(QString::fromLatin1(first)) : QVariant();
    r.enrolment = enrolment;
    return r;
}

TEST(CalendarTexts, CountsLinesAndTheEllipsisAfterThree)
{
    QList<CalendarRecord> records;
    const char* lasts[] = {"Able", "Baker", "Cole", "Dunn", "Ek"};
    // Five attempts on 3 May, at 09:05, 10:05 and so on to 13:05: two more than a cell lists by
    // name.
    for (int i = 0; i < 5; ++i)
        records << rec(at(2010, 5, 3, 9 + i, 5), lasts[i], "A");
    records << rec(QDateTime(), "Null", "Date");                 // no date: skipped
    records << rec(at(2010, 6, 3), "Other", "Month");            // another month: skipped
    records << rec(at(2010, 5, 31, 23, 59), nullptr, "Fay");     // a Null last name
    // The date only picks the month; the 20th has no record of its own.
    const CalendarDays d = calendarDays(records, QStringLiteral("mniTestScores"), QDate(2010, 5, 20));
    EXPECT_EQ(d.attempts[3], 5);
    // Each name brings its line break in front, so the text can be put straight after a count
    // line. The fourth record adds " ..." to the third name, and the fifth adds nothing more.
    EXPECT_EQ(d.cellText[3], QStringLiteral("\r\nAble A\r\nBaker A\r\nCole A ..."));
    // The detail text has no such limit: all five lines are there, in the order of the records.
    EXPECT_EQ(d.detail[3].count(QStringLiteral("\r\n")), 5);
    EXPECT_TRUE(d.detail[3].startsWith(QStringLiteral("\r\n09:05 - Able A: X\r\n10:05 - Baker A: X")));
    EXPECT_TRUE(d.detail[3].endsWith(QStringLiteral("\r\n13:05 - Ek A: X")));
    EXPECT_EQ(d.attempts[31], 1);
    // The missing last name leaves its place empty, hence the two blanks before Fay. One minute
    // before midnight on the 31st still belongs to May.
    EXPECT_EQ(d.detail[31], QStringLiteral("\r\n23:59 -  Fay: X"));
    int total = 0;
    // Days sit at their own number, so slot 0 belongs to no day. It is summed as well, so that a
    // skipped record can't hide there: 5 on the 3rd and 1 on the 31st make 6.
    for (int i = 0; i < 32; ++i)
        total += d.attempts[i];
    EXPECT_EQ(total, 6);
    bool marker = false;
    // marker is an output and is written on each call: the empty day below must set it back to
    // false after this one made it true.
    EXPECT_EQ(calendarDetailCellText(d, 3, marker), QStringLiteral("Attempts: 5\r\nAble A\r\nBaker A\r\nCole A ..."));
    EXPECT_TRUE(marker);
    EXPECT_EQ(calendarDetailCellText(d, 4, marker), QString());
    EXPECT_FALSE(marker);

    // The lines of each report kind; enrolments count as eligible and add no short line.
    struct Case {
        const char* key;
        CalendarRecord r;
        const char* line;
        const char* cell;
    };
    // The kinds differ in what a line names. mniUsers gives the class and the test, while
    // mniScores and mniUsersGroup put the class before the time. A missing first name leaves a
    // blank behind in the mniStudiGuide cell ("Baker ") but not in the mniUsersGroup cell
    // ("Able"). An enrolment has no attempts line, so its cell begins with the break.
    const Case cases[] = {
        {"mniUsers", rec(at(2010, 5, 2, 8, 30), "Able", "Ann", "C7", "Math"), "\r\n08:30 - C7: Math", "Attempts: 1\r\nC7: Math"},
        {"mniScores", rec(at(2010, 5, 2, 8, 30), "Able", "Ann", "C7", "Math"), "\r\nC7 08:30 - Able Ann: Math", "Attempts: 1\r\nAble Ann"},
        {"mniUsersGroup", rec(at(2010, 5, 2, 8, 30), "Able", nullptr, "C7", "Math"), "\r\nC7 08:30 - Able: Math", "Attempts: 1\r\nAble"},
        {"mniStudiGuide", rec(at(2010, 5, 2, 8, 30), "Baker", nullptr), "\r\n08:30 - Baker: X", "Attempts: 1\r\nBaker "},
        {"mniFeedback", rec(at(2010, 5, 2, 8, 30), nullptr, "Ann"), "\r\n08:30 -  Ann: X", "Attempts: 1\r\n Ann"},
        {"mniSurvery", rec(at(2010, 5, 2, 8, 30), "Able", "Ann"), "\r\n08:30 - Able Ann: X", "Attempts: 1\r\nAble Ann"},
        {"mniTestActivity", rec(at(2010, 5, 2, 8, 30), "Able", "Ann", "C1", "X", true), "\r\n08:30 - Able Ann: X", "\r\nEligible: 1"},
        {"mniEnrollment", rec(at(2010, 5, 2, 8, 30), "Able", "Ann"), "", ""},
    };
    for (const Case& c : cases) {
        const CalendarDays days = calendarDays({c.r}, QLatin1String(c.key), QDate(2010, 5, 1));
        EXPECT_EQ(days.detail[2], QLatin1String(c.line)) << c.key;
        EXPECT_EQ(calendarDetailCellText(days, 2, marker), QLatin1String(c.cell)) << c.key;
        // The marker goes with the text: it is wanted exactly where the cell isn't empty, so
        // mniEnrollment, which has no calendar texts, gets none.
        EXPECT_EQ(marker, *c.cell != 0) << c.key;
    }
    EXPECT_EQ(calendarUserName(QVariant(), QVariant()), QString());
    // Dates may also arrive as text. One without a time counts as midnight, and text that is no
    // date gives an invalid value instead of some day.
    EXPECT_EQ(calendarDate(QStringLiteral("2010-05-02 08:30:00")), at(2010, 5, 2, 8, 30));
    EXPECT_EQ(calendarDate(QStringLiteral("2010-05-02")), at(2010, 5, 2, 0, 0));
    EXPECT_FALSE(calendarDate(QStringLiteral("soon")).isValid());
}

TEST(CalendarStatements, TextsOfTheGroups)
{
    // The inputs are ready pieces of SQL, the dates with their quotes and the class list as bare
    // ids, so the expected texts depend on no engine. User type 2 is an instructor, who is held to
    // the class list; type 1, further down, is an administrator.
    StatementInputs in;
    in.useDate = true;
    in.dateFrom = QStringLiteral("'2010-05-01 00:00:00'");
    in.dateTo = QStringLiteral("'2010-05-31 23:59:59'");
    in.userType = 2;
    in.classList = QStringLiteral("-1,4");
    in.substrName = QStringLiteral("substring");
    in.emptyComment = QStringLiteral("{\\\\rtf1\\\\fs24 }");
    in.inlineFalse = QStringLiteral("0");
    // Both ends belong to the range, so an attempt in the last second of the month counts.
    const QString range = QStringLiteral("summary.su_dateended >= '2010-05-01 00:00:00' AND summary.su_dateended <= '2010-05-31 23:59:59' ");
    const QString scores = buildCalendarStatement(QStringLiteral("mniScores"), in);
    EXPECT_TRUE(scores.contains(QStringLiteral(" where ") + range + QStringLiteral(" and   classes.cl_id IN ( -1,4) order by cl_code")))
        << qPrintable(scores);
    // The key carries the ids: in mniUsers_3_7 the 3 becomes the user type and the 7 the folder.
    const QString folder = buildCalendarStatement(QStringLiteral("mniUsers_3_7"), in);
    EXPECT_TRUE(folder.contains(QStringLiteral(" and  takers.hier_id = 7 and takers.ta_usertype = 3 and takers.ta_isdisabled = 0 And   classes.cl_id")))
        << qPrintable(folder);
    // Folder 0 stands for users without a folder, whether the column holds 0 or null; a plain
    // comparison with 0 would lose the nulls.
    EXPECT_TRUE(buildCalendarStatement(QStringLiteral("mniUsers_3_0"), in).contains(QStringLiteral("(takers.hier_id = 0 or takers.hier_id is null)")));
    // A third id names one user and takes the place of the folder and type conditions. Tests of
    // type 1 drop out here.
    const QString user = buildCalendarStatement(QStringLiteral("mniUsers_3_0_12"), in);
    EXPECT_TRUE(user.contains(QStringLiteral("WHERE summary.ta_id = 12 AND tests.tst_testtype <> 1  and ") + range
                              + QStringLiteral(" and   classes.cl_id IN ( -1,4) ")))
        << qPrintable(user);
    const QString activity = buildCalendarStatement(QStringLiteral("mniTestActivity_4"), in);
    // One union joins two selects, the attempts and the enrolments. The second has a date column
    // of its own, so the range has to be applied to it again.
    EXPECT_EQ(activity.count(QStringLiteral(" union all select ")), 1);
    EXPECT_TRUE(activity.contains(QStringLiteral("takers_tests.enrolled >= '2010-05-01 00:00:00'")));
    EXPECT_TRUE(buildCalendarStatement(QStringLiteral("mniTestScores_4"), in).contains(QStringLiteral("WHERE tests_classes.cl_id = 4  AND ")));
    // Feedback: the report node (no id or "0") covers the instructor's classes.
    for (const char* key : {"mniFeedback", "mniFeedback_0"}) {
        const QString fb = buildCalendarStatement(QLatin1String(key), in);
        EXPECT_TRUE(fb.contains(QStringLiteral("s.cl_id > 0 and s.cl_id in (-1,4) and substring(de_feedbackrtf, 1, 13) NOT IN ('', '{\\\\rtf1"))) << key
                                                                                                                                            << qPrintable(fb);
    }
    // The class comes first in the key and the test second: mniFeedback_4_9 is test 9 in class 4.
    EXPECT_TRUE(buildCalendarStatement(QStringLiteral("mniFeedback_4_9"), in).contains(QStringLiteral("s.tst_id = 9 and s.cl_id = 4 and")));
    in.userType = 1;
    EXPECT_FALSE(buildCalendarStatement(QStringLiteral("mniFeedback"), in).contains(QStringLiteral("s.cl_id in")));
    // With no range of classes to name, 1=1 stands in as the condition, so the statement stays
    // valid before its order by.
    EXPECT_TRUE(buildCalendarStatement(QStringLiteral("mniScores"), in).contains(QStringLiteral(" 1=1 order by")));
    // No statement: no id where one is needed, ids that are not numbers, list-only reports.
    for (const char* key : {"mniTestScores", "mniTestScores_4 or 1=1", "mniFeedback_1_2_3", "mniUsers_3_x", "mniEnrollment", "mniTestList",
                            "INFO", "mniUsers"})
        EXPECT_TRUE(buildCalendarStatement(QLatin1String(key), in).isEmpty()) << key;
    // Without a range the date part goes with its joining texts.
    in.useDate = false;
    EXPECT_FALSE(buildCalendarStatement(QStringLiteral("mniStudiGuide_4"), in).contains(QStringLiteral(" and ")));
}

// Runs the event loop in slices of up to 20 ms until the condition holds or the time is up, then
// asks once more, so that a condition met in the last slice still counts. done is called many
// times and must change nothing.
bool waitUntil(const std::function<bool()>& done, int ms = 10000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

class Calendar : public vts::test::ReportsWindowDb {
protected:
    void SetUp() override
    {
        ReportsDb::SetUp();
        // A skip or a fatal failure in the base ends only the base's SetUp, so it is asked for
        // here before the window and the login are touched.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The locale and the clock are in place before the login, so that what follows it already
        // works with them.
        m_locale = QLocale();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        clockAt(2010, 5, 12);
        loginAs(proctor, 1);
    }
    void TearDown() override
    {
        // The window goes first, while the clock and locale it worked with still hold. Both are
        // settings of the whole process and would reach into the next test if they stayed.
        w.reset();
        vb::setClock(nullptr);
        QLocale::setDefault(m_locale);
        ReportsWindowDb::TearDown();
    }
    // A fixed size, because the hover box, the column widths and the number of rows in view depend
    // on it.
    void windowMade() override { w->resize(1100, 720); }
    // The time of day matters as well: "Today" is expected to end at 14:30:15, not at midnight.
    void clockAt(int y, int m, int d) { vb::setClock(std::make_shared<vts::test::FixedClock>(QDateTime(QDate(y, m, d), QTime(14, 30, 15)))); }
    FlexGrid& grid() { return *w->fgdVlReports(); }
    // The user's choice in the date-range list.
    void choose(const QString& item)
    {
        // An ASSERT in here leaves only this helper; the test that called it goes on with the
        // failure noted.
        auto* combo = w->acbVlReports()->findChild<QComboBox*>(QStringLiteral("cboDate"));
        ASSERT_NE(combo, nullptr);
        ASSERT_TRUE(combo->isEnabled());
        const int i = combo->findText(item);
        ASSERT_GE(i, 0) << qPrintable(item);
        combo->setCurrentIndex(i);
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so it is
        // sent by hand. That also makes choosing the current item again count as a choice.
        Q_EMIT combo->activated(i);
    }
    // The calendar of May 2010 (the fixture's month) for the node.
    void mayCalendar(const QString& key)
    {
        // The pickers are set first, because on entry the calendar takes its month from the start
        // date and widens the range to the whole month.
        w->dtpFromDate()->setValue(at(2010, 5, 12, 0));
        w->dtpToDate()->setValue(at(2010, 5, 12, 0));
        // The tool toggles the view, so running it while the calendar is already open would lead
        // back to the list.
        if (w->viewMode() == 0)
            w->runTool(QStringLiteral("mniModeCal"));
        if (!key.isEmpty())
            click(key);
    }
    // Returns the row in x and the column in y. Only the odd rows, which hold the day numbers, are
    // searched, so a detail text can't be taken for a day.
    QPoint dayCell(int day)
    {
        for (int r = 1; r < grid().Rows(); r += 2)
            for (int c = 0; c < grid().Cols(); ++c)
                if (grid().TextMatrix(r, c) == QString::number(day))
                    return {r, c};
        ADD_FAILURE() << "no cell of day " << day;
        return {0, 0};
    }
    QString detailCell(int day)
    {
        const QPoint p = dayCell(day);
        return grid().TextMatrix(p.x() + 1, p.y());
    }
    QString dayDetail(int day) { return w->report().getCalendarDayDetail(int16_t(day)); }
    // The lines after the count lines of a day, in any order.
    QSet<QString> lines(const QString& text, int skip)
    {
        QStringList l = text.split(QStringLiteral("\r\n"));
        // Capping skip at the list's size keeps the iterator inside the list for short texts. A
        // set drops equal lines, so repeated entries have to be counted apart.
        return QSet<QString>(l.begin() + std::min<qsizetype>(skip, l.size()), l.end());
    }
    // The cell must be in view, since the position is the centre of its visible rectangle. For a
    // press, button and buttons both name the button; for a release, buttons stays empty, as the
    // button is already up.
    void mouse(QEvent::Type type, int row, int col, Qt::MouseButton button = Qt::NoButton, Qt::MouseButtons buttons = Qt::NoButton)
    {
        QWidget* vp = grid().viewport();
        const QPoint pos = grid().visualRect(grid().model()->index(row, col)).center();
        QMouseEvent e(type, QPointF(pos), QPointF(vp->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(vp, &e);
    }
    void addEnrolment(int32_t taker, int32_t test, int32_t cls, const QDateTime& when)
    {
        sql(QStringLiteral("insert into takers_tests (ta_id, tst_id, cl_id, enrolled) values (%1, %2, %3, %4)")
                .arg(taker).arg(test).arg(cls).arg(ado().EscapeDateDB(when)));
    }

    // A default-constructed QLocale holds the current default, so TearDown restores the right one
    // even when SetUp returned early.
    QLocale m_locale;
};

TEST_P(Calendar, EveryGroupForAnAdministrator)
{
    mayCalendar(QStringLiteral("mniScores"));
    ASSERT_EQ(w->viewMode(), 1);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("May 2010"));
    // Every class's attempts, surveys too: five on the 1st, one on the 2nd.
    EXPECT_TRUE(detailCell(1).startsWith(QStringLiteral("Attempts: 5\r\n"))) << qPrintable(detailCell(1));
    // Only the start, the end and the number of lines are checked: the rows are ordered by class
    // code, and which three of the equal codes come first isn't fixed.
    EXPECT_TRUE(detailCell(1).endsWith(QStringLiteral(" ..."))) << qPrintable(detailCell(1));
    EXPECT_EQ(detailCell(1).count(QStringLiteral("\r\n")), 3);
    EXPECT_EQ(detailCell(2), QStringLiteral("Attempts: 1\r\nDunn Dee"));
    EXPECT_EQ(detailCell(3), QString());
    EXPECT_EQ(lines(dayDetail(1), 1),
              (QSet<QString>{QStringLiteral("C1 10:00 - Able Ann: X"), QStringLiteral("C1 10:00 - Baker: X"), QStringLiteral("C1 10:00 - Cole Cy: X"),
                             QStringLiteral("C1 10:00 - Able Ann: S"), QStringLiteral("C2 10:00 - Able Ann: X")}));
    EXPECT_TRUE(dayDetail(1).endsWith(QStringLiteral("C2 10:00 - Able Ann: X")));   // ordered by class code
    // The marker picture left-top, the text left-bottom.
    const QPoint d1 = dayCell(1);
    // The Cell properties speak of the grid's current cell, so row and column are set before they
    // are read.
    grid().setRow(d1.x() + 1);
    grid().setCol(d1.y());
    EXPECT_FALSE(grid().CellPicture().isNull());
    EXPECT_EQ(grid().CellPictureAlignment(), FlexGrid::flexAlignLeftTop);
    EXPECT_EQ(grid().CellAlignment(), FlexGrid::flexAlignLeftBottom);
    const QPoint d3 = dayCell(3);
    grid().setRow(d3.x() + 1);
    grid().setCol(d3.y());
    EXPECT_TRUE(grid().CellPicture().isNull());

    struct Case {
        QString key;
        QMap<int, QString> cells;   // day -> detail cell (lines after the count in any order)
    };
    const QList<Case> cases = {
        // T1 (3, the survey too) and T2; T3 is disabled.
        {QStringLiteral("mniUsers_3_0"), {{1, QStringLiteral("Attempts: 4")}, {2, QString()}}},
        {QStringLiteral("mniUsers_3_%1").arg(f1), {{1, QString()}, {2, QStringLiteral("Attempts: 1\r\nDunn Dee")}}},
        {QStringLiteral("mniUsers_3_0_%1").arg(t1), {{1, QStringLiteral("Attempts: 2\r\nC1: X\r\nC2: X")}}},
        {QStringLiteral("mniTestScores_%1").arg(c1), {{1, QStringLiteral("Attempts: 3\r\nAble Ann\r\nBaker\r\nCole Cy")}, {2, QStringLiteral("Attempts: 1\r\nDunn Dee")}}},
        {QStringLiteral("mniStudiGuide_%1").arg(c1), {{1, QStringLiteral("Attempts: 3\r\nAble Ann\r\nBaker \r\nCole Cy")}}},
        {QStringLiteral("mniSurvery_%1").arg(c1), {{1, QStringLiteral("Attempts: 1\r\nAble Ann")}, {2, QString()}}},
        {QStringLiteral("mniFeedback"), {{1, QStringLiteral("Attempts: 1\r\nAble Ann")}}},
        {QStringLiteral("mniFeedback_%1").arg(c1), {{1, QStringLiteral("Attempts: 1\r\nAble Ann")}}},
        {QStringLiteral("mniFeedback_%1_%2").arg(c1).arg(tx), {{1, QStringLiteral("Attempts: 1\r\nAble Ann")}}},
        {QStringLiteral("mniFeedback_%1").arg(c2), {{1, QString()}}},
        {QStringLiteral("mniTestScores_%1").arg(c3), {{1, QString()}, {2, QString()}}},
    };
    // Opens the users' part of the tree, below which the folders and users of the first cases lie.
    w->runTool(QStringLiteral("mniUsers"));
    for (const Case& c : cases) {
        // The third part of the key is the folder. Its node and users must be in the tree before
        // the click: mniUsers_3_0 asks for folder 0.
        if (c.key.startsWith(QLatin1String("mniUsers_3")))
            w->ensureUserFolder(3, c.key.section(u'_', 2, 2).toInt());
        // The test nodes lie two levels down: a click on the report brings the class nodes, and
        // expanding the class brings its tests.
        if (c.key.startsWith(QLatin1String("mniFeedback_")) && !node(c.key)) {
            click(QStringLiteral("mniFeedback"));
            w->tvwVlReports_Expand(node(QStringLiteral("mniFeedback_%1").arg(c1)));
        }
        // A key with a single underscore is a class node, which appears once its report has been
        // clicked: mniTestScores first, then mniTestScores with the class's id.
        if (!node(c.key) && c.key.count(u'_') == 1)
            click(c.key.section(u'_', 0, 0));
        click(c.key);
        ASSERT_EQ(w->viewMode(), 1) << qPrintable(c.key);
        for (auto it = c.cells.begin(); it != c.cells.end(); ++it) {
            const QString got = detailCell(it.key());
            const QStringList want = it.value().split(QStringLiteral("\r\n"));
            const QStringList have = got.split(QStringLiteral("\r\n"));
            // The count line is compared in each case, and the names only where the case gives
            // some; "Attempts: 4" alone checks the number.
            EXPECT_EQ(have.value(0), want.value(0)) << qPrintable(c.key) << " day " << it.key() << ": " << qPrintable(got);
            if (want.size() > 1)
                EXPECT_EQ(QSet<QString>(have.begin(), have.end()), QSet<QString>(want.begin(), want.end()))
                << qPrintable(c.key) << " day " << it.key() << ": " << qPrintable(got);
        }
    }
    // The user's hover lines carry the time and the class.
    click(QStringLiteral("mniUsers_3_0_%1").arg(t1));
    EXPECT_EQ(lines(dayDetail(1), 1), (QSet<QString>{QStringLiteral("10:00 - C1: X"), QStringLiteral("10:00 - C2: X")}));
}

TEST_P(Calendar, InstructorsSeeTheirOwnClasses)
{
    loginAs(i1, 2);
    mayCalendar(QStringLiteral("mniScores"));
    // One fewer than the administrator sees: the attempt in C2 isn't in this instructor's classes.
    EXPECT_TRUE(detailCell(1).startsWith(QStringLiteral("Attempts: 4\r\n"))) << qPrintable(detailCell(1));
    EXPECT_FALSE(dayDetail(1).contains(QStringLiteral("C2 ")));
    click(QStringLiteral("mniFeedback"));
    EXPECT_EQ(detailCell(1), QStringLiteral("Attempts: 1\r\nAble Ann"));
    // A folder's users, in the instructor's classes only: T1 twice in C1 and T2.
    click(QStringLiteral("mniUsers"));
    w->ensureUserFolder(3, 0);
    click(QStringLiteral("mniUsers_3_0"));
    EXPECT_TRUE(detailCell(1).startsWith(QStringLiteral("Attempts: 3\r\n"))) << qPrintable(detailCell(1));
    // An instructor without classes: an empty result empties every day.
    loginAs(i0, 2);
    mayCalendar(QStringLiteral("mniScores"));
    for (int d = 1; d <= 31; ++d) {
        EXPECT_EQ(detailCell(d), QString()) << d;
        EXPECT_EQ(dayDetail(d), QString()) << d;
    }
    click(QStringLiteral("mniFeedback"));
    EXPECT_EQ(dayDetail(1), QString());
}

TEST_P(Calendar, ActivityEnrolmentsAndRecordsOutsideTheMonth)
{
    // Two users on one day with different times, then one user twice at the same moment. The
    // enrolment in June has the day number of an attempt in May.
    addEnrolment(t1, tx, c1, at(2010, 5, 3, 8));
    addEnrolment(t2, tx, c1, at(2010, 5, 3, 9));
    // The same moment twice: both count.
    addEnrolment(t4, tx, c1, at(2010, 5, 4, 9));
    addEnrolment(t4, tx, c1, at(2010, 5, 4, 9));
    addEnrolment(t1, tx, c1, at(2010, 6, 2, 9));
    mayCalendar(QString());
    click(QStringLiteral("mniTestActivity"));
    click(QStringLiteral("mniTestActivity_%1").arg(c1));
    // Nobody took a test on the 3rd, so the attempts line is missing and the cell starts with the
    // break alone.
    EXPECT_EQ(detailCell(3), QStringLiteral("\r\nEligible: 2"));
    EXPECT_EQ(detailCell(4), QStringLiteral("\r\nEligible: 2"));
    EXPECT_EQ(lines(dayDetail(3), 1), (QSet<QString>{QStringLiteral("08:00 - Able Ann: X"), QStringLiteral("09:00 - Baker: X")}));
    // Counted by line breaks, because the two lines are equal and a set would keep only one.
    EXPECT_EQ(dayDetail(4).count(QStringLiteral("\r\n")), 2);
    // Kept to be compared once an attempt on 1 June has been added. Placed by day number alone,
    // that attempt would raise the count here.
    const QString day1 = detailCell(1);
    EXPECT_TRUE(day1.startsWith(QStringLiteral("Attempts: 3\r\n"))) << qPrintable(day1);
    // A range reaching into June: June's records have no day in May's calendar.
    sql(QStringLiteral("insert into summary (ta_id, tst_id, cl_id, su_lastscore, su_dateended) values (%1, %2, %3, 1, %4)")
            .arg(t1).arg(tx).arg(c1).arg(ado().EscapeDateDB(at(2010, 6, 1, 10))));
    // The start stays in May, so the calendar still shows May, while the statement now also brings
    // records of June.
    w->dtpToDate()->setValue(at(2010, 7, 15, 23));
    w->runTool(QStringLiteral("mniRefresh"));
    EXPECT_EQ(detailCell(1), day1);
    EXPECT_EQ(dayDetail(2).count(QStringLiteral("\r\n")), 1);   // T4's attempt, not June's enrolment
    // No output from the calendar view; the list view sets the tools again.
    click(QStringLiteral("mniScores"));
    // Printing and exporting the report are off in the calendar, but exporting the grid itself
    // stays possible.
    EXPECT_FALSE(w->toolEnabledState(QStringLiteral("mniPrint")));
    EXPECT_FALSE(w->toolEnabledState(QStringLiteral("mniExport")));
    EXPECT_TRUE(w->toolEnabledState(QStringLiteral("mniExportGrid")));
    w->runTool(QStringLiteral("mniModeCal"));
    EXPECT_EQ(w->viewMode(), 0);
    EXPECT_TRUE(w->toolEnabledState(QStringLiteral("mniPrint")));
    EXPECT_EQ(tool(QStringLiteral("cboDate"))->Text(), QStringLiteral("All"));
}

TEST_P(Calendar, RangeListPickersAndMonthTools)
{
    EXPECT_TRUE(tool(QStringLiteral("cboDate"))->Enabled());
    for (const char* n : {"mniModeCal", "mniMonthPrev", "mniMonthNext"})
        EXPECT_TRUE(tool(QLatin1String(n))->Enabled()) << n;
    // At 09:00 on the fixed day, so before the clock's 14:30:15 and inside "Today".
    sql(QStringLiteral("insert into summary (ta_id, tst_id, cl_id, su_lastscore, su_dateended) values (%1, %2, %3, 1, %4)")
            .arg(t1).arg(tx).arg(c2).arg(ado().EscapeDateDB(at(2010, 5, 12, 9))));
    click(QStringLiteral("mniScores"));
    // "Today": from 00:00:00 to the time of day now; this morning's attempt is listed.
    choose(QStringLiteral("Today"));
    EXPECT_EQ(w->dtpFromDate()->Value(), at(2010, 5, 12, 0));
    EXPECT_EQ(w->dtpToDate()->Value(), QDateTime(QDate(2010, 5, 12), QTime(14, 30, 15)));
    // The header counts as a row, so two rows mean one class listed.
    ASSERT_EQ(grid().Rows(), 2);
    EXPECT_EQ(grid().TextMatrix(1, 2), QStringLiteral("C2"));
    // The list: the pickers, then the node reloaded with the range.
    choose(QStringLiteral("This Week"));
    // 12 May 2010 is a Wednesday, and with the US locale the week starts on Sunday the 9th. The
    // fixture's attempts on the 1st and 2nd fall outside.
    EXPECT_EQ(w->dtpFromDate()->Value(), at(2010, 5, 9, 0));
    EXPECT_EQ(w->dtpToDate()->Value(), QDateTime(QDate(2010, 5, 12), QTime(14, 30, 15)));
    EXPECT_EQ(grid().Rows(), 2);   // only this morning's attempt this week
    choose(QStringLiteral("Last Month"));
    EXPECT_EQ(w->dtpFromDate()->Value(), at(2010, 4, 1, 0));
    EXPECT_EQ(w->dtpToDate()->Value().date(), QDate(2010, 4, 30));
    choose(QStringLiteral("This Month"));
    EXPECT_EQ(grid().Rows(), 3);   // C1 and C2
    // A picker edited by hand: "Other", nothing reloaded.
    const long before = clsVLReports::StatementCount();
    w->dtpFromDate()->setFocus();
    // setDateTime on the focused picker counts as the user's edit. setValue, used further down, is
    // the program's own way to set a date and must leave the list alone.
    w->dtpFromDate()->setDateTime(at(2010, 5, 2, 0));   // as the user's edit arrives
    EXPECT_EQ(tool(QStringLiteral("cboDate"))->Text(), QStringLiteral("Other"));
    EXPECT_EQ(clsVLReports::StatementCount(), before);
    // A value set in code is no edit.
    choose(QStringLiteral("All"));
    w->dtpFromDate()->setValue(at(2010, 5, 3, 0));
    EXPECT_EQ(tool(QStringLiteral("cboDate"))->Text(), QStringLiteral("All"));

    // Entering the calendar from each item: the month of the start, its whole month
    // unless the end lies in another one.
    struct Entry {
        const char* item;
        QDateTime from, to;
    };
    // "This Year" is the odd one out: it starts in January and ends in May, so the end keeps its
    // date and only its time moves to 23:59:59. In the others both ends lie in one month, which is
    // then shown whole.
    const Entry entries[] = {
        {"All", at(2010, 5, 1, 0), QDateTime(QDate(2010, 5, 31), QTime(23, 59, 59))},
        {"Today", at(2010, 5, 1, 0), QDateTime(QDate(2010, 5, 31), QTime(23, 59, 59))},
        {"Last Week", at(2010, 5, 1, 0), QDateTime(QDate(2010, 5, 31), QTime(23, 59, 59))},
        {"Last Month", at(2010, 4, 1, 0), QDateTime(QDate(2010, 4, 30), QTime(23, 59, 59))},
        {"This Year", at(2010, 1, 1, 0), QDateTime(QDate(2010, 5, 12), QTime(23, 59, 59))},
    };
    for (const Entry& e : entries) {
        choose(QLatin1String(e.item));
        w->runTool(QStringLiteral("mniModeCal"));
        EXPECT_EQ(w->viewMode(), 1) << e.item;
        EXPECT_EQ(w->dtpFromDate()->Value(), e.from) << e.item;
        EXPECT_EQ(w->dtpToDate()->Value(), e.to) << e.item;
        EXPECT_EQ(tool(QStringLiteral("cboDate"))->Text(), QStringLiteral("Other")) << e.item;
        EXPECT_FALSE(tool(QStringLiteral("cboDate"))->Enabled()) << e.item;
        EXPECT_TRUE(tool(QStringLiteral("mniModeCal"))->Checked()) << e.item;
        // Back to the list view, since the date list is disabled in the calendar and choose
        // insists on an enabled one.
        w->runTool(QStringLiteral("mniModeCal"));
        EXPECT_EQ(w->viewMode(), 0);
        EXPECT_TRUE(tool(QStringLiteral("cboDate"))->Enabled());
    }
    // Stepping: whole months to whole months, across the year, in both directions.
    w->dtpFromDate()->setValue(at(2012, 3, 1, 0));
    w->dtpToDate()->setValue(at(2012, 3, 31, 0));
    w->runTool(QStringLiteral("mniModeCal"));
    struct Step {
        const char* tool;
        QDate from, to;
        const char* title;
    };
    // Each step starts from the month where the one before it ended, so the order of the lines
    // matters.
    const Step steps[] = {
        {"mniMonthPrev", {2012, 2, 1}, {2012, 2, 29}, "February 2012"}, {"mniMonthPrev", {2012, 1, 1}, {2012, 1, 31}, "January 2012"},
        {"mniMonthPrev", {2011, 12, 1}, {2011, 12, 31}, "December 2011"}, {"mniMonthNext", {2012, 1, 1}, {2012, 1, 31}, "January 2012"},
        {"mniMonthNext", {2012, 2, 1}, {2012, 2, 29}, "February 2012"},   {"mniMonthNext", {2012, 3, 1}, {2012, 3, 31}, "March 2012"},
    };
    for (const Step& s : steps) {
        w->runTool(QLatin1String(s.tool));
        EXPECT_EQ(w->dtpFromDate()->Value(), QDateTime(s.from, QTime(0, 0))) << s.title;
        EXPECT_EQ(w->dtpToDate()->Value(), QDateTime(s.to, QTime(23, 59, 59))) << s.title;
        EXPECT_EQ(w->windowTitle(), QLatin1String(s.title));
        // dayCell reports a failure when the month's last day, 29 in February 2012, has no cell.
        EXPECT_EQ(grid().TextMatrix(dayCell(s.to.day()).x(), dayCell(s.to.day()).y()), QString::number(s.to.day()));
    }
    // In the list view a step moves the range and empties the grid before the reload.
    w->runTool(QStringLiteral("mniModeCal"));
    click(QStringLiteral("mniScores"));
    w->runTool(QStringLiteral("mniMonthNext"));
    EXPECT_EQ(w->dtpFromDate()->Value().date(), QDate(2012, 4, 1));
    EXPECT_EQ(tool(QStringLiteral("cboDate"))->Text(), QStringLiteral("Other"));
    EXPECT_EQ(w->viewMode(), 0);
    // The grid keeps a row below the header even with nothing to list, so two rows don't mean a
    // hit here.
    EXPECT_EQ(grid().Rows(), 2);   // reloaded: no attempt in April 2012
}

TEST_P(Calendar, MonthsInBothLocalesWithColoursAndSizes)
{
    struct Case {
        QLocale locale;
        QDate month;
        int rows;
        int firstCol;
        const char* column0;
    };
    // Rows are one for the header and two for each week, and the weeks follow from the column of
    // the 1st. May 2010 starts on a Saturday, column 6 in the US: 6 + 31 = 37 cells need six
    // weeks, so 13 rows. February 2015 starts there in column 0 and fills exactly four weeks, so 9
    // rows.
    const Case cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), {2015, 2, 1}, 9, 0, "Sunday"},
        {QLocale(QLocale::English, QLocale::UnitedStates), {2010, 2, 1}, 11, 1, "Sunday"},
        {QLocale(QLocale::English, QLocale::UnitedStates), {2010, 5, 1}, 13, 6, "Sunday"},
        {QLocale(QLocale::German, QLocale::Germany), {2010, 2, 1}, 9, 0, "Montag"},
        {QLocale(QLocale::German, QLocale::Germany), {2015, 2, 1}, 11, 6, "Montag"},
        {QLocale(QLocale::German, QLocale::Germany), {2010, 5, 1}, 13, 5, "Montag"},
        {QLocale(QLocale::German, QLocale::Germany), {2010, 8, 1}, 13, 6, "Montag"},
    };
    for (const Case& c : cases) {
        QLocale::setDefault(c.locale);
        // The range starts on the 6th, so the calendar has to find the first of the month by
        // itself.
        w->dtpFromDate()->setValue(QDateTime(c.month.addDays(5), QTime(0, 0)));
        w->dtpToDate()->setValue(QDateTime(c.month.addDays(5), QTime(0, 0)));
        w->runTool(QStringLiteral("mniModeCal"));
        EXPECT_EQ(grid().Rows(), c.rows) << qPrintable(c.month.toString());
        EXPECT_EQ(grid().Cols(), 7);
        EXPECT_EQ(grid().TextMatrix(0, 0), QLatin1String(c.column0));
        EXPECT_EQ(grid().TextMatrix(1, c.firstCol), QStringLiteral("1")) << qPrintable(c.month.toString());
        EXPECT_EQ(grid().Row(), 1);
        EXPECT_EQ(grid().Col(), c.firstCol);
        w->runTool(QStringLiteral("mniModeCal"));
    }
    // Weekend and today's colours (today a Wednesday, then a Saturday).
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Moves the current cell, because CellBackColor can be read only there.
    auto back = [&](int r, int c) {
        grid().setRow(r);
        grid().setCol(c);
        return grid().CellBackColor();
    };
    mayCalendar(QString());
    const QPoint sat = dayCell(1), wed = dayCell(12), thu = dayCell(13);
    // A Saturday is grey in its number and its detail cell, today has a colour of its own in the
    // number cell, and the Thursday is plain in both.
    EXPECT_EQ(back(sat.x(), sat.y()), 0xEFEFEFu);
    EXPECT_EQ(back(sat.x() + 1, sat.y()), 0xEFEFEFu);
    EXPECT_EQ(back(wed.x(), wed.y()), 0xFFC0C0u);
    EXPECT_EQ(back(thu.x(), thu.y()), 0xFFFFFFu);
    EXPECT_EQ(back(thu.x() + 1, thu.y()), 0xFFFFFFu);
    w->runTool(QStringLiteral("mniModeCal"));
    // The clock is changed while the list view is open, so the calendar is built anew with the
    // 15th as today. On this Saturday today's colour must win over the weekend's.
    clockAt(2010, 5, 15);
    mayCalendar(QString());
    const QPoint today = dayCell(15);
    EXPECT_EQ(back(today.x(), today.y()), 0xFFC0C0u);
    // Cell sizes follow the grid: the last column takes the rest; day rows 340 twips.
    auto check = [&] {
        const int gw = platform::ui::PixelsToTwips(grid().width());
        int sum = 0;
        for (int c = 0; c < 7; ++c)
            sum += grid().ColWidth(c);
        // Division drops the remainder, and the last column has to take it: for a width of 1000,
        // six columns of 142 leave 148.
        EXPECT_EQ(sum, gw);
        EXPECT_EQ(grid().ColWidth(0), gw / 7);
        EXPECT_EQ(grid().RowHeight(1), 340);
        // The header counts as half a week: 13 rows give 6.5. With a height of 9000 and a header
        // of 340 this makes (9000 - 2210) / 6.5 = 1044.6, rounded to 1045.
        const double half = grid().Rows() / 2.0;
        const int detail = int(std::lround((platform::ui::PixelsToTwips(grid().height()) - half * grid().RowHeight(0)) / half));
        EXPECT_EQ(grid().RowHeight(2), detail);
        EXPECT_EQ(grid().RowHeight(grid().Rows() - 1), detail);
    };
    check();
    const int before = grid().ColWidth(0);
    w->resize(800, 600);
    // The new sizes arrive through the event loop, so the first column is watched until it changes
    // and only then measured.
    ASSERT_TRUE(waitUntil([&] { return grid().ColWidth(0) != before; }));
    check();
}

TEST_P(Calendar, HoverBoxSelectionAndTheDoubleClickToADay)
{
    mayCalendar(QStringLiteral("mniScores"));
    platform::ui::RichTextBox* box = w->rtbGetText();
    const QPoint d1 = dayCell(1), d2 = dayCell(2), d3 = dayCell(3);
    // Over day 1's number: its date bold, then its lines, three cells wide, kept inside.
    mouse(QEvent::MouseMove, d1.x(), d1.y());
    ASSERT_TRUE(box->isVisible());
    EXPECT_EQ(w->lastHoverDay(), 1);
    const QString date = QLocale().toString(QDate(2010, 5, 1), QLocale::ShortFormat);
    EXPECT_EQ(box->Text(), date + dayDetail(1));
    // The first character lies in the date and is bold. The second probe starts past the date and
    // the line break, inside the first entry, which must not be.
    box->model()->select(0, 1);
    EXPECT_EQ(box->model()->SelBold(), QVariant(true));
    box->model()->select(int(date.size()) + 3, 1);
    EXPECT_EQ(box->model()->SelBold(), QVariant(false));
    EXPECT_EQ(box->model()->SelFontName(), QVariant(QStringLiteral("Arial")));
    ASSERT_EQ(d1.y(), 6);   // the last column: the box starts at column 4
    // Three cells from column 6 would run out of the grid, so the box covers columns 4 to 6
    // instead.
    const QRect col4 = grid().visualRect(grid().model()->index(d1.x() + 1, 4));
    EXPECT_EQ(box->geometry().left(), grid().x() + platform::ui::TwipsToPixels(grid().ColPos(4)));
    // Column widths are kept in twips and the box in pixels; a few pixels are allowed for the
    // rounding.
    EXPECT_NEAR(box->geometry().width(), 3 * col4.width(), 3);
    EXPECT_EQ(grid().Row(), d1.x() + 1);   // the current cell moved to the detail cell
    const int fills = w->hoverFills();
    // The same day's detail cell reuses the box.
    mouse(QEvent::MouseMove, d1.x() + 1, d1.y());
    // The counter shows that the box wasn't filled again: both cells of a day count as one target.
    EXPECT_EQ(w->hoverFills(), fills);
    EXPECT_TRUE(box->isVisible());
    // Another day replaces it; a day without entries hides it; the header hides it.
    mouse(QEvent::MouseMove, d2.x() + 1, d2.y());
    EXPECT_EQ(w->hoverFills(), fills + 1);
    EXPECT_EQ(box->Text(), QLocale().toString(QDate(2010, 5, 2), QLocale::ShortFormat) + dayDetail(2));
    EXPECT_EQ(dayDetail(2), QStringLiteral("\r\nC1 10:00 - Dunn Dee: X"));
    // 2 May is a Sunday in column 0, where three cells fit, so the box starts at the day's own
    // column.
    EXPECT_EQ(box->geometry().left(), grid().x() + platform::ui::TwipsToPixels(grid().ColPos(0)));
    mouse(QEvent::MouseMove, d3.x(), d3.y());
    EXPECT_FALSE(box->isVisible());
    mouse(QEvent::MouseMove, d2.x(), d2.y());
    EXPECT_TRUE(box->isVisible());
    mouse(QEvent::MouseMove, 0, 3);
    EXPECT_FALSE(box->isVisible());
    // A press on a day's number selects its detail cell.
    mouse(QEvent::MouseButtonPress, d3.x(), d3.y(), Qt::LeftButton, Qt::LeftButton);
    // Lets whatever the press has queued run before the current cell is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(grid().Row(), d3.x() + 1);
    EXPECT_EQ(grid().Col(), d3.y());
    // A double-click on a detail cell or an empty cell does nothing ...
    const long before = clsVLReports::StatementCount();
    mouse(QEvent::MouseButtonDblClick, d2.x() + 1, d2.y(), Qt::LeftButton, Qt::LeftButton);
    // May 2010 starts in the last column, so the first cell of that week has no day.
    mouse(QEvent::MouseButtonDblClick, 1, 0, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(w->viewMode(), 1);
    EXPECT_EQ(clsVLReports::StatementCount(), before);
    // ... on a day's number it lists that day.
    mouse(QEvent::MouseButtonDblClick, d2.x(), d2.y(), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(w->viewMode(), 0);
    EXPECT_EQ(tool(QStringLiteral("cboDate"))->Text(), QStringLiteral("Other"));
    // The range becomes the whole day, from midnight to 23:59:59, and the node is listed again
    // with it.
    EXPECT_EQ(w->dtpFromDate()->Value(), at(2010, 5, 2, 0));
    EXPECT_EQ(w->dtpToDate()->Value(), QDateTime(QDate(2010, 5, 2), QTime(23, 59, 59)));
    EXPECT_FALSE(box->isVisible());
    ASSERT_EQ(grid().Rows(), 2);
    EXPECT_EQ(grid().TextMatrix(1, 2), QStringLiteral("C1"));
    EXPECT_EQ(grid().TextMatrix(1, 4), QStringLiteral("1"));
}

TEST_P(Calendar, ListViewPopupOnlyOnARowWithText)
{
    click(QStringLiteral("mniScores"));
    ASSERT_EQ(grid().Rows(), 3);
    // A right-button release over a row: the popup of the report's items.
    prompts().reply(platform::PromptRequest::PopupMenu, platform::PopupMenuReply(QString()));
    // Row 1 carries the mark that is remembered, and the click goes to row 2, so a click that
    // moved the marks would show.
    const int marked = int(grid().RowData(1));
    mouse(QEvent::MouseButtonRelease, 2, 2, Qt::RightButton, Qt::NoButton);
    ASSERT_EQ(prompts().shown().size(), 1);
    EXPECT_EQ(prompts().shown().at(0).kind, platform::PromptRequest::PopupMenu);
    EXPECT_EQ(prompts().shown().at(0).text, QStringLiteral("mnuPopUp"));
    EXPECT_EQ(int(grid().RowData(1)), marked);   // marks unchanged
    // Not on the header, not with the left button, not on a row without text.
    QWidget* header = grid().horizontalHeader()->viewport();
    const QPoint top(grid().horizontalHeader()->sectionViewportPosition(2) + 5, 5);
    QMouseEvent onHeader(QEvent::MouseButtonRelease, QPointF(top), QPointF(header->mapToGlobal(top)), Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(header, &onHeader);
    // Shows that the release did reach the grid; otherwise a missing popup would prove nothing.
    EXPECT_EQ(grid().MouseRow(), 0);
    mouse(QEvent::MouseButtonRelease, 2, 2, Qt::LeftButton, Qt::NoButton);
    // Blanks alone count as no text.
    grid().setTextMatrix(2, 1, QStringLiteral("   "));
    mouse(QEvent::MouseButtonRelease, 2, 2, Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(grid().MouseRow(), 2);
    EXPECT_EQ(prompts().shown().size(), 1);
    // The list view's double-click previews the report; none starts while a preview is open.
    vlreports::Program().PreviewOpen = true;
    const long before = clsVLReports::StatementCount();
    mouse(QEvent::MouseButtonDblClick, 1, 1, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(clsVLReports::StatementCount(), before);
    EXPECT_EQ(prompts().shown().size(), 1);
    vlreports::Program().PreviewOpen = false;
    platform::report::InstallReportWindows();
    vts::test::PreviewCloser preview;
    // Armed before the double-click, because the checks right after it expect the preview to have
    // been opened and closed by then.
    preview.arm();
    grid().setRow(1);
    grid().setRowSel(1);
    mouse(QEvent::MouseButtonDblClick, 1, 1, Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(preview.seen);
    // The flag must be down again, or the next double-click would be ignored.
    EXPECT_FALSE(vlreports::Program().PreviewOpen);
    EXPECT_EQ(w->viewMode(), 0);
    // In the calendar no popup either.
    w->runTool(QStringLiteral("mniModeCal"));
    mouse(QEvent::MouseButtonRelease, 2, 2, Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(prompts().shown().size(), 1);
}

TEST_P(Calendar, RowColoursOfTheRowsScrolledIntoView)
{
    // Eighty attempts spread over 3 to 22 May: more rows than the window shows, which the test
    // needs.
    vts::local::insertRows(vl(), QStringLiteral("insert into summary (ta_id, tst_id, cl_id, su_lastscore, su_dateended) values "), 80,
                           [&](int i) { return QStringLiteral("(%1, %2, %3, %4, %5)").arg(t2).arg(tx).arg(c1).arg(i).arg(date(3 + i % 20)); });
    click(QStringLiteral("mniStudiGuide"));
    click(QStringLiteral("mniStudiGuide_%1").arg(c1));
    FlexGrid& g = grid();
    ASSERT_GT(g.Rows(), 80);
    const int last = g.Rows() - 1;
    // Makes sure the last row is really out of view; if it were visible, the rest would prove
    // nothing.
    ASSERT_FALSE(g.RowIsVisible(last));
    auto back = [&](int r) {
        g.setRow(r);
        g.setCol(2);
        return g.CellBackColor();
    };
    // Only the rows in view were painted.
    EXPECT_EQ(back(2), 0xDDDDDDu);
    EXPECT_EQ(back(3), 0xFFFFFFu);
    g.setRow(1);
    const uint32_t before = back(last);
    // The row doesn't have the colour of its place yet: odd rows are to be white, even ones grey.
    EXPECT_NE(before, last % 2 == 1 ? 0xFFFFFFu : 0xDDDDDDu);
    g.verticalScrollBar()->setValue(g.verticalScrollBar()->maximum());
    // The colour is read only once the scrolling has brought the row into view.
    ASSERT_TRUE(waitUntil([&] { return g.RowIsVisible(last); }));
    EXPECT_EQ(back(last), last % 2 == 1 ? 0xFFFFFFu : 0xDDDDDDu);
    // The row above has the other colour, so the bands go by row number and not by the order of
    // painting.
    EXPECT_EQ(back(last - 1), last % 2 == 1 ? 0xDDDDDDu : 0xFFFFFFu);
}

// Runs each Calendar test once per engine; the two text suites above need no database and run
// once.
INSTANTIATE_TEST_SUITE_P(Engines, Calendar, VTS_ALL_DB_ENGINES);

} // namespace
