#pragma once
// The media panel: one media item previewed with its details, the library branch of
// a tree view, the media folder and item operations the tree asks for, and the
// import of files chosen or dropped.
#include "MainMenu/ui/VeltoraPanel.h"
#include "MainMenu/ui/WindowMakers.h"

#include <QString>
#include <QWidget>
#include <cstdint>

class QLabel;
class QMediaPlayer;
class QPushButton;
class QTextBrowser;
class QVideoWidget;
class QAudioOutput;
class VTSVL_TREEVIEW;

namespace platform::ui {
class TreeView;
class Node;
struct DataObject;
} // namespace platform::ui

// The tag and image of a media item node by type, and the type of a tag (0 for others).
QString MediaTagOfType(int32_t type);
QString MediaImageOfType(int32_t type);
int16_t MediaTypeOfTag(const QString& tag);

class VTSVL_MEDIA : public QWidget, public VeltoraPanel, public WindowMakers::MediaTreePanel, public WindowMakers::MediaNodePanel {
    Q_OBJECT
public:
    explicit VTSVL_MEDIA(QWidget* parent = nullptr, const QString& name = QStringLiteral("ucMedia"));
    ~VTSVL_MEDIA() override;

    // Controls, by their design names.
    QLabel* lblTitle() const { return m_title; }
    QLabel* lblDesc() const { return m_desc; }
    QLabel* lblHitCount() const { return m_hits; }
    QLabel* lblSize() const { return m_size; }
    QLabel* lblFileName() const { return m_fileName; }
    QLabel* lblInternalID() const { return m_id; }
    QLabel* Picture1() const { return m_picture; }
    QVideoWidget* ActiveMovie1() const { return m_video; }   // made for the first movie or sound
    QTextBrowser* ieControl() const { return m_browser; }
    QPushButton* cmdOpenExternal() const { return m_openExternal; }   // other media: the system viewer, after a question
    QLabel* lblMediaNotFound1() const { return m_notFound; }

    void loadData(int mediaId, int mediaType) override;
    void loadData(int32_t& mediaId, int16_t mediaType) { loadData(int(mediaId), int(mediaType)); }
    void addMediaToTree(platform::ui::TreeView* tree, int parentIndex, int typeFilter = 0) override;
    void addMediaToTree(platform::ui::TreeView& tree, int32_t parentIndex, int16_t typeFilter = 0) { addMediaToTree(&tree, int(parentIndex), int(typeFilter)); }
    // A click on a node of a library tree: the panel hides for the root or a folder
    // and shows and previews a media item.
    void previewNode(platform::ui::Node* node);
    // Open and closed folder pictures of the root and the folders of a library tree.
    static void setFolderImage(platform::ui::Node* node, bool open);
    // Stops the player and blanks the browser.
    void hidePanel();
    void appendMediaToTree(platform::ui::TreeView* tree, int mediaId, const QString& description, int mediaType, int parentIndex) override;
    Q_INVOKABLE bool deleteCurrentMediaFolder();
    // A file-dialog result: one path, or a folder and names separated by character 0.
    void importMediaFile(const QString& files) override;

    // MediaTreePanel
    QString addNewMediaFolder(int32_t parentId) override;
    int32_t uc_media_folder_id() const override { return m_folderId; }
    void moveSelectedFolder(const QString& id, const QString& target) override;
    void moveSelectedImage(const QString& id, const QString& target) override;
    void ucOLEDragDropB(const platform::ui::DataObject& data) override;

    // VeltoraPanel
    void printReport(int) override {}
    void keyPress(const QVariant&) override {}
    void sort(int) override {}
    void setSelectGrid() override {}
    void setSortGrid() override {}
    bool deleteCurrentRecord() override;
    QVariant editCurrentTreeField(const QString& newText) override;

    // The file the preview of other media would hand to the system viewer.
    QString externalFile() const { return m_externalFile; }
    // How the system viewer is started (tests replace it).
    static std::function<bool(const QString& file)>& systemViewer();

protected:
    void hideEvent(QHideEvent* e) override;

private:
    VTSVL_TREEVIEW* tree() const;
    platform::ui::TreeView* tvwDB() const;
    void clearViewers();
    void ensurePlayer();
    // Imports one file below the target node; false counts as a failure.
    bool importOne(const QString& folder, const QString& fileName, platform::ui::Node* target);
    void reportFailures(int failures);
    void openExternal();

    QLabel* m_title = nullptr;
    QLabel* m_desc = nullptr;
    QLabel* m_hits = nullptr;
    QLabel* m_size = nullptr;
    QLabel* m_fileName = nullptr;
    QLabel* m_id = nullptr;
    QLabel* m_picture = nullptr;
    QVideoWidget* m_video = nullptr;
    QTextBrowser* m_browser = nullptr;
    QPushButton* m_openExternal = nullptr;
    QLabel* m_notFound = nullptr;
    int32_t m_folderId = 0;
    QMediaPlayer* m_player = nullptr;
    QAudioOutput* m_audio = nullptr;
    QString m_externalFile;
};
