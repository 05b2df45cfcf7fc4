#pragma once
// Comparing rich-text answers, and the points a recorded answer earns.
#include <QString>

namespace rtf { class RichTextModel; }

namespace rizode {

class AttemptQuestion;
class AttemptQuestionLists;

// The two work boxes of the summary screen that rich-text answers are read in.
struct WorkBoxes {
    rtf::RichTextModel& rtbTmp1;
    rtf::RichTextModel& rtbTmp2;
};

// True when both texts (rich or plain) hold the same characters in the same
// order, formatting aside; blanks count and nothing is trimmed.
bool sameAnswerText(const QString& typed, const QString& expected, bool ignoreCase, const WorkBoxes& boxes);

// The points of one record (negative when the incorrect-answer points are); the
// record is not changed. A field that does not convert raises 13.
double scoreStoredAnswer(const AttemptQuestion& record, const WorkBoxes& boxes);
// The same for item (1-based) of a section's list; outside the lists raises 9.
double scoreStoredAnswer(const AttemptQuestionLists& lists, int section, int item, const WorkBoxes& boxes);

} // namespace rizode
