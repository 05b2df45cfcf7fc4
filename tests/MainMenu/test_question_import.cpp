// The question imports without their windows: file records turned into section
// rows (points, answer slots, Booleans, types, subjects made once and all or none)
// on each engine, and the pasted-text reader as a table of texts.
#include "MainMenu/QuestionImport.h"
#include "MainMenu/RtfQuestionImport.h"
#include "tests/MainMenu/EditorFixture.h"
#include "tests/MainMenu/RefuseTopic.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

using namespace vts::test;
using platform::GridModel;
namespace qi = QuestionImport;
namespace rq = RtfQuestionImport;

namespace {

// ---- the pasted text ------------------------------------------------------------------

struct TextCase {
    // Shown by SCOPED_TRACE when the case fails, since all cases share one test.
    const char* name;
    QString body;          // RTF body after the header
    QString problem;       // the message, empty when it reads
    QStringList questions; // each: "text|answer,answer|correct" with correct as the row's q_correct
    // One type for each entry of questions, in the same order.
    QStringList types;
};

// Colour 1 is pure red and colour 2 one step short of it, for the case where nearly red must not
// count. The header leaves its outer brace open, so each user adds a body and the closing brace.
const QString kHeader = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;\\red254\\green0\\blue0;}\\f0 ");

// Builds a real PNG and writes it as hex digits inside a picture group. The goal size is in twips:
// 4 pixels at 15 twips each, as at 96 dots per inch, make 60.
QString pngPicture()
{
    QImage img(4, 4, QImage::Format_RGB32);
    img.fill(Qt::green);
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    return QStringLiteral("{\\pict\\pngblip\\picw4\\pich4\\picwgoal60\\pichgoal60 %1}").arg(QString::fromLatin1(bytes.toHex()));
}

