/*
 * Shows the media of the question being edited in a small tool window, lets the author choose
 * another, and for a "Point and Click" question lets areas be drawn on the picture. loadData()
 * prepares a question, loadMedia() picks the viewer for a media type, and the chooser covers the
 * same space until btnImport_Click() or btnCancel_Click() closes it. Choices and areas go straight
 * into the shared QuestionBuffer(), and markChanged() reports them to the model. Each area exists
 * twice, as pixel shapes here and as text in twips in the buffer, and the two must change
 * together. The mouse handlers move only a selection box; Picture1_MouseUp() turns it into the new
 * area.
 */
#include "MainMenu/ui/frmMedia.h"

#include "MainMenu/CSession.h"
#include "MainMenu/EditorState.h"
#include "MainMenu/VTSVL_VLModel.h"
#include "MainMenu/ui/MediaPanes.h"
#include "MainMenu/ui/VTSVL_MEDIA.h"
#include "MainMenu/ui/VTSVL_TREEVIEW.h"
#include "common/CDAC_ADO.h"
#include "common/VLDatabase.h"
#include "common/modCache.h"
#include "common/ui/modURL_RTF.h"
#include "platform/Prompt.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/TreeView.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QUrl>

using namespace platform::ui;

namespace {
// At 15 twips to the pixel this is 237 by 200 pixels, without the toolbar.
constexpr int kSmallWidth = 3555, kSmallHeight = 3000;   // twips
// All four coordinates at this value mean that there is no selection box; paintAreas() tests the
// left one.
constexpr int kNoBox = -100;
const QColor kHatch(0, 0, 255), kEllipsePen(255, 255, 0), kHandleFill(0, 128, 128);

// The tools' pictures: the window is narrow, so the bar shows pictures and the tips name them.
QPixmap toolPicture(const char* key)
{
    QPixmap pm(20, 20);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.5));
    const QString k = QString::fromLatin1(key);
    if (k == QLatin1String("newMedia")) {
        p.setBrush(QColor(0xe8, 0xc0, 0x40));
        p.drawRect(QRectF(2.5, 6.5, 15, 10));
        p.drawRect(QRectF(2.5, 4.5, 6, 2));
    } else if (k == QLatin1String("removeMedia")) {
        p.setPen(QPen(Qt::red, 2.5));
        p.drawLine(QPointF(4, 4), QPointF(16, 16));
        p.drawLine(QPointF(16, 4), QPointF(4, 16));
    } else if (k == QLatin1String("Arrow")) {
        p.setBrush(Qt::white);
        const QPointF arrow[] = {{5, 2}, {5, 16}, {9, 12}, {12, 18}, {14, 17}, {11, 11}, {16, 11}};
        p.drawPolygon(arrow, 7);
    } else if (k == QLatin1String("Circle")) {
        p.setBrush(QBrush(QColor(0, 0, 255), Qt::DiagCrossPattern));
        p.drawEllipse(QRectF(3, 4, 14, 12));
    } else if (k == QLatin1String("Rectangle")) {
        p.setBrush(QBrush(QColor(0, 0, 255), Qt::DiagCrossPattern));
        p.drawRect(QRectF(3.5, 5.5, 13, 9));
    } else {
        // A key not matched above gets this picture, and "Remove" relies on that.
        p.setPen(QPen(Qt::darkGray, 1, Qt::DotLine));
        p.drawRect(QRectF(3.5, 5.5, 13, 9));
        p.setPen(QPen(Qt::red, 2.5));
        p.drawLine(QPointF(6, 10), QPointF(14, 10));
    }
    return pm;
}

bool isNumber(const QString& s)
{
    bool ok = false;
    s.trimmed().toDouble(&ok);
    return ok;
}
} // namespace

// The picture box: its picture, and for a "Point and Click" question the areas,
// handles and selection box drawn over it; the mouse goes to the window in twips.
class frmMediaPicture : public QWidget {
public:
    frmMediaPicture(frmMedia* owner) : QWidget(owner), m_owner(owner)
    {
        setObjectName(QStringLiteral("Picture1"));
        // Without tracking, moves would arrive only while a button is down, and the cursor could
        // not change over handles and areas.
        setMouseTracking(true);
    }
    void setPicture(const QPixmap& pm)
    {
        m_picture = pm;
        resize(pm.isNull() ? QSize(0, 0) : pm.size());   // the box sizes itself to its picture
        update();
    }
    const QPixmap& picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // The picture goes first, since the areas are painted over it.
        if (!m_picture.isNull())
            p.drawPixmap(0, 0, m_picture);
        if (m_owner->isPointAndClick)
            m_owner->paintAreas(p);
    }
    static int button(const QMouseEvent* e)
    {
        // A move event has no button of its own, so the buttons held down are used. The result
        // adds 1 for left, 2 for right and 4 for middle: a move with left and right held gives 3,
        // which is not the 1 that a drag needs.
        const Qt::MouseButtons b = e->type() == QEvent::MouseMove ? e->buttons() : e->button();
        return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) | (b & Qt::MiddleButton ? 4 : 0);
    }
    static float tx(const QMouseEvent* e) { return float(e->position().x() * TwipsPerPixel); }
    static float ty(const QMouseEvent* e) { return float(e->position().y() * TwipsPerPixel); }
    void mousePressEvent(QMouseEvent* e) override { m_owner->Picture1_MouseDown(button(e), tx(e), ty(e)); }
    void mouseMoveEvent(QMouseEvent* e) override { m_owner->Picture1_MouseMove(button(e), tx(e), ty(e)); }
    void mouseReleaseEvent(QMouseEvent* e) override { m_owner->Picture1_MouseUp(button(e), tx(e), ty(e)); }

