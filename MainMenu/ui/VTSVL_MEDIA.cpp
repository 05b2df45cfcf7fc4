/*
 * Previews one media item, keeps the media branch of a tree view in step with the database, and
 * imports files. A clicked node goes through previewNode to loadData, which gets a file from
 * modCache and picks a viewer by media type. Folder and item operations change the database
 * through MediaModel first and touch the tree only afterwards. Nodes are matched by key: "x" and a
 * number for an item, "m" and a number for a folder, "Media" for the top of the branch; the tag
 * tells what kind a node is. The tree is found through the parent widgets and may be absent.
 */
#include "MainMenu/ui/VTSVL_MEDIA.h"

#include "MainMenu/CSession.h"
#include "MainMenu/MediaModel.h"
#include "MainMenu/Module1.h"
#include "MainMenu/ui/VTSVL_TREEVIEW.h"
#include "MainMenu/ui/frmTreeview.h"
#include "common/HTMLHelp.h"
#include "common/VLDatabase.h"
#include "common/VLTaker.h"
#include "common/modCache.h"
#include "common/modErrors.h"
#include "platform/Prompt.h"
#include "platform/VB.h"
#include "platform/VLError.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Controls.h"
#include "platform/ui/TreeView.h"

#include <QApplication>
#include <QAudioOutput>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMediaPlayer>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVideoWidget>

using platform::ui::Node;
using platform::ui::TreeView;
namespace MM = MediaModel;

namespace {

constexpr int32_t kMedia = 2;

// Shows text and HTML as they are: nothing it names is fetched, local or remote.
class InertBrowser : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;
    QVariant loadResource(int, const QUrl&) override { return QVariant(); }
};

// Goes by the last extension alone, in any letter case: "Notes.HTML" counts as text, "a.txt.zip"
// does not. A name without an extension is not text either.
bool isTextFile(const QString& fileName)
{
    const QString ext = QFileInfo(fileName).suffix().toLower();
    return ext == u"txt" || ext == u"htm" || ext == u"html" || ext == u"csv" || ext == u"xml";
}

// The data folder is the open database's, also when the session was opened by settings alone.
modCache::CacheSession cacheSession()
{
    // The fallback folder is put into this local value only, so callers should take a fresh one
    // for each cache call, as they do here.
    modCache::CacheSession s = modCache::CacheSession::of(*Session().common());
    if (s.dataFolder.isEmpty())
        s.dataFolder = Session().vldb()->dataPath();
    return s;
}

// Builds one line of caption and value and returns just the value label, which loadData fills
// later. Both labels belong to the parent, and the object name goes to the value.
QLabel* detail(QWidget* parent, const QString& caption, const QString& name, int top)
{
    auto* c = new QLabel(caption, parent);
    c->move(12, top);
    c->resize(140, 20);
    auto* v = new QLabel(QStringLiteral("..."), parent);
    v->setObjectName(name);
    v->move(156, top);
    v->resize(420, 20);
    return v;
}

} // namespace

// Returns a reference to a function-local static, so an assignment through it changes the launcher
// for all panels in the process.
std::function<bool(const QString&)>& VTSVL_MEDIA::systemViewer()
{
    static std::function<bool(const QString&)> open = [](const QString& file) { return QDesktopServices::openUrl(QUrl::fromLocalFile(file)); };
    return open;
}

