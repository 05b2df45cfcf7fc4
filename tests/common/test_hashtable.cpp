/*
 * Exercises clsHashtable from plain adding and reading through its error numbers down to its
 * storage layout. A key is hashed to a bucket, the entries of a bucket form a chain, and the
 * entries occupy slots from a pool that grows by chunks. Tests that need a certain layout call
 * SetSize before adding, since resizing empties the table. Every test builds its own tables, so
 * none depends on another having run.
 */
#include "common/clsHashtable.h"
#include "platform/VLError.h"

#include <QObject>
#include <gtest/gtest.h>

namespace {

// Turns a thrown VLError into its number so it can be compared like a value; 0 means nothing was
// thrown. Other exception types pass through and fail the test. The description is written only on
// an error, so it keeps its old text otherwise.
int ErrorOf(const std::function<void()>& f, QString* description = nullptr)
{
    try {
        f();
    } catch (const vb::VLError& e) {
        if (description)
            *description = e.Description();
        return e.Number();
    }
    return 0;
}

} // namespace

TEST(Hashtable, AddReadAssign)
{
    clsHashtable h;
    h.Add(QStringLiteral("one"), 1);
    h.Add(QStringLiteral("two"), QStringLiteral("zwei"));
    EXPECT_EQ(h.Count(), 2);
    EXPECT_EQ(h.Item(QStringLiteral("one")).toInt(), 1);
    EXPECT_EQ(h.Item(QStringLiteral("two")).toString(), QStringLiteral("zwei"));
    // Reading an absent key gives an empty variant and adds nothing.
    EXPECT_FALSE(h.Item(QStringLiteral("three")).isValid());
    EXPECT_FALSE(h.Exists(QStringLiteral("three")));
    EXPECT_EQ(h.Count(), 2);
    // Assigning adds when absent, replaces when present.
    h.setItem(QStringLiteral("three"), 3.5);
    h.setItem(QStringLiteral("one"), 11);
    EXPECT_EQ(h.Count(), 3);
    EXPECT_EQ(h.Item(QStringLiteral("three")).toDouble(), 3.5);
    EXPECT_EQ(h.Item(QStringLiteral("one")).toInt(), 11);
    // Objects are kept by reference.
    QObject obj;
    // The variant holds just the pointer, so the same address must come back; a QObject can't be
    // copied.
    h.Add(QStringLiteral("obj"), QVariant::fromValue(&obj));
    EXPECT_EQ(h.Item(QStringLiteral("obj")).value<QObject*>(), &obj);
}

TEST(Hashtable, Errors)
{
    clsHashtable h;
    h.Add(QStringLiteral("k"), 1);
    QString d;
    // Add refuses an existing key and leaves the old value 1 in place, where setItem would replace
    // it.
    EXPECT_EQ(ErrorOf([&] { h.Add(QStringLiteral("k"), 2); }), 457);
    EXPECT_EQ(h.Item(QStringLiteral("k")).toInt(), 1);
    // Removing an absent key is an error, although reading one is not.
    EXPECT_EQ(ErrorOf([&] { h.Remove(QStringLiteral("absent")); }), 5);
    // A null key is refused by all five operations, including those that only read.
    for (auto op : std::initializer_list<std::function<void()>>{
             [&] { h.Add(QString(), 1); }, [&] { h.Item(QString()); }, [&] { h.setItem(QString(), 1); },
             [&] { h.Exists(QString()); }, [&] { h.Remove(QString()); }}) {
        EXPECT_EQ(ErrorOf(op, &d), 1001);
        EXPECT_EQ(d, QStringLiteral("Invalid key"));
    }
    // The case mode can change only while the table is empty. The refused call leaves both the
    // mode and the entry as they were.
    EXPECT_EQ(ErrorOf([&] { h.setIgnoreCase(true); }, &d), 1001);
    EXPECT_EQ(d, QStringLiteral("The Hash Table isn't empty"));
    EXPECT_FALSE(h.IgnoreCase());
    EXPECT_EQ(h.Count(), 1);
}

TEST(Hashtable, IgnoreCase)
{
    clsHashtable plain;
    plain.Add(QStringLiteral("Key"), 1);
    plain.Add(QStringLiteral("KEY"), 2);
    EXPECT_EQ(plain.Count(), 2);
    EXPECT_FALSE(plain.Exists(QStringLiteral("key")));

    clsHashtable h;
    // Must come before the first Add, as a filled table refuses the change.
    h.setIgnoreCase(true);
    h.Add(QStringLiteral("MixedCase"), 1);
    EXPECT_TRUE(h.Exists(QStringLiteral("mixedcase")));
    EXPECT_EQ(h.Item(QStringLiteral("MIXEDCASE")).toInt(), 1);
    EXPECT_EQ(ErrorOf([&] { h.Add(QStringLiteral("mixedCASE"), 2); }), 457);
    // With case ignored, keys are kept in upper case, so the spelling used in Add is not returned.
    EXPECT_EQ(h.keys(), QStringList{QStringLiteral("MIXEDCASE")});
    h.Remove(QStringLiteral("mixedcase"));
    EXPECT_EQ(h.Count(), 0);
}