private:
    frmMedia* m_owner;
    QPixmap m_picture;
};

double frmMedia::twipsPerPixelX() { return TwipsPerPixel; }
double frmMedia::twipsPerPixelY() { return TwipsPerPixel; }

// Creates the viewers and the chooser once and hides them; later calls only show, hide and place
// them. The window itself has no layout, so sizeInner() and layoutChooser() set positions by hand.
// The model is kept by reference and must outlive the window.
frmMedia::frmMedia(VTSVL_VLModel& model, QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      m_model(model)
{
    setObjectName(QStringLiteral("frmMedia"));
    setWindowTitle(QStringLiteral("Media"));

    m_bar = new Toolbar(this, QStringLiteral("ActiveBar21"));
    auto* toolImages = new ImageList(this, QStringLiteral("ImageList2"));
    for (const char* k : {"newMedia", "removeMedia", "Arrow", "Circle", "Rectangle", "Remove"})
        toolImages->Add(QString::fromLatin1(k), toolPicture(k));
    m_bar->setImageList(toolImages);
    m_bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    struct ToolDef {
        const char *key, *caption, *tip;
    };
    for (const ToolDef& t : {ToolDef {"newMedia", "Choose", "Choose a Media file"}, ToolDef {"removeMedia", "Remove", "Remove this Media"},
                             ToolDef {"Arrow", "Select", "Selection Tool"}, ToolDef {"Circle", "Ellipse", "Add an Ellipse"},
                             ToolDef {"Rectangle", "Rectangle", "Add a Rectangle"},
                             ToolDef {"Remove", "Remove Area", "Remove Selected Area"}}) {
        // The key is passed twice, for the button and for its picture in the image list.
        // toolClick() tells the tools apart by it.
        Button* b = m_bar->Buttons().Add(0, QString::fromLatin1(t.key), QString::fromLatin1(t.caption), 0, QString::fromLatin1(t.key));
        b->setToolTipText(QString::fromLatin1(t.tip));
    }
    connect(m_bar, &Toolbar::ButtonClick, this, [this](Button* b) { toolClick(b->Key()); });

    m_picture = new frmMediaPicture(this);
    m_images = new ImageList(this, QStringLiteral("ImageList1"));
    AddTreeImages(*m_images, {QStringLiteral("picture"), QStringLiteral("video"), QStringLiteral("sound"), QStringLiteral("misc_media"),
                              QStringLiteral("closedFolder"), QStringLiteral("openFolder")});
    m_tree = new TreeView(this, QStringLiteral("TreeView1"));
    m_tree->setImageList(m_images);
    m_tree->setHideSelection(false);
    connect(m_tree, &TreeView::NodeClick, this, [this](Node*) { TreeView1_NodeClick(); });
    connect(m_tree, &TreeView::Expand, this, [](Node* n) { VTSVL_MEDIA::setFolderImage(n, true); });
    connect(m_tree, &TreeView::Collapse, this, [](Node* n) { VTSVL_MEDIA::setFolderImage(n, false); });
    m_media = new VTSVL_MEDIA(this, QStringLiteral("ucMedia"));

    m_opts = new QGroupBox(this);
    m_opts->setObjectName(QStringLiteral("frmMediaOpts"));
    m_launch = new QCheckBox(QStringLiteral("Automatically launch media after "), m_opts);
    m_launch->setObjectName(QStringLiteral("cmbLaunchAuto"));
    m_seconds = new QLineEdit(m_opts);
    m_seconds->setObjectName(QStringLiteral("txtMediaSeconds"));
    // Two characters make 99 the highest number; the view count below has the same limit.
    m_seconds->setMaxLength(2);
    m_seconds->setFixedWidth(32);
    m_seconds->setEnabled(false);
    auto* secondsLabel = new QLabel(QStringLiteral("seconds"), m_opts);
    m_views = new QCheckBox(QStringLiteral("Limit number of times media can be viewed to"), m_opts);
    m_views->setObjectName(QStringLiteral("chkMediaViews"));
    m_viewCount = new QLineEdit(m_opts);
    m_viewCount->setObjectName(QStringLiteral("txtMediaViews"));
    m_viewCount->setMaxLength(2);
    m_viewCount->setFixedWidth(32);
    m_viewCount->setEnabled(false);
    auto* ol = new QGridLayout(m_opts);
    ol->addWidget(m_launch, 0, 0);
    ol->addWidget(m_seconds, 0, 1);
    ol->addWidget(secondsLabel, 0, 2);
    ol->addWidget(m_views, 1, 0);
    ol->addWidget(m_viewCount, 1, 1);
    ol->setColumnStretch(3, 1);
    // Each number box follows its check box. The signal comes only when the state changes, which
    // is why both boxes start disabled here and showOptions() also sets them itself.
    connect(m_launch, &QCheckBox::toggled, m_seconds, &QWidget::setEnabled);
    connect(m_views, &QCheckBox::toggled, m_viewCount, &QWidget::setEnabled);

    m_import = new QPushButton(QStringLiteral("Use Media"), this);
    m_import->setObjectName(QStringLiteral("btnImport"));
    m_import->setToolTip(QStringLiteral("Import selected media"));
    m_import->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("btnCancel"));
    connect(m_import, &QPushButton::clicked, this, &frmMedia::btnImport_Click);
    connect(m_cancel, &QPushButton::clicked, this, &frmMedia::btnCancel_Click);

    auto label = [this](const char* name, const char* text) {
        auto* l = new QLabel(QString::fromLatin1(text), this);
        l->setObjectName(QString::fromLatin1(name));
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignCenter);
        l->hide();
        return l;
    };
    m_noMedia = label("lblNoMedia", "No Media selected for this Question");
    m_notAval1 = label("lblNotAval1", "Media Not Available!");
    m_notAval1->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    m_notAval2 = label("lblNotAval2", "That media file is not available. It may have been removed from the Veltora.");
    m_player = new MediaPlayerPane(this);
    m_player->hide();
    m_browser = new BrowserPane(this);
    m_browser->hide();
    m_openFile = new QPushButton(QStringLiteral("Open with the system's viewer..."), this);
    m_openFile->setObjectName(QStringLiteral("cmdOpenMedia"));
    m_openFile->hide();
    connect(m_openFile, &QPushButton::clicked, this, &frmMedia::openOtherFile);

    // Window load.
    resetSelection();
    // In dragMode, -1 means no handle, 0 the top left one and 1 the bottom right one. A grab point
    // of (-1, -1) means that no area is held.
    dragMode = -1;
    selectedArea = 0;
    m_grabPoint = QPoint(-1, -1);
    hideChooser();
    sizeInner(kSmallWidth, kSmallHeight);
}

