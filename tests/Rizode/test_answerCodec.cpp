// The recorded answer text of each question type, both ways.
#include "Rizode/AnswerCodec.h"
#include "platform/rtf/RichTextModel.h"

#include <gtest/gtest.h>

namespace {

using rizode::AnswerArea;

class AnswerCodec : public ::testing::Test {
protected:
    // Recording uses essayBox, restoring uses work, and plain() uses reader, so reading a result
    // never disturbs the boxes the codec works with.
    rtf::RichTextModel essayBox, work, reader;

    rizode::RecordedAnswer record(const char* type, const AnswerArea& a) { return rizode::recordAnswer(QString::fromUtf8(type), a, essayBox); }
    AnswerArea restore(const char* type, const QString& t) { return rizode::restoreAnswer(QString::fromUtf8(type), t, work); }
    QString plain(const QString& rtf) { reader.setTextRTF(rtf); return reader.Text(); }
};

// An option is recorded as its zero-based index, and -1 means none chosen. True / False takes only
// 0 and 1, so option 2 is recorded as empty and unanswered.
TEST_F(AnswerCodec, ChoicesBothWays)
{
    const struct {
        const char* type;
        int option;
        const char* text;
        bool answered;
    } cases[] = {
        {"Multiple Choice", 2, "2", true}, {"Multiple Choice", -1, "", false}, {"Likert", 9, "9", true},
        {"True / False", 1, "1", true},    {"True / False", 0, "0", true},   {"True / False", 2, "", false},
    };
    for (const auto& c : cases) {
        AnswerArea a;
        a.option = c.option;
        const auto r = record(c.type, a);
        EXPECT_EQ(r.text, QString::fromUtf8(c.text)) << c.type << c.option;
        EXPECT_EQ(r.answered, c.answered) << c.type << c.option;
        // What was not recorded must come back as -1, not as the option that went in: True / False
        // with option 2 restores to -1.
        EXPECT_EQ(restore(c.type, r.text).option, c.answered ? c.option : -1) << c.type << c.option;
    }
    // The text "-1" must also read as no choice.
    EXPECT_EQ(restore("True / False", QStringLiteral("-1")).option, -1);
}

TEST_F(AnswerCodec, CheckBoxesBothWays)
{
    AnswerArea a;
    // With nothing ticked the text is still ten zeros, one per box, so only the answered flag
    // shows that the question is open.
    auto r = record("CheckBoxes", a);
    EXPECT_EQ(r.text, QStringLiteral("0000000000"));
    EXPECT_FALSE(r.answered);
    // The position in the text is the box's index: boxes 1 and 3 give "0101000000".
    a.checks[1] = a.checks[3] = 1;
    r = record("CheckBoxes", a);
    EXPECT_EQ(r.text, QStringLiteral("0101000000"));
    EXPECT_TRUE(r.answered);
    EXPECT_EQ(restore("CheckBoxes", r.text).checks, a.checks);
    EXPECT_EQ(restore("CheckBoxes", QStringLiteral("01")).checks[1], 1);   // a short text leaves the rest empty
}

TEST_F(AnswerCodec, RanksAndPairsBothWays)
{
    // Both types share one format of ten characters, with X for a position that has no caption.
    for (const char* type : {"Ordering", "Matching"}) {
        AnswerArea a;
        auto r = record(type, a);
        EXPECT_EQ(r.text, QStringLiteral("XXXXXXXXXX"));
        EXPECT_FALSE(r.answered);
        // Captions count from 1 and the recorded digits from 0, so 2, 4, 1, 3 becomes 1, 3, 0, 2
        // and the rest is filled with X.
        a.captions[0] = QStringLiteral("2");
        a.captions[1] = QStringLiteral("4");
        a.captions[2] = QStringLiteral("1");
        a.captions[3] = QStringLiteral("3");
        r = record(type, a);
        EXPECT_EQ(r.text, QStringLiteral("1302XXXXXX")) << type;
        EXPECT_TRUE(r.answered);
        EXPECT_EQ(restore(type, r.text).captions, a.captions) << type;
        // A cleared caption leaves an X in its own place; the later digits do not move up.
        a.captions[1].clear();
        EXPECT_EQ(record(type, a).text, QStringLiteral("1X02XXXXXX"));
    }
}

TEST_F(AnswerCodec, TypedTextsBothWays)
{
    AnswerArea a;
    // In RTF the first blank after \fs20 only ends the control word, so of the three blanks two
    // are text.
    a.shortAnswer = QStringLiteral("{\\rtf1\\fs20   }");   // two blanks count as text
    auto r = record("Short Answer", a);
    EXPECT_TRUE(r.answered);
    EXPECT_EQ(r.text, a.shortAnswer);
    // Recorded as Short Answer and restored as Numeric: the two types share the shortAnswer field
    // and keep the rich text unchanged.
    EXPECT_EQ(restore("Numeric", r.text).shortAnswer, a.shortAnswer);
    // Here the single blank belongs to the control word. The document is empty, so the answer
    // counts as not given and the text is dropped, formatting included.
    a.shortAnswer = QStringLiteral("{\\rtf1\\fs20 }");
    r = record("Numeric", a);
    EXPECT_FALSE(r.answered);
    EXPECT_EQ(r.text, QString());
    a.essay = QStringLiteral("{\\rtf1\\fs20 My essay}");
    r = record("Essay", a);
    EXPECT_TRUE(r.answered);
    EXPECT_EQ(restore("Essay", r.text).essay, a.essay);
    a.click = QStringLiteral("1500,600");
    r = record("Point and Click", a);
    EXPECT_EQ(r.text, a.click);
    EXPECT_TRUE(r.answered);
    EXPECT_EQ(restore("Point and Click", r.text).click, a.click);
    // A click that was never made leaves the field empty, which is unanswered.
    EXPECT_FALSE(record("Point and Click", AnswerArea()).answered);
    AnswerArea chosen;
    chosen.option = 2;
    // Type names are matched with their exact case, so an option chosen under a lower-case name is
    // lost without an error.
    EXPECT_FALSE(record("multiple choice", chosen).answered);   // an unknown type records nothing
    EXPECT_EQ(record("multiple choice", chosen).text, QString());
}

TEST_F(AnswerCodec, BlanksDocumentOneLinePerBox)
{
    AnswerArea a;
    // Only boxes 0 to 2 are shown; visibility decides which boxes are recorded, not whether they
    // hold text.
    for (int i = 0; i < 3; ++i)
        a.blankVisible[i] = true;
    // Three visible but empty boxes record nothing at all, not a document of empty lines.
    EXPECT_FALSE(record("Fill in the Blanks", a).answered);
    EXPECT_EQ(record("Fill in the Blanks", a).text, QString());
    a.blanks[1] = QStringLiteral("{\\rtf1\\fs20 {\\b Rome}}");
    a.blanks[5] = QStringLiteral("{\\rtf1\\fs20 hidden}");   // a hidden box gives an empty line
    const auto r = record("Fill in the Blanks", a);
    ASSERT_TRUE(r.answered);
    const QStringList lines = plain(r.text).split(QStringLiteral("\r\n"));
    // There is a line for each of the ten boxes, so a line's index is its box's index. More than
    // ten are allowed, as the text may end with a line break.
    ASSERT_GE(lines.size(), 10);
    EXPECT_EQ(lines[0], QString());
    EXPECT_EQ(lines[1], QStringLiteral("Rome"));
    for (int i = 2; i < 10; ++i)
        EXPECT_EQ(lines[i], QString()) << i;
    const AnswerArea back = restore("Fill in the Blanks", r.text);
    // Compared as plain text, because the rich text may be written differently after going through
    // the joined document.
    EXPECT_EQ(plain(back.blanks[1]), QStringLiteral("Rome"));
    // An empty line comes back as an empty string, not as an empty RTF document.
    EXPECT_EQ(back.blanks[0], QString());
    EXPECT_EQ(back.blanks[5], QString());
}

// Cleared is the text after the taker wipes an answer, untouched the text before any answer. They
// differ for Ordering and Matching, empty against ten X, so code that looks for an open question
// has to allow for both.
TEST_F(AnswerCodec, ClearedAndUntouchedTexts)
{
    const struct {
        const char* type;
        const char* cleared;
        const char* untouched;
    } cases[] = {{"CheckBoxes", "0000000000", "0000000000"}, {"Ordering", "", "XXXXXXXXXX"},
                 {"Matching", "", "XXXXXXXXXX"},             {"Essay", "", ""},
                 {"Multiple Choice", "", ""},                {"Fill in the Blanks", "", ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(rizode::clearedAnswer(QString::fromUtf8(c.type)), QString::fromUtf8(c.cleared)) << c.type;
        EXPECT_EQ(rizode::unansweredText(QString::fromUtf8(c.type)), QString::fromUtf8(c.untouched)) << c.type;
    }
}

} // namespace
