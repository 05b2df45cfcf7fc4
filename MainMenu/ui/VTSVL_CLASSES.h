#pragma once
// The class panel: one row of classes with its members (the takers enrolled and the
// administrators and instructors managing it), added from trees that mirror the
// user branches of the navigation tree; and the class operations the tree asks for.
#include "MainMenu/ui/VeltoraPanel.h"
#include "MainMenu/ui/WindowMakers.h"

#include <QPointer>
#include <QWidget>
#include <cstdint>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class VTSVL_TREEVIEW;
class ucRTFEditor;

namespace platform::ui {
class ListView;
class Node;
class SSTab;
class TreeView;
} // namespace platform::ui

class VTSVL_CLASSES : public QWidget, public VeltoraPanel, public WindowMakers::ClassTreePanel, public WindowMakers::ClassNodePanel {
    Q_OBJECT
public:
    explicit VTSVL_CLASSES(VTSVL_TREEVIEW* tree, QWidget* parent = nullptr);
    ~VTSVL_CLASSES() override;

    void loadClass(int32_t id) override;
    void loadAllTakers();
    enum class SaveResult { Stored, Nothing, Blank, Duplicate };
    // Stores the boxes into the shown row; other database errors are raised.
    SaveResult saveRecord();
    void CLCODE_LostFocus();
    // Members added from the selected node of a mirror tree, removed from a list.
    void addMembers(platform::ui::TreeView* from);
    void removeMembers(platform::ui::ListView* from);
    void fillMembers();
    bool bLoaded() const { return m_loaded; }
    bool administrator() const { return m_administrator; }

    // The tree's operations.
    QString addNewRecord() override;
    int32_t uc_CLID() const override { return m_clid; }
    void setBLoaded(bool loaded) override { m_loaded = loaded; }

    // The common panel interface.
    void keyPress(const QVariant& key) override;
    void printReport(int) override {}
    void sort(int) override {}
    void setSelectGrid() override {}
    void setSortGrid() override {}
    bool deleteCurrentRecord() override;
    QVariant editCurrentTreeField(const QString& newText) override;
    void Terminate() override;

    // Controls.
    QLabel* panelTitle = nullptr;
    QLineEdit *CLCODE = nullptr, *CLSESSION = nullptr, *CLDays = nullptr, *CLTIME = nullptr, *CLDESC = nullptr;
    QLabel* lblInternalID = nullptr;
    QCheckBox* cbEnrollment = nullptr;
    platform::ui::SSTab* SSTab1 = nullptr;
    QLabel *lblAllStudents = nullptr, *lblEnrolled = nullptr, *lblAllInstructors = nullptr, *lblManaging = nullptr;
    platform::ui::TreeView *tvStudents = nullptr, *tvInstructors = nullptr;
    QPushButton *Add = nullptr, *Remove = nullptr, *AddI = nullptr, *RemoveI = nullptr;
    platform::ui::ListView *SelectTakers = nullptr, *selectInstructors = nullptr;
    ucRTFEditor* CLNOTE = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildControls();
    void setDesignations();
    void saveReporting();
    void fillList(platform::ui::ListView* list, bool takers);
    void addMirrorRoot(platform::ui::TreeView* mirror, const QString& key);
    void expandMirror(platform::ui::Node* node);
    void addMember(int32_t userId);
    void sortByColumn(platform::ui::ListView* list, int column);

    QPointer<VTSVL_TREEVIEW> m_tree;
    int32_t m_clid = 0;
    bool m_loaded = false;
    bool m_administrator = false;
    QString m_code;   // the code box's text when it got the focus
};
