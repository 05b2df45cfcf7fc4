#include "MainMenu/ui/VTSVL_MEDIA.h"

#include "MainMenu/CSession.h"
#include "MainMenu/ui/MediaPanes.h"
#include "common/CDAC_ADO.h"
#include "common/VLDatabase.h"
#include "common/modCache.h"
#include "platform/Prompt.h"
#include "platform/db/Recordset.h"
#include "platform/ui/TreeView.h"

#include <QApplication>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

using namespace platform::ui;

QString MediaTagOfType(int32_t type)
{
    switch (type) {
    case 1: return QStringLiteral("PWX");
    case 2: return QStringLiteral("MWX");
    case 3: return QStringLiteral("SWX");
    case 5: return QStringLiteral("ZWX");
    default: return QString();
    }
}

QString MediaImageOfType(int32_t type)
{
    switch (type) {
    case 1: return QStringLiteral("picture");
    case 2: return QStringLiteral("video");
    case 3: return QStringLiteral("sound");
    case 5: return QStringLiteral("misc_media");
    default: return QString();
    }
}

int16_t MediaTypeOfTag(const QString& tag)
{
    for (int16_t t : {1, 2, 3, 5})
        if (tag == MediaTagOfType(t))
            return t;
    return 0;
}

VTSVL_MEDIA::VTSVL_MEDIA(QWidget* parent, const QString& name) : QWidget(parent)
{
    setObjectName(name);
    auto* title = new QLabel(QStringLiteral("Media"), this);
    title->setObjectName(QStringLiteral("panelTitle"));
    QFont f = title->font();
    f.setPointSize(14);
    f.setBold(true);
    title->setFont(f);
    auto* frame = new QGroupBox(this);
    auto* form = new QFormLayout(frame);
    auto label = [&](const char* objectName, const char* caption) {
        auto* l = new QLabel(QStringLiteral("..."), frame);
        l->setObjectName(QString::fromLatin1(objectName));
        form->addRow(QString::fromLatin1(caption), l);
        return l;
    };
    m_desc = label("lblDesc", "Description:");
    m_hits = label("lblHitCount", "Usage:");
    m_size = label("lblSize", "File Size:");
    m_fileName = label("lblFileName", "Original File Name:");
    m_id = label("lblInternalID", "Internal ID:");
    m_notFound = new QLabel(QStringLiteral("Media Not Found"), this);
    m_notFound->setObjectName(QStringLiteral("lblMediaNotFound1"));
    m_notFound->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    m_notFound->hide();
    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("Picture1"));
    m_picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_picture->hide();
    m_player = new MediaPlayerPane(this);
    m_player->hide();
    m_browser = new BrowserPane(this);
    m_browser->hide();
    auto* l = new QVBoxLayout(this);
    l->addWidget(title);
    l->addWidget(frame);
    l->addWidget(m_notFound);
    l->addWidget(m_picture, 1);
    l->addWidget(m_player, 1);
    l->addWidget(m_browser, 1);
}

QWidget* VTSVL_MEDIA::Picture1() const { return m_picture; }

void VTSVL_MEDIA::clearViewers()
{
    m_picture->hide();
    m_picture->clear();
    m_player->setFileName(QString());
    m_player->hide();
    m_browser->hide();
    m_browser->Navigate(QStringLiteral("about:blank"));
}

void VTSVL_MEDIA::hidePanel()
{
    m_player->setFileName(QString());
    m_browser->Navigate(QStringLiteral("about:blank"));
}

void VTSVL_MEDIA::hideEvent(QHideEvent* e)
{
    hidePanel();
    QWidget::hideEvent(e);
}

