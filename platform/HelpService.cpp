/*
 * Reads help documents and holds the pointer to the installed viewer. HelpBook::topics() cuts a
 * document into sections, and the other lookups filter its result, so each call reads and parses
 * the file again. A file that cannot be opened gives no topics, and the lookups then find nothing.
 */
#include "platform/HelpService.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextDocumentFragment>

namespace platform {

static HelpService* g_help = nullptr;

HelpService* Help() { return g_help; }
void SetHelpService(HelpService* s) { g_help = s; }

// Takes double-quoted values only and returns them as written in the tag. The name goes into the
// pattern unescaped, so it must be a plain word.
static QString attribute(const QString& tag, const QString& name)
{
    const QRegularExpression re(QStringLiteral("\\b") + name + QStringLiteral("\\s*=\\s*\"([^\"]*)\""),
                                QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(tag);
    return m.hasMatch() ? m.captured(1) : QString();
}

QList<HelpTopic> HelpBook::topics(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString html = QString::fromUtf8(f.readAll());
    // Only anchors whose name is all digits open a topic; other links stay part of the section
    // they stand in.
    static const QRegularExpression anchor(QStringLiteral("<a\\s[^>]*name\\s*=\\s*\"(\\d+)\"[^>]*>"),
                                           QRegularExpression::CaseInsensitiveOption);
    QList<HelpTopic> out;
    // Runs parallel to out: starts[i] is the position just after the opening tag of topic i.
    QList<qsizetype> starts;
    for (auto it = anchor.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        HelpTopic t;
        t.anchor = m.captured(1);
        t.title = attribute(m.captured(0), QStringLiteral("title"));
        for (const QString& k : attribute(m.captured(0), QStringLiteral("keywords")).split(u';', Qt::SkipEmptyParts))
            t.keywords << k.trimmed();
        out << t;
        starts << m.capturedEnd();
    }
    for (qsizetype i = 0; i < out.size(); ++i) {
        // A section ends where the next topic's tag ends, so the slice includes that tag, which
        // adds no plain text. With starts 60 and 200 in 500 characters, the slices are 60 to 200
        // and 200 to 500.
        const qsizetype end = i + 1 < starts.size() ? starts[i + 1] : html.size();
        out[i].text = QTextDocumentFragment::fromHtml(html.mid(starts[i], end - starts[i])).toPlainText();
    }
    return out;
}

bool HelpBook::hasTopic(const QString& file, int contextId)
{
    // Ids are compared as text, so an anchor "0250" does not match 250.
    const QString id = QString::number(contextId);
    for (const HelpTopic& t : topics(file))
        if (t.anchor == id)
            return true;
    return false;
}

// Whole keywords must match, apart from case. Anchors come in file order, each once, even when
// several keywords hit.
QStringList HelpBook::keywordTopics(const QString& file, const QStringList& wanted)
{
    QStringList found;
    for (const HelpTopic& t : topics(file))
        for (const QString& k : t.keywords)
            for (const QString& w : wanted)
                if (k.compare(w.trimmed(), Qt::CaseInsensitive) == 0 && !found.contains(t.anchor))
                    found << t.anchor;
    return found;
}

QStringList HelpBook::search(const QString& file, const QString& words)
{
    const QStringList terms = words.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    QStringList hits;
    // Without this, a blank search would match every topic, because no term could turn all to
    // false.
    if (terms.isEmpty())
        return hits;
    for (const HelpTopic& t : topics(file)) {
        bool all = true;
        // Terms match inside words and may be split between title and text: "log" finds "Logging
        // in".
        for (const QString& term : terms)
            all = all && (t.text.contains(term, Qt::CaseInsensitive) || t.title.contains(term, Qt::CaseInsensitive));
        if (all)
            hits << t.anchor;
    }
    return hits;
}

} // namespace platform
