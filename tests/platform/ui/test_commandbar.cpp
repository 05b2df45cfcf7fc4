// The command bar: tools and bands, states through the bar and through one band,
// shortcuts, edit tools, popups through the prompt service and the client area.
#include "platform/ui/CommandBar.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ImageList.h"
#include "platform/VLError.h"
#include "tests/support/TestEnv.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QMenuBar>
#include <QToolBar>
#include <QSignalSpy>
#include <QTest>
#include <QProgressBar>
#include <QToolButton>
#include <QWidgetAction>
#include <gtest/gtest.h>

using namespace platform::ui;
using vts::test::prompts;

namespace {

// Stands in for a real window: it counts the close requests it gets and refuses them, so a test
// can send one and go on using the same window.
class Host : public QWidget {
public:
    int closes = 0;

protected:
    void closeEvent(QCloseEvent* e) override
    {
        ++closes;
        // A widget that ignores its close event stays open. Without this the accepted close would
        // hide the window in the middle of a test.
        e->ignore();
    }
};

// A small copy of the report window's bar: File menu, a toolbar and the grid popup.
struct Fixture {
    Host host;
    // Built on the host window and never deleted by the fixture.
    CommandBar* bar;
    Fixture()
    {
        host.resize(640, 480);
        bar = new CommandBar(&host, QStringLiteral("acbVlReports"));
        ToolCollection& t = bar->Tools();
        Tool* file = t.Add(1000, QStringLiteral("mnuFile"));
        file->setCaption(QStringLiteral("&File"));
        file->setCategory(QStringLiteral("Menus"));
        Tool* print = t.Add(1010, QStringLiteral("mniPrint"));
        print->setCaption(QStringLiteral("Print..."));
        Tool* preview = t.Add(1020, QStringLiteral("mniPreview"));
        preview->setCaption(QStringLiteral("Preview"));
        preview->setShortCut(QStringLiteral("Control+P"));
        // This name is used twice, here with ID 1030 and again with 1070. A lookup by name returns
        // the first, so the bands below, which are filled by name, get 1030 and the second one
        // stands in no band.
        t.Add(1030, QStringLiteral("mniSeparator"))->setControlType(Tool::ddTTSeparator);
        Tool* exit = t.Add(1100, QStringLiteral("mniExit"));
        exit->setCaption(QStringLiteral("Exit"));
        exit->setShortCut(QStringLiteral("Alt+F4"));
        t.Add(1070, QStringLiteral("mniSeparator"))->setControlType(Tool::ddTTSeparator);
        Tool* text = t.Add(2050, QStringLiteral("mniEditText"));
        text->setControlType(Tool::ddTTEdit);
        // Widths are set in twips, at 15 to the pixel: 1250 gives an edit box of 1250 / 15 = 83
        // whole pixels.
        text->setWidth(1250);
        Tool* combo = t.Add(7000, QStringLiteral("cboDate"));
        combo->setControlType(Tool::ddTTCombobox);
        combo->setWidth(1150);
        // The order fixes the list indexes the combo test relies on: All is 0, Today 1, This Week
        // 2 and Other 3.
        for (const char* s : {"All", "Today", "This Week", "Other"})
            combo->CBAddItem(QString::fromLatin1(s));
        combo->setText(QStringLiteral("All"));
        t.Add(13000, QStringLiteral("mniSummaryPreview"))->setCaption(QStringLiteral("Preview Summary"));
        t.Add(13010, QStringLiteral("mniDetailsPreview"))->setCaption(QStringLiteral("Preview Details"));

        Band* fileBand = bar->Bands().Add(QStringLiteral("mnuFile"));
        fileBand->setType(Band::ddBTPopup);
        // Inserting at the current count appends, so the band keeps the order of this list.
        for (const char* n : {"mniPrint", "mniPreview", "mniSeparator", "mniExit"})
            fileBand->Tools().Insert(fileBand->Tools().Count(), t.Item(QString::fromLatin1(n)));
        Band* menu = bar->Bands().Add(QStringLiteral("mnbVlReports"));
        // The link is a band name, not a pointer. Here the band already exists; another test sets
        // the name before its band is added.
        file->setSubBand(QStringLiteral("mnuFile"));
        menu->setCaption(QStringLiteral("VL Reports Menu"));
        menu->setType(Band::ddBTMenuBar);
        menu->setVisible(true);
        menu->Tools().Insert(0, file);
        Band* tb = bar->Bands().Add(QStringLiteral("tbrFunctions"));
        tb->setCaption(QStringLiteral("Functions"));
        tb->setType(Band::ddBTNormal);
        for (const char* n : {"mniPrint", "mniPreview", "mniSeparator", "mniEditText", "cboDate"})
            tb->Tools().Insert(tb->Tools().Count(), t.Item(QString::fromLatin1(n)));
        Band* pop = bar->Bands().Add(QStringLiteral("mnuPopUp"));
        pop->setType(Band::ddBTPopup);
        // Print stands in this popup as well as in the File menu and the toolbar, which gives the
        // state tests three placements of one tool to tell apart.
        for (const char* n : {"mniSummaryPreview", "mniSeparator", "mniDetailsPreview", "mniPrint"})
            pop->Tools().Insert(pop->Tools().Count(), t.Item(QString::fromLatin1(n)));
        bar->RecalcLayout();
    }
    // Needed by tests that send real keys or clicks, or that look at visibility and focus. Tests
    // that only trigger actions or read properties leave the window unshown.
    void show()
    {
        host.show();
        QApplication::setActiveWindow(&host);
        // A failed ASSERT returns from this method only. The calling test records the failure but
        // still runs its next lines.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host, vts::test::waitLimitMs()));
    }
    // Returns the action of the band's own placement, not that of the bar's tool, so a check made
    // with it sees what this one band shows. With repeated names it gives the first match in the
    // band.
    QAction* actionIn(const QString& band, const QString& tool)
    {
        return bar->Bands().Item(band)->Tools().Item(tool)->action();
    }
};

} // namespace

TEST(CommandBar, FindsTheFirstOfTwoToolsOfOneNameAndRaisesForAMissingOne)
{
    Fixture f;
    EXPECT_EQ(f.bar->Tools().Item(QStringLiteral("mniSeparator"))->ToolID(), 1030);
    // Both separators count although they share a name: a second Add with a known name makes a new
    // tool and does not replace the first.
    EXPECT_EQ(f.bar->Tools().Count(), 10);
    try {
        f.bar->Tools().Item(QStringLiteral("mniNoSuchTool"));
        // Reached only if Item returns normally. Without it a lookup that raised nothing would
        // pass unnoticed.
        FAIL() << "no error raised";
    } catch (const vb::VLError& e) {
        // The number is part of the contract, so a VLError with another number fails here too.
        EXPECT_EQ(e.Number(), 35601);
    }
    // Find is the quiet counterpart of Item: a missing name gives null instead of an error, so its
    // result has to be checked before use.
    EXPECT_EQ(f.bar->Tools().Find(QStringLiteral("mniNoSuchTool")), nullptr);
    // Each placement of the separator is a separator of its own.
    EXPECT_EQ(f.bar->Bands().Item(QStringLiteral("mnuPopUp"))->Tools().Count(), 4);
    EXPECT_TRUE(f.actionIn(QStringLiteral("mnuPopUp"), QStringLiteral("mniSeparator"))->isSeparator());
}