VTSVL_MEDIA::VTSVL_MEDIA(QWidget* parent, const QString& name) : QWidget(parent)
{
    setObjectName(name);
    m_title = new QLabel(QStringLiteral("Media"), this);
    m_title->setObjectName(QStringLiteral("lblTitle"));
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(24);
    m_title->setFont(f);
    m_title->adjustSize();
    m_title->move(8, 4);
    const int top = m_title->geometry().bottom() + 8;
    m_desc = detail(this, QStringLiteral("Description:"), QStringLiteral("lblDesc"), top);
    m_hits = detail(this, QStringLiteral("Usage:"), QStringLiteral("lblHitCount"), top + 22);
    m_size = detail(this, QStringLiteral("File Size:"), QStringLiteral("lblSize"), top + 44);
    m_fileName = detail(this, QStringLiteral("Original File Name:"), QStringLiteral("lblFileName"), top + 66);
    m_id = detail(this, QStringLiteral("Internal ID:"), QStringLiteral("lblInternalID"), top + 88);
    // Picture, browser, button and the not-found label share this corner and start hidden. They
    // rely on clearViewers and loadData to keep them from covering each other.
    const int viewTop = top + 120;
    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("Picture1"));
    m_picture->move(12, viewTop);
    m_picture->setVisible(false);
    m_browser = new InertBrowser(this);
    m_browser->setObjectName(QStringLiteral("ieControl"));
    // With both link settings off, a click on a link in shown HTML neither navigates nor starts
    // another program.
    m_browser->setOpenLinks(false);
    m_browser->setOpenExternalLinks(false);
    m_browser->setGeometry(12, viewTop, 560, 320);
    m_browser->setVisible(false);
    m_openExternal = new QPushButton(QStringLiteral("Open with the system viewer"), this);
    m_openExternal->setObjectName(QStringLiteral("cmdOpenExternal"));
    m_openExternal->adjustSize();
    m_openExternal->move(12, viewTop);
    m_openExternal->setVisible(false);
    connect(m_openExternal, &QPushButton::clicked, this, [this] { openExternal(); });
    m_notFound = new QLabel(QStringLiteral("Media Not Found"), this);
    m_notFound->setObjectName(QStringLiteral("lblMediaNotFound1"));
    m_notFound->setStyleSheet(QStringLiteral("color: #ff0000; font-weight: bold;"));
    m_notFound->adjustSize();
    m_notFound->move(12, viewTop);
    m_notFound->setVisible(false);
}

VTSVL_MEDIA::~VTSVL_MEDIA() = default;

// Walks up the widget parents to the nearest tree view. A panel placed elsewhere gets null, and
// the callers then leave out the tree part of their work.
VTSVL_TREEVIEW* VTSVL_MEDIA::tree() const
{
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* t = qobject_cast<VTSVL_TREEVIEW*>(w))
            return t;
    return nullptr;
}

TreeView* VTSVL_MEDIA::tvwDB() const
{
    VTSVL_TREEVIEW* t = tree();
    return t ? t->tvwDB() : nullptr;
}

// Video, player and audio output are made together on the first movie or sound. Other methods test
// m_player alone and then use m_video, so the three must stay either all null or all set.
void VTSVL_MEDIA::ensurePlayer()
{
    if (m_player)
        return;
    m_video = new QVideoWidget(this);
    m_video->setObjectName(QStringLiteral("ActiveMovie1"));
    m_video->setGeometry(m_picture->x(), m_title->y(), 480, 360);
    m_player = new QMediaPlayer(this);
    m_audio = new QAudioOutput(this);
    m_player->setAudioOutput(m_audio);
    m_player->setVideoOutput(m_video);
}

// Returns the viewers to an empty state before another item is shown or the current one is
// deleted. The not-found label is left to loadData.
void VTSVL_MEDIA::clearViewers()
{
    m_picture->setVisible(false);
    m_picture->clear();
    if (m_player) {
        m_player->stop();
        // An empty source makes the player give up the file; stop alone would keep it loaded.
        m_player->setSource(QUrl());
        m_video->setVisible(false);
    }
    m_browser->setVisible(false);
    m_browser->clear();
    m_openExternal->setVisible(false);
    // Without a path openExternal does nothing, so a file from an earlier preview cannot be
    // started later.
    m_externalFile.clear();
}

void VTSVL_MEDIA::hidePanel()
{
    if (m_player)
        m_player->stop();
    m_browser->clear();
}

