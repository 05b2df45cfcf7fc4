#pragma once
// The media panel: the preview of one library item with its details, and the
// library branch of any tree view (folders first, then items, each by name).
#include <QWidget>
#include <cstdint>

class BrowserPane;
class MediaPlayerPane;
class QLabel;
namespace platform::ui {
class Node;
class TreeView;
}

class VTSVL_MEDIA : public QWidget {
    Q_OBJECT
public:
    explicit VTSVL_MEDIA(QWidget* parent = nullptr, const QString& name = QStringLiteral("ucMedia"));

    // Previews the item (types 1 picture, 2 movie, 3 sound, 5 other).
    void loadData(int32_t& mediaId, int16_t mediaType);
    // Adds every media folder and item under the node of the given index (1-based);
    // a type filter above 0 lists only items of that type (folders always).
    void addMediaToTree(platform::ui::TreeView& tree, int32_t parentIndex, int16_t typeFilter = 0);
    // A click on a node of a library tree: the panel hides for the root or a folder
    // and shows and previews a media item.
    void previewNode(platform::ui::Node* node);
    // Open and closed folder pictures of the root and the folders of a library tree.
    static void setFolderImage(platform::ui::Node* node, bool open);
    // Stops the player and blanks the browser.
    void hidePanel();

    QLabel* lblDesc() const { return m_desc; }
    QLabel* lblMediaNotFound1() const { return m_notFound; }
    QWidget* Picture1() const;

protected:
    void hideEvent(QHideEvent* e) override;

private:
    void clearViewers();
    void addFolder(platform::ui::TreeView& tree, platform::ui::Node* parent, int32_t folder, int16_t typeFilter);

    QLabel* m_desc = nullptr;
    QLabel* m_hits = nullptr;
    QLabel* m_size = nullptr;
    QLabel* m_fileName = nullptr;
    QLabel* m_id = nullptr;
    QLabel* m_picture = nullptr;
    QLabel* m_notFound = nullptr;
    MediaPlayerPane* m_player = nullptr;
    BrowserPane* m_browser = nullptr;
};

// The tag and image of a media item node by type, and the type of a tag (0 for others).
QString MediaTagOfType(int32_t type);
QString MediaImageOfType(int32_t type);
int16_t MediaTypeOfTag(const QString& tag);
