#pragma once
// The rules of the eligibility page and of its schedule notifications without
// their windows: the notification list's texts, the schedule row of a notification
// (what it shows of a message, its checks, what it writes back) and the deadline
// and frequency settings of the test.
#include <QString>
#include <optional>

class VLMessage;
class VLTest;

namespace ScheduleNotification {

// Item key of the message at that position among the test's messages ("m3").
QString ListKey(int position);
// The position a list key names; 0 when it names none.
int PositionOfKey(const QString& key);
// Column "When": "5 days before deadline", "1 hours after eligibility".
QString WhenText(const VLMessage& m);
// Column "Message": the plain text of the rich text, line breaks as blanks, its
// first 30 characters and "...".
QString MessageColumn(const QString& rtf);

// The schedule row of the notification page. List choices are item numbers from 0,
// -1 for none: unit and repeat unit 0 "hours", 1 "days"; when 0 "Before", 1 "After";
// timeframe 0 "Eligibility", 1 "Deadline".
struct Row {
    QString days;
    int unit = -1;
    int when = -1;
    int timeframe = -1;
    bool repeat = false;
    QString repeatValue;
    int repeatUnit = -1;
};
// What the page shows of a stored notification (an empty days unit shows as days).
Row RowOf(const VLMessage& m);
// The when rule: after the deadline the days are 0 and nothing repeats.
bool DaysLocked(const Row& r);

enum class Control { Days, Unit, When, Timeframe, RepeatValue, RepeatUnit };
struct Refusal {
    QString text;
    int style = 0;
    Control focus = Control::Days;
};
// The schedule checks in order (after the e-mail's own). repeatShown: the repeat part
// is shown. When nothing repeats the repeat box becomes "0" in the row.
std::optional<Refusal> CheckRow(Row& r, bool repeatShown);
// Writes the row into the notification's schedule fields.
void ApplyRow(const Row& r, VLMessage& m);

// The deadline and frequency settings of the eligibility page. Units: 0 "hours",
// 1 "days", 2 "months".
struct Eligibility {
    bool deadline = false;
    QString deadlineValue;
    int deadlineUnit = 0;
    bool frequency = false;
    QString frequencyValue;
    int frequencyUnit = 0;
    bool passException = false;
    bool midnight = false;
};
enum class Box { Deadline, Frequency };
struct EligibilityRefusal {
    QString text;
    Box focus = Box::Deadline;
};
Eligibility EligibilityOf(const VLTest& t);
std::optional<EligibilityRefusal> CheckEligibility(const Eligibility& e);
void ApplyEligibility(const Eligibility& e, VLTest& t);

} // namespace ScheduleNotification
