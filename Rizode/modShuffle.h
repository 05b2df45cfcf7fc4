#pragma once
// The random order of a section's questions and of each question's answers, and
// the filter text that records which questions a section presented in which order.
#include <QString>

namespace rizode {

class AttemptQuestionLists;

// " AND vl_questions.q_number IN ( 12,5,7,-1)" for the section's records in order.
QString questionSubsetFilter(const AttemptQuestionLists& lists, int section);
// Reorders the section's records (fields 1..47; positions stay), seeded from the clock.
void shuffleQuestions(AttemptQuestionLists& lists, int section);
// Gives every record of sections 1..totSections its answer order: a stored one
// applied again, a new random one when the answers are shuffled, else
// "0123456789". Seeded from the clock once per section.
void shuffleAnswers(AttemptQuestionLists& lists, int totSections);

} // namespace rizode