// Qt also sends this event when a parent widget is hidden, so sound stops in that case as well as
// after the hide call in previewNode.
void VTSVL_MEDIA::hideEvent(QHideEvent* e)
{
    hidePanel();
    QWidget::hideEvent(e);
}

void VTSVL_MEDIA::previewNode(Node* n)
{
    if (!n)
        return;
    const QString tag = n->Tag().toString();
    if (tag == QLatin1String("Top") || tag == QLatin1String("MediaTopic") || tag == QLatin1String("Media")) {
        hide();
        return;
    }
    show();
    // Drops the key's letter: "x42" gives 42. A key without a number gives 0, and nothing is
    // loaded.
    const int id = n->Key().mid(1).toInt();
    if (id > 0)
        loadData(id, int(MM::TypeOfTag(tag)));
}

void VTSVL_MEDIA::setFolderImage(Node* node, bool open)
{
    const QString tag = node->Tag().toString();
    if (tag == QLatin1String("Top") || tag == QLatin1String("MediaTopic"))
        node->setImage(open ? QStringLiteral("openFolder") : QStringLiteral("closedFolder"));
}

QString MediaTagOfType(int32_t type) { return MM::KindOfType(type).tag; }
QString MediaImageOfType(int32_t type) { return MM::KindOfType(type).image; }
int16_t MediaTypeOfTag(const QString& tag) { return MM::TypeOfTag(tag); }

// Works in two stages. A file that the cache cannot deliver ends in the red not-found label
// without a message; once there is a file, errors from the query or the viewer are reported in a
// message box.
void VTSVL_MEDIA::loadData(int mediaId, int mediaType)
{
    platform::Hourglass busy;
    m_notFound->setVisible(false);
    clearViewers();
    VLDatabase& vldb = *Session().vldb();
    QString file;
    try {
        file = modCache::GetMediaFile(vldb, cacheSession(), mediaId, mediaType);
    } catch (const vb::VLError&) {
        file.clear();
    }
    if (file.isEmpty() || !QFileInfo(file).isFile()) {
        m_notFound->setVisible(true);
        // The label shares its corner with the viewers, so it has to come to the front.
        m_notFound->raise();
        clearViewers();
        return;
    }
    QString fileName;
    try {
        RecordsetPtr rs = vldb.Database().RunSQLReturnRS(QStringLiteral("SELECT * FROM media WHERE media_id = %1").arg(mediaId), 3, 1, kMedia);
        if (!rs->Eof()) {
            m_desc->setText(rs->value(QStringLiteral("media_desc")).toString());
            // A null usage count is shown as 0, which keeps the label numeric for
            // deleteCurrentRecord.
            const QVariant uses = rs->value(QStringLiteral("media_hitcount"));
            m_hits->setText(uses.isNull() ? QStringLiteral("0") : uses.toString());
            fileName = rs->value(QStringLiteral("media_filename")).toString();
            m_fileName->setText(fileName);
            m_size->setText(rs->value(QStringLiteral("media_size")).toString() + QStringLiteral(" bytes"));
            m_id->setText(QString::number(mediaId));
        }
        rs->Close();
        // Lets pending paint events run, so the details can appear before a large file is opened.
        QApplication::processEvents();
        // Type 1 is drawn as a picture and 2 to 4 go to the player. Other types are shown as text
        // or offered to the system viewer, depending on the extension of the stored file name.
        switch (mediaType) {
        case 1: {
            QPixmap picture(file);
            // QPixmap reports an unreadable image only by being null, so it is turned into an
            // error that ends up in the message box below.
            if (picture.isNull())
                vb::RaiseRuntime(481);   // invalid picture
            m_picture->setPixmap(picture);
            m_picture->resize(picture.size());
            m_picture->setVisible(true);
            break;
        }
        case 2:
        case 3:
        case 4:
            ensurePlayer();
            m_video->move(m_video->x(), m_title->y());
            // Type 3 plays without a video area.
            m_video->setVisible(mediaType != 3);
            m_player->setSource(QUrl::fromLocalFile(file));
            m_player->play();
            break;
        default: {
            // A copy with the imported file's extension, never executable.
            const QString copy = modCache::GetMediaFileAs(vldb, cacheSession(), mediaId, mediaType, fileName);
            QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
            if (isTextFile(fileName)) {
                QFile f(copy);
                if (!f.open(QIODevice::ReadOnly))
                    vb::RaiseRuntime(53);
                const QString text = QString::fromUtf8(f.readAll());
                // Only these two extensions are rendered as HTML; csv, xml and txt appear as plain
                // text, markup included.
                if (fileName.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive) || fileName.endsWith(QLatin1String(".html"), Qt::CaseInsensitive))
                    m_browser->setHtml(text);
                else
                    m_browser->setPlainText(text);
                m_browser->move(m_browser->x(), m_id->geometry().bottom() + 12);
                m_browser->setVisible(true);
            } else {
                // Nothing is started here: the path waits until the user presses the button and
                // openExternal has asked.
                m_externalFile = copy;
                m_openExternal->setVisible(true);
            }
            break;
        }
        }
    } catch (const vb::VLError& e) {
        // The cached file exists at this point, so the text points to the format rather than to a
        // missing item.
        platform::MsgBox(QStringLiteral("I could not show the media because of an error (%1). Ensure the Media format is correct.\n\nThe text of the error is:  \n")
                             .arg(e.Number())
                         + e.Description(),
                         vb::vbCritical);
    }
}

