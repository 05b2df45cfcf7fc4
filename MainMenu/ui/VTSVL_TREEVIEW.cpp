#include "MainMenu/ui/VTSVL_TREEVIEW.h"
#include "MainMenu/CSession.h"
#include "MainMenu/TreeModel.h"
#include "MainMenu/TreeRules.h"
#include "MainMenu/UsersModel.h"
#include "MainMenu/ui/Module1Ui.h"
#include "MainMenu/ui/VTSVL_APPHELP.h"
#include "MainMenu/ui/VTSVL_LOCKS.h"
#include "MainMenu/ui/VTSVL_LOGS.h"
#include "MainMenu/ui/VTSVL_SysControl.h"
#include "MainMenu/ui/frmTreeview.h"
#include "platform/Prompt.h"
#include "platform/VLError.h"
#include "platform/db/Recordset.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/VBTimer.h"

#include <QApplication>
#include <QFrame>
#include <QHash>
#include <QMouseEvent>
#include <QPainter>
#include <QSet>

using platform::ui::Node;
using platform::ui::TreeView;
using namespace platform::ui;

namespace {

constexpr int kMinPane = 1000;        // twips left to the tree and to the panels
constexpr int kSplitterPixels = 5;

const QString kPlaceholder = TreeModel::PlaceholderTag();

QString tagOf(const Node* n) { return n ? n->Tag().toString() : QString(); }

bool isFolderTag(const QString& tag)
{
    static const QSet<QString> tags{QStringLiteral("Classes"),     QStringLiteral("QBTopic"), QStringLiteral("MediaTopic"),
                                    QStringLiteral("UserTopic"),   QStringLiteral("Instructors"),
                                    QStringLiteral("Admins"),      QStringLiteral("Takers")};
    return tags.contains(tag);
}

bool isUserBranchTag(const QString& tag)
{
    return tag == QLatin1String("Instructors") || tag == QLatin1String("Admins") || tag == QLatin1String("Takers")
           || tag == QLatin1String("UserTopic");
}

// The splitter bar: the control follows the left button's drags on it.
class SplitterBar : public QFrame {
public:
    SplitterBar(VTSVL_TREEVIEW* owner, QWidget* parent) : QFrame(parent), m_owner(owner)
    {
        setObjectName(QStringLiteral("picSplitter"));
        setCursor(Qt::SplitHCursor);
        setFrameShape(QFrame::NoFrame);
    }

protected:
    void mouseMoveEvent(QMouseEvent* e) override
    {
        m_owner->picSplitter_MouseMove(VBButton(e->buttons()), float(PixelsToTwips(int(e->position().x()))));
    }

private:
    VTSVL_TREEVIEW* m_owner;
};

} // namespace

// A small picture for a key of the image list: a shape and a letter in a colour of its own.
static QPixmap drawImage(const QColor& colour, const QString& letter, int shape)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(colour.darker(160));
    p.setBrush(colour);
    switch (shape) {
    case 0: p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 3, 3); break;   // badge
    case 1:                                                               // folder
        p.drawRect(QRectF(1.5, 4.5, 13, 9));
        p.drawRect(QRectF(1.5, 2.5, 6, 2));
        break;
    case 2: p.drawEllipse(QRectF(1.5, 1.5, 13, 13)); break;               // person
    default: p.drawRect(QRectF(2.5, 1.5, 11, 13)); break;                 // page
    }
    QFont f = p.font();
    f.setPixelSize(9);
    f.setBold(true);
    p.setFont(f);
    p.setPen(colour.lightness() > 140 ? Qt::black : Qt::white);
    p.drawText(QRectF(0, 3, 16, 12), Qt::AlignCenter, letter);
    return pm;
}