frmMedia::~frmMedia() = default;

QWidget* frmMedia::Picture1() const { return m_picture; }

// An unknown key counts as disabled.
bool frmMedia::toolEnabled(const QString& tool) const
{
    const Button* b = m_bar->Buttons().Item(tool);
    return b && b->Enabled();
}

void frmMedia::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // At the right edge of the screen the first time, then where the author left it.
    if (m_rememberedLeft == 0) {
        const QRect screen = QApplication::primaryScreen()->availableGeometry();
        m_rememberedLeft = screen.right() - frameGeometry().width();
    }
    if (m_rememberedTop == 0)
        m_rememberedTop = y();
    move(m_rememberedLeft, m_rememberedTop);
}

void frmMedia::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    // The position is remembered when the window loses activation, not at every move, and
    // showEvent() puts it back there.
    if (e->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible()) {
        m_rememberedLeft = x();
        m_rememberedTop = y();
        raise();
    }
}

void frmMedia::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        btnImport_Click();
        return;
    }
    // Esc cancels only while the chooser is open, which its visible Cancel button shows; otherwise
    // the key goes to the base class.
    if (e->key() == Qt::Key_Escape && m_cancel->isVisible()) {
        btnCancel_Click();
        return;
    }
    QWidget::keyPressEvent(e);
}

// The client area in twips, the toolbar above it.
void frmMedia::sizeInner(int widthTwips, int heightTwips)
{
    // A minimized or maximized window keeps its size and its children's places.
    if (isMinimized() || isMaximized())
        return;
    // The bar's height is added on top: 3000 twips at 15 to the pixel with a bar of 30 pixels give
    // a window 230 high.
    resize(TwipsToPixels(widthTwips), TwipsToPixels(heightTwips) + m_bar->sizeHint().height());
    m_bar->setGeometry(0, 0, width(), m_bar->sizeHint().height());
    const QRect below(0, m_bar->sizeHint().height(), width(), height() - m_bar->sizeHint().height());
    // These two labels share the upper half because loadMedia() shows one or the other; the longer
    // explanation has the lower half.
    for (QLabel* l : {m_noMedia, m_notAval1})
        l->setGeometry(below.adjusted(8, 8, -8, -below.height() / 2));
    m_notAval2->setGeometry(below.adjusted(8, below.height() / 2, -8, -8));
}

// The player and the browser are emptied as well as hidden, so that neither keeps the former
// media. loadMedia() calls this before it shows anything.
void frmMedia::hideViewers()
{
    m_picture->hide();
    m_player->setFileName(QString());
    m_browser->Navigate(QStringLiteral("about:blank"));
    m_player->hide();
    m_browser->hide();
    m_openFile->hide();
}

void frmMedia::hideChooser()
{
    // The same widgets are listed in toolClick() for showing; a widget added to the chooser
    // belongs in both lists.
    for (QWidget* w : std::initializer_list<QWidget*> {m_tree, m_opts, m_media, m_import, m_cancel})
        w->hide();
}

// Removes the box and parks both handles at -20, outside the picture, where no click reaches them
// and paintAreas() skips them. selectedArea is left alone, so the caller sets it.
void frmMedia::resetSelection()
{
    m_selectionBox.setCoords(kNoBox, kNoBox, kNoBox, kNoBox);
    m_grabBox = m_selectionBox;
    m_handles[0] = QRegion(QRect(-20, -20, 5, 5));
    m_handles[1] = QRegion(QRect(-20, -20, 5, 5));
}

// Switches the window to another question. QuestionBuffer() must already hold that question, since
// buildAreaRegions() reads the areas from it. The old shapes are cleared first, so none stays
// behind for a question with fewer areas or of another kind.
void frmMedia::loadData(int32_t mediaId, bool pointAndClick, const QString& options)
{
    for (QRegion& r : areaRegions)
        r = QRegion();
    m_areaRects.fill(QRect());
    resetSelection();
    selectedArea = 0;
    dragMode = -1;
    isPointAndClick = pointAndClick;
    shownMediaId = mediaId;
    // Used here for its effect: it closes the chooser and loads shownMediaId, which therefore has
    // to be set first.
    btnCancel_Click();
    for (const char* t : {"Arrow", "Circle", "Rectangle"})
        m_bar->Buttons().Item(QString::fromLatin1(t))->setEnabled(isPointAndClick);
    m_bar->Buttons().Item(QStringLiteral("Remove"))->setEnabled(false);
    if (isPointAndClick)
        buildAreaRegions();

    NodeCollection& nodes = m_tree->Nodes();
    nodes.Clear();
    // The top node has an empty key, by which btnImport_Click() knows that no media is selected.
    Node* root = nodes.Add(QVariant(), tvwNext, QString(), QStringLiteral("Media"), QStringLiteral("openFolder"));
    root->setTag(QStringLiteral("Top"));
    m_media->addMediaToTree(*m_tree, root->Index(), isPointAndClick ? 1 : 0);
    root->setExpanded(true);
    // The limit on viewings is not offered for a "Point and Click" question.
    m_views->setEnabled(!isPointAndClick);
    showOptions(options);
    m_tree->setSelectedItem(root);
    TreeView1_NodeClick();
    m_picture->update();
}

