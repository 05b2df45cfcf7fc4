#include "platform/db/NativeSqlite.h"
#include "platform/db/Physical.h"

#include <QByteArray>
#include <QSqlError>
#include <sqlite3.h>

namespace platform::db {

NativeStatement::NativeStatement(sqlite3* db, const QString& sql) : m_db(db)
{
    const int rc = sqlite3_prepare16_v2(db, sql.utf16(), int(sql.size() * sizeof(char16_t)), &m_stmt, nullptr);
    if (rc != SQLITE_OK) {
        if (m_stmt)
            sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        raiseLast();
    }
    if (!m_stmt)   // only blanks or a comment
        raiseSqlError(Engine::SQLite, QSqlError(QString(), QStringLiteral("Empty statement."), QSqlError::StatementError));
}

NativeStatement::~NativeStatement()
{
    if (m_stmt)
        sqlite3_finalize(m_stmt);
}

void NativeStatement::raiseLast() const
{
    const QString text = QString::fromUtf8(sqlite3_errmsg(m_db));
    raiseSqlError(Engine::SQLite, QSqlError(text, text, QSqlError::StatementError, QString::number(sqlite3_extended_errcode(m_db))));
}

int NativeStatement::columnCount() const { return sqlite3_column_count(m_stmt); }
int NativeStatement::parameterCount() const { return sqlite3_bind_parameter_count(m_stmt); }

void NativeStatement::bind(int index0, const QVariant& v)
{
    const int i = index0 + 1;
    int rc;
    if (v.isNull()) {
        rc = sqlite3_bind_null(m_stmt, i);
    } else {
        switch (v.typeId()) {
        case QMetaType::Bool:
            rc = sqlite3_bind_int(m_stmt, i, v.toBool() ? 1 : 0);
            break;
        case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::Short: case QMetaType::UShort:
        case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar: case QMetaType::Long:
            rc = sqlite3_bind_int64(m_stmt, i, v.toLongLong());
            break;
        case QMetaType::ULongLong: case QMetaType::ULong:
            rc = sqlite3_bind_int64(m_stmt, i, qint64(v.toULongLong()));
            break;
        case QMetaType::Double: case QMetaType::Float:
            rc = sqlite3_bind_double(m_stmt, i, v.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            rc = sqlite3_bind_blob64(m_stmt, i, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QString: {
            const QString& s = *static_cast<const QString*>(v.constData());
            rc = sqlite3_bind_text16(m_stmt, i, s.utf16(), int(s.size() * sizeof(char16_t)), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QString s = v.toString();
            rc = sqlite3_bind_text16(m_stmt, i, s.utf16(), int(s.size() * sizeof(char16_t)), SQLITE_TRANSIENT);
            break;
        }
        }
    }
    if (rc != SQLITE_OK) {
        sqlite3_reset(m_stmt);
        raiseLast();
    }
}

bool NativeStatement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // The error is the connection's until the statement is reset.
    const QString text = QString::fromUtf8(sqlite3_errmsg(m_db));
    const int code = sqlite3_extended_errcode(m_db);
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
    raiseSqlError(Engine::SQLite, QSqlError(text, text, QSqlError::StatementError, QString::number(code)));
}

QVariant NativeStatement::column(int i) const
{
    switch (sqlite3_column_type(m_stmt, i)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(m_stmt, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, i));
    case SQLITE_BLOB: {
        const void* p = sqlite3_column_blob(m_stmt, i);
        return QVariant(QByteArray(static_cast<const char*>(p), sqlite3_column_bytes(m_stmt, i)));
    }
    case SQLITE_NULL:
        return QVariant();
    default: {
        const void* p = sqlite3_column_text16(m_stmt, i);
        const int bytes = sqlite3_column_bytes16(m_stmt, i);
        return QVariant(QString(static_cast<const QChar*>(p), bytes / int(sizeof(QChar))));
    }
    }
}

void NativeStatement::reset()
{
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

long NativeStatement::changes() const { return long(sqlite3_changes(m_db)); }
qint64 NativeStatement::lastInsertRowId() const { return sqlite3_last_insert_rowid(m_db); }

} // namespace platform::db
