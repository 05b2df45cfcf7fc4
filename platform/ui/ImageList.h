#pragma once
// The image list: pictures by 1-based position and by key, for the tree, list
// view, toolbar and command bar. Conventions: see Controls.h.
#include <QHash>
#include <QIcon>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QString>

namespace platform::ui {

struct ListImage {
    int Index = 0;        // 1-based
    QString Key;
    QPixmap Picture;
    QIcon ExtractIcon() const { return QIcon(Picture); }
};

class ImageList : public QObject {
    Q_OBJECT
public:
    explicit ImageList(QObject* parent = nullptr, const QString& name = QString());

    int ImageWidth() const { return m_width; }
    void setImageWidth(int pixels) { m_width = pixels; }
    int ImageHeight() const { return m_height; }
    void setImageHeight(int pixels) { m_height = pixels; }

    // ListImages.Add: at a 1-based position (0 appends), with an optional unique key.
    // A duplicate key raises 35602.
    const ListImage& Add(int index, const QString& key, const QPixmap& picture);
    const ListImage& Add(const QString& key, const QPixmap& picture) { return Add(0, key, picture); }
    int Count() const { return int(m_images.size()); }
    // By 1-based position or by key; a missing one raises 35601 (a bad position 35600).
    const ListImage& Item(int index) const;
    const ListImage& Item(const QString& key) const;
    bool Exists(const QString& key) const;
    void Remove(int index);
    void Clear()
    {
        m_images.clear();
        m_icons.clear();
    }
    // The picture for an image given as a position or a key (0 or empty: none).
    QPixmap PictureOf(const QVariant& image) const;
    // The same as an icon, made once per image (thousands of tree nodes share a few).
    QIcon IconOf(const QVariant& image) const;

private:
    void renumber();
    QList<ListImage> m_images;
    mutable QHash<QString, QIcon> m_icons;
    int m_width = 16, m_height = 16;
};

} // namespace platform::ui
