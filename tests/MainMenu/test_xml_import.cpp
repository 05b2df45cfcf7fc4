// Question imports into the editor's current section: the XML question file
// (types, points, answers, paths, subjects made once, feedback, document type
// declarations) and the other imports' own steps with stand-in windows.
#include "MainMenu/EditorImports.h"
#include "tests/MainMenu/EditorFixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vts::test;
using platform::GridModel;
namespace ei = EditorImports;

namespace {

// Shared ground for the import tests: file() and question() build an XML file on disk, import()
// queues the message it should end with and runs it, and the tests then read the result back from
// the grid cells. The grid, the prompts and the current position come from BlankEditorTest, so a
// second import in the same test adds to the rows of the first.
class XmlImport : public BlankEditorTest {
protected:
    // The prolog lands between the XML declaration and the root element, the one place where a
    // document type declaration is allowed. Each call writes a new file, q1.xml, then q2.xml, so
    // paths returned earlier stay usable. The QFile closes as the function returns, so the content
    // is on disk before the caller gets the path.
    QString file(const QString& body, const QString& prolog = QString())
    {
        const QString path = dir.filePath(QStringLiteral("q%1.xml").arg(++files));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write((QStringLiteral("<?xml version=\"1.0\"?>\n") + prolog + QStringLiteral("<vl>") + body + QStringLiteral("</vl>")).toUtf8());
        return path;
    }
    // Attributes and extra are pasted in as raw XML, while text and answers go into CDATA, so
    // markup such as <b> reaches the importer as characters. A text holding the CDATA end mark
    // would break the file.
    static QString question(const QString& attrs, const QString& text, const QStringList& answers = {}, const QString& extra = {})
    {
        QString a;
        // A null string gives an answer element with no text child; an empty but non-null string
        // would still give one with empty CDATA.
        for (const QString& s : answers)
            a += s.isNull() ? QStringLiteral("<answer/>") : QStringLiteral("<answer><text><![CDATA[%1]]></text></answer>").arg(s);
        // One arg() call with all four values fills the places in a single pass, so a %1 inside a
        // question text is not replaced in turn.
        return QStringLiteral("<question %1><text><![CDATA[%2]]></text><answers>%3</answers>%4</question>").arg(attrs, text, a, extra);
    }
    // expectRows picks the closing message and is not compared with the grid; tests check rows
    // themselves. With 0 no total is queued, and a caller expecting another message must queue it
    // first.
    void import(const QString& path, int expectRows)
    {
        if (expectRows > 0)
            prompts().answer(vb::vbOK, QStringLiteral("Total questions imported: %1").arg(expectRows));
        ei::importXmlFile(*model, path);
        // Fails when a queued message was never shown, for instance when the import ended early.
        EXPECT_EQ(prompts().pending(), 0);
    }
    // A blank section still has one row below the header, with column 0 empty, so Rows() - 1 alone
    // would report 1 for no questions.
    int rows() { return g().TextMatrix(1, 0).isEmpty() ? 0 : g().Rows() - 1; }
    QTemporaryDir dir;
    int files = 0;
};

// Four questions go in and two rows come out: the Essay and the one without a type are skipped.
// The type is matched in any case but stored in one spelling.
TEST_P(XmlImport, RecognisedTypesOnlyAndTheirCells)
{
    import(file(QStringLiteral("<questions>") +
                question(QStringLiteral("type=\"multiple choice\" points=\"2.5\" correctans=\"2\" randomanswers=\"TRUE\" "
                                        "questionreference=\"p. 12\""),
                         QStringLiteral("<b>Which</b> organ?"), {QStringLiteral("Lung"), QStringLiteral("Heart")},
                         QStringLiteral("<feedback label=\"Why\"><![CDATA[The <i>heart</i> pumps.]]></feedback>")) +
                question(QStringLiteral("type=\"Essay\" points=\"5\""), QStringLiteral("Explain.")) +
                question(QStringLiteral("type=\"MULTIPLE CHOICE\" points=\"3.5\""), QStringLiteral("Second"), {QStringLiteral("x")}) +
                question(QStringLiteral("points=\"1\""), QStringLiteral("No type")) + QStringLiteral("</questions>")),
           2);
    ASSERT_EQ(rows(), 2);
    EXPECT_EQ(g().TextMatrix(1, 1), QStringLiteral("Multiple Choice"));
    EXPECT_EQ(g().TextMatrix(2, 1), QStringLiteral("Multiple Choice"));
    // Halves round to the even number: 2.5 gives 2 while 3.5 gives 4.
    EXPECT_EQ(g().TextMatrix(1, 3), QStringLiteral("2"));
    EXPECT_EQ(g().TextMatrix(2, 3), QStringLiteral("4"));
    // Column 2 has the text with its markup stripped; column 26 keeps the formatted form as RTF.
    EXPECT_EQ(g().TextMatrix(1, 2), QStringLiteral("Which organ?"));
    EXPECT_TRUE(g().TextMatrix(1, 26).startsWith(QStringLiteral("{\\rtf1")));
    EXPECT_EQ(g().TextMatrix(1, 5), QStringLiteral("Lung"));
    EXPECT_EQ(g().TextMatrix(1, 6), QStringLiteral("Heart"));
    EXPECT_EQ(g().TextMatrix(1, 15), QStringLiteral("2"));
    EXPECT_EQ(g().TextMatrix(1, 16), QStringLiteral("2"));
    EXPECT_TRUE(VTSVL_VLModel::readsTrue(g().TextMatrix(1, 18)));
    EXPECT_FALSE(VTSVL_VLModel::readsTrue(g().TextMatrix(2, 18)));
    EXPECT_EQ(g().TextMatrix(1, 23), QStringLiteral("p. 12"));
    EXPECT_EQ(g().TextMatrix(1, 54), QStringLiteral("Why"));
    // The feedback is stored as RTF, so it is loaded into a model and compared as plain text
    // instead of by its codes.
    rtf::RichTextModel fb;
    fb.setTextRTF(g().TextMatrix(1, 40));
    EXPECT_EQ(fb.Text(), QStringLiteral("The heart pumps."));
    // These cells must hold a written "0", not be left empty.
    for (int c : {20, 24, 42, 51, 52, 55})
        EXPECT_EQ(g().TextMatrix(1, c), QStringLiteral("0")) << c;
    EXPECT_FALSE(VTSVL_VLModel::readsTrue(g().TextMatrix(1, 41)));
    EXPECT_EQ(g().cellForeColor(2, g().Col()), 0xFF0000u);
    EXPECT_EQ(EditorPosition().questionsInSection, 2);
    // After an import the first question is current, and its number carries the ">" mark in column
    // 0.
    EXPECT_EQ(EditorPosition().currentQuestion, 1);
    EXPECT_EQ(g().TextMatrix(1, 0), QStringLiteral(">1"));
    EXPECT_TRUE(model->isChanged());
    EXPECT_TRUE(seams.toolEnabled(QStringLiteral("editFeedback")));
    // The largest answer count in the section: 2 from the first row against 1 from the second.
    EXPECT_EQ(model->getMostAnswerVal(), 2);
}

TEST_P(XmlImport, PointsAndAnswerSlots)
{
    // Two more answers than a row has slots: columns 5 to 14 take A1 to A10, and A11 and A12 are
    // dropped.
    QStringList twelve;
    for (int i = 1; i <= 12; ++i)
        twelve << QStringLiteral("A%1").arg(i);
    import(file(QStringLiteral("<questions>") + question(QStringLiteral("type=\"CheckBoxes\" points=\"abc\""), QStringLiteral("Q"), twelve) +
                question(QStringLiteral("type=\"True / False\" points=\"-1.5\""), QStringLiteral("Q2"),
                         {QStringLiteral("one"), QString(), QStringLiteral("three")}) +
                QStringLiteral("</questions>")),
           2);
    // Points that are not a number become 0 and the question is still imported.
    EXPECT_EQ(g().TextMatrix(1, 3), QStringLiteral("0"));
    EXPECT_EQ(g().TextMatrix(1, 16), QStringLiteral("10"));
    EXPECT_EQ(g().TextMatrix(1, 14), QStringLiteral("A10"));
    EXPECT_EQ(g().TextMatrix(2, 3), QStringLiteral("-2"));
    // A missing answer keeps its slot empty: the count is the last slot with text.
    EXPECT_EQ(g().TextMatrix(2, 5), QStringLiteral("one"));
    EXPECT_TRUE(g().TextMatrix(2, 6).isEmpty());
    EXPECT_EQ(g().TextMatrix(2, 7), QStringLiteral("three"));
    EXPECT_EQ(g().TextMatrix(2, 16), QStringLiteral("3"));
    EXPECT_EQ(model->getMostAnswerVal(), 10);
}

TEST_P(XmlImport, PathsByTheirFirstAttributeInAnyCase)
{
    // With no paths defined the text comes back untouched, closing tag included.
    EXPECT_EQ(ei::replaceXmlPaths({}, QStringLiteral("<path name=\"x\">a</path>")), QStringLiteral("<path name=\"x\">a</path>"));
    // Once a path is defined, every closing tag goes, even the one after "other", whose opening
    // tag has no match and stays. The inserted value contains its own tag and is not searched
    // again, so the replacement ends.
    EXPECT_EQ(ei::replaceXmlPaths({{QStringLiteral("img"), QStringLiteral("http://h/<path name=\"img\">")}},
                                  QStringLiteral("<PATH NAME=\"IMG\">x.png</Path> and <path name=\"other\">y</path>")),
              QStringLiteral("http://h/<path name=\"img\">x.png and <path name=\"other\">y"));
    import(file(QStringLiteral("<paths><path key=\"site\" name=\"ignored\">www.example.org/</path></paths><questions>") +
                question(QStringLiteral("type=\"Multiple Choice\""), QStringLiteral("See <PATH name=\"SITE\">heart.html</path>")) +
                QStringLiteral("</questions>")),
           1);
    // The path is known by its first attribute, key="site", not by the later name="ignored", and
    // SITE in the question matches it.
    EXPECT_EQ(g().TextMatrix(1, 2), QStringLiteral("See www.example.org/heart.html"));
}

TEST_P(XmlImport, SubjectsAreMadeOnceAlongTheirPath)
{
    const QString body = QStringLiteral("<questions>") + question(QStringLiteral("type=\"Multiple Choice\" subject=\"Biology/Cells\""), QStringLiteral("Q")) +
                         QStringLiteral("</questions>");
    import(file(body), 1);
    const int32_t bio = idOf(QStringLiteral("topic_id"), QStringLiteral("topics"), QStringLiteral("topic_name = 'Biology'"));
    const int32_t cells = idOf(QStringLiteral("topic_id"), QStringLiteral("topics"), QStringLiteral("topic_name = 'Cells'"));
    ASSERT_GT(bio, 0);
    // count() returns the single number a query yields, so here it reads the parent id; 0 marks a
    // top-level subject.
    EXPECT_EQ(count(QStringLiteral("select parent_topic from topics where topic_id = %1").arg(bio)), 0);
    EXPECT_EQ(count(QStringLiteral("select parent_topic from topics where topic_id = %1").arg(cells)), bio);
    // The row shows only the last part of Biology/Cells, and column 25 holds that subject's id.
    EXPECT_EQ(g().TextMatrix(1, 4), QStringLiteral("Cells"));
    EXPECT_EQ(g().TextMatrix(1, 25), QString::number(cells));
    // Counted after the first import, so the second one must find both subjects instead of adding
    // them again.
    const int topics = count(QStringLiteral("select count(*) from topics"));
    import(file(body), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from topics")), topics);
    EXPECT_EQ(g().TextMatrix(2, 25), QString::number(cells));
}

TEST_P(XmlImport, IntoABankSubjectEveryRowTakesTheSubject)
{
    exec(QStringLiteral("insert into topics (topic_name, parent_topic) values ('Bank One', 0)"));
    const int32_t bank = idOf(QStringLiteral("topic_id"), QStringLiteral("topics"), QStringLiteral("topic_name = 'Bank One'"));
    ASSERT_TRUE(model->newBlankTest(3));
    CurrentTest().ID = bank;
    CurrentTest().Name = QStringLiteral("Bank One");
    // Bank One is already in this count, so an equal count afterwards means neither Other nor
    // Place was created.
    const int topics = count(QStringLiteral("select count(*) from topics"));
    import(file(QStringLiteral("<questions>") + question(QStringLiteral("type=\"Multiple Choice\" subject=\"Other/Place\""), QStringLiteral("Q")) +
                QStringLiteral("</questions>")),
           1);
    EXPECT_EQ(g().TextMatrix(1, 4), QStringLiteral("Bank One"));
    EXPECT_EQ(g().TextMatrix(1, 25), QString::number(bank));
    EXPECT_EQ(count(QStringLiteral("select count(*) from topics")), topics);
}

TEST_P(XmlImport, DocumentTypeDeclarationsAndBadFiles)
{
    const QString q = QStringLiteral("<questions>") + question(QStringLiteral("type=\"Multiple Choice\""), QStringLiteral("&lt;b&gt;")) +
                      QStringLiteral("</questions>");
    // loads tells whether the file adds one row or ends in the load message.
    struct Case {
        QString path;
        bool loads;
    };
    // An entity declaration, an undeclared entity and a text cut off midway stop the load. A
    // document type that only names an external file does not, nor do character references and
    // built-in entities.
    const Case cases[] = {
        {file(q, QStringLiteral("<!DOCTYPE vl [<!ENTITY big \"xxxxxxxxxx\">]>\n")), false},
        {file(QStringLiteral("<questions><question type=\"Multiple Choice\"><text>&undeclared;</text></question></questions>")), false},
        {file(QStringLiteral("<questions><question type=\"Multiple Choice\"><text>")), false},
        {file(q, QStringLiteral("<!DOCTYPE vl SYSTEM \"file:///etc/passwd\">\n")), true},
        {file(QStringLiteral("<questions><question type=\"Multiple Choice\"><text>&#72;&amp;i</text></question></questions>")), true},
    };
    // Rows pile up across the cases, so the expected totals run 0, 0, 0, 1, 2.
    int expect = 0;
    for (const Case& c : cases) {
        if (!c.loads)
            prompts().answer(vb::vbOK, QStringLiteral("Unable to load XML file"));
        else
            ++expect;
        import(c.path, c.loads ? 1 : 0);
        EXPECT_EQ(rows(), expect) << c.path.toStdString();
    }
    // Row 2 comes from the last case: &#72; is H and &amp; is the ampersand.
    EXPECT_EQ(g().TextMatrix(2, 2), QStringLiteral("H&i"));
}

TEST_P(XmlImport, TheFileDialogAndAFileWithoutQuestions)
{
    prompts().reply(platform::PromptRequest::OpenFile, platform::CancelReply(), QStringLiteral("Import File Name"));
    ei::importXmlQuestions(*model);
    // Read before the second dialog opens, because last() would then return that one.
    EXPECT_EQ(prompts().shown().last().options.value(platform::PromptOption::Filter).toString(), QStringLiteral("XML Document (*.xml)|*.xml"));
    const QString empty = file(QStringLiteral("<questions>") + question(QStringLiteral("type=\"Essay\""), QStringLiteral("Q")) +
                               QStringLiteral("</questions>"));
    prompts().reply(platform::PromptRequest::OpenFile, platform::FileDialogReply({empty}));
    ei::importXmlQuestions(*model);   // nothing usable: no rows, no message
    EXPECT_EQ(rows(), 0);
    // Neither a cancelled dialog nor a file with only an Essay marks the test as changed.
    EXPECT_FALSE(model->isChanged());
}

TEST_P(XmlImport, TheOtherImportsFinishAsEveryImportDoes)
{
    // Stands in for what an import window does to the grid: it fills the blank first row if there
    // is one, otherwise appends, and raises both question counters along with each row.
    auto addRows = [&](GridModel& grid, int n) {
        for (int i = 0; i < n; ++i) {
            if (!grid.TextMatrix(1, 0).isEmpty())
                grid.AddItem(QString());
            const int r = grid.Rows() - 1;
            grid.setTextMatrix(r, 0, QString::number(r));
            grid.setTextMatrix(r, 1, QStringLiteral("Essay"));
            // Number and flag columns get "0", as points, answer count and subject id do here.
            for (int c : {3, 16, 18, 19, 20, 25, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 55})
                grid.setTextMatrix(r, c, QStringLiteral("0"));
            ++EditorPosition().questionsInSection;
            ++EditorPosition().questionsInAll;
        }
    };
    QString seenTitle, seenName;
    int seenFilter = 0;
    prompts().reply(platform::PromptRequest::OpenFile, platform::FileDialogReply({dir.filePath(QStringLiteral("list.csv"))}, 1));
    prompts().answer(vb::vbOK, QStringLiteral("Imported 1 question."));
    ei::importCustomQuestions(*model, [&](const QString& title, const QString& name, int filter, GridModel& grid) {
        seenTitle = title;
        seenName = name;
        seenFilter = filter;
        addRows(grid, 1);
        return true;
    });
    // The callback gets the bare file name without its folder, and the filter number chosen in the
    // dialog.
    EXPECT_EQ(seenTitle, QStringLiteral("list.csv"));
    EXPECT_EQ(seenFilter, 1);
    EXPECT_EQ(rows(), 1);
    prompts().reply(platform::PromptRequest::OpenFile, platform::FileDialogReply({dir.filePath(QStringLiteral("book.xls"))}, 3));
    // The message counts this import alone, 2, though the section now holds 3 rows, and its
    // wording turns plural.
    prompts().answer(vb::vbOK, QStringLiteral("Imported 2 questions."));
    ei::importCustomQuestions(*model, [&](const QString&, const QString&, int filter, GridModel& grid) {
        seenFilter = filter;
        addRows(grid, 2);
        return true;
    });
    EXPECT_EQ(seenFilter, 3);
    // Nothing added: no message.
    ei::importRtfQuestions(*model, [](GridModel&) {});
    // This import says "questions" even for 1, and no file dialog reply is queued for it.
    prompts().answer(vb::vbOK, QStringLiteral("Total questions imported: 1"));
    ei::importRtfQuestions(*model, [&](GridModel& grid) { addRows(grid, 1); });
    // 1 and 2 from the custom imports, 0 and 1 from the RTF ones.
    EXPECT_EQ(rows(), 4);
    EXPECT_EQ(EditorPosition().currentQuestion, 1);
}

// Runs each test above once per database engine in the list; TEST_P bodies do not run without an
// instantiation.
INSTANTIATE_TEST_SUITE_P(Engines, XmlImport, VTS_ALL_DB_ENGINES);

} // namespace