// An answer is marked correct by its label, which must be red or bold including its full stop. One
// mark gives the answer's position from 0, so Heart as the second answer gives 1 and a marked j
// gives 9. Two marks make it CheckBoxes with ten digits, one per possible answer: a and c give
// 1010000000. No mark leaves the cell empty.
TEST(PastedQuestions, TextsAsQuestionsOrTheirProblem)
{
    // Questions must be numbered without a gap. In the gap case there is no 3, so the search stops
    // and "4. Fourth" with its answer becomes part of answer z of question 2. A label needs a full
    // stop, so "a) x" is no answer. Any problem gives up the whole text: a good first question is
    // not returned when the second is bad.
    const TextCase cases[] = {
        {"red label", QStringLiteral("1. Which organ pumps?\\par a. Lung\\par \\cf1 b.\\cf0  Heart\\par c. Liver\\par"), {},
         {QStringLiteral("Which organ pumps?|Lung,Heart,Liver|1")}, {QStringLiteral("Multiple Choice")}},
        {"two bold labels", QStringLiteral("1. Pick two\\par {\\b a.} one\\par b. two\\par {\\b c.} three\\par"), {},
         {QStringLiteral("Pick two|one,two,three|1010000000")}, {QStringLiteral("CheckBoxes")}},
        {"nothing marked", QStringLiteral("1. Q\\par a. x\\par b. y\\par"), {}, {QStringLiteral("Q|x,y|")}, {QStringLiteral("Multiple Choice")}},
        {"the answer text's format does not count",
         QStringLiteral("1. Q\\par a. {\\b bold text}\\par b. \\cf1 red text\\cf0\\par {\\b c}. half bold\\par"), {},
         {QStringLiteral("Q|bold text,red text,half bold|")}, {QStringLiteral("Multiple Choice")}},
        {"nearly red is not red", QStringLiteral("1. Q\\par \\cf2 a.\\cf0  x\\par b. y\\par"), {}, {QStringLiteral("Q|x,y|")},
         {QStringLiteral("Multiple Choice")}},
        {"capital letters and blanks before labels", QStringLiteral("  1.\\tab Q\\par \\tab A. x\\par   B. {\\b y}\\par"), {},
         {QStringLiteral("Q|x,y|")}, {QStringLiteral("Multiple Choice")}},
        {"a gap in the numbers ends the list",
         QStringLiteral("1. First\\par a. x\\par 2. Second\\par a. y\\par b. z\\par 4. Fourth\\par a. w\\par"), {},
         {QStringLiteral("First|x|"), QStringLiteral("Second|y,z\r\n4. Fourth\r\na. w|")},
         {QStringLiteral("Multiple Choice"), QStringLiteral("Multiple Choice")}},
        {"a number inside a line starts nothing",
         QStringLiteral("1. See part 1. below\\par a. x 2. y\\par b. Data. more\\par"), {},
         {QStringLiteral("See part 1. below|x 2. y,Data. more|")}, {QStringLiteral("Multiple Choice")}},
        {"ten answers", QStringLiteral("1. Q\\par a. 1\\par b. 2\\par c. 3\\par d. 4\\par e. 5\\par f. 6\\par g. 7\\par h. 8\\par i. 9\\par {\\b j.} 10\\par"),
         {}, {QStringLiteral("Q|1,2,3,4,5,6,7,8,9,10|9")}, {QStringLiteral("Multiple Choice")}},
        {"empty", QString(), {}, {}, {}},
        {"a blank question", QStringLiteral("1.  \\par 2. Q\\par a. x\\par"), QStringLiteral("Question 1 appears to be blank.  Please correct."), {}, {}},
        {"only answers", QStringLiteral("1.\\par a. x\\par"), QStringLiteral("Question 1 appears to be blank.  Please correct."), {}, {}},
        {"no answers", QStringLiteral("1. Q\\par a) x\\par"), QStringLiteral("Question 1 does not seem to have any answers.  Please correct."), {}, {}},
        {"a blank answer", QStringLiteral("1. Q\\par a. x\\par b.   \\par c. z\\par"),
         QStringLiteral("Answer b for question 1 seems to be blank.  Please correct."), {}, {}},
        {"eleven answers",
         QStringLiteral("1. Q\\par a. 1\\par b. 2\\par c. 3\\par d. 4\\par e. 5\\par f. 6\\par g. 7\\par h. 8\\par i. 9\\par j. 10\\par k. 11\\par"),
         QStringLiteral("Question 1 has more than ten answers.  Please correct."), {}, {}},
        {"a bad second question drops the first", QStringLiteral("1. Good\\par a. x\\par 2. Bad\\par"),
         QStringLiteral("Question 2 does not seem to have any answers.  Please correct."), {}, {}},
    };
    qi::Options o;
    // The text RowOf is to use for a No; the other options keep their defaults.
    o.no = QStringLiteral("0");
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        // New models for each case, so nothing is left over from the one before. Parse reads the
        // source and uses the second model as its working space.
        rtf::RichTextModel source, work;
        source.setTextRTF(kHeader + c.body + u'}');
        const rq::Result r = rq::Parse(source, work);
        EXPECT_EQ(r.problem, c.problem);
        // Has to be an ASSERT, as the loop below takes an entry from both lists by the same index.
        // When a problem is expected the case lists no questions, so this also checks that none
        // came back.
        ASSERT_EQ(r.questions.size(), c.questions.size());
        for (int i = 0; i < c.questions.size(); ++i) {
            // Always three parts, the last one empty when nothing is marked. The bar and the comma
            // are separators here, so the texts of a case must not contain a bar, nor an answer a
            // comma.
            const QStringList parts = c.questions[i].split(u'|');
            const rq::Question& q = r.questions[i];
            EXPECT_EQ(q.text, parts[0]);
            QStringList answers;
            for (const rq::Answer& a : q.answers)
                answers << a.text;
            EXPECT_EQ(answers.join(u','), parts[1]);
            const qi::NewRow row = rq::RowOf(q, o);
            EXPECT_EQ(row.cells[1], c.types[i]);
            EXPECT_EQ(row.cells[15], parts[2]);
            // The count is wanted twice, as text in cell 16 for the grid and as a number in
            // answers, from which AppendRows finds its maximum.
            EXPECT_EQ(row.cells[16], QString::number(q.answers.size()));
            EXPECT_EQ(row.answers, q.answers.size());
        }
    }
}

