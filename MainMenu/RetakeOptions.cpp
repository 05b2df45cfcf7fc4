/*
 * Converts the retake options between box or stored text and values, and checks what was typed.
 * ParseStaggered and StaggeredText are counterparts for the waiting periods; the wait and count
 * checks share numberOf, which decides what counts as a number. No state is kept, and refusals
 * come back as results with separate message functions.
 */
#include "MainMenu/RetakeOptions.h"

#include "platform/VB.h"

#include <QStringList>
#include <cmath>

namespace RetakeOptions {

// The wait is taken as text, unchecked. "1,d;;2" gives 1 days and 2 months: the empty entry is
// dropped and a missing unit means months.
QList<StaggeredWait> ParseStaggered(const QString& text)
{
    QList<StaggeredWait> rows;
    if (text.isEmpty())
        return rows;
    for (const QString& entry : text.split(u';')) {
        if (vb::Trim(entry).isEmpty())
            continue;
        const int comma = entry.indexOf(u',');
        const QString wait = comma < 0 ? entry : entry.left(comma);
        const QString unit = comma < 0 ? QString() : entry.mid(comma + 1);
        rows.append({wait, unit == QLatin1String("d") ? QStringLiteral("days") : QStringLiteral("months")});
    }
    return rows;
}

QString StaggeredText(const QList<StaggeredWait>& rows)
{
    QStringList entries;
    for (const StaggeredWait& r : rows)
        entries << r.wait + u',' + r.unit.left(1);
    // The first letters d and m are what ParseStaggered reads back.
    return entries.join(u';');
}

namespace {
// The number of a box, or false when the box holds none.
bool numberOf(const QString& text, double* value)
{
    if (!vb::IsNumeric(text))
        return false;
    *value = vb::CDbl(text);
    // NaN must be refused here, since it would pass both range comparisons in CheckWait.
    return std::isfinite(*value);
}
} // namespace

// Rounds before the range test: 2.5 becomes 2, 32767.4 is accepted as 32767, and 32767.5 becomes
// 32768 and is refused. On a refusal *whole is left unchanged.
WaitCheck CheckWait(const QString& text, int* whole)
{
    double v = 0;
    if (!numberOf(text, &v))
        return WaitCheck::NotNumber;
    const double w = vb::Round(v);
    if (w < 0 || w > 32767)
        return WaitCheck::OutOfRange;
    if (whole)
        *whole = int(w);
    return WaitCheck::Ok;
}

QString WaitMessage(WaitCheck check)
{
    switch (check) {
    case WaitCheck::NotNumber: return QStringLiteral("Please specify the wait period.");
    case WaitCheck::OutOfRange: return QStringLiteral("Please specify a valid number for the wait period.");
    case WaitCheck::Ok: break;
    }
    return QString();
}

QString NoUnitMessage() { return QStringLiteral("Please specify the wait period."); }

// An accepted text stays as typed; "2.5" remains, and CountValue makes it 2.
QString CountOnLeaving(const QString& text)
{
    double v = 0;
    return numberOf(text, &v) && v >= 0 ? text : QStringLiteral("0");
}

int CountValue(const QString& text)
{
    double v = 0;
    // The cap is applied before the cast, so a huge number cannot overflow the int.
    if (!numberOf(text, &v) || v < 0)
        return 0;
    // The box holds at most three characters; anything larger is refused before.
    return int(vb::Round(std::min(v, 32767.0)));
}

// Tests the number before rounding, so 255.4 is refused. Text without a number is not too high;
// CountValue makes it 0.
bool CountTooHigh(const QString& text)
{
    double v = 0;
    return numberOf(text, &v) && v > 255;
}

QString CountTooHighMessage()
{
    return QStringLiteral("Veltora allows up to 255 retakes. We recommend using the Unlimited Retakes option.");
}

} // namespace RetakeOptions
