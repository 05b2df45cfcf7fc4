/*
 * Tests the random generator, the keyed list, the list operations built on them, and the removal
 * of folder trees. Most list tests fill a KeyedList whose keys are the decimal text of its items,
 * run an operation, and compare the items with a plain vector and the keys with the items. Draws
 * use the one shared generator, so tests that measure frequencies seed it with a fixed number
 * first.
 */
#include "common/KeyedList.h"
#include "common/modLists.h"
#include "common/modRandom.h"
#include "common/modTmp.h"
#include "platform/VB.h"
#include "platform/VLError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <set>

namespace {

// The values must be distinct, because each one also serves as its key and a repeated key is an
// error.
KeyedList ListOf(std::initializer_list<int> values)
{
    KeyedList l;
    for (int v : values)
        l.Add(v, QString::number(v));
    return l;
}

std::vector<int> Values(const KeyedList& l)
{
    std::vector<int> v;
    for (int i = 1; i <= l.Count(); ++i)
        v.push_back(l.Item(i).toInt());
    return v;
}

// Every item keyed by its decimal text.
void ExpectKeyed(const KeyedList& l)
{
    for (int i = 1; i <= l.Count(); ++i) {
        EXPECT_EQ(l.KeyAt(i), QString::number(l.Item(i).toInt()));
        EXPECT_EQ(l.Item(l.KeyAt(i)), l.Item(i));
    }
}

// If f throws nothing, a default VLError is returned and no failure is reported here, so the
// caller has to check the number. Exceptions of other types pass through.
vb::VLError ErrorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const vb::VLError& e) {
        return e;
    }
    return vb::VLError();
}

// The fixed seed makes every run draw the same numbers, so the tolerances below cannot fail by
// chance on one run and pass on the next.
class RandomTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        modRandom::VTSRandomize();
        vb::Rng().Randomize(12345);
    }
};

} // namespace

TEST(Generator, ReseedingByNumberReproducesTheSequence)
{
    // Two separate generators are used, so neither can influence the other or the shared one.
    vb::Random a, b;
    for (int i = 0; i < 17; ++i)
        b.Rnd();   // another history
    a.Randomize(4711);
    b.Randomize(4711);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(a.Rnd(), b.Rnd());
    // Neighbouring seeds must give unrelated sequences; a few equal draws out of fifty are
    // tolerated.
    b.Randomize(4712);
    a.Randomize(4711);
    int same = 0;
    for (int i = 0; i < 50; ++i)
        same += a.Rnd() == b.Rnd();
    EXPECT_LT(same, 5);
    // Every test number gets its own sequence.
    std::set<uint32_t> seeds;
    // Comparing the seed state itself is stricter than comparing draws: 32768 numbers must lead to
    // 32768 different states.
    for (int n = 0; n <= 32767; ++n) {
        a.Randomize(n);
        seeds.insert(a.seed());
    }
    EXPECT_EQ(seeds.size(), 32768u);
    // Fractions and the clock's seconds reseed too.
    a.Randomize(0.25);
    b.Randomize(0.25);
    EXPECT_EQ(a.Rnd(), b.Rnd());
    b.Randomize(0.5);
    EXPECT_NE(a.seed(), b.seed());
}

TEST(Generator, DrawsAreUniformInUnitInterval)
{
    vb::Random r;
    r.Randomize(99);
    int buckets[10] = {};
    for (int i = 0; i < 100000; ++i) {
        const float x = r.Rnd();
        ASSERT_GE(x, 0.0f);
        // 1.0 must stay out of reach, or the index below would be 10 and write past the array.
        ASSERT_LT(x, 1.0f);
        ++buckets[int(x * 10)];
    }
    // Each bucket expects 10000 hits with a standard deviation of about 95, so 500 leaves a margin
    // of five deviations.
    for (int b : buckets)
        EXPECT_NEAR(b, 10000, 500);
}