// Clears the viewers and labels, then shows exactly one outcome: no media, media not available, or
// the viewer for the type. Type 1 goes to the picture box, 2 and 3 to the player, 5 to the browser
// with a button below; any other type shows nothing.
void frmMedia::loadMedia(int32_t mediaId)
{
    hideViewers();
    for (QLabel* l : {m_noMedia, m_notAval1, m_notAval2})
        l->hide();
    Button* remove = m_bar->Buttons().Item(QStringLiteral("removeMedia"));
    if (mediaId == 0) {
        m_noMedia->show();
        remove->setEnabled(false);
        sizeInner(kSmallWidth, kSmallHeight);
        return;
    }
    // Enabled before the file is looked for, so that media whose file is gone can still be taken
    // off the question.
    remove->setEnabled(true);
    VLDatabase& vldb = m_model.vldb();
    QString storedName;
    int32_t type = 0;
    auto rs = vldb.Database().RunSQLReturnRS(
        QStringLiteral("select media_filename,media_type from media where media_id = %1").arg(mediaId), 0, 1, 2);
    // Without a row the type stays 0 and the name empty.
    if (!rs->Eof()) {
        storedName = rs->value(0).toString();
        type = rs->value(1).toInt();
    }
    rs->Close();
    const modCache::CacheSession cache = modCache::CacheSession::of(*Session().common());
    const QString file = modCache::GetMediaFile(vldb, cache, mediaId, type);
    if (file.isEmpty() || !QFileInfo::exists(file)) {
        sizeInner(kSmallWidth, kSmallHeight);
        m_notAval1->show();
        m_notAval2->show();
        return;
    }
    // Set only once the file is found, so a failed load leaves the former id for
    // btnCancel_Click().
    shownMediaId = mediaId;
    const int barH = m_bar->sizeHint().height();
    switch (type) {
    case 1: {
        const QPixmap pm(file);
        m_picture->setPicture(pm);
        // At 15 twips to the pixel, a picture of 400 by 150 pixels is 6000 by 2250 twips. The
        // window takes the width of 6000 but the minimum height of 3000, that is 200 pixels, so
        // the picture sits at the left edge and 25 pixels below the bar.
        const int w = pm.width() * TwipsPerPixel, h = pm.height() * TwipsPerPixel;
        sizeInner(qMax(w, kSmallWidth), qMax(h, kSmallHeight));
        // A small picture sits in the middle of the small window.
        const int left = w >= kSmallWidth ? 0 : (width() - pm.width()) / 2;
        const int top = barH + (h >= kSmallHeight ? 0 : (height() - barH - pm.height()) / 2);
        m_picture->move(left, top);
        m_picture->show();
        m_picture->update();
        break;
    }
    case 2:
    case 3:
        m_player->setGeometry(0, barH + TwipsToPixels(20), width(), TwipsToPixels(1100));
        m_player->show();
        m_player->setFileName(file);
        break;
    case 5: {
        sizeInner(kSmallWidth, 6000);
        // This copy carries the stored file name, which openOtherFile() shows in its question.
        m_otherFile = modCache::GetMediaFileAs(vldb, cache, mediaId, type, storedName);
        // Lets the pending resize take effect before the browser is placed. Other waiting events
        // are handled here as well.
        QApplication::processEvents();
        // The 40 pixels left free hold the button: it starts 34 above the bottom and is 28 high,
        // with 6 pixels above and below it.
        m_browser->setGeometry(0, barH, width(), height() - barH - 40);
        m_browser->Navigate(QFileInfo(m_otherFile).fileName());
        m_browser->show();
        m_openFile->setGeometry(8, height() - 34, width() - 16, 28);
        m_openFile->show();
        break;
    }
    default: break;
    }
}

// Other media is never run: the copy, without any execute permission, goes to the desktop's viewer.
void frmMedia::openOtherFile()
{
    // The copy may have been deleted since it was loaded; the click then does nothing.
    if (m_otherFile.isEmpty() || !QFileInfo::exists(m_otherFile))
        return;
    if (platform::MsgBox(QStringLiteral("Open \"") + QFileInfo(m_otherFile).fileName() +
                             QStringLiteral("\" with the system's viewer?"),
                         vb::vbQuestion | vb::vbYesNo) != vb::vbYes)
        return;
    QFile f(m_otherFile);
    // Only the execute bits are cleared and the rest stay: on Unix, 755 becomes 644.
    f.setPermissions(f.permissions() & ~(QFile::ExeOwner | QFile::ExeUser | QFile::ExeGroup | QFile::ExeOther));
    modURL_RTF::urlOpener()(QUrl::fromLocalFile(m_otherFile).toString());
}

