#include "common/ui/modBrowsing.h"

#include "platform/ui/CommonDialog.h"

#include <QDir>
#include <QFileInfo>

namespace modBrowsing {

bool BrowseForFolder(QString& folder, const QString& title, QObject* owner)
{
    // The start folder travels with this call only, so an earlier call's folder
    // never shows in a later browser. One that is not a folder preselects nothing.
    const QString start = QFileInfo(folder).isDir() ? folder : QString();
    QString chosen = platform::ui::BrowseForFolder(title, start, owner);
    if (chosen.isEmpty())
        return false;
    chosen = QDir::fromNativeSeparators(chosen);
    while (chosen.size() > 1 && chosen.endsWith(u'/'))
        chosen.chop(1);
    folder = chosen;
    return true;
}

} // namespace modBrowsing