VTSVL_TREEVIEW::VTSVL_TREEVIEW(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("VTSVL_TREEVIEW"));
    m_modelStatementsBefore = TreeModel::StatementCount();
    m_images = new ImageList(this, QStringLiteral("ImageList2"));
    buildImages();

    m_tree = new TreeView(this, QStringLiteral("tvwDB"));
    m_tree->setImageList(m_images);
    m_tree->setHideSelection(false);
    // Renaming follows the tree's editing rules, which are not built yet: no label is edited.
    m_tree->setLabelEdit(platform::ui::TreeView::tvwManual);
    m_splitter = new SplitterBar(this, this);
    m_rightPanel = new QFrame(this);
    m_rightPanel->setObjectName(QStringLiteral("frmRightPanel"));
    m_rightPanel->setFrameShape(QFrame::NoFrame);

    m_appHelp = new VTSVL_APPHELP(this, m_rightPanel);
    m_appHelp->setObjectName(QStringLiteral("ucAppHelp"));
    m_appHelp->move(0, 0);
    m_appHelp->hide();
    // The other panels join the frame here, stacked at its origin and hidden
    // (ucMedia, ucQuestionBank, ucTaker, ucTest, ucClasses to come).
    m_logs = new VTSVL_LOGS(m_rightPanel);
    m_locks = new VTSVL_LOCKS(m_rightPanel);
    m_sysControl = new VTSVL_SysControl(m_rightPanel);
    for (QWidget* panel : {static_cast<QWidget*>(m_logs), static_cast<QWidget*>(m_locks), static_cast<QWidget*>(m_sysControl)}) {
        panel->move(0, 0);
        panel->hide();
    }

    m_scrollTimer = new VBTimer(this, QStringLiteral("scrollTimer"), 200, false);
    connect(m_scrollTimer, &VBTimer::Timer, this, &VTSVL_TREEVIEW::scrollTimer_Timer);

    m_tree->setOLEDropMode(1);
    connect(m_tree, &TreeView::OLEStartDrag, this, &VTSVL_TREEVIEW::tvwDB_OLEStartDrag);
    connect(m_tree, &TreeView::OLEDragOver, this,
            [this](const DataObject& d, int& effect, int, int shift, float x, float y, int) { tvwDB_OLEDragOver(d, effect, shift, x, y); });
    connect(m_tree, &TreeView::OLEDragDrop, this,
            [this](const DataObject& d, int&, int, int, float x, float y) { tvwDB_OLEDragDrop(d, x, y); });
    connect(m_tree, &TreeView::OLECompleteDrag, this, [this](int) { m_dragText.clear(); });
    connect(m_tree, &TreeView::MouseMove, this, [this](int button, int, float, float) {
        static const QSet<QString> draggable{QStringLiteral("MediaTopic"), QStringLiteral("UserTopic"), QStringLiteral("User"),
                                             QStringLiteral("PWX"),        QStringLiteral("SWX"),       QStringLiteral("MWX"),
                                             QStringLiteral("ZWX"),        QStringLiteral("QBTopic")};
        if (button == 1 && m_tree->isVisible() && draggable.contains(tagOf(m_tree->SelectedItem())))
            m_tree->OLEDrag();
    });
    connect(m_tree, &TreeView::MouseUp, this, [this](int button, int, float x, float y) {
        m_scrollTimer->setEnabled(false);
        if (button != 2)
            return;
        Node* n = m_tree->HitTest(x, y);
        if (!n)
            return;
        m_tree->setSelectedItem(n);
        const TreeRules::NodeMenu menu = TreeRules::MenuOf(tagOf(n), n->Text());
        if (!menu.band.isEmpty())
            if (frmTreeview* main = frmTreeview::current())
                main->showTreeMenu(menu.band, menu.items);
    });
    connect(m_tree, &TreeView::NodeClick, this, [this](Node* n) { tvwDB_NodeClick(n); });
    connect(m_tree, &TreeView::Expand, this, [this](Node* n) { onExpand(n); });
    connect(m_tree, &TreeView::Collapse, this, [this](Node* n) { onCollapse(n); });
    UserControl_Resize();
}

VTSVL_TREEVIEW::~VTSVL_TREEVIEW() = default;

void VTSVL_TREEVIEW::TerminatePanels()
{
    if (m_sysControl)
        m_sysControl->Terminate();
}

