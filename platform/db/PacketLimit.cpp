#include "platform/db/PacketLimit.h"
#include "platform/VLError.h"

#include <QSqlDatabase>
#include <QSqlQuery>

namespace platform::db {

namespace {

constexpr qint64 kWanted = qint64(1) << 30;   // the servers' own maximum
constexpr qint64 kHeadroom = 4096;            // the packet's header and the statement around the values

qint64 sessionLimit(QSqlDatabase& db)
{
    QSqlQuery q(db);
    return q.exec(QStringLiteral("SELECT @@SESSION.max_allowed_packet")) && q.next() ? q.value(0).toLongLong() : 0;
}

} // namespace

qint64 RaiseMysqlPacketLimit(QSqlDatabase& db)
{
    qint64 limit = sessionLimit(db);
    if (limit > 0 && limit < kWanted) {
        // Only the global value can be set, and a session takes it when it starts.
        QSqlQuery q(db);
        if (q.exec(QStringLiteral("SET GLOBAL max_allowed_packet = %1").arg(kWanted))) {
            q.finish();
            db.close();
            if (db.open())
                limit = sessionLimit(db);
        }
    }
    return limit;
}

// The length of the text in UTF-8, counted without making it.
qint64 utf8Bytes(const QString& s)
{
    qint64 n = 0;
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        n += u < 0x80 ? 1 : u < 0x800 ? 2 : c.isSurrogate() ? 2 : 3;
    }
    return n;
}

qint64 ValueBytes(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::QByteArray:
        return v.toByteArray().size();
    case QMetaType::QString:
        return utf8Bytes(v.toString());
    default:
        return 32;
    }
}

qint64 PacketBytes(const QString& sql, const QVector<QVariant>& binds)
{
    qint64 n = utf8Bytes(sql);
    for (const QVariant& v : binds)
        n += ValueBytes(v);
    return n;
}

void CheckPacketSize(qint64 limit, qint64 bytes, const QString& item)
{
    if (limit <= 0 || bytes + kHeadroom <= limit)
        return;
    vb::Raise(vb::AppError(63), QStringLiteral("VTS Data Layer"),
              item + QStringLiteral(" takes about %1 MB, more than the database server accepts at once (%2 MB).")
                         .arg(double(bytes) / 1048576.0, 0, 'f', 1)
                         .arg(double(limit) / 1048576.0, 0, 'f', 1));
}

} // namespace platform::db
