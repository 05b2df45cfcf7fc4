// The editor window: its bands, tools, captions and shortcuts, opening a test from
// the database, the list and the editing surface through their controls, the
// keyboard paths, the closing sequence, recent tests, activation, the notice box,
// the splitter's drop rules, printing and the bar's edit tools.
#include "tests/MainMenu/ui/EditorWindowFixture.h"

#include "MainMenu/ui/VeltoraPanel.h"
#include "MainMenu/ui/WindowMakers.h"
#include "MainMenu/ui/frmGenericChoice.h"
#include "MainMenu/ui/frmNotes.h"
#include "MainMenu/ui/ucRTFEditor.h"
#include "common/VLLock.h"
#include "common/modRegistry.h"
#include "platform/ui/TreeView.h"
#include "platform/Settings.h"
#include "platform/ui/Controls.h"

#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QClipboard>
#include <QProgressBar>
#include <QMimeData>
#include <QRadioButton>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QScopeGuard>
#include <QTimer>

#include <gtest/gtest.h>

using namespace vts::test;
using platform::ui::Band;
using platform::ui::Tool;

namespace {

// Adds nothing to its base; it gives the suite the name that every TEST_P and the instantiation at
// the end of the file share. Most tests start with openSeeded(); those that need recent entries or
// a main window before the editor exists call seedTest() and frmVL::editTest() themselves.
class EditorWindow : public EditorWindowTest {};

// The main window's test and media panels as the editor reaches them.
class PanelRecorder : public QWidget,
                      public VeltoraPanel,
                      public WindowMakers::TestNodePanel,
                      public WindowMakers::MediaNodePanel {
public:
    // The frame passed as parent owns the panel. The list is held by reference, so it must outlive
    // every panel that writes to it.
    explicit PanelRecorder(QStringList& calls, QWidget* parent) : QWidget(parent), calls(calls) {}
    // Shared by the test and media recorders of one test, so their calls stand in one list in the
    // order they were made.
    QStringList& calls;
    void printReport(int) override {}
    void keyPress(const QVariant&) override {}
    void sort(int) override {}
    void setSelectGrid() override {}
    void setSortGrid() override {}
    bool deleteCurrentRecord() override { return false; }
    QVariant editCurrentTreeField(const QString&) override { return {}; }
    // Loading a panel is recorded too, which is why a test clears the list just before the command
    // it checks.
    void loadData(int a, int b) override { calls << QStringLiteral("loadData %1 %2").arg(a).arg(b); }
    void loadScores() override {}
    void EditProps() override {}
    void ScoreEssay() override {}
    void testRescore(int id, const QString& name) override { calls << QStringLiteral("testRescore %1 %2").arg(id).arg(name); }
    void addMediaToTree(platform::ui::TreeView*, int, int) override {}
    void appendMediaToTree(platform::ui::TreeView*, int, const QString&, int, int) override {}
    void importMediaFile(const QString& files) override { calls << QStringLiteral("importMediaFile ") + files; }
};

// Runs f on the modal dialog of type T once it is shown (the test's own event loop
// turns while the window waits in exec).
template <class T> void whenModal(std::function<void(T&)> f)
{
    // The timer has no parent; the tick that finds the dialog deletes it. whenModal() has to be
    // called before the action that opens the dialog, because that action does not return until
    // the dialog is left.
    auto* timer = new QTimer;
    timer->setInterval(20);
    // Timer and function are captured by value: whenModal() has returned long before the dialog
    // appears, so references to its locals would dangle.
    QObject::connect(timer, &QTimer::timeout, [timer, f] {
        // A modal window of another type, or none, leaves the timer running, and the next tick 20
        // ms later looks again.
        if (auto* d = qobject_cast<T*>(QApplication::activeModalWidget())) {
            // Stopped before f runs, so an event loop that f enters cannot fire the timer again
            // and call f twice. deleteLater() leaves the timer, and with it the captured f, alive
            // until this call has returned.
            timer->stop();
            timer->deleteLater();
            f(*d);
        }
    });
    timer->start();
}

TEST_P(EditorWindow, EveryBandToolCaptionAndShortcut)
{
    openSeeded();
    auto& bands = win->ActiveBar21->Bands();
    for (const char* b : {"mnuMain", "mnuFile", "mnuNew", "mnuImport", "mnuExport", "mnuPreview", "mnuPrint", "mnuEdit", "mnuView",
                          "mnuTestSettings", "Question Settings", "mnuFormat", "mnuStandardizeFont", "mnuTools", "mnuHelp",
                          "Standard", "Format", "MainStrip", "bandVL", "Questions", "barColor", "bandStatus", "mnuMoveQuestion",
                          "Question", "Reference", "Subject", "Feedback", "Notes", "MissingInfo"})
        EXPECT_TRUE(bands.Find(QString::fromLatin1(b))) << b;
    // Compared character by character: the access-key ampersand, the doubled one that shows as a
    // single "&" and a trailing space all belong to the expected text.
    const std::pair<const char*, const char*> captions[] = {
        {"exit", "&Retun To Main Menu"}, {"impQB", "Questions from Question Bank "}, {"previewQKey", "Questions && Key"},
        {"mnuRemoveDuplicateQuestions", "Remove &Duplicate Questions"}, {"spec_ans_score", "Allow Partial Credit - &Individually Scored"},
        {"miStandardizeFontAll", "Both"}, {"Equation Editor", "E&quation Editor"}, {"about", "&About VL"},
        {"newQMA", "Matc&hing"}, {"miClrGray50", "Gray 50%"}};
    for (const auto& [name, cap] : captions)
        EXPECT_EQ(caption(QString::fromLatin1(name)), QString::fromLatin1(cap)) << name;
    EXPECT_EQ(bands.Item(QStringLiteral("MainStrip"))->Caption(), QStringLiteral("Questions"));
    EXPECT_EQ(bands.Item(QStringLiteral("bandVL"))->Caption(), QStringLiteral("VL ToolBar"));
    // A tool placed in a band can carry a caption of its own. tool() reads the bar's own list, so
    // the caption in MainStrip has to be looked up through the band.
    EXPECT_EQ(bands.Item(QStringLiteral("MainStrip"))->Tools().Item(QStringLiteral("spec_ans_score"))->Caption(),
              QStringLiteral("Allow Partial Credit - &Individualy Scored"));
    const std::pair<const char*, const char*> keys[] = {
        {"newTest", "Control+N"}, {"saveTestAs", "Control+Shift+S"}, {"previewQ", "Control+P"}, {"exit", "Alt+F4"},
        {"clear", "Del"}, {"miIDate", "Control+Shift+D"}, {"addA", "Control+D"}, {"mnuMoveWithinSection", "F6"},
        {"newQMC", "Control+F1"}, {"newQMA", "Control+F11"}, {"editSubject", "Control+J"}};
    for (const auto& [name, k] : keys)
        EXPECT_EQ(tool(QString::fromLatin1(name))->ShortCut(), QString::fromLatin1(k)) << name;
    EXPECT_EQ(tool(QStringLiteral("about"))->Category(), QStringLiteral("VL Specific"));
    EXPECT_EQ(tool(QStringLiteral("miClrPink"))->Category(), QStringLiteral("Color"));
    EXPECT_EQ(bands.Item(QStringLiteral("barColor"))->Tools().Count(), 17);
    // Load: the size combo's items and its third one chosen; the font combo's text.
    Tool* size = bands.Item(QStringLiteral("Format"))->Tools().Item(QStringLiteral("miFontSize"));
    EXPECT_EQ(size->CBListCount(), 16);
    // Reading the list at the chosen index checks index and entry together, whatever number the
    // list starts counting from.
    EXPECT_EQ(size->CBList(size->CBListIndex()), QStringLiteral("10"));
    EXPECT_EQ(tool(QStringLiteral("miFont"))->Text(), QStringLiteral("Times New Roman"));
    // The progress bar is a member of the window but must sit inside another widget, not directly
    // on the window.
    EXPECT_EQ(win->ProgressBar1->parentWidget() != win.data(), true);
    // The View check marks follow the bands.
    for (const char* t : {"bandVL", "bandStandard", "bandFormat", "bandMainStrip"})
        EXPECT_TRUE(tool(QString::fromLatin1(t))->Checked()) << t;
    // The two labels of the exchange lie under the bar.
    EXPECT_EQ(child<QLabel>(QStringLiteral("Label1"))->text(), QStringLiteral("DDE"));
}

TEST_P(EditorWindow, UnavailableCommandsStayDisabledWhateverEnablesThem)
{
    // No dialog registered and no main window: their commands stay unavailable.
    openSeeded();
    for (const char* n : {"testProperties", "activationDates", "mnuSectionProperties", "impQB", "impCustom", "impCustomRTF",
                          "testRescore", "impMedia"}) {
        const QString name = QString::fromLatin1(n);
        // Asking for the tool to be enabled is the point of the check: a tool that merely starts
        // out disabled would pass without it. enableTool() has to refuse while the name is in
        // unavailableTools().
        win->enableTool(name, true);
        EXPECT_FALSE(tool(name)->Enabled()) << n;
        EXPECT_TRUE(win->unavailableTools().contains(name));
    }
    // Available commands follow the editor.
    win->enableTool(QStringLiteral("summary"), true);
    EXPECT_TRUE(tool(QStringLiteral("summary"))->Enabled());
    win->enableTool(QStringLiteral("summary"), false);
    EXPECT_FALSE(tool(QStringLiteral("summary"))->Enabled());
}

// The dialogs of other windows, once registered, are reached with the editor's test,
// the tab asked for and the section of the tab shown; an import's rows mark the test changed.
TEST_P(EditorWindow, RegisteredDialogsAreReachedWithTheEditorsTest)
{
    // A reference to the one table that all windows use, so whatever is registered here stays
    // until it is put back.
    auto& dialogs = WindowMakers::dialogs();
    const WindowMakers::Dialogs saved = dialogs;
    // Puts the saved table back on every way out, a failed ASSERT included. The functions
    // registered below capture locals of this test by reference and must not be reachable after it
    // ends.
    auto restore = qScopeGuard([&] { dialogs = saved; });
    QStringList calls;
    // The window does not exist yet at this point. win is captured through the fixture and read
    // when the command runs, so the first number recorded is 1 if the owner passed is the editor
    // itself.
    dialogs.testProperties = [&](QWidget* owner, int32_t testId, int16_t tab, bool standalone) {
        calls << QStringLiteral("properties %1 %2 %3 %4").arg(owner == win.data()).arg(testId).arg(tab).arg(standalone);
    };
    dialogs.sectionProperties = [&](QWidget* owner, int32_t number, int16_t tab) {
        calls << QStringLiteral("section %1 %2 %3").arg(owner == win.data()).arg(number).arg(tab);
    };
    dialogs.importFromBank = [&](QWidget* owner, const std::function<void()>& importChosen) {
        // Records that a usable callback was handed over but does not call it, so this command
        // brings no questions into the test.
        calls << QStringLiteral("bank %1 %2").arg(owner == win.data()).arg(bool(importChosen));
    };
    dialogs.importCustomRTF = [&](platform::GridModel& grid) {
        calls << QStringLiteral("rtf");
        // One question as the pasted-text import writes it: number, type, text, points.
        int row = grid.Rows() - 1;
        // A filled last row makes the grid grow, an empty one is written over. With 4 rows and
        // text in row 3, the grid goes to 5 rows and the question lands in row 4.
        if (!grid.TextMatrix(row, 2).isEmpty()) {
            grid.setRows(grid.Rows() + 1);
            ++row;
        }
        // Row 0 holds the headings, so a row's index is also the number of its question.
        grid.setTextMatrix(row, 0, QString::number(row));
        grid.setTextMatrix(row, 1, QStringLiteral("True / False"));
        grid.setTextMatrix(row, 2, QStringLiteral("Pasted question"));
        grid.setTextMatrix(row, 3, QStringLiteral("1"));
    };
    openSeeded();
    for (const char* n : {"testProperties", "activationDates", "mnuSectionProperties", "impQB", "impCustomRTF"})
        EXPECT_FALSE(win->unavailableTools().contains(QString::fromLatin1(n))) << n;
    EXPECT_TRUE(win->unavailableTools().contains(QStringLiteral("impCustom")));   // not registered
    click(QStringLiteral("testProperties"));
    click(QStringLiteral("activationDates"));
    click(QStringLiteral("impQB"));
    const platform::ui::Tab* tab = ctl().sectionTab->SelectedItem();
    ASSERT_TRUE(tab);
    // The tab's key is one character followed by the section number; mid(1) drops the character,
    // so a key ending in 2 after its first character gives 2.
    const int number = tab->Key().mid(1).toInt();
    click(QStringLiteral("mnuSectionProperties"));
    // Both property commands reach the same dialog with the same test and differ in the tab asked
    // for, 0 or 1. The last figure is the standalone flag, which is 0 when the editor is the
    // owner.
    EXPECT_EQ(calls, (QStringList{QStringLiteral("properties 1 %1 0 0").arg(tst), QStringLiteral("properties 1 %1 1 0").arg(tst),
                                  QStringLiteral("bank 1 1"), QStringLiteral("section 1 %1 0").arg(number)}));
    // None of the dialogs so far changed the test. Without this check the enabled Save further
    // down could not be put down to the import.
    EXPECT_FALSE(tool(QStringLiteral("saveTest"))->Enabled());
    const int rows = grid()->Rows();
    // Prepared before the click, because the message comes up while the command is still running.
    prompts().answer(vb::vbOK, QStringLiteral("Total questions imported: 1"));
    click(QStringLiteral("impCustomRTF"));
    EXPECT_TRUE(calls.contains(QStringLiteral("rtf")));
    EXPECT_EQ(grid()->Rows(), rows + 1);
    EXPECT_TRUE(tool(QStringLiteral("saveTest"))->Enabled());
}

// Rescoring saves first when asked to and goes to the main window's test panel; the
// media import puts the chosen files in the library shown in the main window.
TEST_P(EditorWindow, RescoringAndTheMediaImportReachTheMainWindowsPanels)
{
    QStringList calls;
    // Lets the main window build recorders in place of its real test and media panels; nullptr is
    // returned for every other panel name. The function refers to the local list, so the guard
    // below has to unset it before the test ends.
    WindowMakers::panelMakerForTests() = [&](const QString& name, VTSVL_TREEVIEW&, QWidget* frame) -> QWidget* {
        if (name != QLatin1String("ucTest") && name != QLatin1String("ucMedia"))
            return nullptr;
        return new PanelRecorder(calls, frame);
    };
    auto restore = qScopeGuard([] { WindowMakers::panelMakerForTests() = nullptr; });
    seedTest();
    exec(QStringLiteral("insert into classes (cl_code) values ('ARCHIVE')"));
    // Shown and loaded before the editor opens, since testRescore and impMedia stay unavailable
    // without a main window. A QPointer, because the window may be deleted before the guard looks
    // at it.
    QPointer<frmTreeview> main = new frmTreeview;
    main->show();
    main->loadData();
    // Guards run in reverse order of declaration. This one therefore closes the main window first,
    // while the panel maker is still set and the list its recorders write to still exists.
    auto closeMain = qScopeGuard([&] {
        if (main)
            main->shutdown();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
    ASSERT_TRUE(frmVL::editTest(tst, cls));
    win = frmVL::current();
    activate();
    EXPECT_FALSE(win->unavailableTools().contains(QStringLiteral("testRescore")));
    EXPECT_FALSE(win->unavailableTools().contains(QStringLiteral("impMedia")));
    // Unsaved changes and No: nothing is rescored.
    click(QStringLiteral("random"));
    prompts().answer(vb::vbNo, QStringLiteral("The test needs to be saved in order to rescore it."));
    // Opening the windows may already have recorded loadData calls; they would spoil the check
    // that No leads to no call at all.
    calls.clear();
    click(QStringLiteral("testRescore"));
    EXPECT_TRUE(calls.isEmpty());
    prompts().answer(vb::vbYes, QStringLiteral("The test needs to be saved in order to rescore it."));
    click(QStringLiteral("testRescore"));
    // Yes saves before rescoring: Save is disabled again, and the list holds the one rescoring
    // call, with the id and name of the open test.
    EXPECT_FALSE(tool(QStringLiteral("saveTest"))->Enabled());
    EXPECT_EQ(calls, QStringList{QStringLiteral("testRescore %1 Several").arg(tst)});

    QTemporaryDir dir;
    const QString picture = dir.path() + QStringLiteral("/logo.png");
    // The file has to exist for the command; what the picture shows does not matter, as the
    // recorder notes only its path.
    QImage(4, 4, QImage::Format_RGB32).save(picture);
    calls.clear();
    prompts().reply(platform::PromptRequest::OpenFile, platform::FileDialogReply({picture}));
    click(QStringLiteral("impMedia"));
    // The last entry is compared and not the whole list, so a loadData call made when the media
    // panel comes up does not fail the test.
    EXPECT_EQ(calls.last(), QStringLiteral("importMediaFile ") + picture);
    ASSERT_TRUE(main->tvwDB()->SelectedItem());
    EXPECT_EQ(main->tvwDB()->SelectedItem()->Key(), QStringLiteral("Media"));
    // Cancelled: nothing is imported.
    calls.clear();
    // An empty list of files is how a cancelled file dialog is answered.
    prompts().reply(platform::PromptRequest::OpenFile, platform::FileDialogReply({}));
    click(QStringLiteral("impMedia"));
    EXPECT_TRUE(calls.isEmpty());
}

TEST_P(EditorWindow, EveryToolReachesItsCommandOrIsUnavailable)
{
    openSeeded();
    auto& tools = win->ActiveBar21->Tools();
    // Names are collected and reported together at the end, so one run shows all tools without a
    // command and not just the first.
    QStringList silent;
    for (int i = 0; i < tools.Count(); ++i) {
        Tool* t = tools.Item(i);
        const QString name = t->Name();
        // Menu titles and sub-menu openers, labels, the status band's parts.
        if (t->ControlType() == Tool::ddTTSeparator || t->ControlType() == Tool::ddTTLabel || t->ControlType() == Tool::ddTTForm ||
            (!t->SubBand().isEmpty() && !win->handlesTool(name)) || name == QLatin1String("greenImage") ||
            name == QLatin1String("addNormalA") || name == QLatin1String("printSpecial"))
            continue;
        // An available tool must have a command behind it; an unavailable one needs none but must
        // appear disabled. A sub-menu opener that also has a command of its own is not skipped
        // above and is held to the same rule.
        if (win->toolAvailable(name) && !win->handlesTool(name))
            silent << name;
        if (!win->toolAvailable(name))
            EXPECT_FALSE(t->Enabled()) << name.toStdString();
    }
    EXPECT_TRUE(silent.isEmpty()) << silent.join(u' ').toStdString();
    // The commands still unavailable are those whose windows are not in this program.
    for (const char* n : {"testProperties", "activationDates", "impQB", "impCustom", "impCustomRTF", "testRescore", "impMedia", "Regular"})
        EXPECT_TRUE(win->unavailableTools().contains(QString::fromLatin1(n))) << n;
    for (const char* n : {"openTest", "find", "replace", "findNext", "editNotes", "editFeedback", "editMedia", "editSubject",
                          "spelling", "Thesaurus", "miBold", "miClrRed", "impCustomXML", "miStandardizeFontAll"})
        EXPECT_FALSE(win->unavailableTools().contains(QString::fromLatin1(n))) << n;
}

TEST_P(EditorWindow, EveryMenuOpensByItsAccessKey)
{
    openSeeded();
    const std::pair<Qt::Key, const char*> menus[] = {{Qt::Key_F, "mnuFile"}, {Qt::Key_E, "mnuEdit"}, {Qt::Key_V, "mnuView"},
                                                     {Qt::Key_T, "mnuTestSettings"}, {Qt::Key_Q, "Question Settings"},
                                                     {Qt::Key_O, "mnuFormat"}, {Qt::Key_L, "mnuTools"}, {Qt::Key_H, "mnuHelp"}};
    for (const auto& [k, band] : menus) {
        // The menu is taken from the band named in the table, so a letter that opens some other
        // menu fails the wait below.
        QMenu* menu = win->ActiveBar21->Bands().Item(QString::fromLatin1(band))->menu();
        ASSERT_TRUE(menu) << band;
        QTest::keyClick(win, k, Qt::AltModifier);
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::activePopupWidget() == menu, waitLimitMs());
        // The key goes to the menu itself, since an open popup takes the keyboard. Any popup still
        // left is closed afterwards, or the next Alt key would not reach the window.
        QTest::keyClick(menu, Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!menu->isVisible(), waitLimitMs());
        if (QApplication::activePopupWidget())
            QApplication::activePopupWidget()->close();
    }
}

TEST_P(EditorWindow, OpensTheTestOnItsQuestionListAndShowsAQuestionByKeyboard)
{
    openSeeded();
    EXPECT_TRUE(win->isVisible());
    auto* tabs = child<platform::ui::TabStrip>(QStringLiteral("sectionTab"));
    ASSERT_TRUE(tabs);
    EXPECT_TRUE(tabs->isVisible());
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->Tabs().Item(1)->Caption(), QStringLiteral("Basics"));
    ASSERT_TRUE(grid());
    EXPECT_TRUE(grid()->isVisible());
    // Three questions and the heading row. Row 2 is therefore the second question, the True /
    // False one.
    EXPECT_EQ(grid()->Rows(), 4);
    EXPECT_EQ(grid()->TextMatrix(2, 1), QStringLiteral("True / False"));
    // 3 counts the questions of the section shown and 5 those of the whole test; the trailing
    // space is part of the caption.
    EXPECT_EQ(caption(QStringLiteral("QNumber")), QStringLiteral("Question 1 of 3 (5 total) "));
    // Enter in the grid opens the current row on the editing surface.
    grid()->setFocus();
    // Row 1 is the first question. Setting the row alone does not open it; the Return key below
    // does.
    grid()->setRow(1);
    key(grid(), Qt::Key_Return);
    EXPECT_FALSE(grid()->isVisible());
    EXPECT_FALSE(tabs->isVisible());
    EXPECT_EQ(question()->Text(), QStringLiteral("Question 1"));
    EXPECT_EQ(visibleAnswers(), 4);
    // The marker of the correct answer is set, the others not.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(ctl().oAnswer[i]->isChecked(), ctl().model().oAnswer[i].value == 1) << i;
    // The question was seeded with the answer "2", which is an index counted from 0, so the third
    // marker is the one that is set.
    EXPECT_TRUE(ctl().oAnswer[2]->isChecked());
    EXPECT_TRUE(ctl().oAnswer[2]->isVisible());
    EXPECT_EQ(caption(QStringLiteral("QType")), QStringLiteral("Multiple Choice"));
    // Alt+Right and Alt+Left in the question box.
    question()->setFocus();
    // Goes from question 1 to 2, a True / False question, so the answer boxes shown drop from four
    // to two.
    key(question(), Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(EditorPosition().currentQuestion, 2);
    EXPECT_EQ(caption(QStringLiteral("QNumber")), QStringLiteral("Question 2 of 3 (5 total) "));
    EXPECT_EQ(visibleAnswers(), 2);
    // Twice to the left from question 2: first to 1, then round the start of the section to its
    // last question, 3. Moving stays within the section and does not go on to the other one.
    key(question(), Qt::Key_Left, Qt::AltModifier);
    key(question(), Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(EditorPosition().currentQuestion, 3);
    EXPECT_EQ(caption(QStringLiteral("QType")), QStringLiteral("CheckBoxes"));
    // Summary brings the list back; the other tab shows its section.
    click(QStringLiteral("summary"));
    EXPECT_TRUE(grid()->isVisible());
    EXPECT_EQ(win->helpContext(), 1259);
    // Tabs count from 1 and follow the section numbers here, so the second tab shows "More", whose
    // first row is the essay.
    tabs->setSelectedItem(tabs->Tabs().Item(2));
    EXPECT_EQ(EditorPosition().currentSection, 2);
    ASSERT_TRUE(grid());
    EXPECT_TRUE(grid()->isVisible());
    EXPECT_EQ(grid()->TextMatrix(1, 1), QStringLiteral("Essay"));
    // Home and End in the grid.
    grid()->setFocus();
    // The section holds two questions, so End stops at row 2. Home stops at row 1 and not at the
    // heading row 0.
    key(grid(), Qt::Key_End);
    EXPECT_EQ(grid()->Row(), 2);
    key(grid(), Qt::Key_Home);
    EXPECT_EQ(grid()->Row(), 1);
}

TEST_P(EditorWindow, AuthorsByKeyboardSavesByCtrlSAndReopensTheSameRows)
{
    openSeeded();
    question()->setFocus();
    // Ctrl+F1: a new Multiple Choice question after the current one.
    key(win, Qt::Key_F1, Qt::ControlModifier);
    EXPECT_EQ(EditorPosition().currentQuestion, 2);
    EXPECT_EQ(caption(QStringLiteral("QType")), QStringLiteral("Multiple Choice"));
    EXPECT_TRUE(tool(QStringLiteral("saveTest"))->Enabled());
    question()->setFocus();
    // Selecting everything makes the typed text replace whatever the new question's box holds.
    question()->selectAll();
    QTest::keyClicks(question(), QStringLiteral("Typed question"));
    // Adding an answer is checked as a rise in the count, not as a fixed number, so the test does
    // not depend on how many boxes a new question starts with.
    const int before = QuestionBuffer().answerCount;
    key(question(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_GT(QuestionBuffer().answerCount, before);
    // Ctrl+F3: a True / False question; Ctrl+F8 an Essay.
    key(question(), Qt::Key_F3, Qt::ControlModifier);
    EXPECT_EQ(caption(QStringLiteral("QType")), QStringLiteral("True / False"));
    key(question(), Qt::Key_F8, Qt::ControlModifier);
    EXPECT_EQ(caption(QStringLiteral("QType")), QStringLiteral("Essay"));
    QTest::keyClicks(question(), QStringLiteral("An essay"));
    // Ctrl+S saves the stored test without the choose dialog; the new questions lack answers.
    prompts().answer(vb::vbOK, QStringLiteral("have not been completed"));
    key(question(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(tool(QStringLiteral("saveTest"))->Enabled());
    // Five seeded questions and the three added by keyboard.
    EXPECT_EQ(count(QStringLiteral("select count(*) from vl_questions where tst_id = %1").arg(tst)), 8);
    // Reopened, the section holds the same rows in the same order.
    win->hide();
    win->close();
    delete win.data();
    ASSERT_TRUE(Session().curLock()->LockUser(uid));
    // The same message comes up again on opening, because the stored test still has the incomplete
    // questions; it needs an answer of its own.
    prompts().answer(vb::vbOK, QStringLiteral("have not been completed"));
    ASSERT_TRUE(frmVL::editTest(tst, cls));
    win = frmVL::current();
    ASSERT_TRUE(grid());
    QStringList types;
    for (int r = 1; r < grid()->Rows(); ++r)
        types << grid()->TextMatrix(r, 1);
    // Each new question went in behind the one current at that time: seeded question 1, the three
    // new ones in the order typed, then seeded questions 2 and 3.
    EXPECT_EQ(types, (QStringList{"Multiple Choice", "Multiple Choice", "True / False", "Essay", "True / False", "CheckBoxes"}));
    // The section is part of the condition because "More" holds a seeded essay too. The text is
    // searched and not compared as a whole, so any formatting stored around it does not matter.
    EXPECT_TRUE(vts::test::EditorDbTest::scalar(QStringLiteral("select q_text from vl_questions where tst_id = %1 and q_type = 'Essay' "
                                                               "and section_id = %2")
                                                    .arg(tst)
                                                    .arg(s1))
                    .toString()
                    .contains(QStringLiteral("An essay")));
}

TEST_P(EditorWindow, ANewTestIsSavedByCtrlSThroughTheChooseDialogAndReopened)
{
    openSeeded();
    // Ctrl+N: a new test, with the notice box.
    key(win, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(modals, QStringList{QStringLiteral("frmWarning")});
    // An id of 0 marks an item that has not been stored yet; the save further down gives it a real
    // one.
    EXPECT_EQ(CurrentTest().ID, 0);
    // Ctrl+F5 a Short Answer question, Ctrl+F1 a Multiple Choice one, each typed.
    key(win, Qt::Key_F5, Qt::ControlModifier);
    QTest::keyClicks(question(), QStringLiteral("Name the unit of force."));
    key(question(), Qt::Key_D, Qt::ControlModifier);
    ASSERT_TRUE(ctl().rtbAnswer[0]->isVisible());
    ctl().rtbAnswer[0]->setFocus();
    QTest::keyClicks(ctl().rtbAnswer[0], QStringLiteral("newton"));
    key(win, Qt::Key_F1, Qt::ControlModifier);
    QTest::keyClicks(question(), QStringLiteral("Pick the vector."));
    key(question(), Qt::Key_D, Qt::ControlModifier);
    ASSERT_GE(QuestionBuffer().answerCount, 2);
    // Every box is filled, whatever their number, so no answer is left empty when the test is
    // saved; no message is prepared for that save.
    for (int i = 0; i < QuestionBuffer().answerCount; ++i) {
        ctl().rtbAnswer[i]->setFocus();
        QTest::keyClicks(ctl().rtbAnswer[i], QStringLiteral("choice %1").arg(i + 1));
    }
    // Ctrl+K in an answer box marks it as the correct one.
    ctl().rtbAnswer[1]->setFocus();
    // Index 1 is the second box, "choice 2". The same number is read back from column 15 after the
    // test is reopened.
    key(ctl().rtbAnswer[1], Qt::Key_K, Qt::ControlModifier);
    EXPECT_TRUE(ctl().oAnswer[1]->isChecked());
    // Ctrl+S: the choose dialog asks for a name and a class.
    whenModal<frmGenericChoice>([this](frmGenericChoice& d) {
        d.nameBox()->setText(QStringLiteral("Forces"));
        platform::ui::TreeView* t = d.tvwGeneric();
        // The nodes of the class tree are keyed "k" and the class id, which finds the class
        // whatever its place in the tree.
        platform::ui::Node* n = t->Nodes().Find(QStringLiteral("k%1").arg(cls));
        ASSERT_TRUE(n);
        // The node must be in view first; the rectangle of a node scrolled out of sight lies
        // outside the viewport, and the click would miss it.
        t->scrollToItem(n);
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualItemRect(n).center());
        d.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
    key(question(), Qt::Key_S, Qt::ControlModifier);
    // The id is looked up in the database by the name typed and then compared with the editor's
    // own, which shows that saving wrote the new id back to the current test.
    const int32_t forces = idOf(QStringLiteral("tst_id"), QStringLiteral("tests"), QStringLiteral("tst_name = 'Forces'"));
    ASSERT_GT(forces, 0);
    EXPECT_EQ(CurrentTest().ID, forces);
    EXPECT_FALSE(tool(QStringLiteral("saveTest"))->Enabled());
    EXPECT_EQ(count(QStringLiteral("select count(*) from vl_questions where tst_id = %1").arg(forces)), 2);
    // Reopened in a new window: the same rows in the same order.
    win->hide();
    win->close();
    delete win.data();
    ASSERT_TRUE(Session().curLock()->LockUser(uid));
    // The new test was never activated, and opening it says so. The seeded test opens without this
    // message.
    prompts().answer(vb::vbOK, QStringLiteral("This Test is inactive."));
    ASSERT_TRUE(frmVL::editTest(forces, cls));
    win = frmVL::current();
    ASSERT_TRUE(grid());
    ASSERT_EQ(grid()->Rows(), 3);
    EXPECT_EQ(grid()->TextMatrix(1, 1), QStringLiteral("Short Answer"));
    EXPECT_EQ(grid()->TextMatrix(1, 2), QStringLiteral("Name the unit of force."));
    EXPECT_EQ(grid()->TextMatrix(2, 1), QStringLiteral("Multiple Choice"));
    // The correct answer is kept in this column as an index from 0, so "1" is the box marked with
    // Ctrl+K.
    EXPECT_EQ(grid()->TextMatrix(2, 15), QStringLiteral("1"));
}

TEST_P(EditorWindow, NotesEditedInTheirDialogReachTheRowAndTheBar)
{
    openSeeded();
    grid()->setRow(1);
    key(grid(), Qt::Key_Return);
    ASSERT_TRUE(tool(QStringLiteral("editNotes"))->Enabled());
    // OK without a change leaves the item unchanged.
    whenModal<frmNotes>([](frmNotes& d) { d.cmdOK_Click(); });
    click(QStringLiteral("editNotes"));
    EXPECT_FALSE(tool(QStringLiteral("saveTest"))->Enabled());
    whenModal<frmNotes>([](frmNotes& d) {
        d.editor()->SetTextRTF(QStringLiteral("{\\rtf1\\ansi Notes changed in the dialog, long enough to be cut on the bar of the editor}"));
        d.cmdOK_Click();
    });
    click(QStringLiteral("editNotes"));
    EXPECT_TRUE(tool(QStringLiteral("saveTest"))->Enabled());
    // The bar shows the plain text without its RTF codes: the first 58 characters, the last of
    // them a space, and then three dots.
    EXPECT_EQ(caption(QStringLiteral("txtNotes")), QStringLiteral("Notes changed in the dialog, long enough to be cut on the ..."));
}

TEST_P(EditorWindow, ClosingAsksKeepsOnCancelAndTurnsTheLockBack)
{
    openSeeded();
    // The value while the editor has a test open. It must survive a cancelled close and change
    // after a real one.
    EXPECT_EQ(Session().curLock()->LockType(), 3);
    click(QStringLiteral("random"));
    ASSERT_TRUE(tool(QStringLiteral("saveTest"))->Enabled());
    // Cancel makes close() return false: window, change and lock all stay, so the same question
    // comes up again on exit.
    prompts().answer(vb::vbCancel, QStringLiteral("Do you want to save the changes"));
    EXPECT_FALSE(win->close());
    EXPECT_TRUE(win->isVisible());
    EXPECT_EQ(Session().curLock()->LockType(), 3);
    prompts().answer(vb::vbNo, QStringLiteral("Do you want to save the changes"));
    click(QStringLiteral("exit"));
    // The window is deleted by a posted event. Sending it here lets the QPointer turn null, which
    // the next line relies on.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(win);
    EXPECT_NE(Session().curLock()->LockType(), 3);
    // Closing also resets the position shared by the editor's parts, so no question counts as
    // current.
    EXPECT_EQ(EditorPosition().currentQuestion, 0);
}

TEST_P(EditorWindow, AHiddenWindowClosesWithoutAskingAndKeepsTheLock)
{
    openSeeded();
    click(QStringLiteral("random"));
    // The test has an unsaved change and no answer is prepared, so a question about saving would
    // show up here. The fixture's TearDown and the tests that reopen a test hide the window first
    // for this reason.
    win->hide();
    EXPECT_TRUE(win->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A hidden close does not go back to the user lock; code that opens an editor afterwards has
    // to take that lock first.
    EXPECT_EQ(Session().curLock()->LockType(), 3);
}

TEST_P(EditorWindow, ActivationOfAnIncompleteTestIsRefused)
{
    openSeeded();
    // A new question without text makes the test incomplete.
    question()->setFocus();
    key(win, Qt::Key_F1, Qt::ControlModifier);
    prompts().answer(vb::vbOK, QStringLiteral("This Test is incomplete and cannot be activated."));
    click(QStringLiteral("activeTest"));
    // The refusal leaves both the check mark and the flag of the test off, so the two cannot drift
    // apart.
    EXPECT_FALSE(tool(QStringLiteral("activeTest"))->Checked());
    EXPECT_FALSE(CurrentTest().TestingPermitted);
}

TEST_P(EditorWindow, ActivationTogglesACompleteTestAndOffNeedsNoCheck)
{
    openSeeded();
    ASSERT_FALSE(tool(QStringLiteral("activeTest"))->Checked());
    // The seeded questions all have their text and answers, so no message is prepared: one that
    // came up would mean the test was taken for incomplete.
    click(QStringLiteral("activeTest"));
    EXPECT_TRUE(tool(QStringLiteral("activeTest"))->Checked());
    EXPECT_TRUE(CurrentTest().TestingPermitted);
    EXPECT_TRUE(tool(QStringLiteral("saveTest"))->Enabled());
    click(QStringLiteral("activeTest"));
    EXPECT_FALSE(tool(QStringLiteral("activeTest"))->Checked());
}

TEST_P(EditorWindow, TheNoticeBoxFollowsItsSetting)
{
    openSeeded();
    // Prepared for newSurvey, which finds the change made by the next line and asks before it
    // drops the open test.
    prompts().answer(vb::vbNo, QStringLiteral("Do you want to save"));
    click(QStringLiteral("random"));
    click(QStringLiteral("newSurvey"));
    ASSERT_EQ(modals, QStringList{QStringLiteral("frmWarning")});
    EXPECT_EQ(CurrentTest().TestType, 1);
    // The hook closes the box that the command shows, so a second one is built to look at its text
    // and check box. The two words given here are put into the message.
    frmWarning box(QStringLiteral("Survey"), QStringLiteral("Class"));
    auto* lbl = box.findChild<QLabel*>(QStringLiteral("lblMsg"));
    EXPECT_EQ(lbl->text(), QStringLiteral("The Survey that you are creating will be saved in a Class. When prompted to save the Survey, "
                                          "select an existing Class or create a new one by clicking on the New Class button."));
    auto* chk = box.findChild<QCheckBox*>(QStringLiteral("chkLoadTipsAtStartup"));
    ASSERT_TRUE(chk->isChecked());
    chk->click();
    // Clearing the check box writes the setting at once, without the box being closed.
    EXPECT_EQ(vb::GetSetting(frmWarning::settingApp(), QStringLiteral("VLMessages"), QStringLiteral("createdClass")), QStringLiteral("0"));
    click(QStringLiteral("newTest"));
    // Still the one box from the survey: with the setting at "0" a new item is started without the
    // notice.
    EXPECT_EQ(modals.size(), 1);
    EXPECT_EQ(CurrentTest().TestType, 0);
}

TEST_P(EditorWindow, TheSplitterDropRules)
{
    openSeeded();
    win->resize(900, 1200);
    QCoreApplication::processEvents();
    // Splitter positions are in twips while Qt gives the height in pixels, so the height is
    // converted before it is compared.
    const int inner = platform::ui::PixelsToTwips(win->height());
    struct Case {
        double at;
        double expect;
    } cases[] = {{0.5, 0.5}, {0.9, 0.75}, {0.3, 0.3}, {0.01, 0.25}};
    // A drop is held between a quarter and three quarters of the height. At a height of 18000
    // twips, a drop at 16200 comes back to 13500 and one at 180 goes to 4500, while 9000 and 5400
    // stay.
    for (const Case& c : cases) {
        win->setSplitterTop(int(inner * c.at));
        win->splitterDropped();
        EXPECT_NEAR(win->splitterTop(), inner * c.expect, 30) << c.at;
        // The question box follows the splitter.
        EXPECT_NEAR(ctl().pRtbQuestionBottom() + platform::ui::PixelsToTwips(ctl().y()),
                    win->splitterTop() + platform::ui::PixelsToTwips(9) - 250, 40)
            << c.at;
    }
}

TEST_P(EditorWindow, BarEditToolsKeepTheirRules)
{
    openSeeded();
    grid()->setRow(1);
    key(grid(), Qt::Key_Return);
    auto* wrong = qobject_cast<QLineEdit*>(tool(QStringLiteral("txtWrongPoints"))->editWidget());
    auto* ref = qobject_cast<QLineEdit*>(tool(QStringLiteral("txtRef"))->editWidget());
    ASSERT_TRUE(wrong && ref);
    // Typed key by key, and a whole text at once (pasted).
    wrong->setFocus();
    wrong->selectAll();
    QTest::keyClicks(wrong, QStringLiteral("5"));
    // A minus sign is put in front of a value typed without one, and the cell of the row takes the
    // value with the sign.
    EXPECT_EQ(wrong->text(), QStringLiteral("-5"));
    EXPECT_EQ(grid()->TextMatrix(1, 52), QStringLiteral("-5"));
    // The sign comes first and the cut to six characters after it: "123456" becomes "-123456" and
    // then "-12345". Text that is no number becomes "0", and "-0" loses its sign.
    struct Case {
        const char* text;
        const char* shown;
    } cases[] = {{"5", "-5"}, {"-0", "0"}, {"abc", "0"}, {"-1234567", "-12345"}, {"123456", "-12345"}, {"-2.5", "-2.5"}};
    for (const Case& c : cases) {
        wrong->setText(QString::fromLatin1(c.text));
        // The signal is raised by hand so that the bar's rule runs once on the whole text, as
        // after pasting.
        Q_EMIT win->ActiveBar21->TextChange(tool(QStringLiteral("txtWrongPoints")));
        EXPECT_EQ(wrong->text(), QString::fromLatin1(c.shown)) << c.text;
    }
    auto* points = qobject_cast<QLineEdit*>(tool(QStringLiteral("txtQPoints"))->editWidget());
    // The same limit of six characters, but no sign is added here, so six digits remain of
    // "1234567".
    for (const Case& c : {Case{"abc", "0"}, Case{"1234567", "123456"}, Case{"7.5", "7.5"}}) {
        points->setText(QString::fromLatin1(c.text));
        Q_EMIT win->ActiveBar21->TextChange(tool(QStringLiteral("txtQPoints")));
        EXPECT_EQ(points->text(), QString::fromLatin1(c.shown)) << c.text;
    }
    // The last case, 7.5, is what the row keeps.
    EXPECT_EQ(grid()->TextMatrix(1, 3), QStringLiteral("7.5"));
    ref->setFocus();
    ref->setText(QString());
    // The reference is cut to 255 characters on its way to the row, so 300 typed characters lose
    // 45.
    ref->setText(QString(300, u'r'));
    Q_EMIT win->ActiveBar21->TextChange(tool(QStringLiteral("txtRef")));
    EXPECT_EQ(grid()->TextMatrix(1, 23), QString(255, u'r'));
    // The focus made the box the one the edit keys act on.
    EXPECT_EQ(ctl().lastControl.data(), ref);
    EXPECT_FALSE(tool(QStringLiteral("removeA"))->Enabled());
}

TEST_P(EditorWindow, CtrlCInTheQuestionBoxCopiesOnce)
{
    openSeeded();
    grid()->setRow(1);
    key(grid(), Qt::Key_Return);
    question()->setFocus();
    question()->selectAll();
    // Cleared before the spy is set up, so the emptying is not meant to count as one of its
    // changes.
    QApplication::clipboard()->clear();
    QSignalSpy changes(QApplication::clipboard(), &QClipboard::dataChanged);
    key(question(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Question 1"));
    // One key press may change the clipboard once at the most; a second change would mean that
    // both the box and the bar's Copy had acted on it.
    EXPECT_LE(changes.count(), 1);
    // The Edit menu's Copy (no Ctrl held) copies too.
    question()->setSelStart(0);
    question()->setSelLength(8);
    click(QStringLiteral("copy"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Question"));
}

TEST_P(EditorWindow, UndoOfTypingByCtrlZAndByTheEditMenu)
{
    openSeeded();
    grid()->setRow(1);
    key(grid(), Qt::Key_Return);
    question()->setFocus();
    // The new text must go to the end; typed at the start it would give another string than the
    // one expected.
    question()->moveCursor(QTextCursor::End);
    QTest::keyClicks(question(), QStringLiteral(" typed"));
    EXPECT_EQ(question()->Text(), QStringLiteral("Question 1 typed"));
    // One undo takes back the whole run of typed characters, not just the last of them.
    key(question(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(question()->Text(), QStringLiteral("Question 1"));
    QTest::keyClicks(question(), QStringLiteral("!"));
    ASSERT_TRUE(tool(QStringLiteral("undo"))->Enabled());
    click(QStringLiteral("undo"));
    EXPECT_EQ(question()->Text(), QStringLiteral("Question 1"));
}

TEST_P(EditorWindow, UndoOfAFormattingCommandByCtrlZAndByTheEditMenu)
{
    openSeeded();
    grid()->setRow(1);
    key(grid(), Qt::Key_Return);
    question()->setFocus();
    // Selects the word "Question". The same selection is set again before each look at the format,
    // because undo can move or drop it and the format is read from the selection.
    question()->setSelStart(0);
    question()->setSelLength(8);
    key(question(), Qt::Key_B, Qt::ControlModifier);
    ASSERT_EQ(question()->model()->SelBold(), QVariant(true));
    key(question(), Qt::Key_Z, Qt::ControlModifier);
    question()->setSelStart(0);
    question()->setSelLength(8);
    EXPECT_EQ(question()->model()->SelBold(), QVariant(false));
    click(QStringLiteral("miBold"));
    question()->setSelStart(0);
    question()->setSelLength(8);
    ASSERT_EQ(question()->model()->SelBold(), QVariant(true));
    click(QStringLiteral("undo"));
    question()->setSelStart(0);
    question()->setSelLength(8);
    EXPECT_EQ(question()->model()->SelBold(), QVariant(false));
    // A colour of the palette reaches the selection.
    click(QStringLiteral("miClrRed"));
    question()->setSelStart(0);
    question()->setSelLength(8);
    // The colour value has red in its lowest byte, the reverse of the usual RRGGBB order, so this
    // is red and not blue.
    EXPECT_EQ(question()->model()->SelColor(), QVariant(0x0000FF));
}

TEST_P(EditorWindow, EditKeysOnTheGridCopyPasteAndRemoveRows)
{
    openSeeded();
    grid()->setFocus();
    grid()->setRow(2);
    // Row and RowSel are the two ends of the selected range; setting both to 2 selects that one
    // row.
    grid()->setRowSel(2);
    // The edit keys act on the control that had the focus last, so copy and paste below work on
    // rows only if this is the grid.
    ASSERT_EQ(ctl().lastControl.data(), grid());
    key(grid(), Qt::Key_C, Qt::ControlModifier);
    key(grid(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(grid()->Rows(), 5);
    EXPECT_TRUE(tool(QStringLiteral("saveTest"))->Enabled());
    // Delete asks first; No keeps the rows.
    prompts().answer(vb::vbNo);
    key(grid(), Qt::Key_Delete);
    EXPECT_EQ(grid()->Rows(), 5);
    // The menu's Remove Question asks nothing.
    grid()->setRow(1);
    grid()->setRowSel(1);
    click(QStringLiteral("removeQuestion"));
    EXPECT_EQ(grid()->Rows(), 4);
}

TEST_P(EditorWindow, PrintingANeverStoredItemAsksToSaveFirst)
{
    openSeeded();
    // A stored, unchanged test goes straight to the preview. That gives the one entry which the
    // refused print below must not add to.
    click(QStringLiteral("previewQ"));
    EXPECT_EQ(previews, QStringList{QStringLiteral("Format Output")});
    click(QStringLiteral("newTest"));
    prompts().answer(vb::vbNo, QStringLiteral("needs to be saved in order to print all the current questions."));
    click(QStringLiteral("printQ"));
    EXPECT_EQ(previews.size(), 1);
}

TEST_P(EditorWindow, RecentEntriesOfTheOpenTestAndOfAGoneTest)
{
    seedTest();
    CurrentUser().ClearMRU();
    // The list is filled before the editor is opened. The open test is added first and the one to
    // be deleted second, so they become entries 1 and 2.
    CurrentUser().AddMRUTest(tst, cls, vldb());
    const int32_t other = addTest(QStringLiteral("Gone"), cls);
    CurrentUser().AddMRUTest(other, cls, vldb());
    ASSERT_TRUE(frmVL::editTest(tst, cls));
    win = frmVL::current();
    int32_t t = 0, c = 0;
    // Entry of the open test: nothing happens.
    ASSERT_TRUE(CurrentUser().GetMRUTestClassPair(1, t, c));
    ASSERT_EQ(t, tst);
    click(QStringLiteral("mnuList0"));
    EXPECT_TRUE(win && win->isVisible());
    // An entry whose test is gone is removed and the editor closes.
    exec(QStringLiteral("delete from tests_classes where tst_id = %1").arg(other));
    exec(QStringLiteral("delete from tests where tst_id = %1").arg(other));
    click(QStringLiteral("mnuList1"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Either outcome passes: the window deleted, so that win is null, or still there but hidden.
    EXPECT_FALSE(win && win->isVisible());
    EXPECT_EQ(CurrentUser().GetMRUCount(), 1);
}

TEST_P(EditorWindow, OpensFromTheMainWindowInItsPlaceAndGivesItBack)
{
    seedTest();
    exec(QStringLiteral("insert into classes (cl_code) values ('ARCHIVE')"));
    QPointer<frmTreeview> main = new frmTreeview;
    main->show();
    main->loadData();
    // Brought to the normal state first, so that the size set next is the one the window really
    // has when the editor takes it over.
    main->showNormal();
    main->setGeometry(40, 30, 1000, 700);
    QCoreApplication::processEvents();
    ASSERT_TRUE(frmVL::editTest(tst, cls));
    win = frmVL::current();
    EXPECT_TRUE(win->isVisible());
    EXPECT_FALSE(main->isVisible());
    // Sizes are compared and positions are not, although both were set.
    EXPECT_EQ(win->geometry().size(), QSize(1000, 700));
    // Moved meanwhile, the editor gives the main window its place.
    win->setGeometry(60, 50, 900, 650);
    // Nothing was changed, so exit asks nothing and the main window comes back in the size the
    // editor had last.
    click(QStringLiteral("exit"));
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(main->geometry().size(), QSize(900, 650));
    EXPECT_FALSE(win && win->isVisible());
    EXPECT_EQ(Session().curLock()->LockType(), 1);
    // The main window is shut down and deleted here, before TearDown puts the fixture's hooks back
    // and ends the database part.
    main->shutdown();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_P(EditorWindow, ALockThatCannotTurnBackStopsTheClose)
{
    openSeeded();
    // The logged-in user holds a lock elsewhere: the user lock cannot be taken.
    exec(QStringLiteral("insert into takers (ta_username, ta_usertype) values ('other', 2)"));
    const int32_t other = idOf(QStringLiteral("ta_id"), QStringLiteral("takers"), QStringLiteral("ta_username = 'other'"));
    exec(QStringLiteral("insert into locks (lk_ta_id, lk_tst_id, lk_action, lk_location) values (%1, 0, 1, 'ELSEWHERE')").arg(other));
    // Closing the editor goes back to a lock of the current user. With the id switched to a user
    // who already has a lock at another location, that lock is refused.
    CurrentUser().ID = other;
    prompts().answer(vb::vbOK, QStringLiteral("We should have been able to drop down to a simple user lock here.  This failure"));
    // The refusal keeps the editor open, so the user never ends up with the window gone and no
    // lock held.
    EXPECT_FALSE(win->close());
    EXPECT_TRUE(win->isVisible());
    // The real user and the user lock have to be back before TearDown closes the window.
    CurrentUser().ID = uid;
    ASSERT_TRUE(Session().curLock()->LockUser(uid));
}

TEST_P(EditorWindow, ToolsPerKindOfItem)
{
    openSeeded();
    for (const char* t : {"newQPAC", "newQFITB", "newQNUM", "previewKey", "printKey", "mnuNewSection", "print", "export"})
        EXPECT_TRUE(tool(QString::fromLatin1(t))->Enabled()) << t;
    EXPECT_EQ(caption(QStringLiteral("mnuTestProperties")), QStringLiteral("&Test Settings"));
    // Nothing has been changed, so the survey, and later the question bank, replace the open item
    // without a question about saving.
    click(QStringLiteral("newSurvey"));
    for (const char* t : {"newQPAC", "newQFITB", "newQNUM", "previewKey", "printKey", "mnuNewSection"})
        EXPECT_FALSE(tool(QString::fromLatin1(t))->Enabled()) << t;
    EXPECT_FALSE(tool(QStringLiteral("txtQPoints"))->Visible());
    EXPECT_FALSE(tool(QStringLiteral("testRescore"))->Visible());
    EXPECT_EQ(caption(QStringLiteral("mnuTestProperties")), QStringLiteral("Survey Se&ttings"));
    EXPECT_EQ(tool(QStringLiteral("activeTest"))->ToolTipText(), QStringLiteral("Permit Surveying"));
    click(QStringLiteral("newQBank"));
    for (const char* t : {"print", "printpreview", "export", "pagesetup"})
        EXPECT_FALSE(tool(QString::fromLatin1(t))->Enabled()) << t;
    EXPECT_FALSE(tool(QStringLiteral("activeTest"))->Visible());
    EXPECT_EQ(caption(QStringLiteral("mnuTestProperties")), QStringLiteral("Question Bank Se&ttings"));
    EXPECT_EQ(caption(QStringLiteral("tryTest")), QStringLiteral("&Try the Question Bank"));
}

TEST_P(EditorWindow, ProgressDisplayShowsTheBarAndGivesTheTextBack)
{
    openSeeded();
    Tool* text = tool(QStringLiteral("statusText"));
    Tool* bar = tool(QStringLiteral("statusPercent"));
    // The icon's state is noted and not assumed: startPercent() must turn it to the opposite and
    // endPercent() back to this value.
    const bool icon1 = tool(QStringLiteral("statusIcon1"))->Visible();
    win->startPercent();
    EXPECT_FALSE(text->Visible());
    EXPECT_TRUE(bar->Visible());
    EXPECT_NE(tool(QStringLiteral("statusIcon1"))->Visible(), icon1);
    // The text shows two decimals and the bar takes whole numbers: 42.456 gives "42.46%" and 42.
    // The caption is set although the text is hidden at that time.
    win->showPercent(42.456f);
    EXPECT_EQ(text->Caption(), QStringLiteral("42.46%"));
    EXPECT_EQ(win->ProgressBar1->value(), 42);
    win->endPercent();
    EXPECT_TRUE(text->Visible());
    EXPECT_TRUE(text->Caption().isEmpty());
    EXPECT_FALSE(bar->Visible());
    EXPECT_EQ(tool(QStringLiteral("statusIcon1"))->Visible(), icon1);
}

TEST_P(EditorWindow, ProgramsAndWebPages)
{
    openSeeded();
    // Unset programs leave their tools unavailable; the equation editor is looked for.
    EXPECT_FALSE(tool(QStringLiteral("Calculator"))->Enabled());
    EXPECT_FALSE(tool(QStringLiteral("Charmap"))->Enabled());
    prompts().answer(vb::vbOK, QStringLiteral("Unable to launch the equation editor plugin."));
    click(QStringLiteral("Equation Editor"));
    // The fixture's starter notes every attempt, even one that fails. An empty list shows that no
    // program was tried at all.
    EXPECT_TRUE(started.isEmpty());
    modRegistry::SetHKLMValue(modRegistry::SuiteKey(), QStringLiteral("WebSite"), QStringLiteral("https://vl.example.org/"),
                              modRegistry::REG_SZ);
    click(QStringLiteral("WEBVL"));
    click(QStringLiteral("helpSupport"));
    // The support page is the configured site address with the page's name added to it.
    EXPECT_EQ(urls, (QStringList{QStringLiteral("https://vl.example.org/"), QStringLiteral("https://vl.example.org/support.php")}));
    // Another scheme opens nothing.
    modRegistry::SetHKLMValue(modRegistry::SuiteKey(), QStringLiteral("WebSite"), QStringLiteral("file:///etc/passwd"), modRegistry::REG_SZ);
    click(QStringLiteral("WEBVL"));
    // Still the two pages from before, so the command looks at the scheme of the address each time
    // it runs and not once when the window opens.
    EXPECT_EQ(urls.size(), 2);
    // With the calculator set, a new window offers it and starts it by its path.
    modRegistry::SetHKLMValue(modRegistry::SuiteKey(), QStringLiteral("CalculatorProgram"), QStringLiteral("/usr/bin/true"),
                              modRegistry::REG_SZ);
    // The calculator setting is picked up when an editor window opens, so the old window has to
    // go. Closed hidden, it leaves the test's lock, hence LockUser() before the next editTest().
    win->hide();
    win->close();
    delete win.data();
    ASSERT_TRUE(Session().curLock()->LockUser(uid));
    ASSERT_TRUE(frmVL::editTest(tst, cls));
    win = frmVL::current();
    EXPECT_TRUE(tool(QStringLiteral("Calculator"))->Enabled());
    // Makes the fixture's starter report success; without it every start counts as failed.
    startResult = [](const QString&) { return true; };
    click(QStringLiteral("Calculator"));
    EXPECT_EQ(started, QStringList{QStringLiteral("/usr/bin/true")});
}

TEST_P(EditorWindow, TheGridsContextMenuAndFontSizeOnTheGrid)
{
    openSeeded();
    grid()->setFocus();
    // A right click on a row that is not the current question: Remove Question is
    // disabled while the menu is open, and enabled again afterwards.
    bool removeEnabled = true;
    // A reply with an empty name stands for a menu closed without a choice.
    platform::PromptReply none = platform::PopupMenuReply(QString());
    prompts().reply(platform::PromptRequest::PopupMenu, none);
    const QRect r = grid()->visualRect(grid()->model()->index(3, 2));
    QTest::mouseClick(grid()->viewport(), Qt::RightButton, {}, r.center());
    // The request keeps the state the items had while the menu was open. The tool itself cannot
    // show this, as it is enabled again by the time the click returns.
    const platform::PromptRequest& menu = prompts().shown().last();
    EXPECT_EQ(menu.text, QStringLiteral("mnuRC1"));
    for (const QVariant& v : menu.options.value(platform::PromptOption::Items).toList()) {
        const QVariantMap item = v.toMap();
        if (item.value(QStringLiteral("name")).toString() == QLatin1String("mnuRemoveQ"))
            removeEnabled = item.value(QStringLiteral("enabled")).toBool();
    }
    EXPECT_FALSE(removeEnabled);
    EXPECT_TRUE(tool(QStringLiteral("mnuRemoveQ"))->Enabled());
    // The font size combo changes nothing while the grid has the focus.
    const bool before = tool(QStringLiteral("saveTest"))->Enabled();
    Tool* size = win->ActiveBar21->Bands().Item(QStringLiteral("Format"))->Tools().Item(QStringLiteral("miFontSize"));
    // The choice is set and the signal raised by hand, which leaves the focus on the grid as the
    // rule needs; picking from the combo would move it.
    size->setCBListIndex(5);
    Q_EMIT win->ActiveBar21->ComboSelChange(tool(QStringLiteral("miFontSize")));
    EXPECT_EQ(tool(QStringLiteral("saveTest"))->Enabled(), before);
}

TEST_P(EditorWindow, InsertPictureGoesThroughTheClipboardIntoTheBox)
{
    openSeeded();
    grid()->setRow(1);
    key(grid(), Qt::Key_Return);
    question()->setFocus();
    QTemporaryDir dir;
    const QString png = dir.path() + QStringLiteral("/dot.png");
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(png));
    prompts().reply(platform::PromptRequest::OpenFile, platform::FileDialogReply({png}));
    click(QStringLiteral("miIPicture"));
    // The picture travels through the clipboard and stays there afterwards, so whatever the
    // clipboard held before is replaced.
    EXPECT_TRUE(QApplication::clipboard()->mimeData()->hasImage());
    EXPECT_TRUE(question()->TextRTF().contains(QStringLiteral("\\pict")));
    // A file that is not a picture leaves the box alone.
    const QString text = dir.path() + QStringLiteral("/note.txt");
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("no picture");
    // Closed before the command runs, so that the text is really in the file when it is read.
    f.close();
    prompts().reply(platform::PromptRequest::OpenFile, platform::FileDialogReply({text}));
    prompts().answer(vb::vbOK, QStringLiteral("No Picture selected!"));
    click(QStringLiteral("miIPicture"));
}

TEST_P(EditorWindow, ExportAsksToSaveChangesAndWritesTheExchangeFile)
{
    openSeeded();
    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/Several.mdb");
    // Unsaved changes: No ends the command before the file dialog.
    click(QStringLiteral("random"));
    prompts().answer(vb::vbNo, QStringLiteral("The test needs to be saved in order to export it."));
    click(QStringLiteral("expVLTest"));
    // No file dialog is prepared for this round; No has to end the command before one is asked
    // for.
    EXPECT_FALSE(QFile::exists(file));
    // Three prompts in the order the command shows them: save first, then the file name, then the
    // message with the chosen path.
    prompts().answer(vb::vbYes, QStringLiteral("The test needs to be saved in order to export it."));
    prompts().reply(platform::PromptRequest::SaveFile, platform::FileDialogReply({file}));
    prompts().answer(vb::vbOK, QStringLiteral("The Test has been exported to ") + file);
    click(QStringLiteral("expVLTest"));
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_FALSE(tool(QStringLiteral("saveTest"))->Enabled());
    // The save dialog asks before it replaces a file; its title and filter are the command's.
    const platform::PromptRequest* dialog = nullptr;
    // Runs through all prompts shown and keeps the last save dialog. The pointer refers into the
    // prompt list, so nothing may be prompted before it has been read.
    for (const platform::PromptRequest& r : prompts().shown())
        if (r.kind == platform::PromptRequest::SaveFile)
            dialog = &r;
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->title, QStringLiteral("Export File Name"));
    // The bit for asking before overwriting is tested alone, so other flags may be set with it.
    // The suggested name is the test's name without an extension.
    EXPECT_TRUE(dialog->options.value(platform::PromptOption::Flags).toInt() & 0x2);
    EXPECT_EQ(dialog->options.value(platform::PromptOption::FileName).toString(), QStringLiteral("Several"));
}

TEST_P(EditorWindow, QuestionsAndKeyShareOneTestNumber)
{
    openSeeded();
    QList<int16_t> numbers;
    // Replaces the fixture's own preview hook for this test; TearDown sets back the one saved
    // before either of them.
    frmTestPreview::modalShow() = [&](QDialog& d) {
        if (auto* p = qobject_cast<frmTestPreview*>(&d))
            numbers << p->getTestNumber();
    };
    click(QStringLiteral("previewQKey"));
    // One command opens two previews, the questions and the key. Both must carry the same number,
    // above 0, so that a printed key can be matched to its questions.
    ASSERT_EQ(numbers.size(), 2);
    EXPECT_EQ(numbers[0], numbers[1]);
    EXPECT_GT(numbers[0], 0);
}

// Runs each TEST_P above once for every engine in the list, so the SQL written in these tests has
// to be valid on all of them. A new TEST_P of this suite is taken in without a change here.
INSTANTIATE_TEST_SUITE_P(Engines, EditorWindow, VTS_ALL_DB_ENGINES);

} // namespace
