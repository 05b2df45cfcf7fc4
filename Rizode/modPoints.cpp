#include "Rizode/modPoints.h"

#include "Rizode/AttemptQuestion.h"
#include "common/modRTF.h"
#include "platform/VB.h"
#include "platform/VLError.h"
#include "platform/rtf/RichTextModel.h"

#include <algorithm>

namespace rizode {

namespace {

using Q = AttemptQuestion;

// Character i (1-based) of a text, empty beyond its end.
QString charAt(const QString& s, int i) { return i >= 1 && i <= s.size() ? QString(s[i - 1]) : QString(); }

// The authored index (0-based) that the answer order shows at display position i.
int authoredIndexAt(const QString& order, int i)
{
    const QString c = charAt(order, i);
    if (c.isEmpty() || c[0] < u'0' || c[0] > u'9')
        vb::RaiseRuntime(13);
    return c[0].unicode() - u'0';
}

// A per-answer points entry; an index beyond the ten answers has none.
double pointsOf(const double (&p)[10], int authoredIndex) { return authoredIndex >= 0 && authoredIndex < 10 ? p[authoredIndex] : 0.0; }

double perAnswerPoints(const Q& q, const WorkBoxes& boxes)
{
    const int n = std::min(q.wholeNumber(Q::answerCount), 10);
    const QString answer = q.field(Q::takerAnswer);
    const QString key = q.field(Q::correctAnswer);
    const QString order = q.field(Q::answerOrder);
    const QString type = q.field(Q::questionType);
    double p[10];
    for (int k = 0; k < 10; ++k)
        p[k] = q.answerPointsOf(k);
    if (n <= 0)
        return 0;
    double sum = 0;
    if (type == QLatin1String("Multiple Choice") || type == QLatin1String("True / False") || type == QLatin1String("Likert")) {
        const int at = vb::CLng(vb::CDbl(answer) + 1);
        return pointsOf(p, authoredIndexAt(order, at));
    }
    if (type == QLatin1String("CheckBoxes")) {
        for (int i = 1; i <= n; ++i)
            if (charAt(answer, i) == QLatin1String("1"))
                sum += pointsOf(p, authoredIndexAt(order, i));
        return sum;
    }
    if (type == QLatin1String("Fill in the Blanks")) {
        const QStringList parts = modRTF::SplitRTF(answer, boxes.rtbTmp1);
        for (int i = 1; i <= n; ++i)
            if (sameAnswerText(parts.value(i - 1), q.answerText(i), true, boxes))
                sum += p[i - 1];
        return sum;
    }
    if (type == QLatin1String("Ordering")) {
        for (int i = 1; i <= n; ++i) {
            const int k = authoredIndexAt(order, i);
            const QString given = charAt(answer, i);
            if (!given.isEmpty() && given == charAt(key, k + 1))
                sum += pointsOf(p, k);
        }
        return sum;
    }
    if (type == QLatin1String("Matching")) {
        for (int i = 1; i <= n; i += 2) {
            const int kA = authoredIndexAt(order, i);
            const QString mark = charAt(answer, i);
            int j = 0;
            if (!mark.isEmpty() && mark != QLatin1String("X")) {
                for (int e = 2; e <= n && !j; e += 2)
                    if (charAt(answer, e) == mark)
                        j = e;
            }
            if (!j)
                continue;
            const int kB = authoredIndexAt(order, j);
            const QString left = charAt(key, kA + 1);
            if (!left.isEmpty() && left == charAt(key, kB + 1))
                sum += pointsOf(p, kA);
        }
        return sum;
    }
    return 0;
}

} // namespace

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

double scoreStoredAnswer(const AttemptQuestion& q, const WorkBoxes& boxes)
{
    // A question left as "Not Answered" (never visited, or visited and untouched)
    // follows the omit rule like one without an answer.
    if (q.field(Q::takerAnswer).isEmpty() || !q.isAnswered())
        return q.flag(Q::countOmittedAsIncorrect) ? q.number(Q::incorrectPoints) : 0.0;
    if (q.flag(Q::perAnswerScoring))
        return perAnswerPoints(q, boxes);
    const double f = q.number(Q::fractionCorrect);
    if (f == 0)
        return q.number(Q::incorrectPoints);
    const double factor = q.flag(Q::partialCredit) ? f : (f == 1 ? 1.0 : 0.0);
    return q.number(Q::points) * factor;
}

double scoreStoredAnswer(const AttemptQuestionLists& lists, int section, int item, const WorkBoxes& boxes)
{
    return scoreStoredAnswer(lists.item(section, item), boxes);
}

} // namespace rizode