// Places the chooser in pixels from the current window size, so the resize has to come first. With
// 740 by 400 and a bar of 30, the tree is 266 high and ends at 304, and the options start 8 pixels
// lower at 312. Their width of 520 leaves room for the two buttons at 540 and 640.
void frmMedia::layoutChooser()
{
    const int barH = m_bar->sizeHint().height();
    const int w = width(), h = height(), m = 8;
    const int bottomH = 80;
    m_tree->setGeometry(m, barH + m, w / 2 - 2 * m, h - barH - bottomH - 3 * m);
    m_media->setGeometry(w / 2, barH + m, w / 2 - m, h - barH - bottomH - 3 * m);
    m_opts->setGeometry(m, h - bottomH - m, w - 220, bottomH);
    m_import->setGeometry(w - 200, h - bottomH - m + 10, 90, 28);
    m_cancel->setGeometry(w - 100, h - bottomH - m + 10, 90, 28);
}

// Carries out one tool. "newMedia" and "removeMedia" return on their own; the area tools run on to
// afterTool(), which brings buttons, box and handles in line with the new state. A disabled tool
// does nothing, even when called from code.
void frmMedia::toolClick(const QString& tool)
{
    if (!toolEnabled(tool))
        return;
    QuestionBufferRecord& buf = QuestionBuffer();
    if (tool == QLatin1String("newMedia")) {
        hideViewers();
        m_noMedia->hide();
        // Here the height includes the bar, unlike in sizeInner(), so the bar has to be widened by
        // hand.
        resize(TwipsToPixels(11100), TwipsToPixels(6000));
        m_bar->setGeometry(0, 0, width(), m_bar->sizeHint().height());
        const QRect screen = QApplication::primaryScreen()->availableGeometry();
        move(screen.center() - rect().center());
        layoutChooser();
        for (QWidget* w : std::initializer_list<QWidget*> {m_tree, m_opts, m_media, m_import, m_cancel})
            w->show();
        // The top node is selected first and stays selected if the question's media is not in the
        // tree. Media 42 is found under the key "x42".
        m_tree->setSelectedItem(m_tree->Nodes().Count() ? m_tree->Nodes().Item(1) : nullptr);
        TreeView1_NodeClick();
        if (buf.mediaId != 0)
            if (Node* n = m_tree->Nodes().Find(QStringLiteral("x%1").arg(buf.mediaId))) {
                n->EnsureVisible();
                m_tree->setSelectedItem(n);
                TreeView1_NodeClick();
                m_tree->setFocus();
            }
        return;
    }
    if (tool == QLatin1String("removeMedia")) {
        m_bar->Buttons().Item(QStringLiteral("removeMedia"))->setEnabled(false);
        buf.mediaKind = 0;
        buf.mediaId = 0;
        buf.mediaName.clear();
        buf.mediaOptions.clear();
        hideViewers();
        m_noMedia->show();
        m_picture->setPicture(QPixmap());
        sizeInner(kSmallWidth, kSmallHeight);
        // The area texts are cleared for every kind of question, but the count below is reset only
        // for "Point and Click", as other kinds use answerCount without areas.
        for (QString& a : buf.answerAreas)
            a.clear();
        m_notAval1->hide();
        m_notAval2->hide();
        if (isPointAndClick) {
            buf.answerCount = 0;
            for (QRegion& r : areaRegions)
                r = QRegion();
            m_areaRects.fill(QRect());
        }
        EditorSeams& seams = m_model.seams();
        seams.setToolCaption(QStringLiteral("mediaName"), QString());
        seams.setToolChecked(QStringLiteral("editMedia"), false);
        resetSelection();
        selectedArea = 0;
        // With 0 here, a later Cancel in the chooser leads back to the "No Media" label.
        shownMediaId = 0;
        markChanged();
        return;
    }
    // The area tools.
    m_picture->show();
    hideChooser();
    if (tool == QLatin1String("Arrow")) {
        selectedArea = 0;
        m_bar->Buttons().Item(QStringLiteral("Remove"))->setEnabled(false);
        resetSelection();
    } else if (tool == QLatin1String("Circle") || tool == QLatin1String("Rectangle")) {
        // Ten areas are the limit, the same bound that buildAreaRegions() and paintAreas() keep.
        if (buf.answerCount >= 10)
            return;
        const QChar shape = tool == QLatin1String("Circle") ? u'C' : u'R';
        // The new area takes the next number and is selected at once. It starts as 20 by 20 pixels
        // near the top left corner, as both corner points belong to the rectangle.
        ++buf.answerCount;
        selectedArea = buf.answerCount;
        setAreaRegion(selectedArea, QRect(QPoint(5, 5), QPoint(24, 24)), shape);
        markChanged();
    } else if (tool == QLatin1String("Remove")) {
        if (selectedArea < 1 || selectedArea > buf.answerCount)
            return;
        // The areas behind the removed one move down in all four arrays, so that numbers stay
        // without gaps. With four areas and the second removed, 3 becomes 2, 4 becomes 3, and the
        // fourth place is emptied.
        for (int i = selectedArea - 1; i < buf.answerCount - 1; ++i) {
            areaRegions[size_t(i)] = areaRegions[size_t(i) + 1];
            m_areaRects[size_t(i)] = m_areaRects[size_t(i) + 1];
            areaShapes[size_t(i)] = areaShapes[size_t(i) + 1];
            buf.answerAreas[size_t(i)] = buf.answerAreas[size_t(i) + 1];
        }
        const size_t last = size_t(buf.answerCount) - 1;
        areaRegions[last] = QRegion();
        m_areaRects[last] = QRect();
        areaShapes[last] = QChar();
        buf.answerAreas[last].clear();
        --buf.answerCount;
        // The selection stays on the same number, now the following area; after the last one is
        // removed it falls back by one, to 0 when none is left.
        if (selectedArea > buf.answerCount)
            selectedArea = buf.answerCount;
        m_bar->Buttons().Item(QStringLiteral("Circle"))->setEnabled(true);
        m_bar->Buttons().Item(QStringLiteral("Rectangle"))->setEnabled(true);
        if (buf.answerCount == 0)
            m_bar->Buttons().Item(QStringLiteral("Remove"))->setEnabled(false);
        markChanged();
    }
    afterTool();
}

