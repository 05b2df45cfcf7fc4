#pragma once
// Text keys to values of any kind: a chained hash table whose chains live in
// one growing array of slots, reused through a free list.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <cstdint>
#include <vector>

class clsHashtable {
public:
    clsHashtable();

    bool IgnoreCase() const { return m_ignoreCase; }
    // Raises 1001 while the table holds items.
    void setIgnoreCase(bool value);

    // Empties the table and rebuilds it; list and chunk sizes of 0 or less keep the current ones.
    void SetSize(int32_t HashSize, int32_t ListSize = 0, int32_t ChunkSize = 0);
    // Raises 457 when the key is present. A value holding an object pointer keeps the reference.
    void Add(const QString& key, const QVariant& value);
    // The value, or an empty variant when the key is absent (nothing is added).
    QVariant Item(const QString& key) const;
    // Stores the value, adding the key when absent.
    void setItem(const QString& key, const QVariant& value);
    bool Exists(const QString& key) const;
    // Raises 5 when the key is absent.
    void Remove(const QString& key);
    void RemoveAll();
    int32_t Count() const { return m_count; }
    // In table order: bucket by bucket, each chain from its first slot.
    QStringList keys() const;
    QVariantList values() const;

    // Slots made so far (slot 0 not counted); they grow by whole chunks.
    int32_t SlotCapacity() const { return int32_t(m_slots.size()) - 1; }
    // XOR of the key's code page 1252 bytes read as little-endian 32-bit words.
    static uint32_t HashOf(const QString& key);
    int32_t BucketOf(const QString& key) const;

private:
    struct Slot {
        QString key;
        QVariant value;
        int32_t next = 0;
    };
    QString Normalise(const QString& key) const;
    int32_t Find(const QString& key, bool create, bool* created = nullptr);
    int32_t FindConst(const QString& key) const;
    int32_t TakeFreeSlot();
    void Grow(int32_t n);
    void Build();
    template <typename F>
    void ForEachInOrder(F visit) const;

    std::vector<int32_t> m_buckets;
    std::vector<Slot> m_slots;
    int32_t m_free = 0;
    int32_t m_hashSize = 1024;
    int32_t m_listSize = 2048;
    int32_t m_chunkSize = 1024;
    int32_t m_count = 0;
    bool m_ignoreCase = false;
};