void VTSVL_MEDIA::openExternal()
{
    if (m_externalFile.isEmpty())
        return;
    // The second button is the default, so pressing Enter at once means No.
    if (platform::MsgBox(QStringLiteral("This file is opened by the program your system uses for it. Open ") + m_fileName->text() + u'?',
                         vb::vbQuestion | vb::vbYesNo | vb::vbDefaultButton2)
        != vb::vbYes)
        return;
    // Takes execute permission away again just before the file is handed over, whatever happened
    // to the copy since the preview.
    QFile::setPermissions(m_externalFile, QFile::ReadOwner | QFile::WriteOwner);
    systemViewer()(m_externalFile);
}

// ---- the library branch -----------------------------------------------------------------------

namespace {
// Adds a parent before its children, as they are attached by its index. A key already in the tree
// is skipped with everything below it, so a second call makes no duplicates but does not fill up
// an existing folder either.
void addNodes(TreeView& t, Node* parent, const QList<MM::Node>& nodes)
{
    for (const MM::Node& n : nodes) {
        if (t.Nodes().Exists(n.key))
            continue;
        // By position: the root of a chooser's tree may have no key.
        Node* made = t.Nodes().Add(parent->Index(), platform::ui::tvwChild, n.key, n.text, n.image.isEmpty() ? QVariant() : QVariant(n.image));
        if (!n.tag.isEmpty())
            made->setTag(n.tag);
        addNodes(t, made, n.children);
    }
}
} // namespace

void VTSVL_MEDIA::addMediaToTree(TreeView* t, int parentIndex, int typeFilter)
{
    if (!t)
        return;
    try {
        Node* parent = t->Nodes().Item(parentIndex);
        // The whole branch is read before the first node is added, so a failing query leaves the
        // tree as it was.
        addNodes(*t, parent, MM::Branch(Session().vldb()->Database(), int16_t(typeFilter)));
    } catch (const vb::VLError& e) {
        modErrors::ShowAppError(e);
    }
}

void VTSVL_MEDIA::appendMediaToTree(TreeView* t, int mediaId, const QString& description, int mediaType, int parentIndex)
{
    if (!t)
        return;
    const QString key = QStringLiteral("x%1").arg(mediaId);
    // Keys must be unique in a tree; an item that is already there stays where it is, with its old
    // text.
    if (t->Nodes().Exists(key))
        return;
    const MM::Kind k = MM::KindOfType(mediaType);
    Node* n = t->Nodes().Add(parentIndex, platform::ui::tvwChild, key, description, k.image.isEmpty() ? QVariant() : QVariant(k.image));
    if (!k.tag.isEmpty())
        n->setTag(k.tag);
}

