#pragma once
// Prepared SQLite statements run through the C interface on the connection's
// own handle: the hot paths (whole results, rows written by key) skip the
// per-call bookkeeping of the Qt layer. Internal to the stand-in.
#include <QString>
#include <QVector>
#include <QByteArray>
#include <QStringView>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

namespace platform::db {

class NativeStatement {
public:
    NativeStatement(sqlite3* db, const QString& sql);   // raises on a bad statement
    ~NativeStatement();
    NativeStatement(const NativeStatement&) = delete;
    NativeStatement& operator=(const NativeStatement&) = delete;

    sqlite3_stmt* handle() const { return m_stmt; }
    int columnCount() const;
    // 0-based; a text is borrowed, so the value must live until reset().
    void bind(int index0, const QVariant& v);
    // Steps once: true for a row, false when done; raises on failure (after a reset).
    bool step();
    QVariant column(int i) const;
    // Makes it ready for the next run and releases what it holds (read locks).
    void reset();
    int parameterCount() const;

    // Changes and new row id of the last statement on the connection.
    long changes() const;
    qint64 lastInsertRowId() const;

private:
    [[noreturn]] void raiseLast() const;
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
    // Texts bound as UTF-8, which the file stores, so SQLite translates nothing;
    // kept until reset().
    QVector<QByteArray> m_texts;
};

// The collation that the schema's text columns compare with: case folded as
// Unicode folds it (the servers' case-insensitive collations do the same), so
// 'é' = 'É'. Every connection of the stand-in has it.
inline constexpr const char* kNoCaseCollation = "VTS_NOCASE";
// Gives every SQLite connection the process opens from now on that collation,
// Qt's own too, so files made with it can be written by any of them.
void installSqliteExtensions();
// Adds that collation and replaces upper, lower and LIKE with versions that fold
// beyond ASCII.
void registerTextFolding(sqlite3* db);
// The collation's order: <0, 0, >0.
int compareNoCase(QStringView a, QStringView b);
// LIKE without regard to case: % any text, _ one character, escape before either.
bool likeNoCase(QStringView text, QStringView pattern, QChar escape = QChar());

} // namespace platform::db
