/*
 * Keeps the navigation tree, the splitter bar and the stack of record panels in step, so that the
 * selected node decides which panel is asked for. Branches are described by TreeModel as plain
 * data, turned into nodes here and found again by key, a letter followed by the record's id, while
 * the tag tells the kind of node. User branches can start with a placeholder child and are read on
 * first expansion, so a lookup of a user or user folder has to load the folders above it first.
 * Tree signals lead to the handlers, which hand changes of stored data to the panels and
 * afterwards patch the nodes to match. Drag-over leaves its decision in members that the drop then
 * carries out.
 */
#include "MainMenu/ui/VTSVL_TREEVIEW.h"
#include "MainMenu/CSession.h"
#include "MainMenu/TreeModel.h"
#include "MainMenu/TreeRules.h"
#include "MainMenu/ui/Module1Ui.h"
#include "MainMenu/ui/VTSVL_APPHELP.h"
#include "MainMenu/ui/VTSVL_LOCKS.h"
#include "MainMenu/ui/VTSVL_LOGS.h"
#include "MainMenu/ui/VTSVL_SysControl.h"
#include "MainMenu/ui/VeltoraPanel.h"
#include "MainMenu/ui/WindowMakers.h"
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

// The limit works on both sides: a splitter drag is refused unless the tree stays wider than this
// and more than this remains to its right.
constexpr int kMinPane = 1000;        // twips left to the tree and to the panels
constexpr int kSplitterPixels = 5;

// Tag of the child that stands in for content not read yet. ensureLoaded looks for it as the first
// child, and moveUser and repairAfterDelete take it as a sign that the branch is unread.
const QString kPlaceholder = TreeModel::PlaceholderTag();

// The number after a key's first letter (up to a "k" for test keys), 0 when there is none.
int32_t keyId(const QString& key)
{
    // The search starts at index 1 because class keys begin with a k themselves: "k12" has no
    // second k and gives 12, while "t34k7" stops at the second one and gives 34.
    const qsizetype k = key.indexOf(u'k', 1);
    bool ok = false;
    const int32_t id = (k > 0 ? key.mid(1, k - 1) : key.mid(1)).toInt(&ok);
    return ok ? id : 0;
}


// Takes null so that SelectedItem() or Child() can be passed straight in; no node reads as an
// empty tag, which equals none of the literal tags compared in this class.
QString tagOf(const Node* n) { return n ? n->Tag().toString() : QString(); }

// Tags whose picture changes between the open and the closed folder. QB is not among them, as
// setFolderImage gives it a pair of pictures of its own.
bool isFolderTag(const QString& tag)
{
    static const QSet<QString> tags{QStringLiteral("Classes"),     QStringLiteral("QBTopic"), QStringLiteral("MediaTopic"),
                                    QStringLiteral("UserTopic"),   QStringLiteral("Instructors"),
                                    QStringLiteral("Admins"),      QStringLiteral("Takers")};
    return tags.contains(tag);
}

// The branches that ensureLoaded fills from the database. Another kind of branch with a
// placeholder would lose it without a read taking place.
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
        // Without mouse tracking Qt reports moves just while a button is held, and buttons() gives
        // the held ones. The x is relative to the bar, so it is the distance the pointer has gone
        // from the tree's right edge.
        m_owner->picSplitter_MouseMove(VBButton(e->buttons()), float(PixelsToTwips(int(e->position().x()))));
    }

private:
    // The owner is also the Qt parent given at construction, so it deletes the bar and this
    // pointer carries no ownership.
    VTSVL_TREEVIEW* m_owner;
};

} // namespace

