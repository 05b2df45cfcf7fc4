#include "platform/db/JetSql.h"

#include <QRegularExpression>
#include <sqlite3.h>

namespace platform::db {

QString storedDateText(const QDateTime& dt)
{
    const QDate d = dt.date();
    const QTime t = dt.time();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", d.year(), d.month(), d.day(), t.hour(),
                  t.minute(), t.second());
    return QString::fromLatin1(buf);
}

static int digits(const QString& s, int pos, int n)
{
    int v = 0;
    for (int i = pos; i < pos + n; ++i) {
        const char16_t c = s[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        v = v * 10 + (c - u'0');
    }
    return v;
}

QDateTime parseStoredDate(const QString& text)
{
    const int n = int(text.size());
    if (n < 10 || text[4] != u'-' || text[7] != u'-')
        return QDateTime();
    const int y = digits(text, 0, 4), mo = digits(text, 5, 2), d = digits(text, 8, 2);
    if (y < 0 || mo < 0 || d < 0)
        return QDateTime();
    int h = 0, mi = 0, s = 0;
    if (n >= 19 && (text[10] == u' ' || text[10] == u'T') && text[13] == u':' && text[16] == u':') {
        h = digits(text, 11, 2);
        mi = digits(text, 14, 2);
        s = digits(text, 17, 2);
        if (h < 0 || mi < 0 || s < 0)
            return QDateTime();
    } else if (n >= 16 && (text[10] == u' ' || text[10] == u'T') && text[13] == u':') {
        h = digits(text, 11, 2);
        mi = digits(text, 14, 2);
        if (h < 0 || mi < 0)
            return QDateTime();
    } else if (n != 10) {
        return QDateTime();
    }
    const QDate date(y, mo, d);
    const QTime time(h, mi, s);
    if (!date.isValid() || !time.isValid())
        return QDateTime();
    return QDateTime(date, time);
}

QDateTime parseJetDate(const QString& raw)
{
    const QString text = raw.trimmed();
    QDateTime dt = parseStoredDate(text);
    if (dt.isValid())
        return dt;
    static const QRegularExpression us(
        QStringLiteral(R"(^(\d{1,2})/(\d{1,2})/(\d{2,4})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2}))?\s*([AaPp][Mm])?)?$)"));
    const auto m = us.match(text);
    if (!m.hasMatch())
        return QDateTime();
    int year = m.captured(3).toInt();
    if (m.captured(3).size() == 2)
        year += year < 30 ? 2000 : 1900;
    int h = m.captured(4).toInt(), mi = m.captured(5).toInt(), s = m.captured(6).toInt();
    const QString ampm = m.captured(7).toUpper();
    if (ampm == u"PM" && h < 12)
        h += 12;
    if (ampm == u"AM" && h == 12)
        h = 0;
    const QDate d(year, m.captured(1).toInt(), m.captured(2).toInt());
    const QTime t(h, mi, s);
    if (!d.isValid() || !t.isValid())
        return QDateTime();
    return QDateTime(d, t);
}

QString translateJetSql(const QString& sql)
{
    if (!sql.contains(u'#'))
        return sql;
    QString out;
    out.reserve(sql.size() + 8);
    const int n = int(sql.size());
    int i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"' || c == u'[' || c == u'`') {
            // Copy a string literal or a quoted name whole.
            const QChar close = c == u'[' ? QChar(u']') : c;
            int j = i + 1;
            while (j < n) {
                if (sql[j] == close) {
                    if (close != u']' && j + 1 < n && sql[j + 1] == close) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            const int end = j < n ? j + 1 : n;
            out += QStringView(sql).mid(i, end - i);
            i = end;
            continue;
        }
        if (c == u'#') {
            const int close = int(sql.indexOf(u'#', i + 1));
            if (close > i) {
                const QDateTime dt = parseJetDate(sql.mid(i + 1, close - i - 1));
                if (dt.isValid()) {
                    out += u'\'' + storedDateText(dt) + u'\'';
                    i = close + 1;
                    continue;
                }
            }
        }
        out += c;
        ++i;
    }
    return out;
}

// ---- Jet functions ---------------------------------------------------------

static QString argText(sqlite3_value* v)
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return p ? QString::fromUtf8(p, sqlite3_value_bytes(v)) : QString();
}

