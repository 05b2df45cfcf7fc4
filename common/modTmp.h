#pragma once
// The program's temporary folder. Only the part that needs no session is here:
// the folder paths (GetTmpPath, EnsureTmpFolder) come with the session's program folder.
#include <QString>

namespace modTmp {

// Deletes the folder with its files and sub-folders, depth first. Stops silently
// at the first failure, leaving what was not yet deleted; never raises.
void DeleteFolderTree(const QString& path);

} // namespace modTmp
