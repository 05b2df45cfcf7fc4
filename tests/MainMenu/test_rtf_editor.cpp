// The rich-text editor control: its placeholder sets, inserting, its tools.
#include "MainMenu/ui/ucRTFEditor.h"
#include "common/ui/modURL_RTF.h"
#include "platform/ui/CommandBar.h"
#include "platform/ui/RichTextBox.h"
#include "tests/support/TestEnv.h"

#include <QAction>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform::ui;
using platform::PromptRequest;

namespace {

// gtest prints std::string as readable text when a comparison fails, so QStrings pass through here
// before they are compared.
std::string s(const QString& q) { return q.toStdString(); }

// gtest builds a new fixture for each test, so each one starts with its own control. The
// designations are singular and plural pairs for the class, the trainer and the student; the item
// order checked in DesignationsAndClassItems follows this list.
struct Editor : ::testing::Test {
    ucRTFEditor ed;
    void SetUp() override { ed.setDesignations({"Course", "Courses", "Trainer", "Trainers", "Student", "Students"}); }
    Tool* tool(const char* name) { return ed.ActiveBar21()->Bands().Item("Band1")->Tools().Item(name); }
    // trigger() runs directly connected handlers before it returns, so a test can check the text
    // on the next line.
    void click(const char* name) { tool(name)->action()->trigger(); }
    // Selects by label through the item's index, the way the combo box itself is set. indexOf
    // gives -1 for a label that is not in the prepared set. The ASSERT leaves this helper but not
    // the calling test, which then goes on with the earlier selection.
    void choose(const QString& item)
    {
        const int i = int(ed.placeholderItems().indexOf(item));
        ASSERT_GE(i, 0) << s(item);
        ed.ActiveBar21()->Tools().Item("cmbVars")->setCBListIndex(i);
    }
    RichTextBox* box() { return ed.GetRTFControl(); }
};

// Items are compared for equality, so the length of 29 must match the separator the control puts
// in its list.
const QString kLine(29, '-');

TEST_F(Editor, Layout)
{
    // findChild without a name takes the first label it meets, so this holds only while the hint
    // is the first label in the control.
    EXPECT_EQ(s(ed.findChild<QLabel*>()->text()), "(You may also cut and paste formatted text from any Word processor)");
    ASSERT_TRUE(ed.findChild<RichTextBox*>("rtbMain"));
    for (const char* t : {"cmbVars", "btnInsert", "btnOpen", "btnSave", "btnUndo", "btnCut", "btnCopy", "btnPaste", "btnClear"})
        EXPECT_TRUE(tool(t)) << t;
    EXPECT_EQ(s(tool("btnOpen")->Caption()), "Import from File");
    EXPECT_EQ(s(tool("btnSave")->Caption()), "Save To File");
    // Hiding the custom variables takes away the list and its insert button together; the file
    // tools stay.
    ed.ShowCustomVars(false);
    EXPECT_FALSE(tool("cmbVars")->Visible());
    EXPECT_FALSE(tool("btnInsert")->Visible());
    EXPECT_TRUE(tool("btnOpen")->Visible());
}

TEST_F(Editor, DesignationsAndClassItems)
{
    ed.PrepareTestMessage(1, 0);
    const QStringList items = ed.placeholderItems();
    ASSERT_GE(items.size(), 12);
    // The order matters as well as the content: heading, line, the six designations in the order
    // SetUp gave them, a second line, then the class items.
    EXPECT_EQ(items.mid(0, 11), QStringList({"-- Placeholders --", kLine, "Course Designation", "Courses Designation",
                                             "Trainer Designation", "Trainers Designation", "Student Designation",
                                             "Students Designation", kLine, "Course Description", "Course Name"}));
    EXPECT_EQ(ed.ActiveBar21()->Tools().Item("cmbVars")->CBListIndex(), 0);
    choose("Course Name");
    // The code is not built from the label: "Course Name" inserts [CLASSNAME], whatever word the
    // designation uses.
    click("btnInsert");
    EXPECT_EQ(s(ed.GetText()), "[CLASSNAME]");
}

// Each set by the test type: which items stand in it.
struct SetCase {
    const char* name;
    std::function<void(ucRTFEditor&, int)> prepare;
    // Passed on to the prepare call. The value 1 makes the set a survey's; the 0, 2 and 3 used
    // below all give the word "Test".
    int TorS;
    std::vector<const char*> present, absent;
    int lines;  // hyphen lines, the one under the heading included
};

TEST_F(Editor, EachSetByTestType)
{
    // The line counts follow the groups: the plain sets have 5 lines, a section group adds one
    // (6), and the test key adds the question group as well (7).
    const std::vector<SetCase> cases = {
        {"test introduction", [](ucRTFEditor& e, int t) { e.PrepareTestMessage(1, t); }, 0,
         {"Test Name", "Test Description", "Eligible Date", "Eligible Time", "Deadline Date", "Deadline Time", "First Name",
          "System ID", "System Date", "System Time"},
         {"Test Score", "Test Number", "Section Name", "Question Number"}, 5},
        {"survey introduction", [](ucRTFEditor& e, int t) { e.PrepareTestMessage(1, t); }, 1,
         {"Survey Name", "Survey Description", "Eligible Date", "Eligible Time", "Deadline Date", "Deadline Time"},
         {"Survey Score", "Survey Points", "Survey Percent", "Test Name", "Survey Number"}, 5},
        {"test result message", [](ucRTFEditor& e, int t) { e.PrepareTestMessage(2, t); }, 2,
         {"Test Number", "Test Date", "Test Time", "Test Points", "Test Percent", "Test Score", "Test Attempt Number",
          "Test Pass / Fail Result", "Test Pass / Fail Percent"},
         {"Section Name"}, 5},
        {"section result message", [](ucRTFEditor& e, int t) { e.PrepareSectionMessage(2, t); }, 0,
         {"Section Name", "Section Number", "Section Points", "Section Percent", "Section Score",
          "Section Pass / Fail Result", "Section Pass / Fail Percent", "Test Score"},
         {"Question Number"}, 6},
        {"section introduction of a survey", [](ucRTFEditor& e, int t) { e.PrepareSectionMessage(1, t); }, 1,
         {"Section Name", "Section Number", "Survey Name"}, {"Section Points", "Section Score", "Survey Number"}, 6},
        {"e-mail after a survey", [](ucRTFEditor& e, int t) { e.PrepareEmail(2, t); }, 1,
         {"Survey Number", "Survey Attempt Number"}, {"Survey Score", "Survey Pass / Fail Result"}, 5},
        {"survey certificate", [](ucRTFEditor& e, int t) { e.prepareCertificate(t); }, 1,
         {"Survey Number", "Survey Date", "Survey Time", "Survey Attempt Number"},
         {"Survey Points", "Survey Percent", "Survey Score", "Survey Pass / Fail Result", "Survey Pass / Fail Percent"}, 5},
        {"test certificate", [](ucRTFEditor& e, int t) { e.prepareCertificate(t); }, 0,
         {"Test Score", "Test Pass / Fail Percent"}, {"Section Name"}, 5},
        {"disclaimer", [](ucRTFEditor& e, int t) { e.PrepareDisclaimer(t); }, 0, {"Test Name", "Deadline Time"},
         {"Test Number", "Test Score"}, 5},
        {"test key of a survey", [](ucRTFEditor& e, int t) { e.PrepareTestKey(t); }, 1,
         {"Question Number", "Question Type", "Question Text (Plain)", "Question Text (Formatted)", "Question Points",
          "Question Score", "Question Feedback", "Question Reference", "Question Subject", "Question Notes",
          "Section Score", "Survey Number"},
         {"Survey Score"}, 7},
        {"test key", [](ucRTFEditor& e, int t) { e.PrepareTestKey(t); }, 3, {"Test Score", "Question Notes"}, {}, 7},
    };
    for (const SetCase& c : cases) {
        // One editor serves all the cases in turn, so each prepare call has to replace the
        // previous set. Items left over from an earlier case would show up in the absent lists or
        // in the line count.
        c.prepare(ed, c.TorS);
        const QStringList items = ed.placeholderItems();
        // value(0) gives an empty string for an empty list, so a set that was not filled fails
        // here instead of stopping the run.
        EXPECT_EQ(s(items.value(0)), "-- Placeholders --") << c.name;
        EXPECT_EQ(int(items.count(kLine)), c.lines) << c.name;
        EXPECT_EQ(s(ed.kindWord()), c.TorS == 1 ? "Survey" : "Test") << c.name;
        for (const char* p : c.present)
            EXPECT_TRUE(items.contains(p)) << c.name << ": " << p;
        for (const char* a : c.absent)
            EXPECT_FALSE(items.contains(a)) << c.name << ": " << a;
    }
}

TEST_F(Editor, EveryItemInsertsItsCode)
{
    // The test key has the section and question groups on top of the test items, which makes it
    // the widest set to walk through.
    ed.PrepareTestKey(0);
    for (const QString& item : ed.placeholderItems()) {
        // The heading and the lines have no code. Both begin with two hyphens, which sets them
        // apart from the real items.
        if (item == kLine || item.startsWith("--"))
            continue;
        // "[]" is the answer for a label codeOf does not know, as the "Nothing like it" check
        // below shows, so an item without a code would insert empty brackets.
        EXPECT_NE(s(ed.codeOf(item)), "[]") << s(item);
    }
    EXPECT_EQ(s(ed.codeOf("Test Pass / Fail Percent")), "[PASSFAILPERCENT]");
    EXPECT_EQ(s(ed.codeOf("Trainers Designation")), "[INSTRUCTORS]");
    EXPECT_EQ(s(ed.codeOf("Question Subject")), "[TOPIC_NAME]");
    EXPECT_EQ(s(ed.codeOf("Nothing like it")), "[]");
    // Survey labels carry another kind word but lead to a code without it: "Survey Attempt Number"
    // gives [ATTEMPT].
    ed.PrepareEmail(2, 1);
    EXPECT_EQ(s(ed.codeOf("Survey Attempt Number")), "[ATTEMPT]");
}

TEST_F(Editor, HeadingAndLinesInsertNothing)
{
    ed.PrepareTestMessage(1, 0);
    box()->setText("abc");
    // The caret stands between "a" and "b", so anything inserted by mistake would split the text
    // and be seen.
    box()->setSelStart(1);
    // Index 0 is the heading and index 1 the line under it.
    for (int i : {0, 1}) {
        ed.ActiveBar21()->Tools().Item("cmbVars")->setCBListIndex(i);
        click("btnInsert");
    }
    choose(kLine);
    click("btnInsert");
    EXPECT_EQ(s(ed.GetText()), "abc");
}

TEST_F(Editor, InsertingIntoProtectedTextUnprotectsItFirst)
{
    ed.PrepareTestMessage(2, 0);
    box()->setText("a ____ b");
    // Position 2 and length 4 cover the four underscores of "a ____ b".
    box()->model()->select(2, 4);
    box()->model()->setSelProtected(true);
    // The range is selected again so that the insert replaces exactly the protected underscores.
    // The text around them stays: "a " + [TESTSCORE] + " b".
    box()->model()->select(2, 4);
    choose("Test Score");
    click("btnInsert");
    EXPECT_EQ(s(ed.GetText()), "a [TESTSCORE] b");
}

TEST_F(Editor, TextMembers)
{
    EXPECT_EQ(s(ed.GetTextRTF()), "");
    // RTF that holds formatting but no characters counts as no message, so it reads back as the
    // empty string and not as its markup.
    ed.SetTextRTF("{\\rtf1\\ansi\\b\\cf1 }");
    EXPECT_EQ(s(ed.GetTextRTF()), "");
    ed.SetTextRTF("{\\rtf1\\ansi {\\b bold} text}");
    EXPECT_EQ(s(ed.GetText()), "bold text");
    EXPECT_TRUE(ed.GetTextRTF().startsWith("{\\rtf1"));
    // Disabling reaches the text box but not the toolbar, so the tools still report themselves as
    // enabled.
    ed.SetEnabled(false);
    EXPECT_FALSE(box()->isEnabled());
    EXPECT_TRUE(tool("btnCut")->Enabled());
    // A path that cannot be opened leaves the text that was there before.
    ed.LoadTextFromFile("/no/such/file.rtf");
    EXPECT_EQ(s(ed.GetText()), "bold text");
}

TEST_F(Editor, FileTools)
{
    auto& prompts = vts::test::prompts();
    QTemporaryDir dir;
    const QString in = dir.filePath("in.rtf");
    QFile f(in);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("{\\rtf1\\ansi {\\i from} file}");
    // Closing writes the buffered bytes to disk; the editor opens the same path itself and must
    // find the whole text.
    f.close();
    ed.SetTextRTF("{\\rtf1\\ansi before}");
    // A reply has to be queued before the click, because the dialog is answered from the queue
    // while the click is still running. A cancelled dialog leaves the text alone.
    prompts.reply(PromptRequest::OpenFile, platform::CancelReply());
    click("btnOpen");
    EXPECT_EQ(s(ed.GetText()), "before");
    // last() must not be called on an empty list, so the test stops here if no dialog came up.
    ASSERT_FALSE(prompts.shown().isEmpty());
    EXPECT_EQ(s(prompts.shown().last().title), "Import from File");
    // The filter is written as pairs of description and pattern, all separated by bars.
    EXPECT_EQ(s(prompts.shown().last().options.value(platform::PromptOption::Filter).toString()),
              "Rich Text Format (*.rtf)|*.rtf|Text (*.txt)|*.txt");
    prompts.reply(PromptRequest::OpenFile, platform::FileDialogReply({in}));
    click("btnOpen");
    EXPECT_EQ(s(ed.GetText()), "from file");
    const QString out = dir.filePath("out.rtf");
    prompts.reply(PromptRequest::SaveFile, platform::FileDialogReply({out}));
    click("btnSave");
    // The dialog title is written "Save to File", while the caption of the button has "Save To
    // File".
    EXPECT_EQ(s(prompts.shown().last().title), "Save to File");
    QFile saved(out);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().startsWith("{\\rtf1"));
    // A file that cannot be read leaves the box as it was.
    prompts.reply(PromptRequest::OpenFile, platform::FileDialogReply({dir.filePath("missing.rtf")}));
    click("btnOpen");
    EXPECT_EQ(s(ed.GetText()), "from file");
    // Nothing may be left in the queue: a click that did not ask would leave its reply for a later
    // test.
    EXPECT_EQ(prompts.pending(), 0);
}

