#include "common/modTmp.h"
#include "common/modSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace modTmp {

namespace {

bool DeleteTree(const QString& path)
{
    QDir dir(path);
    // Hidden files stay (and so keep their folder); links are removed, never followed.
    const QFileInfoList entries = dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::DirsLast);
    for (const QFileInfo& e : entries) {
        const bool ok = (e.isDir() && !e.isSymLink()) ? DeleteTree(e.filePath()) : QFile::remove(e.filePath());
        if (!ok)
            return false;
    }
    return QDir().rmdir(path);
}

} // namespace

void DeleteFolderTree(const QString& path)
{
    if (!modSystem::FolderExists(path) || QFileInfo(path).isSymLink())
        return;
    DeleteTree(path);
}

} // namespace modTmp