void VTSVL_MEDIA::loadData(int32_t& mediaId, int16_t mediaType)
{
    platform::Hourglass busy;
    m_notFound->hide();
    clearViewers();
    VLDatabase& vldb = *Session().vldb();
    const modCache::CacheSession cache = modCache::CacheSession::of(*Session().common());
    const QString file = modCache::GetMediaFile(vldb, cache, mediaId, mediaType);
    if (file.isEmpty() || !QFileInfo::exists(file)) {
        m_notFound->show();
        clearViewers();
        return;
    }
    QString storedName;
    auto rs = vldb.Database().RunSQLReturnRS(QStringLiteral("SELECT * FROM media WHERE media_id = %1").arg(mediaId), 0, 1, 2);
    if (!rs->Eof()) {
        m_desc->setText(rs->value(QStringLiteral("media_desc")).toString());
        m_hits->setText(rs->value(QStringLiteral("media_hitcount")).toString());
        storedName = rs->value(QStringLiteral("media_filename")).toString();
        m_fileName->setText(storedName);
        m_size->setText(rs->value(QStringLiteral("media_size")).toString() + QStringLiteral(" bytes"));
        m_id->setText(QString::number(mediaId));
    }
    rs->Close();
    QApplication::processEvents();
    switch (mediaType) {
    case 1: {
        QPixmap pm(file);
        if (pm.isNull()) {
            platform::MsgBox(QStringLiteral("I could not show the media because of an error (481). Ensure the Media format is "
                                            "correct.\n\nThe text of the error is:  \nInvalid picture"),
                             vb::vbCritical);
            return;
        }
        m_picture->setPixmap(pm);
        m_picture->show();
        break;
    }
    case 2:
    case 3:
    case 4:
        m_player->show();
        m_player->setFileName(file);
        break;
    case 5:
        m_browser->Navigate(modCache::GetMediaFileAs(vldb, cache, mediaId, mediaType, storedName));
        m_browser->show();
        break;
    default: break;
    }
}

void VTSVL_MEDIA::addFolder(TreeView& tree, Node* parent, int32_t folder, int16_t typeFilter)
{
    VLDatabase& vldb = *Session().vldb();
    CDAC_ADO& db = vldb.Database();
    QList<QPair<int32_t, QString>> folders;
    auto f = db.RunSQLReturnRS(
        QStringLiteral("select hier_id, hier_name from media_hier where parent_id = %1 order by hier_name").arg(folder), 0, 1, 1);
    for (; !f->Eof(); f->MoveNext())
        folders.append({f->value(0).toInt(), f->value(1).toString()});
    f->Close();
    NodeCollection& nodes = tree.Nodes();
    for (const auto& [id, name] : folders) {
        const QString key = QStringLiteral("m%1").arg(id);
        if (nodes.Exists(key))
            continue;
        Node* n = nodes.Add(QVariant::fromValue(parent), tvwChild, key, name, QStringLiteral("closedFolder"));
        n->setTag(QStringLiteral("MediaTopic"));
        addFolder(tree, n, id, typeFilter);
    }
    QString sql = QStringLiteral("SELECT * FROM media where hier_id = %1").arg(folder);
    if (typeFilter > 0)
        sql += QStringLiteral(" and media_type = %1").arg(typeFilter);
    sql += QStringLiteral(" order by media_desc");
    auto m = db.RunSQLReturnRS(sql, 0, 1, 2);
    for (; !m->Eof(); m->MoveNext()) {
        const int32_t id = m->value(QStringLiteral("media_id")).toInt();
        const int32_t type = m->value(QStringLiteral("media_type")).toInt();
        const QString key = QStringLiteral("x%1").arg(id);
        if (nodes.Exists(key))
            continue;
        const QString image = MediaImageOfType(type);
        Node* n = nodes.Add(QVariant::fromValue(parent), tvwChild, key, m->value(QStringLiteral("media_desc")).toString(),
                            image.isEmpty() ? QVariant() : QVariant(image));
        if (!image.isEmpty())
            n->setTag(MediaTagOfType(type));
    }
    m->Close();
}

void VTSVL_MEDIA::addMediaToTree(TreeView& tree, int32_t parentIndex, int16_t typeFilter)
{
    Node* parent = tree.Nodes().Item(parentIndex);
    addFolder(tree, parent, 0, typeFilter);
}

void VTSVL_MEDIA::previewNode(Node* n)
{
    if (!n)
        return;
    const QString tag = n->Tag().toString();
    if (tag == QLatin1String("Top") || tag == QLatin1String("MediaTopic")) {
        hide();
        return;
    }
    show();
    int32_t id = n->Key().mid(1).toInt();
    if (id > 0)
        loadData(id, MediaTypeOfTag(tag));
}

void VTSVL_MEDIA::setFolderImage(Node* node, bool open)
{
    const QString tag = node->Tag().toString();
    if (tag == QLatin1String("Top") || tag == QLatin1String("MediaTopic"))
        node->setImage(open ? QStringLiteral("openFolder") : QStringLiteral("closedFolder"));
}
