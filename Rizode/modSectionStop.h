#pragma once
// The rules that end a section early: its pass mark reached, enough right or
// enough wrong answers.
#include "Rizode/modPoints.h"

class RTFBuilder;
class VLSection;

namespace rizode {

class AttemptQuestionLists;

// True when at least one of the section's stop rules holds for the records of
// its list. The whole notice (why testing is closed) is always appended to the
// builder; callers show it only on True. Nothing else is changed.
bool StopSection(const VLSection& section, const AttemptQuestionLists& lists, int sectionIndex, RTFBuilder& notice,
                 const WorkBoxes& boxes);

} // namespace rizode
