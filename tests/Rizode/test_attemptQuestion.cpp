// The attempt question record and its per-section lists.
#include "Rizode/AttemptQuestion.h"
#include "tests/support/ErrorNumber.h"

#include <gtest/gtest.h>

namespace {

using rizode::AttemptQuestion;
using rizode::AttemptQuestionLists;
using vts::test::errorNumber;

// A new record is not blank: numbers start as "0" and flags as "False", so the typed readers can
// convert them without an error. The taker's answer, the answer order and the comment start empty.
// Fields 34 and 43 are checked by number.
TEST(AttemptQuestionRecord, NewRecordHoldsTheStartingTexts)
{
    const AttemptQuestion q;
    const struct {
        int field;
        const char* text;
    } cases[] = {
        {AttemptQuestion::status, "Not Answered"}, {AttemptQuestion::randomFlag, "False"},
        {AttemptQuestion::partialCredit, "False"}, {AttemptQuestion::takerAnswer, ""},
        {AttemptQuestion::shuffleFlag, "False"},   {AttemptQuestion::answerOrder, ""},
        {AttemptQuestion::storedMarker, "0"},      {AttemptQuestion::fractionCorrect, "0"},
        {AttemptQuestion::secondsSpent, "0"},      {AttemptQuestion::timesAnswered, "0"},
        {AttemptQuestion::bookmark, "False"},      {AttemptQuestion::perAnswerScoring, "False"},
        {AttemptQuestion::incorrectPoints, "0"},   {AttemptQuestion::countOmittedAsIncorrect, "False"},
        {34, "0"},                                 {43, "0"},
        {AttemptQuestion::takerComment, ""},       {AttemptQuestion::mediaLaunchCount, "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(q.field(c.field), QString::fromUtf8(c.text)) << c.field;
    EXPECT_FALSE(q.isAnswered());
}

// Fields are numbered from 1 to FieldCount. Each is given a distinct text before any is read back,
// so two numbers sharing one place would show up. Error 9, subscript out of range, is raised for
// reading and for writing alike.
TEST(AttemptQuestionRecord, EveryFieldByNumberAndOutsideRaises)
{
    AttemptQuestion q;
    for (int n = 1; n <= AttemptQuestion::FieldCount; ++n)
        q.setField(n, QStringLiteral("f%1").arg(n));
    for (int n = 1; n <= AttemptQuestion::FieldCount; ++n)
        EXPECT_EQ(q.field(n), QStringLiteral("f%1").arg(n));
    EXPECT_EQ(q.field(17), QStringLiteral("f17"));   // kept although nothing reads it
    EXPECT_EQ(q.field(24), QStringLiteral("f24"));
    // Answer texts are offset by three in the numbering: answer 10 is field 13.
    EXPECT_EQ(q.answerText(10), QStringLiteral("f13"));
    for (int n : {0, 48, -1}) {
        EXPECT_EQ(errorNumber([&] { (void)q.field(n); }), 9) << n;
        EXPECT_EQ(errorNumber([&] { q.setField(n, QString()); }), 9) << n;
    }
}

// Values are kept as text and converted at each reading, so a wrong text is found by the reader
// and not when it is stored. Error 13 is a type mismatch.
TEST(AttemptQuestionRecord, TypedReadersAndWriters)
{
    AttemptQuestion q;
    const struct {
        double value;
        const char* text;
    } numbers[] = {{1, "1"}, {0.5, "0.5"}, {95.71875, "95.71875"}, {-0.25, "-0.25"}, {0, "0"}, {40000, "40000"}};
    // The text must be the shortest plain form, with a point, a leading zero and no exponent: 0.5
    // gives "0.5" and 40000 gives "40000". Each value must also read back exactly.
    for (const auto& c : numbers) {
        q.setNumber(AttemptQuestion::points, c.value);
        EXPECT_EQ(q.field(AttemptQuestion::points), QString::fromUtf8(c.text));
        EXPECT_EQ(q.number(AttemptQuestion::points), c.value);
    }
    const struct {
        const char* text;
        int error;
        bool value;
    } flags[] = {{"True", 0, true}, {"false", 0, false}, {"TRUE", 0, true}, {"-1", 0, true},
                 {"0", 0, false},   {"2", 0, true},      {"yes", 13, false}, {"", 13, false}};
    // True and False are accepted in any case, and a number counts as true unless it is zero, so
    // "2" is true. An empty text is an error rather than false. The value is compared only where
    // no error is expected, as got is not assigned otherwise.
    for (const auto& c : flags) {
        q.setField(AttemptQuestion::bookmark, QString::fromUtf8(c.text));
        bool got = false;
        EXPECT_EQ(errorNumber([&] { got = q.flag(AttemptQuestion::bookmark); }), c.error) << c.text;
        if (!c.error) {
            EXPECT_EQ(got, c.value) << c.text;
        }
    }
    q.setFlag(AttemptQuestion::bookmark, true);
    EXPECT_EQ(q.field(AttemptQuestion::bookmark), QStringLiteral("True"));
    q.setFlag(AttemptQuestion::bookmark, false);
    EXPECT_EQ(q.field(AttemptQuestion::bookmark), QStringLiteral("False"));

    q.setField(AttemptQuestion::answerCount, QStringLiteral("2.5"));
    EXPECT_EQ(q.wholeNumber(AttemptQuestion::answerCount), 2);   // half to even
    q.setField(AttemptQuestion::questionNumber, QStringLiteral("70000"));
    // 70000 does not fit in 16 bits, so whole numbers need the wider type.
    EXPECT_EQ(q.wholeNumber(AttemptQuestion::questionNumber), 70000);
    q.setField(AttemptQuestion::points, QStringLiteral("four"));
    EXPECT_EQ(errorNumber([&] { (void)q.number(AttemptQuestion::points); }), 13);
}

// Fractions are written with seven significant digits, so a third becomes "0.3333333". Reading
// that text gives a float slightly below 1.0f / 3, which is why the result is compared with the
// text's value and not with the original number.
TEST(AttemptQuestionRecord, FractionInSinglePrecision)
{
    AttemptQuestion q;
    const struct {
        float value;
        const char* text;
    } cases[] = {{1.0f / 3, "0.3333333"}, {2.0f / 3, "0.6666667"}, {0.5f, "0.5"}, {1.0f, "1"}, {0.0f, "0"},
                 {0.1f, "0.1"}};
    for (const auto& c : cases) {
        q.setFraction(c.value);
        EXPECT_EQ(q.field(AttemptQuestion::fractionCorrect), QString::fromUtf8(c.text));
        EXPECT_EQ(q.fraction(), float(QString::fromUtf8(c.text).toDouble()));
    }
}

// Sections and items are both numbered from 1. Asking for section 2 creates section 1 along with
// it, and each added record gets the next position in its section as text.
TEST(AttemptQuestionLists, SectionsItemsPositionsAndBounds)
{
    AttemptQuestionLists lists;
    lists.ensureSection(2);
    EXPECT_EQ(lists.sectionCount(), 2);
    for (int i = 0; i < 3; ++i) {
        AttemptQuestion q;
        q.setField(AttemptQuestion::questionNumber, QString::number(100 + i));
        lists.add(2, q);
    }
    // add returns the stored record itself, so a field set through it changes the list.
    lists.add(1).setField(AttemptQuestion::questionNumber, QStringLiteral("7"));
    EXPECT_EQ(lists.count(1), 1);
    EXPECT_EQ(lists.count(2), 3);
    EXPECT_EQ(lists.item(2, 3).position, QStringLiteral("3"));
    EXPECT_EQ(lists.item(2, 3).field(AttemptQuestion::questionNumber), QStringLiteral("102"));

    // A question shuffle moves the fields, not the positions.
    lists.item(2, 1).exchangeFields(lists.item(2, 3));
    EXPECT_EQ(lists.item(2, 1).position, QStringLiteral("1"));
    EXPECT_EQ(lists.item(2, 1).field(AttemptQuestion::questionNumber), QStringLiteral("102"));
    EXPECT_EQ(lists.item(2, 3).field(AttemptQuestion::questionNumber), QStringLiteral("100"));

    // Creating more sections leaves the existing ones in place.
    lists.ensureSection(3);
    // Asking for a lower number does not shrink the lists: there are still three sections
    // afterwards.
    lists.ensureSection(1);
    EXPECT_EQ(lists.sectionCount(), 3);
    EXPECT_EQ(lists.count(2), 3);
    EXPECT_EQ(lists.count(3), 0);

    // Section 3 exists but is empty, so {3, 1} must fail just like the missing section 4 and the
    // item 4 past the end of section 2.
    const struct {
        int section, item;
    } outside[] = {{0, 1}, {4, 1}, {2, 0}, {2, 4}, {3, 1}, {-1, 1}};
    for (const auto& c : outside)
        EXPECT_EQ(errorNumber([&] { (void)lists.item(c.section, c.item); }), 9) << c.section << "," << c.item;

    lists.clear(2);
    EXPECT_EQ(lists.count(2), 0);
    EXPECT_EQ(lists.add(2).position, QStringLiteral("1"));   // positions count again after a clear
}

} // namespace
