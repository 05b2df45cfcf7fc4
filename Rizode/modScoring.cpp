/*
 * Compares a recorded answer with its key and gives the fraction correct, by a rule chosen from
 * the question type's text. Choice marks are stored in display order but keys in authored order,
 * and the order string, one digit for each display position, leads from one to the other. Rich
 * text is read through the two shared work boxes, which the helpers overwrite, so a text must be
 * taken out of a box before the next helper runs.
 */
#include "Rizode/modScoring.h"

#include "Rizode/AttemptQuestion.h"
#include "Rizode/PacRegions.h"
#include "Rizode/modQUtil.h"
#include "common/modRTF.h"
#include "platform/VB.h"
#include "platform/VLError.h"
#include "platform/rtf/RichTextModel.h"

#include <algorithm>

namespace rizode {

namespace scoring {

// Position 0 and positions past the end both give an empty text. Two empty texts compare equal, so
// callers that compare two looked-up characters test for emptiness first.
QString charAt(const QString& s, int i) { return i >= 1 && i <= s.size() ? QString(s[i - 1]) : QString(); }

// With order "2013", position 1 gives 2, so its key character is number 3, counting from 1. One
// digit for each position is also why ten answers are the most it can describe.
int authoredIndexAt(const QString& order, int i)
{
    const QString c = charAt(order, i);
    if (c.isEmpty() || c[0] < u'0' || c[0] > u'9')
        vb::RaiseRuntime(13);
    return c[0].unicode() - u'0';
}

// With key "123" and order "201", position 1 shows authored item 2, whose rank is "3"; the answer
// must hold "3" at position 1.
bool orderingRight(const QString& answer, const QString& key, const QString& order, int i)
{
    const QString given = charAt(answer, i);
    return !given.isEmpty() && given == charAt(key, authoredIndexAt(order, i) + 1);
}

bool matchingRight(const QString& answer, const QString& key, const QString& order, int n, int i)
{
    const int kA = authoredIndexAt(order, i);
    const QString mark = charAt(answer, i);
    // "X" never forms a pair, even when a partner carries it too.
    if (mark.isEmpty() || mark == QLatin1String("X"))
        return false;
    // Partners stand at the even positions, and the first one with the same mark decides. With key
    // "AABB", order "0321" and answer "ABBA", position 1 finds its mark at position 4; these are
    // authored items 0 and 1, both "A" in the key, so the pair is right.
    for (int j = 2; j <= n; j += 2) {
        if (charAt(answer, j) != mark)
            continue;
        const QString left = charAt(key, kA + 1);
        return !left.isEmpty() && left == charAt(key, authoredIndexAt(order, j) + 1);
    }
    return false;
}

QList<bool> blanksRight(const QString& answer, const QStringList& answerTexts, int n, const WorkBoxes& boxes)
{
    // The split finishes with rtbTmp1 before sameAnswerText loads it again.
    const QStringList parts = modRTF::SplitRTF(answer, boxes.rtbTmp1);
    QList<bool> right;
    // value() gives an empty text past the end of a list, so a missing paragraph is compared as an
    // empty answer.
    for (int i = 1; i <= n; ++i)
        right.append(sameAnswerText(parts.value(i - 1), answerTexts.value(i - 1), true, boxes));
    return right;
}

} // namespace scoring

using namespace scoring;

bool sameAnswerText(const QString& typed, const QString& expected, bool ignoreCase, const WorkBoxes& boxes)
{
    boxes.rtbTmp1.setTextRTF(typed);
    boxes.rtbTmp2.setTextRTF(expected);
    const QString a = boxes.rtbTmp1.Text();
    const QString b = boxes.rtbTmp2.Text();
    if (a.size() != b.size())
        return false;
    return a.compare(b, ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0;
}

int normaliseRichText(rtf::RichTextModel& box)
{
    // The setters below act on the selection, so it comes first; twice the length is sure to reach
    // the end of the text.
    box.select(0, box.length() * 2);
    box.setSelAlignment(0);
    box.setSelBold(false);
    box.setSelBullet(false);
    box.setSelCharOffset(0);
    box.setSelColor(0);
    box.setSelFontName(QStringLiteral("Arial"));
    box.setSelFontSize(10);
    box.setSelHangingIndent(0);
    box.setSelIndent(0);
    box.setSelItalic(false);
    box.setSelProtected(false);
    box.setSelRightIndent(0);
    box.setSelStrikeThru(false);
    box.setSelUnderline(false);
    return box.SelLength();
}

namespace {

float checkBoxesFraction(const QString& answer, const QString& key, const QString& order, int n)
{
    int right = 0, ticked = 0, correct = 0;
    for (int i = 1; i <= n; ++i) {
        // A tick belongs to a display position, so its key character is found through the order.
        // The count of correct marks below is the same in either order and reads the key directly.
        const bool tick = charAt(answer, i) == QLatin1String("1");
        if (tick) {
            ++ticked;
            if (charAt(key, authoredIndexAt(order, i) + 1) == QLatin1String("1"))
                ++right;
        }
        if (charAt(key, i) == QLatin1String("1"))
            ++correct;
    }
    // A key that marks no answer: only leaving every box empty is right.
    if (correct == 0)
        return ticked == 0 ? 1.0f : 0.0f;
    // Wrong ticks cost nothing extra up to this number: with 3 correct answers, 2 right ticks and
    // 1 wrong one give 2/3.
    if (ticked <= correct)
        return float(double(right) / correct);
    // Each tick beyond the number of correct answers takes one right tick away. With 2 correct and
    // 3 ticked, 2 of them right, x = 2 - 1 = 1 and the result is 0.5.
    const int x = right - (ticked - correct);
    return x > 0 ? float(double(x) / correct) : 0.0f;
}

float numericFraction(const QString& answer, const QStringList& answerTexts, int n, const WorkBoxes& boxes)
{
    boxes.rtbTmp1.setTextRTF(answer);
    double v = 0;
    // The value must be read before the loop, because answerRange loads each authored text into
    // the same box.
    if (!modQUtil::readNumber(modQUtil::evalFraction(boxes.rtbTmp1.Text()), &v))
        return 0;
    for (int i = 1; i <= n; ++i) {
        double low = 0, high = 0;
        bool li = true, hi = true;
        if (modQUtil::answerRange(answerTexts.value(i - 1), low, high, li, hi, boxes.rtbTmp1)
            && modQUtil::inRange(v, low, high, li, hi))
            return 1;
    }
    return 0;
}

} // namespace

float scoreAnswer(const AttemptQuestion& q, const WorkBoxes& boxes, const ScreenScale& scale)
{
    using Q = AttemptQuestion;
    // The texts list and the digits of the order both end at ten answers.
    const int n = std::min(q.wholeNumber(Q::answerCount), 10);
    const QString answer = q.field(Q::takerAnswer);
    const QString key = q.field(Q::correctAnswer);
    const QString order = q.field(Q::answerOrder);
    const QString type = q.field(Q::questionType);
    QStringList texts;
    for (int i = 1; i <= 10; ++i)
        texts.append(q.answerText(i));
    // An empty answer scores 0 whatever the type. Check boxes left empty under a key without marks
    // earn full credit only if the answer is stored as a text such as "0000".
    if (answer.isEmpty() || n <= 0)
        return 0;

    if (type == QLatin1String("Multiple Choice") || type == QLatin1String("True / False")) {
        // The answer is a display position counted from 0, and the key is an authored index. With
        // order "2013", answer "0" means position 1, which shows "2", so key "2" is right.
        const int p = vb::CLng(vb::CDbl(answer) + 1);
        return charAt(order, p) == key ? 1.0f : 0.0f;
    }
    if (type == QLatin1String("Short Answer")) {
        // Case matters here, while blanksRight ignores it. One matching text is enough.
        for (int i = 1; i <= n; ++i)
            if (sameAnswerText(answer, texts[i - 1], false, boxes))
                return 1;
        return 0;
    }
    if (type == QLatin1String("CheckBoxes"))
        return checkBoxesFraction(answer, key, order, n);
    if (type == QLatin1String("Fill in the Blanks")) {
        const QList<bool> right = blanksRight(answer, texts, n, boxes);
        return float(double(std::count(right.begin(), right.end(), true)) / n);
    }
    if (type == QLatin1String("Ordering")) {
        int right = 0;
        for (int i = 1; i <= n; ++i)
            right += orderingRight(answer, key, order, i) ? 1 : 0;
        return float(double(right) / n);
    }
    if (type == QLatin1String("Matching")) {
        int right = 0;
        for (int i = 1; i <= n; i += 2)
            right += matchingRight(answer, key, order, n, i) ? 1 : 0;
        // The divisor is the number of pairs, not of answers: one right pair with n = 4 gives 1 /
        // 2.0 = 0.5.
        return float(right / (n / 2.0));
    }
    if (type == QLatin1String("Point and Click")) {
        PacRegions regions(scale.twipsPerPixelX, scale.twipsPerPixelY);
        regions.build(texts, n, boxes.rtbTmp1);
        return float(regions.pacArea(answer));
    }
    // There is no wrong choice: anything but an empty answer earns full credit.
    if (type == QLatin1String("Likert"))
        return 1;
    if (type == QLatin1String("Numeric"))
        return numericFraction(answer, texts, n, boxes);
    return 0;   // "Essay" waits for its grader; an unknown type scores nothing
}

float scoreAnswer(const AttemptQuestionLists& lists, int section, int item, const WorkBoxes& boxes,
                  const ScreenScale& scale)
{
    return scoreAnswer(lists.item(section, item), boxes, scale);
}

} // namespace rizode
