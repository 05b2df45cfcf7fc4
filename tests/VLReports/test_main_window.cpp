// The main window through its controls: the bar's catalogue and bands, the report
// tree and its loaders, node selection with the tool states, the click rules, the
// grid's popup, the saved checks, the information texts, the splitter and closing.
#include "VLReports/clsReportFormatting.h"
#include "VLReports/ui/clsVLReports.h"
#include "VLReports/ui/frmReportProperties.h"
#include "VLReports/ui/frmVLReports.h"
#include "VLReports/ui/modActiveBar.h"
#include "common/modRegistry.h"
#include "common/ui/frmFind.h"
#include "platform/ui/CommandBar.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/RichTextBox.h"
#include "platform/ui/TreeView.h"
#include "platform/rtf/RichTextModel.h"
#include "tests/VLReports/ReportsFixture.h"
#include "tests/common/ui/ModalDriver.h"
#include "tests/support/TestEnv.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace vlreports;
using platform::ui::Band;
using platform::ui::Node;
using platform::ui::Tool;
using vts::test::prompts;

namespace {

// Names can repeat but ids cannot: the count of distinct ids equals the count of tools. A spot
// check of rows then compares the fields, with captions keeping their & and tooltips losing it, as
// in "Find &User" and "Find User".
TEST(BarCatalogue, ToolsWithTheirProperties)
{
    const QList<ToolSpec> tools = toolCatalogue({QStringLiteral("Class"), QStringLiteral("Student"), QStringLiteral("Students")});
    ASSERT_EQ(tools.size(), 86);
    QHash<QString, ToolSpec> byName;
    QSet<int> ids;
    for (const ToolSpec& t : tools) {
        // Of several tools with one name the first is kept; later ones still add their id to the
        // set.
        if (!byName.contains(t.name))
            byName.insert(t.name, t);
        ids.insert(t.id);
    }
    EXPECT_EQ(ids.size(), 86);
    struct Row {
        int id;
        const char* name;
        const char* caption;
        int kind;
        const char* category;
        int picture;
        const char* tooltip;
        const char* shortcut;
        int width;
    };
    const Row rows[] = {
        {1020, "mniPreview", "Preview", 0, "File", 2, "Preview", "Control+P", 0},
        {1010, "mniPrint", "Print...", 0, "File", 1, "Print...", "", 0},
        {1050, "mniExport", "Export Report", 1, "File", 3, "Export Report", "", 0},
        {1100, "mniExit", "Exit", 0, "File", 0, "Exit", "Alt+F4", 0},
        {2010, "mniFindUser", "Find &User", 0, "Edit", 17, "Find User", "", 0},
        {2020, "mniFind", "&Find in Table", 0, "Edit", 4, "Find in Table", "Control+F", 0},
        {2050, "mniEditText", "", 3, "Edit", 0, "", "", 1250},
        {3000, "mnuReports", "&Reports", 0, "Menus", 0, "Reports", "", 0},
        {3010, "mniScores", "Class Scores", 0, "Reports", 6, "Class Scores", "", 0},
        {3030, "mniUsers", "Student Scores", 0, "Reports", 6, "Student Scores", "", 0},
        {3040, "mniUsersSubject", "Student by Subject", 0, "Reports", 6, "Student by Subject", "", 0},
        {4040, "mniPValue", "P-Value", 0, "Analysis", 11, "P-Value", "", 0},
        {5060, "mniQuestionReferenceSearch", "Q. Reference Search", 0, "Misc", 6, "Q. Reference Search", "", 0},
        {5070, "mniEnrollment", "Enrollment", 0, "Misc", 12, "Enrollment", "", 0},
        {6020, "mniHelpTopic", "&Help Topic...", 0, "Help", 19, "Help Topic...", "F1", 0},
        {7000, "cboDate", "", 2, "Date", 0, "", "", 1150},
        {7020, "objDateFrom", "", 6, "Date", 0, "", "", 1500},
        {7070, "mniModeCal", "Calendar View", 0, "Date", 23, "", "", 0},
        {8020, "mniTestKey_TK_T", "Test Key and Test", 0, "mnuSubTestKey", 0, "Misc", "", 0},
        {10070, "mniSettingsAllT", "Show All Students", 0, "mnuSettings", 0, "Misc", "", 0},
        {11040, "mniExportrtf", "Rich Text Format *.rtf", 0, "mnuExport", 0, "Rich Text Format *.rtf", "", 0},
        {12020, "mniExportpdfD", "Adobe Document *.pdf", 0, "mnuExportDetail", 0, "Adobe Document *.pdf", "", 0},
        {13000, "mniSummaryPreview", "Preview Summary", 0, "PopUp_Menu", 0, "", "", 0},
        {13040, "mniDetailsExpRTF", "Export Report Rich Text Format *.rtf", 0, "PopUp_Menu", 0, "Rich Text Format *.rtf", "", 0},
        {13050, "mniSettings", "Settings", 1, "PopUp_Menu", 15, "", "", 0},
    };
    for (const Row& r : rows) {
        // An unknown name gives a default ToolSpec, so a missing tool shows up as a wrong id under
        // its name.
        const ToolSpec t = byName.value(QLatin1String(r.name));
        EXPECT_EQ(t.id, r.id) << r.name;
        EXPECT_EQ(t.caption, QString::fromUtf8(r.caption)) << r.name;
        EXPECT_EQ(t.kind, r.kind) << r.name;
        EXPECT_EQ(t.category, QLatin1String(r.category)) << r.name;
        EXPECT_EQ(t.picture, r.picture) << r.name;
        // A tool without a tooltip is written as an empty text in the table.
        EXPECT_EQ(t.hasTooltip ? t.tooltip : QString(), QLatin1String(r.tooltip)) << r.name;
        EXPECT_EQ(t.shortcut, QLatin1String(r.shortcut)) << r.name;
        EXPECT_EQ(t.width, r.width) << r.name;
    }
    EXPECT_FALSE(byName.value(QStringLiteral("mniSettings")).enabled);
    // The three separators share a name.
    int separators = 0;
    for (const ToolSpec& t : tools)
        separators += t.name == QLatin1String("mniSeparator") ? 1 : 0;
    EXPECT_EQ(separators, 3);
}

// The institution's words are joined into captions as they are, while the tooltip drops the & that
// marks an access key: "St&udent" gives the tip "Student Scores". Empty words leave the blank
// before "Scores". A word between percent signs must come through unchanged, in either case.
TEST(BarCatalogue, DesignationCaptions)
{
    struct Case {
        Designations d;
        const char* scores;
        const char* allTakers;
        const char* usersTip;
    };
    const Case cases[] = {
        {{QString(), QString(), QString()}, " Scores", "Show All ", " Scores"},
        {{QStringLiteral("C&lass"), QStringLiteral("St&udent"), QStringLiteral("S&tudents")}, "C&lass Scores", "Show All S&tudents",
         "Student Scores"},
        {{QStringLiteral("Class"), QStringLiteral("Student"), QStringLiteral("%takers%")}, "Class Scores", "Show All %takers%", "Student Scores"},
        {{QStringLiteral("Class"), QStringLiteral("Student"), QStringLiteral("%TAKERS%")}, "Class Scores", "Show All %TAKERS%", "Student Scores"},
    };
    for (const Case& c : cases) {
        QHash<QString, ToolSpec> t;
        for (const ToolSpec& s : toolCatalogue(c.d))
            t.insert(s.name, s);
        EXPECT_EQ(t.value(QStringLiteral("mniScores")).caption, QLatin1String(c.scores));
        EXPECT_EQ(t.value(QStringLiteral("mniSettingsAllT")).caption, QLatin1String(c.allTakers));
        EXPECT_EQ(t.value(QStringLiteral("mniUsers")).tooltip, QLatin1String(c.usersTip));
    }
}

// Opens the main window for a logged-in user and reads it through its bar, tree, grid and text
// pane. The proctor is logged in at the start; a test that needs another user, or a new window,
// calls loginAs again.
class MainWindow : public vts::test::ReportsWindowDb {
protected:
    void SetUp() override
    {
        ReportsDb::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        loginAs(proctor, 1);
    }
    // Swaps the window's help callbacks for recorders, so a help command leaves an entry in the
    // help list: the topic number, or "contents".
    void windowMade() override
    {
        w->showHelpTopic = [this](const QString& t) { help << t; };
        w->showHelpContents = [this] { help << QStringLiteral("contents"); };
    }
    // Keys of the direct children in tree order. An empty list can mean a node without children or
    // no such node, so it does not prove that the node exists.
    QStringList children(const QString& key)
    {
        QStringList out;
        Node* n = node(key);
        for (int i = 0; n && i < n->childCount(); ++i)
            out << static_cast<Node*>(n->child(i))->Key();
        return out;
    }
    // Names of the visible tools in the settings menu and its submenus, found by category. Sorting
    // makes the comparison independent of the order in the bar.
    QStringList shownSettings()
    {
        QStringList out;
        for (int i = 0; i < bar().Tools().Count(); ++i) {
            Tool* t = bar().Tools().Item(i);
            if ((t->Category() == QLatin1String("mnuSettings") || t->Category().startsWith(QLatin1String("mnuSub"))) && t->Visible())
                out << t->Name();
        }
        out.sort();
        return out;
    }
    // One digit per tool in the order of the list, 1 for usable. It asks toolEnabledState, which
    // follows the report and node, and not the tool's own Enabled, which can differ (see
    // UnbuiltCommandsStayDisabled).
    QString outputTools()
    {
        QString s;
        for (const char* n : {"mniPrint", "mniPreview", "mniExport", "mniExportGrid", "mniSettings", "mniEditSelAll", "mniFind"})
            s += w->toolEnabledState(QLatin1String(n)) ? u'1' : u'0';
        return s;
    }
    QStringList help;
};

// Checks the state right after login, before any node is clicked: the full bar, the tree with its
// groups, and the general text in place of the grid.
TEST_P(MainWindow, LoadBuildsBarBandsAndTree)
{
    EXPECT_EQ(bar().Tools().Count(), 86);
    EXPECT_EQ(bar().Bands().Count(), 13);
    auto names = [&](const char* band) {
        QStringList out;
        Band* b = bar().Bands().Item(QLatin1String(band));
        for (int i = 0; i < b->Tools().Count(); ++i)
            out << b->Tools().Item(i)->Name();
        return out.join(u' ');
    };
    EXPECT_EQ(names("mnbVlReports"), QStringLiteral("mnuFile mnuEdit mnuReports mnuAnalysis mnuMisc mnuHelp"));
    EXPECT_EQ(names("mnuExport"), QStringLiteral("mniExportcsv mniExporttxt mniExportrtf mniExportxls mniExportpdf mniExportdoc"));
    // The separator appears twice in one band under the same name, so a lookup by name cannot tell
    // the two apart.
    EXPECT_EQ(names("mnuFile"), QStringLiteral("mniPrint mniPreview mniSeparator mniRepProp mniSeparator mniExit"));
    EXPECT_EQ(bar().Bands().Item(QStringLiteral("tbrDate"))->Caption(), QStringLiteral("Date "));
    EXPECT_EQ(bar().Bands().Item(QStringLiteral("mnbVlReports"))->BandType(), Band::ddBTMenuBar);
    EXPECT_EQ(tool(QStringLiteral("cboDate"))->CBListCount(), 8);
    EXPECT_EQ(tool(QStringLiteral("cboDate"))->Text(), QStringLiteral("All"));
    EXPECT_FALSE(w->toolEnabledState(QStringLiteral("mniSettings")));
    EXPECT_FALSE(w->toolEnabledState(QStringLiteral("mniPrint")));
    // Grid export is usable at the start although Print and Settings are not; selecting a report
    // node such as mniTestScores turns it off.
    EXPECT_TRUE(w->toolEnabledState(QStringLiteral("mniExportGrid")));
    EXPECT_EQ(w->imlIcons()->Count(), 25);
    EXPECT_EQ(w->imlIcons()->Item(13).Key, QStringLiteral("_TAKERS"));
    // The tree: the user's name at the top, the groups open, placeholders under the reports.
    EXPECT_EQ(node(QStringLiteral("ROOT"))->Text(), QStringLiteral("Pat Proc"));
    EXPECT_EQ(children(QStringLiteral("ROOT")), (QStringList{QStringLiteral("INFO"), QStringLiteral("mnuReports")}));
    EXPECT_EQ(children(QStringLiteral("mnuReports")).join(u' '),
              QStringLiteral("mniTestScores mniScores mniUsers mniUsersSubject mniStudiGuide mniQuestionReference mniSurvery mnuAnalysis mnuMisc"));
    EXPECT_EQ(node(QStringLiteral("mniUsers"))->Text(), QStringLiteral("Student Scores"));
    EXPECT_EQ(node(QStringLiteral("mnuReports"))->Text(), QStringLiteral("Reports"));
    // A report that loads its nodes later starts with one child, whose key is SUB followed by the
    // report's key. mniScores lists its grid directly and has none.
    EXPECT_EQ(children(QStringLiteral("mniFeedback")), QStringList{QStringLiteral("SUBmniFeedback")});
    EXPECT_TRUE(children(QStringLiteral("mniScores")).isEmpty());
    EXPECT_TRUE(node(QStringLiteral("mnuMisc"))->Expanded());
    EXPECT_TRUE(w->rtbInfo()->isVisible());
    EXPECT_FALSE(w->fgdVlReports()->isVisible());
    EXPECT_TRUE(w->rtbInfo()->Text().contains(QStringLiteral("Reports summarise")));
}

// The text pane and the grid take turns: after any of these clicks exactly one of them is visible.
// Reports that have nodes to choose from show a text first, and a report without a text of its own
// shows the general one.
TEST_P(MainWindow, NodeSelectionShowsTextsAndGrids)
{
    struct Case {
        const char* key;
        bool grid;
        const char* textPart;
    };
    const Case cases[] = {
        {"mniTestScores", false, "Test Scores"},   {"mniUsers", false, "Student Scores"}, {"mniUserActivity", false, "Reports summarise"},
        {"mnuAnalysis", false, "Analysis"},        {"mniScores", true, nullptr},          {"mniEnrollment", true, nullptr},
        {"mniFeedback", true, nullptr},            {"INFO", false, "Reports summarise"},
    };
    for (const Case& c : cases) {
        click(QLatin1String(c.key));
        EXPECT_EQ(w->fgdVlReports()->isVisible(), c.grid) << c.key;
        EXPECT_EQ(w->rtbInfo()->isVisible(), !c.grid) << c.key;
        if (c.textPart)
            EXPECT_TRUE(w->rtbInfo()->Text().contains(QLatin1String(c.textPart))) << c.key << qPrintable(w->rtbInfo()->Text());
    }
    // The placeholders in the texts carry the institution's words.
    click(QStringLiteral("mniTestScores"));
    // The stored text has [Class] where the institution's word belongs. No such mark may reach the
    // user, and the sentence must read with the word filled in.
    EXPECT_FALSE(w->rtbInfo()->Text().contains(QStringLiteral("[Class]")));
    EXPECT_TRUE(w->rtbInfo()->Text().contains(QStringLiteral("Choose a Class below")));
    // A class lists the grid; the node was loaded once.
    const long before = clsVLReports::StatementCount();
    // This is at least the second click on the node. The counter covers the statements run by
    // clsVLReports, so an unchanged value means that nothing was loaded again.
    click(QStringLiteral("mniTestScores"));
    EXPECT_EQ(clsVLReports::StatementCount(), before);   // the report node runs no statement and loads nothing again
    EXPECT_EQ(children(QStringLiteral("mniTestScores")).size(), 3);
    click(QStringLiteral("mniTestScores_%1").arg(c1));
    EXPECT_TRUE(w->fgdVlReports()->isVisible());
    // Row 0 holds the captions, so three rows mean two tests listed.
    EXPECT_EQ(w->fgdVlReports()->Rows(), 3);
    EXPECT_EQ(w->fgdVlReports()->TextMatrix(0, 2), QStringLiteral("Test Name"));
}

// The commands work on the grid as it stands, so a class is selected first to give them rows. Two
// data rows are enough to tell a single hit from several.
TEST_P(MainWindow, GridCommandsSelectFindAndExport)
{
    click(QStringLiteral("mniTestScores"));
    click(QStringLiteral("mniTestScores_%1").arg(c1));
    platform::ui::FlexGrid& g = *w->fgdVlReports();
    ASSERT_EQ(g.Rows(), 3);
    w->runTool(QStringLiteral("mniEditSelAll"));
    // A RowData other than 0 marks a selected row. Select All includes the caption row, hence the
    // start at 0.
    for (int r = 0; r < g.Rows(); ++r)
        EXPECT_NE(g.RowData(r), 0) << r;
    // An empty find box finds nothing; a text finds its cell and makes it bold.
    w->runTool(QStringLiteral("mniFind"));
    // The blanks around the x must not take part in the search, and a capital X matches too.
    bar().Bands().Item(QStringLiteral("tbrFunctions"))->Tools().Item(QStringLiteral("mniEditText"))->setText(QStringLiteral("  x "));
    w->runTool(QStringLiteral("mniFind"));
    QStringList bold;
    for (int r = 1; r < g.Rows(); ++r)
        for (int c = 1; c < g.Cols(); ++c) {
            // CellFontBold speaks of the current cell, so row and column have to be set before it
            // is read.
            g.setRow(r);
            g.setCol(c);
            if (g.CellFontBold())
                bold << g.TextMatrix(r, c);
        }
    // One bold cell in all covers both searches: the empty one marked nothing and the second
    // stopped at its first hit.
    ASSERT_EQ(bold.size(), 1) << g.isVisible();
    EXPECT_TRUE(bold[0].toLower().contains(u'x')) << qPrintable(bold[0]);
    // The grid as shown goes to the chosen file, the captions first.
    QTemporaryDir out;
    const QString file = out.filePath(QStringLiteral("grid.csv"));
    // The answer to the save dialog has to be queued before the command, which asks for the file
    // while it runs.
    prompts().reply(platform::PromptRequest::SaveFile, platform::FileDialogReply({file}));
    w->runTool(QStringLiteral("mniExportGrid"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.contains("Test Name")) << bytes.toStdString();
    // The caption line and the two data rows, each ended by CR LF.
    EXPECT_EQ(bytes.count("\r\n"), 3);
}

// Clicks through the reports in one window, so every case also checks that the states of the node
// before it are gone. Take mniStudiGuide: on the report node Settings alone is usable, and on a
// class node Print, Preview, the grid export, Settings and Find join in, while the plain Export
// and Select All stay off.
TEST_P(MainWindow, ToolStatesPerReportAndNode)
{
    struct Case {
        QString key;
        const char* states;   // print preview export exportGrid settings selectAll find
        QStringList settings;
    };
    const QString c = QString::number(c1);
    const QList<Case> cases = {
        {QStringLiteral("mniTestScores"), "0000000", {}},
        {QStringLiteral("mniTestScores_") + c, "1111111", {QStringLiteral("mniSettingsOtherClass")}},
        {QStringLiteral("mniUsers"), "0000000", {}},
        {QStringLiteral("mniUsers_3_0"), "1111011", {}},
        {QStringLiteral("mniUsers_3_0_%1").arg(t1), "1111111", {QStringLiteral("mniSettingsShowAnswers")}},
        {QStringLiteral("mniStudiGuide"), "0000100",
         {QStringLiteral("mniSettingsAllQ"), QStringLiteral("mniSettingsMissedQ"), QStringLiteral("mniStudiGuideSG"),
          QStringLiteral("mniStudiGuideSGTK"), QStringLiteral("mniStudiGuideT"), QStringLiteral("mniStudiGuideTK")}},
        {QStringLiteral("mniStudiGuide_") + c, "1101101",
         {QStringLiteral("mniSettingsAllQ"), QStringLiteral("mniSettingsMissedQ"), QStringLiteral("mniStudiGuideSG"),
          QStringLiteral("mniStudiGuideSGTK"), QStringLiteral("mniStudiGuideT"), QStringLiteral("mniStudiGuideTK")}},
        {QStringLiteral("mniFeedback_") + c, "0001111", {QStringLiteral("mniSettingsAllQ"), QStringLiteral("mniSettingsQFeedback")}},
        {QStringLiteral("mniScores"), "1111011", {}},
        {QStringLiteral("mniEnrollment"), "1111011", {}},
        {QStringLiteral("mniUserActivity"), "0000010", {}},
        {QStringLiteral("mniTestActivity"), "0000100", {QStringLiteral("mniSettingsAllT")}},
        {QStringLiteral("mniQuestionReference"), "0000100",
         {QStringLiteral("mniSettingsAllQ"), QStringLiteral("mniSettingsMissedQ"), QStringLiteral("mniSettingsPercentAll"),
          QStringLiteral("mniSettingsQREFGS"), QStringLiteral("mniSettingsQRefQref")}},
        {QStringLiteral("mniTestKey_") + c, "1111101",
         {QStringLiteral("mniSettingsSimpleTest"), QStringLiteral("mniTestKey_T"), QStringLiteral("mniTestKey_TK"), QStringLiteral("mniTestKey_TK_T")}},
        {QStringLiteral("ROOT"), "0000000", {}},
    };
    for (const Case& cs : cases) {
        // A class or user node does not exist until its report has been clicked, because that is
        // when the children are loaded. The text before the first underscore is the report's key.
        if (!node(cs.key))
            click(cs.key.section(u'_', 0, 0));
        // Users are one level deeper: their folder has to be loaded before the user's node can be
        // clicked.
        if (cs.key.startsWith(QLatin1String("mniUsers_3_0_")))
            click(QStringLiteral("mniUsers_3_0"));
        click(cs.key);
        EXPECT_EQ(outputTools(), QLatin1String(cs.states)) << qPrintable(cs.key);
        QStringList want = cs.settings;
        // shownSettings returns a sorted list, so the expected one is sorted to match.
        want.sort();
        EXPECT_EQ(shownSettings(), want) << qPrintable(cs.key);
    }
    // "Show Percent of All Questions" is usable only under "Group by Question Reference".
    click(QStringLiteral("mniQuestionReference"));
    // The tool is visible here, as the table shows, but its use depends on another setting, so
    // being shown and being usable are separate checks.
    EXPECT_FALSE(w->toolEnabledState(QStringLiteral("mniSettingsPercentAll")));
    // The same states for an instructor.
    loginAs(i1, 2);
    click(QStringLiteral("mniTestScores"));
    click(QStringLiteral("mniTestScores_") + c);
    EXPECT_EQ(outputTools(), QStringLiteral("1111111"));
    // The instructor sees one class under the report, where the proctor sees three.
    EXPECT_EQ(children(QStringLiteral("mniTestScores")), QStringList{QStringLiteral("mniTestScores_") + c});
}

// The checks act in groups. Some behave like option buttons, where running the checked tool again
// leaves it on; others can be on together; and one choice can switch others off. The report's type
// numbers follow the checks, except where the menu resets them.
TEST_P(MainWindow, ClickRulesOfTheSettings)
{
    auto checked = [&](const char* n) { return tool(QLatin1String(n))->Checked(); };
    auto run = [&](const char* n) { w->runTool(QLatin1String(n)); };
    // Defaults of a first start.
    EXPECT_TRUE(checked("mniStudiGuideSG"));
    EXPECT_TRUE(checked("mniSettingsAllQ"));
    EXPECT_TRUE(checked("mniTestKey_T"));
    EXPECT_EQ(w->report().StudyGuideType, 3);
    // The first run groups by the other setting and the second run takes it back. The pair does
    // not end up empty: the question reference setting becomes checked, and the percent setting is
    // neither checked nor usable.
    run("mniSettingsQREFGS");
    run("mniSettingsQREFGS");
    EXPECT_FALSE(checked("mniSettingsQREFGS"));
    EXPECT_TRUE(checked("mniSettingsQRefQref"));
    EXPECT_FALSE(checked("mniSettingsPercentAll"));
    EXPECT_FALSE(w->toolEnabledState(QStringLiteral("mniSettingsPercentAll")));
    run("mniSettingsAllQ");
    EXPECT_TRUE(checked("mniSettingsAllQ"));
    EXPECT_TRUE(checked("mniSettingsQRefQref"));   // not unchecked by All Questions
    run("mniSettingsMissedQ");
    // Missed Questions and Feedback may be on together. Either one excludes All Questions, and
    // running All Questions clears both.
    run("mniSettingsQFeedback");
    EXPECT_TRUE(checked("mniSettingsMissedQ"));
    EXPECT_TRUE(checked("mniSettingsQFeedback"));
    EXPECT_FALSE(checked("mniSettingsAllQ"));
    run("mniSettingsAllQ");
    EXPECT_FALSE(checked("mniSettingsMissedQ"));
    EXPECT_FALSE(checked("mniSettingsQFeedback"));
    run("mniStudiGuideTK");
    EXPECT_EQ(w->report().StudyGuideType, 2);
    // Running the chosen type again must not uncheck it, or no type would be left.
    run("mniStudiGuideTK");
    EXPECT_TRUE(checked("mniStudiGuideTK"));
    EXPECT_FALSE(checked("mniStudiGuideSG"));
    run("mniTestKey_TK_T");
    EXPECT_EQ(w->report().TestKeyType, 3);
    // Test Key from the menu: its node, and the format back to 1 with the check kept.
    run("mniTestKey");
    EXPECT_EQ(w->tvwVLReports()->SelectedItem()->Key(), QStringLiteral("mniTestKey"));
    // From here the check says 3 and the report says 1. Code that needs the format has to know
    // that the check alone does not give it after the menu was used.
    EXPECT_EQ(w->report().TestKeyType, 1);
    EXPECT_TRUE(checked("mniTestKey_TK_T"));
    run("mniSettingsOtherClass");
    EXPECT_TRUE(checked("mniSettingsOtherClass"));
    // Menu titles and labels do nothing; F1 shows topic 1410.
    run("mnuFile");
    run("lblFromDate");
    w->activateWindow();
    // Qt delivers keys for shortcuts to the active window, so the window is made active before F1
    // is sent.
    QApplication::setActiveWindow(w.get());
    QTest::keyClick(w.get(), Qt::Key_F1);
    // A list of exactly one entry also shows that the two commands before opened no help.
    EXPECT_EQ(help, QStringList{QStringLiteral("1410")});
    run("mniHelpContents");
    EXPECT_EQ(help.last(), QStringLiteral("contents"));
}

// The checks are saved as text when the window closes, under a registry value that ends in the
// user's id, and read again at that user's next login.
TEST_P(MainWindow, SavedChecksPerUser)
{
    w->runTool(QStringLiteral("mniSettingsMissedQ"));
    w->runTool(QStringLiteral("mniTestKey_TK"));
    // Names of the checked tools, each followed by a semicolon. mniStudiGuideSG is in the text
    // because it is on by default, not because it was run.
    EXPECT_EQ(w->savedSettingsText(), QStringLiteral("mniStudiGuideSG;mniSettingsMissedQ;mniTestKey_TK;"));
    w->close();
    EXPECT_EQ(modRegistry::GetHKLMValue(modRegistry::SuiteKey(), QStringLiteral("VLReports.Defaults.%1").arg(proctor)).toString(),
              QStringLiteral("mniStudiGuideSG;mniSettingsMissedQ;mniTestKey_TK;"));
    loginAs(proctor, 1);
    EXPECT_TRUE(tool(QStringLiteral("mniSettingsMissedQ"))->Checked());
    EXPECT_FALSE(tool(QStringLiteral("mniSettingsAllQ"))->Checked());
    // The type is not in the saved text; it has to be worked out from the restored check
    // mniTestKey_TK.
    EXPECT_EQ(w->report().TestKeyType, 2);
    // Another user keeps the defaults; a value of feedback and percent alone restores them.
    modRegistry::SetHKLMValue(modRegistry::SuiteKey(), QStringLiteral("VLReports.Defaults.%1").arg(i1),
                              QStringLiteral("junk;mniSettingsQFeedback;mniSettingsPercentAll;"), modRegistry::REG_SZ);
    // The unknown name "junk" is passed over. The two known names say nothing on All or Missed
    // Questions, nor on the study guide, so those groups fall back to All Questions and type 3.
    loginAs(i1, 2);
    EXPECT_TRUE(tool(QStringLiteral("mniSettingsAllQ"))->Checked());
    EXPECT_TRUE(tool(QStringLiteral("mniSettingsQFeedback"))->Checked());
    EXPECT_TRUE(tool(QStringLiteral("mniSettingsPercentAll"))->Checked());
    EXPECT_FALSE(tool(QStringLiteral("mniSettingsMissedQ"))->Checked());
    EXPECT_EQ(w->report().StudyGuideType, 3);
}

// One popup band serves every node and is arranged anew for the key it is given. The ids 12, 5 and
// 77 are made up; no node is selected in the tree for them.
TEST_P(MainWindow, GridPopupPerEffectiveKey)
{
    Band* popup = bar().Bands().Item(QStringLiteral("mnuPopUp"));
    auto shown = [&](const QString& key) {
        // Lists what a user would see: visible tools in order, with "-" for a tool without a
        // caption, which is a separator.
        buildGridPopup(bar(), key);
        QStringList out;
        for (int i = 0; i < popup->Tools().Count(); ++i) {
            Tool* t = popup->Tools().Item(i);
            if (t->Visible())
                out << (t->Caption().isEmpty() ? QStringLiteral("-") : t->Caption());
        }
        return out.join(u'|');
    };
    EXPECT_EQ(shown(QStringLiteral("mniTestScores_12")),
              QStringLiteral("Preview Summary|Preview Details|-|Print Summary...|Print Details...|-|Export Grid|Export Summary|Export Detail|-|"
                             "Settings|Select &All"));
    EXPECT_EQ(shown(QStringLiteral("mniStudiGuide_12")),
              QStringLiteral("Preview|Print...|-|Export Grid|Export Report Rich Text Format *.rtf|-|Settings|Select &All"));
    // A folder of users, with two parts after the report's name, offers one plain report. A third
    // part names a user, and then the popup splits into summary and details.
    EXPECT_EQ(shown(QStringLiteral("mniUsers_3_5")), QStringLiteral("Preview|Print...|-|Export Grid|Export Report|-|Settings|Select &All"));
    // The first 31 characters cover exactly the two Preview entries and the bar between them.
    EXPECT_EQ(shown(QStringLiteral("mniUsers_3_5_77")).left(31), QStringLiteral("Preview Summary|Preview Details"));
    // After a user's popup the first separator stays for a feedback node.
    EXPECT_EQ(shown(QStringLiteral("mniFeedback_12")),
              QStringLiteral("Preview Details|-|Print Details...|-|Export Grid|-|Settings|Select &All"));
    // The order of the calls matters in this test, since the band keeps state from one call to the
    // next. A report without nodes must get the plain captions back after the popups above have
    // changed them.
    EXPECT_EQ(shown(QStringLiteral("mniScores")), QStringLiteral("Preview|Print...|-|Export Grid|Export Report|-|Settings|Select &All"));
    // The menus keep their own captions.
    EXPECT_EQ(tool(QStringLiteral("mniExport"))->Caption(), QStringLiteral("Export Report"));
}

// Keys under mniUsers are built from type and folder, plus the taker's id for a user: mniUsers_3_0
// is the top of the takers, mniUsers_3_0_7 would be taker 7 directly under it. Folder 0 also takes
// in users whose folder is Null.
TEST_P(MainWindow, TreeLoadersAndFolders)
{
    click(QStringLiteral("mniUsers"));
    EXPECT_EQ(children(QStringLiteral("mniUsers")),
              (QStringList{QStringLiteral("mniUsers_1_0"), QStringLiteral("mniUsers_2_0"), QStringLiteral("mniUsers_3_0")}));
    click(QStringLiteral("mniUsers_3_0"));
    // F1, then the users of the top: T1, T2 (Null folder) and T6; T3 disabled, T5 in another type's folder.
    EXPECT_EQ(children(QStringLiteral("mniUsers_3_0")),
              (QStringList{QStringLiteral("mniUsers_3_%1").arg(f1), QStringLiteral("mniUsers_3_0_%1").arg(t1),
                           QStringLiteral("mniUsers_3_0_%1").arg(t2), QStringLiteral("mniUsers_3_0_%1").arg(t6)}));
    // The blank after the bracket is part of the node's text and has to be kept in a comparison.
    EXPECT_EQ(node(QStringLiteral("mniUsers_3_0_%1").arg(t2))->Text(), QStringLiteral("t2 ( Baker)"));
    EXPECT_EQ(node(QStringLiteral("mniUsers_3_0"))->Text(), vl().TakerReferencePlural());
    const long before = clsVLReports::StatementCount();
    click(QStringLiteral("mniUsers_3_0"));
    EXPECT_EQ(clsVLReports::StatementCount(), before + 1);   // the grid only
    // An instructor: only the takers folder, only members of the own classes, each once.
    loginAs(i1, 2);
    // The instructor's new window starts with an unloaded tree, so the report has to be clicked
    // again. The proctor got three types of users here, the instructor gets one.
    click(QStringLiteral("mniUsers"));
    EXPECT_EQ(children(QStringLiteral("mniUsers")), QStringList{QStringLiteral("mniUsers_3_0")});
    click(QStringLiteral("mniUsers_3_0"));
    EXPECT_EQ(children(QStringLiteral("mniUsers_3_0")),
              (QStringList{QStringLiteral("mniUsers_3_%1").arg(f1), QStringLiteral("mniUsers_3_0_%1").arg(t1),
                           QStringLiteral("mniUsers_3_0_%1").arg(t2)}));
    loginAs(i0, 2);
    // Instructor i0 gets no class here. The placeholder has to go all the same, or the node would
    // still look as if it could be opened.
    click(QStringLiteral("mniTestScores"));
    EXPECT_TRUE(children(QStringLiteral("mniTestScores")).isEmpty());
}

// The new folder F1a lies inside F1, and taker t4 is moved into it. No node has been clicked, so
// the call has to find the parents first and then load from the top down to the folder.
TEST_P(MainWindow, EnsureUserFolderWalksUpAndStops)
{
    sql(QStringLiteral("insert into taker_hier (hier_name, parent_id, hier_type) values ('F1a', %1, 3)").arg(f1));
    const int32_t f1a = idOf(QStringLiteral("taker_hier"), QStringLiteral("hier_id"), QStringLiteral("hier_name = 'F1a'"));
    sql(QStringLiteral("update takers set hier_id = %1 where ta_id = %2").arg(f1a).arg(t4));
    w->ensureUserFolder(3, f1a);
    EXPECT_NE(node(QStringLiteral("mniUsers_3_%1_%2").arg(f1a).arg(t4)), nullptr);
    // A folder without a row loads nothing; a cycle ends.
    loginAs(proctor, 1);
    w->ensureUserFolder(3, 999999);
    // The placeholder is still in place: an unknown folder does not even load the top level.
    EXPECT_EQ(children(QStringLiteral("mniUsers")), QStringList{QStringLiteral("SUBmniUsers")});
    sql(QStringLiteral("insert into taker_hier (hier_name, parent_id, hier_type) values ('Loop', 0, 3)"));
    const int32_t loop = idOf(QStringLiteral("taker_hier"), QStringLiteral("hier_id"), QStringLiteral("hier_name = 'Loop'"));
    // The id is known only after the insert, so the folder is made its own parent in a second
    // step. Both places in the statement take the same number.
    sql(QStringLiteral("update taker_hier set parent_id = %1 where hier_id = %1").arg(loop));
    // Reaching the next line is half of the test, since a walk that follows parents without a
    // limit would never end here.
    w->ensureUserFolder(3, loop);
    EXPECT_EQ(node(QStringLiteral("mniUsers_3_%1").arg(loop)), nullptr);
}

// The search ignores case and the return value is the number of replacements. In the last case the
// new text contains the mark itself; it must not be searched again, or the replacing would go on
// without end.
TEST_P(MainWindow, FindReplacePlaceholders)
{
    platform::ui::RichTextBox box;
    struct Case {
        const char* text;
        const char* find;
        const char* with;
        const char* result;
        int count;
    };
    const Case cases[] = {
        {"[Class] list for [Takers]", "[Class]", "Class", "Class list for [Takers]", 1},
        {"a [class] b", "[Class]", "Course", "a Course b", 1},
        {"[Class][Class]", "[Class]", "X", "XX", 2},
        {"[Class]", "[Class]", "My [Class]", "My [Class]", 1},
    };
    for (const Case& c : cases) {
        box.model()->setText(QLatin1String(c.text));
        EXPECT_EQ(w->FindReplaceRTB(box, QLatin1String(c.find), QLatin1String(c.with)), c.count) << c.text;
        EXPECT_EQ(box.Text(), QLatin1String(c.result)) << c.text;
    }
}

// Covers the splitter and the question of when the window may close, with no report selected.
TEST_P(MainWindow, SplitterLimitsAndClose)
{
    w->resize(1200, 700);
    // Places the panes for the new size at once, so the edge measured next is a fixed starting
    // point.
    w->layoutPanes();
    const int treeRight = w->tvwVLReports()->geometry().right();
    // The argument is a movement in twips, not a position: from 3000 to 900 is -2100. A move past
    // the limit is dropped whole, and the tree does not shift as far as the limit.
    w->dragSplitter(900 - 3000);   // to 900 twips from the left: refused
    EXPECT_EQ(w->tvwVLReports()->geometry().right(), treeRight);
    w->dragSplitter(600);
    EXPECT_GT(w->tvwVLReports()->geometry().right(), treeRight);
    // Closing is refused while a preview is open.
    Program().PreviewOpen = true;
    // close asks nothing else in this state: one message answered with OK, and the window stays.
    prompts().answer(vb::vbOK, QStringLiteral("Close all preview windows before closing VLReports"));
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->isVisible());
    // The flag lives in Program() and not in the window, so it has to be reset or every later
    // close would be refused as well.
    Program().PreviewOpen = false;
    EXPECT_TRUE(w->close());
}

// Two conditions decide on a command: whether the selected report allows it and whether it is
// available at all. Tools in the unavailable list stay off even when the report would allow them.
TEST_P(MainWindow, UnbuiltCommandsStayDisabled)
{
    const QStringList names = w->unavailableTools();
    for (const char* n : {"mniPrint", "mniPreview", "mniExport"})
        EXPECT_TRUE(names.contains(QLatin1String(n))) << n;
    for (const char* n : {"mniFind", "mniFindNext", "mniEditText", "mniEditSelAll", "mniExportGrid", "cboDate", "mniModeCal", "mniMonthPrev",
                          "mniMonthNext"})
        EXPECT_FALSE(names.contains(QLatin1String(n))) << n;
    EXPECT_FALSE(names.contains(QStringLiteral("mniFindUser")));
    click(QStringLiteral("mniScores"));
    // With mniScores selected the report allows printing, yet the tool in the bar stays disabled
    // because it is on the list.
    EXPECT_TRUE(w->toolEnabledState(QStringLiteral("mniPrint")));
    EXPECT_FALSE(tool(QStringLiteral("mniPrint"))->Enabled());
    EXPECT_TRUE(tool(QStringLiteral("mniRefresh"))->Enabled());
    // Refresh runs node selection again for the selected node, the root too.
    click(QStringLiteral("ROOT"));
    // The root has no grid to fill again, so a refresh has to end with the text pane showing.
    w->runTool(QStringLiteral("mniRefresh"));
    EXPECT_TRUE(w->rtbInfo()->isVisible());
}

// Calendar mode sets the two date pickers to the whole current month and uses the same grid for
// the days. Its figures depend on today's date, so they are checked as rules and not as fixed
// values.
TEST_P(MainWindow, CalendarModeAndGridClearing)
{
    click(QStringLiteral("mniTestScores"));
    w->setCalendarMode(true, false);
    EXPECT_EQ(w->viewMode(), 1);
    EXPECT_TRUE(tool(QStringLiteral("mniModeCal"))->Checked());
    EXPECT_EQ(w->dtpFromDate()->Value().date().day(), 1);
    EXPECT_EQ(w->dtpToDate()->Value().time(), QTime(23, 59, 59));
    // One day after the last day of a month is the 1st, which holds for months of any length.
    EXPECT_EQ(w->dtpToDate()->Value().date().addDays(1).day(), 1);
    const int rows = w->fgdVlReports()->Rows();
    // These are one heading row plus two rows for each week, for a month that touches four, five
    // or six weeks: 1 + 2 * 5 = 11.
    EXPECT_TRUE(rows == 9 || rows == 11 || rows == 13) << rows;
    EXPECT_EQ(w->fgdVlReports()->Cols(), 7);
    EXPECT_EQ(w->windowTitle(), QLocale::system().toString(QDate::currentDate(), QStringLiteral("MMMM yyyy")));
    // A list-only report turns back to the list with "All".
    click(QStringLiteral("mniEnrollment"));
    // Selecting the report is enough to leave the calendar: the view, the check and the date
    // choice all go back together.
    EXPECT_EQ(w->viewMode(), 0);
    EXPECT_FALSE(tool(QStringLiteral("mniModeCal"))->Checked());
    EXPECT_EQ(tool(QStringLiteral("cboDate"))->Text(), QStringLiteral("All"));
    EXPECT_EQ(w->fgdVlReports()->Rows(), 3);
    w->clearGrid();
    // Clearing removes the caption row too, so code that reads row 0 must check for rows first.
    EXPECT_EQ(w->fgdVlReports()->Rows(), 0);
}


// Opening a node with its sign in the tree must do the same as clicking it: select it, load its
// classes and show its text. Otherwise the tree and the right pane would speak of different nodes.
TEST_P(MainWindow, ExpandingAnUnselectedNodeSelectsIt)
{
    Node* n = node(QStringLiteral("mniTestScores"));
    // Closed first, so that the next line is a real change from closed to open.
    n->setExpanded(false);
    n->setExpanded(true);   // the user opens it: the tree's Expand event
    EXPECT_EQ(w->tvwVLReports()->SelectedItem(), n);
    EXPECT_EQ(children(QStringLiteral("mniTestScores")).size(), 3);
    EXPECT_TRUE(w->rtbInfo()->isVisible());
}

// The instructor's class list can no longer be read once the table is dropped. The error has to
// end in a message and not leave the handler, since an exception must not pass through Qt's event
// handling.
TEST_P(MainWindow, AnErrorInAHandlerIsReportedAndTheWindowGoesOn)
{
    sql(QStringLiteral("drop table takers_classes"));
    loginAs(i1, 2);
    // Queued before the click, so that the message finds its answer while the handler is still
    // running.
    prompts().answer(vb::vbOK);
    emit w->tvwVLReports()->NodeClick(node(QStringLiteral("mniTestScores")));
    EXPECT_FALSE(prompts().shown().isEmpty());
    EXPECT_TRUE(w->isVisible());
    // The placeholder went before the failing load: the node counts as loaded.
    EXPECT_TRUE(children(QStringLiteral("mniTestScores")).isEmpty());
}

// Values go from the dialog to the registry and back into f. The same object is loaded three
// times, so each load must overwrite what the one before left in it.
TEST_P(MainWindow, ReportPropertiesKeepTheirThreeValues)
{
    clsReportFormatting f;
    f.loadFormatting();
    // 14540253 is 0xDDDDDD, a light grey with three equal parts, so the byte order of red and blue
    // does not matter for it.
    EXPECT_EQ(f.AlternatingColor, 14540253);
    EXPECT_FALSE(f.AlternatingColorEnabled);
    EXPECT_FALSE(f.ShowOrganizationInHeaderEnabled);
    frmReportProperties dlg(w.get());
    dlg.findChild<QCheckBox*>(QStringLiteral("chkAlternating"))->setChecked(true);
    dlg.setColor(0x00FFEE);
    // The values are stored by the OK button; setting the controls alone changes nothing that
    // loadFormatting reads.
    dlg.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    f.loadFormatting();
    EXPECT_EQ(f.AlternatingColor, 0x00FFEE);
    EXPECT_TRUE(f.AlternatingColorEnabled);
    EXPECT_FALSE(f.ShowOrganizationInHeaderEnabled);
    // A value that is not a colour keeps the default.
    modRegistry::SetHKLMValue(modRegistry::SuiteKey(), clsReportFormatting::ColorValue(), QStringLiteral("blue"), modRegistry::REG_SZ);
    // The result must be the default and not 0x00FFEE, the last good colour, which f still holds
    // at this point.
    f.loadFormatting();
    EXPECT_EQ(f.AlternatingColor, 14540253);
    // The menu's command opens the dialog.
    bool opened = false;
    // Replaces the window's callback, so the command can be run without a modal dialog that waits
    // for input.
    w->showReportProperties = [&] { opened = true; };
    w->runTool(QStringLiteral("mniRepProp"));
    EXPECT_TRUE(opened);
}

// The steps build on each other: each search starts from the selection the one before left, and
// the refused search for "Ek" is checked by that selection staying the same.
TEST_P(MainWindow, FindUserSelectsTheUsersNode)
{
    auto findAndChoose = [&](const QString& last, int rows, bool staysOpen) {
        // The handler is registered before the tool is run, because the click does not return
        // until the dialog has closed. It copies its values, as it runs later than the line that
        // creates it.
        vts::test::whenModal<frmFind>([=](frmFind* d) {
            d->findChild<QLineEdit*>(QStringLiteral("txtLast"))->setText(last);
            d->findChild<QPushButton*>(QStringLiteral("cmdFind"))->click();
            // One row of the result grid is the caption row and is taken off the count.
            EXPECT_EQ(d->findChild<platform::ui::FlexGrid*>(QStringLiteral("msSearch"))->Rows() - 1, rows) << qPrintable(last);
            d->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
            EXPECT_EQ(d->isVisible(), staysOpen) << qPrintable(last);
            // After a refused choice the dialog is still open and has to be cancelled, or the
            // modal call would never return.
            if (d->isVisible())
                d->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
        });
        w->acbVlReports_ToolClick(tool(QStringLiteral("mniFindUser")));
    };
    EXPECT_TRUE(tool(QStringLiteral("mniFindUser"))->Enabled());
    // A user in a folder: the folders are loaded on the way and the grid lists the attempts.
    findAndChoose(QStringLiteral("Dunn"), 1, false);
    ASSERT_NE(w->tvwVLReports()->SelectedItem(), nullptr);
    EXPECT_EQ(w->tvwVLReports()->SelectedItem()->Key(), QStringLiteral("mniUsers_3_%1_%2").arg(f1).arg(t4));
    EXPECT_TRUE(w->fgdVlReports()->isVisible());
    // The caption row and one attempt.
    EXPECT_EQ(w->fgdVlReports()->Rows(), 2);
    // A user without a folder stands at the top of the takers.
    findAndChoose(QStringLiteral("Baker"), 1, false);
    EXPECT_EQ(w->tvwVLReports()->SelectedItem()->Key(), QStringLiteral("mniUsers_3_0_%1").arg(t2));
    // A taker filed in an instructors' folder is found but not shown: the dialog stays.
    prompts().answer(vb::vbOK, QStringLiteral("This user is not shown in the tree."));
    findAndChoose(QStringLiteral("Ek"), 1, true);
    EXPECT_EQ(prompts().lastText(), QStringLiteral("This user is not shown in the tree."));
    // Still Baker's node: a user who cannot be shown does not move the selection.
    EXPECT_EQ(w->tvwVLReports()->SelectedItem()->Key(), QStringLiteral("mniUsers_3_0_%1").arg(t2));
    // Instructors and administrators are not looked for.
    prompts().answer(vb::vbOK);
    // With no row found, OK has nothing to choose and leaves the dialog open.
    findAndChoose(QStringLiteral("Inst"), 0, true);
}

// Each MainWindow test runs once per engine. The BarCatalogue tests are plain TESTs that need no
// database and run once.
INSTANTIATE_TEST_SUITE_P(Engines, MainWindow, VTS_ALL_DB_ENGINES);

} // namespace