TEST(CommandBar, ReadsBackCaptionsCategoriesKindsAndWidths)
{
    Fixture f;
    Tool* file = f.bar->Tools().Item(QStringLiteral("mnuFile"));
    EXPECT_EQ(file->Caption(), QStringLiteral("&File"));
    EXPECT_EQ(file->Category(), QStringLiteral("Menus"));
    Tool* text = f.bar->Tools().Item(QStringLiteral("mniEditText"));
    EXPECT_EQ(text->ControlType(), Tool::ddTTEdit);
    EXPECT_EQ(text->Width(), 1250);
    // The edit box is read from the placement in the toolbar. It exists as soon as the tool is
    // placed; the window need not be shown.
    Tool* placed = f.bar->Bands().Item(QStringLiteral("tbrFunctions"))->Tools().Item(QStringLiteral("mniEditText"));
    ASSERT_NE(placed->editWidget(), nullptr);
    // Width reads back in twips as it was set, while the widget is measured in pixels. The integer
    // division gives 83, the fraction being dropped.
    EXPECT_EQ(placed->editWidget()->minimumWidth(), 1250 / 15);
    EXPECT_EQ(f.bar->Bands().Item(QStringLiteral("mnbVlReports"))->BandType(), Band::ddBTMenuBar);
}

TEST(CommandBar, StateSetThroughTheBarHoldsInEveryBandAndThroughOneBandInThatBandOnly)
{
    Fixture f;
    Tool* print = f.bar->Tools().Item(QStringLiteral("mniPrint"));
    // Written to the bar's tool, so it has to reach the placements in the three bands named in the
    // loop.
    print->setEnabled(false);
    for (const char* band : {"mnuFile", "tbrFunctions", "mnuPopUp"}) {
        EXPECT_FALSE(f.actionIn(QString::fromLatin1(band), QStringLiteral("mniPrint"))->isEnabled()) << band;
        // Checks the placement's own property as well as its action, since the two could drift
        // apart.
        EXPECT_FALSE(f.bar->Bands().Item(QString::fromLatin1(band))->Tools().Item(QStringLiteral("mniPrint"))->Enabled());
    }
    Band* pop = f.bar->Bands().Item(QStringLiteral("mnuPopUp"));
    // Written to one placement only. From here the popup's Print differs from the bar's in caption
    // and visibility, and the next checks make sure neither change travels up to the bar or across
    // to the File menu.
    pop->Tools().Item(QStringLiteral("mniPrint"))->setCaption(QStringLiteral("Print Summary..."));
    pop->Tools().Item(QStringLiteral("mniPrint"))->setVisible(false);
    EXPECT_EQ(print->Caption(), QStringLiteral("Print..."));
    EXPECT_TRUE(print->Visible());
    EXPECT_TRUE(f.actionIn(QStringLiteral("mnuFile"), QStringLiteral("mniPrint"))->isVisible());
    EXPECT_FALSE(f.actionIn(QStringLiteral("mnuPopUp"), QStringLiteral("mniPrint"))->isVisible());
    EXPECT_EQ(f.actionIn(QStringLiteral("mnuFile"), QStringLiteral("mniPrint"))->text(), QStringLiteral("Print..."));
    // The separator found by name in the popup is its first one; the others stay.
    pop->Tools().Item(QStringLiteral("mniSeparator"))->setVisible(false);
    EXPECT_TRUE(f.actionIn(QStringLiteral("mnuFile"), QStringLiteral("mniSeparator"))->isVisible());
    // A later state through the bar reaches the band again.
    print->setVisible(true);
    // The popup had hidden its own copy above. A band's own state therefore lasts only until the
    // same property is next set through the bar.
    EXPECT_TRUE(f.actionIn(QStringLiteral("mnuPopUp"), QStringLiteral("mniPrint"))->isVisible());
    print->setChecked(true);
    EXPECT_TRUE(f.actionIn(QStringLiteral("tbrFunctions"), QStringLiteral("mniPrint"))->isChecked());
}

TEST(CommandBar, ADropDownBandNamedAfterTheToolWasPlacedOpensAsItsMenu)
{
    Fixture f;
    QAction* title = f.actionIn(QStringLiteral("mnbVlReports"), QStringLiteral("mnuFile"));
    // Asserted rather than expected, because the comparison below would also hold if both sides
    // were null.
    ASSERT_NE(title->menu<QMenu*>(), nullptr);
    EXPECT_EQ(title->menu<QMenu*>(), f.bar->Bands().Item(QStringLiteral("mnuFile"))->menu());
    // A band added after the name was set is found too.
    Tool* more = f.bar->Tools().Add(1200, QStringLiteral("mnuMore"));
    more->setSubBand(QStringLiteral("mnuLater"));
    Tool* placed = f.bar->Bands().Item(QStringLiteral("tbrFunctions"))->Tools().Add(more);
    // The tool already names its band, but no band of that name exists yet, so the placement has
    // no menu. An unknown name is not an error.
    EXPECT_EQ(placed->action()->menu<QMenu*>(), nullptr);
    Band* later = f.bar->Bands().Add(QStringLiteral("mnuLater"));
    later->setType(Band::ddBTPopup);
    // The name is looked up again by the time the layout has been redone, and the placement made
    // earlier then gets the menu.
    f.bar->RecalcLayout();
    EXPECT_EQ(placed->action()->menu<QMenu*>(), later->menu());
}

TEST(CommandBar, ClicksReachToolClickWithTheBarsToolAndDisabledToolsStayQuiet)
{
    Fixture f;
    QSignalSpy spy(f.bar, &CommandBar::ToolClick);
    // Triggers the popup's placement, while the signal must carry the bar's tool. Handlers can so
    // compare pointers or names without knowing which band was clicked.
    f.actionIn(QStringLiteral("mnuPopUp"), QStringLiteral("mniPrint"))->trigger();
    ASSERT_EQ(spy.count(), 1);
    Tool* clicked = spy.at(0).at(0).value<Tool*>();
    EXPECT_EQ(clicked, f.bar->Tools().Item(QStringLiteral("mniPrint")));
    EXPECT_TRUE(clicked->IsMaster());
    f.bar->Tools().Item(QStringLiteral("mniPrint"))->setEnabled(false);
    // Disabling through the bar has reached this toolbar placement too, and Qt does not fire a
    // disabled action, so the count stays at 1.
    f.actionIn(QStringLiteral("tbrFunctions"), QStringLiteral("mniPrint"))->trigger();
    EXPECT_EQ(spy.count(), 1);
}

