/*
 * Keeps an ordered list with optional keys by appending entries to m_slots and marking removed
 * ones dead instead of shifting the rest. m_tree is a binary indexed tree of live counts that
 * SlotOf searches to turn a position into a slot, while m_byKey leads straight from folded key to
 * slot. Both Remove overloads drop the key first and then share RemoveSlot, which keeps the
 * counts, m_head and m_holes in step and calls Pack when dead slots prevail.
 */
#include "common/KeyedList.h"
#include "platform/VLError.h"

#include <bit>

void KeyedList::Add(const QVariant& value, const QString& key)
{
    const size_t slot = m_slots.size();
    if (!key.isEmpty()) {
        const QString f = Fold(key);
        if (m_byKey.contains(f))
            vb::RaiseRuntime(457);
        m_byKey.insert(f, slot);
    }
    m_slots.push_back(Entry{value, key, true});
    // The new tree node counts its own slot and the nodes it covers.
    const size_t i = slot + 1;
    // Node i covers the i & -i slots that end at its own, so the sum comes from nodes already
    // finished: for i = 4 it adds m_tree[3] and m_tree[2] to its own 1.
    int covered = 1;
    for (size_t k = i - 1; k > i - (i & (~i + 1)); k -= k & (~k + 1))
        covered += m_tree[k];
    if (m_tree.empty())
        m_tree.push_back(0);
    m_tree.push_back(covered);
    ++m_count;
}

size_t KeyedList::SlotOf(int position) const
{
    size_t slot;
    if (m_holes == 0) {
        slot = m_head + size_t(position - 1);
    } else if (m_lastPosition != 0 && position == m_lastPosition) {
        slot = m_lastSlot;
    } else if (m_lastPosition != 0 && position == m_lastPosition + 1) {
        slot = m_lastSlot + 1;
        while (!m_slots[slot].alive)
            ++slot;
    } else {
        // Descends the tree for the longest prefix with fewer than position live slots; the slot
        // after it is the answer. With slots live, dead, live, live and position 2, step 4 is
        // refused, step 2 taken (count 1) and step 1 refused, giving slot 2.
        const size_t n = m_tree.size() - 1;
        size_t pos = 0;
        int rest = position;
        for (size_t step = std::bit_floor(n); step != 0; step >>= 1) {
            if (pos + step <= n && m_tree[pos + step] < rest) {
                pos += step;
                rest -= m_tree[pos];
            }
        }
        slot = pos;
    }
    m_lastPosition = position;
    m_lastSlot = slot;
    return slot;
}

QVariant KeyedList::Item(int position) const
{
    if (position < 1 || position > Count())
        vb::RaiseRuntime(9);
    return m_slots[SlotOf(position)].value;
}

QVariant KeyedList::Item(const QString& key) const
{
    const auto it = m_byKey.constFind(Fold(key));
    if (key.isEmpty() || it == m_byKey.cend())
        vb::RaiseRuntime(5);
    return m_slots[it.value()].value;
}

bool KeyedList::HasKey(const QString& key) const
{
    return !key.isEmpty() && m_byKey.contains(Fold(key));
}

QString KeyedList::KeyAt(int position) const
{
    if (position < 1 || position > Count())
        vb::RaiseRuntime(9);
    return m_slots[SlotOf(position)].key;
}

void KeyedList::TreeAdd(size_t slot, int delta)
{
    for (size_t i = slot + 1; i < m_tree.size(); i += i & (~i + 1))
        m_tree[i] += delta;
}

void KeyedList::RebuildTree()
{
    const size_t n = m_slots.size();
    m_tree.assign(n + 1, 0);
    for (size_t i = 1; i <= n; ++i) {
        m_tree[i] += m_slots[i - 1].alive ? 1 : 0;
        const size_t parent = i + (i & (~i + 1));
        if (parent <= n)
            m_tree[parent] += m_tree[i];
    }
}

void KeyedList::RemoveSlot(size_t slot)
{
    Entry& e = m_slots[slot];
    e.alive = false;
    e.value = QVariant();
    e.key = QString();
    TreeAdd(slot, -1);
    --m_count;
    // Positions behind the removed slot shift down by one, so the remembered pair no longer holds.
    m_lastPosition = 0;
    if (m_count == 0) {
        Clear();
        return;
    }
    // Holes that m_head passes leave m_holes, which lets SlotOf use plain arithmetic again once no
    // inner hole remains. The scan stops at a live slot because m_count is above zero here.
    if (slot == m_head) {
        do
            ++m_head;
        while (!m_slots[m_head].alive && (--m_holes, true));
    } else if (slot + 1 == m_slots.size()) {
        // The last slot and the holes before it go at once.
        do {
            m_slots.pop_back();
            m_tree.pop_back();
        } while (!m_slots.back().alive && (--m_holes, true));
    } else {
        ++m_holes;
    }
    if (m_head + m_holes > size_t(m_count) && m_head + m_holes > 64)
        Pack();
}

void KeyedList::Pack()
{
    std::vector<size_t> moved(m_slots.size(), 0);
    std::vector<Entry> packed;
    packed.reserve(size_t(m_count));
    for (size_t i = 0; i < m_slots.size(); ++i) {
        if (m_slots[i].alive) {
            moved[i] = packed.size();
            packed.push_back(std::move(m_slots[i]));
        }
    }
    // Dead slots keep 0 in moved, but no key reads it, as both Remove overloads erase the key
    // before the slot dies.
    for (auto it = m_byKey.begin(); it != m_byKey.end(); ++it)
        it.value() = moved[it.value()];
    m_slots = std::move(packed);
    m_head = 0;
    m_holes = 0;
    m_lastPosition = 0;
    RebuildTree();
}

void KeyedList::Remove(int position)
{
    if (position < 1 || position > Count())
        vb::RaiseRuntime(9);
    const size_t slot = SlotOf(position);
    if (!m_slots[slot].key.isEmpty())
        m_byKey.remove(Fold(m_slots[slot].key));
    RemoveSlot(slot);
}

void KeyedList::Remove(const QString& key)
{
    const auto it = m_byKey.constFind(Fold(key));
    if (key.isEmpty() || it == m_byKey.cend())
        vb::RaiseRuntime(5);
    const size_t slot = it.value();
    m_byKey.erase(it);
    RemoveSlot(slot);
}

void KeyedList::Clear()
{
    m_slots.clear();
    m_tree.clear();
    m_byKey.clear();
    m_count = 0;
    m_head = 0;
    m_holes = 0;
    m_lastPosition = 0;
}
