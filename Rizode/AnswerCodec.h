#pragma once
// The one mapping between a question's answer area, as the question window holds
// it, and the recorded answer text of its question type.
#include <QString>
#include <array>

namespace rtf { class RichTextModel; }

namespace rizode {

// What the answer controls of the question window hold, display position - 1 as index.
struct AnswerArea {
    int option = -1;                       // the option button that is on; -1 none
    std::array<int, 10> checks{};          // check box values, 1 ticked
    std::array<QString, 10> captions;      // rank or pair numbers on the buttons, "" none
    QString shortAnswer;                   // the document of the short-answer box
    QString essay;                         // the document of the essay box
    std::array<QString, 10> blanks;        // the rich texts of the blank boxes
    std::array<bool, 10> blankVisible{};
    QString click;                         // "x,y" in twips of the picture, "" none
};

struct RecordedAnswer {
    QString text;
    bool answered = false;
};

// The recorded text of the area for the type, and whether it counts as answered.
// The blanks' document is built in the given box (the essay box, which that type
// does not show).
RecordedAnswer recordAnswer(const QString& questionType, const AnswerArea& area, rtf::RichTextModel& rtbEssay);
// The area that shows a recorded text again.
AnswerArea restoreAnswer(const QString& questionType, const QString& recorded, rtf::RichTextModel& rtbTmp1);
// The text an untouched answer area records.
QString unansweredText(const QString& questionType);
// The text the Clear command leaves in the record.
QString clearedAnswer(const QString& questionType);

} // namespace rizode
