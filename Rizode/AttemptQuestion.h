#pragma once
// The record of one question of a running attempt: the question as authored and
// what the attempt adds to it, every field a text addressed by its number; and
// the ordered lists of records, one per section.
#include <QList>
#include <QString>
#include <array>
#include <cstdint>

namespace rizode {

class AttemptQuestion {
public:
    // Field numbers; fields 17 and 24 are written but never read.
    enum Field : int {
        questionText = 1,
        points = 2,
        status = 3,
        answer1 = 4,          // 4..13: the answer texts in display order
        correctAnswer = 14,
        answerCount = 15,
        questionType = 16,
        randomFlag = 17,
        partialCredit = 18,
        pictureId = 19,
        takerAnswer = 20,
        questionNumber = 21,
        shuffleFlag = 22,
        answerOrder = 23,
        storedMarker = 24,
        fractionCorrect = 25,
        questionRichText = 26,
        referenceText = 27,
        secondsSpent = 28,
        timesAnswered = 29,
        bookmark = 30,
        perAnswerScoring = 31,
        incorrectPoints = 32,
        countOmittedAsIncorrect = 33,
        answerPoints1 = 34,   // 34..43: the points of each authored answer, in authored order
        sectionId = 44,
        takerComment = 45,
        mediaOptions = 46,
        mediaLaunchCount = 47,
    };
    static constexpr int FieldCount = 47;

    // A new record holds the values the loader starts from where the column gives none.
    AttemptQuestion();

    QString position;   // load order within the section; never moved by a shuffle

    // Field n (1..47) as text; another number raises 9.
    const QString& field(int n) const;
    void setField(int n, const QString& value);

    // Typed readers: a text that does not convert raises 13.
    double number(int n) const;
    int32_t wholeNumber(int n) const;   // rounded half to even
    bool flag(int n) const;             // "True"/"False" in any case, or a number, non-zero true
    // Writers: numbers as the general conversion writes them, flags "True"/"False".
    void setNumber(int n, double value);
    void setFlag(int n, bool value);

    QString answerText(int displayPosition) const { return field(answer1 + displayPosition - 1); }
    double answerPointsOf(int authoredIndex) const { return number(answerPoints1 + authoredIndex); }
    float fraction() const { return float(number(fractionCorrect)); }
    // The fraction correct is kept in single precision.
    void setFraction(float value);
    bool isAnswered() const { return field(status) == QLatin1String("Answered"); }

    // The question shuffle moves the fields and leaves the position in place.
    void exchangeFields(AttemptQuestion& other) { m_fields.swap(other.m_fields); }

    static QString singleText(float value);

private:
    std::array<QString, FieldCount + 1> m_fields;   // entry 0 unused
};

// The lists of every section of the attempt, reached by the 1-based section index
// and the 1-based item index as the current question is.
class AttemptQuestionLists {
public:
    // Creates lists up to the index; lists that exist stay as they are.
    void ensureSection(int section);
    int sectionCount() const { return int(m_lists.size()) - 1; }
    int count(int section) const;
    void clear(int section);
    // Appends a record and gives it the next position.
    AttemptQuestion& add(int section, AttemptQuestion record = AttemptQuestion());

    // A section or item outside the lists raises 9.
    AttemptQuestion& item(int section, int item);
    const AttemptQuestion& item(int section, int item) const;
    QList<AttemptQuestion>& list(int section);
    const QList<AttemptQuestion>& list(int section) const;
    void clearAll() { m_lists.clear(); }

private:
    QList<QList<AttemptQuestion>> m_lists;   // entry 0 unused
};

} // namespace rizode
