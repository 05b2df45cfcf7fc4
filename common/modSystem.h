#pragma once
// Files, folders and the system folders, as the programs test and name them.
// Paths may be written with "\" or "/" anywhere; paths given back use "/".
#include <QString>
#include <cstdint>

namespace modSystem {

// True when the file can be opened for reading; never raises.
bool FileExists(const QString& path);
// True when the folder exists; never raises.
bool FolderExists(const QString& path);
// "<first three characters of prefix><hex unique>.TMP" in the folder (the user's
// temporary folder when empty). With unique 0 a free number is chosen and the
// file is created. False on failure.
bool GetTempFileName(const QString& folder, const QString& prefix, uint16_t unique, QString& name);
// The launchers' "<win>" and "<sys>" folders, ending in a separator.
QString GetWindowsDir();
QString GetSystemDir();
// Ends the path in a separator unless its trimmed form already ends in one;
// every "\" of the path becomes "/".
void AddDirSep(QString& path);
QString StripAtNul(const QString& text);
QString StripQuotes(const QString& text);

} // namespace modSystem