TEST_F(Editor, EditingTools)
{
    box()->setText("hello world");
    // select takes a start and a length, so (0, 6) is "hello " with its space.
    box()->model()->select(0, 6);
    click("btnClear");
    EXPECT_EQ(s(ed.GetText()), "world");
    click("btnUndo");
    EXPECT_EQ(s(ed.GetText()), "hello world");
    box()->model()->select(6, 5);
    click("btnCut");
    EXPECT_EQ(s(ed.GetText()), "hello ");
    // With nothing selected the paste inserts at the caret, which puts the cut "world" in front of
    // "hello ".
    box()->model()->select(0, 0);
    click("btnPaste");
    EXPECT_EQ(s(ed.GetText()), "worldhello ");
    box()->model()->select(0, 5);
    click("btnCopy");
    // "worldhello " is 11 characters long, so the caret stands at its end.
    box()->model()->select(11, 0);
    click("btnPaste");
    EXPECT_EQ(s(ed.GetText()), "worldhello world");
}

TEST_F(Editor, LinksInTheTextOpenThroughTheSharedOpener)
{
    EXPECT_FALSE(box()->AutoUrlDetect());  // no session: not hooked
    ed.hookLinks();
    EXPECT_TRUE(modURL_RTF::IsHooked(&ed));
    EXPECT_TRUE(box()->AutoUrlDetect());
    // EventMask is a set of bits; the link bit must be among them for the box to report clicks on
    // links.
    EXPECT_TRUE(box()->EventMask() & RichTextBox::ENM_LINK);
}

} // namespace