TEST(PastedQuestions, RichTextsOfQuestionAndAnswers)
{
    rtf::RichTextModel source, work;
    // The paragraph is indented by 720 twips and a picture stands between the number and the
    // words. The indent has to go while the picture and the italics stay.
    source.setTextRTF(kHeader + QStringLiteral("\\li720 1. ") + pngPicture() + QStringLiteral(" {\\i Name} it\\par a. {\\b\\cf1 Bold red}\\par b. y\\par}"));
    const rq::Result r = rq::Parse(source, work);
    ASSERT_TRUE(r.problem.isEmpty()) << r.problem.toStdString();
    ASSERT_EQ(r.questions.size(), 1);
    const rq::Question& q = r.questions[0];
    // The picture at its start is kept, and the formatting of the text.
    EXPECT_TRUE(q.rich.contains(QLatin1String("\\pict"))) << q.rich.toStdString();
    // Only the end is compared, because the picture comes before the words.
    EXPECT_TRUE(q.text.endsWith(QLatin1String("Name it")));
    // The model Parse worked with is used again to look at the result. This is possible because
    // the rich texts are strings in the result and do not depend on what the model holds now.
    work.setTextRTF(q.rich);
    work.select(int(work.Text().indexOf(QLatin1String("Name"))), 4);
    EXPECT_TRUE(work.SelItalic().toBool());
    work.select(0, 1);
    // The 720 twips of the source are gone.
    EXPECT_EQ(work.SelIndent().toInt(), 0);
    // An answer comes black and not bold, whatever it was.
    work.setTextRTF(q.answers[0].rich);
    EXPECT_EQ(work.Text().trimmed(), QStringLiteral("Bold red"));
    // The eight characters of "Bold red", which were both bold and red in the source. Colour 0 is
    // black.
    work.select(0, 8);
    EXPECT_FALSE(work.SelBold().toBool());
    EXPECT_EQ(work.SelColor().toInt(), 0);
    // The label itself was plain. Red and bold in the answer's words do not make it correct.
    EXPECT_FALSE(q.answers[0].correct);

    // A picture alone is an answer; characters the rich text cannot hold are none.
    source.setTextRTF(kHeader + QStringLiteral("1. Which?\\par a. ") + pngPicture() + QStringLiteral("\\par b. y\\par}"));
    const rq::Result picture = rq::Parse(source, work);
    ASSERT_TRUE(picture.problem.isEmpty()) << picture.problem.toStdString();
    EXPECT_TRUE(picture.questions[0].answers[0].rich.contains(QLatin1String("\\pict")));
    // The two null characters vanish in the model, so after "a." nothing remains and the answer is
    // reported as blank.
    source.setText(QStringLiteral("1. Q\r\na. ") + QChar(0) + QChar(0) + QStringLiteral("\r\nb. y"));
    EXPECT_EQ(rq::Parse(source, work).problem, QStringLiteral("Answer a for question 1 seems to be blank.  Please correct."));
}

TEST(PastedQuestions, LabelsAreFoundOnlyAtLineStarts)
{
    const QString t = QStringLiteral("x1. a\r\n  1. b\r\n\t2.");
    // The first "1." stands at 1, after the x, and does not count. The second line begins at 7
    // with two blanks, which are skipped, so its label is found at 9. The tab at 15 is skipped in
    // the same way and puts "2." at 16.
    EXPECT_EQ(rq::FindLabel(t, QStringLiteral("1."), 0, int(t.size())), 9);
    EXPECT_EQ(rq::FindLabel(t, QStringLiteral("2."), 0, int(t.size())), 16);
    // The end is exclusive: with 16 as the end, the label starting at 16 lies outside.
    EXPECT_EQ(rq::FindLabel(t, QStringLiteral("2."), 0, 16), -1);
    // The start of the text counts as the start of a line.
    EXPECT_EQ(rq::FindLabel(QStringLiteral("1. x"), QStringLiteral("1."), 0, 4), 0);
    // Case is ignored, so a search for "a." also finds "A.".
    EXPECT_EQ(rq::FindLabel(QStringLiteral("A. x"), QStringLiteral("a."), 0, 4), 0);
}

// ---- file records ---------------------------------------------------------------------