// A small picture for a key of the image list: a shape and a letter in a colour of its own.
static QPixmap drawImage(const QColor& colour, const QString& letter, int shape)
{
    QPixmap pm(16, 16);
    // A new QPixmap has undefined content, so it is cleared first; the area around the shape then
    // stays see-through.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(colour.darker(160));
    p.setBrush(colour);
    switch (shape) {
    // The edges lie on half pixels so that the one-pixel pen covers whole pixels, which keeps
    // straight lines sharp under antialiasing.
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
    // Picks a letter colour that can be read on the fill. Lightness runs from 0 to 255: the brown
    // of "Reports" has 79 and gets a white letter, the pale yellow of "lt" has 190 and gets a
    // black one.
    p.setPen(colour.lightness() > 140 ? Qt::black : Qt::white);
    p.drawText(QRectF(0, 3, 16, 12), Qt::AlignCenter, letter);
    return pm;
}


VTSVL_TREEVIEW::VTSVL_TREEVIEW(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("VTSVL_TREEVIEW"));
    // TreeModel's counter is shared rather than kept per tree, so its value at creation is stored
    // and subtracted in statementCount.
    m_modelStatementsBefore = TreeModel::StatementCount();
    m_images = new ImageList(this, QStringLiteral("ImageList2"));
    buildImages();

    m_tree = new TreeView(this, QStringLiteral("tvwDB"));
    m_tree->setImageList(m_images);
    // Keeps the selected node marked while the focus is in a panel on the right.
    m_tree->setHideSelection(false);
    // A label is edited by clicking the selected node again; the edit rules decide.
    m_tree->setLabelEdit(platform::ui::TreeView::tvwAutomatic);
    m_splitter = new SplitterBar(this, this);
    m_rightPanel = new QFrame(this);
    m_rightPanel->setObjectName(QStringLiteral("frmRightPanel"));
    m_rightPanel->setFrameShape(QFrame::NoFrame);

    // The panels, stacked at the frame's origin and hidden.
    for (const QString& name : WindowMakers::PanelNames()) {
        // A name for which no panel is made gets no entry in m_panels. panelByName then gives
        // null, and the handlers below test the cast result before they use a panel.
        if (QWidget* panel = WindowMakers::MakePanel(name, *this, m_rightPanel)) {
            panel->move(0, 0);
            panel->hide();
            m_panels.insert(name, panel);
        }
    }

    // Scrolls the tree while a drag rests near its edge. tvwDB_OLEDragOver turns it on and off,
    // and a drop or a button release turns it off as well.
    m_scrollTimer = new VBTimer(this, QStringLiteral("scrollTimer"), 200, false);
    connect(m_scrollTimer, &VBTimer::Timer, this, &VTSVL_TREEVIEW::scrollTimer_Timer);

    m_tree->setOLEDropMode(1);
    connect(m_tree, &TreeView::OLEStartDrag, this, &VTSVL_TREEVIEW::tvwDB_OLEStartDrag);
    connect(m_tree, &TreeView::OLEDragOver, this,
            [this](const DataObject& d, int& effect, int, int shift, float x, float y, int) { tvwDB_OLEDragOver(d, effect, shift, x, y); });
    connect(m_tree, &TreeView::OLEDragDrop, this,
            [this](const DataObject& d, int&, int, int, float x, float y) { tvwDB_OLEDragDrop(d, x, y); });
    // Forgetting the text at the end of the drag stops suiteText from taking an equal text from
    // elsewhere as this tree's own later on.
    connect(m_tree, &TreeView::OLECompleteDrag, this, [this](int) { m_dragText.clear(); });
    connect(m_tree, &TreeView::MouseMove, this, [this](int button, int, float, float) {
        // The kinds of node that can be dragged out of the tree; classes, tests and the fixed
        // branches are not among them. What is dragged is the selected node, which need not be the
        // one under the pointer.
        static const QSet<QString> draggable{QStringLiteral("MediaTopic"), QStringLiteral("UserTopic"), QStringLiteral("User"),
                                             QStringLiteral("PWX"),        QStringLiteral("SWX"),       QStringLiteral("MWX"),
                                             QStringLiteral("ZWX"),        QStringLiteral("QBTopic")};
        if (button == 1 && m_tree->isVisible() && draggable.contains(tagOf(m_tree->SelectedItem())))
            m_tree->OLEDrag();
    });
    connect(m_tree, &TreeView::MouseUp, this, [this](int button, int, float x, float y) {
        // Stands before the test for the right button so that the release of another button ends
        // the scrolling too.
        m_scrollTimer->setEnabled(false);
        if (button != 2)
            return;
        Node* n = m_tree->HitTest(x, y);
        if (!n)
            return;
        // Selecting comes before the menu is shown because DeleteObject, newUser_Click and similar
        // commands act on the selected node and take no node of their own.
        m_tree->setSelectedItem(n);
        const TreeRules::NodeMenu menu = TreeRules::MenuOf(tagOf(n), n->Text());
        if (!menu.band.isEmpty())
            if (frmTreeview* main = frmTreeview::current())
                main->showTreeMenu(menu.band, menu.items);
    });
    connect(m_tree, &TreeView::NodeClick, this, [this](Node* n) { tvwDB_NodeClick(n); });
    // Any button selects the node under it at once (the left one through the tree itself).
    connect(m_tree, &TreeView::MouseDown, this, [this](int button, int, float x, float y) {
        if (button != 1)
            if (Node* n = m_tree->HitTest(x, y))
                m_tree->setSelectedItem(n);
    });
    connect(m_tree, &TreeView::DblClick, this, [this] { tvwDB_DblClick(); });
    connect(m_tree, &TreeView::KeyUp, this, [this](int& keyCode, int shift) { tvwDB_KeyUp(keyCode, shift); });
    // Both edit handlers return true to refuse, which becomes a cancel value of 1 for the tree.
    connect(m_tree, &TreeView::BeforeLabelEdit, this, [this](int& cancel) { cancel = tvwDB_BeforeLabelEdit() ? 1 : 0; });
    connect(m_tree, &TreeView::AfterLabelEdit, this,
            [this](int& cancel, QString& text) { cancel = tvwDB_AfterLabelEdit(text) ? 1 : 0; });
    connect(m_tree, &TreeView::Expand, this, [this](Node* n) { onExpand(n); });
    connect(m_tree, &TreeView::Collapse, this, [this](Node* n) { onCollapse(n); });
    // Has to follow the creation of the tree, the splitter and the right frame, since it sets the
    // geometry of all three.
    UserControl_Resize();
}

VTSVL_TREEVIEW::~VTSVL_TREEVIEW() = default;

void VTSVL_TREEVIEW::TerminatePanels()
{
    // Goes by the list of names, so the panels end in the order of PanelNames(); whatever does not
    // cast to a VeltoraPanel is passed over.
    for (const QString& name : WindowMakers::PanelNames())
        if (VeltoraPanel* p = VeltoraPanel::of(panelByName(name)))
            p->Terminate();
}

// An empty key list means the whole set; otherwise just the named pictures are added, and a name
// not in the table adds nothing.
void AddTreeImages(platform::ui::ImageList& list, const QStringList& keys)
{
    struct Img {
        const char* key;
        QColor colour;
        const char* letter;
        int shape;
    };
    // Each entry holds the key that nodes refer to, the fill colour, the letter and the shape
    // number that drawImage switches on: 0 badge, 1 folder, 2 person, other values a page.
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
    // value() returns a default entry for an unknown name, so the result is null and the map is
    // not changed by the lookup.
    return m_panels.value(name).data();
}

TreeView* VTSVL_TREEVIEW::tvwDB() const { return m_tree; }
ImageList* VTSVL_TREEVIEW::ImageList2() const { return m_images; }
QWidget* VTSVL_TREEVIEW::frmRightPanel() const { return m_rightPanel; }
QWidget* VTSVL_TREEVIEW::picSplitter() const { return m_splitter; }
VBTimer* VTSVL_TREEVIEW::scrollTimer() const { return m_scrollTimer; }
// Null when the help panel was not made, so callers have to test it.
VTSVL_APPHELP* VTSVL_TREEVIEW::ucAppHelp() const { return qobject_cast<VTSVL_APPHELP*>(panelByName(QStringLiteral("ucAppHelp"))); }

// ---- Layout ------------------------------------------------------------------------

void VTSVL_TREEVIEW::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    UserControl_Resize();
}

// Derives the whole layout from m_treeWidth, the one lasting setting, which is kept in twips while
// the widgets are placed in pixels. The constructor, resize events and splitter drags all end up
// here.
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
    // When the tree and the splitter fill the window, the frame keeps its former width, because
    // nothing or a negative amount is left for it.
    m_rightPanel->setGeometry(frameLeft, 0, frameWidth > 0 ? frameWidth : m_rightPanel->width(), heightPx);
    Q_UNUSED(height);
    // Just the direct children are stretched over the frame; the widgets inside a panel are left
    // to that panel.
    for (QWidget* panel : m_rightPanel->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        panel->setGeometry(0, 0, m_rightPanel->width(), m_rightPanel->height());
}

void VTSVL_TREEVIEW::picSplitter_MouseMove(int Button, float x)
{
    if (Button != 1)
        return;
    // The bar begins where the tree ends, so the tree's width plus the offset in the bar is the
    // pointer's place: 4000 twips and an x of -300 give a new width of 3700.
    const int newWidth = int(PixelsToTwips(m_tree->width()) + x);
    // A position beyond the limits is ignored rather than clamped, so the bar stays at the last
    // accepted place. At a width of 9000 twips, 1001 to 7999 are accepted.
    if (newWidth > kMinPane && newWidth < PixelsToTwips(width()) - kMinPane) {
        m_treeWidth = newWidth;
        UserControl_Resize();
    }
}

