#pragma once
// The hours and minutes boxes of a time limit kept in seconds: what they show for a
// stored limit, the seconds they give, and the minute a 0-hour 0-minute limit gets.
#include <QString>

namespace TimeLimitBoxes {

// The seconds the boxes start from: the stored limit, 60 when it is 0 or less.
double shownSeconds(double stored);
// The boxes' texts for those seconds: the whole hours, the remaining minutes rounded.
QString hoursText(double seconds);
QString minutesText(double seconds);

// A box's text as a number typed by a person.
bool isNumber(const QString& text);
// hours × 3600 + minutes × 60 (a box that holds no number counts 0).
double secondsOf(const QString& hours, const QString& minutes);
// Leaving the minutes box with both boxes 0 gives 1 minute.
bool needsOneMinute(const QString& hours, const QString& minutes);

} // namespace TimeLimitBoxes