class QuestionRecords : public BlankEditorTest {
protected:
    // Builds a record with the question text "Q", so that a test lists only the fields it is
    // about. The pairs hold int and not the enumeration because later answers and scores are
    // addressed by offset, as in Answer1 + 2.
    qi::Record record(const QString& type, const QString& points, const QList<QPair<int, QString>>& fields)
    {
        qi::Record r;
        r.type = type;
        r.points = points;
        r.field[qi::QuestionText] = QStringLiteral("Q");
        for (const auto& [f, v] : fields)
            r.field[f] = v;
        return r;
    }
    // The options are read again at every call, so a test can change the model or the current test
    // between two conversions and see the effect.
    QList<qi::NewRow> convert(const QList<qi::Record>& records) { return qi::ConvertRecords(records, db(), qi::OptionsFor(db(), model.get())); }
    int topics() { return count(QStringLiteral("select count(*) from topics")); }
};

TEST_P(QuestionRecords, PointsSlotsBooleansAndTypes)
{
    using F = qi::Field;
    // The records differ in the rule they try. The first fills answers 1 and 3 and has odd scores
    // and Booleans, the second has points that are no number, the third has points that its scores
    // overrule, and the fourth has no answers and a rounding tie.
    const QList<qi::NewRow> rows = convert({
        record(QStringLiteral("Multiple Choice"), QStringLiteral("7.456"),
               {{F::Answer1, QStringLiteral("one")}, {F::Answer1 + 2, QStringLiteral("three")}, {F::AnswerScore1, QStringLiteral("1.5")},
                {F::AnswerScore1 + 1, QStringLiteral("x")}, {F::AnswerScore1 + 2, QStringLiteral("3")}, {F::AnswerScore1 + 3, QStringLiteral("4")},
                {F::CorrectAnswer, QStringLiteral(" 2 ")}, {F::Random, QStringLiteral("TRUE")}, {F::PartialCredit, QStringLiteral("1")},
                {F::ScoreIndividually, QStringLiteral("yes")}, {F::CountOmit, QStringLiteral("-2")}, {F::IncorrectPenalty, QStringLiteral("0.125")},
                {F::Reference, QStringLiteral("p. 4")}, {F::Feedback, QStringLiteral("Because")}, {F::Notes, QStringLiteral("n")}}),
        record(QStringLiteral("True / False"), QStringLiteral("abc"), {{F::Answer1, QStringLiteral("True")}, {F::Random, QStringLiteral("false")}}),
        record(QStringLiteral("Likert"), QStringLiteral("10"),
               {{F::Answer1, QStringLiteral("a")}, {F::Answer1 + 1, QStringLiteral("b")}, {F::Answer1 + 2, QStringLiteral("c")},
                {F::AnswerScore1, QStringLiteral("1")}, {F::AnswerScore1 + 1, QStringLiteral("2")}, {F::AnswerScore1 + 2, QStringLiteral("3")},
                {F::PartialCredit, QStringLiteral("True")}}),
        record(QStringLiteral("Essay"), QStringLiteral("2.125"), {}),
    });
    ASSERT_EQ(rows.size(), 4);
    const auto& a = rows[0].cells;
    EXPECT_EQ(a[3], QStringLiteral("7.46"));
    // Answers 1 and 3: three slots, the second empty, scores of the three read, the fourth not.
    EXPECT_EQ(a[16], QStringLiteral("3"));
    EXPECT_EQ(a[5], QStringLiteral("one"));
    EXPECT_TRUE(a[6].isEmpty());
    // The plain texts start at cell 5 and their rich texts at cell 29, so cell 30 belongs to the
    // empty second slot and has no RTF either.
    EXPECT_TRUE(a[30].isEmpty());
    EXPECT_EQ(a[7], QStringLiteral("three"));
    EXPECT_TRUE(a[31].startsWith(QLatin1String("{\\rtf1")));
    EXPECT_EQ(a[42], QStringLiteral("1.5"));
    // The score "x" is not a number and becomes 0.
    EXPECT_EQ(a[43], QStringLiteral("0"));
    EXPECT_EQ(a[44], QStringLiteral("3"));
    // A score of 4 was given, but there is no fourth answer to hold it.
    EXPECT_EQ(a[45], QStringLiteral("0"));
    // The blanks around the 2 are kept; the correct answer is passed on as it was read.
    EXPECT_EQ(a[15], QStringLiteral(" 2 "));
    // "TRUE" in any case, and numbers other than 0 such as 1 and -2, read as true.
    EXPECT_TRUE(VTSVL_VLModel::readsTrue(a[18]));
    EXPECT_TRUE(VTSVL_VLModel::readsTrue(a[19]));
    EXPECT_FALSE(VTSVL_VLModel::readsTrue(a[41]));   // "yes" is no Boolean text
    EXPECT_TRUE(VTSVL_VLModel::readsTrue(a[53]));
    // 0.125 lies exactly between 0.12 and 0.13 and goes to the even digit.
    EXPECT_EQ(a[52], QStringLiteral("0.12"));
    EXPECT_EQ(a[23], QStringLiteral("p. 4"));
    EXPECT_EQ(a[40], QStringLiteral("Because"));
    EXPECT_EQ(a[58], QStringLiteral("n"));
    for (int c : {20, 24, 55})
        EXPECT_EQ(a[c], QStringLiteral("0")) << c;
    EXPECT_EQ(a[2], QStringLiteral("Q"));
    // Without a subject the topic id is 0.
    EXPECT_EQ(a[25], QStringLiteral("0"));
    const auto& tf = rows[1].cells;
    // Points that are no number become 0 and do not stop the import.
    EXPECT_EQ(tf[3], QStringLiteral("0"));
    // True / False has two slots although only the first answer was given.
    EXPECT_EQ(tf[16], QStringLiteral("2"));
    EXPECT_FALSE(VTSVL_VLModel::readsTrue(tf[18]));
    const auto& lk = rows[2].cells;
    // The 10 from the file is ignored: a Likert question is worth the sum of its scores, 1 + 2 + 3
    // = 6.
    EXPECT_EQ(lk[3], QStringLiteral("6"));
    // For Likert the partial credit field goes to cell 41, where the first record had its
    // individual scoring, and cell 19 stays false.
    EXPECT_TRUE(VTSVL_VLModel::readsTrue(lk[41]));
    EXPECT_FALSE(VTSVL_VLModel::readsTrue(lk[19]));
    EXPECT_EQ(rows[3].cells[3], QStringLiteral("2.12"));   // the half to the even digit
    EXPECT_EQ(rows[3].cells[16], QStringLiteral("0"));
}