// A band that enables its own copy of a tool the bar has disabled gets clicks from it;
// the other bands' copies stay quiet.
TEST(CommandBar, ABandsEnabledCopyOfADisabledToolClicks)
{
    Fixture f;
    f.show();
    QSignalSpy spy(f.bar, &CommandBar::ToolClick);
    Tool* print = f.bar->Tools().Item(QStringLiteral("mniPrint"));
    print->setEnabled(false);
    Band* tb = f.bar->Bands().Item(QStringLiteral("tbrFunctions"));
    // The order matters: the bar's setting comes first and the band's second. The other way round,
    // the bar's write would disable this copy again.
    tb->Tools().Item(QStringLiteral("mniPrint"))->setEnabled(true);
    EXPECT_FALSE(print->Enabled());
    QAction* shown = f.actionIn(QStringLiteral("tbrFunctions"), QStringLiteral("mniPrint"));
    EXPECT_TRUE(shown->isEnabled());
    // The toolbar makes the button for the action itself, so it has to be asked for it. A mouse
    // click on the button also tests that the button is enabled, which triggering the action alone
    // would not.
    auto* button = qobject_cast<QToolButton*>(static_cast<QToolBar*>(tb->widget())->widgetForAction(shown));
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(spy.count(), 1);
    // The signal carries the bar's tool although that tool still reads as disabled, so a handler
    // can't take its Enabled state as a sign of where the click came from.
    EXPECT_EQ(spy.at(0).at(0).value<Tool*>(), print);
    // The popup's copy follows the bar and stays quiet.
    f.actionIn(QStringLiteral("mnuPopUp"), QStringLiteral("mniPrint"))->trigger();
    // The reply is queued before the popup is opened, since PopupMenu asks the prompt service and
    // acts on the answer before it returns. Choosing a disabled entry must not count as a click.
    prompts().reply(platform::PromptRequest::PopupMenu, platform::PopupMenuReply(QStringLiteral("mniPrint")));
    f.bar->Bands().Item(QStringLiteral("mnuPopUp"))->PopupMenu();
    EXPECT_EQ(spy.count(), 1);
    // The band's copy answers through the popup path too once that band enables it.
    f.bar->Bands().Item(QStringLiteral("mnuPopUp"))->Tools().Item(QStringLiteral("mniPrint"))->setEnabled(true);
    prompts().reply(platform::PromptRequest::PopupMenu, platform::PopupMenuReply(QStringLiteral("mniPrint")));
    f.bar->Bands().Item(QStringLiteral("mnuPopUp"))->PopupMenu();
    // One click came from the toolbar button and one from the popup after its copy was enabled.
    // The two tries in between added nothing.
    EXPECT_EQ(spy.count(), 2);
}

// A drop-down button clicks like a button and opens its band from its arrow; a plain
// button with a band opens the band when pressed.
TEST(CommandBar, ADropDownButtonClicksAndOpensItsBandFromItsArrow)
{
    Fixture f;
    Band* formats = f.bar->Bands().Add(QStringLiteral("mnuExport"));
    formats->setType(Band::ddBTPopup);
    // The band is filled before tools refer to it, and both new tools below name the same band, so
    // they share one menu.
    formats->Tools().Add(f.bar->Tools().Item(QStringLiteral("mniSummaryPreview")));
    Tool* exportTool = f.bar->Tools().Add(3000, QStringLiteral("mniExport"));
    exportTool->setCaption(QStringLiteral("Export"));
    exportTool->setControlType(Tool::ddTTDropDown);
    exportTool->setSubBand(QStringLiteral("mnuExport"));
    Tool* plain = f.bar->Tools().Add(3010, QStringLiteral("mniPlain"));
    plain->setCaption(QStringLiteral("Plain"));
    plain->setSubBand(QStringLiteral("mnuExport"));
    Band* tb = f.bar->Bands().Item(QStringLiteral("tbrFunctions"));
    tb->Tools().Add(exportTool);
    tb->Tools().Add(plain);
    f.bar->RecalcLayout();
    f.show();
    auto* toolbar = static_cast<QToolBar*>(tb->widget());
    auto* dropDown = qobject_cast<QToolButton*>(toolbar->widgetForAction(f.actionIn(QStringLiteral("tbrFunctions"), QStringLiteral("mniExport"))));
    auto* withMenu = qobject_cast<QToolButton*>(toolbar->widgetForAction(f.actionIn(QStringLiteral("tbrFunctions"), QStringLiteral("mniPlain"))));
    ASSERT_NE(dropDown, nullptr);
    ASSERT_NE(withMenu, nullptr);
    // MenuButtonPopup splits the button: the face clicks and the arrow opens the menu. With
    // InstantPopup, checked next, a press anywhere opens the menu. The control type alone makes
    // the difference here, as both tools have the same band.
    EXPECT_EQ(dropDown->popupMode(), QToolButton::MenuButtonPopup);
    EXPECT_EQ(withMenu->popupMode(), QToolButton::InstantPopup);
    EXPECT_EQ(dropDown->defaultAction()->menu<QMenu*>(), formats->menu());
    QSignalSpy spy(f.bar, &CommandBar::ToolClick);
    // Clicks the face, not the arrow, so the result must be one ToolClick and no open menu.
    dropDown->click();
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).value<Tool*>(), exportTool);
}

TEST(CommandBar, AShortcutOnAToolInTwoBandsFiresOnceAlsoWithTheBandHidden)
{
    Fixture f;
    f.show();
    QSignalSpy spy(f.bar, &CommandBar::ToolClick);
    // The key goes to the window, not to a band. Preview stands in the File menu and in the
    // toolbar, and Qt treats a shortcut held by two active actions as ambiguous and triggers
    // neither, so a count of 1 shows that a single owner holds it.
    QTest::keyClick(&f.host, Qt::Key_P, Qt::ControlModifier);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).value<Tool*>()->Name(), QStringLiteral("mniPreview"));
    f.bar->Bands().Item(QStringLiteral("tbrFunctions"))->setVisible(false);
    f.bar->RecalcLayout();
    QTest::keyClick(&f.host, Qt::Key_P, Qt::ControlModifier);
    // Hiding the toolbar must not take the shortcut away, which it would if the toolbar's action
    // held the key.
    EXPECT_EQ(spy.count(), 2);
    // The menu shows the key.
    EXPECT_EQ(f.actionIn(QStringLiteral("mnuFile"), QStringLiteral("mniPreview"))->text(), QStringLiteral("Preview\tCtrl+P"));
    // The key is written into the menu text after a tab, and the action has no shortcut of its
    // own. Giving it one would add a second owner for Ctrl+P.
    EXPECT_TRUE(f.actionIn(QStringLiteral("mnuFile"), QStringLiteral("mniPreview"))->shortcut().isEmpty());
    // The caption reads back as set.
    EXPECT_EQ(f.bar->Tools().Item(QStringLiteral("mniPreview"))->Caption(), QStringLiteral("Preview"));
    // A shortcut stays with the bar's tool when a toolbar button has the focus.
    QWidget* button = f.bar->Bands().Item(QStringLiteral("tbrFunctions"))->widget()->findChild<QToolButton*>();
    ASSERT_NE(button, nullptr);
    button->setFocus();
    QTest::keyClick(&f.host, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(spy.count(), 3);
}

TEST(CommandBar, AltF4ReachesTheWindowsCloseEvent)
{
    Fixture f;
    f.show();
    QSignalSpy spy(f.bar, &CommandBar::ToolClick);
    QTest::keyClick(&f.host, Qt::Key_F4, Qt::AltModifier);
    // The Exit tool is registered with Alt+F4, yet the key must end in the window's close event.
    // Host refuses the close, so the window is still there to be checked.
    EXPECT_EQ(f.host.closes, 1);
    // A ToolClick as well would make the program handle one key press twice.
    EXPECT_EQ(spy.count(), 0);
}

