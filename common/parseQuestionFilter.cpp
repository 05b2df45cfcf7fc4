/*
 * Splits a stored filter text into lower-case tokens, matches them against a few fixed shapes and
 * turns the list form into a kind plus integers, from which sql() builds a new clause. The result
 * starts as Invalid and gets its kind only once a shape has matched completely, so an early return
 * rejects the whole text and never hands out half a list.
 */
#include "common/parseQuestionFilter.h"

#include <QStringList>
#include <limits>

namespace {

// Words, integers (with their sign) and the punctuation ( ) , .
QStringList tokens(const QString& text, bool* ok)
{
    QStringList out;
    *ok = true;
    const QString s = text.toLower();
    qsizetype i = 0;
    while (i < s.size()) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == u'(' || c == u')' || c == u',' || c == u'.') {
            out << QString(c);
            ++i;
        } else if (c.isDigit() || c == u'-') {
            // A minus sign alone also becomes a token here; toInt32 refuses it later, since it
            // holds no number.
            qsizetype j = i + 1;
            while (j < s.size() && s[j].isDigit() && s[j].unicode() < 128)
                ++j;
            out << s.mid(i, j - i);
            i = j;
        } else if ((c >= u'a' && c <= u'z') || c == u'_') {
            qsizetype j = i + 1;
            while (j < s.size() && ((s[j] >= u'a' && s[j] <= u'z') || s[j] == u'_' || (s[j].isDigit() && s[j].unicode() < 128)))
                ++j;
            out << s.mid(i, j - i);
            i = j;
        } else {
            *ok = false;
            return {};
        }
    }
    return out;
}

// The text is read as 64 bits first, so 2147483648 parses and is then refused by the range test
// instead of wrapping to a negative id.
bool toInt32(const QString& t, int32_t* out)
{
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok);
    if (!ok || v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        return false;
    *out = int32_t(v);
    return true;
}

} // namespace

QuestionFilter parseQuestionFilter(const QVariant& stored)
{
    QuestionFilter f;
    if (stored.isNull() || !stored.isValid()) {
        f.kind = QuestionFilter::All;
        return f;
    }
    bool ok = false;
    const QStringList t = tokens(stored.toString(), &ok);
    if (!ok)
        return f;
    if (t.isEmpty() || t == QStringList{QStringLiteral("false")}
        || t == QStringList{QStringLiteral("order"), QStringLiteral("by"), QStringLiteral("q_number")}) {
        f.kind = QuestionFilter::All;
        return f;
    }
    // and vl_questions . <column> in ( n , n , ... -1 )
    if (t.size() < 8 || t[0] != QStringLiteral("and") || t[1] != QStringLiteral("vl_questions") || t[2] != QStringLiteral(".")
        || t[4] != QStringLiteral("in") || t[5] != QStringLiteral("(") || t.last() != QStringLiteral(")"))
        return f;
    QuestionFilter::Kind kind;
    if (t[3] == QStringLiteral("q_number"))
        kind = QuestionFilter::QNumbers;
    else if (t[3] == QStringLiteral("topic_id"))
        kind = QuestionFilter::Topics;
    else
        return f;
    QList<int32_t> ids;
    // Integers separated by commas between "(" and ")".
    for (qsizetype i = 6; i < t.size() - 1; ++i) {
        // Tokens 0 to 5 are the fixed words, so numbers stand at even offsets from 6. In "( 3 , 5
        // , -1 )" offsets 0, 2 and 4 are numbers, 1 and 3 commas.
        const bool wantNumber = (i - 6) % 2 == 0;
        if (wantNumber) {
            int32_t v;
            if (!toInt32(t[i], &v))
                return f;
            ids << v;
        } else if (t[i] != QStringLiteral(",")) {
            return f;
        }
    }
    // An odd count of tokens inside means it ended on a number; the last must be -1.
    if ((t.size() - 7) % 2 == 0 || ids.isEmpty() || ids.last() != -1)
        return f;
    // The closing -1 is dropped because sql() adds its own. A list of just "( -1 )" leaves ids
    // empty but keeps its kind, so it doesn't turn into All.
    ids.removeLast();
    f.kind = kind;
    f.ids = ids;
    return f;
}

QString QuestionFilter::sql() const
{
    if (kind != QNumbers && kind != Topics)
        return QString();
    // Each id brings its own comma, and the final -1 keeps the list valid SQL even when ids is
    // empty.
    QString s = kind == QNumbers ? QStringLiteral(" AND vl_questions.q_number IN ( ") : QStringLiteral(" AND vl_questions.topic_id IN ( ");
    for (int32_t id : ids)
        s += QString::number(id) + u',';
    s += QStringLiteral("-1) ");
    return s;
}
