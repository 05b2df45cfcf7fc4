#pragma once
// Whether a taker may take a test now, and in what state the taker's latest
// attempt and its sections stand when the test is opened.
#include <QDateTime>
#include <QString>
#include <cstdint>

class VLDatabase;
class VLSection;
class VLTest;

namespace rizode {

// Whether the test of one enrolment is listed now. May begin a new enrolment
// period (re-eligibility): takers_tests.enrolled and enrolled move forward. An
// enrolment without a date counts from the earliest date, so every attempt counts.
bool isTestOpenToTaker(VLDatabase& vldb, int32_t takerId, int32_t classId, int32_t testId, QDateTime& enrolled);
// Whether the retake rules bar another attempt after this one.
bool isRetakeBarred(int32_t attemptId, int32_t attempts, bool finished, bool passed, const VLTest& test);
// When the next attempt may start after an attempt started at from.
QDateTime nextEligibleDate(const QDateTime& from, int32_t attempts, bool exitOK, const VLTest& test);

// The latest attempt since enrolment (started at the enrolment moment or later)
// loaded into the test; suID becomes its id, 0 without one. "TakeOnce",
// "Exceeded", "Time Exceeded", or the attempt's bank text to keep.
QString attemptStatus(VLDatabase& vldb, VLTest& test, int32_t takerId, int32_t& suID);
// The stored state of one section of the attempt loaded into the section; the
// section's stored bank text while the attempt is resumed, else "".
QString sectionAttemptState(VLDatabase& vldb, int32_t sectionId, int32_t attemptId, VLSection& section, const VLTest& test);

} // namespace rizode
