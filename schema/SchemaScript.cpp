/*
 * Reads the schema script of an engine from the program's resources, cuts it into statements and
 * extracts table and column declarations from them. ScriptText loads the text, SplitScript divides
 * it, and Statements keeps the result per engine, so a script is parsed once. CreatedTable and
 * ParseColumns then work on the text of a single statement. All of this is pattern matching rather
 * than a full SQL parser, so the scripts have to keep to the plain forms it knows.
 */
#include "schema/SchemaScript.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>

namespace schema::detail {

// Goes through the script character by character and ends a statement at each semicolon outside a
// string or comment. Only single-quoted strings and "--" comments are recognised; a semicolon
// within any other construct also ends the statement. Comments are dropped and empty statements
// skipped.
QList<Statement> SplitScript(const QString& script)
{
    QList<Statement> out;
    QString file;
    QString current;
    const qsizetype n = script.size();
    bool inString = false;
    auto flush = [&] {
        const QString sql = current.trimmed();
        if (!sql.isEmpty())
            out.append({file, sql});
        current.clear();
    };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = script.at(i);
        if (inString) {
            current += c;
            if (c == u'\'') {
                // A doubled quote is an escaped one: in 'it''s; done' both quotes are kept and the
                // string goes on, so the semicolon does not split the statement.
                if (i + 1 < n && script.at(i + 1) == u'\'') {
                    current += script.at(++i);
                } else {
                    inString = false;
                }
            }
            continue;
        }
        if (c == u'\'') {
            inString = true;
            current += c;
        } else if (c == u'-' && i + 1 < n && script.at(i + 1) == u'-') {
            qsizetype end = script.indexOf(u'\n', i);
            if (end < 0)
                end = n;
            const QString comment = script.mid(i + 2, end - i - 2).trimmed();
            if (comment.startsWith(QLatin1String("@file "))) {
                // Flushing first gives an unfinished statement to the previous file. After "--
                // @file Media.MDB" the statements that follow carry "Media.MDB" until the next
                // marker.
                flush();
                file = comment.mid(6).trimmed();
            }
            i = end - 1;   // the line feed itself is kept as white space
        } else if (c == u';') {
            flush();
        } else {
            current += c;
        }
    }
    flush();
    return out;
}

static QString resourceOf(int engine)
{
    switch (engine) {
    case 1: return QStringLiteral(":/schema/sqlite.sql");
    case 10: return QStringLiteral(":/schema/mariadb.sql");
    case 15: return QStringLiteral(":/schema/postgresql.sql");
    default: return QString();
    }
}

QString ScriptText(int engine)
{
    const QString path = resourceOf(engine);
    if (path.isEmpty())
        return QString();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

const QList<Statement>& Statements(int engine)
{
    static QHash<int, QList<Statement>> cache;
    auto it = cache.find(engine);
    // An unknown engine or an unreadable resource is cached as an empty list, so it is not tried
    // again.
    if (it == cache.end())
        it = cache.insert(engine, SplitScript(ScriptText(engine)));
    return it.value();
}

QString CreatedTable(const QString& sql)
{
    // Only a plain, unquoted name directly before the parenthesis matches. "CREATE TABLE IF NOT
    // EXISTS x (" gives no name, nor does a name with a schema prefix.
    static const QRegularExpression re(QStringLiteral("^\\s*CREATE\\s+TABLE\\s+([A-Za-z0-9_]+)\\s*\\("),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(sql);
    return m.hasMatch() ? m.captured(1) : QString();
}

// Splits the column list at the commas that are not inside parentheses.
static QStringList topLevelItems(const QString& body)
{
    QStringList items;
    QString cur;
    int depth = 0;
    for (const QChar c : body) {
        if (c == u'(')
            ++depth;
        else if (c == u')')
            --depth;
        // The depth keeps DECIMAL(5,2) in one item, because its comma is met at depth 1.
        if (c == u',' && depth == 0) {
            items << cur.trimmed();
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.trimmed().isEmpty())
        items << cur.trimmed();
    return items;
}

QList<ColumnDecl> ParseColumns(const QString& createTable)
{
    QList<ColumnDecl> cols;
    // The first "(" and the last ")" enclose the column list, so table options after it are
    // ignored as long as they hold no parenthesis.
    const qsizetype open = createTable.indexOf(u'(');
    const qsizetype close = createTable.lastIndexOf(u')');
    if (open < 0 || close <= open)
        return cols;
    static const QStringList constraintWords = {QStringLiteral("PRIMARY"), QStringLiteral("UNIQUE"),
        QStringLiteral("CONSTRAINT"), QStringLiteral("FOREIGN"), QStringLiteral("CHECK"), QStringLiteral("KEY"),
        QStringLiteral("INDEX")};
    // "title VARCHAR(50) NOT NULL" gives title, VARCHAR, 50 and the rest " NOT NULL". A size with
    // two numbers, as in DECIMAL(5,2), does not fit the third group, so it falls into the rest and
    // the size stays 0. The dot also matches line feeds, so a declaration may span lines.
    static const QRegularExpression typeRe(
        QStringLiteral("^([A-Za-z_][A-Za-z0-9_]*)\\s+([A-Za-z]+(?:\\s+PRECISION)?)\\s*(?:\\(\\s*(\\d+)\\s*\\))?(.*)$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    for (const QString& item : topLevelItems(createTable.mid(open + 1, close - open - 1))) {
        const QString first = item.section(QRegularExpression(QStringLiteral("\\s+")), 0, 0).toUpper();
        // Table constraints share the list with the columns and are told apart by their first
        // word.
        if (constraintWords.contains(first))
            continue;
        const auto m = typeRe.match(item);
        if (!m.hasMatch())
            continue;
        ColumnDecl c;
        c.name = m.captured(1);
        c.type = m.captured(2).toUpper().simplified();
        c.size = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
        const QString rest = m.captured(4).toUpper();
        c.primaryKey = rest.contains(QLatin1String("PRIMARY KEY"));
        c.autoIncrement = c.type == QLatin1String("SERIAL") || rest.contains(QLatin1String("AUTOINCREMENT"))
                          || rest.contains(QLatin1String("AUTO_INCREMENT"));
        cols << c;
    }
    return cols;
}

} // namespace schema::detail
