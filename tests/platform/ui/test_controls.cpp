// The smaller controls: image list, toolbar, tabs, date and time pickers, status
// bar, progress bar and the timer.
#include "platform/ui/Controls.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/Tabs.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/VBTimer.h"
#include "platform/ui/WidgetPrompts.h"
#include "platform/VLError.h"
#include "tests/support/TestEnv.h"
#include "tests/platform/ui/ControlTest.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace platform::ui;
using vts::test::errorOf;
using vts::test::prompts;

namespace {

// A plain grey image whose shade tells it apart from the others, so a test can recognise it by a
// single pixel. The shade has to stay within 0 to 255.
QPixmap swatch(int shade)
{
    QPixmap pm(16, 16);
    pm.fill(QColor(shade, shade, shade));
    return pm;
}

} // namespace

TEST(ImageList, FindsImagesByPositionAndKey)
{
    ImageList images(nullptr, QStringLiteral("imlIcons"));
    for (int i = 1; i <= 25; ++i) {
        static const QMap<int, QString> keys = {{6, QStringLiteral("_REPORTS")}, {11, QStringLiteral("_ANALYSIS")},
                                                {19, QStringLiteral("_HELP")}};
        // For positions missing from the map the key is an empty string. Such keys may repeat, as
        // 22 of the 25 images have one, while a real key must be unique.
        images.Add(keys.value(i), swatch(i * 10));
    }
    EXPECT_EQ(images.Count(), 25);
    EXPECT_EQ(images.Item(QStringLiteral("_REPORTS")).Index, 6);
    EXPECT_EQ(images.Item(6).Key, QStringLiteral("_REPORTS"));
    // Image 25 was filled with shade 25 * 10 = 250, so this pixel proves that the position leads
    // to the right picture.
    EXPECT_EQ(images.Item(25).Picture.toImage().pixelColor(0, 0), QColor(250, 250, 250));
    // errorOf gives the number of the error raised by the call. A position past the end, an
    // unknown key and a key already in use each have their own number.
    EXPECT_EQ(errorOf([&] { images.Item(26); }), 35600);
    EXPECT_EQ(errorOf([&] { images.Item(QStringLiteral("nope")); }), 35601);
    EXPECT_EQ(errorOf([&] { images.Add(QStringLiteral("_HELP"), swatch(1)); }), 35602);
    // Inserting at position 1 moves all later images up by one. The key still finds its image, but
    // its index goes from 6 to 7, so an index kept from before would now name another image.
    images.Add(1, QStringLiteral("front"), swatch(5));
    EXPECT_EQ(images.Item(QStringLiteral("_REPORTS")).Index, 7);
}

TEST(Toolbar, KeyedButtonsWithImagesRaiseButtonClick)
{
    // Declared before the toolbar, which is given a pointer to it, so the list is destroyed after
    // the bar. It is also filled first, because the buttons look up their images when they are
    // added.
    ImageList images;
    images.Add(QStringLiteral("back"), swatch(1));
    images.Add(QStringLiteral("next"), swatch(2));
    Toolbar bar(nullptr, QStringLiteral("Toolbar1"));
    bar.setImageList(&images);
    // A position of 0 appends the button. The last argument picks the image by its key, as here,
    // or by its position counted from 1, as for the next button.
    Button* back = bar.Buttons().Add(0, QStringLiteral("Back"), QStringLiteral("Back"), Button::tbrDefault, QStringLiteral("back"));
    back->setToolTipText(QStringLiteral("Go to the Previous Question"));
    bar.Buttons().Add(0, QStringLiteral("Forward"), QStringLiteral("Next"), Button::tbrDefault, 2);
    Button* flag = bar.Buttons().Add(0, QStringLiteral("Bookmark"), QStringLiteral("Flag"), Button::tbrCheck);
    EXPECT_EQ(errorOf([&] { bar.Buttons().Add(0, QStringLiteral("Back")); }), 35602);
    EXPECT_EQ(errorOf([&] { bar.Buttons().Add(0, QStringLiteral("x"), QString(), 0, QStringLiteral("nope")); }), 35601);
    EXPECT_EQ(bar.Buttons().Item(QStringLiteral("Forward"))->Index(), 2);
    EXPECT_FALSE(back->action()->icon().isNull());
    QSignalSpy clicks(&bar, &Toolbar::ButtonClick);
    back->action()->trigger();
    flag->action()->trigger();
    ASSERT_EQ(clicks.count(), 2);
    // The signal carries the button itself, so one handler can serve the whole bar and tell the
    // buttons apart by key.
    EXPECT_EQ(clicks.at(0).at(0).value<Button*>()->Key(), QStringLiteral("Back"));
    // Triggering a check button also switches its state, so Value has gone from 0 to 1.
    EXPECT_EQ(flag->Value(), 1);
    back->setEnabled(false);
    // A disabled QAction ignores trigger(), so the count stays at 2.
    back->action()->trigger();
    EXPECT_EQ(clicks.count(), 2);
}

