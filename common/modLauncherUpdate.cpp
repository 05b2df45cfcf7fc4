/*
 * Moves a waiting launcher update into place: the .exe.tmp file is looked up, judged by type, mode
 * and owner, and then renamed over the launcher, with a separate outcome for each way this can
 * end.
 */
#include "modLauncherUpdate.h"

#include "platform/Paths.h"

#include <QFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace modLauncherUpdate {

Outcome ReplaceLauncher(const QString& folder, const QString& launcher, QString* error)
{
    const QString tmp = platform::FindPathNoCase(platform::JoinPath(folder, launcher + QStringLiteral(".exe.tmp")));
    if (tmp.isEmpty() || !QFile::exists(tmp))
        return Outcome::NoUpdate;
    const QByteArray from = QFile::encodeName(tmp);
    const QByteArray to = QFile::encodeName(platform::JoinPath(folder, launcher));
    struct stat st {};
    // lstat reports on a link itself, not on its target, so a link fails the S_ISREG test and is
    // refused.
    if (lstat(from.constData(), &st) != 0 || !S_ISREG(st.st_mode) || (st.st_mode & (S_IWGRP | S_IWOTH)))
        return Outcome::Refused;
    struct stat old {};
    const uid_t owner = lstat(to.constData(), &old) == 0 ? old.st_uid : geteuid();
    if (st.st_uid != owner)
        return Outcome::Refused;
    if (std::rename(from.constData(), to.constData()) != 0) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        return Outcome::Failed;
    }
    return Outcome::Replaced;
}

} // namespace modLauncherUpdate
