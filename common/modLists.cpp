/*
 * Draws, shuffles, sorts and compares keyed lists of whole numbers, whose positions run from 1.
 * Items added through AddKeyed carry their decimal text as key, and the removal and membership
 * routines look items up by that same text. Shuffling and sorting empty the list and refill it in
 * the new order. Random choices go through modRandom::VTSRandomLong, so the number and order of
 * its calls decide what a given seed produces.
 */
#include "common/modLists.h"
#include "common/modRandom.h"
#include "common/modVLCommon.h"
#include "platform/VLError.h"

namespace modLists {

namespace {

int32_t ItemValue(const KeyedList& list, int position)
{
    return list.Item(position).toInt();
}

// Has to give the same text as AddKeyed for the same number, or RemoveListItems and ListHasAllKeys
// would miss items that are there.
QString KeyText(const QVariant& v)
{
    return QString::number(v.toLongLong());
}

void AddKeyed(KeyedList& list, int32_t value)
{
    list.Add(value, QString::number(value));
}

} // namespace

KeyedList RandomSubset(const KeyedList& list, int n)
{
    if (n > list.Count())
        vb::Raise(vb::vbObjectError + 538, modVLCommon::GetErrorSource(),
                  QString::number(n) + QStringLiteral(" items were requested from a list which has ")
                      + QString::number(list.Count()) + QStringLiteral(" items."));
    KeyedList out;
    for (int i = 1; i <= list.Count(); ++i)
        AddKeyed(out, ItemValue(list, i));
    // Removing Count - n items at random leaves the rest in list order. For 5 items and n = 2,
    // three removals draw from 1..5, 1..4 and 1..3.
    for (int k = list.Count() - n; k > 0; --k)
        out.Remove(modRandom::VTSRandomLong(1, out.Count()));
    return out;
}

void ShuffleList(KeyedList& list)
{
    // Every item out, first to last, into the scratch list.
    KeyedList scratch;
    for (int i = 1; i <= list.Count(); ++i)
        scratch.Add(list.Item(i));
    list.Clear();
    while (scratch.Count() > 0) {
        const int pos = modRandom::VTSRandomLong(1, scratch.Count());
        AddKeyed(list, scratch.Item(pos).toInt());
        scratch.Remove(pos);
    }
}

void SortList(KeyedList& list)
{
    if (list.Count() < 2)
        return;
    std::vector<int32_t> a;
    a.reserve(size_t(list.Count()));
    for (int i = 1; i <= list.Count(); ++i)
        a.push_back(ItemValue(list, i));
    list.Clear();
    QuickSortArray(a, 0, int(a.size()) - 1);
    for (int32_t v : a)
        AddKeyed(list, v);
}

bool IsListSorted(const KeyedList& list)
{
    // An empty list and a list of one item count as sorted.
    for (int i = 1; i < list.Count(); ++i)
        if (ItemValue(list, i) > ItemValue(list, i + 1))
            return false;
    return true;
}

KeyedList CopyList(const KeyedList& list)
{
    KeyedList out;
    AppendList(out, list);
    return out;
}

void AppendList(KeyedList& target, const KeyedList& source)
{
    for (int i = 1; i <= source.Count(); ++i)
        AddKeyed(target, ItemValue(source, i));
}

void RemoveListItems(KeyedList& target, const KeyedList& source)
{
    for (int i = 1; i <= source.Count(); ++i) {
        const QString key = KeyText(source.Item(i));
        if (target.HasKey(key))
            target.Remove(key);
    }
}

bool ListHasKey(const KeyedList& list, const QVariant& key)
{
    return list.HasKey(key.toString());
}

bool ListHasAllKeys(const KeyedList& list, const KeyedList& other)
{
    for (int i = 1; i <= list.Count(); ++i)
        if (!other.HasKey(KeyText(list.Item(i))))
            return false;
    return true;
}

void QuickSortArray(std::vector<int32_t>& a, int lo, int hi)
{
    while (lo < hi) {
        // The median of the first, middle and last items goes first, so that a list
        // already in order does not make every partition lopsided.
        const int mid = lo + (hi - lo) / 2;
        const int32_t x = a[size_t(lo)], y = a[size_t(mid)], z = a[size_t(hi)];
        const int median = (x < y) ? ((y < z) ? mid : (x < z ? hi : lo)) : ((x < z) ? lo : (y < z ? hi : mid));
        std::swap(a[size_t(lo)], a[size_t(median)]);
        const int p = PartitionArray(a, lo, hi);
        // The smaller part by recursion, the larger in this loop: the depth stays logarithmic.
        if (p - lo < hi - p) {
            QuickSortArray(a, lo, p);
            lo = p + 1;
        } else {
            QuickSortArray(a, p + 1, hi);
            hi = p;
        }
    }
}

// Needs lo < hi and returns j with lo <= j < hi, such that nothing in lo..j is greater than
// anything in j + 1..hi. The pivot has to be the item at lo: taken from hi, j could come back as
// hi and QuickSortArray would never shrink the range. With 2, 3, 1 the first swap gives 1, 3, 2
// and the result is 0.
int PartitionArray(std::vector<int32_t>& a, int lo, int hi)
{
    // Hoare's scheme, the first element as pivot.
    const int32_t pivot = a[size_t(lo)];
    int i = lo - 1;
    int j = hi + 1;
    for (;;) {
        do {
            --j;
        } while (a[size_t(j)] > pivot);
        do {
            ++i;
        } while (a[size_t(i)] < pivot);
        if (i >= j)
            return j;
        std::swap(a[size_t(i)], a[size_t(j)]);
    }
}

} // namespace modLists