TEST(TabStrip, TabsAddedAndRemovedAtRunTimeRaiseClickOnSelecting)
{
    TabStrip tabs(nullptr, QStringLiteral("sectionTab"));
    QSignalSpy clicks(&tabs, &TabStrip::Click);
    tabs.Tabs().Add(0, QStringLiteral("s1"), QStringLiteral("Section 1"));
    tabs.Tabs().Add(0, QStringLiteral("s2"), QStringLiteral("Section 2"));
    // Inserted at position 2, which pushes "s2" on to position 3.
    tabs.Tabs().Add(2, QStringLiteral("s15"), QStringLiteral("Section 1.5"));
    EXPECT_EQ(tabs.Tabs().Count(), 3);
    EXPECT_EQ(tabs.Tabs().Item(QStringLiteral("s2"))->Index(), 3);
    // Tabs() counts from 1, but the tab bar's own tabText counts from 0, so index 1 is the second
    // tab.
    EXPECT_EQ(tabs.tabText(1), QStringLiteral("Section 1.5"));
    EXPECT_EQ(errorOf([&] { tabs.Tabs().Add(0, QStringLiteral("s1")); }), 35602);
    // Adding tabs may already have raised clicks, so the checks below count from here and not from
    // zero.
    const int before = int(clicks.count());
    tabs.setSelectedItem(tabs.Tabs().Item(3));
    EXPECT_EQ(clicks.count(), before + 1);
    EXPECT_EQ(tabs.SelectedItem()->Key(), QStringLiteral("s2"));
    tabs.setSelectedItem(tabs.Tabs().Item(3));   // again: still a click
    EXPECT_EQ(clicks.count(), before + 2);
    tabs.Tabs().Item(2)->setCaption(QStringLiteral("Renamed"));
    EXPECT_EQ(tabs.tabText(1), QStringLiteral("Renamed"));
    tabs.Tabs().Remove(QStringLiteral("s1"));
    // With "s1" gone the others close up, and "s15" moves from position 2 to 1.
    EXPECT_EQ(tabs.Tabs().Item(1)->Key(), QStringLiteral("s15"));
    tabs.Tabs().Clear();
    EXPECT_EQ(tabs.count(), 0);
    // The mouse button reaches MouseDown.
    tabs.Tabs().Add(0, QStringLiteral("a"), QStringLiteral("A"));
    // The strip needs a size and has to be shown before tabRect can give a place to click on.
    tabs.resize(200, 30);
    tabs.show();
    QSignalSpy downs(&tabs, &TabStrip::MouseDown);
    QTest::mouseClick(&tabs, Qt::RightButton, {}, tabs.tabRect(0).center());
    ASSERT_EQ(downs.count(), 1);
    // The first argument is the number of the mouse button, 2 for the right one.
    EXPECT_EQ(downs.at(0).at(0).toInt(), 2);
}

TEST(SSTab, HasPagesForItsControlsAndReportsThePreviousTab)
{
    SSTab tab(nullptr, QStringLiteral("SSTab1"));
    // Tabs count from 0 here, unlike those of TabStrip: three tabs are 0, 1 and 2, so setTab(3)
    // below is out of range and raises 380.
    tab.setTabs(3);
    tab.setTabCaption(1, QStringLiteral("Options"));
    EXPECT_EQ(tab.Tabs(), 3);
    EXPECT_EQ(tab.TabCaption(1), QStringLiteral("Options"));
    ASSERT_NE(tab.page(2), nullptr);
    QSignalSpy clicks(&tab, &SSTab::Click);
    tab.setTab(2);
    ASSERT_EQ(clicks.count(), 1);
    // Click carries the tab that was left, here 0. The new one is read from Tab().
    EXPECT_EQ(clicks.at(0).at(0).toInt(), 0);
    EXPECT_EQ(tab.Tab(), 2);
    EXPECT_EQ(errorOf([&] { tab.setTab(3); }), 380);
}

