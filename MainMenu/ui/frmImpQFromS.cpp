/*
 * Shows a subject tree beside a bank panel and passes the panel's highlighted questions to a
 * callback. Selecting a subject stores it in QuestionBuffer, remembers it in the settings and
 * loads its questions into the panel. Import puts the selected ids in the same buffer before the
 * callback runs, so the callback reads its input from there. Drops on the tree are turned into
 * copy or move calls on the panel, with the tree's drop highlight carrying the target from the
 * drag-over handler to the drop handler.
 */
#include "MainMenu/ui/frmImpQFromS.h"

#include "MainMenu/EditorState.h"
#include "MainMenu/QBankModel.h"
#include "MainMenu/ui/VTSVL_QBANK.h"
#include "MainMenu/ui/VTSVL_TREEVIEW.h"
#include "platform/App.h"
#include "platform/Prompt.h"
#include "platform/Settings.h"
#include "platform/VLError.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/TreeView.h"

#include <QPushButton>
#include <QResizeEvent>

using platform::ui::Node;
using platform::ui::TreeView;

namespace {

const QString kSection = QStringLiteral("VLMessages");
const QString kLastSubject = QStringLiteral("VLLastSubject");
// At 15 twips to the pixel (96 dots per inch), 105 / 15 = 7.
constexpr int kButtonGap = 7;   // 105 twips

// Each id is followed by a comma, the last one too: 3 and 7 give "3,7,". An empty list gives an
// empty string.
QString idList(const QList<int32_t>& ids)
{
    QString s;
    for (int32_t id : ids)
        s += QString::number(id) + u',';
    return s;
}

} // namespace

