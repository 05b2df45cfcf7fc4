#pragma once
// Lets the user pick a folder with the desktop's folder browser, opened on a start
// folder of the caller's.
#include <QString>

class QObject;

namespace modBrowsing {

// folder: on entry the start folder, on true the chosen folder (a root keeps its
// "/", any other folder has no "/" at the end). False when the browser was
// cancelled or gave no folder; folder is then as it was.
bool BrowseForFolder(QString& folder, const QString& title, QObject* owner = nullptr);

} // namespace modBrowsing
