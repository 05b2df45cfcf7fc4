/*
 * Puts the questions of a section and the answers of each question into random order, and builds
 * the SQL condition that picks a section's questions. The answer order is kept in the record as a
 * string of authored indexes, which scoring needs to find the key. shuffleAnswers expects the
 * texts in authored order, since a record that already has an order gets it applied rather than
 * drawn again; a second run would move the texts twice.
 */
#include "Rizode/modShuffle.h"

#include "Rizode/AttemptQuestion.h"
#include "Rizode/modScoring.h"
#include "platform/VB.h"
#include "platform/VLError.h"

#include <algorithm>
#include <utility>

namespace rizode {

namespace {

using Q = AttemptQuestion;

// A draw of 1..n: Int(r * n + 1), in double precision so it never reaches n + 1.
int drawPosition(int n) { return std::min(n, vb::Int(double(vb::Rng().Rnd()) * n + 1)); }

void shuffleRecordAnswers(Q& q)
{
    const int n = q.wholeNumber(Q::answerCount);
    // The local arrays hold ten entries, so a larger count must stop here.
    if (n > 10)
        vb::RaiseRuntime(9);
    QString text[10];
    int index[10];
    // All texts are copied first, because the fields are overwritten one by one below.
    for (int k = 0; k < 10; ++k) {
        text[k] = q.answerText(k + 1);
        index[k] = k;
    }
    // With stored "201", the first place gets the third authored text, then come the first and the
    // second.
    const QString stored = q.field(Q::answerOrder);
    if (!stored.isEmpty()) {
        // The order the taker saw before, applied to the authored texts.
        for (int a = 1; a <= n; ++a)
            q.setField(Q::answer1 + a - 1, text[scoring::authoredIndexAt(stored, a)]);
        return;
    }
    if (q.field(Q::shuffleFlag).toUpper() != QLatin1String("TRUE")) {
        // All ten digits are written whatever n is, so every position up to ten can be looked up
        // when the answer is scored.
        q.setField(Q::answerOrder, QStringLiteral("0123456789"));
        return;
    }
    const bool matching = q.field(Q::questionType).compare(QLatin1String("Matching"), Qt::CaseInsensitive) == 0;
    // Matching keeps the left and right groups apart; an odd last answer has no partner and stays.
    const int pairs = n / 2;
    for (int a = 1; a <= n; ++a) {
        int j;
        if (matching) {
            if (a > 2 * pairs)
                continue;
            // With n = 4 there are 2 pairs and j is 2 or 4. An odd a takes one off, giving 1 or 3,
            // so odd places swap only with odd ones and even with even.
            j = 2 * std::min(pairs, vb::Int(double(pairs) * vb::Rng().Rnd() + 1));
            if (a % 2 == 1)
                --j;
        } else {
            j = drawPosition(n);
        }
        // Text and index move together, so index[k] still names the authored place of text[k]; the
        // order string is built from that.
        std::swap(text[a - 1], text[j - 1]);
        std::swap(index[a - 1], index[j - 1]);
    }
    QString order;
    for (int a = 1; a <= n; ++a) {
        order += QString::number(index[a - 1]);
        q.setField(Q::answer1 + a - 1, text[a - 1]);
    }
    q.setField(Q::answerOrder, order);
}

} // namespace

QString questionSubsetFilter(const AttemptQuestionLists& lists, int section)
{
    QString filter = QStringLiteral(" AND vl_questions.q_number IN ( ");
    for (int i = 1; i <= lists.count(section); ++i)
        filter += QString::number(lists.item(section, i).wholeNumber(Q::questionNumber)) + u',';
    // The closing -1 follows the last comma, and it keeps the list valid when the section is
    // empty. Questions 7 and 9 give "7,9,-1)".
    return filter + QStringLiteral("-1)");
}

void shuffleQuestions(AttemptQuestionLists& lists, int section)
{
    vb::Rng().Randomize();
    const int n = lists.count(section);
    for (int i = 1; i <= n; ++i) {
        const int j = drawPosition(n);
        // The records keep their places in the list and only their fields change hands; a draw of
        // its own place needs no exchange.
        if (j != i)
            lists.item(section, i).exchangeFields(lists.item(section, j));
    }
}

void shuffleAnswers(AttemptQuestionLists& lists, int totSections)
{
    for (int s = 1; s <= totSections; ++s) {
        vb::Rng().Randomize();
        for (int q = 1; q <= lists.count(s); ++q)
            shuffleRecordAnswers(lists.item(s, q));
    }
}

} // namespace rizode
