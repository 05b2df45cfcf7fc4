// The attempt clock: elapsed seconds, the panel text and the time limits.
#include "Rizode/modClock.h"
#include "common/VLSection.h"
#include "common/VLTest.h"
#include "platform/VB.h"

#include <gtest/gtest.h>

namespace {

using rizode::TimeOut;

// Day 4 is the default, so a case that crosses midnight passes day 5 for its later moment, as in
// at(0, 0, 10, 0, 5).
QDateTime at(int h, int m, int s, int ms = 0, int day = 4) { return QDateTime(QDate(2026, 5, day), QTime(h, m, s, ms)); }

// Elapsed time is the number of second boundaries crossed, not the milliseconds divided by 1000.
// From 10:00:00.900 to 10:00:01.100 only 200 ms pass, yet the result is 1, while the 800 ms from
// .100 to .900 inside one second give 0. The result is signed, so a clock set back yields a
// negative count instead of being cut off at 0.
TEST(AttemptClock, ElapsedCountsWholeSecondBoundaries)
{
    const struct {
        QDateTime start, now;
        int32_t seconds;
    } cases[] = {
        {at(10, 0, 0, 900), at(10, 0, 1, 100), 1},
        {at(10, 0, 0, 100), at(10, 0, 0, 900), 0},
        {at(10, 0, 0), at(10, 10, 0), 600},
        {at(23, 59, 50), at(0, 0, 10, 0, 5), 20},   // across midnight
        {at(10, 0, 5), at(10, 0, 0), -5},           // a clock set back
    };
    for (const auto& c : cases)
        EXPECT_EQ(rizode::elapsedSeconds(c.start, c.now), c.seconds) << c.start.toString().toStdString();
}

// One attempt with round figures. At 10:10 the test has used 600 s from before plus 600 s since
// 10:00, which is 1200 s of 3600 and leaves 40 minutes. The section started at 10:05 and has used
// 300 s of 600, which leaves 5 minutes.
struct Attempt {
    VLTest test;
    VLSection section;
    rizode::ClockMoments moments{at(10, 0, 0), at(10, 10, 0)};

    Attempt()
    {
        test.TimeUsed = 600;
        test.TimeLimit = 3600;
        section.TimeLimit = 600;
        section.timeStart = at(10, 5, 0);
    }

