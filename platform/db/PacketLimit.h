#pragma once
// MariaDB takes each statement, with its bound values, as one packet of at most
// max_allowed_packet bytes; a larger one makes the server drop the connection.
// The session raises the limit where the account may, and what still does not
// fit is refused before it is sent, the connection left as it was.
#include <QString>
#include <QVariant>
#include <QVector>

class QSqlDatabase;

namespace platform::db {

// Raises the server's limit to 1 GiB when it is lower and the account may set it
// (the session is then opened again to get it); returns the session's limit.
qint64 RaiseMysqlPacketLimit(QSqlDatabase& db);

// The bytes a statement and its bound values take on the wire, about.
qint64 PacketBytes(const QString& sql, const QVector<QVariant>& binds = {});
qint64 ValueBytes(const QVariant& v);

// Raises an error naming the item when bytes would not fit under limit (0: no limit).
void CheckPacketSize(qint64 limit, qint64 bytes, const QString& item);

} // namespace platform::db
