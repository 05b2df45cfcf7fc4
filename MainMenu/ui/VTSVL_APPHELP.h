#pragma once
// The help panel: a title and a page of rich text explaining the selected category
// of the navigation tree, read from the program folder's "rtf" folder with the
// institution's designations filled in. For media and user folder nodes it passes
// renames and deletions on to the media and user panels.
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include "MainMenu/ui/VeltoraPanel.h"
#include "MainMenu/ui/WindowMakers.h"
#include <cstdint>

class QLabel;
class VTSVL_TREEVIEW;
namespace platform::ui {
class RichTextBox;
}

class VTSVL_APPHELP : public QWidget, public VeltoraPanel, public WindowMakers::HelpNodePanel {
    Q_OBJECT
public:
    // owner: the tree control whose selected node and panels the panel consults.
    explicit VTSVL_APPHELP(VTSVL_TREEVIEW* owner, QWidget* parent = nullptr);

    QLabel* panelTitle() const { return m_title; }
    platform::ui::RichTextBox* rtbHelp() const { return m_rtb; }

    // The file and title of a page (0 top .. 7 system); other pages give "none" and an empty title.
    static QString pageFile(int32_t page);

    void ShowHelp(int32_t page) override;
    // Replaces every match of find (letter case ignored) by the replacement.
    void findReplace(platform::ui::RichTextBox& box, const QString& find, const QString& replacement);
    // For a media or user folder node, the media or user panel's answer; otherwise a refusal.
    bool deleteCurrentRecord() override;
    QVariant editCurrentTreeField(const QString& newText) override;
    // A help page has nothing to print, sort, select or type into.
    void printReport(int) override {}
    void keyPress(const QVariant&) override {}
    void sort(int) override {}
    void setSelectGrid() override {}
    void setSortGrid() override {}

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    VeltoraPanel* passOnTarget() const;
    void layoutBox();

    QPointer<VTSVL_TREEVIEW> m_owner;
    QLabel* m_title = nullptr;
    platform::ui::RichTextBox* m_rtb = nullptr;
};
