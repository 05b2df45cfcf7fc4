#pragma once
// The feedback editor ("Question Feedback") of the current question: a rich text,
// a media item of the library or a web address, each with its link text. It reads
// and writes the question's grid row only.
#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QLabel;
class QGroupBox;
class VTSVL_MEDIA;
class BrowserPane;
namespace platform {
class GridModel;
}
namespace platform::ui {
class ImageList;
class Node;
class RichTextBox;
class TreeView;
} // namespace platform::ui

class frmFeedback : public QDialog {
    Q_OBJECT
public:
    explicit frmFeedback(QWidget* owner = nullptr);
    ~frmFeedback() override;

    // Fills the dialog from the current question's row of the grid and keeps the grid.
    void PrepareFeedback(platform::GridModel& grid);

    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdNoFeedback_Click();
    void TreeView1_NodeClick();

    // The controls, by the names the window gives them.
    platform::ui::TreeView* TreeView1() const { return m_tree; }
    platform::ui::RichTextBox* rtbFeedback() const { return m_text; }
    BrowserPane* WebBrowser1() const { return m_browser; }
    VTSVL_MEDIA* ucMedia() const { return m_media; }

protected:
    void reject() override;

private:
    enum Kind { Text, Media, Url };
    void chooseKind(Kind kind);
    void hideFeedbackPanes();
    Kind chosenKind() const;
    int row() const;

    platform::GridModel* m_grid = nullptr;
    QLineEdit* m_label = nullptr;
    QRadioButton* m_optText = nullptr;
    QRadioButton* m_optMedia = nullptr;
    QRadioButton* m_optUrl = nullptr;
    QLineEdit* m_url = nullptr;
    QPushButton* m_preview = nullptr;
    platform::ui::RichTextBox* m_text = nullptr;
    platform::ui::TreeView* m_tree = nullptr;
    platform::ui::ImageList* m_images = nullptr;
    VTSVL_MEDIA* m_media = nullptr;
    QWidget* m_mediaPane = nullptr;
    BrowserPane* m_browser = nullptr;
    bool m_optionsOn = true;
};

// The host's sequence for the "editFeedback" command: load, prepare from the grid's
// current question, show modally over the owner.
void ShowFeedbackDialog(platform::GridModel& grid, QWidget* owner);
