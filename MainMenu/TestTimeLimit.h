#pragma once
// The time-limit and activation arithmetic of the test properties dialog, without
// its window: the hours and minutes boxes from the seconds and back, and the
// activation moments from their date and time pickers.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

namespace TestTimeLimit {

// The boxes for a stored limit; 0 or less counts as one minute.
struct Boxes {
    QString hours;
    QString minutes;
};
double shownSeconds(double storedSeconds);
Boxes boxesFor(double storedSeconds);

// A change of one box. When the changed box holds a number the seconds follow the
// two boxes; otherwise the box becomes "0" (fixedText) and the seconds stay for the
// change that follows.
struct Change {
    bool fixed = false;
    QString fixedText;
    double seconds = 0;
};
Change boxChanged(const QString& changedBox, const QString& hours, const QString& minutes, double seconds);
// Leaving the minutes box when both boxes are 0 makes it "1"; else it stays.
QString minutesOnLeave(const QString& hours, const QString& minutes);

// The day of one picker with the time of day of the other.
QDateTime compose(const QDate& day, const QTime& timeOfDay);
// To must be at least one second after From.
bool toAfterFrom(const QDateTime& from, const QDateTime& to);

} // namespace TestTimeLimit
