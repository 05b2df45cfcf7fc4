// The list view in report mode: headers, keyed items, sub-items, selection, sorting.
#include "platform/ui/ListView.h"
#include "platform/VLError.h"
#include "tests/support/TestEnv.h"
#include "tests/platform/ui/ControlTest.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace platform::ui;
using vts::test::errorOf;

namespace {

// Each test builds its own list, so one test's edits don't reach another. The rows go in as b2,
// a1, c3, which matches neither the order by text nor the order by points, so a sort that did
// nothing would show in order().
struct Fixture {
    ListView list{nullptr, QStringLiteral("lstQuestions")};
    Fixture()
    {
        // Index 0 appends, so the columns stand in the order of these calls. Widths are in twips,
        // 15 to a pixel.
        list.Columns().Add(0, QStringLiteral("Text"), QStringLiteral("Text"), 2000);
        list.Columns().Add(0, QStringLiteral("Points"), QStringLiteral("Points"), 800);
        list.Columns().Add(0, QStringLiteral("Status"), QStringLiteral("Status"), 0);
        // The points 10, 9 and 100 are chosen because they sort differently as text and as
        // numbers.
        const char* rows[][3] = {{"b2", "beta", "10"}, {"a1", "Alpha", "9"}, {"c3", "gamma", "100"}};
        for (auto& r : rows) {
            ListItem* item = list.Items().Add(0, QString::fromLatin1(r[0]), QString::fromLatin1(r[1]));
            // Sub-item 1 belongs to the second column, since the first column shows the item's own
            // text.
            item->setSubItems(1, QString::fromLatin1(r[2]));
            item->setSubItems(2, QStringLiteral("open"));
        }
    }
    // Reads the keys by position, counted from 1, so the result shows the list's present order
    // after an insert, a removal or a sort.
    QString order()
    {
        QStringList keys;
        for (int i = 1; i <= list.Items().Count(); ++i)
            keys << list.Items().Item(i)->Key();
        return keys.join(u' ');
    }
};

} // namespace

TEST(ListView, KeepsHeadersItemsAndSubItems)
{
    Fixture f;
    EXPECT_EQ(f.list.Columns().Count(), 3);
    EXPECT_EQ(f.list.Columns().Item(QStringLiteral("Points")).Index, 2);
    // Qt counts columns from 0, so 2 is Status here, while the Index of 2 above, counted from 1,
    // is Points.
    EXPECT_TRUE(f.list.isColumnHidden(2));   // width 0 hides the column
    EXPECT_EQ(f.list.columnWidth(0), 2000 / 15);
    EXPECT_EQ(f.list.Items().Count(), 3);
    ListItem* a = f.list.Items().Item(QStringLiteral("a1"));
    EXPECT_EQ(a->Text(), QStringLiteral("Alpha"));
    EXPECT_EQ(a->SubItems(1), QStringLiteral("9"));
    EXPECT_EQ(a->Index(), 2);
    // The refused item leaves nothing behind: the order checked below holds a1 once.
    EXPECT_EQ(errorOf([&] { f.list.Items().Add(0, QStringLiteral("a1"), QStringLiteral("again")); }), 35602);
    EXPECT_EQ(errorOf([&] { f.list.Items().Item(QStringLiteral("zz")); }), 35601);
    EXPECT_EQ(errorOf([&] { a->SubItems(3); }), 35600);
    f.list.Items().Add(1, QStringLiteral("first"), QStringLiteral("First"));
    EXPECT_EQ(f.order(), QStringLiteral("first b2 a1 c3"));
    f.list.Items().Remove(QStringLiteral("b2"));
    EXPECT_EQ(f.order(), QStringLiteral("first a1 c3"));
    // Find answers a missing key with a null result, where Item raises 35601.
    EXPECT_FALSE(f.list.Items().Find(QStringLiteral("b2")));
    f.list.Items().Clear();
    EXPECT_EQ(f.list.Items().Count(), 0);
}

TEST(ListView, SortsByTheColumnAndDirectionTheCallerGives)
{
    Fixture f;
    f.list.setSortKey(0);
    f.list.setSortOrder(ListView::lvwAscending);
    f.list.setSorted(true);
    EXPECT_EQ(f.order(), QStringLiteral("a1 b2 c3"));   // without regard to case
    // While sorting is on, a new direction takes effect at once, without another setSorted.
    f.list.setSortOrder(ListView::lvwDescending);
    EXPECT_EQ(f.order(), QStringLiteral("c3 b2 a1"));
    f.list.setSortKey(1);
    f.list.setSortOrder(ListView::lvwAscending);
    EXPECT_EQ(f.order(), QStringLiteral("b2 c3 a1"));   // as text: "10" < "100" < "9"
    // Index is the place in the sorted list: a1 was added second and now stands third.
    EXPECT_EQ(f.list.Items().Item(QStringLiteral("a1"))->Index(), 3);
}

TEST(ListView, SelectsOneOrManyAndRaisesItemClickForTheUser)
{
    Fixture f;
    f.list.resize(400, 300);
    f.list.show();
    QSignalSpy clicks(&f.list, &ListView::ItemClick);
    f.list.setSelectedItem(f.list.Items().Item(2));
    EXPECT_EQ(f.list.SelectedItem()->Key(), QStringLiteral("a1"));
    EXPECT_EQ(clicks.count(), 0);
    f.list.setMultiSelect(true);
    // The earlier selection of a1 survives the switch to multiple selection, so two more items
    // make three.
    f.list.Items().Item(1)->setSelected(true);
    f.list.Items().Item(3)->setSelected(true);
    int selected = 0;
    for (int i = 1; i <= f.list.Items().Count(); ++i)
        selected += f.list.Items().Item(i)->Selected() ? 1 : 0;
    EXPECT_EQ(selected, 3);
    // The click goes to the viewport because visualItemRect gives its coordinates.
    QTest::mouseClick(f.list.viewport(), Qt::LeftButton, {}, f.list.visualItemRect(f.list.Items().Item(3)).center());
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.at(0).at(0).value<ListItem*>()->Key(), QStringLiteral("c3"));
}
