#pragma once
// An ordered list of values (positions from 1) in which a value may carry a
// unique text key, as the language's collection offers; keys compared without
// regard to case.
//
// Items live in slots that are never moved by a removal: a removed item leaves a
// hole, and a count tree over the slots finds the slot of a position. So lookup
// by key is constant time, removal by key or position and lookup by position take
// a few steps per doubling of the list (none while the list has no holes inside),
// and walking the positions in order is constant time per step. The slots are
// packed again once the holes outnumber the items.
#include <QHash>
#include <QString>
#include <QVariant>
#include <vector>

class KeyedList {
public:
    int Count() const { return m_count; }
    bool isEmpty() const { return m_count == 0; }
    // Appends; raises 457 when the key is already present.
    void Add(const QVariant& value, const QString& key = QString());
    // 1-based; raises 9 outside 1..Count.
    QVariant Item(int position) const;
    // Raises 5 when no item has the key.
    QVariant Item(const QString& key) const;
    bool HasKey(const QString& key) const;
    QString KeyAt(int position) const;
    void Remove(int position);
    void Remove(const QString& key);
    void Clear();

private:
    struct Entry {
        QVariant value;
        QString key;
        bool alive = true;
    };
    static QString Fold(const QString& key) { return key.toCaseFolded(); }
    size_t SlotOf(int position) const;     // position checked by the caller
    void RemoveSlot(size_t slot);
    void TreeAdd(size_t slot, int delta);
    void RebuildTree();
    void Pack();

    std::vector<Entry> m_slots;
    std::vector<int> m_tree;               // count tree over m_slots (index 1 = slot 0)
    QHash<QString, size_t> m_byKey;        // folded key -> slot
    int m_count = 0;
    size_t m_head = 0;                     // slots before it are all holes
    size_t m_holes = 0;                    // holes at or after m_head
    // The last position found, so a walk in order needs no search.
    mutable int m_lastPosition = 0;
    mutable size_t m_lastSlot = 0;
};
