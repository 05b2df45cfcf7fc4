#pragma once
// The rules of the retake options page without its widgets: the staggered waiting
// periods as rows and as the stored text ("1,d;2,m"), the checks of a wait before
// it is added, and the retake count box.
#include <QList>
#include <QString>

namespace RetakeOptions {

// One waiting period: the wait as shown and the unit "days" or "months". The
// attempt number is the row's position.
struct StaggeredWait {
    QString wait;
    QString unit;
    bool operator==(const StaggeredWait&) const = default;
};

// The rows of a stored text: entries split at ";", the wait before the comma, "d"
// after it gives days and anything else months. Empty entries give no row.
QList<StaggeredWait> ParseStaggered(const QString& text);
// The stored text of the rows: the wait, a comma and the unit's first letter, the
// entries joined with ";"; no rows give the empty text.
QString StaggeredText(const QList<StaggeredWait>& rows);

enum class WaitCheck { Ok, NotNumber, OutOfRange };
// A typed wait: a number whose whole value (half to even) lies in 0..32767; the
// whole value goes to *whole when it does.
WaitCheck CheckWait(const QString& text, int* whole = nullptr);
QString WaitMessage(WaitCheck check);   // the message of a refusal ("" for Ok)
// The unit's message when none is chosen.
QString NoUnitMessage();

// The count box as it stands after leaving it: "0" for an empty box, a text that
// is no number, or a number below 0.
QString CountOnLeaving(const QString& text);
// The retake count OK stores (0 when the box holds no usable number).
int CountValue(const QString& text);
// True when OK refuses the count, with this message.
bool CountTooHigh(const QString& text);
QString CountTooHighMessage();

} // namespace RetakeOptions
