#pragma once
// The editor's floating media window ("Media"): the current question's picture,
// movie, sound or other file, the choice of another library item, the media
// options and the answer areas of a "Point and Click" question drawn on the
// picture. It works on QuestionBuffer only; the editor stores that into the row.
#include <QRegion>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QGroupBox;
class VTSVL_MEDIA;
class VTSVL_VLModel;
class BrowserPane;
class MediaPlayerPane;
namespace platform::ui {
class CommandBar;
class ImageList;
class Node;
class TreeView;
} // namespace platform::ui

class frmMediaPicture;

class frmMedia : public QWidget {
public:
    explicit frmMedia(VTSVL_VLModel& model, QWidget* owner = nullptr);
    ~frmMedia() override;

    // Prepares the window for a question: its media, options and (for a "Point and
    // Click" question) its areas from QuestionBuffer.
    void loadData(int32_t mediaId, bool pointAndClick, const QString& options);
    // Shows one media item, or the state without media for id 0.
    void loadMedia(int32_t mediaId);
    // The dotted, inverted selection box (twips).
    void DrawLine(float x1, float y1, float x2, float y2);

    // The toolbar's tools by name ("newMedia", "removeMedia", "Arrow", "Circle",
    // "Rectangle", "Remove") and the buttons, as a click runs them.
    void toolClick(const QString& tool);
    bool toolEnabled(const QString& tool) const;
    void btnImport_Click();
    void btnCancel_Click();

    // Mouse on the picture (twips, Button 1 left).
    void Picture1_MouseDown(int button, float x, float y);
    void Picture1_MouseMove(int button, float x, float y);
    void Picture1_MouseUp(int button, float x, float y);

    // The options text of the option boxes as they stand.
    QString mediaOptionsText() const;

    int16_t selectedArea = 0;
    int16_t dragMode = -1;
    int32_t shownMediaId = 0;
    bool isPointAndClick = false;
    std::array<QRegion, 10> areaRegions;
    std::array<QChar, 10> areaShapes {};

    // Twips per pixel of the screen, horizontal and vertical.
    static double twipsPerPixelX();
    static double twipsPerPixelY();

protected:
    void changeEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    friend class frmMediaPicture;
    void buildAreaRegions();
    QString areaCornersText(int area) const;
    void updateAreaSelection();
    void resetSelection();
    void paintAreas(class QPainter& p);
    void showOptions(const QString& options);
    void hideChooser();
    void hideViewers();
    void sizeInner(int widthTwips, int heightTwips);
    void TreeView1_NodeClick();
    void setFolderImage(platform::ui::Node* node, bool open);

    VTSVL_VLModel& m_model;
    platform::ui::CommandBar* m_bar = nullptr;
    frmMediaPicture* m_picture = nullptr;
    platform::ui::TreeView* m_tree = nullptr;
    platform::ui::ImageList* m_images = nullptr;
    VTSVL_MEDIA* m_media = nullptr;
    QGroupBox* m_opts = nullptr;
    QCheckBox* m_launch = nullptr;
    QLineEdit* m_seconds = nullptr;
    QCheckBox* m_views = nullptr;
    QLineEdit* m_viewCount = nullptr;
    QPushButton* m_import = nullptr;
    QPushButton* m_cancel = nullptr;
    QLabel* m_noMedia = nullptr;
    QLabel* m_notAval1 = nullptr;
    QLabel* m_notAval2 = nullptr;
    MediaPlayerPane* m_player = nullptr;
    BrowserPane* m_browser = nullptr;
    std::array<QRegion, 2> m_handles;
    QPoint m_grabPoint {-1, -1};                 // twips
    QRect m_selectionBox, m_grabBox;             // twips; left -100 when none
    int m_rememberedLeft = 0, m_rememberedTop = 0;
};
