#pragma once
// The help panel: a title and a page of rich text explaining the selected category
// of the navigation tree, read from the program folder's "rtf" folder with the
// institution's designations filled in. For media and user folder nodes it passes
// renames and deletions on to the media and user panels.
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <cstdint>

class QLabel;
class VTSVL_TREEVIEW;
namespace platform::ui {
class RichTextBox;
}

class VTSVL_APPHELP : public QWidget {
    Q_OBJECT
public:
    // owner: the tree control whose selected node and panels the panel consults.
    explicit VTSVL_APPHELP(VTSVL_TREEVIEW* owner, QWidget* parent = nullptr);

    QLabel* panelTitle() const { return m_title; }
    platform::ui::RichTextBox* rtbHelp() const { return m_rtb; }

    // The file and title of a page (0 top .. 7 system); other pages give "none" and an empty title.
    static QString pageFile(int32_t page);

    Q_INVOKABLE void ShowHelp(int32_t page);
    // Replaces every match of find (letter case ignored) by the replacement.
    void findReplace(platform::ui::RichTextBox& box, const QString& find, const QString& replacement);
    Q_INVOKABLE bool deleteCurrentRecord();
    // The answer of the panel the call went to, or an empty value (a refusal).
    Q_INVOKABLE QVariant editCurrentTreeField(const QString& newText);

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QObject* passOnTarget() const;
    void layoutBox();

    QPointer<VTSVL_TREEVIEW> m_owner;
    QLabel* m_title = nullptr;
    platform::ui::RichTextBox* m_rtb = nullptr;
};