TEST(CommandBar, ShortcutTextsMapToQtsForm)
{
    // Pairs of the text a tool is given and the text Qt uses. Control becomes Ctrl, Delete becomes
    // Del and Insert becomes Ins; Shift+F5, Alt+F4 and F1 pass through unchanged.
    const struct { const char* in; const char* out; } cases[] = {
        {"Control+P", "Ctrl+P"}, {"Shift+F5", "Shift+F5"}, {"Alt+F4", "Alt+F4"}, {"F1", "F1"},
        {"Control+Shift+Delete", "Ctrl+Shift+Del"}, {"Control+Insert", "Ctrl+Ins"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShortcutTextToQt(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
        // Checks that Qt can parse the result. A text Qt does not know would give an empty key
        // sequence, and the shortcut would silently do nothing.
        EXPECT_FALSE(QKeySequence(ShortcutTextToQt(QString::fromLatin1(c.in))).isEmpty()) << c.in;
    }
}

TEST(CommandBar, EditToolsReportKeysTextAndComboChoices)
{
    Fixture f;
    Tool* placed = f.bar->Bands().Item(QStringLiteral("tbrFunctions"))->Tools().Item(QStringLiteral("mniEditText"));
    auto* edit = qobject_cast<QLineEdit*>(placed->editWidget());
    ASSERT_NE(edit, nullptr);
    QSignalSpy keys(f.bar, &CommandBar::KeyDown);
    QSignalSpy texts(f.bar, &CommandBar::TextChange);
    QTest::keyClicks(edit, QStringLiteral("ab"));
    QTest::keyClick(edit, Qt::Key_Return);
    // Two letters and Return make three key reports. Return changes no text, so the text spy below
    // stops at 2.
    ASSERT_EQ(keys.count(), 3);
    // A lower-case a was typed, but the code is 65, the capital letter: KeyDown reports the key
    // and not the character. Return comes as 13 in the same way.
    EXPECT_EQ(keys.at(0).at(1).toInt(), 65);
    EXPECT_EQ(keys.at(2).at(1).toInt(), 13);
    EXPECT_EQ(texts.count(), 2);
    EXPECT_EQ(f.bar->Tools().Item(QStringLiteral("mniEditText"))->Text(), QStringLiteral("ab"));
    // A handler may swallow the key.
    QObject::connect(f.bar, &CommandBar::KeyDown, f.bar, [&](Tool*, int code, int) {
        // The code is again that of the key, so 'X' matches with or without Shift. CancelKey is
        // called while the signal is being handled, which is before the edit box gets the key.
        if (code == 'X')
            f.bar->CancelKey();
    });
    QTest::keyClick(edit, Qt::Key_X, Qt::ShiftModifier);
    // The box still holds the earlier text, so the cancelled key never reached it.
    EXPECT_EQ(edit->text(), QStringLiteral("ab"));
    // Text set in code shows in the box and raises no change.
    f.bar->Tools().Item(QStringLiteral("mniEditText"))->setText(QStringLiteral("find me"));
    EXPECT_EQ(edit->text(), QStringLiteral("find me"));
    // Still the two changes typed by hand: neither the cancelled key nor setText added one. A
    // handler can therefore set the text without calling itself again.
    EXPECT_EQ(texts.count(), 2);

    Tool* cbo = f.bar->Tools().Item(QStringLiteral("cboDate"));
    auto* combo = qobject_cast<QComboBox*>(f.bar->Bands().Item(QStringLiteral("tbrFunctions"))->Tools().Item(QStringLiteral("cboDate"))->editWidget());
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 4);
    EXPECT_EQ(combo->currentText(), QStringLiteral("All"));
    QSignalSpy sel(f.bar, &CommandBar::ComboSelChange);
    cbo->setText(QStringLiteral("Other"));
    EXPECT_EQ(combo->currentText(), QStringLiteral("Other"));
    // Setting the text of a listed item also moves the index. Other is the fourth item, hence 3,
    // and no ComboSelChange is raised for a change made in code.
    EXPECT_EQ(cbo->CBListIndex(), 3);
    EXPECT_EQ(sel.count(), 0);
    // Emitting the signal does not move the combo's own selection, so the new text and index below
    // must come from the position 1 passed here, which is Today.
    Q_EMIT combo->activated(1);   // the user's choice
    ASSERT_EQ(sel.count(), 1);
    EXPECT_EQ(cbo->Text(), QStringLiteral("Today"));
    EXPECT_EQ(cbo->CBListIndex(), 1);
    cbo->CBClear();
    // Clearing through the bar's tool has to empty the shown combo as well as the tool's own list.
    EXPECT_EQ(combo->count(), 0);
    EXPECT_EQ(cbo->CBListCount(), 0);
}

TEST(CommandBar, ABandShownAsPopupGoesThroughThePromptService)
{
    Fixture f;
    QSignalSpy spy(f.bar, &CommandBar::ToolClick);
    Band* pop = f.bar->Bands().Item(QStringLiteral("mnuPopUp"));
    // The reply names the chosen tool. It has to be queued first, because the popup call finishes,
    // click included, before the next line runs.
    prompts().reply(platform::PromptRequest::PopupMenu, platform::PopupMenuReply(QStringLiteral("mniDetailsPreview")));
    pop->PopupMenu();
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).value<Tool*>()->Name(), QStringLiteral("mniDetailsPreview"));
    // The last recorded request shows what the popup offered. Its entries are maps in band order,
    // with the separator counted, which makes four.
    const QVariantList items = prompts().shown().last().options.value(QStringLiteral("items")).toList();
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0].toMap().value(QStringLiteral("caption")).toString(), QStringLiteral("Preview Summary"));
    EXPECT_TRUE(items[1].toMap().value(QStringLiteral("separator")).toBool());
    // A hidden entry cannot be chosen; nothing chosen is no click.
    pop->Tools().Item(QStringLiteral("mniDetailsPreview"))->setVisible(false);
    prompts().reply(platform::PromptRequest::PopupMenu, platform::PopupMenuReply(QStringLiteral("mniDetailsPreview")));
    pop->PopupMenu();
    // An empty name stands for a popup closed without a choice.
    prompts().reply(platform::PromptRequest::PopupMenu, platform::PopupMenuReply(QString()));
    pop->PopupMenu();
    // Only the first of the three popups led to a click.
    EXPECT_EQ(spy.count(), 1);
}

TEST(CommandBar, AToolbarsCloseButtonHidesItAndRaisesBandClose)
{
    Fixture f;
    f.show();
    QSignalSpy closed(f.bar, &CommandBar::BandClose);
    // Taken with the toolbar still docked at the top, to compare with the value after it is
    // closed.
    const int topBefore = f.bar->ClientAreaTop();
    // The close button is found by its object name, the band's name followed by _close. Renaming
    // either breaks this lookup.
    auto* button = f.bar->findChild<QToolButton*>(QStringLiteral("tbrFunctions_close"));
    ASSERT_NE(button, nullptr);
    button->click();
    ASSERT_EQ(closed.count(), 1);
    EXPECT_EQ(closed.at(0).at(0).value<Band*>()->Name(), QStringLiteral("tbrFunctions"));
    EXPECT_FALSE(f.bar->Bands().Item(QStringLiteral("tbrFunctions"))->Visible());
    // The test does not call RecalcLayout, so closing the band has to give its space back by
    // itself.
    EXPECT_LT(f.bar->ClientAreaTop(), topBefore);
}

TEST(CommandBar, ReportsTheClientAreaAndItsResize)
{
    Fixture f;
    f.show();
    EXPECT_GT(f.bar->ClientAreaTop(), 0);
    EXPECT_EQ(f.bar->ClientAreaLeft(), 0);
    // The bar reports in twips: a window 640 pixels wide gives 640 * 15 = 9600.
    EXPECT_EQ(f.bar->Width(), 640 * 15);
    EXPECT_EQ(f.bar->ClientAreaWidth(), 640 * 15);
    // With nothing docked at the bottom, top and height together fill the window: 480 * 15 = 7200.
    EXPECT_EQ(f.bar->ClientAreaTop() + f.bar->ClientAreaHeight(), 480 * 15);
    QSignalSpy resized(f.bar, &CommandBar::Resize);
    f.host.resize(800, 500);
    // At least one, not exactly one, as a single resize may lead to several layouts. The last
    // report is the one that must be right.
    ASSERT_GE(resized.count(), 1);
    // The third argument is the width in twips, here 800 * 15 = 12000.
    EXPECT_EQ(resized.last().at(2).toInt(), 800 * 15);
    // A status band docks at the bottom and takes its height off the client area.
    Band* status = f.bar->Bands().Add(QStringLiteral("bandStatus"));
    status->setDockingArea(Band::ddDABottom);
    Tool* st = f.bar->Tools().Add(50, QStringLiteral("statusText"));
    st->setControlType(Tool::ddTTLabel);
    st->setCaption(QStringLiteral("Ready"));
    status->Tools().Add(st);
    f.bar->RecalcLayout();
    // The window is 500 pixels high by now, or 7500 twips. The client area must end above that,
    // since the status band takes the rest.
    EXPECT_LT(f.bar->ClientAreaTop() + f.bar->ClientAreaHeight(), 500 * 15);
}

