/*
 * Edits the feedback of the current question, which is a text, a media item or a web address, plus
 * the text of its link. PrepareFeedback loads the question's grid row into the controls and shows
 * the pane for the kind found there; the option buttons then switch panes through chooseKind.
 * Nothing goes back to the grid until OK or No Feedback, so Cancel leaves the row as it was. The
 * three kinds exclude each other: switching clears the text and address boxes, and OK stores one
 * kind and blanks the others.
 */
#include "MainMenu/ui/frmFeedback.h"

#include "MainMenu/CSession.h"
#include "MainMenu/EditorState.h"
#include "MainMenu/ui/FixedDialog.h"
#include "MainMenu/ui/MediaPanes.h"
#include "MainMenu/ui/VTSVL_MEDIA.h"
#include "MainMenu/ui/VTSVL_TREEVIEW.h"
#include "common/CDAC_ADO.h"
#include "common/VLDatabase.h"
#include "common/ui/modURL_RTF.h"
#include "platform/GridModel.h"
#include "platform/Prompt.h"
#include "platform/db/Recordset.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/RichTextBox.h"
#include "platform/ui/TreeView.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace platform::ui;

namespace {
// Columns of the question grid, with one question a row. A media id that is empty or "0" means
// that no media is set.
constexpr int kFeedbackText = 40, kLinkText = 54, kMediaId = 55, kUrl = 56, kMediaDesc = 57;

// Focusing the address box chooses "Launch URL".
class FocusWatch : public QObject {
public:
    FocusWatch(QObject* parent, std::function<void()> onFocus) : QObject(parent), m_onFocus(std::move(onFocus)) {}
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // The callback runs first and the event is then passed on, so the watched box still
        // receives its focus as usual.
        if (e->type() == QEvent::FocusIn)
            m_onFocus();
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void()> m_onFocus;
};
} // namespace

