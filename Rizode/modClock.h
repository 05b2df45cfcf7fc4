#pragma once
// The attempt clock: seconds elapsed, the clock panel's text and the time limits.
#include <QDateTime>
#include <QString>
#include <cstdint>

class VLSection;
class VLTest;

namespace rizode {

// Whole-second boundaries passed from start to now.
int32_t elapsedSeconds(const QDateTime& start, const QDateTime& now);

// The moments the clock counts from and now. section may be null (no current section).
struct ClockMoments {
    QDateTime sessionStart;   // Session.timeStart
    QDateTime now;
};

// Seconds left of the test's limit (from the session's start) and of the section's
// (from its own timeStart), rounded half to even.
int32_t testSecondsLeft(const VLTest& test, const ClockMoments& m);
int32_t sectionSecondsLeft(const VLSection& section, const ClockMoments& m);

// "Test Time left: ...", "Section Time left: ...", "Time spent: ..."; "" while
// the test hides its clock.
QString clockPanelText(const VLTest& test, const VLSection* section, const ClockMoments& m);

enum class TimeOut { None, Test, Section };
// Which limit has run out (no time left counts as run out). With both timed, the
// one that ran out first; the test on a tie. A hidden clock still ends the test.
TimeOut checkTimeLimits(const VLTest& test, const VLSection* section, const ClockMoments& m);

// The totals the time-used save writes: what was used before the clock started
// plus the whole seconds since (the attempt's clock for the test, the section's own).
int32_t testTimeUsedTotal(const VLTest& test, const ClockMoments& m);
int32_t sectionTimeUsedTotal(const VLSection& section, const ClockMoments& m);

// A pause between sections ends when the section starts: with the test's
// PauseTimeBetweenSections the attempt's clock start moves later by the whole
// seconds paused; pauseAt is cleared to the date zero either way (nothing happens when it is
// not set: empty or zero).
void endPauseBetweenSections(const VLTest& test, QDateTime& sessionStart, QDateTime& pauseAt, const QDateTime& now);
// Leaving a section through the summary screen's tabs, and coming back to it: its
// clock start moves later by the whole seconds it was left, so that time is not its own.
void pauseSection(VLSection& section, const QDateTime& now);
void resumeSection(VLSection& section, const QDateTime& now);

} // namespace rizode
