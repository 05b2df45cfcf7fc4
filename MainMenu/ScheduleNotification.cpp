#include "MainMenu/ScheduleNotification.h"

#include "common/VLMessage.h"
#include "common/VLTest.h"
#include "platform/Prompt.h"
#include "platform/VB.h"
#include "platform/rtf/RtfReader.h"

namespace ScheduleNotification {
namespace {
const char* const kUnitLetters[] = {"h", "d", "m"};

QString unitLetter(int item, int count)
{
    return item >= 0 && item < count ? QString::fromLatin1(kUnitLetters[item]) : QString();
}

// The list item of a stored unit: hours for "h", days for "d", months for the rest.
int unitItem(const QString& letter) { return letter == u"h" ? 0 : letter == u"d" ? 1 : 2; }

// A list item from a stored 1-based choice; none outside the list.
int choiceItem(double stored, int count)
{
    const int i = int(stored) - 1;
    return double(i + 1) == stored && i >= 0 && i < count ? i : -1;
}

int16_t wholeValue(const QString& text) { return vb::CInt(vb::Val(text)); }
} // namespace

QString ListKey(int position) { return QStringLiteral("m%1").arg(position); }

int PositionOfKey(const QString& key)
{
    bool ok = false;
    const int n = key.mid(1).toInt(&ok);
    return key.startsWith(u'm') && ok && n > 0 ? n : 0;
}

QString WhenText(const VLMessage& m)
{
    return vb::CStr(m.GreaterThanAttemptVal) + u' ' +
           (m.GreaterThanAttemptType == u"d" ? QStringLiteral("days") : QStringLiteral("hours")) + u' ' +
           (m.MessageWhen == 1 ? QStringLiteral("before") : QStringLiteral("after")) + u' ' +
           (m.LessThanAttemptVal == 2 ? QStringLiteral("deadline") : QStringLiteral("eligibility"));
}

QString MessageColumn(const QString& rtf)
{
    QString plain = rtf::looksLikeRtf(rtf) ? rtf::plainTextOf(rtf) : rtf;
    plain.replace(u'\n', u' ').replace(u'\r', u' ').replace(QChar::ParagraphSeparator, u' ').replace(QChar::LineSeparator, u' ');
    return plain.left(30) + QStringLiteral("...");
}

Row RowOf(const VLMessage& m)
{
    Row r;
    r.days = vb::CStr(m.GreaterThanAttemptVal);
    r.unit = m.GreaterThanAttemptType.isEmpty() || m.GreaterThanAttemptType == u"d" ? 1 : 0;
    r.when = choiceItem(m.MessageWhen, 2);
    r.timeframe = choiceItem(m.LessThanAttemptVal, 2);
    r.repeatValue = vb::CStr(m.GreaterThanScoreVal);
    if (m.GreaterThanScoreVal > 0) {
        r.repeat = true;
        r.repeatUnit = m.GreaterThanScoreType.isEmpty() || m.GreaterThanScoreType == u"d" ? 1 : 0;
    }
    return r;
}

bool DaysLocked(const Row& r) { return r.timeframe == 1 && r.when == 1; }

std::optional<Refusal> CheckRow(Row& r, bool repeatShown)
{
    if (!vb::IsNumeric(r.days))
        return Refusal{QStringLiteral("Please specify the number of days."), vb::vbExclamation, Control::Days};
    if (r.unit < 0)
        return Refusal{QStringLiteral("Please specify the schedule period."), vb::vbExclamation, Control::Unit};
    if (r.when < 0)
        return Refusal{QStringLiteral("Please specify the before/after value."), vb::vbExclamation, Control::When};
    if (r.timeframe < 0)
        return Refusal{QStringLiteral("Please specify the timeframe."), vb::vbExclamation, Control::Timeframe};
    if (repeatShown && r.repeat) {
        if (!vb::IsNumeric(r.repeatValue))
            return Refusal{QStringLiteral("Please specify the repeat schedule."), vb::vbOKOnly, Control::RepeatValue};
        if (r.repeatUnit < 0)
            return Refusal{QStringLiteral("Please specify the repeat period."), vb::vbOKOnly, Control::RepeatUnit};
    } else {
        r.repeatValue = QStringLiteral("0");
    }
    return std::nullopt;
}

void ApplyRow(const Row& r, VLMessage& m)
{
    m.MessageWhen = r.when + 1;
    m.GreaterThanAttemptVal = vb::Val(r.days);
    m.GreaterThanAttemptType = unitLetter(r.unit, 2);
    m.LessThanAttemptVal = r.timeframe + 1;
    m.GreaterThanScoreVal = vb::Val(r.repeatValue);
    m.GreaterThanScoreType = unitLetter(r.repeatUnit, 2);
}

Eligibility EligibilityOf(const VLTest& t)
{
    Eligibility e;
    if (t.hasDeadline) {
        e.deadline = true;
        e.deadlineValue = QString::number(t.deadlineDays);
        e.deadlineUnit = unitItem(t.deadlineType);
    }
    if (t.hasReEligibility) {
        e.frequency = true;
        e.frequencyValue = QString::number(t.reEligibilityDays);
        e.frequencyUnit = unitItem(t.reEligibilityType);
        e.passException = t.hasReEligibilityPassException;
        e.midnight = t.bCountEligibilityDayAsMidnight;
    }
    return e;
}

std::optional<EligibilityRefusal> CheckEligibility(const Eligibility& e)
{
    struct Part {
        bool on;
        const QString& value;
        const char* name;
        Box box;
    };
    for (const Part& p : {Part{e.deadline, e.deadlineValue, "Deadline", Box::Deadline},
                          Part{e.frequency, e.frequencyValue, "Frequency", Box::Frequency}}) {
        if (!p.on)
            continue;
        const QString name = QString::fromLatin1(p.name);
        if (!vb::IsNumeric(p.value))
            return EligibilityRefusal{name + QStringLiteral(" value must be numeric."), p.box};
        // Beyond 16 bits the stored setting could not hold it.
        const double v = vb::Val(p.value);
        if (v < 1)
            return EligibilityRefusal{name + QStringLiteral(" value must be a positive number."), p.box};
        if (v > 32767)
            return EligibilityRefusal{name + QStringLiteral(" value must be numeric."), p.box};
    }
    return std::nullopt;
}

void ApplyEligibility(const Eligibility& e, VLTest& t)
{
    t.hasDeadline = e.deadline;
    t.deadlineDays = e.deadline ? wholeValue(e.deadlineValue) : 0;
    t.deadlineType = e.deadline ? unitLetter(e.deadlineUnit, 3) : QString();
    t.hasReEligibility = e.frequency;
    t.reEligibilityDays = e.frequency ? wholeValue(e.frequencyValue) : 0;
    t.reEligibilityType = e.frequency ? unitLetter(e.frequencyUnit, 3) : QString();
    t.hasReEligibilityPassException = e.frequency && e.passException;
    t.bCountEligibilityDayAsMidnight = e.frequency && e.midnight;
}

} // namespace ScheduleNotification
