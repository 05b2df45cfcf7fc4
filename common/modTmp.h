#pragma once
// The program's temporary folder "tmp" under the program folder. Code here has no
// session of its own: callers pass the session, or its program folder (sMyPath).
#include <QString>

class VLCommonSession;

namespace modTmp {

// The program folder followed by "/tmp/"; with sub (a folder such as "\Images\",
// written with either separator) that text, a separator and sub. Repeated
// separators are written once; a trailing one stays, so file names go straight after.
// An empty program folder stands for the folder of the running program.
QString GetTmpPath(const QString& programFolder, const QString& sub = QString());
QString GetTmpPath(const VLCommonSession& session, const QString& sub = QString());

// Creates the temporary folder when missing, then the given folder (one level: its
// parent must exist). Raises runtime error 75 when a folder cannot be made.
void EnsureTmpFolder(const QString& programFolder, const QString& path = QString());
void EnsureTmpFolder(const VLCommonSession& session, const QString& path = QString());

// Deletes the folder with its files and sub-folders, depth first. Stops silently
// at the first failure, leaving what was not yet deleted; never raises.
void DeleteFolderTree(const QString& path);

} // namespace modTmp
