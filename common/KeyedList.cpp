#include "common/KeyedList.h"
#include "platform/VLError.h"

void KeyedList::Add(const QVariant& value, const QString& key)
{
    if (!key.isEmpty()) {
        const QString f = Fold(key);
        if (m_byKey.contains(f))
            vb::RaiseRuntime(457);
        m_byKey.insert(f, value);
    }
    m_items.push_back(Entry{value, key});
}

QVariant KeyedList::Item(int position) const
{
    if (position < 1 || position > Count())
        vb::RaiseRuntime(9);
    return m_items[size_t(position - 1)].value;
}

QVariant KeyedList::Item(const QString& key) const
{
    const auto it = m_byKey.constFind(Fold(key));
    if (key.isEmpty() || it == m_byKey.cend())
        vb::RaiseRuntime(5);
    return it.value();
}

bool KeyedList::HasKey(const QString& key) const
{
    return !key.isEmpty() && m_byKey.contains(Fold(key));
}

QString KeyedList::KeyAt(int position) const
{
    if (position < 1 || position > Count())
        vb::RaiseRuntime(9);
    return m_items[size_t(position - 1)].key;
}

int KeyedList::PositionOf(const QString& folded) const
{
    for (size_t i = 0; i < m_items.size(); ++i)
        if (!m_items[i].key.isEmpty() && Fold(m_items[i].key) == folded)
            return int(i) + 1;
    return 0;
}

void KeyedList::Remove(int position)
{
    if (position < 1 || position > Count())
        vb::RaiseRuntime(9);
    const auto it = m_items.begin() + (position - 1);
    if (!it->key.isEmpty())
        m_byKey.remove(Fold(it->key));
    m_items.erase(it);
}

void KeyedList::Remove(const QString& key)
{
    const QString f = Fold(key);
    if (key.isEmpty() || !m_byKey.contains(f))
        vb::RaiseRuntime(5);
    m_items.erase(m_items.begin() + (PositionOf(f) - 1));
    m_byKey.remove(f);
}

void KeyedList::Clear()
{
    m_items.clear();
    m_byKey.clear();
}
