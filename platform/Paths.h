#pragma once
// Paths as the design writes them ("\" between folders, ".exe" after programs)
// turned into this platform's, and files found whatever the letter case.
#include <QString>
#include <QStringList>

namespace platform {

// "C:\\x\\Reports\\a.rpt" keeps its drive-less form: backslashes become slashes.
QString ToLocalPath(const QString& designPath);
// "tools.exe" -> "tools"; other names unchanged.
QString ProgramFileName(const QString& designName);
// Joins a folder and a relative path written either way.
QString JoinPath(const QString& folder, const QString& relative);
// The existing file or folder whose path matches ignoring case, component by
// component; the path itself when it exists as written; empty when none does.
QString FindPathNoCase(const QString& path);

// Starts a program of the installation folder by its full path with an argument
// list, never through a search path or a shell; false when it is not there or fails.
bool StartProgramIn(const QString& folder, const QString& designName, const QStringList& args);

} // namespace platform
