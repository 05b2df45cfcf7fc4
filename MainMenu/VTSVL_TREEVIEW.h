#pragma once
// The control that fills the main window: the navigation tree tvwDB on the left,
// the splitter bar, and on the right the frame that holds the administration panels.
#include <QString>
#include <QWidget>
#include <functional>

namespace platform::ui {
class TreeView;
class Node;
class ImageList;
class VBTimer;
} // namespace platform::ui

class VTSVL_TREEVIEW : public QWidget {
    Q_OBJECT
public:
    explicit VTSVL_TREEVIEW(QWidget* parent = nullptr);
    ~VTSVL_TREEVIEW() override;

    // Public data members of the control.
    bool showDisabledUsers = false;
    QString userClassesSQL;
    int16_t JumpToQuestion = 0;

    // "tvwDB" gives the tree, a panel's name gives that panel; nullptr otherwise
    // (also for a panel that is not built yet).
    QObject* GetControl(const QString& ControlName) const;
    platform::ui::TreeView* tvwDB() const;
    platform::ui::ImageList* ImageList2() const;
    QWidget* frmRightPanel() const;

    void LoadNodes();
    void treeAddClasses();
    void treeAddPeople();
    void addSubjects(platform::ui::TreeView& t, int qbindex);
    void ensureLoaded(const QString& key);
    int getFolderUserType(platform::ui::Node* userFolder) const;
    QString MakeUserName(const QString& sLast, const QString& sFirst, const QString& sUsername, int32_t id, int32_t userType) const;
    void ensureUserFolder(int32_t ta_id);
    void refreshTree(bool bClassOnly);
    void refreshSubjects();
    void refreshUsers();
    void tvwDB_NodeClick(platform::ui::Node* node);
    void UserControl_Resize();

    // The main window's showRightPanel, called with the node's tag on a node click.
    std::function<void(const QString& tag)> showRightPanel;
};
