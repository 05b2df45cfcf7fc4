#pragma once
// An ADO-style recordset over the stand-in connection. Results are fetched whole
// when the recordset opens, so the record count and the position are known and
// other statements may run on the connection while it stays open. A recordset
// on a single table can add, change and delete rows, each row identified by its
// key columns only (fetched unseen when the fields lack them), or on a table
// without a key by its plain columns, a write that would reach other than that
// one row being undone and refused. Fields map to the columns they come from.
#include "platform/db/DbTypes.h"
#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>

class QSqlRecord;
class QSqlQuery;

namespace platform::db {

class Connection;
class Physical;
class Recordset;
struct Layout;
class NativeStatement;

// A value as the recordset writes it as text: Booleans "True"/"False", numbers
// in their shortest form with ".", dates in the stored form, Null empty.
QString ValueText(const QVariant& v);

// One field of the current row.
class Field {
public:
    Field(Recordset* rs, int index) : m_rs(rs), m_index(index) {}

    QString Name() const;
    int Type() const;          // ADO DataTypeEnum
    int DefinedSize() const;   // characters of a text column (0: unlimited), bytes otherwise
    long ActualSize() const;   // length of the current value
    QVariant Value() const;    // Null is a null QVariant
    // Converts the value to the column's type; a value that does not fit fails at once.
    void setValue(const QVariant& v);
    Field& operator=(const QVariant& v) { setValue(v); return *this; }
    operator QVariant() const { return Value(); }

    void AppendChunk(const QByteArray& data);
    QByteArray GetChunk(long length);

    bool isNull() const { return Value().isNull(); }
    QString toString() const { return Value().toString(); }
    int toInt() const { return Value().toInt(); }
    bool toBool() const { return Value().toBool(); }
    double toDouble() const { return Value().toDouble(); }

private:
    Recordset* m_rs;
    int m_index;
};

class Recordset {
public:
    Recordset();
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    // Opens the query on the connection; errors are raised as VLError.
    void Open(const QString& source, Connection* connection, int cursorType = adOpenForwardOnly,
              int lockType = adLockReadOnly);
    // A read-only recordset over rows read elsewhere (the text and workbook
    // drivers): `cells` holds the rows one after another, a value per name.
    void OpenRows(const QString& source, const QStringList& names, QVector<QVariant> cells);
    void Close();
    // Runs the query again on the same connection, with the same options.
    void Requery();
    int State() const { return m_open ? adStateOpen : adStateClosed; }

    bool Eof() const;
    bool Bof() const;
    long RecordCount() const;
    long AbsolutePosition() const;   // 1-based; -1 unknown, -2 BOF, -3 EOF
    void setAbsolutePosition(long position);
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    void Move(long rows);

    int FieldCount() const { return m_visible; }
    Field Fields(int index);
    Field Fields(const QString& name);
    Field operator[](const QString& name) { return Fields(name); }
    Field operator[](int index) { return Fields(index); }
    // The value of a field of the current row.
    QVariant value(const QString& name) const;
    QVariant value(int index) const;
    // -1 when there is no such field.
    int indexOf(const QString& name) const;

    void AddNew();
    void Update();
    void CancelUpdate();
    void Delete();
    int EditMode() const { return m_edit; }

    // Moves to the first row from the current one (after skipping rows) that
    // meets "field op value" (=, <>, <, >, <=, >=, like with * or %); EOF or BOF when none does.
    void Find(const QString& criteria, long skipRecords = 0, int direction = adSearchForward);
    // Rows from the current one to the end, as [field][row]; leaves the recordset at EOF.
    QVector<QVector<QVariant>> GetRows();

    int CursorType() const { return m_cursorType; }
    int LockType() const { return m_lockType; }
    const QString& Source() const { return m_source; }
    // The provider property that ADO's callers set; rows are always found by key.
    void setUpdateCriteria(int value) { m_updateCriteria = value; }
    int updateCriteria() const { return m_updateCriteria; }
    // The table that rows are added to and changed in ("" when not updatable).
    QString tableName() const;

private:
    friend class Field;
    using Col = ResultColumn;

    int lookupName(const QString& name) const;
    void requireOpen() const;
    void requireRow() const;
    void requireUpdatable() const;
    int requireField(int index) const;
    const QVariant& cell(int col) const { return m_cells[qsizetype(m_pos) * m_cols.size() + col]; }
    QVariant& cell(int col) { return m_cells[qsizetype(m_pos) * m_cols.size() + col]; }
    QVariant fieldValue(int col) const;
    void setFieldValue(int col, const QVariant& v);
    void beginEdit();
    void leaveRow();
    void insertRow();
    void updateRow();
    QVariant toDb(const Col& c, const QVariant& v) const;
    QVariant coerce(const Col& c, const QVariant& v) const;
    struct ColumnSource {
        QString name;
        QString origin;        // the table the column comes from, when known
        QString column;        // the column of that table it is, when known
        ColumnInfo fallback;   // its description when that table does not say
    };
    void describe(const QVector<ColumnSource>& sources, const QString& table, int visible);
    void describeColumns(const QSqlRecord& rec, const QString& table, const QVector<QPair<QString, QString>>& bases, int visible);
    void describeNative(const NativeStatement& st, const QString& table, int visible);
    QString withKeyColumns(const QString& sql, const QString& table, int* hidden, bool* known = nullptr);
    bool rowCondition(QVector<QVariant>& binds, QString* text) const;
    struct WriteResult {
        long changes = 0;
        qint64 rowId = 0;
        QVariant returned;
    };
    WriteResult runWrite(char kind, const std::function<QString()>& build, const QVector<QVariant>& binds, bool wantReturn);
    // A change or delete of the current row: exactly one row, or nothing at all.
    void writeOneRow(char kind, const std::function<QString()>& build, const QVector<QVariant>& binds, bool byKey);
    void resetChunks();

    Connection* m_conn = nullptr;
    std::shared_ptr<Physical> m_phys;
    std::shared_ptr<Layout> m_layout;
    Engine m_engine = Engine::None;
    TableInfoPtr m_table;
    QString m_source;
    int m_cursorType = adOpenForwardOnly;
    int m_lockType = adLockReadOnly;
    int m_updateCriteria = 0;
    bool m_open = false;

    QVector<Col> m_cols;
    int m_visible = 0;        // m_cols beyond these are key columns fetched for the writes
    QHash<QString, int> m_exact;
    QHash<QString, int> m_lower;
    QVector<QVariant> m_cells;
    int m_rows = 0;
    int m_pos = 0;            // -1 BOF, m_rows EOF
    bool m_afterDelete = false;

    int m_edit = adEditNone;
    QVector<QVariant> m_original;
    QVector<bool> m_dirty;
    QVector<bool> m_chunked;
    QVector<qsizetype> m_chunkRead;
};

} // namespace platform::db