void AddTreeImages(platform::ui::ImageList& list, const QStringList& keys)
{
    struct Img {
        const char* key;
        QColor colour;
        const char* letter;
        int shape;
    };
    const Img images[] = {
        {"media", QColor(0x2e, 0x8b, 0x57), "M", 0},     {"closedTest", QColor(0x41, 0x69, 0xe1), "T", 3},
        {"surveyTest", QColor(0x9a, 0xcd, 0x32), "S", 3}, {"Reports", QColor(0x8b, 0x45, 0x13), "R", 0},
        {"openTestSh", QColor(0xff, 0x8c, 0x00), "T", 3}, {"archive", QColor(0x70, 0x70, 0x70), "A", 1},
        {"openFolder", QColor(0xff, 0xe0, 0x80), "", 1},  {"closedFolder", QColor(0xe8, 0xc0, 0x40), "", 1},
        {"video", QColor(0x80, 0x00, 0x80), "V", 3},      {"picture", QColor(0x00, 0x80, 0x80), "P", 3},
        {"image", QColor(0x20, 0xb2, 0xaa), "I", 3},      {"sound", QColor(0xc7, 0x15, 0x85), "S", 3},
        {"openLock", QColor(0xda, 0xa5, 0x20), "O", 0},   {"closedLock", QColor(0xb8, 0x86, 0x0b), "L", 0},
        {"closedQB", QColor(0x46, 0x82, 0xb4), "Q", 1},   {"openQB", QColor(0x87, 0xce, 0xeb), "Q", 1},
        {"Shared", QColor(0xff, 0xa5, 0x00), "+", 0},     {"Logs", QColor(0x69, 0x69, 0x69), "L", 3},
        {"Users", QColor(0x1e, 0x90, 0xff), "U", 2},      {"Top", QColor(0x00, 0x00, 0x8b), "V", 0},
        {"Instructor", QColor(0x22, 0x8b, 0x22), "I", 2}, {"User", QColor(0x64, 0x95, 0xed), "U", 2},
        {"sysSettings", QColor(0xa0, 0x52, 0x2d), "S", 0}, {"System", QColor(0x2f, 0x4f, 0x4f), "Y", 0},
        {"misc_media", QColor(0xbc, 0x8f, 0x8f), "?", 3}, {"class", QColor(0xdc, 0x14, 0x3c), "C", 0},
        {"AnalysisReports", QColor(0xcd, 0x85, 0x3f), "A", 3}, {"MiscReports", QColor(0xd2, 0x69, 0x1e), "M", 3},
        {"Report", QColor(0xde, 0xb8, 0x87), "R", 3},     {"lt", QColor(0xf0, 0xe6, 0x8c), "<", 0},
        {"Admin", QColor(0xb2, 0x22, 0x22), "A", 2},      {"Survey", QColor(0x9a, 0xcd, 0x32), "S", 3},
        {"smlBook", QColor(0x41, 0x69, 0xe1), "T", 3},
    };
    for (const Img& i : images)
        if (keys.isEmpty() || keys.contains(QLatin1String(i.key)))
            list.Add(QString::fromLatin1(i.key), drawImage(i.colour, QString::fromLatin1(i.letter), i.shape));
}

void VTSVL_TREEVIEW::buildImages()
{
    AddTreeImages(*m_images);
}

QObject* VTSVL_TREEVIEW::GetControl(const QString& ControlName) const
{
    if (ControlName == QLatin1String("tvwDB"))
        return m_tree;
    return panelByName(ControlName);
}

QObject* VTSVL_TREEVIEW::panelByName(const QString& name) const
{
    if (name == QLatin1String("ucAppHelp"))
        return m_appHelp;
    if (name == QLatin1String("ucLogs"))
        return m_logs;
    if (name == QLatin1String("ucLocks"))
        return m_locks;
    if (name == QLatin1String("ucSysControl"))
        return m_sysControl;
    // ucMedia, ucClasses, ucTaker, ucTest and ucQuestionBank are not built yet.
    return nullptr;
}

TreeView* VTSVL_TREEVIEW::tvwDB() const { return m_tree; }
ImageList* VTSVL_TREEVIEW::ImageList2() const { return m_images; }
QWidget* VTSVL_TREEVIEW::frmRightPanel() const { return m_rightPanel; }
QWidget* VTSVL_TREEVIEW::picSplitter() const { return m_splitter; }
VBTimer* VTSVL_TREEVIEW::scrollTimer() const { return m_scrollTimer; }
VTSVL_APPHELP* VTSVL_TREEVIEW::ucAppHelp() const { return m_appHelp; }

// ---- Layout ------------------------------------------------------------------------

void VTSVL_TREEVIEW::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    UserControl_Resize();
}