static void resultText(sqlite3_context* ctx, const QString& s)
{
    const QByteArray u = s.toUtf8();
    sqlite3_result_text(ctx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

static bool anyNull(int argc, sqlite3_value** argv, int upto)
{
    for (int i = 0; i < argc && i < upto; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return true;
    return false;
}

static void fnUcase(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv, 1))
        return sqlite3_result_null(ctx);
    resultText(ctx, argText(argv[0]).toUpper());
}

static void fnLcase(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv, 1))
        return sqlite3_result_null(ctx);
    resultText(ctx, argText(argv[0]).toLower());
}

static void fnMid(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv, argc))
        return sqlite3_result_null(ctx);
    const QString s = argText(argv[0]);
    const int start = sqlite3_value_int(argv[1]);
    if (start < 1)
        return sqlite3_result_error(ctx, "Invalid procedure call or argument", -1);
    const int len = argc > 2 ? sqlite3_value_int(argv[2]) : -1;
    if (argc > 2 && len < 0)
        return sqlite3_result_error(ctx, "Invalid procedure call or argument", -1);
    resultText(ctx, s.mid(start - 1, len));
}

static void fnLeft(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv, argc))
        return sqlite3_result_null(ctx);
    resultText(ctx, argText(argv[0]).left(qMax(0, sqlite3_value_int(argv[1]))));
}

static void fnRight(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv, argc))
        return sqlite3_result_null(ctx);
    resultText(ctx, argText(argv[0]).right(qMax(0, sqlite3_value_int(argv[1]))));
}

static void fnLen(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv, 1))
        return sqlite3_result_null(ctx);
    sqlite3_result_int(ctx, int(argText(argv[0]).size()));
}

static void fnIif(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const bool cond = sqlite3_value_type(argv[0]) != SQLITE_NULL && sqlite3_value_double(argv[0]) != 0.0;
    sqlite3_result_value(ctx, argv[cond ? 1 : 2]);
}

static void fnNz(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) != SQLITE_NULL)
        return sqlite3_result_value(ctx, argv[0]);
    if (argc > 1)
        return sqlite3_result_value(ctx, argv[1]);
    sqlite3_result_text(ctx, "", 0, SQLITE_STATIC);
}

static void fnNow(sqlite3_context* ctx, int, sqlite3_value**)
{
    resultText(ctx, storedDateText(QDateTime::currentDateTime()));
}

static void fnInstr3(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv, argc))
        return sqlite3_result_null(ctx);
    const int start = sqlite3_value_int(argv[0]);
    const qsizetype at = argText(argv[1]).indexOf(argText(argv[2]), qMax(0, start - 1));
    sqlite3_result_int(ctx, int(at + 1));
}

void registerJetFunctions(sqlite3* db)
{
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function(db, "ucase", 1, flags, nullptr, fnUcase, nullptr, nullptr);
    sqlite3_create_function(db, "lcase", 1, flags, nullptr, fnLcase, nullptr, nullptr);
    sqlite3_create_function(db, "mid", 2, flags, nullptr, fnMid, nullptr, nullptr);
    sqlite3_create_function(db, "mid", 3, flags, nullptr, fnMid, nullptr, nullptr);
    sqlite3_create_function(db, "left", 2, flags, nullptr, fnLeft, nullptr, nullptr);
    sqlite3_create_function(db, "right", 2, flags, nullptr, fnRight, nullptr, nullptr);
    sqlite3_create_function(db, "len", 1, flags, nullptr, fnLen, nullptr, nullptr);
    sqlite3_create_function(db, "iif", 3, flags, nullptr, fnIif, nullptr, nullptr);
    sqlite3_create_function(db, "nz", 1, flags, nullptr, fnNz, nullptr, nullptr);
    sqlite3_create_function(db, "nz", 2, flags, nullptr, fnNz, nullptr, nullptr);
    sqlite3_create_function(db, "now", 0, SQLITE_UTF8, nullptr, fnNow, nullptr, nullptr);
    sqlite3_create_function(db, "instr", 3, flags, nullptr, fnInstr3, nullptr, nullptr);
}

} // namespace platform::db
