#pragma once
// The one reader of SQL text in the stand-in: the Jet translation, the
// parameterizer, the single-table and schema-statement checks and Find's
// criteria all see the same tokens, so a quote, a comment or a "#" is read
// the same way everywhere.
#include <QString>
#include <QStringView>
#include <QVector>

namespace platform::db {

enum class TokenKind : unsigned char {
    Space,
    Comment,       // -- to the end of the line, /* ... */ (and # on MariaDB)
    String,        // '...' with '' inside
    DoubleQuoted,  // "..." with "" inside: a text in Jet, a name on the servers
    Bracketed,     // [...]
    Backquoted,    // `...` with `` inside
    Number,        // 12, 1.5, .5, 1e-3
    Date,          // #...# (Jet)
    Identifier,    // names and keywords
    Parameter,     // ?, :name, @name, $1
    Operator,      // = <> != <= >= < > || + - * / % & | ^ ~ ! ::
    Punct,         // ( ) , ; .
    Unterminated,  // a quote or comment that never closes, to the end
};

struct SqlToken {
    TokenKind kind;
    int pos;
    int len;
    QStringView text(QStringView sql) const { return sql.mid(pos, len); }
    bool is(QStringView sql, QStringView word) const
    {
        return (kind == TokenKind::Identifier || kind == TokenKind::Operator || kind == TokenKind::Punct)
            && text(sql).compare(word, Qt::CaseInsensitive) == 0;
    }
    bool significant() const { return kind != TokenKind::Space && kind != TokenKind::Comment; }
};

struct SqlSyntax {
    bool backslashEscapes = false;  // MariaDB and PostgreSQL with standard_conforming_strings off
    bool hashComments = false;      // MariaDB: "#" starts a comment
    bool jetDates = false;          // Jet: "#...#" is a date
};

QVector<SqlToken> tokenizeSql(QStringView sql, const SqlSyntax& syntax = SqlSyntax());
// The one token that starts at pos (pos < sql.size()), for readers that stream.
SqlToken scanSqlToken(QStringView sql, int pos, const SqlSyntax& syntax = SqlSyntax());

// The content of a quoted token without its quotes, doubled quotes (and, with
// backslash escapes, \x) undone; the text itself for other tokens.
QString unquoteToken(QStringView sql, const SqlToken& t, const SqlSyntax& syntax = SqlSyntax());

// The first word of the statement, lower case ("" when there is none).
QString firstKeyword(QStringView sql, const SqlSyntax& syntax = SqlSyntax());

// Whether the statement changes the schema (or the connection's files), after
// which prepared statements and table descriptions are stale.
bool isSchemaStatement(QStringView sql, const SqlSyntax& syntax = SqlSyntax());

// The table of "select ... from <table> [where ...] [order by ...]" (not
// distinct, one table, no joins), or ""; listEnd receives where the field list ends.
QString singleTableOf(QStringView sql, const SqlSyntax& syntax = SqlSyntax(), int* listEnd = nullptr);

} // namespace platform::db