// Builds the controls with all panes hidden; PrepareFeedback has to run before the dialog is
// shown.
frmFeedback::frmFeedback(QWidget* owner) : QDialog(owner, kFixedDialogFlags)
{
    setObjectName(QStringLiteral("frmFeedback"));
    setWindowTitle(QStringLiteral("Question Feedback"));
    setModal(true);

    auto* frame = new QGroupBox(QStringLiteral("Feedback"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* linkLabel = new QLabel(QStringLiteral("Text to use for Feedback Link (defaults to \"Feedback\")"), frame);
    m_label = new QLineEdit(frame);
    m_label->setObjectName(QStringLiteral("txtLinkText"));
    m_label->setMaxLength(255);
    linkLabel->setBuddy(m_label);
    m_optText = new QRadioButton(QStringLiteral("Show Text Specified Below"), frame);
    m_optText->setObjectName(QStringLiteral("optText"));
    m_optMedia = new QRadioButton(QStringLiteral("Show Media Chosen Below"), frame);
    m_optMedia->setObjectName(QStringLiteral("optMedia"));
    m_optUrl = new QRadioButton(QStringLiteral("Launch URL"), frame);
    m_optUrl->setObjectName(QStringLiteral("optURL"));
    m_url = new QLineEdit(frame);
    m_url->setObjectName(QStringLiteral("txtURL"));
    m_url->setMaxLength(255);
    m_preview = new QPushButton(QStringLiteral("Preview"), frame);
    m_preview->setObjectName(QStringLiteral("cmdPreview"));
    m_preview->setToolTip(QStringLiteral("Preview URL"));
    m_preview->setEnabled(false);
    m_preview->setAutoDefault(false);

    m_text = new RichTextBox(frame);
    m_text->setObjectName(QStringLiteral("rtbFeedback"));
    m_images = new ImageList(this, QStringLiteral("ImageList1"));
    AddTreeImages(*m_images, {QStringLiteral("video"), QStringLiteral("misc_media"), QStringLiteral("openFolder"),
                              QStringLiteral("closedFolder"), QStringLiteral("sound"), QStringLiteral("picture"), QStringLiteral("lt")});
    m_tree = new TreeView(frame, QStringLiteral("TreeView1"));
    m_tree->setImageList(m_images);
    m_tree->setHideSelection(false);
    m_media = new VTSVL_MEDIA(frame, QStringLiteral("ucMedia"));
    // The preview keeps its place when hidden, so a click in the tree never moves the tree under the pointer.
    QSizePolicy keep = m_media->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_media->setSizePolicy(keep);
    m_browser = new BrowserPane(frame, QStringLiteral("WebBrowser1"));

    auto* grid = new QGridLayout(frame);
    grid->addWidget(linkLabel, 0, 0, 1, 3);
    grid->addWidget(m_label, 1, 0, 1, 3);
    auto* options = new QHBoxLayout;
    options->addWidget(m_optText);
    options->addWidget(m_optMedia);
    options->addWidget(m_optUrl);
    options->addStretch();
    grid->addLayout(options, 2, 0, 1, 3);
    grid->addWidget(m_url, 3, 0, 1, 2);
    grid->addWidget(m_preview, 3, 2);
    auto* panes = new QWidget(frame);
    auto* pl = new QHBoxLayout(panes);
    pl->setContentsMargins(0, 0, 0, 0);
    m_mediaPane = new QWidget(panes);
    m_mediaPane->setObjectName(QStringLiteral("mediaPane"));
    auto* ml = new QHBoxLayout(m_mediaPane);
    ml->setContentsMargins(0, 0, 0, 0);
    // Tree and preview move into a common pane, so hiding that pane hides both, while the preview
    // can still be hidden alone.
    m_tree->setParent(m_mediaPane);
    m_media->setParent(m_mediaPane);
    ml->addWidget(m_tree, 1);
    ml->addWidget(m_media, 1);
    // The three panes lie side by side in one layout, and the hidden ones take no room, so the
    // visible one gets the full width.
    pl->addWidget(m_text, 1);
    pl->addWidget(m_mediaPane, 1);
    pl->addWidget(m_browser, 1);
    grid->addWidget(panes, 4, 0, 1, 3);
    grid->setRowStretch(4, 1);

    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    cancel->setAutoDefault(false);
    auto* none = new QPushButton(QStringLiteral("&No Feedback"), this);
    none->setObjectName(QStringLiteral("cmdNoFeedback"));
    none->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(none);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* all = new QVBoxLayout(this);
    all->addWidget(frame, 1);
    all->addLayout(buttons);
    setFixedSize(720, 520);

    connect(ok, &QPushButton::clicked, this, &frmFeedback::cmdOK_Click);
    connect(cancel, &QPushButton::clicked, this, &frmFeedback::cmdCancel_Click);
    connect(none, &QPushButton::clicked, this, &frmFeedback::cmdNoFeedback_Click);
    // The clicked signal comes from the user's click and not from setChecked, so code that checks
    // an option has to show the matching pane itself.
    connect(m_optText, &QRadioButton::clicked, this, [this] { chooseKind(Text); });
    connect(m_optMedia, &QRadioButton::clicked, this, [this] { chooseKind(Media); });
    connect(m_optUrl, &QRadioButton::clicked, this, [this] { chooseKind(Url); });
    connect(m_preview, &QPushButton::clicked, this, [this] {
        m_browser->Navigate(m_url->text());
        modURL_RTF::OpenAddress(m_url->text());
    });
    // The option is checked before chooseKind runs. chooseKind sets the focus to this same box,
    // and the test for a checked option keeps that from starting a second round.
    m_url->installEventFilter(new FocusWatch(this, [this] {
        if (!m_optUrl->isChecked()) {
            m_optUrl->setChecked(true);
            chooseKind(Url);
        }
    }));
    connect(m_tree, &TreeView::NodeClick, this, [this](Node*) { TreeView1_NodeClick(); });
    connect(m_tree, &TreeView::Expand, this, [](Node* n) { VTSVL_MEDIA::setFolderImage(n, true); });
    connect(m_tree, &TreeView::Collapse, this, [](Node* n) { VTSVL_MEDIA::setFolderImage(n, false); });

    hideFeedbackPanes();
    modURL_RTF::HookLinkWindow(frame);
    modURL_RTF::EnableLinkDetection(m_text, frame);
}

// The frame is a child widget and is destroyed after this body, so it can still be found and
// unhooked here. The lookup depends on the object name given in the constructor.
frmFeedback::~frmFeedback()
{
    if (QWidget* frame = findChild<QGroupBox*>(QStringLiteral("Frame1")))
        modURL_RTF::UnhookLinkWindow(frame);
}

// Read afresh on each call, so the editor's current question must stay the same between loading
// and OK; otherwise the feedback would land in another question's row.
int frmFeedback::row() const { return EditorPosition().currentQuestion; }

// Also empties the address and the text, so whatever was entered for one kind is gone once the
// user switches to another.
void frmFeedback::hideFeedbackPanes()
{
    m_text->hide();
    m_mediaPane->hide();
    m_media->hide();
    m_browser->hide();
    m_url->clear();
    m_text->setText(QString());
    m_preview->setEnabled(false);
}

// Text is the fallback when neither of the other two options is checked.
frmFeedback::Kind frmFeedback::chosenKind() const
{
    if (m_optMedia->isChecked())
        return Media;
    if (m_optUrl->isChecked())
        return Url;
    return Text;
}

// Switches to the pane of the chosen kind. Clicking the option that is already active changes
// nothing, which keeps its contents from being cleared.
void frmFeedback::chooseKind(Kind kind)
{
    // Off while PrepareFeedback fills the controls, since a switch at that moment would wipe what
    // it has just loaded.
    if (!m_optionsOn)
        return;
    platform::Hourglass busy;
    switch (kind) {
    case Media:
        // isVisibleTo asks whether the pane would show once the dialog does, so the test also
        // works before the dialog is on screen.
        if (!m_mediaPane->isVisibleTo(this)) {
            hideFeedbackPanes();
            m_tree->setSelectedItem(m_tree->Nodes().Count() > 0 ? m_tree->Nodes().Item(1) : nullptr);
            m_mediaPane->show();
        }
        break;
    case Text:
        if (!m_text->isVisibleTo(this)) {
            hideFeedbackPanes();
            m_text->show();
        }
        break;
    case Url:
        if (!m_browser->isVisibleTo(this)) {
            hideFeedbackPanes();
            // Has to come after hideFeedbackPanes, which disables Preview.
            m_preview->setEnabled(true);
            m_browser->Navigate(QStringLiteral("about:blank"));
            m_browser->show();
            m_url->setFocus();
        }
        break;
    }
}

// Loads the current question's row. A media id takes precedence over an address, and an address
// over text. The grid is kept by pointer for OK and No Feedback, so it must outlive the dialog. No
// pane is hidden here, so it relies on the hidden state the constructor leaves.
void frmFeedback::PrepareFeedback(platform::GridModel& grid)
{
    m_grid = &grid;
    m_optionsOn = false;
    const int r = row();
    NodeCollection& nodes = m_tree->Nodes();
    nodes.Clear();
    Node* root = nodes.Add(QVariant(), tvwNext, QString(), QStringLiteral("Media"), QStringLiteral("openFolder"));
    // cmdOK_Click recognises the root by this tag and refuses it as a choice.
    root->setTag(QStringLiteral("Top"));
    m_media->addMediaToTree(*m_tree, root->Index());
    root->setExpanded(true);
    m_tree->setSelectedItem(root);
    TreeView1_NodeClick();
    m_label->setText(grid.TextMatrix(r, kLinkText));
    QApplication::processEvents();
    const QString mediaId = grid.TextMatrix(r, kMediaId).trimmed();
    const QString url = grid.TextMatrix(r, kUrl);
    if (!mediaId.isEmpty() && mediaId != QLatin1String("0")) {
        m_optMedia->setChecked(true);
        m_mediaPane->show();
        m_media->show();
        // Media nodes are looked up by the letter x and the id, so media 12 is the node "x12".
        m_tree->setSelectedItem(nodes.Find(QStringLiteral("x") + mediaId));
        TreeView1_NodeClick();
    } else if (!url.isEmpty()) {
        m_optUrl->setChecked(true);
        m_url->setText(url);
        m_browser->Navigate(url);
        m_browser->show();
        m_preview->setEnabled(true);
    } else {
        m_optText->setChecked(true);
        const QString text = grid.TextMatrix(r, kFeedbackText);
        if (!text.isEmpty())
            m_text->setTextRTF(text);
        m_text->show();
    }
    // From here on the option buttons switch panes.
    m_optionsOn = true;
}

// PrepareFeedback also calls this directly after selecting a node, so that the preview matches the
// selection.
void frmFeedback::TreeView1_NodeClick() { m_media->previewNode(m_tree->SelectedItem()); }

// All checks come before the first write to the grid, so a refused entry leaves the row untouched
// and the dialog open.
void frmFeedback::cmdOK_Click()
{
    if (!m_grid)
        return;
    const Kind kind = chosenKind();
    int32_t mediaId = 0;
    if (kind == Media) {
        Node* n = m_tree->SelectedItem();
        const QString tag = n ? n->Tag().toString() : QString();
        bool number = false;
        // Drops the leading letter of the key: "x12" gives 12. A key whose rest is not a number
        // leaves number false and is refused below, as are the root, topic nodes and a missing
        // selection.
        if (n)
            mediaId = n->Key().mid(1).toInt(&number);
        if (!n || tag == QLatin1String("Top") || tag == QLatin1String("MediaTopic") || !number || mediaId <= 0) {
            platform::MsgBox(QStringLiteral("Please select the media to use for feedback."), vb::vbInformation);
            return;
        }
    } else if (kind == Text && m_text->Text().isEmpty()) {
        platform::MsgBox(QStringLiteral("Please enter the text to use for feedback."), vb::vbInformation);
        m_text->setFocus();
        return;
    } else if (kind == Url && m_url->text().isEmpty()) {
        platform::MsgBox(QStringLiteral("Please enter the URL to use for feedback."), vb::vbInformation);
        m_url->setFocus();
        return;
    }
    platform::GridModel& g = *m_grid;
    const int r = row();
    // The row is blanked first and then just the chosen kind is filled in. Without this, a
    // question changed from media to text would keep its media id, and PrepareFeedback would show
    // the media again.
    g.setTextMatrix(r, kMediaId, QStringLiteral("0"));
    g.setTextMatrix(r, kUrl, QString());
    g.setTextMatrix(r, kFeedbackText, QString());
    g.setTextMatrix(r, kMediaDesc, QString());
    g.setTextMatrix(r, kLinkText, m_label->text());
    if (kind == Media) {
        g.setTextMatrix(r, kMediaId, QString::number(mediaId));
        // The description is stored beside the id; it stays empty when the media table has no such
        // row.
        auto rs = Session().vldb()->Database().RunSQLReturnRS(
            QStringLiteral("select media_desc from media where media_id = %1").arg(mediaId), 0, 1, 2);
        if (!rs->Eof())
            g.setTextMatrix(r, kMediaDesc, rs->value(0).toString());
        rs->Close();
    } else if (kind == Text) {
        // Stored as RTF to keep the formatting, and read back with setTextRTF, whereas the check
        // for an empty entry above looks at the plain text.
        g.setTextMatrix(r, kFeedbackText, m_text->TextRTF());
    } else {
        g.setTextMatrix(r, kUrl, m_url->text());
    }
    hide();
    accept();
}

// Removes every kind of feedback and the link text from the row without asking, and closes as
// accepted.
void frmFeedback::cmdNoFeedback_Click()
{
    if (m_grid) {
        const int r = row();
        m_grid->setTextMatrix(r, kMediaId, QStringLiteral("0"));
        for (int c : {kUrl, kFeedbackText, kLinkText, kMediaDesc})
            m_grid->setTextMatrix(r, c, QString());
    }
    accept();
}

// Names QDialog::reject explicitly, because the override below calls this method and an
// unqualified call would recurse without end.
void frmFeedback::cmdCancel_Click() { QDialog::reject(); }

// Qt calls this for the Escape key and for closing the window, so both take the same path as the
// Cancel button.
void frmFeedback::reject() { cmdCancel_Click(); }

// Blocks until the dialog closes. The result is found in the grid itself; how the dialog was
// closed is not reported to the caller.
void ShowFeedbackDialog(platform::GridModel& grid, QWidget* owner)
{
    frmFeedback dlg(owner);
    dlg.PrepareFeedback(grid);
    dlg.exec();
}
