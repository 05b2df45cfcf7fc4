#pragma once
// The rules of the logs and locks panels without their windows: the time ranges,
// the list statements, the cells of a row, its colour and the batched deletes.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <optional>

class CDAC_ADO;

namespace LogsModel {

// The time-range list, index 0 to 4.
QStringList TimeRanges();
inline constexpr int kSinceYesterday = 1;

// The condition on logs.log_time for a range (empty for "All Log Entries"); "Since
// Last Login" reads the user's latest logout entry.
QString TimeCondition(CDAC_ADO& db, int rangeIndex, int32_t userId, const QDate& today);
QString ListSQL(const QString& condition);

// "yyyy-mm-dd" and "hh:nn:ss" of a stored time, empty when it is missing.
QString DateText(const QVariant& v);
QString TimeText(const QVariant& v);

// The 9 grid cells of a listed row (log_time ... log_id), in grid column order.
struct Row {
    QVariant time, taLast, userName, typeText, message, where, type, id;
};
QStringList Cells(const Row& r);

// The text colour of a log type, none for the grid's default.
std::optional<uint32_t> RowColour(int32_t logType);

// The DELETE statements for these ids: a new statement whenever the list of ids
// grows past 256 characters, each list closed by 0.
QStringList DeleteStatements(const QList<qint64>& ids);

} // namespace LogsModel

namespace LocksModel {

// Every lock with its holder and test, in the database's order.
QString ListSQL();
struct Row {
    QVariant time, id, action, location, taLast, taFirst, testName;
};
// The 8 grid cells of a lock, in grid column order.
QStringList Cells(const Row& r);

} // namespace LocksModel
