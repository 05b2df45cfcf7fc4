/*
 * Builds paths below the program's temporary folder, creates that folder and one more on request,
 * and deletes folder trees. The overloads that take a session pass its program folder on to the
 * ones that take text, so the path rules stand in one place. Creation reports failure as a runtime
 * error, while deletion ends quietly.
 */
#include "common/modTmp.h"
#include "common/VLCommonSession.h"
#include "common/modSystem.h"
#include "platform/Paths.h"
#include "platform/VLError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace modTmp {

namespace {

// The last step removes the folder itself, which works only when it is empty: one hidden file left
// inside makes the result false, and the calls above it stop in turn.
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

QString GetTmpPath(const QString& programFolder, const QString& sub)
{
    // Without a program folder the program's own folder serves: a relative "tmp/"
    // would follow the working folder, and "/tmp/" is the machine's shared one.
    const QString folder = programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder;
    QString p = platform::ToLocalPath(folder) + QStringLiteral("/tmp/");
    if (!sub.isEmpty())
        p += u'/' + platform::ToLocalPath(sub);
    // The plain joining leaves repeats: "/opt/app" with "/Images/" gives "/opt/app/tmp///Images/",
    // written here as "/opt/app/tmp/Images/".
    static const QRegularExpression repeated(QStringLiteral("/{2,}"));
    p.replace(repeated, QStringLiteral("/"));
    return p;
}

QString GetTmpPath(const VLCommonSession& session, const QString& sub)
{
    return GetTmpPath(session.sMyPath(), sub);
}

void EnsureTmpFolder(const QString& programFolder, const QString& path)
{
    const QString tmp = GetTmpPath(programFolder);
    if (!modSystem::FolderExists(tmp) && !QDir().mkdir(tmp))
        vb::RaiseRuntime(75);
    if (!path.isEmpty()) {
        const QString folder = platform::ToLocalPath(path);
        if (!modSystem::FolderExists(folder) && !QDir().mkdir(folder))
            vb::RaiseRuntime(75);
    }
}

void EnsureTmpFolder(const VLCommonSession& session, const QString& path)
{
    EnsureTmpFolder(session.sMyPath(), path);
}

void DeleteFolderTree(const QString& path)
{
    const QString local = platform::ToLocalPath(path);
    // A link is left alone at the top too, since listing it would show, and delete, the target's
    // content.
    if (!modSystem::FolderExists(local) || QFileInfo(local).isSymLink())
        return;
    DeleteTree(local);
}

} // namespace modTmp