TEST_F(RandomTest, RandomLongAndDouble)
{
    EXPECT_TRUE(modRandom::IsSeeded());
    const uint32_t before = vb::Rng().seed();
    // A range of one value is answered without a draw, so such a call does not shift the sequence
    // for later ones.
    EXPECT_EQ(modRandom::VTSRandomLong(5, 5), 5);
    EXPECT_EQ(vb::Rng().seed(), before);   // no draw
    std::map<int, int> seen;
    // Both ends belong to the range, so 1, 2 and 3 should each come up about 1000 times in 3000
    // draws.
    for (int i = 0; i < 3000; ++i)
        ++seen[modRandom::VTSRandomLong(1, 3)];
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen.begin()->first, 1);
    EXPECT_EQ(seen.rbegin()->first, 3);
    for (const auto& [v, n] : seen)
        EXPECT_NEAR(n, 1000, 150) << v;
    for (int i = 0; i < 1000; ++i) {
        // A negative lower bound tests that rounding goes the same way below zero; truncation
        // towards zero could miss an end of the range.
        const int v = modRandom::VTSRandomLong(-3, 2);
        EXPECT_GE(v, -3);
        EXPECT_LE(v, 2);
    }
    // Reseeding the shared generator reproduces the draws.
    vb::Rng().Randomize(7);
    std::vector<int> first;
    for (int i = 0; i < 20; ++i)
        first.push_back(modRandom::VTSRandomLong(1, 1000));
    vb::Rng().Randomize(7);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(modRandom::VTSRandomLong(1, 1000), first[size_t(i)]);

    EXPECT_EQ(modRandom::VTSRandomDouble(1.5, 1.5), 1.5);
    for (int i = 0; i < 100; ++i) {
        const double d = modRandom::VTSRandomDouble(2.0, 4.0);
        EXPECT_GE(d, 2.0);
        // Unlike the whole-number version, the upper bound is excluded here, except where both
        // bounds are equal.
        EXPECT_LT(d, 4.0);
    }
    const vb::VLError e = ErrorOf([] { modRandom::VTSRandomDouble(2, 1); });
    EXPECT_EQ(e.Number(), vb::vbObjectError + 537);
    EXPECT_EQ(e.Description(), QStringLiteral("You must supply a valid range to VTSRandomDouble.  [2,1] is not valid."));
    EXPECT_FALSE(e.Source().isEmpty());
}

