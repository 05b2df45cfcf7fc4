/*
 * Builds the SQL and the cell texts of the log and lock grids; the one query it runs itself looks
 * up a user's last logout. TimeCondition turns a range index into a condition, ListSQL puts that
 * into the log statement, and Cells turns a filled Row into grid text. The lock cells share the
 * log's date and time texts, and no state is kept between calls.
 */
#include "MainMenu/LogsModel.h"

#include "common/CDAC_ADO.h"
#include "common/modVLEnums.h"
#include "platform/db/Recordset.h"

#include <QDateTime>

namespace LogsModel {

QStringList TimeRanges()
{
    return {QStringLiteral("Since Last Login"), QStringLiteral("Since Yesterday"), QStringLiteral("Last Week"),
            QStringLiteral("Last Month"), QStringLiteral("All Log Entries")};
}

// The fixed ranges start at midnight, a last logout at its exact time. Index 4, or one outside the
// list, gives an empty text, which ListSQL takes as no filter.
QString TimeCondition(CDAC_ADO& db, int rangeIndex, int32_t userId, const QDate& today)
{
    const QDateTime yesterday(today.addDays(-1), QTime(0, 0));
    QDateTime from;
    switch (rangeIndex) {
    case 0: {
        auto rs = db.RunSQLReturnRS(QStringLiteral("SELECT log_time FROM logs \r\nWHERE log_type = 2 AND log_ta_id = ")
                                    + QString::number(userId) + QStringLiteral(" ORDER BY log_id DESC "));
        // Without a logout entry, or with one that has no time, the range falls back to
        // yesterday's midnight.
        const QVariant last = rs->Eof() ? QVariant() : rs->value(0);
        from = last.isNull() ? yesterday : last.toDateTime();
        break;
    }
    case 1: from = yesterday; break;
    case 2: from = QDateTime(today.addDays(-7), QTime(0, 0)); break;
    case 3: from = QDateTime(today.addMonths(-1), QTime(0, 0)); break;
    default: return QString();
    }
    return QStringLiteral("logs.log_time >= ") + db.EscapeDateDB(from);
}

QString ListSQL(const QString& condition)
{
    QString sql = QStringLiteral("select logs.log_time, logs.log_ta_id, log_types.log_type_text, logs.log_message, "
                                 "logs.log_where, logs.log_type, logs.log_id, takers.ta_last, takers.ta_username \r\n"
                                 " FROM (logs INNER JOIN log_types ON logs.log_type = log_types.log_type) INNER JOIN takers "
                                 "ON logs.log_ta_id = takers.ta_id \r\n");
    if (!condition.isEmpty())
        sql += QStringLiteral(" WHERE ") + condition;
    return sql + QStringLiteral(" order by log_time DESC");
}

QString DateText(const QVariant& v)
{
    return v.isNull() ? QString() : v.toDateTime().toString(QStringLiteral("yyyy-MM-dd"));
}

QString TimeText(const QVariant& v)
{
    return v.isNull() ? QString() : v.toDateTime().toString(QStringLiteral("HH:mm:ss"));
}

static QString text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

QStringList Cells(const Row& r)
{
    // The user name stands in only for a Null last name; an empty one stays blank.
    const QString who = r.taLast.isNull() ? text(r.userName) : text(r.taLast);
    return {QString(), DateText(r.time), TimeText(r.time), who, text(r.typeText), text(r.message), text(r.where),
            text(r.type), text(r.id)};
}

// The values hold blue in the high byte and red in the low one, the reverse of 0xRRGGBB.
std::optional<uint32_t> RowColour(int32_t logType)
{
    switch (logType) {
    case 23: case 33: case 43: case 53: case 57: case 63: case 73: case 83: case 93: case 263: case 273:
        return 0x0000FFu;   // red
    case 58: case 67: case 68:
        return 0xFF0000u;   // blue
    case 230: case 231: case 232: case 235: case 236:
        return 0x008000u;   // green
    default: return std::nullopt;
    }
}

QStringList DeleteStatements(const QList<qint64>& ids)
{
    QStringList out;
    QString list;
    // Each id leaves a comma behind it, which the closing 0 completes: ids 5 and 7 give IN(
    // 5,7,0).
    auto flush = [&] { out << QStringLiteral("DELETE FROM logs WHERE log_id IN( ") + list + QStringLiteral("0)"); };
    for (qint64 id : ids) {
        list += QString::number(id) + u',';
        // With six-digit ids the list reaches 259 characters at the 37th id, which ends the
        // statement.
        if (list.size() > 256) {
            flush();
            list.clear();
        }
    }
    // An empty id list still gives one statement, with 0 alone in it, so the result is never
    // empty.
    if (!list.isEmpty() || out.isEmpty())
        flush();
    return out;
}

} // namespace LogsModel

namespace LocksModel {

// Left joins keep a lock whose holder or test has no row; those columns then come back Null.
QString ListSQL()
{
    // The holder and the test only: nothing of a class is shown.
    return QStringLiteral("select lk_creation_time, lk_id, lk_action, lk_location, takers.ta_last, takers.ta_first, "
                          "tests.tst_name from (locks left join takers on locks.lk_ta_id = takers.ta_id) left join tests "
                          "on locks.lk_tst_id = tests.tst_id");
}

QStringList Cells(const Row& r)
{
    auto text = [](const QVariant& v) { return v.isNull() ? QString() : v.toString(); };
    return {QString(), LogsModel::DateText(r.time), LogsModel::TimeText(r.time), text(r.taLast) + u' ' + text(r.taFirst),
            modVLEnums::LockTypeText(r.action.toInt()), text(r.testName), text(r.location), text(r.id)};
}

} // namespace LocksModel