TEST(Hashtable, SharedBucketsAndChains)
{
    // The hash XORs groups of four characters, so the order of whole groups makes no difference
    // and these two keys collide.
    EXPECT_EQ(clsHashtable::HashOf(QStringLiteral("abcdefgh")), clsHashtable::HashOf(QStringLiteral("efghabcd")));
    // "abcd" little-endian: 0x64636261.
    EXPECT_EQ(clsHashtable::HashOf(QStringLiteral("abcd")), 0x64636261u);
    // The leftover "e" forms a word of its own, 0x65, giving 0x64636204.
    EXPECT_EQ(clsHashtable::HashOf(QStringLiteral("abcde")), 0x64636261u ^ 0x65u);
    clsHashtable h;
    EXPECT_EQ(h.BucketOf(QStringLiteral("abcdefgh")), h.BucketOf(QStringLiteral("efghabcd")));
    h.SetSize(1);   // one bucket: every key in one chain
    h.Add(QStringLiteral("abcdefgh"), 1);
    // Same hash and same bucket as the key before it, so only comparing the key text tells them
    // apart.
    h.Add(QStringLiteral("efghabcd"), 2);
    h.Add(QStringLiteral("third"), 3);
    EXPECT_EQ(h.keys(), (QStringList{QStringLiteral("abcdefgh"), QStringLiteral("efghabcd"), QStringLiteral("third")}));
    // Takes the middle entry out; its neighbours must stay linked and keep their order.
    h.Remove(QStringLiteral("efghabcd"));
    EXPECT_EQ(h.Item(QStringLiteral("abcdefgh")).toInt(), 1);
    EXPECT_EQ(h.Item(QStringLiteral("third")).toInt(), 3);
    EXPECT_EQ(h.values(), (QVariantList{1, 3}));
    // Removing the first and last of a chain.
    h.Add(QStringLiteral("fourth"), 4);
    h.Remove(QStringLiteral("abcdefgh"));
    h.Remove(QStringLiteral("fourth"));
    EXPECT_EQ(h.keys(), QStringList{QStringLiteral("third")});

    // Keys with high bytes still land inside the table.
    clsHashtable big;
    big.SetSize(7);
    // Four 0xFF bytes make the word 0xFFFFFFFF, which is -1 as a signed number. A signed remainder
    // would then be negative and point before the table.
    const QString high = QString(QChar(0xFF)) + QChar(0xFF) + QChar(0xFF) + QChar(0xFF);
    EXPECT_GE(big.BucketOf(high), 0);
    EXPECT_LT(big.BucketOf(high), 7);
    big.Add(high, 9);
    EXPECT_EQ(big.Item(high).toInt(), 9);
}

TEST(Hashtable, TableOrderAndManyKeys)
{
    clsHashtable h;
    for (int i = 0; i < 5000; ++i)
        h.Add(QStringLiteral("key") + QString::number(i), i);
    EXPECT_EQ(h.Count(), 5000);
    // Removes 0, 7, up to 4998, which is 715 keys, and leaves 4285.
    for (int i = 0; i < 5000; i += 7)
        h.Remove(QStringLiteral("key") + QString::number(i));
    const QStringList keys = h.keys();
    const QVariantList values = h.values();
    ASSERT_EQ(keys.size(), h.Count());
    // Starting at -1 lets bucket 0 pass. Equal buckets are allowed afterwards because the keys of
    // one chain follow each other.
    int lastBucket = -1;
    for (int i = 0; i < keys.size(); ++i) {
        // The key without its "key" prefix is its value, so this proves that keys() and values()
        // run in the same order.
        EXPECT_EQ(values[i].toInt(), keys[i].mid(3).toInt());
        const int b = h.BucketOf(keys[i]);
        EXPECT_GE(b, lastBucket);
        lastBucket = b;
    }
    for (int i = 0; i < 5000; ++i)
        EXPECT_EQ(h.Exists(QStringLiteral("key") + QString::number(i)), i % 7 != 0) << i;
}

TEST(Hashtable, SlotsGrowByChunksAndAreReused)
{
    clsHashtable h;
    EXPECT_EQ(h.SlotCapacity(), 2048);
    // The first 2048 entries fill the initial slots; the 2049th adds one chunk of 1024.
    for (int i = 0; i < 2049; ++i)
        h.Add(QString::number(i), i);
    EXPECT_EQ(h.SlotCapacity(), 2048 + 1024);
    for (int i = 0; i < 2049; ++i)
        h.Remove(QString::number(i));
    EXPECT_EQ(h.Count(), 0);
    for (int i = 0; i < 2049; ++i)
        h.Add(QString::number(i), i);
    // Slots freed by Remove are used again, so the second round needs no new chunk.
    EXPECT_EQ(h.SlotCapacity(), 2048 + 1024);

    h.RemoveAll();
    EXPECT_EQ(h.Count(), 0);
    EXPECT_TRUE(h.keys().isEmpty());
    EXPECT_EQ(h.SlotCapacity(), 2048);
    // 16 buckets, 4 initial slots and growth by 2, so the fifth entry raises the capacity to 6.
    h.SetSize(16, 4, 2);
    EXPECT_EQ(h.SlotCapacity(), 4);
    for (int i = 0; i < 5; ++i)
        h.Add(QString::number(i), i);
    EXPECT_EQ(h.SlotCapacity(), 6);
    // Sizes of 0 keep the current ones.
    h.SetSize(8, 0, 0);
    EXPECT_EQ(h.SlotCapacity(), 4);
    EXPECT_EQ(h.Count(), 0);
    // Unlike the two slot sizes, a bucket count of 0 is an error.
    EXPECT_EQ(ErrorOf([&] { h.SetSize(0); }), 5);
}