// At ten areas both drawing tools go off, and below that they come on again. For other questions
// they are left as loadData() set them.
void frmMedia::afterTool()
{
    if (isPointAndClick) {
        const bool room = QuestionBuffer().answerCount < 10;
        m_bar->Buttons().Item(QStringLiteral("Circle"))->setEnabled(room);
        m_bar->Buttons().Item(QStringLiteral("Rectangle"))->setEnabled(room);
    }
    updateAreaSelection();
    m_picture->update();
}

void frmMedia::markChanged() { m_model.setSave(true); }

// Area `index` (1-based) becomes an ellipse or rectangle over the pixels, its text rebuilt.
void frmMedia::setAreaRegion(int index, const QRect& pixels, QChar shape)
{
    // Areas are numbered from 1 and the arrays from 0. Rectangle, shape, region and text are all
    // set here, so that hit tests, painting and the stored answer agree.
    const size_t i = size_t(index) - 1;
    m_areaRects[i] = pixels;
    areaShapes[i] = shape;
    areaRegions[i] = QRegion(pixels, shape == u'C' ? QRegion::Ellipse : QRegion::Rectangle);
    QuestionBuffer().answerAreas[i] = QString(shape) + areaCornersText(index);
}

// Writes the corners clockwise from the top left as x,y pairs in twips, each number followed by a
// comma. At 15 twips to the pixel, the pixels 5 to 24 both ways give
// "75,75,375,75,375,375,75,375,".
QString frmMedia::areaCornersText(int area) const
{
    // GDI bounds: right and bottom lie just outside the region.
    const QRect r = m_areaRects[size_t(area) - 1];
    const double tx = twipsPerPixelX(), ty = twipsPerPixelY();
    const int l = int(r.left() * tx), t = int(r.top() * ty), rt = int((r.right() + 1) * tx), b = int((r.bottom() + 1) * ty);
    return QStringLiteral("%1,%2,%3,%2,%3,%4,%1,%4,").arg(l).arg(t).arg(rt).arg(b);
}

// Reads back what setAreaRegion() wrote: a letter for the shape, then the corners. An area with an
// unknown letter or fewer than six numbers stays empty but keeps its place, so the numbering still
// matches the buffer.
void frmMedia::buildAreaRegions()
{
    const QuestionBufferRecord& buf = QuestionBuffer();
    const double tx = twipsPerPixelX(), ty = twipsPerPixelY();
    for (int a = 1; a <= buf.answerCount && a <= 10; ++a) {
        const QString text = buf.answerAreas[size_t(a) - 1];
        const size_t i = size_t(a) - 1;
        areaRegions[i] = QRegion();
        m_areaRects[i] = QRect();
        areaShapes[i] = text.isEmpty() ? QChar() : text.at(0);
        QList<int> n;
        for (const QString& part : text.mid(1).split(u',', Qt::SkipEmptyParts))
            n << part.trimmed().toInt();
        if (n.size() < 6 || (areaShapes[i] != u'C' && areaShapes[i] != u'R'))
            continue;
        // The first two numbers are left and top, the third is the right edge and the sixth the
        // bottom; the others repeat these. Rounding makes up for fractions cut off in writing: 374
        // twips at 15 to the pixel still give 25.
        const int x1 = int(std::lround(n[0] / tx)), y1 = int(std::lround(n[1] / ty));
        const int x2 = int(std::lround(n[2] / tx)), y3 = int(std::lround(n[5] / ty));
        // The stored edges lie one pixel outside, so 1 is taken off: 75 and 375 twips come back as
        // pixels 5 to 24.
        const QRect r(QPoint(x1, y1), QPoint(x2 - 1, y3 - 1));
        m_areaRects[i] = r;
        areaRegions[i] = QRegion(r, areaShapes[i] == u'C' ? QRegion::Ellipse : QRegion::Rectangle);
    }
}

// Derives the box and handles from the selected area's rectangle, so it has to run after a change
// of selection or rectangle.
void frmMedia::updateAreaSelection()
{
    m_bar->Buttons().Item(QStringLiteral("Remove"))->setEnabled(selectedArea > 0);
    if (selectedArea <= 0) {
        resetSelection();
        return;
    }
    const QRect r = m_areaRects[size_t(selectedArea) - 1];
    const int tx = TwipsPerPixel, ty = TwipsPerPixel;
    // The box holds its edges in twips and is read with getCoords(), because QRect's own width()
    // would count one too many.
    m_selectionBox.setCoords(r.left() * tx, r.top() * ty, (r.right() + 1) * tx, (r.bottom() + 1) * ty);
    m_grabBox = m_selectionBox;
    // The handles lie just outside two corners: for pixels 5 to 24 they cover 0 to 4 and 25 to 29.
    // Picture1_MouseDown() tests areas first, so a handle inside its own area could not be
    // reached.
    m_handles[0] = QRegion(QRect(r.left() - 5, r.top() - 5, 5, 5));
    m_handles[1] = QRegion(QRect(r.right() + 1, r.bottom() + 1, 5, 5));
}