// ---- folders and items ------------------------------------------------------------------------

QString VTSVL_MEDIA::addNewMediaFolder(int32_t parentId)
{
    // An empty result means cancelled or failed. After a name comes back, the caller can read the
    // new folder's id from uc_media_folder_id; after a cancel that still returns the earlier id.
    const QString name = platform::InputBox(QStringLiteral("Enter the name of the new Media Folder:"), QStringLiteral("New Media Folder"));
    if (name.isEmpty())
        return name;
    try {
        m_folderId = MM::AddFolder(Session().vldb()->Database(), parentId, name);
        Session().Log(name, 260, CurrentUser().ID);
    } catch (const vb::VLError& e) {
        modErrors::ShowAppError(e);
        return QString();
    }
    return name;
}

// Returns true when the edit may stand and false when there is no selected node or the database
// refused. An empty text also gives true, but nothing is written.
QVariant VTSVL_MEDIA::editCurrentTreeField(const QString& newText)
{
    if (newText.isEmpty())
        return true;
    TreeView* t = tvwDB();
    Node* n = t ? t->SelectedItem() : nullptr;
    if (!n)
        return false;
    try {
        const int32_t id = int32_t(vb::Val(n->Key().mid(1)));
        if (n->Tag().toString() == QLatin1String("MediaTopic")) {
            MM::RenameFolder(Session().vldb()->Database(), id, newText);
        } else {
            MM::RenameItem(Session().vldb()->Database(), id, newText);
            // The panel shows the description of the selected item, so the label has to follow the
            // new name.
            m_desc->setText(newText);
        }
        return true;
    } catch (const vb::VLError& e) {
        platform::MsgBox(QStringLiteral("An error has occurred (%1). The text of the error is:  \n").arg(e.Number()) + e.Description());
        return false;
    }
}

// Both ids arrive as plain digits, without the key letter. Moving "12" to "5" puts node x12 below
// m5, and target "0" puts it below "Media". The node moves only after MoveItem has returned true;
// if either node is not in this tree, just the database changes.
void VTSVL_MEDIA::moveSelectedImage(const QString& id, const QString& target)
{
    try {
        const int32_t source = int32_t(vb::Val(id)), folder = int32_t(vb::Val(target));
        if (!MM::MoveItem(Session().vldb()->Database(), source, folder))
            return;
        if (TreeView* t = tvwDB()) {
            Node* n = t->Nodes().Find(QStringLiteral("x%1").arg(source));
            Node* p = t->Nodes().Find(folder == 0 ? QStringLiteral("Media") : QStringLiteral("m%1").arg(folder));
            if (n && p)
                n->setParent(p);
        }
    } catch (const vb::VLError&) {
        // a move that cannot be made changes nothing
    }
}

// Asks MayMoveFolder first and leaves both database and tree alone on a refusal. Ids and target 0
// work as in moveSelectedImage, and an error likewise ends the move without a message before the
// node is touched.
void VTSVL_MEDIA::moveSelectedFolder(const QString& id, const QString& target)
{
    try {
        const int32_t source = int32_t(vb::Val(id)), folder = int32_t(vb::Val(target));
        CDAC_ADO& db = Session().vldb()->Database();
        if (!MM::MayMoveFolder(db, source, folder))
            return;
        MM::MoveFolder(db, source, folder);
        if (TreeView* t = tvwDB()) {
            Node* n = t->Nodes().Find(QStringLiteral("m%1").arg(source));
            Node* p = t->Nodes().Find(folder == 0 ? QStringLiteral("Media") : QStringLiteral("m%1").arg(folder));
            if (n && p)
                n->setParent(p);
        }
    } catch (const vb::VLError&) {
    }
}

