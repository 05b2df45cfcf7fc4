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

class VTSVL_MEDIA : public QWidget, public VeltoraPanel, public WindowMakers::MediaTreePanel {
    Q_OBJECT
public:
    explicit VTSVL_MEDIA(QWidget* parent = nullptr);
    ~VTSVL_MEDIA() override;

    QLabel* lblTitle = nullptr;
    QLabel* lblDesc = nullptr;
    QLabel* lblHitCount = nullptr;
    QLabel* lblSize = nullptr;
    QLabel* lblFileName = nullptr;
    QLabel* lblInternalID = nullptr;
    QLabel* Picture1 = nullptr;
    QVideoWidget* ActiveMovie1 = nullptr;   // made for the first movie or sound
    QTextBrowser* ieControl = nullptr;
    QPushButton* cmdOpenExternal = nullptr;   // other media: the system viewer, after a question
    QLabel* lblMediaNotFound1 = nullptr;

    Q_INVOKABLE void loadData(int mediaId, int mediaType);
    Q_INVOKABLE void addMediaToTree(platform::ui::TreeView* tree, int parentIndex, int typeFilter = 0);
    Q_INVOKABLE void appendMediaToTree(platform::ui::TreeView* tree, int mediaId, const QString& description, int mediaType, int parentIndex);
    Q_INVOKABLE bool deleteCurrentMediaFolder();
    // A file-dialog result: one path, or a folder and names separated by character 0.
    Q_INVOKABLE void importMediaFile(const QString& files);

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

    int32_t m_folderId = 0;
    QMediaPlayer* m_player = nullptr;
    QAudioOutput* m_audio = nullptr;
    QString m_externalFile;
};