frmImpQFromS::frmImpQFromS(QWidget* owner, std::function<void()> importChosen)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint),
      importChosen(std::move(importChosen))
{
    setObjectName(QStringLiteral("frmImpQFromS"));
    setWindowTitle(QStringLiteral("Import Questions"));
    setModal(true);
    m_images = new platform::ui::ImageList(this, QStringLiteral("ImageList1"));
    AddTreeImages(*m_images, {QStringLiteral("closedQB"), QStringLiteral("openQB"), QStringLiteral("closedFolder"), QStringLiteral("openFolder")});
    TreeView1 = new TreeView(this, QStringLiteral("TreeView1"));
    TreeView1->setImageList(m_images);
    TreeView1->setHideSelection(false);
    TreeView1->setOLEDropMode(1);
    ucQuestionBank = new VTSVL_QBANK(this);
    cmdImport = new QPushButton(QStringLiteral("Import"), this);
    cmdImport->setObjectName(QStringLiteral("cmdImport"));
    cmdImport->setToolTip(QStringLiteral("Import selected questions"));
    cmdImport->setDefault(true);
    cmdClose = new QPushButton(QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    // Without this Close would become the default button whenever it has the focus, and Enter
    // would close the window instead of importing.
    cmdClose->setAutoDefault(false);

    constexpr int w = 900, h = 560, treeW = 240, bw = 90, bh = 26, m = 8;
    resize(w, h);
    TreeView1->setGeometry(0, 0, treeW, h - bh - 2 * m);
    ucQuestionBank->setGeometry(treeW, 0, w - treeW, TreeView1->height());
    cmdClose->setGeometry(w - m - bw, h - m - bh, bw, bh);
    cmdImport->setGeometry(cmdClose->x() - kButtonGap - bw, cmdClose->y(), bw, bh);
    // The distances kept on resizing.
    m_heightDiff = h - TreeView1->height();
    // With the sizes above, the tree ends 42 pixels short of the window's height, and Import
    // starts 34 from the bottom and 195 from the right edge. Qt holds back the resize event of a
    // hidden window until it is shown, so resizeEvent finds these set.
    m_importBottom = h - cmdImport->y();
    m_importRight = w - cmdImport->x();
    setMinimumSize(480, 300);

    connect(TreeView1, &TreeView::NodeClick, this, [this](Node*) { TreeView1_NodeClick(); });
    // The image changes on the node that was opened, but the click handler works on the selected
    // node, which may be another one.
    connect(TreeView1, &TreeView::Expand, this, [this](Node* n) {
        setNodeImage(n, true);
        TreeView1_NodeClick();
    });
    connect(TreeView1, &TreeView::Collapse, this, [this](Node* n) {
        setNodeImage(n, false);
        TreeView1_NodeClick();
    });
    connect(TreeView1, &TreeView::OLEDragOver, this,
            [this](const platform::ui::DataObject& d, int& effect, int, int shift, float x, float y, int) {
                effect = TreeView1_OLEDragOver(d, shift, x, y);
            });
    connect(TreeView1, &TreeView::OLEDragDrop, this,
            [this](const platform::ui::DataObject& d, int& effect, int, int, float, float) { TreeView1_OLEDragDrop(d, effect); });
    connect(cmdImport, &QPushButton::clicked, this, &frmImpQFromS::cmdImport_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);

    // Must come last: restoring the remembered subject runs the click handler, which needs both
    // the tree and the panel.
    loadSubjects();
}

frmImpQFromS::~frmImpQFromS() = default;

void frmImpQFromS::loadSubjects()
{
    // The empty key marks the root. setNodeImage and the click handler recognise it by that, while
    // subjects are looked up as "q" plus their id, such as "q42".
    Node* root = TreeView1->Nodes().Add(QVariant(), platform::ui::tvwLast, QString(), QStringLiteral("All Questions"), QStringLiteral("openQB"));
    root->setTag(QStringLiteral("Top"));
    try {
        VTSVL_TREEVIEW::addSubjects(*TreeView1, root->Index());
    } catch (const vb::VLError& e) {
        platform::MsgBox(e.Description(), vb::vbCritical, QString(), this);
    }
    root->setExpanded(true);
    // Missing or non-numeric text becomes 0, which counts as no remembered subject.
    const int32_t last = vb::GetSetting(vb::App::Title(), kSection, kLastSubject, QStringLiteral("0")).toInt();
    if (last <= 0)
        return;
    // A subject that no longer exists chooses nothing, without a message.
    if (Node* n = TreeView1->Nodes().Find(QStringLiteral("q%1").arg(last))) {
        n->EnsureVisible();
        TreeView1->setSelectedItem(n);
        TreeView1_NodeClick();
    }
}

void frmImpQFromS::setNodeImage(Node* node, bool open)
{
    if (!node)
        return;
    const bool root = node->Key().isEmpty();
    node->setImage(root ? (open ? QStringLiteral("openQB") : QStringLiteral("closedQB"))
                        : (open ? QStringLiteral("openFolder") : QStringLiteral("closedFolder")));
}

// Takes the subject id from the key, "q42" giving 42. The root, an empty selection or a key
// without a number leaves the buffer, the setting and the panel as they were.
void frmImpQFromS::TreeView1_NodeClick()
{
    Node* n = TreeView1->SelectedItem();
    if (!n || n->Key().isEmpty())
        return;
    bool ok = false;
    const int32_t id = n->Key().mid(1).toInt(&ok);
    if (!ok)
        return;
    QuestionBufferRecord& buffer = QuestionBuffer();
    buffer.subjectId = id;
    buffer.subjectName = n->Text();
    vb::SaveSetting(vb::App::Title(), kSection, kLastSubject, QString::number(id));
    ucQuestionBank->loadData(id, false);
}

void frmImpQFromS::cmdImport_Click()
{
    QuestionBufferRecord& buffer = QuestionBuffer();
    buffer.chosenBankIds = ucQuestionBank->getSelectedIDs();
    // The buffer has already been overwritten here, so a refused import does not keep the previous
    // selection in it.
    if (QBankModel::ParseIds(buffer.chosenBankIds).isEmpty()) {
        platform::MsgBox(QStringLiteral("Please select a subject that contains questions, then highlight the questions."), vb::vbInformation,
                         QString(), this);
        return;
    }
    // The editor copies them; the window stays for further imports.
    m_chosen = true;
    // Calling an empty std::function would throw, and the constructor allows one to be left out.
    if (importChosen)
        importChosen();
}

// Accepts only nodes tagged "QBTopic", so the root, tagged "Top", refuses drops. The highlight set
// here is also what the drop handler takes as its target.
int frmImpQFromS::TreeView1_OLEDragOver(const platform::ui::DataObject& data, int shift, float x, float y)
{
    Node* n = TreeView1->HitTest(x, y);
    // Only bank questions dragged inside the suite count.
    const bool bank = data.fromSuite && data.GetFormat(platform::ui::vbCFText) && data.text.startsWith(QLatin1String("QBANK"));
    if (!n || !bank || n->Tag().toString() != QLatin1String("QBTopic")) {
        TreeView1->setDropHighlight(nullptr);
        return platform::ui::vbDropEffectNone;
    }
    TreeView1->setDropHighlight(n);
    // The whole shift state is compared, so only Ctrl alone copies; Ctrl with Shift gives 3 and
    // moves.
    return shift == 2 ? platform::ui::vbDropEffectCopy : platform::ui::vbDropEffectMove;
}

void frmImpQFromS::TreeView1_OLEDragDrop(const platform::ui::DataObject& data, int effect)
{
    // Read the target before clearing the highlight, as it is the only record of where the drop
    // lands.
    Node* target = TreeView1->DropHighlight();
    TreeView1->setDropHighlight(nullptr);
    const bool bank = data.fromSuite && data.GetFormat(platform::ui::vbCFText) && data.text.startsWith(QLatin1String("QBANK"));
    if (!target || !bank || target->Tag().toString() != QLatin1String("QBTopic"))
        return;
    // Skips the five letters of "QBANK" to reach the ids.
    const QList<int32_t> ids = QBankModel::ParseIds(data.text.mid(5));
    if (ids.isEmpty())
        return;
    const QString targetId = target->Key().mid(1);
    if (effect == platform::ui::vbDropEffectCopy)
        ucQuestionBank->copySelectedIDsToTopic(idList(ids), ucQuestionBank->uc_topic_id(), targetId);
    else if (effect == platform::ui::vbDropEffectMove)
        ucQuestionBank->moveSelectedIDsToTopic(idList(ids), ucQuestionBank->uc_topic_id(), targetId);
}

// The tree keeps its width and the panel takes the rest. At 1000 by 600 the tree is 558 high and
// Import moves to 805, 566. The panel reads the tree's new height and Close reads Import's new
// position, so the order matters.
void frmImpQFromS::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    const int w = width(), h = height();
    TreeView1->resize(TreeView1->width(), std::max(0, h - m_heightDiff));
    ucQuestionBank->setGeometry(TreeView1->width(), 0, std::max(0, w - TreeView1->width()), TreeView1->height());
    cmdImport->move(w - m_importRight, h - m_importBottom);
    cmdClose->move(cmdImport->x() + cmdImport->width() + kButtonGap, cmdImport->y());
}
