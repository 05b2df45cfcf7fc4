#pragma once
// A launcher leaves its own update beside itself as "<name>.exe.tmp"; each login
// window of the suite finishes it. Shared so the three programs apply one rule.
#include <QString>

namespace modLauncherUpdate {

enum class Outcome {
    NoUpdate,   // no update file
    Replaced,   // the update is now the launcher
    Refused,    // a link, another owner's file or writable by others: left alone
    Failed      // the rename failed: the old launcher stays
};

// Replaces <folder>/<launcher> by <folder>/<launcher>.exe.tmp (the file name found
// without letter case) in one rename. The update is taken only from a regular file,
// not a link, of the launcher's owner (the running user when there is none yet) and
// not group- or other-writable. On Failed, *error (when given) says why.
Outcome ReplaceLauncher(const QString& folder, const QString& launcher, QString* error = nullptr);

} // namespace modLauncherUpdate
