#include "platform/db/JetSql.h"

#include "platform/db/DbTypes.h"
#include "platform/db/SqlTokenizer.h"
#include "platform/VB.h"
#include "platform/VLError.h"

#include <QRegularExpression>
#include <sqlite3.h>
#include <vector>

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
    // Nothing may follow but fractions of a second (dropped): "2010-01-01 10:00:00x" is no date.
    if (n > 19) {
        if (text[19] != u'.' || n == 20)
            return QDateTime();
        for (int i = 20; i < n; ++i)
            if (!text[i].isDigit())
                return QDateTime();
    }
    if (n >= 19 && (text[10] == u' ' || text[10] == u'T') && text[13] == u':' && text[16] == u':') {
        h = digits(text, 11, 2);
        mi = digits(text, 14, 2);
        s = digits(text, 17, 2);
        if (h < 0 || mi < 0 || s < 0)
            return QDateTime();
    } else if (n == 16 && (text[10] == u' ' || text[10] == u'T') && text[13] == u':') {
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

namespace {

[[noreturn]] void raiseJet(const QString& text)
{
    vb::Raise(err::Provider, sourceFor(Engine::SQLite), text);
}

QString sqlText(const QString& s)
{
    return u'\'' + QString(s).replace(u'\'', QStringLiteral("''")) + u'\'';
}

// Tokens with a lower precedence than "&": an operand of a concatenation ends there.
bool endsOperand(QStringView sql, const SqlToken& t)
{
    if (t.kind == TokenKind::Punct)
        return t.is(sql, u",") || t.is(sql, u";");
    if (t.kind == TokenKind::Operator) {
        static const char16_t* const ops[] = {u"=", u"<>", u"!=", u"<", u">", u"<=", u">=", u"==", u"&"};
        for (const char16_t* o : ops)
            if (t.text(sql) == QStringView(o))
                return true;
        return false;
    }
    if (t.kind != TokenKind::Identifier)
        return false;
    static const char16_t* const words[] = {
        u"and", u"or", u"not", u"xor", u"like", u"is", u"in", u"between", u"select", u"from", u"where", u"as", u"order",
        u"by", u"group", u"having", u"on", u"when", u"then", u"else", u"end", u"case", u"join", u"inner", u"left", u"right",
        u"outer", u"union", u"limit", u"into", u"values", u"set", u"distinct", u"asc", u"desc", u"escape", u"eqv", u"imp"};
    // A function call ("left(") continues the operand.
    for (const char16_t* w : words)
        if (t.is(sql, w))
            return true;
    return false;
}

bool mayHoldJetForms(const QString& sql)
{
    static const char16_t* const words[] = {u"left", u"right", u"isnull", u"top"};
    const QChar* p = sql.constData();
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i].unicode();
        if (c == u'#' || c == u'"' || c == u'&')
            return true;
        const char16_t l = c | 0x20;
        if ((l == u'l' || l == u'r' || l == u'i' || l == u't') && (i == 0 || !(p[i - 1].isLetterOrNumber() || p[i - 1] == u'_'))) {
            for (const char16_t* w : words) {
                const qsizetype len = qsizetype(std::char_traits<char16_t>::length(w));
                if (i + len <= n && QStringView(p + i, len).compare(QStringView(w, len), Qt::CaseInsensitive) == 0)
                    return true;
            }
        }
    }
    return false;
}

} // namespace

