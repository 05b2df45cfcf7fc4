#pragma once
// Connection strings as the database session builds them: "Key=Value;" pairs,
// keys compared without case, values optionally in braces ("}" doubled inside)
// or in double or single quotes (the quote doubled inside).
#include <QString>
#include <QStringList>
#include <QVector>

namespace platform::db {

class ConnectionString {
public:
    static ConnectionString parse(const QString& text);

    bool has(const QString& key) const;
    QString value(const QString& key) const;   // "" when absent
    QStringList keys() const;

    // A value made safe to stand in a string: braces when it holds a character
    // that would end or open a value, "}" doubled; other values unchanged.
    static QString quoteValue(const QString& value);
    // Always in braces (for drivers that take the whole string).
    static QString braceValue(const QString& value);

private:
    QVector<QPair<QString, QString>> m_pairs;
};

} // namespace platform::db
