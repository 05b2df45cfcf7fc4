#pragma once
// Scoring of the answer recorded for a question, by question type: the fraction
// correct, 0 to 1, and the rules of a right blank, position and pair that the
// points of a recorded answer share.
#include <QList>
#include <QString>
#include <QStringList>

namespace rtf { class RichTextModel; }

namespace rizode {

class AttemptQuestion;
class AttemptQuestionLists;

// The two work boxes of the summary screen that rich-text answers are read in.
struct WorkBoxes {
    rtf::RichTextModel& rtbTmp1;
    rtf::RichTextModel& rtbTmp2;
};

// The screen's twips per pixel, which the click of a point-and-click answer is tested in.
struct ScreenScale {
    double twipsPerPixelX = 15;
    double twipsPerPixelY = 15;
};

// True when both texts (rich or plain) hold the same characters in the same
// order, formatting aside; blanks count and nothing is trimmed.
bool sameAnswerText(const QString& typed, const QString& expected, bool ignoreCase, const WorkBoxes& boxes);
// Resets the character and paragraph formatting of the whole box; gives the
// length of its text.
int normaliseRichText(rtf::RichTextModel& box);

// The fraction correct of a record's answer (fields 4..16, 19, 20, 23). A field
// that does not convert, or a broken region text, raises.
float scoreAnswer(const AttemptQuestion& record, const WorkBoxes& boxes, const ScreenScale& scale = ScreenScale());
float scoreAnswer(const AttemptQuestionLists& lists, int section, int item, const WorkBoxes& boxes,
                  const ScreenScale& scale = ScreenScale());

namespace scoring {
// Character i (1-based) of a text, empty beyond its end.
QString charAt(const QString& s, int i);
// The authored index (0-based) shown at display position i; a missing or
// non-digit character raises 13.
int authoredIndexAt(const QString& order, int i);
// Display position i of an ordering holds its right rank.
bool orderingRight(const QString& answer, const QString& key, const QString& order, int i);
// The pair that odd display position i starts is right.
bool matchingRight(const QString& answer, const QString& key, const QString& order, int n, int i);
// For each blank 1..n: its paragraph of the answer equals answer text i, case ignored.
QList<bool> blanksRight(const QString& answer, const QStringList& answerTexts, int n, const WorkBoxes& boxes);
} // namespace scoring

} // namespace rizode