TEST(CommandBar, PicturesComeFromAnImageListByPositionAndHolderToolsCarryAControl)
{
    Fixture f;
    ImageList images;
    // Positions in the list start at 1, so this fills 1 to 25. Only the sixth picture gets a key.
    for (int i = 1; i <= 25; ++i) {
        QPixmap pm(16, 16);
        pm.fill(QColor(i * 10, 0, 0));
        images.Add(i == 6 ? QStringLiteral("_REPORTS") : QString(), pm);
    }
    Tool* print = f.bar->Tools().Item(QStringLiteral("mniPrint"));
    print->setPictureFromList(0, images, 1);
    EXPECT_FALSE(f.actionIn(QStringLiteral("tbrFunctions"), QStringLiteral("mniPrint"))->icon().isNull());
    // One past the last of the 25 pictures raises an error instead of leaving an empty icon.
    EXPECT_THROW(print->setPictureFromList(0, images, 26), vb::VLError);

    Tool* holder = f.bar->Tools().Add(7020, QStringLiteral("objDateFrom"));
    holder->setControlType(Tool::ddTTForm);
    auto* picker = new QLineEdit(&f.host);
    picker->setObjectName(QStringLiteral("dtpFromDate"));
    // The control is set before the holder stands in a band. Placing the holder then moves the
    // control into the bar, as the two checks below show.
    holder->setCustom(picker);
    f.bar->Bands().Item(QStringLiteral("tbrFunctions"))->Tools().Add(holder);
    EXPECT_EQ(f.bar->findChild<QLineEdit*>(QStringLiteral("dtpFromDate")), picker);
    // The control's parent is a widget named after the tool, which is how other code can find the
    // holder.
    EXPECT_EQ(picker->parentWidget()->objectName(), QStringLiteral("objDateFrom"));
    // Clearing the bar gives the control back to the window.
    f.bar->ClearAll();
    // ClearAll removes the bar's tools and bands, so no Tool or Band pointer taken before it is
    // used from here on.
    EXPECT_EQ(f.bar->Tools().Count(), 0);
    EXPECT_EQ(f.bar->Bands().Count(), 0);
    // The control was made by the window and has to outlive the bar's contents. A control deleted
    // with its holder would not be found here.
    EXPECT_EQ(f.host.findChild<QLineEdit*>(QStringLiteral("dtpFromDate")), picker);
    // The bar is built again at the next load: its shortcuts work once more, and once.
    Tool* again = f.bar->Tools().Add(1020, QStringLiteral("mniPreview"));
    again->setShortCut(QStringLiteral("Control+P"));
    Band* menu = f.bar->Bands().Add(QStringLiteral("mnuFile"));
    menu->setType(Band::ddBTPopup);
    menu->Tools().Add(again);
    f.bar->RecalcLayout();
    f.show();
    QSignalSpy spy(f.bar, &CommandBar::ToolClick);
    QTest::keyClick(&f.host, Qt::Key_P, Qt::ControlModifier);
    // A shortcut left over from the first build would compete with the new one for Ctrl+P, and the
    // count would not be 1.
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).value<Tool*>(), again);
}

TEST(CommandBar, CheckToolsToggleTheirMarkWhenClicked)
{
    Fixture f;
    Tool* t = f.bar->Tools().Add(900, QStringLiteral("activeTest"));
    t->setControlType(Tool::ddTTCheck);
    Tool* placed = f.bar->Bands().Item(QStringLiteral("tbrFunctions"))->Tools().Add(t);
    // One trigger has to change the mark on both sides, the bar's tool and the placement, as the
    // next two lines check.
    placed->action()->trigger();
    EXPECT_TRUE(t->Checked());
    EXPECT_TRUE(placed->action()->isChecked());
    // An ordinary button keeps its mark until the program sets it.
    f.actionIn(QStringLiteral("mnuFile"), QStringLiteral("mniPrint"))->trigger();
    // The mark is stored by the bar's tool, so it is read there and on the action. A click on a
    // plain button reports ToolClick and changes neither.
    EXPECT_FALSE(f.bar->Tools().Item(QStringLiteral("mniPrint"))->Checked());
    EXPECT_FALSE(f.actionIn(QStringLiteral("mnuFile"), QStringLiteral("mniPrint"))->isChecked());
}

TEST(CommandBar, NestedSubmenusChildBandsAndToolsInNoBand)
{
    Fixture f;
    ToolCollection& t = f.bar->Tools();
    // File > New > Test: a drop-down inside a popup.
    Tool* newMenu = t.Add(3000, QStringLiteral("mnuNew"));
    newMenu->setCaption(QStringLiteral("New"));
    newMenu->setSubBand(QStringLiteral("mnuNewBand"));
    t.Add(3010, QStringLiteral("newTest"))->setCaption(QStringLiteral("&Test"));
    Band* newBand = f.bar->Bands().Add(QStringLiteral("mnuNewBand"));
    newBand->setType(Band::ddBTPopup);
    newBand->Tools().Add(t.Item(QStringLiteral("newTest")));
    Band* file = f.bar->Bands().Item(QStringLiteral("mnuFile"));
    // Insert returns the new placement, not the tool passed in. Position 0 puts it ahead of Print,
    // which the check on the first item and the popup request below depend on.
    Tool* placed = file->Tools().Insert(0, newMenu);
    EXPECT_EQ(placed->action()->menu<QMenu*>(), newBand->menu());
    EXPECT_EQ(file->Tools().Item(0), placed);
    // The popup request lists the submenu's entries, and a choice there is a click.
    QSignalSpy spy(f.bar, &CommandBar::ToolClick);
    // The chosen tool lies one level down, in the submenu, yet the reply names it just like an
    // entry of the popup itself.
    prompts().reply(platform::PromptRequest::PopupMenu, platform::PopupMenuReply(QStringLiteral("newTest")));
    file->PopupMenu();
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).value<Tool*>()->Name(), QStringLiteral("newTest"));
    // Reading position 0 with value gives an empty result when the list is empty, so a missing
    // entry fails the size check below instead of crashing.
    const QVariantMap first = prompts().shown().last().options.value(QStringLiteral("items")).toList().value(0).toMap();
    EXPECT_EQ(first.value(QStringLiteral("items")).toList().size(), 1);

    // A toolbar made of child bands.
    Band* vl = f.bar->Bands().Add(QStringLiteral("bandVL"));
    Band* question = vl->ChildBands().Add(QStringLiteral("Question"));
    Tool* points = t.Add(4000, QStringLiteral("txtQPoints"));
    points->setControlType(Tool::ddTTEdit);
    question->Tools().Add(points);
    // A child band is added through its parent but is found from the bar's own collection too, so
    // band names have to be told apart across both levels.
    EXPECT_EQ(f.bar->Bands().Find(QStringLiteral("Question")), question);
    EXPECT_EQ(question->ParentBand(), vl);
    ASSERT_NE(question->widget(), nullptr);
    EXPECT_TRUE(vl->widget()->isAncestorOf(question->widget()));
    // Shown only now, because a widget does not count as visible until the window above it is.
    f.show();
    EXPECT_TRUE(question->widget()->isVisible());
    question->setVisible(false);
    // Hiding a child band takes effect at once, with no layout call from the test.
    EXPECT_FALSE(question->widget()->isVisible());

    // A tool that stands in no band keeps its states.
    Tool* special = t.Add(5000, QStringLiteral("printSpecial"));
    special->setEnabled(false);
    EXPECT_FALSE(t.Item(QStringLiteral("printSpecial"))->Enabled());
}

