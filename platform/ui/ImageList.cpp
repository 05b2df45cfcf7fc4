#include "platform/ui/ImageList.h"
#include "platform/ui/Controls.h"

#include <QVariant>

namespace platform::ui {

ImageList::ImageList(QObject* parent, const QString& name) : QObject(parent) { setObjectName(name); }

const ListImage& ImageList::Add(int index, const QString& key, const QPixmap& picture)
{
    if (!key.isEmpty() && Exists(key))
        RaiseControlError(errKeyNotUnique, QStringLiteral("ImageList"));
    CheckAddPosition(index, Count(), QStringLiteral("ImageList"));
    ListImage img;
    img.Key = key;
    img.Picture = picture;
    const int at = index == 0 ? Count() : index - 1;
    m_images.insert(at, img);
    renumber();
    m_icons.clear();   // positions have moved
    return m_images[at];
}

const ListImage& ImageList::Item(int index) const
{
    CheckPosition(index, Count(), QStringLiteral("ImageList"));
    return m_images[index - 1];
}

const ListImage& ImageList::Item(const QString& key) const
{
    for (const ListImage& img : m_images)
        if (img.Key == key)
            return img;
    RaiseControlError(errElementNotFound, QStringLiteral("ImageList"));
}

bool ImageList::Exists(const QString& key) const
{
    for (const ListImage& img : m_images)
        if (img.Key == key)
            return true;
    return false;
}

void ImageList::Remove(int index)
{
    Item(index);
    m_images.removeAt(index - 1);
    renumber();
    m_icons.clear();
}

QPixmap ImageList::PictureOf(const QVariant& image) const
{
    if (!image.isValid() || image.isNull())
        return {};
    if (image.typeId() == QMetaType::QString) {
        const QString key = image.toString();
        if (key.isEmpty())
            return {};
        bool numeric = false;
        const int n = key.toInt(&numeric);
        return numeric ? Item(n).Picture : Item(key).Picture;
    }
    const int n = image.toInt();
    return n == 0 ? QPixmap() : Item(n).Picture;
}

QIcon ImageList::IconOf(const QVariant& image) const
{
    if (!image.isValid() || image.isNull())
        return {};
    const QString id = image.toString();
    if (id.isEmpty() || id == QLatin1String("0"))
        return {};
    const auto it = m_icons.constFind(id);
    if (it != m_icons.constEnd())
        return *it;
    const QIcon icon(PictureOf(image));   // a missing image raises, and nothing is kept
    m_icons.insert(id, icon);
    return icon;
}

void ImageList::renumber()
{
    for (int i = 0; i < m_images.size(); ++i)
        m_images[i].Index = i + 1;
}

} // namespace platform::ui
