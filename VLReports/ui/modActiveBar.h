#pragma once
// The main window's bar: its 86 tools, 13 bands, the date-range list, the
// pictures of the image list and the grid's popup menu.
#include <QList>
#include <QString>

namespace platform::ui {
class CommandBar;
class ImageList;
}

namespace vlreports {

// One row of the tool catalogue, as the bar is given it.
struct ToolSpec {
    int id;
    QString name;
    QString caption;
    int kind;
    QString category;
    QString subBand;
    int picture;   // 1-based position in the image list, 0 none
    QString shortcut;
    int width;
    QString tooltip;
    bool hasTooltip;
    bool enabled;
};

// The designations the captions carry.
struct Designations {
    QString className;    // sclassname
    QString takerName;    // stakername
    QString takersName;   // stakersname
};
Designations readBarDesignations();
QList<ToolSpec> toolCatalogue(const Designations& d);

// The 25 pictures, keyed as the tree and the bar use them.
void fillReportImages(platform::ui::ImageList& images);

void buildReportMenus(platform::ui::CommandBar& bar, platform::ui::ImageList& images);
void fillDateCombo(platform::ui::CommandBar& bar);
void buildReportBands(platform::ui::CommandBar& bar);
void initReportMenus(platform::ui::CommandBar& bar, platform::ui::ImageList& images);
// Shows, hides and renames the items of "mnuPopUp" for the node key.
void buildGridPopup(platform::ui::CommandBar& bar, const QString& nodeKey);

} // namespace vlreports