TEST(CommandBar, EditableCombosTakeAnyTextAndReportFocus)
{
    Fixture f;
    Tool* font = f.bar->Tools().Add(6000, QStringLiteral("miFont"));
    font->setControlType(Tool::ddTTCombobox);
    // Without this the text set below, which is not in the list, would have no item to select.
    font->setCBEditable(true);
    font->CBAddItem(QStringLiteral("Arial"));
    Tool* placed = f.bar->Bands().Item(QStringLiteral("tbrFunctions"))->Tools().Add(font);
    font->setText(QStringLiteral("Times New Roman"));
    auto* combo = qobject_cast<QComboBox*>(placed->editWidget());
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->currentText(), QStringLiteral("Times New Roman"));
    // The text was set on the bar's tool and is read from the placement, so the value has to
    // travel down as well as into the widget.
    EXPECT_EQ(placed->Text(), QStringLiteral("Times New Roman"));
    f.show();
    QSignalSpy focus(f.bar, &CommandBar::ToolGotFocus);
    combo->setFocus();
    // Lets pending focus events arrive before they are counted.
    QApplication::processEvents();
    ASSERT_GE(focus.count(), 1);
    EXPECT_EQ(focus.at(0).at(0).value<Tool*>()->Name(), QStringLiteral("miFont"));
}

TEST(CommandBar, ToolbarsWrapToNewRowsWhenTheWindowIsNarrowOrTheyAskForALineOfTheirOwn)
{
    Fixture f;
    Band* second = f.bar->Bands().Add(QStringLiteral("tbrDate"));
    // The same tool already stands in tbrFunctions, so this second toolbar gets a placement and a
    // combo of its own.
    second->Tools().Add(f.bar->Tools().Item(QStringLiteral("cboDate")));
    f.host.resize(1200, 400);
    f.bar->RecalcLayout();
    // The window is not shown in this test, so each resize is followed by an explicit RecalcLayout
    // before the height is read.
    const int wide = f.bar->ClientAreaTop();
    f.host.resize(150, 400);
    f.bar->RecalcLayout();
    const int narrow = f.bar->ClientAreaTop();
    // At 150 pixels the two toolbars no longer fit side by side and the second moves to a new row,
    // which pushes the client area down.
    EXPECT_GT(narrow, wide);
    f.host.resize(1200, 400);
    // On the wide window the toolbars would fit in one row again. Different DockLine values, 1
    // here and 0 for the other, force two rows all the same.
    second->setAppearance(QStringLiteral("DockLine"), 1);
    f.bar->Bands().Item(QStringLiteral("tbrFunctions"))->setAppearance(QStringLiteral("DockLine"), 0);
    f.bar->RecalcLayout();
    // Two rows asked for on a wide window take exactly the height of two rows forced by a narrow
    // one.
    EXPECT_EQ(f.bar->ClientAreaTop(), narrow);
    EXPECT_EQ(second->Appearance(QStringLiteral("DockLine")).toInt(), 1);
}

TEST(CommandBar, TheUserDocksAToolbarAtTheBottomThroughItsContextMenu)
{
    Fixture f;
    f.show();
    QSignalSpy moved(f.bar, &CommandBar::BandMove);
    Band* tb = f.bar->Bands().Item(QStringLiteral("tbrFunctions"));
    const int topBefore = f.bar->ClientAreaTop();
    // The context menu goes through the prompt service as well, so its answer is queued before the
    // signal that opens it is emitted.
    prompts().reply(platform::PromptRequest::PopupMenu, platform::PopupMenuReply(QStringLiteral("dockBottom")));
    Q_EMIT tb->widget()->customContextMenuRequested(QPoint(2, 2));
    ASSERT_EQ(moved.count(), 1);
    EXPECT_EQ(tb->DockingArea(), Band::ddDABottom);
    // The toolbar leaves the top, so the client area starts higher. At the bottom it now ends
    // short of the window's 480 * 15 = 7200 twips.
    EXPECT_LT(f.bar->ClientAreaTop(), topBefore);
    EXPECT_LT(f.bar->ClientAreaTop() + f.bar->ClientAreaHeight(), 480 * 15);
    // A checked tool shows its second picture.
    Tool* print = f.bar->Tools().Item(QStringLiteral("mniPrint"));
    QPixmap a(16, 16), b(16, 16);
    a.fill(Qt::red);
    b.fill(Qt::green);
    print->setPicture(0, QIcon(a));
    // Picture 0 is the normal one and picture 1 the one for the checked state. Two plain colours
    // let one pixel tell which is shown.
    print->setPicture(1, QIcon(b));
    print->setChecked(true);
    QAction* act = tb->Tools().Item(QStringLiteral("mniPrint"))->action();
    EXPECT_EQ(act->icon().pixmap(16, 16).toImage().pixelColor(4, 4), QColor(Qt::green));
    print->setChecked(false);
    // Clearing the mark has to bring the first picture back, so the checked one must not overwrite
    // it.
    EXPECT_EQ(act->icon().pixmap(16, 16).toImage().pixelColor(4, 4), QColor(Qt::red));
}

TEST(CommandBar, TheProgressDisplayOfTheStatusBandReadsTheLabelsShownWidth)
{
    Fixture f;
    Band* status = f.bar->Bands().Add(QStringLiteral("bandStatus"));
    status->setDockingArea(Band::ddDABottom);
    Tool* text = f.bar->Tools().Add(60, QStringLiteral("statusText"));
    text->setControlType(Tool::ddTTLabel);
    text->setCaption(QStringLiteral("Loading the questions of the test"));
    Tool* percent = f.bar->Tools().Add(61, QStringLiteral("statusPercent"));
    percent->setControlType(Tool::ddTTForm);
    status->Tools().Add(text);
    status->Tools().Add(percent);
    // The label was given no width. Its tool can only report the shown one, so the window has to
    // be up and laid out before Width is read.
    f.show();
    f.bar->Refresh();
    status->Refresh();
    QApplication::processEvents();
    EXPECT_GT(text->Width(), 0);
    auto* progress = new QProgressBar(&f.host);
    progress->setObjectName(QStringLiteral("ProgressBar1"));
    // The label's width is in twips and the progress bar's in pixels. A label of 1500 twips would
    // give 1560 / 15 = 104 pixels.
    progress->setFixedWidth(TwipsToPixels(text->Width() + 60));
    // The control is handed to the placement in the band rather than to the bar's tool, and after
    // the window is shown. The holder has to take it in at once.
    status->Tools().Item(QStringLiteral("statusPercent"))->setCustom(progress);
    EXPECT_TRUE(f.host.findChild<QWidget*>(QStringLiteral("statusPercent"))->isAncestorOf(progress));
    // The bar's tool reaches the edit box of its first placement.
    EXPECT_EQ(f.bar->Tools().Item(QStringLiteral("mniEditText"))->editWidget(),
              f.bar->Bands().Item(QStringLiteral("tbrFunctions"))->Tools().Item(QStringLiteral("mniEditText"))->editWidget());
}

