#pragma once
// What the record classes share: reading columns with Null as empty, and finding
// the one row a commit writes.
#include "common/CDAC_ADO.h"
#include <QString>
#include <QVariant>

namespace VLRecordRow {

inline QString text(platform::db::Recordset& rs, const char* column)
{
    const QVariant v = rs.value(QString::fromLatin1(column));
    return v.isNull() ? QString() : v.toString();
}

inline int32_t number(platform::db::Recordset& rs, const char* column)
{
    const QVariant v = rs.value(QString::fromLatin1(column));
    return v.isNull() ? 0 : v.toInt();
}

// Null flags read as false everywhere.
inline bool flag(platform::db::Recordset& rs, const char* column)
{
    const QVariant v = rs.value(QString::fromLatin1(column));
    return !v.isNull() && v.toBool();
}

inline double real(platform::db::Recordset& rs, const char* column)
{
    const QVariant v = rs.value(QString::fromLatin1(column));
    return v.isNull() ? 0.0 : v.toDouble();
}

// A column read without a Null rule: Null is the runtime's "Invalid use of Null" (94).
QVariant required(platform::db::Recordset& rs, const char* column);

inline QVariant nullIfEmpty(const QString& s)
{
    return s.isEmpty() ? QVariant() : QVariant(s);
}

// Opens the row of a commit: none for id 0, exactly one otherwise. kind is "Taker",
// "Class", ... in the error texts.
RecordsetPtr OpenForCommit(CDAC_ADO& db, const QString& table, const QString& keyColumn, int32_t id, const QString& kind);

// The row of a load by key (static, read-only); null, and nothing left open, unless exactly one row holds the id.
RecordsetPtr OpenForLoad(CDAC_ADO& db, const QString& table, const QString& keyColumn, int32_t id);

// Stores the row opened by OpenForCommit and, after an insert (id 0), reads the new key into id.
void StoreCommitted(CDAC_ADO& db, platform::db::Recordset& rs, const QString& table, const QString& keyColumn, int32_t& id);

} // namespace VLRecordRow