// A press on an area selects it and notes the grab point for a move, whichever button it is. Where
// areas overlap, the lowest number wins, and an area covering a handle wins over the handle.
void frmMedia::Picture1_MouseDown(int button, float x, float y)
{
    const QPoint px(int(x) / TwipsPerPixel, int(y) / TwipsPerPixel);
    const int count = QuestionBuffer().answerCount;
    for (int a = 1; a <= count; ++a)
        if (areaRegions[size_t(a) - 1].contains(px)) {
            selectedArea = int16_t(a);
            m_grabPoint = QPoint(int(x), int(y));
            updateAreaSelection();
            m_picture->update();
            return;
        }
    if (button == 1 && m_handles[0].contains(px)) {
        dragMode = 0;
    } else if (button == 1 && m_handles[1].contains(px)) {
        dragMode = 1;
    } else {
        // A press beside everything hides the handles until Picture1_MouseUp() puts them back for
        // the area that is still selected.
        m_handles[0] = QRegion(QRect(-20, -20, 5, 5));
        m_handles[1] = QRegion(QRect(-20, -20, 5, 5));
        m_picture->update();
    }
}

void frmMedia::Picture1_MouseMove(int button, float x, float y)
{
    const QPoint px(int(x) / TwipsPerPixel, int(y) / TwipsPerPixel);
    if (button == 1) {
        // Outside the picture the box stays where it last was.
        if (!m_picture->rect().contains(px))
            return;
        int l, t, r, b;
        m_selectionBox.getCoords(&l, &t, &r, &b);
        if (dragMode == -1 && m_grabPoint.x() != -1) {
            // The shift is always measured from the box at the start of the grab, so steps do not
            // add up errors: a grab at (150, 150) with the mouse now at (300, 180) moves it by 150
            // and 30.
            m_selectionBox = m_grabBox.translated(int(x) - m_grabPoint.x(), int(y) - m_grabPoint.y());
        } else if (dragMode == 0) {
            m_handles[0] = m_handles[1] = QRegion(QRect(-20, -20, 5, 5));
            // The dragged corner stops at the opposite one.
            m_selectionBox.setCoords(qMin(int(x), r), qMin(int(y), b), r, b);
        } else if (dragMode == 1) {
            m_handles[0] = m_handles[1] = QRegion(QRect(-20, -20, 5, 5));
            // The lower right corner cannot pass the upper left one. The box may shrink to nothing
            // here; Picture1_MouseUp() gives it a least size.
            m_selectionBox.setCoords(l, t, qMax(int(x), l), qMax(int(y), t));
        }
        m_picture->update();
        return;
    }
    // Without a drag only the cursor changes: resize over a handle, move over the selected area.
    if (m_handles[0].contains(px) || m_handles[1].contains(px))
        m_picture->setCursor(Qt::SizeFDiagCursor);
    else if (selectedArea > 0 && areaRegions[size_t(selectedArea) - 1].contains(px))
        m_picture->setCursor(Qt::SizeAllCursor);
    else
        m_picture->unsetCursor();
}

// Makes the dragged box the area's new place and ends the drag. The text is compared with the one
// before, so a mere click does not mark the question as changed.
void frmMedia::Picture1_MouseUp(int, float, float)
{
    QuestionBufferRecord& buf = QuestionBuffer();
    if (selectedArea > 0 && selectedArea <= buf.answerCount) {
        const size_t i = size_t(selectedArea) - 1;
        const QString before = buf.answerAreas[i];
        int l, t, r, b;
        m_selectionBox.getCoords(&l, &t, &r, &b);
        auto toPx = [](int twips) { return int(std::lround(double(twips) / TwipsPerPixel)); };
        if (dragMode == -1) {
            // A move keeps the old size in pixels, so rounding the corner cannot make the area
            // grow or shrink.
            const QRect old = m_areaRects[i];
            setAreaRegion(selectedArea, QRect(QPoint(toPx(l), toPx(t)), old.size()), areaShapes[i]);
        } else {
            // A box narrower than 25 twips is widened to 50 with its right edge kept: 370 to 375
            // becomes 325 to 375. The height is treated alike.
            if (r - l < 25)
                l = r - 50;
            if (b - t < 25)
                t = b - 50;
            setAreaRegion(selectedArea, QRect(QPoint(toPx(l), toPx(t)), QPoint(toPx(r) - 1, toPx(b) - 1)), areaShapes[i]);
        }
        if (buf.answerAreas[i] != before)
            markChanged();
    }
    dragMode = -1;
    m_grabPoint = QPoint(-1, -1);
    updateAreaSelection();
    m_picture->update();
}

