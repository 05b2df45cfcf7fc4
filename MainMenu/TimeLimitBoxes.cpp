/*
 * Turns seconds into hour and minute texts and typed texts back into seconds, with one parser
 * deciding both what counts as a number and its value.
 */
#include "MainMenu/TimeLimitBoxes.h"

#include "platform/VB.h"

#include <cmath>

namespace TimeLimitBoxes {

namespace {
double valueOf(const QString& text)
{
    double v = 0;
    return vb::ParseTypedScore(text, &v) ? v : 0;
}
} // namespace

double shownSeconds(double stored) { return stored <= 0 ? 60 : stored; }

QString hoursText(double seconds) { return QString::number(qint64(std::floor(seconds / 3600))); }

QString minutesText(double seconds)
{
    // Only what the whole hours leave is turned into minutes: 9000 seconds leave 1800, shown as 30
    // beside 2 hours.
    const double rest = seconds - std::floor(seconds / 3600) * 3600;
    return QString::number(qint64(vb::Round(rest / 60)));
}

bool isNumber(const QString& text)
{
    double v = 0;
    return vb::ParseTypedScore(text, &v);
}

double secondsOf(const QString& hours, const QString& minutes) { return valueOf(hours) * 3600 + valueOf(minutes) * 60; }

bool needsOneMinute(const QString& hours, const QString& minutes)
{
    return valueOf(hours) == 0 && valueOf(minutes) == 0;
}

} // namespace TimeLimitBoxes
