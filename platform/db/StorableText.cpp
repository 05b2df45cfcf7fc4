/*
 * Checks and cleans texts before they go to a database, and strips quoted values from the errors
 * that come back. StorableValue handles single values and StorableStatement whole statements; both
 * refuse a NUL through refuseNul and then pass the text to WithoutLoneSurrogates. literalEnd is
 * the shared walk over quoted literals, used to find the literal around a NUL and to blank
 * literals in StatementShape. RedactStatementValues works apart from these, with a fixed list of
 * patterns.
 */
#include "platform/db/StorableText.h"
#include "platform/VLError.h"

#include <QRegularExpression>

namespace platform::db {

namespace {

// End of the quoted literal that starts at open (the position after its closing
// quote; the text's end when it is not closed). Doubled quotes and backslash
// escapes stay inside.
qsizetype literalEnd(const QString& sql, qsizetype open)
{
    // Both skips of two can step past the end, which is why the loop tests i again and the
    // fallback returns the size and not i.
    qsizetype i = open + 1;
    while (i < sql.size()) {
        const QChar c = sql.at(i);
        if (c == u'\\') {
            i += 2;
            continue;
        }
        if (c == u'\'') {
            if (i + 1 < sql.size() && sql.at(i + 1) == u'\'') {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return sql.size();
}

// The column a literal starting at open is compared with or assigned to
// ("ta_username = '...'", "x like '...'"), or the empty text.
QString columnBefore(const QString& sql, qsizetype open)
{
    // The trailing $ ties the match to the text right before the literal. The optional closing
    // quote or bracket stays outside the capture, so [name] = '...' gives name. A literal in a
    // values list has no operator before it and gives the empty text.
    static const QRegularExpression before(
        QStringLiteral(R"re(([A-Za-z_][A-Za-z0-9_]*)[`"\]]?\s*(=|<>|!=|<=|>=|<|>|\blike\b)\s*$)re"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = before.match(sql.left(open));
    return m.hasMatch() ? m.captured(1) : QString();
}

[[noreturn]] void refuseNul(const QString& field)
{
    vb::Raise(UnstorableTextError(), QStringLiteral("VTS Data Layer"),
              (field.isEmpty() ? QStringLiteral("A text of the statement") : QStringLiteral("The text for ") + field)
                  + QStringLiteral(" holds a NUL character, which the database cannot store."));
}

} // namespace

int32_t UnstorableTextError() { return vb::AppError(62); }

QString WithoutLoneSurrogates(const QString& text)
{
    // Most texts hold no surrogate at all: one cheap look at each character.
    const char16_t* p = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype n = text.size();
    qsizetype first = 0;
    // The surrogates D800 to DFFF share their top five bits, so one mask finds both halves.
    while (first < n && (p[first] & 0xF800) != 0xD800)
        ++first;
    if (first == n)
        return text;
    QString out;
    for (qsizetype i = first; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Neighbours are looked up in the original text, not in out. In D800 D800 DC00 the first
        // unit is lone, while the second and third form a pair and are kept.
        bool lone = false;
        if (c.isHighSurrogate())
            lone = i + 1 >= text.size() || !text.at(i + 1).isLowSurrogate();
        else if (c.isLowSurrogate())
            lone = i == 0 || !text.at(i - 1).isHighSurrogate();
        // The copy starts at the first lone surrogate and takes over all that came before; until
        // then out stays null, and a text with only proper pairs is returned as it is.
        if (lone && out.isNull())
            out = text.left(i);
        if (!out.isNull())
            out += lone ? QChar(QChar::ReplacementCharacter) : c;
    }
    return out.isNull() ? text : out;
}

QVariant StorableValue(const QVariant& value, const QString& field)
{
    // Numbers, dates, byte arrays and other types pass untouched; only a variant that holds a
    // QString is checked.
    if (value.typeId() != QMetaType::QString)
        return value;
    const QString s = value.toString();
    if (s.contains(QChar(u'\0')))
        refuseNul(field);
    return WithoutLoneSurrogates(s);
}

QString StorableStatement(const QString& sql)
{
    const qsizetype nul = sql.indexOf(QChar(u'\0'));
    if (nul >= 0) {
        QString field;
        // Walks from literal to literal, since a quote can only be told as opening or closing from
        // the start. A NUL outside the literals leaves field empty, and refuseNul then words its
        // message without a column.
        for (qsizetype i = 0; i < sql.size();) {
            if (sql.at(i) != u'\'') {
                ++i;
                continue;
            }
            const qsizetype end = literalEnd(sql, i);
            if (nul > i && nul < end) {
                field = columnBefore(sql, i);
                break;
            }
            i = end;
        }
        refuseNul(field);
    }
    return WithoutLoneSurrogates(sql);
}

// Statements that differ only in their quoted texts get the same shape: a = 'x''y' and a = 'z'
// both become a = '?'. Numbers stay as written, and an unclosed literal swallows the rest.
QString StatementShape(const QString& sql)
{
    QString out;
    out.reserve(sql.size());
    for (qsizetype i = 0; i < sql.size();) {
        if (sql.at(i) != u'\'') {
            out += sql.at(i++);
            continue;
        }
        out += QStringLiteral("'?'");
        i = literalEnd(sql, i);
    }
    return out;
}

QString RedactStatementValues(const QString& serverText)
{
    // Each engine's ways of quoting the statement back.
    static const QList<QPair<QRegularExpression, QString>> rules = [] {
        const auto dot = QRegularExpression::DotMatchesEverythingOption;
        const auto ci = QRegularExpression::CaseInsensitiveOption;
        return QList<QPair<QRegularExpression, QString>>{
            // PostgreSQL: the statement's line under the message, and its caret.
            {QRegularExpression(QStringLiteral(R"re(\n?(LINE \d+:|QUERY:)[^\n]*(\n[ \t]*\^[ \t]*)?)re")), QString()},
            {QRegularExpression(QStringLiteral(R"re(at or near "(?:[^"]|"")*")re")), QStringLiteral(R"re(at or near "?")re")},
            {QRegularExpression(QStringLiteral(R"re(((?:syntax|value) for type [\w ]+: )"(?:[^"]|"")*")re")), QStringLiteral(R"re(\1"?")re")},
            {QRegularExpression(QStringLiteral(R"re(Key \((.*?)\)=\(.*\) (already exists|is not present))re")),
             QStringLiteral(R"re(Key (\1)=(?) \2)re")},
            // MariaDB: "near '...' at line 1", "Duplicate entry '...'", "Incorrect ... value: '...'".
            {QRegularExpression(QStringLiteral(R"re(near '.*' at line (\d+))re"), dot), QStringLiteral(R"re(near '?' at line \1)re")},
            {QRegularExpression(QStringLiteral(R"re((entry|value:?) '(?:[^']|'')*')re"), ci), QStringLiteral(R"re(\1 '?')re")},
            // SQLite: 'near "...": syntax error', 'unrecognized token: "..."'.
            {QRegularExpression(QStringLiteral(R"re(near "(?:[^"]|"")*":)re")), QStringLiteral(R"re(near "?":)re")},
            {QRegularExpression(QStringLiteral(R"re(unrecognized token: "(?:[^"]|"")*")re")), QStringLiteral(R"re(unrecognized token: "?")re")},
        };
    }();
    QString text = serverText;
    for (const auto& [re, with] : rules)
        text.replace(re, with);
    return text;
}

} // namespace platform::db