// ---- Building nodes ----------------------------------------------------------------

uint64_t VTSVL_TREEVIEW::statementCount() const
{
    // Own statements plus those TreeModel ran since this control was made: 3 own, with a shared
    // count of 120 now and 100 at creation, give 23.
    return m_statements + TreeModel::StatementCount() - m_modelStatementsBefore;
}

VTSVL_TREEVIEW::RecordsetPtr VTSVL_TREEVIEW::query(const QString& sql)
{
    // Counted before the call, so a statement that throws is included.
    ++m_statements;
    return Session().vldb()->Database().RunSQLReturnRS(sql);
}

Node* VTSVL_TREEVIEW::rootNode() const
{
    // Null while the tree is empty; the methods that build branches then return without doing
    // anything.
    return m_tree->topLevelItemCount() ? m_tree->nodeOf(m_tree->topLevelItem(0)) : nullptr;
}

// Adds one node relative to another: tvwChild puts it underneath, tvwNext and tvwPrevious beside
// it. An empty image is passed as an unset variant, not as an empty picture name. The node is
// returned and also left in m_workNode.
Node* VTSVL_TREEVIEW::addNode(Node* relative, int relationship, const QString& key, const QString& text,
                              const QString& image, const QString& tag)
{
    m_workNode = m_tree->Nodes().Add(QVariant::fromValue(relative), relationship, key, text,
                                     image.isEmpty() ? QVariant() : QVariant(image));
    m_workNode->setTag(tag);
    return m_workNode;
}

// The counterpart of getFolderUserType: the text returned is the key of the type's branch, and the
// same words serve as its tag. Another number gives an empty key, which userTypeNode turns into
// null.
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
    // Other numbers fall back to the plain user picture, where userTypeKey gives nothing.
    default: return QStringLiteral("User");
    }
}

// Fills a tree that has just its root; without one it does nothing. The order of the calls is the
// order of the branches, and Media has to exist before treeAddPeople, which places Users right
// after it.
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
    // The media panel adds its folders and items itself.
    if (WindowMakers::MediaNodePanel* ucMedia = WindowMakers::MediaNodePanel::of(panelByName(QStringLiteral("ucMedia"))))
        ucMedia->addMediaToTree(m_tree, media->Index());
    treeAddPeople();
    addSubjects(*m_tree, qb->Index());

    VLTaker& me = CurrentUser();
    // The letter a keeps this key apart from the "u" key that the same user may have in the Users
    // branch.
    addNode(root, tvwChild, QStringLiteral("a%1").arg(me.ID), QStringLiteral("My Account"), QStringLiteral("User"),
            QStringLiteral("My Account"));
    const bool admin = me.UserType == 1;
    // Each of the three rights brings at least one child below, so the System branch is not added
    // empty.
    if (me.canViewLocks || me.canViewLogs || admin) {
        Node* sys = addNode(root, tvwChild, QStringLiteral("System"), QStringLiteral("System"), QStringLiteral("System"),
                            QStringLiteral("System"));
        if (me.canViewLocks) {
            // The nodes under System have no key, so they cannot be looked up, and onExpand has
            // nothing to load for them; their tags tell them apart.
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

    // Cleared before the read, so that an id from an earlier load does not survive if the read
    // fails.
    Session().ArchiveID = 0;
    const QList<TreeModel::ClassRow> classes = TreeModel::ReadClasses(db, userClassesSQL);
    // The user is told about the empty list, but the branch is still built, as the archive class
    // is found or created next.
    if (classes.isEmpty())
        platform::MsgBox(QStringLiteral("You are not enrolled in any ") + vldb.ClassReferencePlural()
                             + QStringLiteral(". If needed, your ") + vldb.AdministratorReferenceSingular()
                             + QStringLiteral(" should enroll you in a ") + vldb.ClassReferenceSingular(),
                         vb::vbInformation);
    int32_t archive = TreeModel::ArchiveIdOf(classes);
    // An id of 0 means that none of the rows read is the archive class, so one is inserted.
    // repairAfterDelete later takes the id from the session to find the archive's node.
    if (archive == 0)
        archive = TreeModel::InsertArchiveClass(db);
    Session().ArchiveID = archive;
    const QList<TreeModel::TestRow> tests = TreeModel::ReadClassTests(db);
    NodeCollection& nodes = m_tree->Nodes();
    // The callback lets the builder ask whether a key is already taken in this tree. That is why
    // refreshTree removes the old Classes branch first; its own keys would be found otherwise.
    const TreeModel::TreeNode branch = TreeModel::BuildClassesBranch(
        vldb.ClassReferencePlural() + QStringLiteral(" and Tests"), classes, archive, tests, m_keyCollisions,
        [&nodes](const QString& key) { return nodes.Exists(key); });

    // Placed before the first child, so the branch also returns to the top when it is rebuilt
    // among the others. A root without children offers no sibling to place it against.
    Node* node = root->Children() ? addNode(root->Child(), tvwPrevious, branch.key, branch.text, branch.image, branch.tag)
                                  : addNode(root, tvwChild, branch.key, branch.text, branch.image, branch.tag);
    addChildren(node, branch.children);
    // Opened after its children are in place, because the expand handling gives a folder without
    // children the closed picture.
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
    // Users goes right after Media, which also brings it back to its place in refreshUsers.
    // Without Media it goes to the end, and under an empty root it becomes the first child.
    Node* users = !root->Children() ? addNode(root, tvwChild, branch.key, branch.text, branch.image, branch.tag)
                                    : addNode(media ? media : root->Child()->LastSibling(), tvwNext, branch.key, branch.text,
                                              branch.image, branch.tag);
    addChildren(users, branch.children);
}

// Fills the tree passed in, which need not be the one of this control; qbindex has to be an index
// in that same tree.
void VTSVL_TREEVIEW::addSubjects(TreeView& t, int qbindex)
{
    CDAC_ADO& db = Session().vldb()->Database();
    Node* qb = t.Nodes().Item(qbindex);
    // Reset before the lookup, so that a failed one leaves no old id in the session. The drag
    // rules are handed this value with each drag.
    Session().genericTopicID = 0;
    const int32_t generic = TreeModel::GenericTopicId(db);
    Session().genericTopicID = generic;
    addChildren(t, qb, TreeModel::BuildSubjects(TreeModel::ReadTopics(db, generic), generic));
}

// Builds the node and, by recursion, everything beneath it without a place in the tree.
// addChildren then inserts the finished branches with one call.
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
        // The children come before their parent because opening a node may swap its placeholder
        // for content read from the database, after which the positions in the tree would no
        // longer match those in the description.
        for (int i = 0; i < from.children.size(); ++i)
            expand(static_cast<Node*>(n->child(i)), from.children[i]);
        if (from.expanded)
            n->setExpanded(true);
    };
    // made and children run in parallel, one node for each description, so the same index fits
    // both.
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
    // A node that is neither a folder nor QB, such as a class or a test, keeps the picture it has.
    const QString tag = tagOf(node);
    if (isFolderTag(tag))
        node->setImage(open ? QStringLiteral("openFolder") : QStringLiteral("closedFolder"));
    else if (tag == QLatin1String("QB"))
        node->setImage(open ? QStringLiteral("openQB") : QStringLiteral("closedQB"));
}

