#pragma once
// The report object of the main window: the date range and output choices, the
// column catalogue, the tree loaders and the details grid's list view.
#include "VLReports/modReportKeys.h"

#include <QDateTime>
#include <QPixmap>
#include <QString>
#include <array>
#include <memory>
namespace platform::db {
class Recordset;
}
using RecordsetPtr = std::unique_ptr<platform::db::Recordset>;

namespace platform::ui {
class FlexGrid;
class TreeView;
class Node;
}

namespace vlreports {

class clsVLReports {
public:
    clsVLReports();
    ~clsVLReports();

    QDateTime dDateFrom;
    QDateTime dDateTo;
    bool bUseDate = false;
    QString strExportFileName;
    int16_t TestKeyType = 1;
    int16_t StudyGuideType = 1;

    int32_t GetTakerToTree(platform::ui::TreeView& tree, const QString& key);
    int32_t GetClassesToTree(platform::ui::TreeView& tree, const QString& key, bool createChild);
    int32_t GetTestsToTree(platform::ui::TreeView& tree, const QString& key);
    void DelTreeNode(platform::ui::TreeView& tree, platform::ui::Node* node);

    void LoadDetailsGrid(platform::ui::FlexGrid& grid, const QString& key, int16_t mode);
    void LoadDetailsGridStandard(platform::ui::FlexGrid& grid, const QString& key);
    // The calendar view: the node's statement for the range, written into the month
    // drawn (calendarMonth, any day of it; the range's start when not set).
    void LoadDetailsGridCalendar(platform::ui::FlexGrid& grid, const QString& nodeKey);
    // The hover lines of a day of the last calendar fill, each after CR LF.
    QString getCalendarDayDetail(int16_t day) const;
    QDate calendarMonth;
    QPixmap calendarMarker;   // the picture of a day with entries

    const QList<CatalogueColumn>& catalogue() const { return m_catalogue; }
    void applyColumnLayout(platform::ui::FlexGrid& grid, const QString& key);

    // Statements run by the tree loaders and the grid (the benchmark counts them).
    static long StatementCount();

private:
    void fillDetailsGrid(platform::db::Recordset& rs, platform::ui::FlexGrid& grid, const QString& reportKey);
    void fillCalendar(platform::db::Recordset& rs, platform::ui::FlexGrid& grid, const QString& reportKey);
    void addFolderNode(const QString& parentKey, platform::ui::TreeView& tree, const QString& newKey, const QString& caption);
    RecordsetPtr run(const QString& sql);
    // The node's statement for the range and the user, run; none when the node has none.
    RecordsetPtr runNodeStatement(QString (*build)(const QString&, const StatementInputs&), const QString& nodeKey);

    QList<CatalogueColumn> m_catalogue;
    std::array<QString, 32> calendarDayDetail;
};

} // namespace vlreports
