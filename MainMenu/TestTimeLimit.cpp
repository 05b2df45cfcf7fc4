/*
 * Converts a time limit between stored seconds and the texts of two boxes, and builds and compares
 * activation moments, keeping no state between calls.
 */
#include "MainMenu/TestTimeLimit.h"

#include "platform/VB.h"

#include <cmath>

namespace TestTimeLimit {

double shownSeconds(double storedSeconds) { return storedSeconds <= 0 ? 60 : storedSeconds; }

Boxes boxesFor(double storedSeconds)
{
    // A stored 9000 gives 2 and 30; a stored 150 leaves 2.5 minutes, which shows as 2.
    const double s = shownSeconds(storedSeconds);
    const double hours = std::floor(s / 3600);
    // The runtime rounds halves to even.
    const double minutes = std::nearbyint((s - hours * 3600) / 60);
    return {vb::CStr(hours), vb::CStr(minutes)};
}

Change boxChanged(const QString& changedBox, const QString& hours, const QString& minutes, double seconds)
{
    Change c;
    if (!vb::IsNumeric(changedBox)) {
        c.fixed = true;
        c.fixedText = QStringLiteral("0");
        // The caller's seconds go back untouched, so text that is no number never reaches the sum
        // below.
        c.seconds = seconds;
        return c;
    }
    c.seconds = vb::Val(hours) * 3600 + vb::Val(minutes) * 60;
    return c;
}

QString minutesOnLeave(const QString& hours, const QString& minutes)
{
    if (vb::Val(hours) == 0 && vb::Val(minutes) == 0)
        return QStringLiteral("1");
    return minutes;
}

// Milliseconds are dropped, so toAfterFrom compares moments that fall on whole seconds.
QDateTime compose(const QDate& day, const QTime& timeOfDay) { return QDateTime(day, QTime(timeOfDay.hour(), timeOfDay.minute(), timeOfDay.second())); }

bool toAfterFrom(const QDateTime& from, const QDateTime& to) { return from.secsTo(to) >= 1; }

} // namespace TestTimeLimit