TEST_F(RandomTest, RandomSubset)
{
    const KeyedList five = ListOf({1, 2, 3, 4, 5});
    // Taking all items keeps them in list order: a subset is chosen, not shuffled.
    EXPECT_EQ(Values(modLists::RandomSubset(five, 5)), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(modLists::RandomSubset(five, 0).Count(), 0);
    const vb::VLError e = ErrorOf([&] { modLists::RandomSubset(five, 6); });
    EXPECT_EQ(e.Number(), vb::vbObjectError + 538);
    EXPECT_EQ(e.Description(), QStringLiteral("6 items were requested from a list which has 5 items."));
    std::map<int, int> picked;
    for (int round = 0; round < 2000; ++round) {
        const KeyedList s = modLists::RandomSubset(ListOf({10, 20, 30, 40, 50, 60}), 3);
        ASSERT_EQ(s.Count(), 3);
        EXPECT_TRUE(modLists::IsListSorted(s));   // the list's own order is kept
        ExpectKeyed(s);
        for (int v : Values(s))
            ++picked[v];
    }
    // Three of six items are picked in each of 2000 rounds, so each item is expected 1000 times.
    for (const auto& [v, n] : picked)
        EXPECT_NEAR(n, 1000, 150) << v;
}

// Checks that the shuffle favours no order. Four items have 24 orders, and 4800 rounds give about
// 200 for each.
TEST_F(RandomTest, ShuffleEveryOrderLikely)
{
    std::map<std::vector<int>, int> orders;
    for (int round = 0; round < 4800; ++round) {
        KeyedList l = ListOf({1, 2, 3, 4});
        modLists::ShuffleList(l);
        ExpectKeyed(l);
        std::vector<int> v = Values(l);
        // The order is counted before v is sorted; the sorted copy then only shows that no item
        // was lost or repeated.
        ++orders[v];
        std::sort(v.begin(), v.end());
        ASSERT_EQ(v, (std::vector<int>{1, 2, 3, 4}));
    }
    EXPECT_EQ(orders.size(), 24u);
    for (const auto& [o, n] : orders)
        EXPECT_NEAR(n, 200, 70);
}

TEST(modLists, SortAndSetOperations)
{
    KeyedList l = ListOf({3, 1, 2});
    modLists::SortList(l);
    EXPECT_EQ(Values(l), (std::vector<int>{1, 2, 3}));
    ExpectKeyed(l);
    KeyedList one = ListOf({9});
    modLists::SortList(one);
    EXPECT_EQ(Values(one), std::vector<int>{9});

    std::vector<int32_t> a{5, -2, 9, 5, 0, 5, -7, 100, 3, 3};
    std::vector<int32_t> sorted = a;
    std::sort(sorted.begin(), sorted.end());
    // Both bounds are indexes that belong to the range, hence the size minus one.
    modLists::QuickSortArray(a, 0, int(a.size()) - 1);
    EXPECT_EQ(a, sorted);

    EXPECT_TRUE(modLists::IsListSorted(KeyedList()));
    KeyedList dup;
    dup.Add(1, QStringLiteral("a"));
    dup.Add(1, QStringLiteral("b"));
    dup.Add(2, QStringLiteral("c"));
    // Equal neighbours count as sorted.
    EXPECT_TRUE(modLists::IsListSorted(dup));
    EXPECT_FALSE(modLists::IsListSorted(ListOf({2, 1})));

    KeyedList copy = modLists::CopyList(ListOf({4, 5}));
    EXPECT_EQ(Values(copy), (std::vector<int>{4, 5}));
    ExpectKeyed(copy);
    modLists::AppendList(copy, ListOf({6, 7}));
    EXPECT_EQ(Values(copy), (std::vector<int>{4, 5, 6, 7}));
    // A key already present is the list's error.
    EXPECT_EQ(ErrorOf([&] { modLists::AppendList(copy, ListOf({5})); }).Number(), 457);

    // Items are removed by key; 99 is not in the list and is passed over without an error.
    modLists::RemoveListItems(copy, ListOf({5, 7, 99}));
    EXPECT_EQ(Values(copy), (std::vector<int>{4, 6}));
    EXPECT_TRUE(modLists::ListHasKey(copy, 6));
    EXPECT_FALSE(modLists::ListHasKey(copy, 5));
    EXPECT_FALSE(modLists::ListHasKey(copy, QString()));
    // Asks whether every key of the first list is in the second. An empty first list is therefore
    // true, and {4, 5} fails because 5 was removed above.
    EXPECT_TRUE(modLists::ListHasAllKeys(ListOf({4}), copy));
    EXPECT_TRUE(modLists::ListHasAllKeys(KeyedList(), copy));
    EXPECT_FALSE(modLists::ListHasAllKeys(ListOf({4, 5}), copy));
}

TEST(KeyedList, PositionsAndKeys)
{
    KeyedList l;
    // An item without a key still takes up a position.
    l.Add(QStringLiteral("x"));
    l.Add(10, QStringLiteral("Ten"));
    l.Add(20, QStringLiteral("twenty"));
    EXPECT_EQ(l.Count(), 3);
    EXPECT_EQ(l.Item(QStringLiteral("ten")).toInt(), 10);   // keys ignore case
    EXPECT_EQ(ErrorOf([&] { l.Add(1, QStringLiteral("TEN")); }).Number(), 457);
    // The error number tells the two failures apart: 9 for a position outside the list, 5 for an
    // unknown key.
    EXPECT_EQ(ErrorOf([&] { l.Item(4); }).Number(), 9);
    EXPECT_EQ(ErrorOf([&] { l.Item(QStringLiteral("none")); }).Number(), 5);
    l.Remove(QStringLiteral("Ten"));
    EXPECT_FALSE(l.HasKey(QStringLiteral("ten")));
    // Removing the second item closes the gap, so 20 moves from position 3 to 2.
    EXPECT_EQ(l.Item(2).toInt(), 20);
    l.Remove(1);
    EXPECT_EQ(l.Count(), 1);
    EXPECT_EQ(l.Item(QStringLiteral("twenty")).toInt(), 20);
    l.Add(10, QStringLiteral("ten"));   // the key is free again
    EXPECT_EQ(l.Count(), 2);
}

// Removals at the front, the back, the middle and by key, mixed with additions and
// walks in order, against a plain vector doing the same; the list packs its slots
// again several times on the way.
TEST(KeyedList, RemovalsAnywhereKeepPositionsAndKeysRight)
{
    KeyedList l;
    std::vector<int> model;
    // A fixed seed repeats the same operations in every run, so a failing step can be reached
    // again.
    std::mt19937 rng(7);
    int next = 0;
    // next only grows, so a key is never used twice, not even after its item was removed.
    auto add = [&] {
        l.Add(next, QStringLiteral("k%1").arg(next));
        model.push_back(next++);
    };
    for (int i = 0; i < 3000; ++i)
        add();
    for (int step = 0; step < 20000; ++step) {
        // One operation in six adds and the other five remove, so the list shrinks from 3000 items
        // by about two in three steps. It is nearly empty long before the last step, which tests
        // both large and tiny lists.
        const int op = int(rng() % 6);
        if (op == 0 || model.empty()) {
            add();
        } else if (op == 1) {
            l.Remove(1);
            model.erase(model.begin());
        } else if (op == 2) {
            l.Remove(l.Count());
            model.pop_back();
        } else if (op == 3) {
            const size_t at = rng() % model.size();
            l.Remove(int(at) + 1);
            model.erase(model.begin() + long(at));
        } else {
            const size_t at = rng() % model.size();
            // The keys were added with a small k; the capital tests that case is still ignored
            // after items have moved.
            l.Remove(QStringLiteral("K%1").arg(model[at]));
            model.erase(model.begin() + long(at));
        }
        ASSERT_EQ(l.Count(), int(model.size()));
        // A full walk at every step would be slow, so it runs at every 997th step, and at every
        // step while fewer than five items are left.
        if (step % 997 == 0 || model.size() < 5) {
            for (size_t i = 0; i < model.size(); ++i) {
                ASSERT_EQ(l.Item(int(i) + 1).toInt(), model[i]) << "step " << step << " position " << i + 1;
                ASSERT_EQ(l.KeyAt(int(i) + 1), QStringLiteral("k%1").arg(model[i]));
            }
            if (!model.empty()) {
                const size_t at = rng() % model.size();
                EXPECT_EQ(l.Item(QStringLiteral("k%1").arg(model[at])).toInt(), model[at]);
                EXPECT_EQ(l.Item(int(model.size())).toInt(), model.back());
                EXPECT_EQ(l.Item(int(at) + 1).toInt(), model[at]);   // out of order, after a walk
            }
        }
    }
    EXPECT_EQ(ErrorOf([&] { l.Remove(l.Count() + 1); }).Number(), 9);
    EXPECT_EQ(ErrorOf([&] { l.Remove(QStringLiteral("none")); }).Number(), 5);
    // Empties the list from its second position until two items remain, then from the front.
    while (l.Count() > 0)
        l.Remove(l.Count() > 2 ? 2 : 1);
    EXPECT_TRUE(l.isEmpty());
    // The key k1 was used and removed before, so this shows that an emptied list keeps no trace of
    // it.
    l.Add(1, QStringLiteral("k1"));
    EXPECT_EQ(l.Item(QStringLiteral("k1")).toInt(), 1);
}

// Ordered, reversed and repeated input, large enough that the first item as the
// only pivot would recurse once per item.
TEST(modLists, QuickSortArrayOnOrderedReversedAndRepeatedInput)
{
    const int n = 200000;
    std::vector<int32_t> ordered(n), reversed(n), repeated(n);
    // The three inputs are rising, falling from n to 1, and made of only the values 0, 1 and 2.
    for (int i = 0; i < n; ++i) {
        ordered[size_t(i)] = i;
        reversed[size_t(i)] = n - i;
        repeated[size_t(i)] = i % 3;
    }
    for (std::vector<int32_t>* a : {&ordered, &reversed, &repeated}) {
        std::vector<int32_t> expected = *a;
        std::sort(expected.begin(), expected.end());
        modLists::QuickSortArray(*a, 0, n - 1);
        EXPECT_EQ(*a, expected);
    }
    KeyedList big;
    // Falling insertion gives SortList its reversed case; the key check at the end shows that keys
    // travel with their items.
    for (int i = n; i > 0; --i)
        big.Add(i, QString::number(i));
    modLists::SortList(big);
    ASSERT_EQ(big.Count(), n);
    EXPECT_TRUE(modLists::IsListSorted(big));
    EXPECT_EQ(big.Item(1).toInt(), 1);
    EXPECT_EQ(big.KeyAt(n), QString::number(n));
}

// Deletes a tree holding nested folders, files and a link, then one with a file that must stay.
TEST(modTmp, DeleteFolderTree)
{
    QTemporaryDir tmp;
    const QString root = tmp.path() + QStringLiteral("/tree");
    QDir().mkpath(root + QStringLiteral("/a/b"));
    for (const char* f : {"/x.txt", "/a/y.txt", "/a/b/z.txt"}) {
        // The file object closes at the end of each pass, so nothing in the tree is held open when
        // it is deleted.
        QFile file(root + QLatin1String(f));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // A link inside is removed, not followed.
    QDir().mkpath(tmp.path() + QStringLiteral("/keep"));
    QFile keep(tmp.path() + QStringLiteral("/keep/k.txt"));
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.close();
    ASSERT_TRUE(QFile::link(tmp.path() + QStringLiteral("/keep"), root + QStringLiteral("/a/link")));
    modTmp::DeleteFolderTree(root);
    EXPECT_FALSE(QFileInfo::exists(root));
    // Had the link been followed, this file outside the tree would be gone.
    EXPECT_TRUE(QFileInfo::exists(tmp.path() + QStringLiteral("/keep/k.txt")));
    // A folder that does not exist: nothing happens.
    modTmp::DeleteFolderTree(root);
    // A hidden file stays, and with it its folders; the rest goes.
    QDir().mkpath(root + QStringLiteral("/h"));
    QFile hidden(root + QStringLiteral("/h/.hidden"));
    ASSERT_TRUE(hidden.open(QIODevice::WriteOnly));
    hidden.close();
    modTmp::DeleteFolderTree(root);
    EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("/h/.hidden")));
}