TEST_P(QuestionRecords, SubjectsAreLookedUpOnceAndMadeOnce)
{
    exec(QStringLiteral("insert into topics (topic_name, parent_topic) values ('Known', 0)"));
    const int32_t known = idOf(QStringLiteral("topic_id"), QStringLiteral("topics"), QStringLiteral("topic_name = 'Known'"));
    // Counted after "Known" is in, so that the difference below is the work of the import alone.
    const int before = topics();
    const QList<qi::NewRow> rows = convert({record(QStringLiteral("Essay"), {}, {{qi::Subject, QStringLiteral("O'Neil's")}}),
                                            record(QStringLiteral("Essay"), {}, {{qi::Subject, QStringLiteral("Known")}}),
                                            record(QStringLiteral("Essay"), {}, {{qi::Subject, QStringLiteral("O'Neil's")}}),
                                            record(QStringLiteral("Essay"), {}, {})});
    // Three records name a subject, but "Known" exists and "O'Neil's" is named twice, so one topic
    // is added.
    EXPECT_EQ(topics(), before + 1);
    const int32_t made = idOf(QStringLiteral("topic_id"), QStringLiteral("topics"), QStringLiteral("topic_name = 'O''Neil''s'"));
    ASSERT_GT(made, 0);
    // The helper returns the first number of any query; here that is the parent, and 0 means the
    // new subject is at the top level.
    EXPECT_EQ(count(QStringLiteral("select parent_topic from topics where topic_id = %1").arg(made)), 0);
    EXPECT_EQ(rows[0].cells[25], QString::number(made));
    EXPECT_EQ(rows[2].cells[25], QString::number(made));
    EXPECT_EQ(rows[0].cells[4], QStringLiteral("O'Neil's"));
    EXPECT_EQ(rows[1].cells[25], QString::number(known));
    EXPECT_EQ(rows[3].cells[25], QStringLiteral("0"));
    EXPECT_TRUE(rows[3].cells[4].isEmpty());

    // A question-bank subject being edited: every row is of it, nothing is made.
    ASSERT_TRUE(model->newBlankTest(3));
    CurrentTest().ID = known;
    CurrentTest().Name = QStringLiteral("Known");
    const QList<qi::NewRow> bank = convert({record(QStringLiteral("Essay"), {}, {{qi::Subject, QStringLiteral("Elsewhere")}})});
    EXPECT_EQ(bank[0].cells[25], QString::number(known));
    EXPECT_EQ(bank[0].cells[4], QStringLiteral("Known"));
    EXPECT_EQ(topics(), before + 1);
}

