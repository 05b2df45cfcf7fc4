#pragma once
// Lists of whole numbers in keyed lists, each item keyed by its decimal text:
// random subsets and orders, sorting, copying and set operations.
#include "common/KeyedList.h"
#include <QVariant>
#include <cstdint>
#include <vector>

namespace modLists {

// n items chosen at random, in their order in the list; raises application error 538 when n > Count.
KeyedList RandomSubset(const KeyedList& list, int n);
void ShuffleList(KeyedList& list);
void SortList(KeyedList& list);
bool IsListSorted(const KeyedList& list);
KeyedList CopyList(const KeyedList& list);
void AppendList(KeyedList& target, const KeyedList& source);
// Removes every item of target keyed by the text of an item of source.
void RemoveListItems(KeyedList& target, const KeyedList& source);
bool ListHasKey(const KeyedList& list, const QVariant& key);
// True when every item of list is a key of other.
bool ListHasAllKeys(const KeyedList& list, const KeyedList& other);
void QuickSortArray(std::vector<int32_t>& a, int lo, int hi);
int PartitionArray(std::vector<int32_t>& a, int lo, int hi);

} // namespace modLists
