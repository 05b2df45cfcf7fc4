/*
 * Works out how much time an attempt and its current section have used and which limit has run
 * out. Nothing ticks here: the functions compare a clock start with the given now and add
 * TimeUsed, the seconds from before that start. Pauses are taken out by moving the start later, so
 * the calculations need not know about them.
 */
#include "Rizode/modClock.h"

#include "Rizode/modRizodeUtil.h"
#include "common/VLSection.h"
#include "common/VLTest.h"
#include "platform/VB.h"

namespace rizode {

int32_t elapsedSeconds(const QDateTime& start, const QDateTime& now)
{
    return int32_t(vb::DateDiff(QStringLiteral("s"), start, now));
}

// The result is not cut off at 0: a limit of 600 with 500 used before and 130 since the start
// gives -30.
int32_t testSecondsLeft(const VLTest& test, const ClockMoments& m)
{
    return vb::CLng(test.TimeLimit - elapsedSeconds(m.sessionStart, m.now) - test.TimeUsed);
}

int32_t sectionSecondsLeft(const VLSection& section, const ClockMoments& m)
{
    return vb::CLng(section.TimeLimit - elapsedSeconds(section.timeStart, m.now) - section.TimeUsed);
}

// A hidden timer comes before everything else, and a timed test hides the section's own limit.
QString clockPanelText(const VLTest& test, const VLSection* section, const ClockMoments& m)
{
    bool flag = false;
    if (test.bHideTimerDuring)
        return QString();
    if (test.IsTimed)
        return QStringLiteral("Test Time left: ") + secondsToWords(testSecondsLeft(test, m), flag);
    if (section && section->IsTimed)
        return QStringLiteral("Section Time left: ") + secondsToWords(sectionSecondsLeft(*section, m), flag);
    return QStringLiteral("Time spent: ")
        + secondsToWords(test.TimeUsed + elapsedSeconds(m.sessionStart, m.now), flag);
}

TimeOut checkTimeLimits(const VLTest& test, const VLSection* section, const ClockMoments& m)
{
    // Time beyond each limit; no time left (zero) has run out too.
    const double testOver = test.TimeUsed + elapsedSeconds(m.sessionStart, m.now) - test.TimeLimit;
    const bool testOut = test.IsTimed && testOver >= 0;
    double sectionOver = 0;
    bool sectionOut = false;
    if (section && section->IsTimed) {
        sectionOver = section->TimeUsed + elapsedSeconds(section->timeStart, m.now) - section->TimeLimit;
        sectionOut = sectionOver >= 0;
    }
    // The larger overrun began earlier: with the test 5 seconds over and the section 8, the
    // section ran out 3 seconds before the test.
    if (testOut && sectionOut)
        return sectionOver > testOver ? TimeOut::Section : TimeOut::Test;
    if (testOut)
        return TimeOut::Test;
    return sectionOut ? TimeOut::Section : TimeOut::None;
}

int32_t testTimeUsedTotal(const VLTest& test, const ClockMoments& m)
{
    return test.TimeUsed + elapsedSeconds(m.sessionStart, m.now);
}

int32_t sectionTimeUsedTotal(const VLSection& section, const ClockMoments& m)
{
    return section.TimeUsed + elapsedSeconds(section.timeStart, m.now);
}

namespace {

// A pause moment is set when it is neither empty nor the date zero that clears it.
bool isSet(const QDateTime& d) { return d.isValid() && d != vb::FromOADate(0); }

// The start moved later by the whole seconds from pausedAt to now; pausedAt cleared to zero.
void shiftPastPause(QDateTime& start, QDateTime& pausedAt, const QDateTime& now, bool shift)
{
    if (!isSet(pausedAt))
        return;
    // After a pause of 40 seconds the start moves 40 seconds later, so the elapsed time is what it
    // was when the pause began.
    if (shift)
        start = vb::DateAdd(QStringLiteral("s"), elapsedSeconds(pausedAt, now), start);
    // Clearing the moment keeps a second call from shifting the start again for the same pause.
    pausedAt = vb::FromOADate(0);
}

} // namespace

void endPauseBetweenSections(const VLTest& test, QDateTime& sessionStart, QDateTime& pauseAt, const QDateTime& now)
{
    shiftPastPause(sessionStart, pauseAt, now, test.PauseTimeBetweenSections);
}

void pauseSection(VLSection& section, const QDateTime& now) { section.pauseAt = now; }

void resumeSection(VLSection& section, const QDateTime& now) { shiftPastPause(section.timeStart, section.pauseAt, now, true); }

} // namespace rizode