    // Delegates first, so the limits and start times above are in place and a case varies just the
    // flags and the present moment.
    Attempt(bool hidden, bool testTimed, bool sectionTimed, const QDateTime& now) : Attempt()
    {
        test.bHideTimerDuring = hidden;
        test.IsTimed = testTimed;
        section.IsTimed = sectionTimed;
        moments.now = now;
    }
};

// The rules apply in order: a hidden timer gives an empty text whatever is timed, then the test's
// limit comes before the section's, and an untimed attempt shows the time spent. At 10:51 the test
// has used 600 + 3060 = 3660 s, 60 more than its limit, and the text shows 0 s rather than a
// negative number.
TEST(AttemptClock, PanelTextRules)
{
    const struct {
        const char* name;
        bool hidden, testTimed, sectionTimed;
        QDateTime now;
        const char* text;
    } cases[] = {
        {"hidden", true, true, true, at(10, 10, 0), ""},
        {"test timed", false, true, false, at(10, 10, 0), "Test Time left: 40 minutes "},
        {"both timed: the test's text from the session's start", false, true, true, at(10, 10, 0), "Test Time left: 40 minutes "},
        {"section timed", false, false, true, at(10, 10, 0), "Section Time left: 5 minutes "},
        {"untimed", false, false, false, at(10, 10, 0), "Time spent: 20 minutes "},
        {"negative last tick", false, true, false, at(10, 51, 0), "Test Time left: less than a minute... (0 s)"},
        {"section negative", false, false, true, at(10, 16, 0), "Section Time left: less than a minute... (0 s)"},
    };
    for (const auto& c : cases) {
        Attempt s(c.hidden, c.testTimed, c.sectionTimed, c.now);
        EXPECT_EQ(rizode::clockPanelText(s.test, &s.section, s.moments), QString::fromUtf8(c.text)) << c.name;
    }
    // The untimed text needs no section, so a null section pointer is accepted here.
    Attempt s;
    EXPECT_EQ(rizode::clockPanelText(s.test, nullptr, s.moments), QStringLiteral("Time spent: 20 minutes "));
}

// A limit is reached when the time left is zero or less. When both clocks have run out, the one
// further past its limit wins. At 10:10 with limits 1200 and 100 the test has 0 s left and the
// section -200 s, so the section ends. With 900 and 300 the test stands at -300 s and the section
// at 0, so the test ends.
TEST(AttemptClock, LimitsTable)
{
    const struct {
        const char* name;
        bool hidden, testTimed, sectionTimed;
        double testLimit, sectionLimit;
        QDateTime now;
        TimeOut result;
    } cases[] = {
        {"untimed", false, false, false, 3600, 600, at(23, 0, 0), TimeOut::None},
        {"test time left", false, true, false, 3600, 600, at(10, 49, 59), TimeOut::None},
        {"test exactly used", false, true, false, 3600, 600, at(10, 50, 0), TimeOut::Test},
        {"test a fraction left", false, true, false, 3600.4, 600, at(10, 50, 0), TimeOut::None},
        {"section exactly used", false, false, true, 3600, 600, at(10, 15, 0), TimeOut::Section},
        {"section left", false, false, true, 3600, 600, at(10, 14, 59), TimeOut::None},
        {"both: section first", false, true, true, 3600, 600, at(10, 15, 0), TimeOut::Section},
        {"both: test first", false, true, true, 1500, 6000, at(10, 15, 0), TimeOut::Test},
        {"both out, section further", false, true, true, 1200, 100, at(10, 10, 0), TimeOut::Section},
        {"both out, test further", false, true, true, 900, 300, at(10, 10, 0), TimeOut::Test},
        {"hidden clock still ends", true, true, false, 3600, 600, at(10, 50, 0), TimeOut::Test},
        {"resumed beyond the limit", false, true, false, 500, 600, at(10, 0, 0), TimeOut::Test},
    };
    for (const auto& c : cases) {
        Attempt s(c.hidden, c.testTimed, c.sectionTimed, c.now);
        s.test.TimeLimit = c.testLimit;
        s.section.TimeLimit = c.sectionLimit;
        EXPECT_EQ(rizode::checkTimeLimits(s.test, &s.section, s.moments), c.result) << c.name;
    }
}

// Both totals add the time carried in TimeUsed to the seconds since a start moment, but each has
// its own start: the attempt's comes from the moments, the section's from timeStart. From
// 23:58:00.500 to 00:00:30 counts as 150 boundaries. The repeated call shows that the total is
// computed without being added back into TimeUsed.
TEST(AttemptClock, TimeUsedTotalsFromTheSameBase)
{
    VLTest test;
    test.TimeUsed = 100;
    VLSection section;
    section.TimeUsed = 20;
    section.timeStart = at(23, 59, 30, 0, 4);
    const rizode::ClockMoments m{at(23, 58, 0, 500, 4), at(0, 0, 30, 0, 5)};
    EXPECT_EQ(rizode::testTimeUsedTotal(test, m), 100 + 150) << "the attempt's clock across midnight";
    EXPECT_EQ(rizode::sectionTimeUsedTotal(section, m), 20 + 60) << "the section's own clock";
    EXPECT_EQ(rizode::testTimeUsedTotal(test, m), 250) << "nothing carried changes";
}

// A pause is taken out by moving the start forward by the pause's length, so later elapsed times
// come out shorter. vb::FromOADate(0) marks that no pause is set, and ending a pause restores that
// mark even when the pause counts as working time.
TEST(AttemptClock, PausesDoNotCount)
{
    VLTest test;
    QDateTime start = at(9, 0, 0);
    QDateTime pauseAt = at(10, 0, 0);
    rizode::endPauseBetweenSections(test, start, pauseAt, at(10, 1, 30));
    EXPECT_EQ(start, at(9, 0, 0)) << "without PauseTimeBetweenSections the pause counts";
    EXPECT_EQ(pauseAt, vb::FromOADate(0));
    test.PauseTimeBetweenSections = true;
    pauseAt = at(10, 0, 0, 700);
    // From 10:00:00.700 to 10:01:30.100 is 89.4 s, but 90 second boundaries are crossed, so the
    // start moves from 9:00:00 to 9:01:30.
    rizode::endPauseBetweenSections(test, start, pauseAt, at(10, 1, 30, 100));
    EXPECT_EQ(start, at(9, 1, 30)) << "90 whole seconds later";
    EXPECT_EQ(pauseAt, vb::FromOADate(0));
    rizode::endPauseBetweenSections(test, start, pauseAt, at(11, 0, 0));
    EXPECT_EQ(start, at(9, 1, 30)) << "no pause set";
    // A null QDateTime counts as no pause too, just like the zero date.
    QDateTime never;
    rizode::endPauseBetweenSections(test, start, never, at(11, 0, 0));
    EXPECT_EQ(start, at(9, 1, 30));

    // Leaving a section through its tab at 10:00:00 and coming back at 10:05:30.
    VLSection s;
    s.timeStart = at(9, 30, 0);
    rizode::resumeSection(s, at(10, 0, 0));
    EXPECT_EQ(s.timeStart, at(9, 30, 0)) << "a section never paused keeps its clock";
    rizode::pauseSection(s, at(10, 0, 0));
    rizode::resumeSection(s, at(10, 5, 30));
    EXPECT_EQ(s.timeStart, at(9, 35, 30));
    EXPECT_EQ(s.pauseAt, vb::FromOADate(0));
}

} // namespace