QString translateJetSql(const QString& sql)
{
    // Most statements have nothing of Jet's own: one look at each character.
    if (!mayHoldJetForms(sql))
        return sql;

    const QStringView s(sql);
    SqlSyntax syntax;
    syntax.jetDates = true;
    const QVector<SqlToken> all = tokenizeSql(s, syntax);
    QVector<SqlToken> t;   // significant tokens
    QVector<int> at;       // their index in all
    for (int i = 0; i < all.size(); ++i)
        if (all[i].significant()) {
            t.append(all[i]);
            at.append(i);
        }
    // What each token becomes; the spaces and comments stay as they are.
    QVector<QString> piece(all.size());
    for (int i = 0; i < all.size(); ++i)
        piece[i] = all[i].text(s).toString();

    for (int k = 0; k < t.size(); ++k) {
        const SqlToken& tok = t[k];
        QString& out = piece[at[k]];
        const bool call = k + 1 < t.size() && t[k + 1].is(s, u"(");
        switch (tok.kind) {
        case TokenKind::Date: {
            const QString inner = unquoteToken(s, tok, syntax);
            const QString trimmed = inner.trimmed();
            if (trimmed.isEmpty() || !trimmed[0].isDigit())
                break;   // not meant as a date: left for the engine to refuse
            const QDateTime dt = parseJetDate(trimmed);
            if (!dt.isValid())
                raiseJet(QStringLiteral("Syntax error in date in query expression '#") + inner + QStringLiteral("#'."));
            out = u'\'' + storedDateText(dt) + u'\'';
            break;
        }
        case TokenKind::DoubleQuoted:
            out = sqlText(unquoteToken(s, tok, syntax));
            break;
        case TokenKind::Identifier:
            if (call && (tok.is(s, u"left") || tok.is(s, u"right") || tok.is(s, u"isnull")))
                out = QStringLiteral("jet_") + out.toLower();
            else if (tok.is(s, u"top") && k > 0 && (t[k - 1].is(s, u"select") || t[k - 1].is(s, u"distinct") || t[k - 1].is(s, u"distinctrow")))
                raiseJet(QStringLiteral("TOP is not supported in queries on this database: ") + sql);
            break;
        default:
            break;
        }
    }

    // Concatenation with "&": the chain a & b & c becomes jet_concat(a, b, c),
    // which keeps Jet's precedence and its Null rules.
    std::vector<char> done(size_t(t.size()), 0);
    for (int k = 0; k < t.size(); ++k) {
        if (done[k] || t[k].kind != TokenKind::Operator || t[k].text(s) != u"&")
            continue;
        int first = k;
        for (int depth = 0, j = k - 1; j >= 0; --j) {
            if (t[j].is(s, u")"))
                ++depth;
            else if (t[j].is(s, u"(")) {
                if (depth == 0)
                    break;
                --depth;
            } else if (depth == 0 && endsOperand(s, t[j]) && !(j + 1 < t.size() && t[j + 1].is(s, u"(") && t[j].kind == TokenKind::Identifier
                                                          && (t[j].is(s, u"left") || t[j].is(s, u"right")))) {
                break;
            }
            first = j;
        }
        int last = k;
        int j = k + 1;
        for (;;) {
            int depth = 0;
            int end = -1;
            for (; j < t.size(); ++j) {
                if (t[j].is(s, u"("))
                    ++depth;
                else if (t[j].is(s, u")")) {
                    if (depth == 0)
                        break;
                    --depth;
                } else if (depth == 0 && endsOperand(s, t[j]) && !(j + 1 < t.size() && t[j + 1].is(s, u"(")
                                                                  && (t[j].is(s, u"left") || t[j].is(s, u"right")))) {
                    break;
                }
                end = j;
            }
            if (end < 0)
                raiseJet(QStringLiteral("Syntax error (missing operand) in query expression: ") + sql);
            last = end;
            if (j < t.size() && t[j].kind == TokenKind::Operator && t[j].text(s) == u"&") {
                done[j] = true;
                piece[at[j]] = QStringLiteral(",");
                ++j;
                continue;
            }
            break;
        }
        if (first == k)
            raiseJet(QStringLiteral("Syntax error (missing operand) in query expression: ") + sql);
        done[k] = true;
        piece[at[k]] = QStringLiteral(",");
        piece[at[first]].prepend(QStringLiteral("jet_concat("));
        piece[at[last]].append(u')');
    }
    QString out;
    out.reserve(sql.size() + 16);
    for (const QString& p : piece)
        out += p;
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

static void fnIsNull(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    sqlite3_result_int(ctx, sqlite3_value_type(argv[0]) == SQLITE_NULL ? 1 : 0);
}

// a & b & ...: Null only when every part is; numbers written as Str writes them.
static void fnConcat(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    QString out;
    bool any = false;
    for (int i = 0; i < argc; ++i) {
        switch (sqlite3_value_type(argv[i])) {
        case SQLITE_NULL: continue;
        case SQLITE_INTEGER: out += QString::number(sqlite3_value_int64(argv[i])); break;
        case SQLITE_FLOAT: out += vb::CStr(sqlite3_value_double(argv[i])); break;
        default: out += argText(argv[i]); break;
        }
        any = true;
    }
    if (!any)
        return sqlite3_result_null(ctx);
    resultText(ctx, out);
}

void registerJetFunctions(sqlite3* db)
{
    sqlite3_create_function(db, "jet_left", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, fnLeft, nullptr, nullptr);
    sqlite3_create_function(db, "jet_right", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, fnRight, nullptr, nullptr);
    sqlite3_create_function(db, "jet_isnull", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, fnIsNull, nullptr, nullptr);
    sqlite3_create_function(db, "jet_concat", -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, fnConcat, nullptr, nullptr);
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
