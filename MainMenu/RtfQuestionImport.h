#pragma once
// Pasted rich text read as questions: numbered questions ("1.", "2.", ...) and
// lettered answers ("a.", "b.", ...) at line starts, blanks allowed before them;
// an answer whose label is all bold or all pure red is correct. A question with
// a format problem stops the reading with its message, and then no question counts.
#include "MainMenu/QuestionImport.h"

#include <QList>
#include <QString>

namespace rtf {
class RichTextModel;
}

namespace RtfQuestionImport {

struct Answer {
    QString text, rich;
    bool correct = false;
};
struct Question {
    QString text, rich;
    QList<Answer> answers;
};

struct Result {
    QList<Question> questions;   // empty when a question had a problem
    QString problem;             // the message of that question, empty when none
};

// The position of the label at a line start in [start, end) of the text, or -1.
int FindLabel(const QString& text, const QString& label, int start, int end);

// Reads the questions of the source box; work is a scratch box for cutting pieces out.
Result Parse(rtf::RichTextModel& source, rtf::RichTextModel& work);

// The grid row of a question: Multiple Choice with the index of its one correct
// answer (empty for none), CheckBoxes with ten digits for two or more.
QuestionImport::NewRow RowOf(const Question& q, const QuestionImport::Options& o);

} // namespace RtfQuestionImport
