// The print-template engine on fixtures, on every engine: each mode with the
// default template and with small templates, every question type in every mode,
// test numbers, filters, topics, media links and values holding placeholders.
#include "common/PrintEngine.h"
#include "common/modRandom.h"
#include "platform/VB.h"
#include "platform/rtf/RichTextModel.h"
#include "tests/common/ModelFixture.h"
#include "tests/support/TestEnv.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

using vts::test::prompts;

// A plain template: one paragraph per line.
QString templ(const QStringList& lines)
{
    QString s = QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ");
    // Backslashes are escaped first. Done after the braces, it would double the backslashes that
    // the brace escapes have just added.
    for (const QString& l : lines)
        s += QString(l).replace(u'\\', QStringLiteral("\\\\")).replace(u'{', QStringLiteral("\\{")).replace(u'}', QStringLiteral("\\}")) +
             QStringLiteral("\\par\r\n");
    return s + u'}';
}

// Paragraphs of the box's text, the last empty one dropped.
QStringList lines(rtf::RichTextModel& box)
{
    QStringList l = box.Text().split(QStringLiteral("\r\n"));
    // Drops the whole run of empty paragraphs at the end, while empty ones in the middle stay and
    // are counted by the tests that compare complete lists.
    while (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    return l;
}

// EXPECT is used because a fatal assertion cannot stand in a function that returns a value.
// Reading as Latin-1 turns each byte of the RTF into one character.
QString defaultTemplate()
{
    QFile f(QStringLiteral(":/schema/default_print_template.rtf"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return QString::fromLatin1(f.readAll());
}

// Compares the whole paragraph list, so a marker moved out of its block shows up at once. The
// answer block lies in the question block, which lies in the section block, and the IF pairs open
// and close within one level.
TEST(PrintTemplate, DefaultTemplateHoldsTheParagraphsInOrder)
{
    rtf::RichTextModel box;
    box.setTextRTF(defaultTemplate());
    const QStringList p = lines(box);
    const QString rule(64, u'_');
    const QStringList expected = {
        QStringLiteral("Class:\t[CLASSNAME]"), QStringLiteral("Description:\t[CLASSDESC]"), rule, QString(),
        QStringLiteral("Test:\t[TESTNAME]\tTest Points:\t[TESTPOINTS]"), QStringLiteral("Description:\t[TESTDESC]"),
        QStringLiteral("Test #:\t[TESTNO]\tPrinted:\t[PRINTDATE] [PRINTTIME]"), QStringLiteral("[IF_G_BEG]"), QString(),
        QStringLiteral("Taker:\t[FN] [MN] [LN]"), QStringLiteral("ID 1:\t[ID1]\tID 2:\t[ID2]"),
        QStringLiteral("Result:\t[PASSFAIL]\tAttempt:\t[ATTEMPT]"), QStringLiteral("Raw Score:\t[TESTSCORE]\tPercent:\t[TESTPERCENT]"),
        QStringLiteral("Taken:\t[TESTDATE]\tLocation:\t[LOCATION]"), QStringLiteral("[IF_G_END]"), QStringLiteral("[S_BEG]"), rule, QString(),
        QStringLiteral("Section:\t[S_NAME]\tSection #:\t[S_NUM]"), QStringLiteral("Section Points:\t[S_POINTS]"), QStringLiteral("[IF_G_BEG]"),
        QString(), QStringLiteral("Raw Score:\t[S_SCORE]\tPercent:\t[S_PERCENT]"), QStringLiteral("[IF_G_END]"), QString(),
        QStringLiteral("[Q_BEG]"), QStringLiteral("Q[Q_NUM]: [Q_TEXTRTF]"), QString(), QStringLiteral("[IF_G_BEG]"),
        QStringLiteral("Your Score:\t[Q_SCORE]"), QStringLiteral("Feedback:\t[Q_FEEDBACK]"), QStringLiteral("Your Fback:\t[Q_USERFEEDBACK]"),
        QStringLiteral("[IF_G_END]"), QStringLiteral("Points:\t[Q_POINTS]"), QStringLiteral("Type:\t[Q_TYPE]"), QStringLiteral("Topic:\t[TOPIC_NAME]"),
        QStringLiteral("Reference:\t[Q_REFERENCE]"), QStringLiteral("Notes:\t[Q_NOTES]"), QStringLiteral("[Q_MEDIA]"), QStringLiteral("[IF_G_BEG]"),
        QStringLiteral("Your Answer(s):\t[A_G_U_RTF]"), QStringLiteral("[IF_G_END]"), QStringLiteral("[IF_GA_BEG]"),
        QStringLiteral("Correct Answer(s):\t[A_GA_U_RTF]"), QStringLiteral("[IF_GA_END]"), QStringLiteral("[A_BEG]"),
        QStringLiteral("[A_U]     [A_TEXTRTF]"), QStringLiteral("[A_END]"), QStringLiteral("[Q_END]"), QStringLiteral("[S_END]")};
    EXPECT_EQ(p, expected);
    // Labels bold, the answer letter in bold Courier with a hanging indent of 1080 twips.
    ASSERT_GE(box.Find(QStringLiteral("Class:")), 0);
    // Find leaves the found text selected and the Sel calls read that selection, so each group of
    // checks needs its own successful Find before it.
    EXPECT_EQ(box.SelBold(), QVariant(true));
    ASSERT_GE(box.Find(QStringLiteral("[A_U]")), 0);
    EXPECT_EQ(box.SelFontName(), QVariant(QStringLiteral("Courier")));
    EXPECT_EQ(box.SelBold(), QVariant(true));
    EXPECT_EQ(box.SelHangingIndent().toInt(), 1080);
    EXPECT_EQ(box.SelFontSize().toDouble(), 12.0);
}

TEST(PrintTemplate, MarksPositionsAndLetters)
{
    EXPECT_EQ(PrintEngine::AnswerLetter(1), QStringLiteral("A"));
    EXPECT_EQ(PrintEngine::AnswerLetter(10), QStringLiteral("J"));
    const std::vector<int> six = {1, 3, 5, 2, 4, 6};
    for (int k = 1; k <= 6; ++k)
        EXPECT_EQ(PrintEngine::MatchingPosition(k, 6), six[size_t(k - 1)]) << k;
}

// Holds one test, one class and a print engine that writes into the box. The cases add sections,
// questions and perhaps an attempt, call build and then read the box. Each case runs once for
// every database engine listed at the end.
class PrintEngineDb : public vts::test::ModelDbTest {
protected:
    void SetUp() override
    {
        ModelDbTest::SetUp();
        // A skip or fatal failure in the base class leaves just its own SetUp, so it has to be
        // checked here before the rows below are inserted.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The document is built at this marker and the marker is gone afterwards, so a test that
        // builds more than once puts it back before the next build.
        box.setText(QStringLiteral("[T_TMP]"));
        engine = std::make_unique<PrintEngine>(*vldb, box);
        // A fixed number makes random orders repeatable and appears as #7 in the headers. A value
        // of 0 would have one drawn instead.
        engine->testNumber = 7;
        sql(QStringLiteral("INSERT INTO tests (tst_id, tst_name, tst_desc, tst_bank) VALUES (1, 'Final', 'The final test', 'FALSE')"));
        sql(QStringLiteral("INSERT INTO classes (cl_id, cl_code, cl_desc) VALUES (1, 'CHEM1', 'Chemistry')"));
    }
    void TearDown() override
    {
        // The engine was handed the database object, so it is released before the base class takes
        // its own things down.
        engine.reset();
        ModelDbTest::TearDown();
    }
    // Texts with backslashes go through a recordset: no engine reads them as escapes.
    void setText(const QString& table, const QString& where, const QString& column, const QVariant& value)
    {
        RecordsetPtr rs = ado().RunSQLReturnRS(QStringLiteral("select * from %1 where %2").arg(table, where), 1, 3, 1);
        // This changes a row and never adds one, so the row must have been inserted before. The
        // where text has to pick out exactly the row meant, as the first one found is changed.
        ASSERT_FALSE(rs->Eof()) << where.toStdString();
        rs->Fields(column) = value;
        rs->Update();
        rs->Close();
    }
    // Stores the template with the test and switches the test to it. Cases that do not call this
    // print with the default template.
    void useTemplate(const QString& rtf)
    {
        setText(QStringLiteral("tests"), QStringLiteral("tst_id = 1"), QStringLiteral("tst_print_tmpl"), rtf);
        setText(QStringLiteral("tests"), QStringLiteral("tst_id = 1"), QStringLiteral("tst_print_opt"), 1);
    }
    // The name and the bank go into the statement as they are, so neither may hold a single quote
    // that is not doubled. The arg call with several values fills its places in one pass, so a
    // percent sign in a name is not taken for another place.
    void section(int id, int num, const QString& name, const QString& bank = QStringLiteral("false"), bool random = false)
    {
        sql(QStringLiteral("INSERT INTO sections (section_id, section_num, tst_id, section_name, section_bank, section_random, pass_fail_percent) "
                           "VALUES (%1, %2, 1, '%3', '%4', %5, 70)")
                .arg(id)
                .arg(num)
                .arg(name, bank, b(random)));
    }
    // The tests fill this by position, so the order of the fields matters. Those at the end that a
    // test leaves out keep their defaults: one point, a generated text, topic 0 and answers in
    // stored order.
    struct Q {
        int section = 1, number = 1;
        QString type = QStringLiteral("Multiple Choice");
        QStringList answers;
        QString correct;
        double points = 1;
        QString text;
        int topic = 0;
        bool randomAnswers = false;
    };
    void question(const Q& q)
    {
        QString cols = QStringLiteral("q_number, tst_id, section_id, topic_id, q_type, q_random, q_numberofanswers, q_correct, q_points, q_text");
        QString vals = QStringLiteral("%1, 1, %2, %3, '%4', %5, %6, '%7', %8, '%9'")
                           .arg(q.number)
                           .arg(q.section)
                           .arg(q.topic)
                           .arg(q.type, b(q.randomAnswers))
                           .arg(q.answers.size())
                           .arg(q.correct)
                           .arg(q.points)
                           .arg(q.text.isEmpty() ? QStringLiteral("Question %1").arg(q.number) : q.text);
        // Names just as many answer columns as there are answers, numbered from 1, and leaves the
        // others unset. The count column comes from the same list, so the two agree.
        for (int i = 0; i < q.answers.size(); ++i) {
            cols += QStringLiteral(", q_answer%1").arg(i + 1);
            vals += QStringLiteral(", '%1'").arg(q.answers[i]);
        }
        // Both strings go into one arg call, so percent signs in the values are not looked at
        // again. Two chained calls would scan the first string once more.
        sql(QStringLiteral("INSERT INTO vl_questions (%1) VALUES (%2)").arg(cols, vals));
    }
    // An attempt 50 of taker 2 on test 1, class 1.
    void attempt()
    {
        sql(QStringLiteral("INSERT INTO takers (ta_id, ta_username, ta_first, ta_mi, ta_last, ta_id1, ta_id2, ta_usertype) "
                           "VALUES (2, 'ann', 'Ann', 'B', 'Carter', 'S-1', 'S-2', 3)"));
        // A score of 3 out of 4 possible points is what the default template later shows as 75
        // percent.
        sql(QStringLiteral("INSERT INTO summary (su_id, tst_id, ta_id, cl_id, su_attempts, su_test_center, su_passed, su_lastscore, su_q_bank_score) "
                           "VALUES (50, 1, 2, 1, 2, 'Room 4', %1, 3, 4)")
                .arg(b(true)));
    }
    // Needs the attempt row first. The bank text stored here belongs to the attempt and is
    // separate from the one in the sections table, which lets a test give the two different
    // contents.
    void attemptSection(int sectionId, const QString& bank = QStringLiteral("false"), double score = 0, double possible = 0)
    {
        sql(QStringLiteral("INSERT INTO summary_section (su_id, section_id, su_s_q_bank, su_s_passed, su_s_lastscore, su_s_q_bank_score) "
                           "VALUES (50, %1, '%2', %3, %4, %5)")
                .arg(sectionId)
                .arg(bank, b(false))
                .arg(score)
                .arg(possible));
    }
    void detail(int sectionId, int q, int presented, const QString& answer, const QString& order, double score,
                const QString& feedback = QString())
    {
        // The answer is left out of this insert and written through setText below, since it may be
        // RTF with backslashes. The row has to exist before that can work.
        sql(QStringLiteral("INSERT INTO detail (de_id, su_id, section_id, de_question_order, de_answer_order, de_score) "
                           "VALUES (%1, 50, %2, %3, '%4', %5)")
                .arg(q)
                .arg(sectionId)
                .arg(presented)
                .arg(order)
                .arg(score));
        const QString where = QStringLiteral("su_id = 50 and section_id = %1 and de_id = %2").arg(sectionId).arg(q);
        setText(QStringLiteral("detail"), where, QStringLiteral("de_answerrtf"), answer);
        // Without feedback the column stays untouched, which the filter on user feedback relies
        // on.
        if (!feedback.isEmpty())
            setText(QStringLiteral("detail"), where, QStringLiteral("de_feedbackrtf"), feedback);
    }
    // Mode 1 prints the blank test, 2 the test with its key, 3 a short key with one line per
    // question, 4 an attempt with the taker's answers and 5 the attempt together with the key. The
    // callers pass attempt 50 and taker 2 for modes 4 and 5 and leave both at -1 for the others.
    bool build(int mode, int attemptId = -1, int taker = -1) { return engine->BuildDocument(1, 1, attemptId, taker, mode); }

    // Declared before the engine that writes into it, so it is destroyed after it.
    rtf::RichTextModel box;
    std::unique_ptr<PrintEngine> engine;
};

// The smallest template that has all three required blocks, each marker in a paragraph of its own.
// The H and F lines lie outside the blocks and must appear once, however many sections there are.
const QStringList kSmall = {
    QStringLiteral("H [TESTNAME] [CLASSNAME] #[TESTNO] pts [TESTPOINTS]"),
    QStringLiteral("[S_BEG]"),
    QStringLiteral("S[S_NUM] [S_NAME] [S_POINTS]"),
    QStringLiteral("[Q_BEG]"),
    QStringLiteral("Q[Q_NUM] [Q_TEXT]"),
    QStringLiteral("[A_BEG]"),
    QStringLiteral("[A_U]|[A_TEXT]"),
    QStringLiteral("[A_END]"),
    QStringLiteral("[Q_END]"),
    QStringLiteral("[S_END]"),
    QStringLiteral("F"),
};

TEST_P(PrintEngineDb, SmallTemplateRepeatsEachBlock)
{
    useTemplate(templ(kSmall));
    section(1, 1, QStringLiteral("One"));
    section(2, 2, QStringLiteral("Two"));
    // Points of 2 and 1.5 give section one 3.5, and the 0.25 of section two brings the test to
    // 3.75. The correct answers are stored as zero-based indexes and must leave no trace in mode
    // 1.
    question({1, 1, QStringLiteral("Multiple Choice"), {QStringLiteral("red"), QStringLiteral("blue")}, QStringLiteral("1"), 2});
    question({1, 2, QStringLiteral("True / False"), {QStringLiteral("True"), QStringLiteral("False")}, QStringLiteral("0"), 1.5});
    question({2, 1, QStringLiteral("Multiple Choice"), {QStringLiteral("x")}, QStringLiteral("0"), 0.25});
    ASSERT_TRUE(build(1));
    // Each pasted copy ends in the paragraph end the box adds, then the line typed before the next marker.
    EXPECT_EQ(lines(box), (QStringList{QStringLiteral("H Final CHEM1 #7 pts 3.75"), QStringLiteral("S1 One 3.5"), QStringLiteral("Q1 Question 1"),
                                       QStringLiteral("A ____|red"), QStringLiteral("B ____|blue"), QString(), QString(),
                                       QStringLiteral("Q2 Question 2"), QStringLiteral("A ____|True"), QStringLiteral("B ____|False"), QString(),
                                       QString(), QString(), QString(), QStringLiteral("S2 Two 0.25"), QStringLiteral("Q1 Question 1"),
                                       QStringLiteral("A ____|x"), QString(), QString(), QString(), QString(), QStringLiteral("F")}))
        << box.Text().toStdString();
    // An exact comparison is fine here because 2, 1.5 and 0.25, and so their sum, have exact
    // binary forms.
    EXPECT_EQ(engine->totalPoints(), 3.75f);
    EXPECT_EQ(prompts().shown().size(), 0);
}

TEST_P(PrintEngineDb, AnswerKeyAndShortKey)
{
    useTemplate(templ(kSmall));
    section(1, 1, QStringLiteral("One"));
    // CheckBoxes store one digit per answer, 1 for those that belong to the solution: "101" marks
    // A and C and leaves B blank.
    question({1, 1, QStringLiteral("CheckBoxes"), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, QStringLiteral("101")});
    // Ordering stores a zero-based rank for each answer and prints it one higher, so "21" appears
    // as 3 for the first answer and 2 for the second.
    question({1, 2, QStringLiteral("Ordering"), {QStringLiteral("p"), QStringLiteral("q")}, QStringLiteral("21")});
    ASSERT_TRUE(build(2));
    const QStringList key = lines(box);
    EXPECT_TRUE(key.contains(QStringLiteral("A  X|a")));
    EXPECT_TRUE(key.contains(QStringLiteral("B   |b")));
    EXPECT_TRUE(key.contains(QStringLiteral("C  X|c")));
    EXPECT_TRUE(key.contains(QStringLiteral("A  3|p"))) << box.Text().toStdString();
    EXPECT_TRUE(key.contains(QStringLiteral("B  2|q")));

    box.setText(QStringLiteral("[T_TMP]"));
    ASSERT_TRUE(build(3));
    // The short key gives letters for CheckBoxes and ranks for Ordering, joined by commas behind
    // the question number.
    EXPECT_TRUE(lines(box).contains(QStringLiteral("1)  A, C"))) << box.Text().toStdString();
    EXPECT_TRUE(lines(box).contains(QStringLiteral("2)  3, 2")));
}

// No template is stored, so the default one is used. Its taker, result and answer paragraphs lie
// in IF_G and IF_GA blocks, which have to vanish in mode 1 together with their labels.
TEST_P(PrintEngineDb, DefaultTemplateModeOneHasNoAttemptData)
{
    section(1, 1, QStringLiteral("One"));
    question({1, 1, QStringLiteral("Multiple Choice"), {QStringLiteral("red"), QStringLiteral("green"), QStringLiteral("blue")}, QStringLiteral("0")});
    ASSERT_TRUE(build(1));
    const QString t = box.Text();
    EXPECT_TRUE(t.contains(QStringLiteral("Test:\tFinal\tTest Points:\t1"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Class:\tCHEM1")));
    EXPECT_FALSE(t.contains(QStringLiteral("Taker:")));
    EXPECT_FALSE(t.contains(QStringLiteral("Your Answer")));
    EXPECT_FALSE(t.contains(QStringLiteral("Correct Answer")));
    // Working markers such as [T_TMP] end in _TMP], so this one check finds any of them left
    // behind.
    EXPECT_FALSE(t.contains(QStringLiteral("_TMP]")));
    EXPECT_FALSE(t.contains(QStringLiteral("[IF_")));
    EXPECT_TRUE(t.contains(QStringLiteral("A ____     red")));
    EXPECT_TRUE(t.contains(QStringLiteral("C ____     blue")));
    // The inserted letter must take on the format of its placeholder, which is bold Courier in the
    // default template.
    ASSERT_GE(box.Find(QStringLiteral("A ____")), 0);
    EXPECT_EQ(box.SelFontName(), QVariant(QStringLiteral("Courier")));
    EXPECT_EQ(box.SelBold(), QVariant(true));
}

TEST_P(PrintEngineDb, DefaultTemplateStudyGuideWithKey)
{
    section(1, 1, QStringLiteral("One"));
    question({1, 1, QStringLiteral("Multiple Choice"), {QStringLiteral("red"), QStringLiteral("green")}, QStringLiteral("1"), 2});
    attempt();
    attemptSection(1, QStringLiteral("false"), 2, 2);
    // The stored answer 1 counts from zero and so means B, which is also the correct answer. Your
    // and Correct Answer therefore both show B.
    detail(1, 1, 1, QStringLiteral("1"), QStringLiteral("01"), 2);
    ASSERT_TRUE(build(5, 50, 2));
    const QString t = box.Text();
    EXPECT_TRUE(t.contains(QStringLiteral("Taker:\tAnn B Carter"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Result:\tPassed\tAttempt:\t2")));
    // This pair comes from the attempt row, 3 of 4 points. The other Raw Score line below comes
    // from the section row, 2 of 2.
    EXPECT_TRUE(t.contains(QStringLiteral("Raw Score:\t3\tPercent:\t75")));
    EXPECT_TRUE(t.contains(QStringLiteral("Location:\tRoom 4")));
    EXPECT_TRUE(t.contains(QStringLiteral("Raw Score:\t2\tPercent:\t100")));
    EXPECT_TRUE(t.contains(QStringLiteral("Your Answer(s):\tB")));
    EXPECT_TRUE(t.contains(QStringLiteral("Correct Answer(s):\tB")));
    EXPECT_TRUE(t.contains(QStringLiteral("B  X     green")));
    // None of the data used here holds a bracket, so one bracket in the text would mean a
    // placeholder that was not filled, even one whose value is empty.
    EXPECT_FALSE(t.contains(u'['));
}

// Fixes the order of the checks. The last case lacks both the answer block and the section end,
// yet the message about answers is expected, so answers are looked for before sections.
TEST_P(PrintEngineDb, MissingBlocksInOrder)
{
    section(1, 1, QStringLiteral("One"));
    const struct {
        QStringList lines;
        const char* message;
    } cases[] = {
        {{QStringLiteral("[S_BEG][Q_BEG]x[Q_END][S_END]")}, "Unable to find placeholders for answers in template."},
        {{QStringLiteral("[S_BEG][A_BEG]x[A_END][S_END]")}, "Unable to find placeholders for questions in template."},
        {{QStringLiteral("[Q_BEG][A_BEG]x[A_END][Q_END]")}, "Unable to find placeholders for sections in template."},
        {{QStringLiteral("[S_BEG][Q_BEG]x[Q_END]")}, "Unable to find placeholders for answers in template."},
    };
    for (const auto& c : cases) {
        useTemplate(templ(c.lines));
        box.setText(QStringLiteral("[T_TMP]"));
        prompts().answer(vb::vbOK, QString::fromLatin1(c.message));
        EXPECT_FALSE(build(1)) << c.message;
        ASSERT_EQ(prompts().shown().size(), 1);
        // The style can hold button bits as well, so the critical bit is masked out before the
        // comparison.
        EXPECT_EQ(prompts().shown().last().style & vb::vbCritical, vb::vbCritical);
        // Empties the record of shown prompts, so that the count of 1 holds for the next case too.
        prompts().clear();
    }
}

TEST_P(PrintEngineDb, NoSectionsAndSectionsWithoutQuestions)
{
    useTemplate(templ(kSmall));
    prompts().answer(vb::vbOK, QStringLiteral("There are no questions to print."));
    EXPECT_FALSE(build(1));
    // The prepared answer has been used up, which shows that the message really came.
    EXPECT_EQ(prompts().pending(), 0);

    section(1, 1, QStringLiteral("One"));
    section(2, 2, QStringLiteral("Two"));
    box.setText(QStringLiteral("[T_TMP]"));
    // Sections without questions are no error: each prints its heading with 0 points. Just a test
    // without any sections is refused.
    ASSERT_TRUE(build(1));
    EXPECT_EQ(lines(box), (QStringList{QStringLiteral("H Final CHEM1 #7 pts 0"), QStringLiteral("S1 One 0"), QString(), QString(),
                                       QStringLiteral("S2 Two 0"), QString(), QString(), QStringLiteral("F")}))
        << box.Text().toStdString();

    // The row of the test is still there, so the message below shows that a missing class also
    // counts as not found.
    sql(QStringLiteral("DELETE FROM classes"));
    box.setText(QStringLiteral("[T_TMP]"));
    prompts().answer(vb::vbOK, QStringLiteral("Test not found. The report cannot be printed."));
    EXPECT_FALSE(build(1));
}

TEST_P(PrintEngineDb, ConditionalBlocksAnywhereAndInLowerCase)
{
    // The conditional blocks stand outside, inside the section, inside the question and inside the
    // answer block, with markers in upper, lower and mixed case. The first line becomes "abc" in
    // mode 1, "ag1bc" in mode 4, where the G blocks stay, and "ag1bga1c" in mode 5, where the GA
    // blocks stay too.
    useTemplate(templ({QStringLiteral("a[IF_G_BEG]g1[IF_G_END]b[if_ga_beg]ga1[if_ga_end]c"), QStringLiteral("[IF_G_BEG]"),
                       QStringLiteral("own line"), QStringLiteral("[IF_G_END]"), QStringLiteral("[s_beg]"),
                       QStringLiteral("s[IF_GA_BEG] key[IF_GA_END]"), QStringLiteral("[q_beg]"), QStringLiteral("[IF_G_BEG]q [q_num][IF_G_END]"),
                       QStringLiteral("[a_beg]"), QStringLiteral("[a_n][if_g_beg]![IF_G_END]"), QStringLiteral("[a_end]"),
                       QStringLiteral("[q_end]"), QStringLiteral("[s_end]")}));
    section(1, 1, QStringLiteral("One"));
    question({1, 1, QStringLiteral("Multiple Choice"), {QStringLiteral("x")}, QStringLiteral("0")});
    attempt();
    attemptSection(1);
    detail(1, 1, 1, QStringLiteral("0"), QStringLiteral("0"), 1);
    const struct {
        int mode;
        QStringList expected;
    } cases[] = {
        // A line break after an end marker goes with it, so an inline block at a line's end joins the next line.
        {1, {QStringLiteral("abc"), QStringLiteral("sA ")}},
        {4, {QStringLiteral("ag1bc"), QStringLiteral("own line"), QStringLiteral("sq 1A  X!")}},
        {5, {QStringLiteral("ag1bga1c"), QStringLiteral("own line"), QStringLiteral("s keyq 1A  X!")}},
    };
    for (const auto& c : cases) {
        box.setText(QStringLiteral("[T_TMP]"));
        ASSERT_TRUE(build(c.mode, c.mode >= 4 ? 50 : -1, c.mode >= 4 ? 2 : -1));
        EXPECT_EQ(lines(box), c.expected) << c.mode << ": " << box.Text().toStdString();
    }
}

// Every question type in every mode: the taker's, the correct answer and each answer line.
TEST_P(PrintEngineDb, EveryTypeInEveryMode)
{
    useTemplate(templ({QStringLiteral("[S_BEG]"), QStringLiteral("[Q_BEG]"), QStringLiteral("G=[A_G_U] GA=[A_GA_U]"), QStringLiteral("[A_BEG]"),
                       QStringLiteral("[A_U]|[A_N]|[A_TEXT]"), QStringLiteral("[A_END]"), QStringLiteral("[Q_END]"), QStringLiteral("[S_END]")}));
    section(1, 1, QStringLiteral("One"));
    attempt();
    attemptSection(1);
    // A Fill in the Blanks answer is one RTF text with a paragraph per blank. The two paragraphs
    // are expected back as "one, two".
    const QString fitbAnswer = QStringLiteral("{\\rtf1\\ansi one\\par two\\par}");
    // The list at index mode - 1 holds the lines expected in that mode. The strings taker and
    // order are stored in the detail row as the given answer and the order in which the answers
    // were shown.
    struct Case {
        Q q;
        QString taker, order;
        QStringList expected[5];
    };
    const QStringList abc{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    // The blank test prints this line of 25 underscores where an answer is to be written by hand,
    // and leaves out the stored answer text.
    const QString line25(25, u'_');
    // Matching stores a zero-based group for each answer in stored order. With L1, R1, L2, R2 the
    // key "0101" puts L1 and L2 in group 1 and R1 and R2 in group 2, which prints as 1, 1, 2, 2
    // because the left answers come first. The taker's "0110" likewise gives 1, 2, 2, 1. Multiple
    // Choice and Likert store a single index, and "2" there stands for C.
    const std::vector<Case> cases = {
        {{1, 1, QStringLiteral("Multiple Choice"), abc, QStringLiteral("1")},
         QStringLiteral("2"), QStringLiteral("012"),
         {{QStringLiteral("G=[A_G_U] GA=[A_GA_U]"), QStringLiteral("A ____|A |a"), QStringLiteral("B ____|B |b"), QStringLiteral("C ____|C |c")},
          {QStringLiteral("G=[A_G_U] GA=[A_GA_U]"), QStringLiteral("A   |A   |a"), QStringLiteral("B  X|B  X|b"), QStringLiteral("C   |C   |c")},
          {QStringLiteral("1)  B")},
          {QStringLiteral("G=C GA=[A_GA_U]"), QStringLiteral("A   |A   |a"), QStringLiteral("B   |B   |b"), QStringLiteral("C  X|C  X|c")},
          {QStringLiteral("G=C GA=B"), QStringLiteral("A   |A   |a"), QStringLiteral("B  X|B  X|b"), QStringLiteral("C   |C   |c")}}},
        {{1, 1, QStringLiteral("CheckBoxes"), abc, QStringLiteral("101")},
         QStringLiteral("110"), QStringLiteral("012"),
         {{QStringLiteral("G=[A_G_U] GA=[A_GA_U]"), QStringLiteral("A ____|A |a"), QStringLiteral("B ____|B |b"), QStringLiteral("C ____|C |c")},
          {QStringLiteral("G=[A_G_U] GA=[A_GA_U]"), QStringLiteral("A  X|A  X|a"), QStringLiteral("B   |B   |b"), QStringLiteral("C  X|C  X|c")},
          {QStringLiteral("1)  A, C")},
          {QStringLiteral("G=A, B GA=[A_GA_U]"), QStringLiteral("A  X|A  X|a"), QStringLiteral("B  X|B  X|b"), QStringLiteral("C   |C   |c")},
          {QStringLiteral("G=A, B GA=A, C"), QStringLiteral("A  X|A  X|a"), QStringLiteral("B   |B   |b"), QStringLiteral("C  X|C  X|c")}}},
        {{1, 1, QStringLiteral("Short Answer"), {QStringLiteral("cat"), QStringLiteral("kitten")}, QString()},
         QStringLiteral("dog"), QString(),
         {{QStringLiteral("G=[A_G_U] GA=[A_GA_U]"), line25 + u'|' + line25 + u'|'},
          {QStringLiteral("G=[A_G_U] GA=[A_GA_U]"), QStringLiteral("A|A|cat"), QStringLiteral("B|B|kitten")},
          {QStringLiteral("1)  cat, kitten")},
          {QStringLiteral("G=dog GA=[A_GA_U]")},
          {QStringLiteral("G=dog GA=cat, kitten"), QStringLiteral("A|A|cat"), QStringLiteral("B|B|kitten")}}},
        {{1, 1, QStringLiteral("Ordering"), abc, QStringLiteral("201")},
         QStringLiteral("012"), QStringLiteral("012"),
         {{QStringLiteral("G=[A_G_U] GA=[A_GA_U]"), QStringLiteral("A ____|A |a"), QStringLiteral("B ____|B |b"), QStringLiteral("C ____|C |c")},
          {QStringLiteral("G=[A_G_U] GA=[A_GA_U]"), QStringLiteral("A  3|A  3|a"), QStringLiteral("B  1|B  1|b"), QStringLiteral("C  2|C  2|c")},
          {QStringLiteral("1)  3, 1, 2")},
          {QStringLiteral("G=1, 2, 3 GA=[A_GA_U]"), QStringLiteral("A  1|A  1|a"), QStringLiteral("B  2|B  2|b"), QStringLiteral("C  3|C  3|c")},
          {QStringLiteral("G=1, 2, 3 GA=3, 1, 2"), QStringLiteral("A  3|A  3|a"), QStringLiteral("B  1|B  1|b"), QStringLiteral("C  2|C  2|c")}}},
        {{1, 1, QStringLiteral("Matching"), {QStringLiteral("L1"), QStringLiteral("R1"), QStringLiteral("L2"), QStringLiteral("R2")}, QStringLiteral("0101")},
         QStringLiteral("0110"), QStringLiteral("0123"),
         {{QStringLiteral("G=[A_G_U] GA=[A_GA_U]"), QStringLiteral("  ____|  |L1"), QStringLiteral("  ____|  |L2"), QStringLiteral("  ____|  |R1"),
           QStringLiteral("  ____|  |R2")},
          {QStringLiteral("G=[A_G_U] GA=[A_GA_U]"), QStringLiteral("   1|   1|L1"), QStringLiteral("   1|   1|L2"), QStringLiteral("   2|   2|R1"),
           QStringLiteral("   2|   2|R2")},
          {QStringLiteral("1)  1, 1, 2, 2")},
          {QStringLiteral("G=1, 2, 2, 1 GA=[A_GA_U]"), QStringLiteral("   1|   1|L1"), QStringLiteral("   2|   2|L2"), QStringLiteral("   2|   2|R1"),
           QStringLiteral("   1|   1|R2")},
          {QStringLiteral("G=1, 2, 2, 1 GA=1, 1, 2, 2"), QStringLiteral("   1|   1|L1"), QStringLiteral("   1|   1|L2"), QStringLiteral("   2|   2|R1"),
           QStringLiteral("   2|   2|R2")}}},
        {{1, 1, QStringLiteral("Fill in the Blanks"), {QStringLiteral("one"), QStringLiteral("two")}, QString()},
         fitbAnswer, QString(),
         {{QStringLiteral("G=[A_G_U] GA=[A_GA_U]"), QStringLiteral("A ") + line25 + QStringLiteral("|A ") + line25 + u'|',
           QStringLiteral("B ") + line25 + QStringLiteral("|B ") + line25 + u'|'},
          {QStringLiteral("G=[A_G_U] GA=[A_GA_U]"), QStringLiteral("A |A |one"), QStringLiteral("B |B |two")},
          {QStringLiteral("1)  one, two")},
          {QStringLiteral("G=one, two GA=[A_GA_U]"), QStringLiteral("A |A |one"), QStringLiteral("B |B |two")},
          {QStringLiteral("G=one, two GA=one, two"), QStringLiteral("A |A |one"), QStringLiteral("B |B |two")}}},
        {{1, 1, QStringLiteral("Point and Click"), {QStringLiteral("1,1,5,5")}, QString()},
         QStringLiteral("3,3"), QString(),
         {{QStringLiteral("G= GA=[A_GA_U]")},
          {QStringLiteral("G= GA=[A_GA_U]")},
          {QStringLiteral("1)  1,1,5,5")},
          {QStringLiteral("G= GA=[A_GA_U]")},
          {QStringLiteral("G= GA=")}}},
        {{1, 1, QStringLiteral("Essay"), {}, QString()},
         QStringLiteral("My essay"), QString(),
         {{QStringLiteral("G=[A_G_U] GA=[A_GA_U]"), QString(), QString(), QString(), QString(), QString()},
          {QStringLiteral("G=[A_G_U] GA=[A_GA_U]")},
          {QStringLiteral("1)  ")},
          {QStringLiteral("G=My essay GA=[A_GA_U]")},
          {QStringLiteral("G=My essay GA=")}}},
        {{1, 1, QStringLiteral("Likert"), abc, QString()},
         QStringLiteral("1"), QString(),
         {{QStringLiteral("G=[A_G_U] GA=[A_GA_U]"), QStringLiteral("A ____|A |a"), QStringLiteral("B ____|B |b"), QStringLiteral("C ____|C |c")},
          {QStringLiteral("G=[A_G_U] GA=[A_GA_U]"), QStringLiteral("A |A |a"), QStringLiteral("B |B |b"), QStringLiteral("C |C |c")},
          {QStringLiteral("1)  ")},
          {QStringLiteral("G=B GA=[A_GA_U]"), QStringLiteral("A   |A   |a"), QStringLiteral("B  X|B  X|b"), QStringLiteral("C   |C   |c")},
          {QStringLiteral("G=B GA="), QStringLiteral("A |A |a"), QStringLiteral("B |B |b"), QStringLiteral("C |C |c")}}},
    };
    for (const Case& c : cases) {
        // Every case uses question 1 and detail 1 again, so the rows of the case before have to go
        // first.
        sql(QStringLiteral("DELETE FROM vl_questions"));
        sql(QStringLiteral("DELETE FROM detail"));
        question(c.q);
        // The attempt's row exists during modes 1 to 3 as well, so their expected lines also prove
        // that the taker's answer is not shown there.
        detail(1, 1, 1, c.taker, c.order, 0);
        // Modes 4 and 5 differ in whose marks the answer lines carry. In the Multiple Choice case
        // the taker chose C and B is correct: mode 4 puts the X at C, mode 5 puts it at B and
        // names C just in the G= part.
        for (int mode = 1; mode <= 5; ++mode) {
            box.setText(QStringLiteral("[T_TMP]"));
            ASSERT_TRUE(build(mode, mode >= 4 ? 50 : -1, mode >= 4 ? 2 : -1));
            QStringList got = lines(box);
            // Each question copy ends in the empty line its block brings.
            while (!got.isEmpty() && got.last().isEmpty())
                got.removeLast();
            QStringList want = c.expected[mode - 1];
            while (!want.isEmpty() && want.last().isEmpty() && mode != 1)
                want.removeLast();
            // The blank test leaves room for an essay as empty lines, and these are what the
            // trimming above removes. They are checked in the raw text instead: one line end after
            // the G= line and five empty lines.
            if (mode == 1 && c.q.type == QLatin1String("Essay")) {
                EXPECT_TRUE(box.Text().startsWith(QStringLiteral("G=[A_G_U] GA=[A_GA_U]\r\n\r\n\r\n\r\n\r\n\r\n")))
                    << box.Text().toStdString();
                continue;
            }
            EXPECT_EQ(got, want) << c.q.type.toStdString() << " mode " << mode << ": " << box.Text().toStdString();
        }
    }
}

TEST_P(PrintEngineDb, OneTestNumberGivesTheSameOrdersInTestAndKey)
{
    // Prints texts but no letters, marks or points, so the blank test and the key must come out
    // identical when their orders agree.
    useTemplate(templ({QStringLiteral("[S_BEG]"), QStringLiteral("[Q_BEG]"), QStringLiteral("[Q_TEXT]"), QStringLiteral("[A_BEG]"),
                       QStringLiteral("[A_TEXT]"), QStringLiteral("[A_END]"), QStringLiteral("[Q_END]"), QStringLiteral("[S_END]")}));
    section(1, 1, QStringLiteral("One"), QStringLiteral("false"), true);
    const QStringList six{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"), QStringLiteral("e"), QStringLiteral("f")};
    for (int q = 1; q <= 8; ++q)
        question({1, q, QStringLiteral("Multiple Choice"), six, QStringLiteral("0"), 1, QString(), 0, true});
    // Builds from a fresh marker with the given number. The captures are references, so the number
    // set here stays in the engine after the call.
    auto textOf = [&](int mode, int16_t number) {
        box.setText(QStringLiteral("[T_TMP]"));
        engine->testNumber = number;
        EXPECT_TRUE(build(mode));
        return lines(box);
    };
    const QStringList test = textOf(1, 1234);
    EXPECT_EQ(textOf(2, 1234), test);
    // Building the first number again after another build shows that the orders depend on the
    // number alone and not on what was drawn before.
    EXPECT_EQ(textOf(1, 1234), test);
    // Eight questions in random order, each with six shuffled answers, make equal texts from two
    // different numbers practically impossible.
    EXPECT_NE(textOf(1, 4321), test);

    // A number of 0 draws one from 1 to 32767 and reports it.
    int16_t drawn = 0;
    engine->testNumberDrawn = [&](int16_t n) { drawn = n; };
    textOf(1, 0);
    // The upper end needs no check, since an int16_t cannot hold more than 32767. If the callback
    // were never called, the variable would still be 0 and fail here.
    EXPECT_GE(drawn, 1);
    // The drawn number also stays in the engine, so a key built afterwards can match the test just
    // printed.
    EXPECT_EQ(engine->testNumber, drawn);
}

TEST_P(PrintEngineDb, OnlyMissedLeavesNumberGapsAndKeepsThePoints)
{
    useTemplate(templ(kSmall));
    section(1, 1, QStringLiteral("One"));
    for (int q = 1; q <= 3; ++q)
        question({1, q, QStringLiteral("Multiple Choice"), {QStringLiteral("x")}, QStringLiteral("0"), 2});
    attempt();
    attemptSection(1);
    // Each question is worth 2 points and the scores are 0, 2 and 1. Less than full points counts
    // as missed, so questions 1 and 3 are printed and 2 is left out.
    detail(1, 1, 1, QStringLiteral("0"), QStringLiteral("0"), 0);
    detail(1, 2, 2, QStringLiteral("0"), QStringLiteral("0"), 2);
    detail(1, 3, 3, QStringLiteral("0"), QStringLiteral("0"), 1, QStringLiteral("{\\rtf1 why?}"));
    engine->onlyMissed = true;
    ASSERT_TRUE(build(4, 50, 2));
    QStringList got = lines(box);
    EXPECT_TRUE(got.contains(QStringLiteral("Q1 Question 1")));
    EXPECT_FALSE(got.contains(QStringLiteral("Q2 Question 2")));
    EXPECT_TRUE(got.contains(QStringLiteral("Q3 Question 3")));
    // The filter hides questions but does not change the totals: the section still counts 3 times
    // 2 points, and question 3 keeps its number.
    EXPECT_TRUE(got.contains(QStringLiteral("S1 One 6"))) << box.Text().toStdString();

    // The filters are fields of the engine and last from build to build, so the first is switched
    // off before the second is tried. Question 3 alone has feedback stored.
    engine->onlyMissed = false;
    engine->onlyUserFeedback = true;
    box.setText(QStringLiteral("[T_TMP]"));
    ASSERT_TRUE(build(4, 50, 2));
    got = lines(box);
    EXPECT_FALSE(got.contains(QStringLiteral("Q1 Question 1")));
    EXPECT_TRUE(got.contains(QStringLiteral("Q3 Question 3")));
    EXPECT_TRUE(got.first().endsWith(QStringLiteral("pts 6")));
}

TEST_P(PrintEngineDb, TopicsWithAndWithoutAnAttemptAndStoredBanks)
{
    sql(QStringLiteral("INSERT INTO topics (topic_id, topic_name) VALUES (4, 'Acids')"));
    sql(QStringLiteral("INSERT INTO topics (topic_id, topic_name) VALUES (7, 'Bases')"));
    // The question and answer blocks are required but left empty, so almost nothing but the topic
    // lines is printed. The topic block stands after the questions, within the section.
    useTemplate(templ({QStringLiteral("[S_BEG]"), QStringLiteral("[Q_BEG]"), QStringLiteral("[A_BEG]"), QStringLiteral("[A_END]"),
                       QStringLiteral("[Q_END]"), QStringLiteral("[TOPIC_BEG]"),
                       QStringLiteral("[TOPIC_NAME]:[TOPIC_NUM_Q]:[TOPIC_SCORE]/[TOPIC_POINTS]=[TOPIC_PERCENT]"), QStringLiteral("[TOPIC_END]"),
                       QStringLiteral("[S_END]")}));
    section(1, 1, QStringLiteral("One"));
    // Topic 0 has no row in the topics table and is printed as "No Subject".
    const int topics[] = {0, 4, 4, 7};
    for (int q = 1; q <= 4; ++q)
        question({1, q, QStringLiteral("Multiple Choice"), {}, QStringLiteral("0"), 2, QString(), topics[q - 1]});
    // The colons in the topic line tell it apart from the rest, as nothing else in this template
    // prints one.
    auto topicLines = [&]() {
        QStringList out;
        for (const QString& l : lines(box))
            if (l.contains(u':'))
                out << l;
        return out;
    };
    ASSERT_TRUE(build(1));
    // Without an attempt the questions and points per topic are still counted, while score and
    // percent are 0.
    EXPECT_EQ(topicLines(), (QStringList{QStringLiteral("No Subject:1:0/2=0"), QStringLiteral("Acids:2:0/4=0"), QStringLiteral("Bases:1:0/2=0")}))
        << box.Text().toStdString();

    attempt();
    // The stored bank text of the attempt decides which questions count for the topics: the filter
    // on topic 7 leaves the Bases line alone. A text that cannot be read as a filter gives a
    // message and no topic lines, yet the build itself succeeds.
    const struct {
        QString bank;
        QStringList expected;
    } banks[] = {
        {QStringLiteral("false"), {QStringLiteral("No Subject:1:2/2=100"), QStringLiteral("Acids:2:1/4=25"), QStringLiteral("Bases:1:0/2=0")}},
        {QStringLiteral(" AND vl_questions.q_number IN ( 2,4,-1) "), {QStringLiteral("Acids:1:1/4=25"), QStringLiteral("Bases:1:0/2=0")}},
        {QStringLiteral(" and vl_questions.topic_id in ( 7,-1) "), {QStringLiteral("Bases:1:0/2=0")}},
        {QStringLiteral("1=1) or (1=1"), {}},
    };
    for (const auto& bk : banks) {
        sql(QStringLiteral("DELETE FROM summary_section"));
        sql(QStringLiteral("DELETE FROM detail"));
        // The text goes into a quoted SQL value, so quotes in it are doubled. The copy is needed
        // because replace changes the string in place and the case is const.
        attemptSection(1, QString(bk.bank).replace(u'\'', QStringLiteral("''")));
        detail(1, 1, 1, QStringLiteral("0"), QStringLiteral("0"), 2);
        detail(1, 2, 2, QStringLiteral("0"), QStringLiteral("0"), 1);
        detail(1, 3, 3, QStringLiteral("0"), QStringLiteral("0"), 0);
        // A score of -1 must not lower a sum: Bases is expected with 0 of 2 points, not -1.
        detail(1, 4, 4, QStringLiteral("0"), QStringLiteral("0"), -1);
        box.setText(QStringLiteral("[T_TMP]"));
        if (bk.expected.isEmpty())
            prompts().answer(vb::vbOK);   // the bank message of the unreadable stored filter
        ASSERT_TRUE(build(4, 50, 2));
        EXPECT_EQ(topicLines(), bk.expected) << bk.bank.toStdString() << ": " << box.Text().toStdString();
        prompts().clear();
    }
}

TEST_P(PrintEngineDb, ValuesHoldingPlaceholdersAreInsertedOnce)
{
    // The value contains its own placeholder in two spellings. The search has to go on behind an
    // inserted value: starting over would find the name again in what it has just put in and never
    // finish.
    sql(QStringLiteral("UPDATE tests SET tst_name = '[TESTNAME] and [testname]' WHERE tst_id = 1"));
    useTemplate(templ({QStringLiteral("[TESTNAME] [TESTNAME]"), QStringLiteral("[S_BEG]"), QStringLiteral("[Q_BEG]"),
                       QStringLiteral("[Q_NUM]:[Q_TEXT]"), QStringLiteral("[A_BEG]"), QStringLiteral("[A_END]"), QStringLiteral("[Q_END]"),
                       QStringLiteral("[S_END]")}));
    section(1, 1, QStringLiteral("One"));
    question({1, 1, QStringLiteral("Essay"), {}, QString(), 1, QStringLiteral("[Q_NUM] [Q_TEXT]")});
    question({1, 2, QStringLiteral("Essay"), {}, QString(), 1, QStringLiteral("plain")});
    ASSERT_TRUE(build(2));
    const QStringList got = lines(box);
    EXPECT_EQ(got.value(0), QStringLiteral("[TESTNAME] and [testname] [TESTNAME] and [testname]"));
    // The question number is filled in before the text, and the placeholders within the text must
    // still come out as they were typed.
    EXPECT_TRUE(got.contains(QStringLiteral("1:[Q_NUM] [Q_TEXT]"))) << box.Text().toStdString();
    EXPECT_TRUE(got.contains(QStringLiteral("2:plain")));
}

TEST_P(PrintEngineDb, RichValuesContinueTheLineAndAlignLaterParagraphs)
{
    // Written as raw RTF because templ escapes backslashes and so cannot carry paragraph formats.
    // With \li1440\fi-720 the first line starts at 720 twips and wrapped lines at 1440.
    useTemplate(QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}[S_BEG]\\par [Q_BEG]\\par \\pard\\li1440\\fi-720 N: [Q_NOTES] done\\par\\pard "
                               "[A_BEG]\\par [A_END]\\par [Q_END]\\par [S_END]\\par}"));
    section(1, 1, QStringLiteral("One"));
    question({1, 1, QStringLiteral("Essay"), {}, QString()});
    // The first paragraph has to continue the line after "N: ", and the last has to be followed by
    // " done" on the same line. For that, the two paragraph ends that close the value must be
    // dropped.
    setText(QStringLiteral("vl_questions"), QStringLiteral("q_number = 1"), QStringLiteral("q_notes"),
            QStringLiteral("{\\rtf1\\ansi {\\b first}\\par second\\par third\\par\\par}"));
    ASSERT_TRUE(build(1));
    const QStringList got = lines(box);
    const int at = int(got.indexOf(QStringLiteral("N: first")));
    ASSERT_GE(at, 0) << box.Text().toStdString();
    EXPECT_EQ(got.value(at + 1), QStringLiteral("second"));
    EXPECT_EQ(got.value(at + 2), QStringLiteral("third done"));
    ASSERT_GE(box.Find(QStringLiteral("first")), 0);
    EXPECT_EQ(box.SelBold(), QVariant(true));
    // The later paragraphs start where the placeholder's wrapped lines do (1440 twips).
    for (const char* word : {"second", "third"}) {
        ASSERT_GE(box.Find(QLatin1String(word)), 0);
        // SelIndent gives the start of the first line and the hanging indent the distance from
        // there to the wrapped lines, so their sum is the left edge of the wrapped text. With a
        // hanging indent of 0 the whole paragraph starts at 1440.
        EXPECT_EQ(box.SelIndent().toInt() + box.SelHangingIndent().toInt(), 1440) << word;
        EXPECT_EQ(box.SelHangingIndent().toInt(), 0) << word;
    }
    ASSERT_GE(box.Find(QStringLiteral("N: first")), 0);
    // The paragraph that held the placeholder keeps its own format, with its first line at 720.
    EXPECT_EQ(box.SelIndent().toInt(), 720);
}

TEST_P(PrintEngineDb, MediaLinksToMissingPathsAndPictures)
{
    useTemplate(templ({QStringLiteral("[S_BEG]"), QStringLiteral("[Q_BEG]"), QStringLiteral("[Q_TEXT]"), QStringLiteral("[Q_MEDIA]"),
                       QStringLiteral("[A_BEG]"), QStringLiteral("[A_END]"), QStringLiteral("[Q_END]"), QStringLiteral("[S_END]")}));
    section(1, 1, QStringLiteral("One"));
    // The first link names a folder that exists but a file that does not. The second has no folder
    // and ends in an incomplete percent escape. Both are expected to become the same replacement
    // word, with the text around them kept.
    question({1, 1, QStringLiteral("Essay"), {}, QString(), 1, QStringLiteral("see vl://media/Lab/none.png and vl://media/x%2")});
    sql(QStringLiteral("INSERT INTO media_hier (hier_id, hier_name, parent_id) VALUES (3, 'Lab', 0)"));
    sql(QStringLiteral("INSERT INTO media (media_id, media_type, hier_id, media_filename, media_desc) VALUES (9, 2, 3, 'clip one.avi', 'clip')"));
    // The %20 in the link must be decoded before the lookup, since the stored file name has a real
    // space.
    question({1, 2, QStringLiteral("Essay"), {}, QString(), 1, QStringLiteral("movie vl://media/Lab/clip%20one.avi here")});
    ASSERT_TRUE(build(1));
    const QString t = box.Text();
    EXPECT_TRUE(t.contains(QStringLiteral("see UNKNOWN_MEDIA and UNKNOWN_MEDIA"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("movie clip one.avi here"))) << "an item that is not a picture leaves its name";
    // With no picture set for the question, the marker is removed and nothing takes its place.
    EXPECT_FALSE(t.contains(QStringLiteral("[Q_MEDIA]")));
}

// A question's picture at [Q_MEDIA] and a picture link resolved by folder and file name,
// every occurrence of the same link replaced; both reach the box through the clipboard.
TEST_P(PrintEngineDb, PicturesAtTheMediaMarkerAndForLinks)
{
    QTemporaryDir data, prog, src;
    ASSERT_TRUE(data.isValid() && prog.isValid() && src.isValid());
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(Qt::red);
    // The space in the file name makes the links below depend on percent decoding as well.
    ASSERT_TRUE(img.save(src.filePath(QStringLiteral("pic one.png"))));
    const modCache::CacheSession session{data.path(), prog.path(), vb::Now().addSecs(-60)};
    sql(QStringLiteral("INSERT INTO media_hier (hier_id, hier_name, parent_id) VALUES (3, 'Lab', 0)"));
    sql(QStringLiteral("INSERT INTO media (media_id, media_type, hier_id, media_filename, media_desc) VALUES (7, 1, 3, 'pic one.png', 'pic')"));
    QString folder = data.path() + QStringLiteral("/media/Images/");   // where file mode keeps pictures
    // Copies the picture from the source directory into the media folder under id 7, the id by
    // which both the question row and the media row refer to it. The media row has to be inserted
    // before.
    modCache::StoreMediaFile(*vldb, session, 7, src.path() + u'/', QStringLiteral("pic one.png"), folder, 1);
    // The session holds the data directory in which the picture was stored, so the engine needs it
    // before the build to find the file.
    engine->setCacheSession(session);
    useTemplate(templ({QStringLiteral("[S_BEG]"), QStringLiteral("[Q_BEG]"), QStringLiteral("[Q_TEXT]"), QStringLiteral("m:[Q_MEDIA]"),
                       QStringLiteral("[A_BEG]"), QStringLiteral("[A_END]"), QStringLiteral("[Q_END]"), QStringLiteral("[S_END]")}));
    section(1, 1, QStringLiteral("One"));
    question({1, 1, QStringLiteral("Essay"), {}, QString(), 1, QStringLiteral("a vl://media/Lab/pic%20one.png b vl://media/Lab/pic%20one.png c")});
    // Sets the picture for [Q_MEDIA]. The two links in the text are resolved separately, by folder
    // and file name.
    sql(QStringLiteral("UPDATE vl_questions SET pic_id = 7"));
    ASSERT_TRUE(build(1));
    int pictures = 0;
    // Counts characters of image fragments, not fragments: Qt joins neighbouring characters of
    // equal format into one fragment, so two equal pictures side by side could otherwise count as
    // one.
    for (QTextBlock blk = box.document()->begin(); blk.isValid(); blk = blk.next())
        for (auto it = blk.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                pictures += it.fragment().length();
    // One picture for the marker and one for each of the two equal links make three.
    EXPECT_EQ(pictures, 3) << box.Text().toStdString();
    EXPECT_FALSE(box.Text().contains(QStringLiteral("vl://")));
    EXPECT_FALSE(box.Text().contains(QStringLiteral("UNKNOWN_MEDIA")));
}

// The TEST_P bodies above run only through this line, once per database engine in the list.
INSTANTIATE_TEST_SUITE_P(Engines, PrintEngineDb, VTS_ALL_DB_ENGINES);

} // namespace
