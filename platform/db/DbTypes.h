#pragma once
// Shared definitions of the connection and recordset stand-in: the engines, the
// ADO constants callers pass, the column descriptions and the error numbers.
#include <QHash>
#include <QString>
#include <QVector>
#include <cstdint>
#include <functional>
#include <memory>

namespace platform::db {

enum class Engine { None, SQLite, PostgreSQL, MySQL, ODBC };

// ADO's option values, as the callers write them.
enum CursorTypeEnum { adOpenForwardOnly = 0, adOpenKeyset = 1, adOpenDynamic = 2, adOpenStatic = 3 };
enum LockTypeEnum { adLockReadOnly = 1, adLockPessimistic = 2, adLockOptimistic = 3, adLockBatchOptimistic = 4 };
enum ObjectStateEnum { adStateClosed = 0, adStateOpen = 1 };
enum EditModeEnum { adEditNone = 0, adEditInProgress = 1, adEditAdd = 2 };
enum SearchDirectionEnum { adSearchBackward = -1, adSearchForward = 1 };

// ADO's DataTypeEnum values reported by Field::Type().
enum DataTypeEnum {
    adEmpty = 0, adSmallInt = 2, adInteger = 3, adSingle = 4, adDouble = 5, adCurrency = 6, adDate = 7,
    adBoolean = 11, adTinyInt = 16, adUnsignedTinyInt = 17, adBigInt = 20, adWChar = 130, adNumeric = 131,
    adDBTimeStamp = 135, adVarWChar = 202, adLongVarWChar = 203, adVarBinary = 204, adLongVarBinary = 205,
};

// How a column's values are checked, stored and read back.
enum class Kind : uint8_t { Other, Bool, Int, Float, Text, Date, Blob };

struct ColumnInfo {
    QString name;
    Kind kind = Kind::Other;
    int adType = adEmpty;
    int definedSize = 0;        // characters for text (0: unlimited), bytes otherwise
    int64_t minValue = 0, maxValue = 0;   // integer range
    bool storedAsInt = false;   // a flag the engine keeps in an integer column
    bool key = false;           // part of the primary key
    bool autoIncrement = false; // the engine assigns it
};

struct TableInfo {
    QString name;               // as the engine spells it
    QVector<ColumnInfo> columns;
    QHash<QString, int> byLowerName;
    QVector<int> keyColumns;
    int autoColumn = -1;
    const ColumnInfo* column(const QString& n) const
    {
        auto it = byLowerName.constFind(n.toLower());
        return it == byLowerName.constEnd() ? nullptr : &columns[it.value()];
    }
};
using TableInfoPtr = std::shared_ptr<const TableInfo>;

// A field of a result, as the recordset reads and writes it.
struct ResultColumn {
    QString name;
    ColumnInfo info;
    int tableColumn = -1;   // index in the base table, -1 when not its column
    uint8_t conv = 0;       // read conversion: 0 none, 1 Boolean, 2 date
};

// Error numbers. The Jet codes that callers test (file not found, opened
// exclusively, no permission) are carried on every engine.
namespace err {
constexpr int32_t FileNotFound = 3024;
constexpr int32_t ExclusiveElsewhere = 3045;
constexpr int32_t NoPermission = 3112;
constexpr int32_t Corrupt = 3343;                            // damaged or not a database file
constexpr int32_t Provider = int32_t(0x80004005u);           // generic provider failure
constexpr int32_t RowNotFound = int32_t(0x80040E38u);        // row gone before update or delete
constexpr int32_t MultipleStep = int32_t(0x80040E21u);       // value does not fit its column
constexpr int32_t BofEof = int32_t(0x800A0BCDu);             // 3021: no current record
constexpr int32_t ItemNotFound = int32_t(0x800A0CC1u);       // 3265: no such field
constexpr int32_t NotSupported = int32_t(0x800A0CB3u);       // 3251: recordset cannot do it
constexpr int32_t ObjectClosed = int32_t(0x800A0E78u);       // 3704: object closed
constexpr int32_t DataConversion = int32_t(0x800A0D5Du);     // 3421: wrong type of value
constexpr int32_t NoProvider = int32_t(0x800A0E7Au);         // 3706: provider cannot be found
}

// Column kinds that an engine's declared type cannot tell: flags kept as small
// integers on the servers. Asked once per table and column when a table is first
// described; Kind::Other means no hint. The schema's owner installs it.
using ColumnHint = std::function<Kind(const QString& table, const QString& column)>;
void setColumnHint(ColumnHint hint);

// Source texts of errors, as the providers named themselves.
QString sourceFor(Engine e);
QString adoRecordsetSource();
QString adoConnectionSource();

} // namespace platform::db
