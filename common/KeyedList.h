#pragma once
// An ordered list of values (positions from 1) in which a value may carry a
// unique text key, as the language's collection offers: lookup by key in
// constant time; keys compared without regard to case.
#include <QHash>
#include <QString>
#include <QVariant>
#include <vector>

class KeyedList {
public:
    int Count() const { return int(m_items.size()); }
    bool isEmpty() const { return m_items.empty(); }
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
    };
    static QString Fold(const QString& key) { return key.toCaseFolded(); }
    int PositionOf(const QString& folded) const;

    std::vector<Entry> m_items;
    QHash<QString, QVariant> m_byKey;   // folded key -> value
};
