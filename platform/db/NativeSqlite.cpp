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
        // The common types read in place, without QVariant's conversions.
        case QMetaType::Int:
            rc = sqlite3_bind_int(m_stmt, i, *static_cast<const int*>(v.constData()));
            break;
        case QMetaType::LongLong:
            rc = sqlite3_bind_int64(m_stmt, i, *static_cast<const qlonglong*>(v.constData()));
            break;
        case QMetaType::Double:
            rc = sqlite3_bind_double(m_stmt, i, *static_cast<const double*>(v.constData()));
            break;
        case QMetaType::Bool:
            rc = sqlite3_bind_int(m_stmt, i, v.toBool() ? 1 : 0);
            break;
        case QMetaType::UInt: case QMetaType::Short: case QMetaType::UShort:
        case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar: case QMetaType::Long:
            rc = sqlite3_bind_int64(m_stmt, i, v.toLongLong());
            break;
        case QMetaType::ULongLong: case QMetaType::ULong:
            rc = sqlite3_bind_int64(m_stmt, i, qint64(v.toULongLong()));
            break;
        case QMetaType::Float:
            rc = sqlite3_bind_double(m_stmt, i, v.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            rc = sqlite3_bind_blob64(m_stmt, i, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QString: {
            const QString& s = *static_cast<const QString*>(v.constData());
            m_texts.append(s.toUtf8());
            const QByteArray& utf8 = m_texts.constLast();
            rc = sqlite3_bind_text(m_stmt, i, utf8.isNull() ? "" : utf8.constData(), int(utf8.size()), SQLITE_STATIC);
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
        // The file's own UTF-8, decoded once here rather than translated by SQLite first.
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, i));
        return QVariant(QString::fromUtf8(p, sqlite3_column_bytes(m_stmt, i)));
    }
    }
}

void NativeStatement::reset()
{
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
    m_texts.clear();
}

long NativeStatement::changes() const { return long(sqlite3_changes(m_db)); }
qint64 NativeStatement::lastInsertRowId() const { return sqlite3_last_insert_rowid(m_db); }

// ---- text compared without case ---------------------------------------------

int compareNoCase(QStringView a, QStringView b)
{
    const qsizetype n = qMin(a.size(), b.size());
    qsizetype i = 0;
    // ASCII the way SQLite's own NOCASE does it (folded to lower case).
    for (; i < n; ++i) {
        const char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x >= 0x80 || y >= 0x80)
            break;
        const char16_t fx = x >= u'A' && x <= u'Z' ? x + 32 : x;
        const char16_t fy = y >= u'A' && y <= u'Z' ? y + 32 : y;
        if (fx != fy)
            return fx < fy ? -1 : 1;
    }
    if (i == n)
        return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
    const QString fa = a.mid(i).toString().toCaseFolded();
    const QString fb = b.mid(i).toString().toCaseFolded();
    const int c = fa.compare(fb, Qt::CaseSensitive);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

bool likeNoCase(QStringView textIn, QStringView patternIn, QChar escape)
{
    const QString text = textIn.toString().toCaseFolded();
    const QString pattern = patternIn.toString().toCaseFolded();
    if (!escape.isNull())
        escape = QString(escape).toCaseFolded().at(0);
    const qsizetype tn = text.size(), pn = pattern.size();
    qsizetype t = 0, p = 0, starP = -1, starT = 0;
    while (t < tn) {
        if (p < pn) {
            QChar pc = pattern[p];
            qsizetype plen = 1;
            bool literal = false;
            if (!escape.isNull() && pc == escape && p + 1 < pn) {
                pc = pattern[p + 1];
                plen = 2;
                literal = true;
            }
            if (!literal && pc == u'%') {
                starP = ++p;
                starT = t;
                continue;
            }
            if (!literal && pc == u'_') {
                // One character: a surrogate pair counts as one.
                t += text[t].isHighSurrogate() && t + 1 < tn ? 2 : 1;
                ++p;
                continue;
            }
            if (pc == text[t]) {
                ++t;
                p += plen;
                continue;
            }
        }
        if (starP < 0)
            return false;
        p = starP;
        t = ++starT;
    }
    while (p < pn && pattern[p] == u'%')
        ++p;
    return p == pn;
}

namespace {

QStringView valueText(sqlite3_value* v)
{
    const void* p = sqlite3_value_text16(v);
    if (!p)
        return QStringView();
    return QStringView(static_cast<const QChar*>(p), sqlite3_value_bytes16(v) / 2);
}

int collateNoCase(void*, int na, const void* a, int nb, const void* b)
{
    return compareNoCase(QStringView(static_cast<const QChar*>(a), na / 2), QStringView(static_cast<const QChar*>(b), nb / 2));
}

void resultText16(sqlite3_context* ctx, const QString& s)
{
    sqlite3_result_text16(ctx, s.utf16(), int(s.size() * 2), SQLITE_TRANSIENT);
}

void fnUpper(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    resultText16(ctx, valueText(argv[0]).toString().toUpper());
}

void fnLower(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    resultText16(ctx, valueText(argv[0]).toString().toLower());
}

// like(pattern, text [, escape]), as SQLite calls it for "text LIKE pattern".
void fnLike(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return sqlite3_result_null(ctx);
    QChar escape;
    if (argc > 2) {
        const QStringView e = valueText(argv[2]);
        if (e.size() != 1)
            return sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
        escape = e[0];
    }
    const QString pattern = valueText(argv[0]).toString();   // the next call may move the text
    sqlite3_result_int(ctx, likeNoCase(valueText(argv[1]), pattern, escape) ? 1 : 0);
}

int addCollation(sqlite3* db, char**, const sqlite3_api_routines*)
{
    return sqlite3_create_collation_v2(db, kNoCaseCollation, SQLITE_UTF16_ALIGNED, nullptr, collateNoCase, nullptr);
}

} // namespace

void installSqliteExtensions()
{
    static const int rc = sqlite3_auto_extension(reinterpret_cast<void (*)()>(addCollation));
    (void)rc;
}

// Installed as the program starts when it links the data layer, before any code of
// its own opens a file with Qt's driver.
static const bool installedAtStart = (installSqliteExtensions(), true);

void registerTextFolding(sqlite3* db)
{
    addCollation(db, nullptr, nullptr);
    const int flags = SQLITE_UTF16 | SQLITE_DETERMINISTIC;
    sqlite3_create_function(db, "upper", 1, flags, nullptr, fnUpper, nullptr, nullptr);
    sqlite3_create_function(db, "lower", 1, flags, nullptr, fnLower, nullptr, nullptr);
    sqlite3_create_function(db, "like", 2, flags, nullptr, fnLike, nullptr, nullptr);
    sqlite3_create_function(db, "like", 3, flags, nullptr, fnLike, nullptr, nullptr);
}

} // namespace platform::db