TEST(DTPicker, AValueSetInCodeRaisesNoChangeButTheUsersEditDoes)
{
    DTPicker from(nullptr, QStringLiteral("dtpFromDate"), DTPicker::dtpShortDate);
    DTPicker time(nullptr, QStringLiteral("DTEnrollment3"), DTPicker::dtpTime);
    QSignalSpy changes(&from, &DTPicker::Change);
    from.setValue(QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    // Value takes a date with a time or a date alone, and neither form may raise Change when set
    // from code.
    from.setValue(QDate(2024, 3, 31));
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(from.Value().date(), QDate(2024, 3, 31));
    EXPECT_EQ(from.Day(), 31);
    from.show();
    from.setFocus();
    // The arrow key steps the section that is selected, so the day is chosen first and Down turns
    // 31 into 30.
    from.setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClick(&from, Qt::Key_Down);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(from.Day(), 30);
    time.setValue(QDateTime(QDate(2024, 1, 1), QTime(13, 45, 10)));
    EXPECT_EQ(time.Hour(), 13);
    EXPECT_EQ(time.Minute(), 45);
    // Only the marker for morning and afternoon differs in this format: "tt" becomes Qt's "AP".
    EXPECT_EQ(DTPicker::QtFormat(QStringLiteral("dd/MM/yyyy hh:mm tt")), QStringLiteral("dd/MM/yyyy hh:mm AP"));
}

TEST(StatusBar, KeyedPanelsAndAProgressBar)
{
    StatusBar bar(nullptr, QStringLiteral("StatusBar1"));
    Panel* q = bar.Panels().Add(0, QStringLiteral("Q"), QStringLiteral("Question 1 of 10"));
    bar.Panels().Add(0, QStringLiteral("T"), QString(), Panel::sbrTime);
    EXPECT_EQ(bar.Panels().Item(QStringLiteral("Q")), q);
    EXPECT_EQ(bar.Panels().Item(2)->Key(), QStringLiteral("T"));
    q->setText(QStringLiteral("Question 2 of 10"));
    EXPECT_EQ(q->label()->text(), QStringLiteral("Question 2 of 10"));
    // No text was given for this panel. One of the sbrTime style fills its label itself.
    EXPECT_FALSE(bar.Panels().Item(2)->label()->text().isEmpty());
    EXPECT_EQ(errorOf([&] { bar.Panels().Item(QStringLiteral("nope")); }), 35601);
    EXPECT_EQ(errorOf([&] { bar.Panels().Add(0, QStringLiteral("Q")); }), 35602);

    ProgressBar progress(nullptr, QStringLiteral("ProgressBar1"));
    progress.setValue(37.5);
    EXPECT_DOUBLE_EQ(progress.Value(), 37.5);
    // Value() is in the control's own units, while Qt's value() holds thousandths of the range:
    // 37.5 of 100 is 375.
    EXPECT_EQ(progress.value(), 375);
    EXPECT_EQ(errorOf([&] { progress.setValue(100.5); }), 380);
    progress.setMax(50);
    // The value stays 37.5 when the maximum changes, so its share is worked out again: 37.5 of 50
    // is 750 thousandths.
    EXPECT_EQ(progress.value(), 750);
}

TEST(VBTimer, TicksAtItsIntervalAndSwitchingOffAndOnRestartsThePeriod)
{
    VBTimer timer(nullptr, QStringLiteral("scrollTimer"), 200, false);
    EXPECT_FALSE(timer.isRunning());
    // The highest interval is 65535 ms, so this is the first value above the range, and -1 is the
    // first below it.
    EXPECT_EQ(errorOf([&] { timer.setInterval(65536); }), 380);
    EXPECT_EQ(errorOf([&] { timer.setInterval(-1); }), 380);
    int ticks = 0;
    QElapsedTimer clock;
    qint64 firstTick = -1;
    QObject::connect(&timer, &VBTimer::Timer, &timer, [&] {
        // Only the first tick after a reset to -1 is timed; later ones just add to the count.
        if (firstTick < 0)
            firstTick = clock.elapsed();
        ++ticks;
    });
    timer.setEnabled(true);
    // Uses up 150 of the 200 ms, so a timer that merely paused would have only 50 ms left to run.
    QTest::qWait(150);
    // Off and on again: the period starts over, so no tick comes at the old 200 ms.
    timer.setEnabled(false);
    timer.setEnabled(true);
    clock.start();
    ticks = 0;
    firstTick = -1;
    // Polls with the event loop running, which the timer needs in order to tick at all.
    QTRY_COMPARE_WITH_TIMEOUT(ticks >= 1, true, vts::test::waitLimitMs());
    // Without the restart the tick would have come some 50 ms after it.
    EXPECT_GE(firstTick, 180);
    timer.setEnabled(false);
    const int after = ticks;
    // Longer than the 200 ms period, so a timer that was still running would show itself by a
    // tick.
    QTest::qWait(300);
    EXPECT_EQ(ticks, after);
    // Interval 0 never ticks, even when enabled.
    timer.setInterval(0);
    timer.setEnabled(true);
    EXPECT_FALSE(timer.isRunning());
}

TEST(VBTimer, ATickIsNotReenteredWhileItsHandlerWaits)
{
    VBTimer timer(nullptr, QStringLiteral("Timer1"), 10, true);
    // running counts the handlers now in progress and most keeps its peak, which would reach 2 if
    // a tick came inside another.
    int running = 0, most = 0, ticks = 0;
    QObject::connect(&timer, &VBTimer::Timer, &timer, [&] {
        ++running;
        ++ticks;
        most = std::max(most, running);
        // Only the first tick waits. Its nested loop runs for 80 ms, eight periods of this timer,
        // and so gives it every chance to call the handler again.
        if (ticks == 1) {
            QEventLoop loop;   // a handler that keeps the window responsive
            QTimer::singleShot(80, &loop, &QEventLoop::quit);
            loop.exec();
        }
        --running;
    });
    // Waiting for a third tick also shows that the timer carries on after the handler that waited.
    QTRY_COMPARE_WITH_TIMEOUT(ticks >= 3, true, 2000);
    EXPECT_EQ(most, 1);
}

TEST(WidgetPrompts, AWindowsOwnPopupMenuGoesThroughThePromptService)
{
    QMenu menu;
    menu.setObjectName(QStringLiteral("mnuRC1"));
    QAction* add = menu.addAction(QStringLiteral("&Add Answer"));
    // The reply names the entry to choose by its object name, so each action has to have one.
    add->setObjectName(QStringLiteral("mnuAA"));
    QAction* remove = menu.addAction(QStringLiteral("&Remove Answer"));
    remove->setObjectName(QStringLiteral("mnuRA"));
    remove->setEnabled(false);
    int added = 0, removed = 0;
    QObject::connect(add, &QAction::triggered, [&] { ++added; });
    QObject::connect(remove, &QAction::triggered, [&] { ++removed; });
    prompts().reply(platform::PromptRequest::PopupMenu, platform::PopupMenuReply(QStringLiteral("mnuAA")));
    // PopupMenu returns the chosen action and has also triggered it, so a caller may use the
    // result or the action's own handler.
    EXPECT_EQ(PopupMenu(&menu), add);
    EXPECT_EQ(added, 1);
    prompts().reply(platform::PromptRequest::PopupMenu, platform::PopupMenuReply(QStringLiteral("mnuRA")));
    PopupMenu(&menu);
    EXPECT_EQ(removed, 0);   // a disabled entry does nothing
    // The request lists the entries as maps in menu order, so items[1] is the disabled Remove
    // entry.
    const QVariantList items = prompts().shown().last().options.value(QStringLiteral("items")).toList();
    ASSERT_EQ(items.size(), 2);
    EXPECT_FALSE(items[1].toMap().value(QStringLiteral("enabled")).toBool());
}

TEST(Controls, ColoursTwipsAndGeometryAsTheRuntimeGivesThem)
{
    EXPECT_EQ(VBColorToQColor(RGB(255, 128, 0)), QColor(255, 128, 0));
    EXPECT_EQ(RGB(221, 221, 221), 0x00DDDDDDu);
    // Red is in the lowest byte and blue in the highest, the reverse of Qt's order: (1, 2, 3)
    // gives 0x030201.
    EXPECT_EQ(QColorToVBColor(QColor(1, 2, 3)), 0x00030201u);
    // System colours are not fixed values; they are looked up in the application's palette.
    EXPECT_EQ(VBColorToQColor(vbWindowBackground), QApplication::palette().color(QPalette::Base));
    EXPECT_EQ(VBColorToQColor(vbButtonFace), QApplication::palette().color(QPalette::Button));
    QWidget w;
    // A pixel is 15 twips here: 150 and 300 become the position (10, 20) and 1500 a width of 100.
    // A height of -1 leaves the height as it is.
    MoveInTwips(&w, 150, 300, 1500, -1);
    const int h = w.height();
    EXPECT_EQ(w.geometry().topLeft(), QPoint(10, 20));
    EXPECT_EQ(w.width(), 100);
    EXPECT_EQ(w.height(), h);
    EXPECT_EQ(GeometryInTwips(&w), QRect(150, 300, 1500, h * 15));
}