TEST_P(QuestionRecords, ASubjectThatCannotBeMadeKeepsNoneOfTheNewOnes)
{
    // Makes the database itself turn down a topic named "Refused", in the way the engine under
    // test allows. It runs over the administrator's connection.
    for (const QString& sql : RefuseTopicStatements(GetParam(), QStringLiteral("Refused")))
        adminExec(sql);
    const int before = topics();
    // The order matters: "Fresh" comes first, so its insert is already done when "Refused" fails.
    // An unchanged count then proves that it was taken back, not that it was never tried.
    EXPECT_THROW(convert({record(QStringLiteral("Essay"), {}, {{qi::Subject, QStringLiteral("Fresh")}}),
                          record(QStringLiteral("Essay"), {}, {{qi::Subject, QStringLiteral("Refused")}})}),
                 vb::VLError);
    EXPECT_EQ(topics(), before);
    EXPECT_EQ(count(QStringLiteral("select count(*) from topics where topic_name = 'Fresh'")), 0);
}

TEST_P(QuestionRecords, RowsFillAnEmptySectionFirstThenFollow)
{
    qi::NewRow row;
    // Each cell names its own column, so a value that lands in the wrong one shows at once.
    for (int c = 1; c < qi::kGridCols; ++c)
        row.cells[c] = QStringLiteral("v%1").arg(c);
    row.answers = 4;
    // Column 17 of the blank first row gets a value of its own beforehand. AppendRows does not
    // write that column, so the value has to be there afterwards.
    g().setTextMatrix(1, 17, QStringLiteral("kept"));
    EXPECT_EQ(qi::AppendRows(g(), {row}), 4);
    // The heading and one row: the blank row was filled, and no second one was added.
    EXPECT_EQ(g().Rows(), 2);
    EXPECT_EQ(g().TextMatrix(1, 0), QStringLiteral("1"));
    EXPECT_EQ(g().TextMatrix(1, 17), QStringLiteral("kept"));
    // The row had text for these columns too, but they are not copied to the grid.
    for (int c : {21, 22, 27, 28, 59})
        EXPECT_TRUE(g().TextMatrix(1, c).isEmpty()) << c;
    EXPECT_EQ(g().TextMatrix(1, 58), QStringLiteral("v58"));
    // Blue, as the lowest byte of these colour values is red and the highest is blue.
    EXPECT_EQ(g().cellForeColor(1, 1), 0xFF0000u);
    row.answers = 2;
    // The return value is the largest answer count among the rows just added, so it is 2 although
    // row 1 has 4. Now that the first row is in use, both rows are put behind it.
    EXPECT_EQ(qi::AppendRows(g(), {row, row}), 2);
    EXPECT_EQ(g().Rows(), 4);
    EXPECT_EQ(g().TextMatrix(3, 0), QStringLiteral("3"));
    EXPECT_EQ(EditorPosition().questionsInSection, 3);
    EXPECT_EQ(EditorPosition().questionsInAll, 3);
    // The value can go up but not down: against 3 a 2 changes nothing, while a 7 replaces it.
    model->setMostAnswerVal(3);
    qi::RaiseMostAnswers(model.get(), 2);
    EXPECT_EQ(model->getMostAnswerVal(), 3);
    qi::RaiseMostAnswers(model.get(), 7);
    EXPECT_EQ(model->getMostAnswerVal(), 7);
    // The model can be found from its own grid, while a grid that belongs to no model gives null.
    EXPECT_EQ(VTSVL_VLModel::ownerOf(g()), model.get());
    GridModel other;
    EXPECT_EQ(VTSVL_VLModel::ownerOf(other), nullptr);
}

// Only the record tests are repeated for each engine; the pasted-text tests above use no database.
INSTANTIATE_TEST_SUITE_P(Engines, QuestionRecords, VTS_ALL_DB_ENGINES);

} // namespace
