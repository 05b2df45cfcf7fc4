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

inline QVariant nullIfEmpty(const QString& s)
{
    return s.isEmpty() ? QVariant() : QVariant(s);
}

// Opens the row of a commit: none for id 0, exactly one otherwise. kind is "Taker",
// "Class", ... in the error texts.
RecordsetPtr OpenForCommit(CDAC_ADO& db, const QString& table, const QString& keyColumn, int32_t id, const QString& kind);

} // namespace VLRecordRow