// Deletes the selected item after a question and passes folders on to deleteCurrentMediaFolder.
// Other nodes, whose tag gives type 0, are refused. True means the record is deleted; the node is
// still in the tree then, and removing it is left to the caller.
bool VTSVL_MEDIA::deleteCurrentRecord()
{
    TreeView* t = tvwDB();
    Node* n = t ? t->SelectedItem() : nullptr;
    if (!n)
        return false;
    const QString tag = n->Tag().toString();
    if (tag == QLatin1String("MediaTopic"))
        return deleteCurrentMediaFolder();
    const int16_t type = MM::TypeOfTag(tag);
    if (type == 0)
        return false;
    bool used = false;
    // The count is read from the usage label, so the selected item must be the one last previewed.
    // The initial "..." is not numeric and counts as 0. The count decides both the question and
    // the help topic.
    const double uses = vb::IsNumeric(m_hits->text()) ? vb::Val(m_hits->text()) : 0;
    used = uses > 0;
    const QString question = used ? QStringLiteral("This media file is being used in some test. Are you sure you want to delete it?")
                                  : QStringLiteral("Are you sure you want to delete this file?");
    if (platform::MsgBox(question, vb::vbYesNo | vb::vbQuestion | vb::vbDefaultButton2 | vb::vbMsgBoxHelpButton, QStringLiteral("Delete Media File"),
                         AppHelp().CHMFile, used ? 9700 : 97)
        != vb::vbYes)
        return false;
    platform::Hourglass busy;
    // Done before the deletion, so that no viewer still plays or shows the item that is about to
    // go.
    clearViewers();
    try {
        MM::DeleteItem(*Session().vldb(), cacheSession(), int32_t(vb::Val(n->Key().mid(1))), type);
    } catch (const vb::VLError& e) {
        modErrors::ShowAppError(e);
        return false;
    }
    return true;
}

bool VTSVL_MEDIA::deleteCurrentMediaFolder()
{
    TreeView* t = tvwDB();
    Node* n = t ? t->SelectedItem() : nullptr;
    if (!n)
        return false;
    if (platform::MsgBox(QStringLiteral("Are you sure you want to delete Media Folder ") + n->Text() + u'?', vb::vbYesNo | vb::vbQuestion) != vb::vbYes)
        return false;
    // Set before the attempt, so uc_media_folder_id names this folder even when the deletion
    // fails.
    m_folderId = int32_t(vb::Val(n->Key().mid(1)));
    try {
        MM::DeleteFolder(Session().vldb()->Database(), m_folderId);
    } catch (const vb::VLError& e) {
        platform::MsgBox(QStringLiteral("An error has occurred (%1). The text of the error is:  \n").arg(e.Number()) + e.Description(), vb::vbCritical);
        return false;
    }
    return true;
}

// ---- import ---------------------------------------------------------------------------------------

bool VTSVL_MEDIA::importOne(const QString& folder, const QString& fileName, Node* target)
{
    // Settles the destination first. A folder node is used itself, and an item node stands for its
    // parent: dropping on x12 below m5 imports into folder 5. No target, or another kind of node,
    // means folder 0 and the "Media" node.
    TreeView* t = tvwDB();
    if (!target && t)
        target = t->Nodes().Find(QStringLiteral("Media"));
    int32_t hier = 0;
    QString parentKey = QStringLiteral("Media");
    if (target) {
        const QString tag = target->Tag().toString();
        if (tag == QLatin1String("MediaTopic")) {
            hier = int32_t(vb::Val(target->Key().mid(1)));
            parentKey = target->Key();
        } else if (MM::TypeOfTag(tag) != 0 && target->Parent()) {
            parentKey = target->Parent()->Key();
            hier = parentKey == QLatin1String("Media") ? 0 : int32_t(vb::Val(parentKey.mid(1)));
        }
    }
    // The callback runs when the import meets a name that already exists; its answer decides
    // whether that file is replaced.
    const MM::Imported r = MM::ImportFile(*Session().vldb(), cacheSession(), folder, fileName, hier, Session().genericTopicID, [](const QString& name) {
        return platform::MsgBox(QStringLiteral("A file with name ") + name + QStringLiteral(" already exists. Do you want to replace it ?"), vb::vbYesNo,
                                QStringLiteral("Replace Media File"))
               == vb::vbYes;
    });
    // A node is made only for a newly added item. An import that succeeds without adding one still
    // returns true, as does one with no tree to show it in.
    if (r.ok && r.added && t) {
        if (Node* parent = t->Nodes().Find(parentKey)) {
            Node* n = t->Nodes().Add(parentKey, platform::ui::tvwChild, QStringLiteral("x%1").arg(r.mediaId), r.description, r.kind.image);
            n->setTag(r.kind.tag);
            parent->setExpanded(true);
        }
    }
    return r.ok;
}

