#pragma once
// The control that fills the main window: the navigation tree tvwDB on the left,
// the splitter bar, and on the right the frame that holds the administration panels.
#include "common/modFindUser.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace platform::ui {
struct DataObject;
class TreeView;
class Node;
class ImageList;
class VBTimer;
} // namespace platform::ui

namespace platform::db {
class Recordset;
}

class VTSVL_APPHELP;
class VTSVL_LOGS;
class VTSVL_LOCKS;
class VTSVL_SysControl;
namespace TreeModel {
struct TreeNode;
}
class QFrame;

// The pictures of the tree's image list by key (all of them when keys is empty),
// also for the editor's dialogs that show the same kinds of nodes.
void AddTreeImages(platform::ui::ImageList& list, const QStringList& keys = {});

class VTSVL_TREEVIEW : public QWidget {
    Q_OBJECT
public:
    explicit VTSVL_TREEVIEW(QWidget* parent = nullptr);
    ~VTSVL_TREEVIEW() override;

    // The user name that the database chooser gives the first administrator; only
    // that user (compared case-sensitively) sees the administrators' branch.
    static QString InitialAdministratorUserID() { return modFindUser::InitialAdministratorUserID(); }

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
    QWidget* picSplitter() const;
    platform::ui::VBTimer* scrollTimer() const;
    VTSVL_APPHELP* ucAppHelp() const;

    // The panels' Terminate: each stores what it still holds (the main window's
    // shutdown, while the session is open).
    void TerminatePanels();

    void LoadNodes();
    void treeAddClasses();
    void treeAddPeople();
    static void addSubjects(platform::ui::TreeView& t, int qbindex);
    void ensureLoaded(const QString& key);
    int getFolderUserType(platform::ui::Node* userFolder) const;
    // The id is the user's primary id text (ta_id1); a null or empty text means none.
    QString MakeUserName(const QString& sLast, const QString& sFirst, const QString& sUsername, const QString& id,
                         int32_t userType) const;
    void ensureUserFolder(int32_t ta_id);
    void refreshTree(bool bClassOnly);
    void refreshSubjects();
    void refreshUsers();
    void tvwDB_NodeClick(platform::ui::Node* node);
    void UserControl_Resize();

    // Splitter drag with the left button: x is the pointer's position on the bar (twips).
    void picSplitter_MouseMove(int Button, float x);

    // The node-click state that renaming uses: the key clicked last and whether the
    // same node was clicked twice in a row.
    QString lastClickedKey() const { return m_lastKey; }
    bool clickedTwice() const { return m_clickedTwice; }

    // Drag and drop (the platform's OLE events of tvwDB): the drag text of the selected
    // node, the drop action of a drag over a point, the drop, the auto-scroll tick.
    void tvwDB_OLEStartDrag(platform::ui::DataObject& Data, int& AllowedEffects);
    void tvwDB_OLEDragOver(const platform::ui::DataObject& Data, int& Effect, int Shift, float x, float y);
    void tvwDB_OLEDragDrop(const platform::ui::DataObject& Data, float x, float y);
    void scrollTimer_Timer();
    int dropAction() const { return m_dropAction; }

    // ---- editing (creating, deleting, renaming, moving, opening, keys) ----
    // The log base of the selected node's changes; nullopt for the tags without one.
    std::optional<int32_t> actionLogBase() const;
    void newClass_Click();
    void newUser_Click();
    void addUserFolder(int32_t parentid, int16_t userType);
    void addMediaFolder(int32_t parentid);
    void addTopic(int32_t parentid);
    void DeleteObject();
    void moveUser(int32_t ta_id);
    void tvwDB_DblClick();
    void tvwDB_KeyUp(int keycode, int Shift);
    // Label editing: the refusal before it starts, and the new text after it (a null
    // text when it was cancelled); each gives true to cancel.
    bool tvwDB_BeforeLabelEdit();
    bool tvwDB_AfterLabelEdit(const QString& newString);
    // The panel of a tree node's kind by its instance name (nullptr when the program
    // has none).
    QObject* panel(const QString& name) const { return panelByName(name); }

    // The panel the main window showed last (frmTreeview.sLastRightPanel); tests set
    // their own. Unset: the open main window's.
    std::function<QObject*()> panelShownLast;
    // Places the editor window over the main window (frmTreeview.setfrmVLInitialState).
    std::function<void(QWidget& editor)> placeEditor;

    // Statements the tree ran since it was made (for the benchmarks).
    uint64_t statementCount() const;

    // The main window's showRightPanel, called with the node's tag on a node click.
    std::function<void(const QString& tag)> showRightPanel;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    using RecordsetPtr = std::unique_ptr<platform::db::Recordset>;
    RecordsetPtr query(const QString& sql);
    platform::ui::Node* rootNode() const;
    static platform::ui::Node* makeNode(platform::ui::TreeView& t, const TreeModel::TreeNode& n);
    static void addChildren(platform::ui::TreeView& t, platform::ui::Node* parent, const QList<TreeModel::TreeNode>& children);
    void addChildren(platform::ui::Node* parent, const QList<TreeModel::TreeNode>& children);
    platform::ui::Node* addNode(platform::ui::Node* relative, int relationship, const QString& key,
                                const QString& text, const QString& image, const QString& tag);
    void addFolderContent(platform::ui::Node* folder);
    void loadFolderChain(int32_t folderId, int32_t userType);
    void setFolderImage(platform::ui::Node* node, bool open);
    void onExpand(platform::ui::Node* node);
    void onCollapse(platform::ui::Node* node);
    void buildImages();
    static QString userTypeKey(int32_t userType);
    static QString userImage(int32_t userType);
    QObject* panelByName(const QString& name) const;

    platform::ui::TreeView* m_tree = nullptr;
    platform::ui::ImageList* m_images = nullptr;
    QWidget* m_splitter = nullptr;
    QFrame* m_rightPanel = nullptr;
    platform::ui::VBTimer* m_scrollTimer = nullptr;
    QHash<QString, QPointer<QWidget>> m_panels;   // by instance name

    platform::ui::Node* m_workNode = nullptr;
    QString m_lastKey;
    bool m_clickedTwice = false;
    int m_keyCollisions = 0;   // one counter for every class load, never reset
    uint64_t m_statements = 0;
    uint64_t m_modelStatementsBefore = 0;   // the model's count when the control was made
    int m_treeWidth = 3600;    // twips
    // The text of the drag this tree started: a text that is not it came from
    // another program and is not a tree drag.
    QString m_dragText;
    int m_dropAction = 0;
    int m_scrollDirection = 0;
    float m_dragX = 0, m_dragY = 0;
    void moveUsersDrop(const QString& text, platform::ui::Node* target);
    QObject* shownPanel() const;
    QString suiteText(const platform::ui::DataObject& Data) const;
    void logChange(int32_t type, const QString& text);
    platform::ui::Node* userTypeNode(int32_t userType) const;
    void repairAfterDelete(platform::ui::Node* node, const QString& tag);
    void addFolderNode(const QString& parentKey, const QString& key, const QString& name, const QString& tag);
};