void VTSVL_TREEVIEW::UserControl_Resize()
{
    const int width = PixelsToTwips(this->width());
    const int height = PixelsToTwips(this->height());
    // Sizes taken before the window is on the screen do not narrow the tree for good.
    if (isVisible() && width - kMinPane > 0 && m_treeWidth > width - kMinPane)
        m_treeWidth = width - kMinPane;
    const int treePx = TwipsToPixels(m_treeWidth);
    const int heightPx = this->height();
    m_tree->setGeometry(0, 0, treePx, heightPx);
    m_splitter->setGeometry(treePx, 0, kSplitterPixels, heightPx);
    const int frameLeft = treePx + kSplitterPixels;
    const int frameWidth = this->width() - frameLeft;
    m_rightPanel->setGeometry(frameLeft, 0, frameWidth > 0 ? frameWidth : m_rightPanel->width(), heightPx);
    Q_UNUSED(height);
    for (QWidget* panel : m_rightPanel->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        panel->setGeometry(0, 0, m_rightPanel->width(), m_rightPanel->height());
}

void VTSVL_TREEVIEW::picSplitter_MouseMove(int Button, float x)
{
    if (Button != 1)
        return;
    const int newWidth = int(PixelsToTwips(m_tree->width()) + x);
    if (newWidth > kMinPane && newWidth < PixelsToTwips(width()) - kMinPane) {
        m_treeWidth = newWidth;
        UserControl_Resize();
    }
}

// ---- Building nodes ----------------------------------------------------------------

uint64_t VTSVL_TREEVIEW::statementCount() const
{
    return m_statements + TreeModel::StatementCount() - m_modelStatementsBefore;
}

VTSVL_TREEVIEW::RecordsetPtr VTSVL_TREEVIEW::query(const QString& sql)
{
    ++m_statements;
    return Session().vldb()->Database().RunSQLReturnRS(sql);
}

Node* VTSVL_TREEVIEW::rootNode() const
{
    return m_tree->topLevelItemCount() ? m_tree->nodeOf(m_tree->topLevelItem(0)) : nullptr;
}

Node* VTSVL_TREEVIEW::addNode(Node* relative, int relationship, const QString& key, const QString& text,
                              const QString& image, const QString& tag)
{
    m_workNode = m_tree->Nodes().Add(QVariant::fromValue(relative), relationship, key, text,
                                     image.isEmpty() ? QVariant() : QVariant(image));
    m_workNode->setTag(tag);
    return m_workNode;
}

QString VTSVL_TREEVIEW::userTypeKey(int32_t userType)
{
    switch (userType) {
    case 1: return QStringLiteral("Admins");
    case 2: return QStringLiteral("Instructors");
    case 3: return QStringLiteral("Takers");
    default: return QString();
    }
}

QString VTSVL_TREEVIEW::userImage(int32_t userType)
{
    switch (userType) {
    case 1: return QStringLiteral("Admin");
    case 2: return QStringLiteral("Instructor");
    default: return QStringLiteral("User");
    }
}

void VTSVL_TREEVIEW::LoadNodes()
{
    Node* root = rootNode();
    if (!root)
        return;
    treeAddClasses();
    addNode(root, tvwChild, QStringLiteral("Reports"), QStringLiteral("Reports"), QStringLiteral("Reports"),
            QStringLiteral("Reports"));
    Node* qb = addNode(root, tvwChild, QStringLiteral("QB"), QStringLiteral("Question Bank"), QStringLiteral("closedQB"),
                       QStringLiteral("QB"));
    Node* media = addNode(root, tvwChild, QStringLiteral("Media"), QStringLiteral("Media"), QStringLiteral("media"),
                          QStringLiteral("Media"));
    // The media panel adds its folders and items itself (addMediaToTree, by name).
    if (QObject* ucMedia = panelByName(QStringLiteral("ucMedia")))
        QMetaObject::invokeMethod(ucMedia, "addMediaToTree", Q_ARG(platform::ui::TreeView*, m_tree),
                                  Q_ARG(int, media->Index()));
    treeAddPeople();
    addSubjects(*m_tree, qb->Index());

    VLTaker& me = CurrentUser();
    addNode(root, tvwChild, QStringLiteral("a%1").arg(me.ID), QStringLiteral("My Account"), QStringLiteral("User"),
            QStringLiteral("My Account"));
    const bool admin = me.UserType == 1;
    if (me.canViewLocks || me.canViewLogs || admin) {
        Node* sys = addNode(root, tvwChild, QStringLiteral("System"), QStringLiteral("System"), QStringLiteral("System"),
                            QStringLiteral("System"));
        if (me.canViewLocks) {
            Node* locks = addNode(sys, tvwChild, QString(), QStringLiteral("Locks"), QStringLiteral("closedLock"),
                                  QStringLiteral("Locks"));
            locks->setSelectedImage(QStringLiteral("openLock"));
        }
        if (me.canViewLogs)
            addNode(sys, tvwChild, QString(), QStringLiteral("Logs"), QStringLiteral("Logs"), QStringLiteral("Logs"));
        if (admin)
            addNode(sys, tvwChild, QString(), QStringLiteral("Settings"), QStringLiteral("sysSettings"),
                    QStringLiteral("Settings"));
    }
    m_tree->setSelectedItem(root);
}

void VTSVL_TREEVIEW::treeAddClasses()
{
    Node* root = rootNode();
    if (!root)
        return;
    VLDatabase& vldb = *Session().vldb();
    CDAC_ADO& db = vldb.Database();

    Session().ArchiveID = 0;
    const QList<TreeModel::ClassRow> classes = TreeModel::ReadClasses(db, userClassesSQL);
    if (classes.isEmpty())
        platform::MsgBox(QStringLiteral("You are not enrolled in any ") + vldb.ClassReferencePlural()
                             + QStringLiteral(". If needed, your ") + vldb.AdministratorReferenceSingular()
                             + QStringLiteral(" should enroll you in a ") + vldb.ClassReferenceSingular(),
                         vb::vbInformation);
    int32_t archive = TreeModel::ArchiveIdOf(classes);
    if (archive == 0)
        archive = TreeModel::InsertArchiveClass(db);
    Session().ArchiveID = archive;
    const QList<TreeModel::TestRow> tests = TreeModel::ReadClassTests(db);
    NodeCollection& nodes = m_tree->Nodes();
    const TreeModel::TreeNode branch = TreeModel::BuildClassesBranch(
        vldb.ClassReferencePlural() + QStringLiteral(" and Tests"), classes, archive, tests, m_keyCollisions,
        [&nodes](const QString& key) { return nodes.Exists(key); });

    Node* node = root->Children() ? addNode(root->Child(), tvwPrevious, branch.key, branch.text, branch.image, branch.tag)
                                  : addNode(root, tvwChild, branch.key, branch.text, branch.image, branch.tag);
    addChildren(node, branch.children);
    node->setExpanded(true);
}

void VTSVL_TREEVIEW::treeAddPeople()
{
    Node* root = rootNode();
    if (!root)
        return;
    VLDatabase& vldb = *Session().vldb();
    const VLTaker& me = CurrentUser();
    const TreeModel::TreeNode branch = TreeModel::BuildUsersBranch(
        me.UserType == 1, me.Username == InitialAdministratorUserID(),
        {vldb.InstructorReferencePlural(), vldb.TakerReferencePlural(), vldb.AdministratorReferencePlural()});
    Node* media = m_tree->Nodes().Find(QStringLiteral("Media"));
    Node* users = !root->Children() ? addNode(root, tvwChild, branch.key, branch.text, branch.image, branch.tag)
                                    : addNode(media ? media : root->Child()->LastSibling(), tvwNext, branch.key, branch.text,
                                              branch.image, branch.tag);
    addChildren(users, branch.children);
}

void VTSVL_TREEVIEW::addSubjects(TreeView& t, int qbindex)
{
    CDAC_ADO& db = Session().vldb()->Database();
    Node* qb = t.Nodes().Item(qbindex);
    Session().genericTopicID = 0;
    const int32_t generic = TreeModel::GenericTopicId(db);
    Session().genericTopicID = generic;
    addChildren(t, qb, TreeModel::BuildSubjects(TreeModel::ReadTopics(db, generic), generic));
}

Node* VTSVL_TREEVIEW::makeNode(TreeView& t, const TreeModel::TreeNode& n)
{
    Node* made = t.Nodes().Make(n.key, n.text, n.image.isEmpty() ? QVariant() : QVariant(n.image),
                                n.selectedImage.isEmpty() ? QVariant() : QVariant(n.selectedImage));
    made->setTag(n.tag);
    for (const TreeModel::TreeNode& child : n.children)
        made->addChild(makeNode(t, child));
    return made;
}

void VTSVL_TREEVIEW::addChildren(TreeView& t, Node* parent, const QList<TreeModel::TreeNode>& children)
{
    QList<Node*> made;
    made.reserve(children.size());
    for (const TreeModel::TreeNode& c : children)
        made << makeNode(t, c);
    t.Nodes().AddChildren(parent, made);
    // Expanding comes after placing: it runs the tree's expand handling.
    std::function<void(Node*, const TreeModel::TreeNode&)> expand = [&](Node* n, const TreeModel::TreeNode& from) {
        for (int i = 0; i < from.children.size(); ++i)
            expand(static_cast<Node*>(n->child(i)), from.children[i]);
        if (from.expanded)
            n->setExpanded(true);
    };
    for (int i = 0; i < made.size(); ++i)
        expand(made[i], children[i]);
}

void VTSVL_TREEVIEW::addChildren(Node* parent, const QList<TreeModel::TreeNode>& children)
{
    addChildren(*m_tree, parent, children);
}

// ---- Lazy loading ------------------------------------------------------------------

void VTSVL_TREEVIEW::setFolderImage(Node* node, bool open)
{
    const QString tag = tagOf(node);
    if (isFolderTag(tag))
        node->setImage(open ? QStringLiteral("openFolder") : QStringLiteral("closedFolder"));
    else if (tag == QLatin1String("QB"))
        node->setImage(open ? QStringLiteral("openQB") : QStringLiteral("closedQB"));
}

void VTSVL_TREEVIEW::onExpand(Node* node)
{
    setFolderImage(node, true);
    if (!node->Key().isEmpty())
        ensureLoaded(node->Key());
}

void VTSVL_TREEVIEW::onCollapse(Node* node)
{
    setFolderImage(node, false);
    tvwDB_NodeClick(m_tree->SelectedItem());
}

void VTSVL_TREEVIEW::ensureLoaded(const QString& key)
{
    try {
        Node* n = m_tree->Nodes().Find(key);
        if (!n)
            return;
        Node* first = n->Child();
        if (first && tagOf(first) == kPlaceholder) {
            m_tree->Nodes().Remove(QVariant::fromValue(first));
            if (isUserBranchTag(tagOf(n)))
                addFolderContent(n);
        }
        if (!n->Children())
            setFolderImage(n, false);
    } catch (const vb::VLError&) {
        // A folder that cannot be read keeps what was added.
    }
}

void VTSVL_TREEVIEW::addFolderContent(Node* folder)
{
    const int32_t type = getFolderUserType(folder);
    if (type == 0)
        return;
    const int32_t f = tagOf(folder) == QLatin1String("UserTopic") ? folder->Key().mid(1).toInt() : 0;
    addChildren(folder, TreeModel::ReadFolderContent(Session().vldb()->Database(), f, type, showDisabledUsers));
}

int VTSVL_TREEVIEW::getFolderUserType(Node* userFolder) const
{
    for (Node* n = userFolder; n; n = n->Parent()) {
        const QString tag = tagOf(n);
        if (tag == QLatin1String("Instructors"))
            return 2;
        if (tag == QLatin1String("Admins"))
            return 1;
        if (tag == QLatin1String("Takers"))
            return 3;
    }
    return 0;
}

QString VTSVL_TREEVIEW::MakeUserName(const QString& sLast, const QString& sFirst, const QString& sUsername,
                                     const QString& id, int32_t userType) const
{
    return TreeModel::MakeUserName(sLast, sFirst, sUsername, id, userType);
}

void VTSVL_TREEVIEW::loadFolderChain(int32_t folderId, int32_t userType)
{
    if (folderId == 0) {
        ensureLoaded(userTypeKey(userType));
        return;
    }
    RecordsetPtr rs = query(QStringLiteral("select parent_id from taker_hier where hier_id = %1").arg(folderId));
    if (rs->Eof())
        return;
    const int32_t parent = rs->value(0).toInt();
    rs->Close();
    loadFolderChain(parent, userType);
    ensureLoaded(QStringLiteral("r%1").arg(folderId));
}

void VTSVL_TREEVIEW::ensureUserFolder(int32_t ta_id)
{
    RecordsetPtr rs = query(QStringLiteral("select hier_id, ta_usertype from takers where ta_id = %1").arg(ta_id));
    if (rs->Eof())
        return;
    const int32_t folder = rs->value(0).toInt();
    const int32_t type = rs->value(1).toInt();
    rs->Close();
    loadFolderChain(folder, type);
}

// ---- Rebuilding --------------------------------------------------------------------

void VTSVL_TREEVIEW::refreshSubjects()
{
    Node* qb = m_tree->Nodes().Find(QStringLiteral("QB"));
    if (!qb)
        return;
    while (Node* c = qb->Child())
        m_tree->Nodes().Remove(QVariant::fromValue(c));
    addSubjects(*m_tree, qb->Index());
}

void VTSVL_TREEVIEW::refreshTree(bool bClassOnly)
{
    NodeCollection& nodes = m_tree->Nodes();
    if (Node* classes = nodes.Find(QStringLiteral("Classes")))
        nodes.Remove(QVariant::fromValue(classes));
    m_tree->hide();
    treeAddClasses();
    if (!bClassOnly) {
        try {
            refreshSubjects();
        } catch (const vb::VLError&) {
        }
    }
    try {
        Node* target = nullptr;
        if (CurrentTestIsValid() && (CurrentTestType() == 3 || CurrentClass().IsValid())) {
            target = CurrentTestType() == 3 ? nodes.Find(QStringLiteral("q%1").arg(CurrentTestID()))
                                            : nodes.Find(QStringLiteral("t%1k%2").arg(CurrentTestID()).arg(CurrentClass().ID));
            if (target) {
                target->EnsureVisible();
                m_tree->setSelectedItem(target);
            }
        } else if (Node* classes = nodes.Find(QStringLiteral("Classes"))) {
            classes->EnsureVisible();
            classes->setExpanded(true);
            m_tree->setSelectedItem(classes);
        }
    } catch (const vb::VLError&) {
    }
    try {
        tvwDB_NodeClick(m_tree->SelectedItem());
    } catch (const vb::VLError&) {
    }
    m_tree->show();
    QApplication::processEvents();
}

void VTSVL_TREEVIEW::refreshUsers()
{
    platform::Hourglass busy;
    NodeCollection& nodes = m_tree->Nodes();
    Node* selected = m_tree->SelectedItem();
    const QString key = selected ? selected->Key() : QString();
    const QString tag = tagOf(selected);
    const int32_t folderType = selected ? getFolderUserType(selected) : 0;
    // The keys above the selection, nearest first: where it goes when its node is gone.
    QStringList ancestors;
    for (Node* n = selected ? selected->Parent() : nullptr; n; n = n->Parent())
        ancestors << n->Key();

    if (Node* users = nodes.Find(QStringLiteral("Users")))
        nodes.Remove(QVariant::fromValue(users));
    m_tree->hide();
    if (QObject* ucTaker = panelByName(QStringLiteral("ucTaker")))
        QMetaObject::invokeMethod(ucTaker, "ucRefresh");
    treeAddPeople();
    m_tree->show();

    if (!key.isEmpty()) {
        if (tag == QLatin1String("Takers"))
            loadFolderChain(0, 3);
        else if (tag == QLatin1String("Admins"))
            loadFolderChain(0, 1);
        else if (tag == QLatin1String("Instructors"))
            loadFolderChain(0, 2);
        else if (tag == QLatin1String("UserTopic"))
            loadFolderChain(key.mid(1).toInt(), folderType);
        else if (tag == QLatin1String("User"))
            ensureUserFolder(key.mid(1).toInt());
        if (Node* n = nodes.Find(key)) {
            n->EnsureVisible();
            n->setExpanded(true);
            m_tree->setSelectedItem(n);
            return;
        }
        // The node is gone (a user or folder removed meanwhile): its nearest ancestor
        // that is still there takes the selection, and its panel is shown.
        Node* replacement = nullptr;
        for (const QString& up : ancestors) {
            if (up.isEmpty())
                continue;
            if (up.startsWith(u'r') && folderType != 0)
                loadFolderChain(up.mid(1).toInt(), folderType);
            if ((replacement = nodes.Find(up)))
                break;
        }
        if (!replacement)
            replacement = nodes.Find(QStringLiteral("Users"));
        if (replacement) {
            replacement->EnsureVisible();
            m_tree->setSelectedItem(replacement);
        }
    } else if (!m_tree->SelectedItem()) {
        m_tree->setSelectedItem(nodes.Find(QStringLiteral("Users")));
    }
    tvwDB_NodeClick(m_tree->SelectedItem());
}

void VTSVL_TREEVIEW::tvwDB_NodeClick(Node* node)
{
    Q_UNUSED(node);
    Node* selected = m_tree->SelectedItem();
    if (!selected)
        return;
    m_clickedTwice = selected->Key() == m_lastKey;
    m_lastKey = selected->Key();
    m_tree->setDropHighlight(nullptr);
    if (tagOf(selected) == QLatin1String("QB"))
        selected->setImage(selected->Expanded() ? QStringLiteral("openQB") : QStringLiteral("closedQB"));
    m_tree->viewport()->update();
    if (showRightPanel)
        showRightPanel(tagOf(selected));
}

// ---- Drag and drop -----------------------------------------------------------------

void VTSVL_TREEVIEW::tvwDB_OLEStartDrag(DataObject& Data, int& AllowedEffects)
{
    AllowedEffects = vbDropEffectMove;
    Node* n = m_tree->SelectedItem();
    const QString text = n ? TreeRules::DragText(tagOf(n), n->Key(), getFolderUserType(n), Session().genericTopicID) : QString();
    m_dragText = text;
    if (!text.isEmpty())
        Data.SetData(text);
}

void VTSVL_TREEVIEW::tvwDB_OLEDragOver(const DataObject& Data, int& Effect, int Shift, float x, float y)
{
    m_dropAction = 0;
    Effect = vbDropEffectNone;
    m_dragX = x;
    m_dragY = y;
    m_scrollDirection = TreeRules::AutoScrollDirection(int(y), PixelsToTwips(m_tree->height()));
    m_scrollTimer->setEnabled(m_scrollDirection != 0);
    Node* target = m_tree->HitTest(x, y);
    // A text counts only when this tree started its drag.
    const QString text = Data.GetFormat(vbCFText) && Data.GetData(vbCFText) == m_dragText ? m_dragText : QString();
    TreeRules::DropDecision d;
    if (target)
        d = TreeRules::DragOver(text, Data.GetFormat(vbCFFiles), tagOf(target), target->Key(), getFolderUserType(target),
                                Session().genericTopicID, Shift == 2);
    m_dropAction = d.action;
    Effect = d.effect;
    m_tree->setDropHighlight(d.action != TreeRules::NoDrop ? target : nullptr);
}

void VTSVL_TREEVIEW::scrollTimer_Timer()
{
    m_tree->setDropHighlight(m_tree->HitTest(m_dragX, m_dragY));
    if (m_scrollDirection != 0)
        m_tree->ScrollLine(m_scrollDirection);
}

void VTSVL_TREEVIEW::tvwDB_OLEDragDrop(const DataObject& Data, float x, float y)
{
    m_scrollTimer->setEnabled(false);
    Node* target = m_tree->HitTest(x, y);
    const bool highlighted = m_tree->DropHighlight() != nullptr;
    m_tree->setDropHighlight(nullptr);
    if (!highlighted || !target)
        return;
    const QString text = Data.GetFormat(vbCFText) && Data.GetData(vbCFText) == m_dragText ? m_dragText : QString();
    // The other actions go to the panels of the bank, the scores and the media, which
    // are not part of the program yet.
    if (m_dropAction == TreeRules::Users && !text.isEmpty())
        moveUsersDrop(text, target);
}

void VTSVL_TREEVIEW::moveUsersDrop(const QString& text, Node* target)
{
    const QString code = text.left(5);
    const int32_t type = TreeRules::UserTypeOfCode(code);
    const auto ids = TreeRules::DraggedIds(text);
    const auto folder = UsersModel::DestinationFolder(TreeRules::DropTargetId(tagOf(target), target->Key()), type);
    if (!ids || ids->size() != 1 || !folder)
        return;
    const int32_t id = int32_t(ids->first());
    try {
        const QString destKey = *folder == 0 ? userTypeKey(type) : QStringLiteral("r%1").arg(*folder);
        ensureLoaded(destKey);
        Node* dest = m_tree->Nodes().Find(destKey);
        CDAC_ADO& db = Session().vldb()->Database();
        const bool user = code.endsWith(u'U');
        const bool moved = user ? UsersModel::MoveUser(db, id, *folder, type) : UsersModel::MoveFolder(db, id, *folder, type);
        if (!moved || !dest)
            return;
        if (Node* n = m_tree->Nodes().Find((user ? QStringLiteral("u%1") : QStringLiteral("r%1")).arg(id)))
            n->setParent(dest);
    } catch (const vb::VLError&) {
        // A failed move ends the operation; the tree shows what it showed.
    }
}