// Stays silent at 0 and otherwise fits the grammar to the number: "1 file was", "3 files were".
void VTSVL_MEDIA::reportFailures(int failures)
{
    if (failures > 0)
        platform::MsgBox((failures == 1 ? QStringLiteral("1 file was") : QString::number(failures) + QStringLiteral(" files were"))
                         + QStringLiteral(" not imported because of an incorrect file extension"));
}

void VTSVL_MEDIA::importMediaFile(const QString& files)
{
    platform::Hourglass busy;
    QString folder;
    QStringList names;
    // Without a zero character this is one path: "/a/b.mp3" gives folder "/a/" and name "b.mp3".
    // Otherwise the first part is the folder and the rest are names; empty parts, such as one
    // after a closing zero, are dropped.
    if (!files.contains(QChar(0))) {
        const int slash = int(files.lastIndexOf(u'/'));
        folder = files.left(slash + 1);
        names << files.mid(slash + 1);
    } else {
        names = files.split(QChar(0), Qt::SkipEmptyParts);
        folder = names.isEmpty() ? QString() : names.takeFirst();
    }
    TreeView* t = tvwDB();
    int failures = 0;
    try {
        // A refused file is counted and the loop goes on, but an error ends it: later files are
        // not tried, and the failures so far are still reported.
        for (const QString& name : names)
            if (!importOne(folder, name, t ? t->SelectedItem() : nullptr))
                ++failures;
    } catch (const vb::VLError& e) {
        modErrors::ShowAppError(e);
    }
    reportFailures(failures);
    if (t && t->SelectedItem()) {
        // Replays the click on the selected node, so that the panel reflects what was just
        // imported.
        if (VTSVL_TREEVIEW* tc = tree())
            tc->tvwDB_NodeClick(t->SelectedItem());
        t->SelectedItem()->EnsureVisible();
        if (t->isVisible())
            t->setFocus();
    }
}

// Takes full paths, each split into folder and name, and imports them below the highlighted node,
// or below "Media" when there is none. The progress bar belongs to the main window and is skipped
// when that does not exist.
void VTSVL_MEDIA::ucOLEDragDropB(const platform::ui::DataObject& data)
{
    platform::Hourglass busy;
    TreeView* t = tvwDB();
    frmTreeview* main = frmTreeview::current();
    QProgressBar* bar = main ? main->ProgressBar1 : nullptr;
    if (bar && !data.files.isEmpty())
        bar->setVisible(true);
    int failures = 0;
    try {
        for (int i = 0; i < data.files.size(); ++i) {
            // Counts the file about to be imported as done: three files show 33, 66 and 100.
            if (bar)
                bar->setValue(int(double(i + 1) / data.files.size() * 100));
            const QString& path = data.files.at(i);
            const int slash = int(path.lastIndexOf(u'/'));
            if (!importOne(path.left(slash + 1), path.mid(slash + 1), t ? t->DropHighlight() : nullptr))
                ++failures;
        }
    } catch (const vb::VLError&) {
        // a failing drop ends quietly
    }
    // Placed after the catch, so the bar disappears after an error too.
    if (bar)
        bar->setVisible(false);
    reportFailures(failures);
}
