/*
 * Cuts SQL text into tokens that carry only a kind, a position and a length, so each later call
 * needs the same text and the same SqlSyntax the tokens were made with. scanSqlToken holds the
 * lexical rules and reads one token at a given index. tokenizeSql repeats it over the whole text,
 * while singleTableOf calls it step by step so that it can stop early. unquoteToken undoes the
 * quoting that the scanner accepted, and isSchemaStatement rests on firstKeyword. Nothing is kept
 * between calls.
 */
#include "platform/db/SqlTokenizer.h"

namespace platform::db {

namespace {

// Setting bit 0x20 folds upper case onto lower: 'A' (0x41) becomes 0x61. The neighbours stay out,
// as '@' becomes 0x60 and '[' becomes 0x7B.
bool asciiLetter(char16_t c) { return (c | 0x20) >= u'a' && (c | 0x20) <= u'z'; }
bool identStart(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return asciiLetter(u) || u == u'_';
    return c.isLetter();
}
// Digits and '$' may continue a name but not start one: "a$1" is one identifier, "1a" is a number
// followed by an identifier.
bool identPart(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return asciiLetter(u) || (u >= u'0' && u <= u'9') || u == u'_' || u == u'$';
    return c.isLetterOrNumber();
}
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// End of a quoted token that starts at i (the opening quote), past the closing
// quote; -1 when it never closes.
int quotedEnd(QStringView s, int i, QChar close, bool doubled, bool backslash)
{
    const int n = int(s.size());
    int j = i + 1;
    while (j < n) {
        const QChar c = s[j];
        // Tested before the closing quote, so \' does not end the token. A backslash as the last
        // character moves j past n, and the token counts as never closed.
        if (backslash && c == u'\\') {
            j += 2;
            continue;
        }
        if (c == close) {
            // A doubled quote is content. In 'it''s' the quotes at 3 and 4 are stepped over
            // together and the one at 6 closes, giving 7.
            if (doubled && j + 1 < n && s[j + 1] == close) {
                j += 2;
                continue;
            }
            return j + 1;
        }
        ++j;
    }
    return -1;
}

} // namespace

// The first matching branch wins, so the order of the tests is part of the rules. For i inside the
// text the token is at least one character long, which is what lets callers advance by its length
// without looping forever; at or past the end it is a Space of length 0.
SqlToken scanSqlToken(QStringView s, int i, const SqlSyntax& syntax)
{
    const int n = int(s.size());
    SqlToken out{TokenKind::Space, i, 0};
    auto push = [&](TokenKind k, int end) {
        out = SqlToken{k, i, end - i};
    };
    auto quoted = [&](TokenKind k, QChar close, bool doubled, bool backslash) {
        const int end = quotedEnd(s, i, close, doubled, backslash);
        if (end < 0)
            push(TokenKind::Unterminated, n);
        else
            push(k, end);
    };
    if (i < n) {
        const QChar c = s[i];
        const QChar next = i + 1 < n ? s[i + 1] : QChar();
        if (c.isSpace()) {
            int j = i + 1;
            while (j < n && s[j].isSpace())
                ++j;
            push(TokenKind::Space, j);
        } else if ((c == u'-' && next == u'-') || (c == u'#' && syntax.hashComments)) {
            // The newline stays outside and starts the next Space token. With both hashComments
            // and jetDates set, "#" is a comment, because this branch comes first.
            int j = i + 1;
            while (j < n && s[j] != u'\n')
                ++j;
            push(TokenKind::Comment, j);
        } else if (c == u'/' && next == u'*') {
            const int j = int(s.indexOf(u"*/", i + 2));
            push(j < 0 ? TokenKind::Unterminated : TokenKind::Comment, j < 0 ? n : j + 2);
        } else if (c == u'\'') {
            quoted(TokenKind::String, u'\'', true, syntax.backslashEscapes);
        } else if (c == u'"') {
            quoted(TokenKind::DoubleQuoted, u'"', true, false);
        } else if (c == u'`') {
            quoted(TokenKind::Backquoted, u'`', true, false);
        } else if (c == u'[') {
            // No doubling here: the first "]" ends the name.
            quoted(TokenKind::Bracketed, u']', false, false);
        } else if (c == u'#' && syntax.jetDates) {
            int j = i + 1;
            // A date has to close on its own line. Otherwise the "#" alone becomes an operator and
            // scanning resumes right behind it.
            while (j < n && s[j] != u'#' && s[j] != u'\n')
                ++j;
            if (j < n && s[j] == u'#')
                push(TokenKind::Date, j + 1);
            else
                push(TokenKind::Operator, i + 1);
        } else if (isDigit(c) || (c == u'.' && isDigit(next))) {
            int j = i;
            while (j < n && isDigit(s[j]))
                ++j;
            if (j < n && s[j] == u'.') {
                ++j;
                while (j < n && isDigit(s[j]))
                    ++j;
            }
            if (j < n && (s[j] == u'e' || s[j] == u'E')) {
                // The exponent is taken only when a digit follows, so k looks ahead while j stays
                // put: "1e-3" is one number, but "2e" gives the number "2" and the identifier "e".
                int k = j + 1;
                if (k < n && (s[k] == u'+' || s[k] == u'-'))
                    ++k;
                if (k < n && isDigit(s[k])) {
                    j = k;
                    while (j < n && isDigit(s[j]))
                        ++j;
                }
            }
            push(TokenKind::Number, j);
        } else if (identStart(c)) {
            int j = i + 1;
            while (j < n && identPart(s[j]))
                ++j;
            push(TokenKind::Identifier, j);
        } else if (c == u'?') {
            push(TokenKind::Parameter, i + 1);
        } else if ((c == u':' || c == u'@' || c == u'$') && i + 1 < n && (identPart(next) && next != u'$')) {
            // "::" does not get here, since ':' cannot be part of a name; it becomes an operator
            // below, so "a::int" holds no parameter.
            int j = i + 1;
            while (j < n && identPart(s[j]))
                ++j;
            push(TokenKind::Parameter, j);
        } else if (c == u'(' || c == u')' || c == u',' || c == u';' || c == u'.') {
            push(TokenKind::Punct, i + 1);
        } else {
            static const char16_t* const pairs[] = {u"<>", u"<=", u">=", u"!=", u"||", u"::", u"==", u"<<", u">>"};
            // Whatever no rule knows still becomes an operator of one character, which keeps the
            // scan moving.
            int len = 1;
            for (const char16_t* p : pairs)
                if (c == QChar(p[0]) && next == QChar(p[1]))
                    len = 2;
            push(TokenKind::Operator, i + len);
        }
    }
    return out;
}

// The tokens cover the text without gaps, spaces and comments included; readers filter with
// significant().
QVector<SqlToken> tokenizeSql(QStringView s, const SqlSyntax& syntax)
{
    QVector<SqlToken> out;
    out.reserve(s.size() / 3 + 4);
    for (int i = 0; i < s.size();) {
        const SqlToken t = scanSqlToken(s, i, syntax);
        out.append(t);
        i = t.pos + t.len;
    }
    return out;
}

// Unterminated tokens take the default branch and come back raw, opening quote included, so the
// mid() calls only meet tokens that have both delimiters.
QString unquoteToken(QStringView sql, const SqlToken& t, const SqlSyntax& syntax)
{
    const QStringView text = t.text(sql);
    QChar close;
    switch (t.kind) {
    case TokenKind::String: close = u'\''; break;
    case TokenKind::DoubleQuoted: close = u'"'; break;
    case TokenKind::Backquoted: close = u'`'; break;
    case TokenKind::Bracketed: return text.mid(1, text.size() - 2).toString();
    case TokenKind::Date: return text.mid(1, text.size() - 2).toString();
    default: return text.toString();
    }
    const QStringView inner = text.mid(1, text.size() - 2);
    QString out;
    out.reserve(inner.size());
    // Mirrors the scanner, which honours backslashes in single-quoted strings only.
    const bool backslash = syntax.backslashEscapes && t.kind == TokenKind::String;
    for (int i = 0; i < inner.size(); ++i) {
        const QChar c = inner[i];
        if (backslash && c == u'\\' && i + 1 < inner.size()) {
            const QChar e = inner[++i];
            switch (e.unicode()) {
            case u'n': out += u'\n'; break;
            case u'r': out += u'\r'; break;
            case u't': out += u'\t'; break;
            case u'0': out += QChar(0); break;
            case u'b': out += u'\b'; break;
            case u'Z': out += QChar(26); break;
            default: out += e; break;
            }
            continue;
        }
        out += c;
        // The first quote of a doubled pair is already in out; this skips the second.
        if (c == close && i + 1 < inner.size() && inner[i + 1] == close)
            ++i;
    }
    return out;
}

QString firstKeyword(QStringView sql, const SqlSyntax& syntax)
{
    for (const SqlToken& t : tokenizeSql(sql, syntax)) {
        if (!t.significant())
            continue;
        if (t.kind == TokenKind::Punct && t.text(sql) == u"(")
            continue;   // "(select ...) union ..."
        // A statement that opens with anything but a word, such as a number or a quoted name, has
        // no keyword.
        return t.kind == TokenKind::Identifier ? t.text(sql).toString().toLower() : QString();
    }
    return QString();
}

bool isSchemaStatement(QStringView sql, const SqlSyntax& syntax)
{
    // Kept in lower case, because firstKeyword lowers its result and the comparison is exact.
    static const char16_t* const words[] = {u"create", u"alter", u"drop", u"attach", u"detach", u"vacuum", u"pragma",
                                             u"reindex", u"analyze", u"grant", u"revoke", u"truncate", u"rename"};
    const QString first = firstKeyword(sql, syntax);
    for (const char16_t* w : words)
        if (first == QStringView(w))
            return true;
    return false;
}

QString singleTableOf(QStringView sql, const SqlSyntax& syntax, int* listEnd)
{
    // Streams the tokens and stops at the one after the table: the rest of the
    // statement does not matter.
    const int n = int(sql.size());
    int pos = 0;
    // Moves to the next significant token. When it returns false, t may hold a skipped space or
    // comment, so callers must not use it then.
    auto next = [&](SqlToken& t) {
        while (pos < n) {
            t = scanSqlToken(sql, pos, syntax);
            pos = t.pos + t.len;
            if (t.significant())
                return true;
        }
        return false;
    };
    SqlToken t{TokenKind::Space, 0, 0};
    if (!next(t) || !t.is(sql, u"select") || !next(t) || t.is(sql, u"distinct"))
        return QString();
    // The field list, up to "from" outside parentheses.
    SqlToken last = t;
    // Keeps a subquery's "from" apart: in "select (select max(x) from b) from a" only the last one
    // is met at depth 0.
    int depth = 0;
    // Set after the first token of the list, so a "from" directly behind "select" does not end an
    // empty list.
    bool any = false;
    for (;;) {
        if (t.kind == TokenKind::Unterminated)
            return QString();
        if (t.is(sql, u"("))
            ++depth;
        else if (t.is(sql, u")"))
            --depth;
        else if (depth == 0 && any && t.is(sql, u"from"))
            break;
        any = true;
        last = t;
        if (!next(t))
            return QString();
    }
    if (!next(t))
        return QString();
    QString table;
    switch (t.kind) {
    case TokenKind::Identifier: table = t.text(sql).toString(); break;
    case TokenKind::DoubleQuoted: case TokenKind::Backquoted: case TokenKind::Bracketed: table = unquoteToken(sql, t, syntax); break;
    default: return QString();
    }
    // Must be read before next(t) overwrites the token.
    const bool bare = t.kind == TokenKind::Identifier;
    const bool more = next(t);
    SqlToken after = t;
    // schema.table, written bare only (as "media.files").
    if (more && bare && t.is(sql, u".")) {
        if (!next(t) || t.kind != TokenKind::Identifier)
            return QString();
        table += u'.' + t.text(sql).toString();
        // A failed next may leave a trailing space in after; length 0 marks the end of the text
        // for the test below.
        if (!next(after))
            after = SqlToken{TokenKind::Space, n, 0};
    } else if (!more) {
        after = SqlToken{TokenKind::Space, n, 0};
    }
    // A comma, a join, an alias or a "group by" behind the table is none of these endings and
    // gives "".
    bool ends = after.len == 0 || after.is(sql, u";") || after.is(sql, u"where");
    if (!ends && after.is(sql, u"order")) {
        SqlToken by{TokenKind::Space, 0, 0};
        ends = next(by) && by.is(sql, u"by");
    }
    if (!ends)
        return QString();
    // Written only on success. For "select a, b from t" it is 11, right behind "b", without the
    // space before "from".
    if (listEnd)
        *listEnd = last.pos + last.len;
    return table;
}

} // namespace platform::db
