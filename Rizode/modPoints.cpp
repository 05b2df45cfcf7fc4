/*
 * Works out the points a stored answer earns. An omitted answer is settled first, then per-answer
 * scoring, and only then the stored fraction of correctness. Stored answers follow the order shown
 * to the taker while points follow the authored order, so most question types map a position
 * through authoredIndexAt before looking up its points.
 */
#include "Rizode/modPoints.h"

#include "Rizode/AttemptQuestion.h"
#include "platform/VB.h"

#include <algorithm>

namespace rizode {

namespace {

using Q = AttemptQuestion;
using namespace scoring;

double perAnswerPoints(const Q& q, const WorkBoxes& boxes)
{
    // The cap matches the ten slots of p, which keeps the loops below inside the array.
    const int n = std::min(q.wholeNumber(Q::answerCount), 10);
    const QString answer = q.field(Q::takerAnswer);
    const QString key = q.field(Q::correctAnswer);
    const QString order = q.field(Q::answerOrder);
    const QString type = q.field(Q::questionType);
    double p[10];
    QStringList texts;
    for (int k = 0; k < 10; ++k) {
        p[k] = q.answerPointsOf(k);
        texts.append(q.answerText(k + 1));
    }
    if (n <= 0)
        return 0;
    double sum = 0;
    // The stored choice counts from 0 and positions from 1: answer "2" looks up position 3. Just
    // one choice earns points, so nothing is summed.
    if (type == QLatin1String("Multiple Choice") || type == QLatin1String("True / False") || type == QLatin1String("Likert"))
        return p[authoredIndexAt(order, vb::CLng(vb::CDbl(answer) + 1))];
    if (type == QLatin1String("CheckBoxes")) {
        // With three boxes, answer "101" adds the points of shown positions 1 and 3.
        for (int i = 1; i <= n; ++i)
            if (charAt(answer, i) == QLatin1String("1"))
                sum += p[authoredIndexAt(order, i)];
        return sum;
    }
    if (type == QLatin1String("Fill in the Blanks")) {
        const QList<bool> right = blanksRight(answer, texts, n, boxes);
        // Blanks are not shuffled here: blank i takes its points straight from slot i - 1.
        for (int i = 1; i <= n; ++i)
            if (right[i - 1])
                sum += p[i - 1];
        return sum;
    }
    if (type == QLatin1String("Ordering")) {
        for (int i = 1; i <= n; ++i)
            if (orderingRight(answer, key, order, i))
                sum += p[authoredIndexAt(order, i)];
        return sum;
    }
    if (type == QLatin1String("Matching")) {
        // Only the left item of a right pair earns its points.
        for (int i = 1; i <= n; i += 2)
            if (matchingRight(answer, key, order, n, i))
                sum += p[authoredIndexAt(order, i)];
        return sum;
    }
    return 0;
}

} // namespace

double scoreStoredAnswer(const AttemptQuestion& q, const WorkBoxes& boxes)
{
    // A question left as "Not Answered" (never visited, or visited and untouched)
    // follows the omit rule like one without an answer.
    if (q.field(Q::takerAnswer).isEmpty() || !q.isAnswered())
        return q.flag(Q::countOmittedAsIncorrect) ? q.number(Q::incorrectPoints) : 0.0;
    // Per-answer points replace the question's own points, so the stored fraction plays no part.
    if (q.flag(Q::perAnswerScoring))
        return perAnswerPoints(q, boxes);
    const double f = q.number(Q::fractionCorrect);
    if (f == 0)
        return q.number(Q::incorrectPoints);
    // For 4 points and a fraction of 0.5, partial credit gives 2 and all-or-nothing gives 0;
    // incorrectPoints applies only to a fraction of exactly 0.
    const double factor = q.flag(Q::partialCredit) ? f : (f == 1 ? 1.0 : 0.0);
    return q.number(Q::points) * factor;
}

double scoreStoredAnswer(const AttemptQuestionLists& lists, int section, int item, const WorkBoxes& boxes)
{
    return scoreStoredAnswer(lists.item(section, item), boxes);
}

} // namespace rizode
