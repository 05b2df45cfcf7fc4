#include "common/clsHashtable.h"
#include "platform/VB.h"
#include "platform/VLError.h"

namespace {

const QString kSource = QStringLiteral("clsHashtable");

} // namespace

clsHashtable::clsHashtable()
{
    Build();
}

void clsHashtable::setIgnoreCase(bool value)
{
    if (m_count > 0)
        vb::Raise(1001, kSource, QStringLiteral("The Hash Table isn't empty"));
    m_ignoreCase = value;
}

void clsHashtable::SetSize(int32_t HashSize, int32_t ListSize, int32_t ChunkSize)
{
    if (HashSize < 1)
        vb::RaiseRuntime(5);
    m_hashSize = HashSize;
    if (ListSize > 0)
        m_listSize = ListSize;
    if (ChunkSize > 0)
        m_chunkSize = ChunkSize;
    Build();
}

void clsHashtable::Build()
{
    m_count = 0;
    m_free = 0;
    m_buckets.assign(size_t(m_hashSize), 0);
    m_slots.clear();
    m_slots.resize(1);
    Grow(m_listSize);
}

void clsHashtable::Grow(int32_t n)
{
    // The new slots, chained in index order, go in front of the free list.
    const int32_t first = int32_t(m_slots.size());
    m_slots.resize(m_slots.size() + size_t(n));
    for (int32_t i = first; i < first + n - 1; ++i)
        m_slots[size_t(i)].next = i + 1;
    m_slots[size_t(first + n - 1)].next = m_free;
    m_free = first;
}

int32_t clsHashtable::TakeFreeSlot()
{
    if (m_free == 0)
        Grow(m_chunkSize);
    const int32_t s = m_free;
    m_free = m_slots[size_t(s)].next;
    m_slots[size_t(s)].next = 0;
    ++m_count;
    return s;
}

uint32_t clsHashtable::HashOf(const QString& key)
{
    const QByteArray bytes = vb::ToCp1252(key);
    uint32_t h = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i)
        h ^= uint32_t(uint8_t(bytes.at(i))) << (8 * (i % 4));
    return h;
}

int32_t clsHashtable::BucketOf(const QString& key) const
{
    // Read unsigned, so keys with high bytes still land inside the table.
    return int32_t(HashOf(Normalise(key)) % uint32_t(m_hashSize));
}

QString clsHashtable::Normalise(const QString& key) const
{
    if (key.isEmpty())
        vb::Raise(1001, kSource, QStringLiteral("Invalid key"));
    return m_ignoreCase ? key.toUpper() : key;
}

int32_t clsHashtable::FindConst(const QString& key) const
{
    const QString k = Normalise(key);
    for (int32_t s = m_buckets[size_t(BucketOf(k))]; s != 0; s = m_slots[size_t(s)].next)
        if (m_slots[size_t(s)].key == k)
            return s;
    return 0;
}

int32_t clsHashtable::Find(const QString& key, bool create, bool* created)
{
    const QString k = Normalise(key);
    const int32_t b = BucketOf(k);
    int32_t prev = 0;
    for (int32_t s = m_buckets[size_t(b)]; s != 0; s = m_slots[size_t(s)].next) {
        if (m_slots[size_t(s)].key == k) {
            if (created)
                *created = false;
            return s;
        }
        prev = s;
    }
    if (!create)
        return 0;
    const int32_t s = TakeFreeSlot();
    m_slots[size_t(s)].key = k;
    if (prev == 0)
        m_buckets[size_t(b)] = s;
    else
        m_slots[size_t(prev)].next = s;
    if (created)
        *created = true;
    return s;
}

void clsHashtable::Add(const QString& key, const QVariant& value)
{
    if (FindConst(key) != 0)
        vb::RaiseRuntime(457);
    const int32_t s = Find(key, true);
    m_slots[size_t(s)].value = value;
}

QVariant clsHashtable::Item(const QString& key) const
{
    const int32_t s = FindConst(key);
    return s ? m_slots[size_t(s)].value : QVariant();
}

void clsHashtable::setItem(const QString& key, const QVariant& value)
{
    const int32_t s = Find(key, true);
    m_slots[size_t(s)].value = value;
}

bool clsHashtable::Exists(const QString& key) const
{
    return FindConst(key) != 0;
}

void clsHashtable::Remove(const QString& key)
{
    const QString k = Normalise(key);
    const int32_t b = BucketOf(k);
    int32_t prev = 0;
    for (int32_t s = m_buckets[size_t(b)]; s != 0; s = m_slots[size_t(s)].next) {
        Slot& slot = m_slots[size_t(s)];
        if (slot.key != k) {
            prev = s;
            continue;
        }
        if (prev == 0)
            m_buckets[size_t(b)] = slot.next;
        else
            m_slots[size_t(prev)].next = slot.next;
        slot.key.clear();
        slot.value.clear();
        slot.next = m_free;
        m_free = s;
        --m_count;
        return;
    }
    vb::RaiseRuntime(5);
}

void clsHashtable::RemoveAll()
{
    Build();
}

template <typename F>
void clsHashtable::ForEachInOrder(F visit) const
{
    for (int32_t head : m_buckets)
        for (int32_t s = head; s != 0; s = m_slots[size_t(s)].next)
            visit(m_slots[size_t(s)]);
}

QStringList clsHashtable::keys() const
{
    QStringList out;
    out.reserve(m_count);
    ForEachInOrder([&](const Slot& s) { out << s.key; });
    return out;
}

QVariantList clsHashtable::values() const
{
    QVariantList out;
    out.reserve(m_count);
    ForEachInOrder([&](const Slot& s) { out << s.value; });
    return out;
}
