// The splitter bar's drag inside its container: ghost, limits and the move.
#include "platform/ui/cSplitDDC.h"
#include "tests/support/TestEnv.h"

#include <QFrame>
#include <gtest/gtest.h>

using platform::ui::cSplitDDC;

namespace {

// A shown form of 600 by 400 pixels with a horizontal bar at row 200. The bar is a child of the
// form, so Qt deletes it with the form.
struct Window {
    QWidget form;
    QFrame* picVSplit;
    Window()
    {
        form.resize(600, 400);
        picVSplit = new QFrame(&form);
        picVSplit->setObjectName(QStringLiteral("picVSplit"));
        picVSplit->setGeometry(0, 200, 600, 5);
        form.show();
    }
};

// The splitter's mouse handlers take twips, 15 to a pixel: tw(10) is 150.
float tw(int px) { return float(px * 15); }

} // namespace

TEST(cSplitDDC, MarginsFollowTheOrientationOnlyOnceAControlIsSet)
{
    cSplitDDC split;
    // The margins start as those of a vertical bar: 64 at the left, none at the top.
    EXPECT_EQ(split.Border(cSplitDDC::espbLeft), 64);
    EXPECT_EQ(split.Border(cSplitDDC::espbTop), 0);
    split.setOrientation(cSplitDDC::espHorizontal);   // no control yet: margins stay
    EXPECT_EQ(split.Border(cSplitDDC::espbLeft), 64);
    EXPECT_EQ(split.Border(cSplitDDC::espbTop), 0);
    // The editor's order: orientation, margins, then the control: its margins stay.
    split.setBorder(cSplitDDC::espbBottom, 32);
    split.setBorder(cSplitDDC::espbTop, 64);
    split.setBorder(cSplitDDC::espbLeft, 2);
    split.setBorder(cSplitDDC::espbRight, 2);
    QFrame bar;
    split.setSplitObject(&bar);
    EXPECT_EQ(split.Border(cSplitDDC::espbBottom), 32);
    // The orientation set before the control still decides the cursor: a horizontal bar moves up
    // and down.
    EXPECT_EQ(bar.cursor().shape(), Qt::SizeVerCursor);
    EXPECT_EQ(bar.frameShape(), QFrame::Box);
    // With the control set, the orientation resets them.
    split.setOrientation(cSplitDDC::espHorizontal);
    EXPECT_EQ(split.Border(cSplitDDC::espbTop), 64);
    EXPECT_EQ(split.Border(cSplitDDC::espbBottom), 64);
    EXPECT_EQ(split.Border(cSplitDDC::espbLeft), 0);
    split.setOrientation(cSplitDDC::espVertical);
    EXPECT_EQ(split.Border(cSplitDDC::espbLeft), 64);
    EXPECT_EQ(split.Border(cSplitDDC::espbBottom), 0);
    EXPECT_EQ(bar.cursor().shape(), Qt::SizeHorCursor);
}

TEST(cSplitDDC, AMouseUpWithoutADragReturnsFalseAndMovesNothing)
{
    Window w;
    cSplitDDC split;
    split.setOrientation(cSplitDDC::espHorizontal);
    split.setSplitObject(w.picVSplit);
    // No SplitterMouseDown came before, so this move starts nothing and the release below has no
    // drag to end.
    split.SplitterFormMouseMove(tw(10), tw(10));
    EXPECT_FALSE(split.SplitterFormMouseUp(tw(300), tw(100)));
    EXPECT_EQ(w.picVSplit->y(), 200);
}

TEST(cSplitDDC, TheGhostFollowsTheMouseWithinTheLimitsAndNothingOfItIsLeft)
{
    Window w;
    cSplitDDC split;
    split.setOrientation(cSplitDDC::espHorizontal);
    split.setBorder(cSplitDDC::espbBottom, 32);
    split.setBorder(cSplitDDC::espbTop, 64);
    split.setBorder(cSplitDDC::espbLeft, 2);
    split.setBorder(cSplitDDC::espbRight, 2);
    split.setSplitObject(w.picVSplit);
    // This point is relative to the bar, while the later moves and the release are relative to the
    // form: row 2 of a bar at 200 is row 202 of the form.
    split.SplitterMouseDown(&w.form, tw(100), tw(2));
    EXPECT_TRUE(split.isDragging());
    // The form holds the mouse grab, so it keeps getting the moves when the pointer leaves the
    // bar.
    EXPECT_EQ(QWidget::mouseGrabber(), &w.form);
    // First ghost at the pointer: row 202 of the window, 5 pixels high, inside the side margins.
    EXPECT_EQ(split.ghostRect(), QRect(QPoint(2, 200), QPoint(597, 203)));
    ASSERT_NE(split.ghost(), nullptr);
    EXPECT_TRUE(split.ghost()->isVisible());
    split.SplitterFormMouseMove(tw(50), tw(300));
    // The ghost starts 2 pixels above the pointer: 300 - 2.
    EXPECT_EQ(split.ghostRect().top(), 298);
    // Above the top limit the ghost stays at the limit.
    split.SplitterFormMouseMove(tw(50), tw(10));
    EXPECT_EQ(split.ghostRect().top(), 64 - 2);
    EXPECT_EQ(split.ghostRect().height(), 5);
    // Released above the top limit: the bar stands at the limit minus 2 pixels.
    EXPECT_TRUE(split.SplitterFormMouseUp(tw(50), tw(10)));
    EXPECT_EQ(w.picVSplit->y(), 64 - 2);
    EXPECT_FALSE(split.isDragging());
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_TRUE(split.ghostRect().isEmpty());
    // The ghost is hidden but the object is still there.
    EXPECT_FALSE(split.ghost()->isVisible());
    // Below the bottom limit.
    split.SplitterMouseDown(&w.form, 0, 0);
    EXPECT_TRUE(split.SplitterFormMouseUp(tw(50), tw(399)));
    EXPECT_EQ(w.picVSplit->y(), 400 - 32 - 2);
}

TEST(cSplitDDC, AVerticalBarMovesLeftAndRight)
{
    QWidget form;
    form.resize(800, 500);
    QFrame* bar = new QFrame(&form);
    bar->setGeometry(300, 0, 5, 500);
    form.show();
    cSplitDDC split;
    // No orientation is set, so the default vertical one holds, with margins of 64 at the sides
    // and none at top and bottom.
    split.setSplitObject(bar);
    split.SplitterMouseDown(&form, tw(2), tw(100));
    EXPECT_EQ(split.ghostRect(), QRect(QPoint(300, 0), QPoint(303, 499)));
    split.SplitterFormMouseMove(tw(790), tw(100));
    // Column 790 lies past the right limit, so the ghost stops at 800 - 64 - 2 = 734.
    EXPECT_EQ(split.ghostRect().left(), 800 - 64 - 2);
    // The bar goes by the release point, not by the last ghost: 20 is left of the limit, so it
    // lands at 62.
    EXPECT_TRUE(split.SplitterFormMouseUp(tw(20), tw(100)));
    EXPECT_EQ(bar->x(), 64 - 2);
    EXPECT_EQ(bar->y(), 0);
}
