/*
 * Turns design paths into local ones and finds the real spelling on disk. StartProgramIn() chains
 * the helpers: strip ".exe", join to the folder, search without regard to case, then launch.
 */
#include "platform/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace platform {

QString ToLocalPath(const QString& designPath)
{
    QString p = designPath;
    p.replace(u'\\', u'/');
    return p;
}

QString ProgramFileName(const QString& designName)
{
    QString n = ToLocalPath(designName);
    if (n.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive))
        n.chop(4);
    return n;
}

// Slashes at the seam are reduced to one: "C:\x\" and "\Reports" give "C:/x/Reports". With an
// empty folder the result is relative, even if the second part began with a slash.
QString JoinPath(const QString& folder, const QString& relative)
{
    QString f = ToLocalPath(folder);
    QString r = ToLocalPath(relative);
    while (f.endsWith(u'/') && f.size() > 1)
        f.chop(1);
    while (r.startsWith(u'/'))
        r.remove(0, 1);
    if (f.isEmpty())
        return r;
    return f + u'/' + r;
}

QString FindPathNoCase(const QString& path)
{
    const QString p = ToLocalPath(path);
    if (p.isEmpty())
        return QString();
    if (QFileInfo::exists(p))
        return p;
    const bool absolute = p.startsWith(u'/');
    const QStringList parts = p.split(u'/', Qt::SkipEmptyParts);
    // current is the folder to look in, "." for a relative path; built is the result, which leaves
    // that "." out.
    QString current = absolute ? QStringLiteral("/") : QStringLiteral(".");
    QString built = absolute ? QStringLiteral("/") : QString();
    for (const QString& part : parts) {
        QDir dir(current);
        QString match;
        // The exact spelling wins; only without it is the folder listed, and the first entry equal
        // but for case is taken.
        if (QFileInfo::exists(dir.filePath(part))) {
            match = part;
        } else {
            const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            for (const QString& e : entries)
                if (e.compare(part, Qt::CaseInsensitive) == 0) {
                    match = e;
                    break;
                }
        }
        if (match.isEmpty())
            return QString();
        current = dir.filePath(match);
        built = built.isEmpty() || built == QStringLiteral("/") ? built + match : built + u'/' + match;
    }
    return built;
}

bool StartProgramIn(const QString& folder, const QString& designName, const QStringList& args)
{
    const QString file = FindPathNoCase(JoinPath(folder, ProgramFileName(designName)));
    // An empty path means that nothing was found, and then no launch is tried.
    return !file.isEmpty() && QProcess::startDetached(file, args);
}

} // namespace platform
