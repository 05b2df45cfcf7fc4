#include "platform/HelpService.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

namespace platform {

static HelpService* g_help = nullptr;

HelpService* Help() { return g_help; }
void SetHelpService(HelpService* s) { g_help = s; }

static QStringList readLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList out;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (!line.isEmpty() && !line.startsWith(u'#'))
            out << line;
    }
    return out;
}

// Pages are names inside the book; anything that would leave it is ignored.
static bool isInsideBook(const QString& page)
{
    return !page.isEmpty() && !page.startsWith(u'/') && !page.contains(QStringLiteral(".."));
}

QString HelpBook::contextPage(const QString& book, int contextId)
{
    for (const QString& line : readLines(book + QStringLiteral("/context.map"))) {
        const QStringList parts = line.split(QRegularExpression(QStringLiteral("\\s+")));
        if (parts.size() >= 2 && parts[0].toInt() == contextId && isInsideBook(parts[1]))
            return parts[1];
    }
    return QString();
}

QList<QPair<QString, QString>> HelpBook::keywords(const QString& book)
{
    QList<QPair<QString, QString>> out;
    for (const QString& line : readLines(book + QStringLiteral("/keywords.txt"))) {
        const int tab = line.indexOf(u'\t');
        if (tab <= 0)
            continue;
        const QString page = line.mid(tab + 1).trimmed();
        if (isInsideBook(page))
            out.append({line.left(tab).trimmed(), page});
    }
    return out;
}

QStringList HelpBook::keywordPages(const QString& book, const QStringList& wanted)
{
    QStringList pages;
    for (const auto& [kw, page] : keywords(book))
        for (const QString& w : wanted)
            if (kw.compare(w.trimmed(), Qt::CaseInsensitive) == 0 && !pages.contains(page))
                pages << page;
    return pages;
}

QStringList HelpBook::search(const QString& book, const QString& words)
{
    const QStringList terms = words.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    QStringList hits;
    if (terms.isEmpty())
        return hits;
    const QStringList pages = QDir(book).entryList({QStringLiteral("*.htm"), QStringLiteral("*.html")}, QDir::Files, QDir::Name);
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    for (const QString& page : pages) {
        QFile f(book + u'/' + page);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(f.readAll()).remove(tags);
        bool all = true;
        for (const QString& t : terms)
            all = all && text.contains(t, Qt::CaseInsensitive);
        if (all)
            hits << page;
    }
    return hits;
}

} // namespace platform
