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
class ImageList;
class Node;
class Toolbar;
class TreeView;
} // namespace platform::ui

class frmMediaPicture;

class frmMedia : public QWidget {
    Q_OBJECT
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

    // The controls, by the names the window gives them.
    QWidget* Picture1() const;
    platform::ui::TreeView* TreeView1() const { return m_tree; }
    VTSVL_MEDIA* ucMedia() const { return m_media; }
    MediaPlayerPane* ActiveMovie1() const { return m_player; }
    BrowserPane* ieControl() const { return m_browser; }
    // The selection box and the handles (twips, pixels), for the views and tests.
    QRect selectionBox() const { return m_selectionBox; }
    QRegion handleRegion(int i) const { return m_handles[size_t(i)]; }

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
    void layoutChooser();
    void afterTool();
    void setAreaRegion(int index, const QRect& pixels, QChar shape);
    void openOtherFile();
    void markChanged();

    VTSVL_VLModel& m_model;
    platform::ui::Toolbar* m_bar = nullptr;
    QPushButton* m_openFile = nullptr;            // other media: opened by the desktop after a confirmation
    QString m_otherFile;
    std::array<QRect, 10> m_areaRects;            // pixels: the rectangle each region was made over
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
    class QPainter* m_painter = nullptr;          // while the picture paints
};