TEST(CommandBar, APalettePopupShowsItsToolsAsAGridAndReportsTheirCategory)
{
    Fixture f;
    Band* palette = f.bar->Bands().Add(QStringLiteral("barColor"));
    palette->setType(Band::ddBTPopup);
    palette->setPalette(true);
    for (const char* name : {"miClrAutomatic", "miClrBlack", "miClrRed"}) {
        // The three tools share the ID 8000 and differ only by name, so a lookup or a handler has
        // to go by name here.
        Tool* t = f.bar->Tools().Add(8000, QString::fromLatin1(name));
        t->setCategory(QStringLiteral("Color"));
        // Drops the first five characters, so miClrRed becomes Red.
        t->setCaption(QString::fromLatin1(name).mid(5));
        palette->Tools().Add(t);
    }
    Tool* color = f.bar->Tools().Add(8100, QStringLiteral("miFontColor"));
    color->setSubBand(QStringLiteral("barColor"));
    Tool* placed = f.bar->Bands().Item(QStringLiteral("tbrFunctions"))->Tools().Add(color);
    EXPECT_EQ(placed->action()->menu<QMenu*>(), palette->menu());
    // The grid is a widget inside the band's menu, named after the band with _palette added. It is
    // there before the menu has ever been opened.
    QWidget* grid = palette->menu()->findChild<QWidget*>(QStringLiteral("barColor_palette"));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->findChildren<QToolButton*>().size(), 3);
    QSignalSpy spy(f.bar, &CommandBar::ToolClick);
    // The grid's buttons carry the names of their tools, so one can be clicked without opening the
    // menu.
    grid->findChild<QToolButton*>(QStringLiteral("miClrRed"))->click();
    ASSERT_EQ(spy.count(), 1);
    Tool* clicked = spy.at(0).at(0).value<Tool*>();
    EXPECT_EQ(clicked->Name(), QStringLiteral("miClrRed"));
    // The category is read from the tool the signal carries. A handler can use it to tell a colour
    // from other clicks without a list of names.
    EXPECT_EQ(clicked->Category(), QStringLiteral("Color"));
}

namespace {

// A bar like the main window's: a menu bar, the Standard band of 22 tools with
// captions only and a search box, and a grid band after it.
struct StandardBar {
    Host host;
    CommandBar* bar;
    Band* standard;
    Band* grid;
    StandardBar()
    {
        host.resize(1100, 720);   // the main window's starting size
        bar = new CommandBar(&host, QStringLiteral("ActiveBar21"));
        ToolCollection& t = bar->Tools();
        // One running counter gives the tools of this bar distinct IDs, the separators included.
        int id = 1;
        Tool* file = t.Add(id++, QStringLiteral("file"));
        file->setCaption(QStringLiteral("&File"));
        Band* fileMenu = bar->Bands().Add(QStringLiteral("mnuFile"));
        fileMenu->setType(Band::ddBTPopup);
        file->setSubBand(QStringLiteral("mnuFile"));
        Band* menu = bar->Bands().Add(QStringLiteral("mnuMain"));
        menu->setType(Band::ddBTMenuBar);
        menu->Tools().Add(file);
        // Name and caption of the 22 tools in band order. The name -- marks a separator, of which
        // there are three, so 19 entries remain that the user must be able to reach.
        const char* standardTools[][2] = {
            {"newTest", "New &Test"}, {"newSurvey", "New Surve&y"}, {"newQBank", "&New &Question Bank"},
            {"openTest", "&Open"}, {"testWizard", "Test Wizard"}, {"newClass", "New &Class"}, {"newUser", "New &User"},
            {"print", "Print..."}, {"printpreview", "Print Preview"}, {"--", ""}, {"cut", "C&ut"}, {"copy", "&Copy"},
            {"paste", "&Paste"}, {"deleteObject", "Delete"}, {"--", ""}, {"clear", "Clear"}, {"--", ""},
            {"findUser", "Find User"}, {"Find", "&Find"}, {"Find Next", "Find Next"}, {"txtSearchTree", ""},
            {"miHContents", "&Contents..."}};
        standard = bar->Bands().Add(QStringLiteral("Standard"));
        standard->setCaption(QStringLiteral("Standard"));
        for (const auto& [name, caption] : standardTools) {
            Tool* tool = nullptr;
            // Compares the characters. Comparing the two plain pointers with == would compare
            // addresses.
            if (QLatin1String(name) == QLatin1String("--")) {
                tool = t.Add(id++, QStringLiteral("mniSeparator"));
                tool->setControlType(Tool::ddTTSeparator);
            } else {
                tool = t.Add(id++, QString::fromLatin1(name));
                tool->setCaption(QString::fromLatin1(caption));
                if (QLatin1String(name) == QLatin1String("txtSearchTree")) {
                    tool->setControlType(Tool::ddTTEdit);
                    // 2000 twips, or 2000 / 15 = 133 whole pixels, which makes the search box a
                    // wide item to fit when the window shrinks.
                    tool->setWidth(2000);
                }
            }
            // Placed by pointer, not by name. The three separators share one name, and a lookup
            // would place the first of them three times.
            standard->Tools().Add(tool);
        }
        grid = bar->Bands().Add(QStringLiteral("BandGrid"));
        grid->setCaption(QStringLiteral("Sort/Group"));
        for (const char* name : {"sortAs", "sortDe", "Select", "Group", "newFolder", "newFolderUnder", "deleteGrid", "refreshGrid"}) {
            Tool* tool = t.Add(id++, QString::fromLatin1(name));
            tool->setCaption(QString::fromLatin1(name));
            grid->Tools().Add(tool);
        }
        bar->RecalcLayout();
    }
};

// Whether the user can get at the placement: shown whole inside the window on its
// band, or offered by the band's overflow.
bool reachable(CommandBar* bar, Band* band, Tool* placement)
{
    QWidget* hostWindow = bar->host();
    QWidget* shown = nullptr;
    // A band can be spread over several toolbar rows, so the toolbars beside its main one are
    // searched too. The first that has a widget for this action wins.
    for (QToolBar* row : band->widget()->parentWidget()->findChildren<QToolBar*>())
        if (!shown)
            shown = row->widgetForAction(placement->action());
    if (!shown)
        shown = placement->editWidget();
    if (shown && shown->isVisible()) {
        // Mapped to the window's coordinates, because a widget can be visible to Qt and still lie
        // partly outside the window.
        const QRect r(shown->mapTo(hostWindow, QPoint(0, 0)), shown->size());
        if (hostWindow->rect().contains(r) && !r.isEmpty())
            return true;
    }
    // The overflow: a button of the band that lists the tools it could not show.
    for (auto* ext : band->widget()->findChildren<QToolButton*>()) {
        if (!ext->isVisible() || !ext->menu())
            continue;
        // Emits the signal without opening the menu, so a menu that is filled on demand has its
        // entries before they are read.
        ext->menu()->aboutToShow();
        for (QAction* a : ext->menu()->actions()) {
            if (a == placement->action())
                return true;
            // An edit box in the overflow sits inside a widget action, which is a different action
            // from the placement's own. It is recognised by the widget it carries.
            if (auto* wa = qobject_cast<QWidgetAction*>(a); wa && wa->defaultWidget() == placement->editWidget())
                return true;
        }
    }
    return false;
}

} // namespace