void VTSVL_TREEVIEW::onExpand(Node* node)
{
    // The open picture is set before loading, since ensureLoaded changes it back to the closed one
    // when the folder turns out to be empty.
    setFolderImage(node, true);
    if (!node->Key().isEmpty())
        ensureLoaded(node->Key());
}

void VTSVL_TREEVIEW::onCollapse(Node* node)
{
    setFolderImage(node, false);
    // The click handling is run for the node selected now, which may differ from the one that was
    // folded, so that the panel matches it.
    tvwDB_NodeClick(m_tree->SelectedItem());
}

// Reads a branch the first time it is needed. The placeholder is the mark of an unread one, so
// repeated calls cost no further query, and a key not in the tree is ignored.
void VTSVL_TREEVIEW::ensureLoaded(const QString& key)
{
    try {
        Node* n = m_tree->Nodes().Find(key);
        if (!n)
            return;
        Node* first = n->Child();
        if (first && tagOf(first) == kPlaceholder) {
            // The placeholder goes before the read, so the branch counts as loaded from here on,
            // even if nothing is found for it.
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
    // Type 0 means that the node does not lie under one of the three type branches, so there is
    // nothing to select users by.
    if (type == 0)
        return;
    // Folder 0 is the top level of a type, which is what the type branches themselves stand for; a
    // folder node with the key "r15" gives 15.
    const int32_t f = tagOf(folder) == QLatin1String("UserTopic") ? folder->Key().mid(1).toInt() : 0;
    addChildren(folder, TreeModel::ReadFolderContent(Session().vldb()->Database(), f, type, showDisabledUsers));
}

int VTSVL_TREEVIEW::getFolderUserType(Node* userFolder) const
{
    // Climbs from the node itself to the type branch above it, so a folder several levels below
    // Takers gives 3. Null, or a node outside these branches, gives 0.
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

// Makes a folder's node exist and loads its content. The recursion climbs to folder 0 and loads on
// the way back, because a folder's node appears when the content of its parent is read. For folder
// 7 inside folder 3 of type 3 the order is "Takers", "r3", "r7".
void VTSVL_TREEVIEW::loadFolderChain(int32_t folderId, int32_t userType)
{
    if (folderId == 0) {
        ensureLoaded(userTypeKey(userType));
        return;
    }
    RecordsetPtr rs = query(QStringLiteral("select parent_id from taker_hier where hier_id = %1").arg(folderId));
    // A folder without a row ends the climb. The calls that led here still try their own folders,
    // and ensureLoaded ignores those whose nodes are not in the tree.
    if (rs->Eof())
        return;
    const int32_t parent = rs->value(0).toInt();
    // Closed before the recursion, so that a deep chain does not hold one open recordset for each
    // level.
    rs->Close();
    loadFolderChain(parent, userType);
    ensureLoaded(QStringLiteral("r%1").arg(folderId));
}

// Uses the folder and type stored in the database now, so the node is found after the user was
// moved to another folder. An unknown id loads nothing.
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
    // The first child is fetched anew on each pass, because a removed node can no longer lead to
    // its sibling.
    while (Node* c = qb->Child())
        m_tree->Nodes().Remove(QVariant::fromValue(c));
    addSubjects(*m_tree, qb->Index());
}

// Rebuilds Classes, and the subjects too unless bClassOnly is set, then selects the current test
// again or falls back to Classes when no test is current.
void VTSVL_TREEVIEW::refreshTree(bool bClassOnly)
{
    NodeCollection& nodes = m_tree->Nodes();
    if (Node* classes = nodes.Find(QStringLiteral("Classes")))
        nodes.Remove(QVariant::fromValue(classes));
    m_tree->hide();
    treeAddClasses();
    if (!bClassOnly) {
        // Errors here and in the two blocks below are swallowed, so that they cannot keep the tree
        // hidden.
        try {
            refreshSubjects();
        } catch (const vb::VLError&) {
        }
    }
    try {
        Node* target = nullptr;
        if (CurrentTestIsValid() && (CurrentTestType() == 3 || CurrentClass().IsValid())) {
            // Type 3 is a bank topic and has no class, so "q" and the id find it. Other tests have
            // one node in each class that holds them: test 12 in class 5 is "t12k5".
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
        // The selection was set by code, so the click handling is run by hand to bring up the
        // matching panel.
        tvwDB_NodeClick(m_tree->SelectedItem());
    } catch (const vb::VLError&) {
    }
    m_tree->show();
    // Lets waiting paint and other events run before the caller goes on, so handlers can be
    // entered from here.
    QApplication::processEvents();
}

// Rebuilds the Users branch and returns to the node that was selected. If that node no longer
// exists, the nearest ancestor still there is selected, and Users as the last resort.
void VTSVL_TREEVIEW::refreshUsers()
{
    platform::Hourglass busy;
    NodeCollection& nodes = m_tree->Nodes();
    Node* selected = m_tree->SelectedItem();
    // Key, tag, type and ancestors are copied before the branch is removed, as the selected node
    // may lie inside it and its pointer is of no use afterwards.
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
    if (WindowMakers::UserTreePanel* users = WindowMakers::UserTreePanel::of(panelByName(QStringLiteral("ucTaker"))))
        users->ucRefresh();
    treeAddPeople();
    m_tree->show();

    if (!key.isEmpty()) {
        // The rebuilt branches may hold placeholders again, so the way down to the old selection
        // is loaded before it is looked up: "u42" loads the folder that holds user 42.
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
            // The ancestor may itself lie in a part that is not read yet, so its own chain is
            // loaded before the lookup.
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
        // Reached when nothing is selected. A selected node without a key, such as Logs, lies
        // outside the removed branch and keeps the selection.
        m_tree->setSelectedItem(nodes.Find(QStringLiteral("Users")));
    }
    tvwDB_NodeClick(m_tree->SelectedItem());
}

// Works from the tree's selection and ignores its argument, so code that changes the selection can
// call it to get the same effect as a click.
void VTSVL_TREEVIEW::tvwDB_NodeClick(Node* node)
{
    Q_UNUSED(node);
    Node* selected = m_tree->SelectedItem();
    if (!selected)
        return;
    // Compared before the key is replaced on the next line. tvwDB_BeforeLabelEdit allows an edit
    // just when this is true, so the first click on a node selects it and the next one can open
    // its label.
    m_clickedTwice = selected->Key() == m_lastKey;
    m_lastKey = selected->Key();
    m_tree->setDropHighlight(nullptr);
    // The QB picture shows whether the branch is open, whatever the selection does to it.
    if (tagOf(selected) == QLatin1String("QB"))
        selected->setImage(selected->Expanded() ? QStringLiteral("openQB") : QStringLiteral("closedQB"));
    m_tree->viewport()->update();
    // The callback is optional; without it the selection is still tracked but no panel is asked
    // for.
    if (showRightPanel)
        showRightPanel(tagOf(selected));
}

// ---- Drag and drop -----------------------------------------------------------------

void VTSVL_TREEVIEW::tvwDB_OLEStartDrag(DataObject& Data, int& AllowedEffects)
{
    AllowedEffects = vbDropEffectMove;
    Node* n = m_tree->SelectedItem();
    const QString text = n ? TreeRules::DragText(tagOf(n), n->Key(), getFolderUserType(n), Session().genericTopicID) : QString();
    // Remembered as well as put into the drag, so that suiteText can recognise it when it comes
    // back. An empty text means that the rules give this node nothing to drag, and then no data is
    // set.
    m_dragText = text;
    if (!text.isEmpty())
        Data.SetData(text);
}

void VTSVL_TREEVIEW::tvwDB_OLEDragOver(const DataObject& Data, int& Effect, int Shift, float x, float y)
{
    // Action and effect start as a refusal, so a move over empty space leaves nothing from an
    // earlier position for the drop to carry out.
    m_dropAction = 0;
    Effect = vbDropEffectNone;
    // Kept for scrollTimer_Timer, which looks up the node under a pointer that rests while the
    // tree moves beneath it.
    m_dragX = x;
    m_dragY = y;
    m_scrollDirection = TreeRules::AutoScrollDirection(int(y), PixelsToTwips(m_tree->height()));
    m_scrollTimer->setEnabled(m_scrollDirection != 0);
    Node* target = m_tree->HitTest(x, y);
    // A text counts only when this tree started its drag.
    const QString text = suiteText(Data);
    TreeRules::DropDecision d;
    // A Shift value of 2 is Ctrl held without Shift or Alt, following the Visual Basic masks.
    if (target)
        d = TreeRules::DragOver(text, Data.GetFormat(vbCFFiles), tagOf(target), target->Key(), getFolderUserType(target),
                                Session().genericTopicID, Shift == 2);
    m_dropAction = d.action;
    Effect = d.effect;
    // The highlight is more than a picture: tvwDB_OLEDragDrop carries nothing out unless one is
    // set.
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
    // Has to be read before the next line clears it, as it tells whether the last position was
    // accepted.
    const bool highlighted = m_tree->DropHighlight() != nullptr;
    m_tree->setDropHighlight(nullptr);
    if (!highlighted || !target)
        return;
    const QString text = suiteText(Data);
    const QString targetId = TreeRules::DropTargetId(tagOf(target), target->Key());
    // May hold nothing, for instance when files are dropped; the cases below test it before they
    // use the ids.
    const auto ids = TreeRules::DraggedIds(text);
    // The panels the drops go to; a panel the program lacks changes nothing.
    switch (m_dropAction) {
    case TreeRules::CopyBankQuestions:
    case TreeRules::MoveBankQuestions:
        if (auto* bank = WindowMakers::BankTreePanel::of(panelByName(QStringLiteral("ucQuestionBank"))); bank && ids) {
            // A drag text begins with a code of five letters, such as UMTOP, so the list of ids
            // starts at position 5.
            const QString list = text.mid(5);
            if (m_dropAction == TreeRules::CopyBankQuestions)
                bank->copySelectedIDsToTopic(list, bank->uc_topic_id(), targetId);
            else
                bank->moveSelectedIDsToTopic(list, bank->uc_topic_id(), targetId);
        }
        break;
    case TreeRules::MoveScore:
        if (auto* test = WindowMakers::TestTreePanel::of(panelByName(QStringLiteral("ucTest"))); test && ids) {
            // The target's key names both test and class: "t34k7" passes 34 and 7, and a key
            // without a second k passes class 0. The dragged ids must be present but are not
            // passed on.
            const QString key = target->Key();
            const qsizetype k = key.indexOf(u'k', 1);
            test->moveUserScoreToOtherTest(keyId(key), k > 0 ? key.mid(k + 1).toInt() : 0);
        }
        break;
    case TreeRules::Media:
        if (auto* media = WindowMakers::MediaTreePanel::of(panelByName(QStringLiteral("ucMedia")))) {
            // An empty text here means that the drag did not start in the suite, so the panel gets
            // the data object itself to read. Otherwise the code UMTOP tells a folder from a media
            // item, and the first id is the one moved.
            if (text.isEmpty())
                media->ucOLEDragDropB(Data);
            else if (ids && text.startsWith(QLatin1String("UMTOP")))
                media->moveSelectedFolder(QString::number(ids->first()), targetId);
            else if (ids)
                media->moveSelectedImage(QString::number(ids->first()), targetId);
        }
        break;
    case TreeRules::Users:
        if (!text.isEmpty())
            moveUsersDrop(text, target);
        break;
    case TreeRules::Subjects:
        if (auto* bank = WindowMakers::BankTreePanel::of(panelByName(QStringLiteral("ucQuestionBank"))); bank && ids)
            bank->moveSelectedFolder(QString::number(ids->first()), targetId);
        break;
    default:
        break;
    }
}

void VTSVL_TREEVIEW::moveUsersDrop(const QString& text, Node* target)
{
    WindowMakers::UserTreePanel* users = WindowMakers::UserTreePanel::of(panelByName(QStringLiteral("ucTaker")));
    const QString code = text.left(5);
    const int16_t type = int16_t(TreeRules::UserTypeOfCode(code));
    const auto ids = TreeRules::DraggedIds(text);
    // The panel's move calls take a single id, so a text with none or several changes nothing.
    if (!users || !ids || ids->size() != 1)
        return;
    const QString id = QString::number(ids->first());
    const QString dest = TreeRules::DropTargetId(tagOf(target), target->Key());
    // The last letter of the code tells the two apart: U is a user, another letter a user folder.
    if (code.endsWith(u'U'))
        users->moveSelectedUser(id, dest, type);
    else
        users->moveSelectedFolder(id, dest, type);
}

// ---- Editing -----------------------------------------------------------------------

namespace {

// The three fixed branches without the folders inside them, which isUserBranchTag includes.
bool isUserTypeTag(const QString& tag)
{
    return tag == QLatin1String("Instructors") || tag == QLatin1String("Admins") || tag == QLatin1String("Takers");
}

} // namespace

QString VTSVL_TREEVIEW::suiteText(const DataObject& Data) const
{
    // A text counts only when this tree or another window of the suite started its drag.
    if (!Data.GetFormat(vbCFText))
        return QString();
    const QString text = Data.GetData(vbCFText);
    // The || binds tighter than the ?:, so either test lets the text through. Text from another
    // program reads as empty here and is then treated as no text at all.
    return Data.fromSuite || (!m_dragText.isEmpty() && text == m_dragText) ? text : QString();
}

// The callback comes first when it is set; otherwise the main window's last panel is used. Null
// when there is no main window.
QObject* VTSVL_TREEVIEW::shownPanel() const
{
    if (panelShownLast)
        return panelShownLast();
    frmTreeview* main = frmTreeview::current();
    return main ? main->sLastRightPanel.data() : nullptr;
}

void VTSVL_TREEVIEW::logChange(int32_t type, const QString& text)
{
    Session().Log(text, type, CurrentUser().ID);
}

Node* VTSVL_TREEVIEW::userTypeNode(int32_t userType) const
{
    const QString key = userTypeKey(userType);
    return key.isEmpty() ? nullptr : m_tree->Nodes().Find(key);
}

std::optional<int32_t> VTSVL_TREEVIEW::actionLogBase() const
{
    return TreeRules::ActionLogBase(tagOf(m_tree->SelectedItem()));
}

// Adds a class through the class panel and then a node for it. The panel stores the record, so its
// id is read from the panel after addNewRecord.
void VTSVL_TREEVIEW::newClass_Click()
{
    QObject* p = panelByName(QStringLiteral("ucClasses"));
    WindowMakers::ClassTreePanel* classes = WindowMakers::ClassTreePanel::of(p);
    if (!classes)
        return;
    // Brings the class panel to the front when another one is shown, so that the record is added
    // with its panel on the screen.
    if (auto* w = qobject_cast<QWidget*>(p); w && !w->isVisible() && showRightPanel)
        showRightPanel(QStringLiteral("Class"));
    const QString code = classes->addNewRecord();
    Node* branch = m_tree->Nodes().Find(QStringLiteral("Classes"));
    // An empty code means that no class was added; the click handling then shows the panel of the
    // node still selected.
    if (code.isEmpty() || !branch) {
        tvwDB_NodeClick(m_tree->SelectedItem());
        m_tree->setFocus();
        return;
    }
    // Sorting is on just for this one insertion, which puts the class in its alphabetical place.
    // It is turned off before the archive class is placed, as that place does not follow from the
    // text.
    branch->setSorted(true);
    Node* n = addNode(branch, tvwChild, QStringLiteral("k%1").arg(classes->uc_CLID()), code, QStringLiteral("class"),
                      QStringLiteral("Class"));
    n->EnsureVisible();
    m_tree->setSelectedItem(n);
    logChange(31, code);
    branch->setSorted(false);
    Module1::PlaceArchiveClassNode(*m_tree);
}

// Adds a user where the selection points: into the selected type branch or folder, or next to the
// selected user. Other selections lead to the top of Takers.
void VTSVL_TREEVIEW::newUser_Click()
{
    QObject* p = panelByName(QStringLiteral("ucTaker"));
    WindowMakers::UserTreePanel* users = WindowMakers::UserTreePanel::of(p);
    if (!users)
        return;
    if (auto* w = qobject_cast<QWidget*>(p); w && !w->isVisible() && showRightPanel)
        showRightPanel(QStringLiteral("User"));
    Node* sel = m_tree->SelectedItem();
    const QString tag = tagOf(sel);
    // Folder 0 and type 3 stand for the top of Takers, so a selected Takers branch needs no case
    // of its own below.
    int32_t folder = 0, type = 3;
    Node* receiver = nullptr;
    if (tag == QLatin1String("Instructors")) {
        type = 2, receiver = sel;
    } else if (tag == QLatin1String("Admins")) {
        type = 1, receiver = sel;
    } else if (tag == QLatin1String("UserTopic")) {
        folder = keyId(sel->Key()), type = getFolderUserType(sel), receiver = sel;
    } else if (tag == QLatin1String("User") && sel->Parent()) {
        Node* parent = sel->Parent();
        // A user directly under a type branch has folder 0; one under the folder "r15" passes 15
        // on to the new user.
        folder = tagOf(parent) == QLatin1String("UserTopic") ? keyId(parent->Key()) : 0;
        type = getFolderUserType(parent), receiver = parent;
    }
    if (!receiver || type < 1 || type > 3) {
        folder = 0, type = 3;
        receiver = userTypeNode(3);
    }
    // Loaded before the record is added. A load afterwards would read the new user from the
    // database, and the node added below would repeat its key.
    if (receiver)
        ensureLoaded(receiver->Key());
    const QString name = users->addNewRecord(folder, type);
    if (name.isEmpty() || !receiver) {
        tvwDB_NodeClick(m_tree->SelectedItem());
        m_tree->setFocus();
        return;
    }
    // The set of users has changed, so the class panel's loaded flag is cleared; deleting a user
    // and moveUser do the same.
    if (WindowMakers::ClassTreePanel* classes = WindowMakers::ClassTreePanel::of(panelByName(QStringLiteral("ucClasses"))))
        classes->setBLoaded(false);
    Node* n = addNode(receiver, tvwChild, QStringLiteral("u%1").arg(users->uc_taID()), name, userImage(users->uc_UserType()),
                      QStringLiteral("User"));
    n->EnsureVisible();
    m_tree->setSelectedItem(n);
    logChange(41, name);
}

void VTSVL_TREEVIEW::addFolderNode(const QString& parentKey, const QString& key, const QString& name, const QString& tag)
{
    Node* before = m_tree->SelectedItem();
    Node* parent = m_tree->Nodes().Find(parentKey);
    if (!parent)
        return;
    // A node that already has this key is used again instead of adding a second one.
    Node* n = m_tree->Nodes().Exists(key) ? m_tree->Nodes().Find(key)
                                          : addNode(parent, tvwChild, key, name, QStringLiteral("closedFolder"), tag);
    m_tree->setSelectedItem(n);
    if (before && before->Parent())
        before->Parent()->setExpanded(true);
    n->EnsureVisible();
    tvwDB_NodeClick(n);
}

void VTSVL_TREEVIEW::addUserFolder(int32_t parentid, int16_t userType)
{
    WindowMakers::UserTreePanel* users = WindowMakers::UserTreePanel::of(panelByName(QStringLiteral("ucTaker")));
    if (!users)
        return;
    const QString name = users->addNewUserFolder(parentid, userType);
    if (name.isEmpty())
        return;
    // Parent 0 means the top level, whose node is the type's own branch; another id, such as 15,
    // is looked up as "r15".
    Node* parent = parentid != 0 ? m_tree->Nodes().Find(QStringLiteral("r%1").arg(parentid)) : userTypeNode(userType);
    if (!parent)
        return;
    // Expanding loads the folder, which may already bring the new one.
    parent->setExpanded(true);
    const QString key = QStringLiteral("r%1").arg(users->uc_user_folder_id());
    Node* n = m_tree->Nodes().Find(key);
    if (!n) {
        n = addNode(parent, tvwChild, key, name, QStringLiteral("closedFolder"), QStringLiteral("UserTopic"));
        // Repeated because the parent may have had nothing to open before this node was added.
        parent->setExpanded(true);
    }
    n->EnsureVisible();
    m_tree->setSelectedItem(n);
    tvwDB_NodeClick(n);
}

void VTSVL_TREEVIEW::addMediaFolder(int32_t parentid)
{
    WindowMakers::MediaTreePanel* media = WindowMakers::MediaTreePanel::of(panelByName(QStringLiteral("ucMedia")));
    if (!media)
        return;
    const QString name = media->addNewMediaFolder(parentid);
    if (name.isEmpty())
        return;
    // Parent 0 stands for the Media branch itself, while parent 4 is looked up as "m4". The new
    // folder's id is read from the panel after the folder was added.
    addFolderNode(parentid != 0 ? QStringLiteral("m%1").arg(parentid) : QStringLiteral("Media"),
                  QStringLiteral("m%1").arg(media->uc_media_folder_id()), name, QStringLiteral("MediaTopic"));
}

void VTSVL_TREEVIEW::addTopic(int32_t parentid)
{
    WindowMakers::BankTreePanel* bank = WindowMakers::BankTreePanel::of(panelByName(QStringLiteral("ucQuestionBank")));
    if (!bank)
        return;
    const QString name = bank->addNewTopic(parentid);
    if (name.isEmpty())
        return;
    addFolderNode(parentid != 0 ? QStringLiteral("q%1").arg(parentid) : QStringLiteral("QB"),
                  QStringLiteral("q%1").arg(bank->uc_topic_id()), name, QStringLiteral("QBTopic"));
}

// Lets the shown panel delete its current record and then removes the selected node, so panel and
// selection must belong to the same record. If the panel throws or returns false, the tree stays
// as it was.
void VTSVL_TREEVIEW::DeleteObject()
{
    Node* n = m_tree->SelectedItem();
    VeltoraPanel* shown = VeltoraPanel::of(shownPanel());
    if (!n || !shown)
        return;
    bool deleted = false;
    try {
        deleted = shown->deleteCurrentRecord();
    } catch (const vb::VLError&) {
        return;
    }
    if (!deleted)
        return;
    const QString tag = tagOf(n);
    // The record is gone but its node still exists here, so the text for the log can be read from
    // it. Children worth keeping are moved out next, as removing the node takes the rest with it.
    logChange(TreeRules::DeletionLogType(tag), n->Text());
    repairAfterDelete(n, tag);
    // Chosen and selected before the removal, since n cannot be used after it. The previous
    // sibling is preferred, and a first child gives way to its parent.
    Node* next = n->Previous() ? n->Previous() : n->Parent();
    if (next)
        m_tree->setSelectedItem(next);
    m_tree->Nodes().Remove(QVariant::fromValue(n));
    tvwDB_NodeClick(next);
}

// Finds a new place for the children of a node about to be removed, and updates what depends on
// them. It has to run while the node is still in the tree.
void VTSVL_TREEVIEW::repairAfterDelete(Node* node, const QString& tag)
{
    NodeCollection& nodes = m_tree->Nodes();
    if (tag == QLatin1String("Class")) {
        const int32_t archive = Session().ArchiveID;
        Node* archiveNode = nodes.Find(QStringLiteral("k%1").arg(archive));
        // Collected first, because moving or removing a child would break the walk through Next().
        QList<Node*> children;
        for (Node* c = node->Child(); c; c = c->Next())
            children << c;
        for (Node* c : children) {
            const int32_t testId = keyId(c->Key());
            const QString archiveKey = QStringLiteral("t%1k%2").arg(testId).arg(archive);
            // A test held by the deleted class alone moves to the archive under a new key: with
            // archive 2, "t34k7" becomes "t34k2". The picture openTestSh marks a shared test,
            // which has nodes in other classes and loses this one. Without an archive node, or
            // with the key already taken, the node is removed as well.
            if (c->Image().toString() != QLatin1String("openTestSh") && archiveNode && !nodes.Exists(archiveKey)) {
                c->setKey(archiveKey);
                c->setParent(archiveNode);
                continue;
            }
            nodes.Remove(QVariant::fromValue(c));
            RecordsetPtr rs = query(QStringLiteral("select cl_id from tests_classes where tst_id = %1").arg(testId));
            QList<int32_t> left;
            // Two rows are enough to tell whether the test is still shared, so reading stops
            // there.
            for (; !rs->Eof() && left.size() < 2; rs->MoveNext())
                left << rs->value(0).toInt();
            rs->Close();
            // With one class left the test is no longer shared, so its remaining node gets the
            // plain picture of a test or survey.
            if (left.size() == 1)
                if (Node* other = nodes.Find(QStringLiteral("t%1k%2").arg(testId).arg(left.first())))
                    other->setImage(tagOf(other) == QLatin1String("Tests") ? QStringLiteral("closedTest")
                                                                          : QStringLiteral("surveyTest"));
        }
        m_tree->setFocus();
    } else if (tag == QLatin1String("MediaTopic") || tag == QLatin1String("UserTopic")) {
        Node* parent = node->Parent();
        QList<Node*> children;
        for (Node* c = node->Child(); c; c = c->Next())
            children << c;
        for (Node* c : children) {
            // The placeholder is not content, so it stays behind and goes with the folder; the
            // other children move up one level.
            if (tagOf(c) == kPlaceholder || !parent)
                continue;
            c->setParent(parent);
        }
    } else if (tag == QLatin1String("User")) {
        if (WindowMakers::ClassTreePanel* classes = WindowMakers::ClassTreePanel::of(panelByName(QStringLiteral("ucClasses"))))
            classes->setBLoaded(false);
    }
}

// Returns true to refuse the edit. It is allowed on the second click on a node of a kind that can
// be renamed, and the root is excluded.
bool VTSVL_TREEVIEW::tvwDB_BeforeLabelEdit()
{
    Node* n = m_tree->SelectedItem();
    if (!n || !m_clickedTwice || n == rootNode())
        return true;
    static const QSet<QString> renamable{QStringLiteral("MediaTopic"), QStringLiteral("UserTopic"), QStringLiteral("QBTopic"),
                                         QStringLiteral("Tests"),      QStringLiteral("Surveys"),   QStringLiteral("PWX"),
                                         QStringLiteral("SWX"),        QStringLiteral("MWX"),       QStringLiteral("ZWX")};
    const QString tag = tagOf(n);
    // Classes are answered here, as they are not in the set: the archive class, known by its text,
    // keeps its name and the others can be renamed.
    if (tag == QLatin1String("Class"))
        return n->Text() == QLatin1String("ARCHIVE");
    return !renamable.contains(tag);
}

// Returns true to refuse the new label. The panel stores the name first, so the tree shows it just
// when the record has it too.
bool VTSVL_TREEVIEW::tvwDB_AfterLabelEdit(const QString& newString)
{
    Node* n = m_tree->SelectedItem();
    if (!n || newString.isEmpty())
        return true;
    VeltoraPanel* shown = VeltoraPanel::of(shownPanel());
    if (!shown)
        return true;
    bool stored = false;
    try {
        // The panel answers with a variant, and an empty one converts to false, so it counts as
        // not stored.
        stored = shown->editCurrentTreeField(newString).toBool();
    } catch (const vb::VLError&) {
        stored = false;
    }
    if (!stored)
        return true;
    // The log type of a rename lies 5 above the base of the node's kind; a kind without a base is
    // renamed without an entry.
    if (const std::optional<int32_t> base = TreeRules::ActionLogBase(tagOf(n)))
        logChange(*base + 5, newString);
    if (showRightPanel)
        showRightPanel(tagOf(n));
    return false;
}

// Moves a user's node after the type has changed. The new type is read from the user panel, not
// looked up by ta_id, so the panel has to hold this user at the time of the call.
void VTSVL_TREEVIEW::moveUser(int32_t ta_id)
{
    WindowMakers::UserTreePanel* users = WindowMakers::UserTreePanel::of(panelByName(QStringLiteral("ucTaker")));
    Node* n = m_tree->Nodes().Find(QStringLiteral("u%1").arg(ta_id));
    if (!users || !n)
        return;
    const int32_t type = users->uc_UserType();
    Node* dest = userTypeNode(type);
    if (WindowMakers::ClassTreePanel* classes = WindowMakers::ClassTreePanel::of(panelByName(QStringLiteral("ucClasses"))))
        classes->setBLoaded(false);
    // A branch not shown, or not loaded yet (its load brings the user): the node goes.
    if (!dest || (dest->Child() && tagOf(dest->Child()) == kPlaceholder)) {
        // The selection leaves the node before it is removed, going to the new branch if there is
        // one and else to the node's parent.
        if (m_tree->SelectedItem() == n)
            m_tree->setSelectedItem(dest ? dest : n->Parent());
        m_tree->Nodes().Remove(QVariant::fromValue(n));
        return;
    }
    // The node lands directly under the type branch, whatever folder it was in, and takes the
    // picture of its new type.
    n->setParent(dest);
    n->setImage(userImage(type));
}

void VTSVL_TREEVIEW::tvwDB_DblClick()
{
    Node* n = m_tree->SelectedItem();
    if (!n)
        return;
    const QString tag = tagOf(n);
    if (tag == QLatin1String("QB")) {
        // A double click on the bank itself opens no editor; the picture is just matched to
        // whether the branch is open.
        n->setImage(n->Expanded() ? QStringLiteral("openQB") : QStringLiteral("closedQB"));
        return;
    }
    const bool test = tag == QLatin1String("Tests") || tag == QLatin1String("Surveys");
    if (!test && tag != QLatin1String("QBTopic"))
        return;
    WindowMakers::EditorMaker& make = WindowMakers::editorWindowMaker();
    WindowMakers::EditorWindow* editor = make ? make() : nullptr;
    if (!editor || !editor->window())
        return;
    QWidget& window = *editor->window();
    // Used before the load and again after a successful one; it does nothing when no placeEditor
    // callback is set.
    auto place = [&] {
        if (placeEditor)
            placeEditor(window);
    };
    bool loaded = false;
    if (test) {
        editor->newBlankTest(tag == QLatin1String("Tests") ? 0 : 1);
        place();
        // Painted at once, because the load that follows keeps the event loop from drawing the
        // window.
        window.repaint();
        const QString key = n->Key();
        const qsizetype k = key.indexOf(u'k', 1);
        // The key gives both ids: "t34k7" loads test 34 in class 7, and a key without a second k
        // passes class 0.
        loaded = editor->loadExistingTest(keyId(key), k > 0 ? key.mid(k + 1).toInt() : 0, 0);
    } else {
        editor->newBlankTest(3);
        place();
        window.repaint();
        // A topic passes 0 for test and class, and its own id goes in third place.
        loaded = editor->loadExistingTest(0, 0, keyId(n->Key()));
        // The request serves once: it is cleared after the jump and stays set if the topic could
        // not be loaded.
        if (loaded && JumpToQuestion > 0) {
            editor->JumpToQuestion(JumpToQuestion);
            JumpToQuestion = 0;
        }
    }
    if (loaded) {
        place();
        return;
    }
    // Nothing was loaded, so the blank window is closed and the focus returns to the tree.
    window.close();
    m_tree->setFocus();
}

void VTSVL_TREEVIEW::tvwDB_KeyUp(int keycode, int Shift)
{
    Q_UNUSED(Shift);
    const QString tag = tagOf(m_tree->SelectedItem());
    // The numbers are Windows virtual key codes: 116 is F5, 46 Delete, 45 Insert and 13 Enter.
    switch (keycode) {
    case 116:
        if (isUserTypeTag(tag) || tag == QLatin1String("Users"))
            refreshUsers();
        break;
    case 46:
        DeleteObject();
        break;
    case 45:
        // Insert adds the kind of record that the selected node belongs to. Media folders and
        // topics are added with parent 0, so they go to the top level and not into the selected
        // folder.
        if (tag == QLatin1String("Classes") || tag == QLatin1String("Class"))
            newClass_Click();
        else if (tag == QLatin1String("Users") || tag == QLatin1String("User") || tag == QLatin1String("UserTopic")
                 || isUserTypeTag(tag))
            newUser_Click();
        else if (tag == QLatin1String("MediaTopic"))
            addMediaFolder(0);
        else if (tag == QLatin1String("QBTopic"))
            addTopic(0);
        break;
    case 13:
        if (tag == QLatin1String("Tests") || tag == QLatin1String("Surveys") || tag == QLatin1String("QBTopic"))
            tvwDB_DblClick();
        break;
    default:
        break;
    }
}
