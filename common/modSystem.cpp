#include "common/modSystem.h"
#include "platform/VB.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace modSystem {

namespace {

// Either separator in, this platform's out.
QString LocalPath(const QString& path)
{
    return QString(path).replace(u'\\', u'/');
}

bool EndsInSeparator(const QString& s)
{
    return s.endsWith(u'\\') || s.endsWith(u'/');
}

// The Windows folders that the launchers' placeholders name.
QString SystemFolder(const char* path)
{
    QString p = QString::fromLatin1(path);
    if (!QFileInfo(p).isDir())
        return QString();
    AddDirSep(p);
    return p;
}

} // namespace

bool FileExists(const QString& path)
{
    QString p = LocalPath(StripQuotes(path));
    if (EndsInSeparator(p))
        p.chop(1);
    if (p.isEmpty())
        return false;
    QFileInfo info(p);
    if (!info.isFile())
        return false;
    QFile f(p);
    return f.open(QIODevice::ReadOnly);
}

bool FolderExists(const QString& path)
{
    QString p = path;
    AddDirSep(p);   // the empty path becomes the root, as the design's rule has it
    return QFileInfo(p).isDir();
}

bool GetTempFileName(const QString& folder, const QString& prefix, uint16_t unique, QString& name)
{
    QString dir = LocalPath(folder);
    if (dir.isEmpty()) {
        dir = QDir::tempPath();
        if (dir.isEmpty())
            return false;
    }
    AddDirSep(dir);
    const QString stem = dir + prefix.left(3);
    if (unique != 0) {
        // Like the system's function: the name only, nothing created or checked.
        name = stem + QString::number(unique, 16).toUpper() + QStringLiteral(".TMP");
        return true;
    }
    if (!QFileInfo(dir).isDir())
        return false;
    // A number from the clock, then the next ones until a name is free.
    uint32_t n = uint32_t(QDateTime::currentMSecsSinceEpoch() & 0xFFFF);
    for (int tries = 0; tries < 0x10000; ++tries, ++n) {
        const uint16_t u = uint16_t(n & 0xFFFF);
        if (u == 0)
            continue;
        const QString candidate = stem + QString::number(u, 16).toUpper() + QStringLiteral(".TMP");
        QFile f(candidate);
        if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            f.close();
            name = candidate;
            return true;
        }
        if (!QFileInfo::exists(candidate))
            return false;   // the folder refuses new files
    }
    return false;
}

QString GetWindowsDir()
{
    return SystemFolder("/usr/share");
}

QString GetSystemDir()
{
    return SystemFolder("/usr/lib");
}

void AddDirSep(QString& path)
{
    path = LocalPath(path);
    if (!EndsInSeparator(vb::Trim(path)))
        path = vb::RTrim(path) + u'/';
}

QString StripAtNul(const QString& text)
{
    const qsizetype i = text.indexOf(QChar(0));
    return i < 0 ? text : text.left(i);
}

QString StripQuotes(const QString& text)
{
    QString t = vb::Trim(text);
    if (t.size() >= 2 && t.startsWith(u'"') && t.endsWith(u'"'))
        t = t.mid(1, t.size() - 2);
    return t;
}

} // namespace modSystem