// Paints areas, then handles, then the selection box, so the box lies on top. m_painter is set
// only for this time, which tells DrawLine() that it may draw.
void frmMedia::paintAreas(QPainter& p)
{
    const QuestionBufferRecord& buf = QuestionBuffer();
    m_painter = &p;
    const QPen pictureOwnPen = p.pen();
    const QBrush pictureOwnBrush = p.brush();
    for (int a = 1; a <= buf.answerCount && a <= 10; ++a) {
        const size_t i = size_t(a) - 1;
        // An area whose text could not be read has no region and is left out.
        if (areaRegions[i].isEmpty())
            continue;
        QPainterPath region;
        region.addRegion(areaRegions[i]);
        p.fillPath(region, QBrush(kHatch, Qt::DiagCrossPattern));
        const QRect box = m_areaRects[i];
        if (areaShapes[i] == u'C') {
            p.setPen(QPen(kEllipsePen, 2));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(box);
        } else {
            // The pen is set back because an ellipse before this one may have left its own.
            p.setPen(pictureOwnPen);
            p.setBrush(Qt::NoBrush);
            p.drawRect(box.adjusted(0, 0, -1, -1));
        }
    }
    for (const QRegion& h : m_handles) {
        const QRect r = h.boundingRect();
        // Parked handles end at -16 and are skipped here.
        if (r.right() < 0)
            continue;
        p.fillRect(r, kHandleFill);
        p.setPen(Qt::black);
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
    p.setPen(pictureOwnPen);
    p.setBrush(pictureOwnBrush);
    int l, t, r, b;
    m_selectionBox.getCoords(&l, &t, &r, &b);
    if (l != kNoBox)
        DrawLine(float(l), float(t), float(r), float(b));
    m_painter = nullptr;
}

void frmMedia::DrawLine(float x1, float y1, float x2, float y2)
{
    // The box belongs to the picture's drawing: outside a paint it asks for one.
    if (!m_painter) {
        m_picture->update();
        return;
    }
    QPainter& p = *m_painter;
    // Saving and restoring keeps the XOR mode and the dotted pen from later drawing.
    p.save();
    QPen dotted(Qt::white, 1, Qt::DotLine);
    p.setPen(dotted);
    p.setBrush(Qt::NoBrush);
    // Inverting, so the box shows over any picture.
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    const int tx = TwipsPerPixel, ty = TwipsPerPixel;
    // Edges in twips become the first and last pixel: 75 and 375 at 15 to the pixel give 5 and 24.
    p.drawRect(QRect(QPoint(int(x1) / tx, int(y1) / ty), QPoint(int(x2) / tx - 1, int(y2) / ty - 1)));
    p.restore();
}

// Fills the option boxes from text such as "Y,10,3,": launch after 10 seconds, at most 3 views.
// value() gives an empty text for a missing part, which is shown as 0.
void frmMedia::showOptions(const QString& options)
{
    if (options.isEmpty()) {
        m_launch->setChecked(false);
        m_views->setChecked(false);
        m_seconds->clear();
        m_viewCount->clear();
        return;
    }
    const QStringList parts = options.split(u',');
    const bool launch = parts.value(0) == QLatin1String("Y");
    m_launch->setChecked(launch);
    m_seconds->setEnabled(launch);
    const QString seconds = parts.value(1), views = parts.value(2);
    m_seconds->setText(seconds.isEmpty() ? QStringLiteral("0") : seconds);
    m_viewCount->setText(views.isEmpty() ? QStringLiteral("0") : views);
    // Zero views means no limit, so the box comes back unchecked.
    const bool limit = m_viewCount->text() != QLatin1String("0");
    m_views->setChecked(limit);
    m_viewCount->setEnabled(limit);
}

// The counterpart of showOptions(): with nothing checked the text is "N,0,0,", since an unchecked
// option is written as 0 whatever its box still holds.
QString frmMedia::mediaOptionsText() const
{
    QString text = m_launch->isChecked() ? QStringLiteral("Y,") + m_seconds->text() + u',' : QStringLiteral("N,0,");
    text += m_views->isChecked() ? m_viewCount->text() + u',' : QStringLiteral("0,");
    return text;
}

void frmMedia::TreeView1_NodeClick() { m_media->previewNode(m_tree->SelectedItem()); }

// Makes the selected node the question's media. All checks come before the first write to the
// buffer, so a refusal leaves the question untouched and the chooser open.
void frmMedia::btnImport_Click()
{
    Node* n = m_tree->SelectedItem();
    const QString choose = QStringLiteral("Select a media file from the above list.");
    if (!n || n->Key().isEmpty()) {
        platform::MsgBox(choose, vb::vbInformation);
        return;
    }
    bool ok = false;
    // The key is a letter and the media id, so "x42" gives 42. A key without a number after its
    // first character is ignored silently, and an id of 0 acts as Cancel.
    const int32_t id = n->Key().mid(1).toInt(&ok);
    if (!ok)
        return;
    if (id == 0) {
        btnCancel_Click();
        return;
    }
    const int16_t type = MediaTypeOfTag(n->Tag().toString());
    // Areas are drawn on a picture, so only type 1 will do here.
    if (isPointAndClick && type != 1) {
        platform::MsgBox(QStringLiteral("You must use an image for a Point and Click type question."), vb::vbInformation);
        return;
    }
    auto checkNumber = [](QCheckBox* box, QLineEdit* edit, const char* message) {
        if (!box->isChecked())
            return true;
        if (!isNumber(edit->text())) {
            platform::MsgBox(QString::fromLatin1(message), vb::vbInformation);
            edit->setFocus();
            return false;
        }
        // The number is cut to a whole one and written back, so "2." or ".5" is stored as 2 or 0.
        // An unchecked option is not looked at.
        edit->setText(QString::number(int(edit->text().trimmed().toDouble())));
        return true;
    };
    if (!checkNumber(m_launch, m_seconds, "Number of seconds must be a number.") ||
        !checkNumber(m_views, m_viewCount, "Number of views must be a number."))
        return;
    QString file;
    // A node without a media type leaves the file name empty and gets the same message as a
    // missing file.
    if (type > 0) {
        VLDatabase& vldb = m_model.vldb();
        file = modCache::GetMediaFile(vldb, modCache::CacheSession::of(*Session().common()), id, type);
    }
    if (file.isEmpty() || !QFileInfo::exists(file)) {
        platform::MsgBox(choose, vb::vbInformation);
        return;
    }
    m_picture->show();
    hideChooser();
    loadMedia(id);
    QuestionBufferRecord& buf = QuestionBuffer();
    buf.mediaKind = type;
    buf.mediaId = id;
    buf.mediaName = n->Text();
    // Built after the number checks, so it holds the whole numbers they wrote back.
    buf.mediaOptions = mediaOptionsText();
    EditorSeams& seams = m_model.seams();
    seams.setToolCaption(QStringLiteral("mediaName"), n->Text());
    seams.setToolChecked(QStringLiteral("editMedia"), true);
    markChanged();
}

// Leaves the buffer alone and loads the last shown media again, which also undoes the chooser's
// hiding of the viewers.
void frmMedia::btnCancel_Click()
{
    hideChooser();
    loadMedia(shownMediaId);
}