// At the main window's starting size, without a window manager, every tool of the
// Standard band can be reached, the search box too, and Find can be typed into it.
TEST(CommandBar, EveryToolOfAWideBandIsReachableAtTheStartingSize)
{
    StandardBar f;
    f.host.show();
    // Waits for the window to be on the screen, not to be active, since there may be no window
    // manager to activate it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.host, vts::test::waitLimitMs()));
    for (int width : {1100, 800, 500}) {
        f.host.resize(width, 720);
        // Lets the layout follow the resize by itself; the test does not call RecalcLayout.
        QCoreApplication::processEvents();
        for (Band* band : {f.standard, f.grid})
            for (int i = 0; i < band->Tools().Count(); ++i) {
                Tool* tool = band->Tools().Item(i);
                if (tool->ControlType() == Tool::ddTTSeparator)
                    continue;
                EXPECT_TRUE(reachable(f.bar, band, tool)) << band->Name().toStdString() << " " << tool->Name().toStdString()
                                                          << " at width " << width;
            }
        // The bands stay inside the window.
        for (Band* band : {f.standard, f.grid}) {
            for (QToolBar* row : band->widget()->parentWidget()->findChildren<QToolBar*>()) {
                if (!row->isVisible())
                    continue;
                const QRect r(row->mapTo(&f.host, QPoint(0, 0)), row->size());
                // The right edge of a QRect is left + width - 1, so a row filling a 500-pixel
                // window ends at 499.
                EXPECT_LE(r.right(), f.host.width()) << row->objectName().toStdString() << " at width " << width;
            }
        }
        // The client area starts below every row.
        for (QToolBar* row : f.bar->findChildren<QToolBar*>())
            if (row->isVisible())
                EXPECT_LE(row->mapTo(&f.host, QPoint(0, row->height())).y(), f.bar->clientRect().top()) << width;
        // The search box takes typing and Enter at every width.
        auto* search = qobject_cast<QLineEdit*>(f.standard->Tools().Item(QStringLiteral("txtSearchTree"))->editWidget());
        ASSERT_NE(search, nullptr);
        QSignalSpy keys(f.bar, &CommandBar::KeyDown);
        // The box keeps its text from one width to the next. Without clearing it the second pass
        // would read abab.
        search->clear();
        QTest::keyClicks(search, QStringLiteral("ab"));
        QTest::keyClick(search, Qt::Key_Return);
        EXPECT_EQ(f.bar->Tools().Item(QStringLiteral("txtSearchTree"))->Text(), QStringLiteral("ab"));
        // Stops the test before last() is called on an empty list.
        ASSERT_FALSE(keys.isEmpty());
        EXPECT_EQ(keys.last().at(1).toInt(), 13);
    }
    // Wide again: one row.
    f.host.resize(2400, 720);
    QCoreApplication::processEvents();
    // findChildren returns hidden toolbars too, so a size of 0 means the extra row is gone and not
    // just hidden.
    EXPECT_EQ(f.bar->findChildren<QToolBar*>(QStringLiteral("Standard_row1")).size(), 0);
    // The search box must be back under the band's own widget, and not left in a row or an
    // overflow that held it at a smaller width.
    EXPECT_NE(f.standard->widget()->findChild<QWidget*>(QStringLiteral("txtSearchTree")), nullptr);
}

// A hidden band leaves no strip: the client area starts right under the bands shown.
TEST(CommandBar, AHiddenBandLeavesNoEmptyStrip)
{
    StandardBar f;
    f.host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.host, vts::test::waitLimitMs()));
    f.bar->RecalcLayout();
    const int withBoth = f.bar->clientRect().top();
    f.grid->setVisible(false);
    f.bar->RecalcLayout();
    const int withStandard = f.bar->clientRect().top();
    f.standard->setVisible(false);
    f.bar->RecalcLayout();
    const int menuOnly = f.bar->clientRect().top();
    QMenuBar* menuBar = f.bar->findChild<QMenuBar*>(QStringLiteral("mnuMain"));
    ASSERT_NE(menuBar, nullptr);
    // Not strictly less: if the two bands share a row, hiding one does not change the height.
    EXPECT_LE(withStandard, withBoth);
    // With both toolbars hidden the client area starts at the height the menu bar asks for, with
    // no pixel to spare. This rectangle is in pixels, unlike the ClientArea values.
    EXPECT_EQ(menuOnly, menuBar->sizeHint().height());
    EXPECT_EQ(f.bar->height(), menuOnly);
    // Nothing of the hidden bands is left on the bar.
    for (QWidget* w : f.bar->findChildren<QWidget*>())
        if (w->isVisible() && w->parentWidget() == f.bar)
            EXPECT_TRUE(w == menuBar || w->geometry().height() == 0) << w->objectName().toStdString();
    f.standard->setVisible(true);
    f.grid->setVisible(true);
    f.bar->RecalcLayout();
    // Showing the bands again gives the same top as at the start, so hiding them left nothing
    // behind in the layout.
    EXPECT_EQ(f.bar->clientRect().top(), withBoth);
}

// A dialog that lays its bar out before it is shown: once on the screen every band
// gets the height its tools need, and the client area starts below them.
TEST(CommandBar, BandsLaidOutBeforeTheWindowShowsAreNotClipped)
{
    QDialog host;
    auto* bar = new CommandBar(&host, QStringLiteral("ActiveBar21"));
    Band* band = bar->Bands().Add(QStringLiteral("Band1"));
    band->setDockingArea(Band::ddDATop);
    int id = 1;
    for (const char* caption : {"Export To File", "Undo", "Cut", "Copy", "Page Setup", "Print", "Close"}) {
        Tool* t = bar->Tools().Add(id++, QStringLiteral("t%1").arg(id));
        t->setCaption(QString::fromLatin1(caption));
        band->Tools().Add(t);
    }
    // The menu band is added after the toolbar, so the order of adding does not match the order
    // from top to bottom.
    Band* menu = bar->Bands().Add(QStringLiteral("menuBar"));
    menu->setType(Band::ddBTMenuBar);
    Tool* file = bar->Tools().Add(id++, QStringLiteral("mnuFile"));
    file->setCaption(QStringLiteral("&File"));
    menu->Tools().Add(file);
    // Laid out while the dialog is hidden and not yet resized. The heights found here may be too
    // small for the shown window, so they have to be worked out again once it appears.
    bar->RecalcLayout();
    host.resize(900, 500);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host, vts::test::waitLimitMs()));
    QMenuBar* menuBar = bar->findChild<QMenuBar*>(QStringLiteral("menuBar"));
    QToolBar* row = bar->findChild<QToolBar*>(QStringLiteral("Band1"));
    ASSERT_NE(menuBar, nullptr);
    ASSERT_NE(row, nullptr);
    // Polls until the bar is tall enough for menu and toolbar together, because the new heights
    // may come some events after the window is exposed.
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar->height() >= menuBar->sizeHint().height() + row->sizeHint().height(); },
                                vts::test::waitLimitMs()))
        << "bar " << bar->height() << ", menu " << menuBar->sizeHint().height() << ", band " << row->sizeHint().height();
    EXPECT_GE(menuBar->height(), menuBar->sizeHint().height());
    EXPECT_GE(row->height(), row->sizeHint().height());
    // The point at y = height lies just below the toolbar. The client area may start there or
    // lower, but not above it.
    EXPECT_GE(bar->clientRect().top(), row->mapTo(&host, QPoint(0, row->height())).y());
}
