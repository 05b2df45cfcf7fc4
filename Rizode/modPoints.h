#pragma once
// The points a recorded answer earns.
#include "Rizode/modScoring.h"

namespace rizode {

class AttemptQuestion;
class AttemptQuestionLists;

// The points of one record (negative when the incorrect-answer points are); the
// record is not changed. A field that does not convert raises 13.
double scoreStoredAnswer(const AttemptQuestion& record, const WorkBoxes& boxes);
// The same for item (1-based) of a section's list; outside the lists raises 9.
double scoreStoredAnswer(const AttemptQuestionLists& lists, int section, int item, const WorkBoxes& boxes);

} // namespace rizode
