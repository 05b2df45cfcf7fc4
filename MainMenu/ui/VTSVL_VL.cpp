/*
 * Shows a test's questions in Qt widgets and passes what the user does on to a model object that
 * holds the data and the rules. Widget events and tool commands reach the model through run(), and
 * when the outermost run() ends, syncView() brings tabs, grids, boxes and answer markers into line
 * with the model. Two guards keep the directions apart: m_syncing is set while the view is being
 * written, and m_syncDepth counts the model actions in progress. lastControl remembers the box or
 * grid used last, since a click on a tool can move the focus while copy, paste or a picture must
 * still land there. Tool names are resolved in handleToolbar(), first among the connected
 * handlers, then in a fixed command table.
 */
#include "MainMenu/ui/VTSVL_VL.h"

#include "MainMenu/EditorRowText.h"
#include "platform/Prompt.h"
#include "platform/VB.h"
#include "platform/ui/CommonDialog.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/RichTextBox.h"
#include "platform/ui/Tabs.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFrame>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>

using platform::GridModel;
using platform::ui::FlexGrid;
using platform::ui::MoveInTwips;
using platform::ui::PixelsToTwips;
using platform::ui::RichTextBox;

namespace {

// Left and right frame for each kind of answer control. The same names are the keys of m_frames
// and of the model's frames map, so a name changed here must change in the constructor and in the
// model too.
const char* const kFrames[] = {"FrameRBL", "FrameRBR", "FrameCBL", "FrameCBR", "FrameOL", "FrameOR", "FrameSPECL", "FrameSPECR"};

int twipsOf(int px) { return PixelsToTwips(px); }

} // namespace

// Creates the widgets once and leaves the answer controls hidden; syncView() at the end places and
// shows what the model wants. The rich text boxes are built directly on the model's own text
// objects, which is why syncSurface() never sets their text.
VTSVL_VL::VTSVL_VL(VLDatabase& vldb, EditorSeams& seams, QWidget* parent)
    : QWidget(parent), m(std::make_unique<VTSVL_VLModel>(vldb, seams)), m_seams(seams)
{
    setObjectName(QStringLiteral("VTSVL_VL1"));
    txtQuestionFrame = new QLineEdit(this);
    txtQuestionFrame->setObjectName(QStringLiteral("txtQuestionFrame"));
    // Just a coloured backdrop behind the question box: disabled so that it takes no typing, and
    // put below its siblings by layoutControl().
    txtQuestionFrame->setEnabled(false);
    txtQuestionFrame->setStyleSheet(QStringLiteral("QLineEdit { background: #FFFFC6; border: none; }"));
    rtbQuestion = new RichTextBox(&m->rtbQuestion, this);
    rtbQuestion->setObjectName(QStringLiteral("rtbQuestion"));
    // The selection stays visible when the focus moves to a tool, so the user still sees what a
    // font or edit command will change.
    rtbQuestion->setHideSelection(false);
    rtbQuestion->installEventFilter(this);
    // Mouse events of a scrolling box arrive at its viewport, not at the box, so both need the
    // filter. eventFilter() maps the viewport back to its box.
    rtbQuestion->viewport()->installEventFilter(this);
    // Changes that come up while the view is being written are not the user's typing and must not
    // go back into the model.
    connect(rtbQuestion, &RichTextBox::Change, this, [this] {
        if (!m_syncing)
            run([this] { m->questionTextChanged(); });
    });

    // The frames have to exist before the answer loop, because the answer controls are created as
    // their children.
    for (const char* f : kFrames) {
        auto* fr = new QFrame(this);
        fr->setObjectName(QString::fromLatin1(f));
        fr->hide();
        m_frames.insert(QString::fromLatin1(f), fr);
    }
    for (int i = 0; i < 10; ++i) {
        auto* box = new RichTextBox(m->rtbAnswer[i].get(), this);
        box->setObjectName(QStringLiteral("rtbAnswer(%1)").arg(i));
        box->setHideSelection(false);
        box->hide();
        box->installEventFilter(this);
        box->viewport()->installEventFilter(this);
        rtbAnswer[i] = box;
        connect(box, &RichTextBox::Change, this, [this, i] {
            if (!m_syncing)
                run([this, i] { m->rtbAnswer_SelChange(i); });
        });
        // Even answers go to the left frames and odd ones to the right: answer 4 gives 4 % 2 = 0
        // and sits in FrameRBL, answer 3 gives 1 and sits in FrameRBR.
        const bool left = i % 2 == 0;
        oAnswer[i] = new QRadioButton(m_frames[left ? "FrameRBL" : "FrameRBR"]);
        oAnswer[i]->setObjectName(QStringLiteral("oAnswer(%1)").arg(i));
        // Qt would otherwise let the buttons of one parent exclude each other, but only within the
        // left or the right frame. The model's values decide which answers are marked, across both
        // frames.
        oAnswer[i]->setAutoExclusive(false);
        Check1[i] = new QCheckBox(m_frames[left ? "FrameCBL" : "FrameCBR"]);
        Check1[i]->setObjectName(QStringLiteral("Check1(%1)").arg(i));
        btnAnswer[i] = new QPushButton(m_frames[left ? "FrameOL" : "FrameOR"]);
        btnAnswer[i]->setObjectName(QStringLiteral("btnAnswer(%1)").arg(i));
        txtAnsPoints[i] = new QLineEdit(m_frames[left ? "FrameSPECL" : "FrameSPECR"]);
        txtAnsPoints[i]->setObjectName(QStringLiteral("txtAnsPoints(%1)").arg(i));
        txtAnsPoints[i]->setMaxLength(4);
        txtAnsPoints[i]->setText(QStringLiteral("0"));
        for (QWidget* w : {static_cast<QWidget*>(oAnswer[i]), static_cast<QWidget*>(Check1[i]), static_cast<QWidget*>(btnAnswer[i]),
                           static_cast<QWidget*>(txtAnsPoints[i])}) {
            w->hide();
            w->installEventFilter(this);
        }
        // clicked comes from the user alone; setChecked() in syncSurface() does not raise it, so
        // these connections need no m_syncing test.
        connect(oAnswer[i], &QRadioButton::clicked, this, [this, i] { run([this, i] { m->oAnswer_Click(i); }); });
        connect(Check1[i], &QCheckBox::clicked, this, [this, i](bool on) {
            run([this, i, on] {
                // The model's value is set before its click handler runs, because the handler
                // takes no argument for the new state.
                m->Check1[i].value = on ? 1 : 0;
                m->Check1_Click(i);
            });
        });
        connect(btnAnswer[i], &QPushButton::clicked, this, [this, i] { run([this, i] { m->btnAnswer_Click(i); }); });
        // textEdited is raised by typing and not by setText(), so writing the model's text into
        // the box does not come back here.
        connect(txtAnsPoints[i], &QLineEdit::textEdited, this, [this, i](const QString& t) {
            run([this, i, t] {
                m->txtAnsPoints[i] = t;
                m->txtAnsPoints_Change(i);
            });
        });
        // editingFinished comes on Return as well as on leaving the box, so the model's handler
        // can run more than once for one entry.
        connect(txtAnsPoints[i], &QLineEdit::editingFinished, this, [this, i] { run([this, i] { m->txtAnsPoints_LostFocus(i); }); });
    }
    sectionTab = new platform::ui::TabStrip(this, QStringLiteral("sectionTab"));
    sectionTab->installEventFilter(this);
    // syncTabs() selects tabs too; the m_syncing test keeps that from being taken for a click of
    // the user.
    connect(sectionTab, &platform::ui::TabStrip::Click, this, [this] {
        if (m_syncing)
            return;
        platform::ui::Tab* t = sectionTab->SelectedItem();
        if (!t)
            return;
        // Tab positions count from 1 here and in the model's selected field.
        const int p = t->Index();
        run([this, p] {
            m->sectionTab.selected = p;
            m->sectionTab_Click();
        });
    });
    connect(sectionTab, &platform::ui::TabStrip::MouseUp, this, [this](int button, int, float, float) {
        if (button == 2)
            m_seams.popupBand(QStringLiteral("mnuRC2"));
    });
    // The control itself takes no focus, only its children do, so a click on empty space does not
    // take the focus from the box being edited.
    setFocusPolicy(Qt::NoFocus);
    syncView();
}

VTSVL_VL::~VTSVL_VL() = default;

// Runs one action on the model and then refreshes the view. Actions may nest: with one run()
// inside another the depth goes 1, 2, 1, 0, and the view is written once, at 0, when the model is
// in its final state. If f throws, the depth is restored and the view refreshed before the
// exception goes on to the caller, so the counter cannot stay raised and block later refreshes.
void VTSVL_VL::run(const std::function<void()>& f)
{
    ++m_syncDepth;
    try {
        f();
    } catch (...) {
        --m_syncDepth;
        syncView();
        throw;
    }
    --m_syncDepth;
    if (m_syncDepth == 0)
        syncView();
}

// ---- the view follows the model ---------------------------------------------------------------------

FlexGrid* VTSVL_VL::gridView(int gridIndex) const
{
    // Gives nullptr for an index out of range and for a slot without a grid. Slot 0 is one of
    // those, since ensureGridViews() fills the slots from 1.
    return gridIndex >= 0 && gridIndex < int(m_grids.size()) ? m_grids[gridIndex].data() : nullptr;
}

// -1 asks the model for the current section. The view can be nullptr as long as syncGrids() has
// not yet run for a new section.
FlexGrid* VTSVL_VL::currentGrid() const { return gridView(m->gridIndexOfSection(-1)); }

// value() gives nullptr for an unknown name, where operator[] would add an empty entry to the map.
QFrame* VTSVL_VL::frame(const QString& name) const { return m_frames.value(name); }

// Matches the grid views to the model's grids slot by slot: a view is kept while its model grid is
// the same object, replaced when that is another one, and dropped when the slot is empty.
void VTSVL_VL::ensureGridViews()
{
    m_grids.resize(m->MSFlexGrid1.size());
    m_stores.resize(m->MSFlexGrid1.size());
    for (int i = 1; i < int(m->MSFlexGrid1.size()); ++i) {
        GridModel* store = m->MSFlexGrid1[i].get();
        FlexGrid* view = m_grids[i].data();
        // deleteLater() and not delete, because this can run at the end of an event of the very
        // view that is going away.
        if (!store) {
            if (view)
                view->deleteLater();
            m_grids[i] = nullptr;
            continue;
        }
        // A grid made anew at the address of a removed one is another grid.
        if (view && m_stores[i].data() == store)
            continue;
        if (view)
            view->deleteLater();
        view = new FlexGrid(this, QStringLiteral("MSFlexGrid1(%1)").arg(i));
        m_stores[i] = store;
        // The view works on the model's grid itself, so no cells have to be copied and syncGrids()
        // sets only visibility.
        view->setCellStore(store);
        view->installEventFilter(this);
        m_grids[i] = view;
        // Captures the slot number and not the view, because gridRowColChange() compares it with
        // the current section's slot.
        connect(view, &FlexGrid::RowColChange, this, [this, i] { gridRowColChange(i); });
        connect(view, &FlexGrid::GotFocus, this, [this, view] { gridGotFocus(view); });
        connect(view, &FlexGrid::DblClick, this, [this] { openGridRow(); });
        connect(view, &FlexGrid::KeyPress, this, [this](int& k) { gridKeyPress(k); });
        connect(view, &FlexGrid::KeyUp, this, [this](int& k, int shift) { gridKeyUp(k, shift); });
        // A click in a grid that already has the focus raises no focus event, so lastControl is
        // set here as well when it is not a grid yet.
        connect(view, &FlexGrid::Click, this, [this, view] {
            if (!lastControl || !isGrid(lastControl))
                lastControl = view;
        });
        // The question shown when the button went down (a press may move the grid's row).
        connect(view, &FlexGrid::MouseDown, this, [this](int, int, float, float) { m_questionAtPress = EditorPosition().currentQuestion; });
        connect(view, &FlexGrid::MouseUp, this, [this, view](int button, int, float x, float y) { gridMouseUp(view, button, x, y); });
    }
}

void VTSVL_VL::syncTabs()
{
    const SectionTabStrip& tabs = m->sectionTab;
    auto& t = sectionTab->Tabs();
    // The strip is rebuilt only when the number, the keys or the order of the sections differ. A
    // section that was merely renamed keeps its tab and gets the new caption below.
    bool same = t.Count() == tabs.count();
    for (int p = 1; same && p <= tabs.count(); ++p)
        same = t.Item(p)->Key() == tabs.tabs[p - 1].key;
    if (!same) {
        t.Clear();
        for (const SectionTabItem& item : tabs.tabs)
            t.Add(0, item.key, item.caption);
    }
    for (int p = 1; p <= tabs.count(); ++p)
        if (t.Item(p)->Caption() != tabs.tabs[p - 1].caption)
            t.Item(p)->setCaption(tabs.tabs[p - 1].caption);
    // selected counts from 1 and currentIndex() from 0: selected = 3 matches index 2. A value
    // outside the strip, such as 0, leaves the selection as it is.
    if (tabs.selected >= 1 && tabs.selected <= t.Count() && sectionTab->currentIndex() != tabs.selected - 1)
        sectionTab->setSelectedItem(t.Item(tabs.selected));
    sectionTab->setVisible(tabs.visible);
}

void VTSVL_VL::syncGrids()
{
    // Has to come first: it makes both lists equally long and leaves a view only where the model
    // has a grid, so the loop can use the model's pointer without a test of its own.
    ensureGridViews();
    for (int i = 1; i < int(m_grids.size()); ++i)
        if (FlexGrid* v = m_grids[i].data()) {
            const bool on = m->MSFlexGrid1[i]->Visible();
            v->setVisible(on);
            // The grid shares its area with the answer boxes and frames, so it is lifted above
            // them while it is shown.
            if (on)
                v->raise();
        }
}

// Writes the model's state of the question box, answer boxes, frames, markers and points boxes
// into the widgets. Positions are in twips and come from the model; only minimum sizes and small
// margins are added here.
void VTSVL_VL::syncSurface()
{
    rtbQuestion->setEnabled(m->questionBoxEnabled);
    rtbQuestion->setVisible(m->questionBoxVisible);
    for (int i = 0; i < 10; ++i) {
        const AnswerBox& b = m->answerBoxes[i];
        // A negative left hides the box even when it is marked visible. A box that is shown gets a
        // height of at least 100 twips.
        if (b.visible && b.left >= 0) {
            MoveInTwips(rtbAnswer[i], b.left, b.top, b.width, qMax(b.height, 100));
            rtbAnswer[i]->show();
        } else {
            rtbAnswer[i]->hide();
        }
    }
    auto place = [&](const QString& name, QFrame* fr) {
        const FramePlace p = m->frames.value(name);
        if (!p.visible) {
            fr->hide();
            return;
        }
        // A frame reaches from its top to the lower edge of the control, but is at least 300 high:
        // with a control height of 6000, a top of 4500 gives 1500, and a top of 5900 gives 300
        // instead of 100.
        MoveInTwips(fr, p.left, p.top, p.width, qMax(twipsOf(height()) - p.top, 300));
        fr->show();
    };
    for (const char* f : kFrames)
        place(QString::fromLatin1(f), m_frames[QString::fromLatin1(f)]);
    const int frameW = m->sizes.frameWidth;
    for (int i = 0; i < 10; ++i) {
        // Places one answer marker. Option buttons and check boxes show no text and stand further
        // in; push buttons show the caption and nearly fill the frame. With frameW = 600 the first
        // kind gets left 120 and width 450, the second left 30 and width 540.
        auto marker = [&](QAbstractButton* w, const AnswerMarker& mk, bool checkable) {
            w->setVisible(mk.visible);
            if (!mk.visible)
                return;
            w->setEnabled(mk.enabled);
            w->setText(checkable ? QString() : mk.caption);
            if (checkable)
                w->setChecked(mk.value == 1);
            MoveInTwips(w, checkable ? 120 : 30, mk.top, checkable ? frameW - 150 : frameW - 60, m->sizes.markerHeight);
        };
        marker(oAnswer[i], m->oAnswer[i], true);
        marker(Check1[i], m->Check1[i], true);
        marker(btnAnswer[i], m->btnAnswer[i], false);
        const AnswerBox& pb = m->pointsBoxes[i];
        txtAnsPoints[i]->setVisible(pb.visible);
        if (pb.visible) {
            // setText() would move the caret to the end. Each typed character leads back here
            // through run(), so the text is written only when the model holds a different one.
            if (txtAnsPoints[i]->text() != m->txtAnsPoints[i])
                txtAnsPoints[i]->setText(m->txtAnsPoints[i]);
            MoveInTwips(txtAnsPoints[i], 30, pb.top, m->sizes.pointsFrameWidth - 60, m->sizes.pointsBoxHeight);
        }
    }
}

// Writes the whole view from the model. Grids come before the layout because layoutControl()
// places the view that syncGrids() may just have made. With m_syncing set, a nested call returns
// at once, and layoutControl() leaves out its own answer layout, which would repeat syncSurface().
void VTSVL_VL::syncView()
{
    if (m_syncing)
        return;
    m_syncing = true;
    syncTabs();
    syncGrids();
    syncSurface();
    layoutControl();
    m_syncing = false;
}

// Gives a widget the name that focusControl() understands. All grids share the one name
// MSFlexGrid1, and focusControl() turns it into the grid of the current section. No widget gives a
// null string.
QString VTSVL_VL::nameOf(QWidget* w) const
{
    if (!w)
        return QString();
    if (w == rtbQuestion)
        return QStringLiteral("rtbQuestion");
    for (int i = 0; i < 10; ++i)
        if (w == rtbAnswer[i])
            return QStringLiteral("rtbAnswer(%1)").arg(i);
    if (isGrid(w))
        return QStringLiteral("MSFlexGrid1");
    return w->objectName();
}

// Moves the focus by control name. A name it does not know, or a grid that has no view, changes
// nothing.
void VTSVL_VL::focusControl(const QString& name)
{
    QWidget* w = nullptr;
    if (name == QLatin1String("rtbQuestion"))
        w = rtbQuestion;
    else if (name.startsWith(QLatin1String("rtbAnswer(")))
        w = rtbAnswer[qBound(0, name.mid(10, name.size() - 11).toInt(), 9)];
    else if (name == QLatin1String("MSFlexGrid1"))
        w = currentGrid();
    if (!w)
        return;
    // Set even when the widget is hidden or disabled and cannot take the focus, so edit commands
    // are aimed at it all the same.
    lastControl = w;
    if (w->isVisible() && w->isEnabled())
        w->setFocus(Qt::OtherFocusReason);
}

// ---- start and layout -----------------------------------------------------------------------------------

void VTSVL_VL::initControl()
{
    rtbQuestion->setHideSelection(false);
    for (auto* b : rtbAnswer)
        b->setHideSelection(false);
    // View and model each keep their own record of the last control, so both are cleared. Until a
    // box or grid becomes the last control again, keyPress() does nothing.
    lastControl = nullptr;
    m->lastControl.clear();
}

// Sets the height of the question box in twips, at least 100. The value lives in
// m_questionBoxHeight, from which layoutControl() works out everything below the box; the frame is
// 240 taller, so a request for 50 gives a box of 100 and a frame of 340.
void VTSVL_VL::setRTBQuestionHeight(int twips)
{
    if (twips < 100)
        twips = 100;
    m->sizes.questionFrameHeight = twips + 240;
    m_questionBoxHeight = twips;
    layoutControl();
    rtbQuestion->update();
}

// Read back from the widget in whole pixels, so the result can differ by a fraction of a pixel
// from the height that was set.
float VTSVL_VL::pRtbQuestionHeight() const { return float(twipsOf(rtbQuestion->height())); }
float VTSVL_VL::pRtbQuestionTop() const { return float(twipsOf(rtbQuestion->y())); }
float VTSVL_VL::pRtbQuestionBottom() const { return pRtbQuestionTop() + pRtbQuestionHeight(); }

void VTSVL_VL::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    if (onResize)
        onResize();
    // Comes before layoutControl(), which may have the model lay out the answers again. During a
    // model action or a refresh it is left out, so that the model is not entered halfway through
    // its own work.
    if (m_syncDepth == 0 && !m_syncing)
        m->storeQuestionRow();
    layoutControl();
}

// Stacks the parts from top to bottom in twips. With a question box of 1500 the box starts at 120,
// the tab strip at 120 + 1500 + 235 = 1855, and the grid 400 below that at 2255. The sizes go into
// the model as well, because it calculates the answer layout from them.
void VTSVL_VL::layoutControl()
{
    const int W = twipsOf(width()), H = twipsOf(height());
    auto& s = m->sizes;
    s.innerWidth = qMax(W, 200);
    s.innerHeight = qMax(H, 200);
    s.controlWidth = s.innerWidth;
    const int qTop = 120;
    s.questionFrameTop = 0;
    s.questionFrameHeight = m_questionBoxHeight + 240;
    // Leaves 120 on both sides but never goes below 50: a width of 5000 gives 4760, and a width of
    // 200 would give -40 and becomes 50.
    const int qWidth = qMax(W > 100 ? W - 240 : 50, 50);
    MoveInTwips(rtbQuestion, 120, qTop, qWidth, m_questionBoxHeight);
    MoveInTwips(txtQuestionFrame, 0, qTop - 120, W, m_questionBoxHeight + 240);
    txtQuestionFrame->lower();
    const int tabTop = qTop + m_questionBoxHeight + 235;
    MoveInTwips(sectionTab, 0, tabTop, W, 400);
    // For these two types the grid keeps a margin of 50 on both sides; otherwise it takes the full
    // width.
    const bool test = CurrentTest().TestType == 0 || CurrentTest().TestType == 2;
    if (FlexGrid* g = currentGrid()) {
        const int gridTop = tabTop + 400;
        const int gridH = qMax(H - gridTop - 60, 300);
        MoveInTwips(g, test ? 50 : 0, gridTop, qMax(W - (test ? 100 : 0), 300), gridH);
        const int count = m->getMostAnswerVal();
        GridModel* store = m->sectionGrid(-1);
        // In a wide control the answer columns, from column 5 on, share what the first five leave.
        // With W = 12000, margins of 100, 5900 for the first five and 4 answers, each gets 6000 /
        // 4 = 1500. At 9135 or less the widths stay as they are.
        if (count > 0 && W > 9135 && store) {
            int left = 0;
            for (int c = 0; c < 5; ++c)
                left += store->ColWidth(c);
            int share = int(vb::CLng(double(W - (test ? 100 : 0) - left) / count));
            // When hardly any room is left the columns get a readable 500 each and run past the
            // right edge.
            if (share < 100)
                share = 500;
            for (int c = 5; c < 5 + count && c < VTSVL_VLModel::kCols; ++c)
                if (store->ColWidth(c) != share)
                    store->setColWidth(c, share);
        }
    }
    // The answer area follows the box.
    if (!m_syncing && m_syncDepth == 0 && EditorPosition().questionsInSection > 0 && EditorPosition().currentQuestion > 0 &&
        !m->sectionGrid(-1)->Visible()) {
        // The flag is set by hand here because run() would end in a full syncView() and so call
        // this function a second time.
        m_syncing = true;
        m->layoutForType();
        syncSurface();
        m_syncing = false;
    }
}

// ---- passing through ------------------------------------------------------------------------------------

bool VTSVL_VL::loadExistingTest(int32_t testId, int32_t classId, int32_t topicId)
{
    // run() gives nothing back, so the result leaves through a captured local, here and in the
    // calls below. When the function returns, the view already shows the new state. If the model
    // throws, the exception reaches the caller instead of a result.
    bool ok = false;
    run([&] { ok = m->loadExistingTest(testId, classId, topicId); });
    return ok;
}

bool VTSVL_VL::newBlankTest(int32_t kind)
{
    bool ok = false;
    run([&] { ok = m->newBlankTest(kind); });
    return ok;
}

bool VTSVL_VL::SaveTest()
{
    bool ok = false;
    run([&] { ok = m->SaveTest(); });
    return ok;
}

bool VTSVL_VL::saveTestAs()
{
    bool ok = false;
    run([&] { ok = m->saveTestAs(); });
    return ok;
}

bool VTSVL_VL::promptToSaveTest()
{
    bool ok = false;
    run([&] { ok = m->promptToSaveTest(); });
    return ok;
}

// Gives the model's count of questions with gaps; the missingInfo command treats 0 as complete.
int16_t VTSVL_VL::findMissingInfo(bool warnings)
{
    int16_t n = 0;
    run([&] { n = m->findMissingInfo(warnings); });
    return n;
}

void VTSVL_VL::JumpToQuestion(int q)
{
    run([&] { m->JumpToQuestion(q); });
}

void VTSVL_VL::exportToQuestionBank()
{
    run([&] { m->exportToQuestionBank(); });
}

// ---- grid events -----------------------------------------------------------------------------------------

bool VTSVL_VL::isGrid(QWidget* w) const
{
    // An empty slot is skipped before the comparison, so a null widget does not count as a grid.
    for (const auto& g : m_grids)
        if (g && g.data() == w)
            return true;
    return false;
}

bool VTSVL_VL::isRichBox(QWidget* w) const { return qobject_cast<RichTextBox*>(w) != nullptr; }

// Reports a move to another row or column, but only for the grid of the current section and only
// outside model actions and refreshes.
void VTSVL_VL::gridRowColChange(int gridIndex)
{
    // Moves made by the model itself are its own business; only the user's reach it.
    if (m_syncing || m_syncDepth > 0 || gridIndex != m->gridIndexOfSection(-1))
        return;
    run([this] { m->MSFlexGrid1_RowColChange(); });
}

void VTSVL_VL::gridGotFocus(FlexGrid* g)
{
    if (m_syncing)
        return;
    // The boxes keep their selection visible without the focus, so the one being left has to be
    // cleared here, before lastControl is overwritten.
    if (RichTextBox* box = qobject_cast<RichTextBox*>(lastControl.data()))
        box->setSelLength(0);
    lastControl = g;
    run([this] { m->MSFlexGrid1_GotFocus(); });
}

// Double click and Enter both end here. By the time run() returns the view is refreshed, so once
// the model has hidden the list the question box is on screen and can take the focus.
void VTSVL_VL::openGridRow()
{
    run([this] { m->openRow(); });
    if (!m->sectionGrid(-1)->Visible())
        focusControl(QStringLiteral("rtbQuestion"));
}

void VTSVL_VL::gridKeyPress(int& key)
{
    if (key == 13)
        openGridRow();
}

// Home and End go to the first and last question row; row 0 is passed over. The key may come as
// Qt's code or as the classic 36 and 35. With Shift (1) and Ctrl (2) both held, nothing happens.
void VTSVL_VL::gridKeyUp(int& key, int shift)
{
    FlexGrid* g = currentGrid();
    if (!g || (shift & 3) == 3)
        return;
    if (key == Qt::Key_Home || key == 36)
        g->setRow(1);
    else if (key == Qt::Key_End || key == 35)
        g->setRow(g->Rows() - 1);
}

void VTSVL_VL::gridMouseUp(FlexGrid* g, int button, float x, float y)
{
    (void)x;
    (void)y;
    if (button != 2)
        return;
    const int row = g->MouseRow();
    // Removing is offered only on the row of the question that was current before the press. If
    // question 3 was current, a right click on row 3 leaves mnuRemoveQ enabled and one on row 5
    // disables it.
    const bool current = row == m_questionAtPress;
    if (row > 0 && row < g->Rows()) {
        // Marks the clicked row from column 1 to the last one, so the user sees which row the menu
        // belongs to. A click on row 0 leaves the selection alone.
        g->setRow(row);
        g->setCol(1);
        g->setColSel(g->Cols() - 1);
    }
    m_seams.setToolEnabled(QStringLiteral("mnuRA"), false);
    m_seams.setToolEnabled(QStringLiteral("mnuAA"), false);
    if (!current)
        m_seams.setToolEnabled(QStringLiteral("mnuRemoveQ"), false);
    m_seams.popupBand(QStringLiteral("mnuRC1"));
    // Switched on again in either case, so that the disabled state does not stay behind for the
    // next opening.
    m_seams.setToolEnabled(QStringLiteral("mnuRemoveQ"), true);
}

void VTSVL_VL::popupRC1() { m_seams.popupBand(QStringLiteral("mnuRC1")); }

// A right click beside the boxes opens the question menu without the remove-answer item, because
// no answer was pointed at.
void VTSVL_VL::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::RightButton) {
        m_seams.setToolEnabled(QStringLiteral("mnuRA"), false);
        popupRC1();
        return;
    }
    QWidget::mouseReleaseEvent(e);
}

// Shift value 4 is Alt alone; other combinations are ignored. The row is stored first, while the
// old question is still the current one.
void VTSVL_VL::navigateByAltArrow(int key, int shift)
{
    if (shift != 4 || (key != Qt::Key_Left && key != Qt::Key_Right))
        return;
    run([this, key] {
        m->storeQuestionRow();
        if (key == Qt::Key_Left)
            m->prevQ();
        else
            m->nextQ();
    });
    focusControl(QStringLiteral("rtbQuestion"));
}

// Watches the boxes, markers, tabs and grids in one place. Returning true swallows the event;
// whatever is not handled goes on to the widget as usual.
bool VTSVL_VL::eventFilter(QObject* watched, QEvent* event)
{
    auto* w = qobject_cast<QWidget*>(watched);
    if (w && (w == rtbQuestion->viewport() || std::any_of(rtbAnswer.begin(), rtbAnswer.end(), [&](RichTextBox* b) {
                  return w == b->viewport();
              })))
        w = w->parentWidget();
    switch (event->type()) {
    case QEvent::ContextMenu: {
        if (w == rtbQuestion) {
            m_seams.setToolEnabled(QStringLiteral("mnuRA"), false);
            popupRC1();
            return true;
        }
        for (int i = 0; i < 10; ++i)
            if (w == rtbAnswer[i]) {
                // A True / False question has a fixed pair of answers, so removing one is not
                // offered there.
                m_seams.setToolEnabled(QStringLiteral("mnuRA"), !editorrows::isType(m->currentQuestionType, "True / False"));
                // The focus moves before the menu opens, so that lastControl and the model already
                // point at this answer when a menu item acts on it.
                rtbAnswer[i]->setFocus(Qt::MouseFocusReason);
                popupRC1();
                return true;
            }
        break;
    }
    case QEvent::FocusIn:
        // A box of the surface takes the edit commands again (the grid's focus took undo away).
        if ((w == rtbQuestion || std::find(rtbAnswer.begin(), rtbAnswer.end(), w) != rtbAnswer.end()) &&
            EditorPosition().questionsInSection > 0)
            m_seams.setToolEnabled(QStringLiteral("undo"), true);
        if (w == rtbQuestion) {
            lastControl = rtbQuestion;
            m->lastControl = QStringLiteral("rtbQuestion");
        } else {
            for (int i = 0; i < 10; ++i)
                if (w == rtbAnswer[i] && !m_syncing) {
                    // Set before the model is called, since the refresh at the end of run() should
                    // already find the new target.
                    lastControl = rtbAnswer[i];
                    run([this, i] { m->rtbAnswer_GotFocus(i); });
                }
            for (int i = 0; i < 10; ++i)
                if (w == txtAnsPoints[i])
                    lastControl = txtAnsPoints[i];
        }
        break;
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(event);
        for (int i = 0; i < 10; ++i)
            if (w == rtbAnswer[i]) {
                // Ctrl+K marks or unmarks the answer from the keyboard. The key is swallowed so
                // that the box does not act on it too.
                if (k->key() == Qt::Key_K && k->modifiers() == Qt::ControlModifier) {
                    run([this, i] { m->toggleMarker(i); });
                    return true;
                }
                const QString t = k->text();
                // Only keys that give one character, without Ctrl or Alt, are put to the model,
                // and this happens before the box inserts them. If the model refuses, true is
                // returned and the character does not appear. Arrow keys have no text and pass
                // through.
                if (t.size() == 1 && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
                    bool keep = true;
                    run([&] { keep = m->rtbAnswer_KeyPress(i, t.at(0).unicode()); });
                    if (!keep)
                        return true;
                }
            }
        break;
    }
    case QEvent::KeyRelease: {
        auto* k = static_cast<QKeyEvent*>(event);
        // Holding the key down repeats press and release, so without this test Alt+Arrow would run
        // through the questions instead of moving by one.
        if (k->isAutoRepeat())
            break;
        const bool surface = w == rtbQuestion || std::find(rtbAnswer.begin(), rtbAnswer.end(), w) != rtbAnswer.end() ||
                             std::find(oAnswer.begin(), oAnswer.end(), w) != oAnswer.end() ||
                             std::find(Check1.begin(), Check1.end(), w) != Check1.end() ||
                             std::find(btnAnswer.begin(), btnAnswer.end(), w) != btnAnswer.end();
        // Acts on the release of the arrow, and Alt must still be down at that moment. The points
        // boxes are not part of the surface tested above, so the keys keep their usual meaning
        // there.
        if (surface && k->modifiers() == Qt::AltModifier && (k->key() == Qt::Key_Left || k->key() == Qt::Key_Right)) {
            navigateByAltArrow(k->key(), 4);
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// ---- commands --------------------------------------------------------------------------------------------

void VTSVL_VL::newQuestionOfType(const QString& tool)
{
    run([&] { m->handleSetupTool(tool); });
    focusControl(QStringLiteral("rtbQuestion"));
}

namespace {

using Command = std::function<void(VTSVL_VL&, VTSVL_VLModel&)>;

// The control's commands by tool name in lower case (names compare without letter case).
const QHash<QString, Command>& commandTable()
{
    // Built at the first call and shared by all controls. That is why a command captures no
    // control but gets the control and its model as arguments.
    static const QHash<QString, Command> table = [] {
        QHash<QString, Command> t;
        // Enters one command under several names. The keys are stored in lower case, so a lookup
        // has to lower its name as well.
        auto add = [&](std::initializer_list<const char*> names, Command c) {
            for (const char* n : names)
                t.insert(QString::fromLatin1(n).toLower(), c);
        };
        // Makes a command that sends an edit key to keyPress(), which applies it to the control
        // used last.
        auto key = [](const char* k) { return [k](VTSVL_VL& c, VTSVL_VLModel&) { c.keyPress(QString::fromLatin1(k)); }; };
        add({"copy"}, key("C"));
        add({"cut"}, key("X"));
        add({"paste"}, key("V"));
        add({"clear"}, key("Del"));
        add({"undo"}, key("Z"));
        add({"selectall"}, key("A"));
        add({"cloneQuestion"}, [](VTSVL_VL& c, VTSVL_VLModel& m) { c.run([&] { m.cloneQuestion(); }); });
        add({"mnuMoveWithinSection"}, [](VTSVL_VL& c, VTSVL_VLModel& m) { c.run([&] { m.moveQuestion(); }); });
        add({"mnuMoveNewSection"}, [](VTSVL_VL& c, VTSVL_VLModel& m) { c.run([&] { m.moveQuestionNewSection(); }); });
        add({"swapQuestions"}, [](VTSVL_VL& c, VTSVL_VLModel& m) { c.run([&] { m.swapQuestion(); }); });
        add({"removeQuestion"}, [](VTSVL_VL& c, VTSVL_VLModel& m) { c.run([&] { m.removeQuestions(false, false, true); }); });
        add({"mnuRemoveDuplicateQuestions"}, [](VTSVL_VL& c, VTSVL_VLModel& m) { c.run([&] { m.removeDuplicateQuestions(); }); });
        // Capturing the plain pointer is fine because the names are string literals and live as
        // long as the program.
        for (const char* n : {"newQMC", "newQCB", "newQTF", "newQSA", "newQO", "newQMA", "newQFITB", "newQPAC", "newQE", "newQLK", "newQNUM"})
            add({n}, [n](VTSVL_VL& c, VTSVL_VLModel&) { c.newQuestionOfType(QString::fromLatin1(n)); });
        add({"miFontName", "miFontSize"}, [](VTSVL_VL&, VTSVL_VLModel&) {});   // the combo events do the work
        add({"miIPicture"}, [](VTSVL_VL& c, VTSVL_VLModel&) { c.insertPictureFromFile(); });
        add({"Summary"}, [](VTSVL_VL& c, VTSVL_VLModel& m) {
            c.run([&] {
                m.storeQuestionRow();
                m.showSummaryList();
                c.seams().setHelpContextID(1259);
            });
        });
        add({"next"}, [](VTSVL_VL& c, VTSVL_VLModel& m) {
            c.run([&] {
                m.storeQuestionRow();
                m.nextQ();
            });
            // Outside run() on purpose: focusControl() gives the focus only to a visible, enabled
            // widget, and the box may become that only in the refresh at the end of run().
            c.focusControl(QStringLiteral("rtbQuestion"));
        });
        add({"previous"}, [](VTSVL_VL& c, VTSVL_VLModel& m) {
            c.run([&] {
                m.storeQuestionRow();
                m.prevQ();
            });
            c.focusControl(QStringLiteral("rtbQuestion"));
        });
        add({"clearA"}, [](VTSVL_VL& c, VTSVL_VLModel& m) { c.run([&] { m.clearAnswers(); }); });
        add({"removeA"}, [](VTSVL_VL& c, VTSVL_VLModel& m) { c.run([&] { m.removeAnswer(); }); });
        add({"AddQ"}, [](VTSVL_VL& c, VTSVL_VLModel&) { c.seams().popupBand(QStringLiteral("Questions")); });
        add({"addA", "addFITBA"}, [](VTSVL_VL& c, VTSVL_VLModel& m) { c.run([&] { m.addAnswerCommand(); }); });
        add({"editSubject"}, [](VTSVL_VL& c, VTSVL_VLModel& m) { c.run([&] { m.setSubject(); }); });
        add({"partial"}, [](VTSVL_VL& c, VTSVL_VLModel& m) { c.run([&] { m.setPartial(false); }); });
        add({"spec_ans_score"}, [](VTSVL_VL& c, VTSVL_VLModel& m) { c.run([&] { m.setSpecAnsScore(false); }); });
        add({"ckOmitWrong"}, [](VTSVL_VL& c, VTSVL_VLModel& m) { c.run([&] { m.setOmitWrong(false); }); });
        add({"random"}, [](VTSVL_VL& c, VTSVL_VLModel& m) { c.run([&] { m.setRandom(); }); });
        add({"missingInfo"}, [](VTSVL_VL& c, VTSVL_VLModel& m) {
            int16_t n = 0;
            c.run([&] { n = m.findMissingInfo(true); });
            // The message comes after run(), so the model action is closed and the view up to date
            // while the message box is open.
            if (n == 0)
                platform::MsgBox(QStringLiteral("All questions have the necessary information filled out."), vb::vbInformation);
        });
        // Passed on to handleContextItem(), so that the tool and the context menu item do the same
        // thing.
        for (const char* n : {"mnuNewSection", "mnuMoveSection", "mnuRemoveSection", "mnuSectionProperties"})
            add({n}, [n](VTSVL_VL& c, VTSVL_VLModel&) { c.handleContextItem(QString::fromLatin1(n)); });
        // Clicks on tools that only open a submenu, show text or take input do nothing.
        add({"newQuestion", "moveQuestion", "miStandardizeFont", "miFont", "QNumber", "QType", "mediaName", "txtQPoints",
             "txtWrongPoints", "txtRef", "txtSectionScore", "txtTestScore"},
            [](VTSVL_VL&, VTSVL_VLModel&) {});
        return t;
    }();
    return table;
}

} // namespace

// Also true for the names whose command does nothing, so knowing a tool does not mean that a click
// has an effect. The handlers' keys keep their own letter case and are therefore compared one by
// one.
bool VTSVL_VL::knowsTool(const QString& name) const
{
    if (commandTable().contains(name.toLower()))
        return true;
    for (auto it = toolHandlers.cbegin(); it != toolHandlers.cend(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void VTSVL_VL::handleToolbar(const QString& name)
{
    // The commands whose dialogs live outside the control (imports, media, feedback,
    // notes, find and replace, spelling, formatting) come first when connected.
    for (auto it = toolHandlers.cbegin(); it != toolHandlers.cend(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0) {
            // A connected handler replaces a table command of the same name, and run() refreshes
            // the view after it.
            run(it.value());
            return;
        }
    // The table's commands call run() themselves where they need it. A name found in neither place
    // is ignored.
    const auto c = commandTable().constFind(name.toLower());
    if (c != commandTable().cend())
        (*c)(*this, *m);
}

// Carries out an item of the context menus and tells whether the name is one of them. Unlike
// handleToolbar() it compares with letter case. mnuSectionProperties counts as handled even when
// no handler is connected for it.
bool VTSVL_VL::handleContextItem(const QString& name)
{
    if (name == QLatin1String("mnuAA")) {
        run([this] { m->addAnswerCommand(); });
    } else if (name == QLatin1String("mnuRA")) {
        run([this] { m->removeAnswer(); });
    } else if (name == QLatin1String("mnuNewQP")) {
        m_seams.popupBand(QStringLiteral("Questions"));
    } else if (name == QLatin1String("mnuCloneQ")) {
        run([this] { m->cloneQuestion(); });
    } else if (name == QLatin1String("mnuRemoveQ")) {
        run([this] { m->removeQuestions(true, false, true); });
    } else if (name == QLatin1String("mnuNewSection")) {
        run([this] { m->mnuNewSection_Click(); });
    } else if (name == QLatin1String("mnuMoveSection")) {
        run([this] { m->mnuMoveSection_Click(); });
    } else if (name == QLatin1String("mnuRemoveSection")) {
        run([this] { m->mnuRemoveSection_Click(); });
    } else if (name == QLatin1String("mnuSectionProperties")) {
        if (toolHandlers.contains(name))
            run(toolHandlers.value(name));
    } else {
        return false;
    }
    return true;
}

// ---- per-question dialogs ---------------------------------------------------------------------------

namespace {

// Copies the differing cells of the current row into the "as shown" copy; true when any differed.
bool takeChanges(VTSVL_VLModel& m, std::initializer_list<int> cols)
{
    const int r = EditorPosition().currentQuestion;
    GridModel& g = *m.sectionGrid(-1);
    // Without a current question, or with a row the grid no longer has, there is nothing to
    // compare.
    if (r <= 0 || r >= g.Rows())
        return false;
    bool changed = false;
    // The copy lies in row 0 of msfgChange, whatever row the question has in the grid. Updating it
    // here means that the same change is not reported a second time.
    for (int c : cols)
        if (g.TextMatrix(r, c) != m.msfgChange.TextMatrix(0, c)) {
            m.msfgChange.setTextMatrix(0, c, g.TextMatrix(r, c));
            changed = true;
        }
    return changed;
}

} // namespace

// Lets the caller's dialog edit the grid, then looks for what changed. Comparing afterwards means
// that a dialog closed without a change does not mark the test as changed. The caption is
// refreshed before the bars are laid out, so that they are measured with the new text.
void VTSVL_VL::setFeedback(const std::function<void(GridModel&)>& show)
{
    show(*m->sectionGrid(-1));
    run([this] {
        if (takeChanges(*m, {40, 54, 55, 56, 57})) {
            m->refreshFeedbackCaption();
            m_seams.layoutBars();
            m->setSave(true);
        }
    });
}

// The same course as setFeedback(), for the single notes column.
void VTSVL_VL::setNotes(const std::function<void(GridModel&)>& show)
{
    show(*m->sectionGrid(-1));
    run([this] {
        if (takeChanges(*m, {58})) {
            m->refreshNotesCaption();
            m_seams.layoutBars();
            m->setSave(true);
        }
    });
}

// Works as a switch: a second call closes the chooser that is already open. Otherwise it opens
// with the medium and options of the question buffer.
void VTSVL_VL::setMedia()
{
    if (m_seams.mediaChooserOpen()) {
        m_seams.closeMediaChooser();
        return;
    }
    const QuestionBufferRecord& buf = QuestionBuffer();
    m_seams.mediaLoadData(buf.mediaId, editorrows::isType(m->currentQuestionType, "Point and Click"), buf.mediaOptions);
}

// ---- edit keys -------------------------------------------------------------------------------------------

void VTSVL_VL::keyPress(const QString& key)
{
    QWidget* w = lastControl.data();
    if (!w)
        return;
    const QString k = key.toUpper();
    // In a section without questions the boxes have nothing to edit, so only paste gets through; a
    // grid takes the other keys as well.
    if (EditorPosition().questionsInSection <= 0 && !isGrid(w) && k != QLatin1String("V"))
        return;
    if (isRichBox(w) || qobject_cast<QLineEdit*>(w)) {
        if (k == QLatin1String("A")) {
            if (auto* box = qobject_cast<RichTextBox*>(w)) {
                box->setSelStart(0);
                box->setSelLength(int(box->Text().size()));
            } else {
                static_cast<QLineEdit*>(w)->selectAll();
            }
        } else if (k == QLatin1String("C") || k == QLatin1String("V") || k == QLatin1String("X") || k == QLatin1String("Z") ||
                   k == QLatin1String("DEL")) {
            sendEditMessage(k);
        }
        // Gives the focus back to the box, which may have lost it to the tool that was clicked.
        w->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!isGrid(w))
        return;
    auto* g = static_cast<FlexGrid*>(w);
    // Inside run() the depth is above 0, so the row changes made by setRow() are ignored by
    // gridRowColChange() and do not count as the user's moves.
    run([&] {
        if (k == QLatin1String("A")) {
            g->setRow(1);
            g->setRowSel(g->Rows() - 1);
        } else if (k == QLatin1String("C")) {
            m->copySelectionToBuffer();
        } else if (k == QLatin1String("V")) {
            m->pasteBuffer();
            m->goQ();
        } else if (k == QLatin1String("X")) {
            // Cut and delete both remove the selected questions; they differ in the second
            // argument, which is true for cut alone.
            m->removeQuestions(true, true, true);
            m->goQ();
        } else if (k == QLatin1String("DEL")) {
            m->removeQuestions(true, false, true);
            m->goQ();
        }
        // Runs after each key, also after copy and select all, where the questions have not
        // changed.
        m->computeTestTotal(false);
    });
}

// Applies one edit key to the last control. A line edit and a rich text box need different calls;
// a control that is neither gives a beep.
void VTSVL_VL::sendEditMessage(const QString& k)
{
    QWidget* w = lastControl.data();
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        if (k == QLatin1String("C"))
            edit->copy();
        else if (k == QLatin1String("V"))
            edit->paste();
        else if (k == QLatin1String("X"))
            edit->cut();
        else if (k == QLatin1String("Z"))
            edit->undo();
        else if (k == QLatin1String("DEL")) {
            // Without a selection Delete takes the character after the caret: in "abc" with the
            // caret after "a", "b" is selected and removed.
            if (!edit->hasSelectedText())
                edit->setSelection(edit->cursorPosition(), 1);
            edit->del();
        }
        return;
    }
    auto* box = qobject_cast<RichTextBox*>(w);
    if (!box) {
        QApplication::beep();
        return;
    }
    // A Ctrl shortcut held down reached the bar too: the focused box already did it.
    if (m_ControlKey && box->hasFocus())
        return;
    if (k == QLatin1String("C")) {
        box->copy();
    } else if (k == QLatin1String("V")) {
        box->paste();
    } else if (k == QLatin1String("X")) {
        box->cut();
    } else if (k == QLatin1String("Z")) {
        box->model()->undo();
    } else if (k == QLatin1String("DEL")) {
        // At the end of the text there may be no character to select, so the length is tested
        // again before the selection is replaced by nothing.
        if (box->SelLength() == 0)
            box->setSelLength(1);
        if (box->SelLength() > 0)
            box->setSelText(QString());
    }
}

// Brings a picture file into the last rich text box by way of the clipboard, whose former content
// is lost. Does nothing when the last control is another kind.
void VTSVL_VL::insertPictureFromFile()
{
    auto* box = qobject_cast<RichTextBox*>(lastControl.data());
    if (!box)
        return;
    platform::ui::CommonDialog dlg(this, QStringLiteral("CommonDialog1"));
    dlg.setFlags(dlg.Flags() | platform::ui::cdlOFNAllowMultiselect);
    dlg.setFilter(QStringLiteral("JPEG Images (*.jpg;*.jpeg)|*.jpg;*.jpeg|GIF Images (*.gif)|*.gif|Bitmaps (*.bmp;*.dib)|*.bmp;*.dib|"
                                 "Icons (*.ico;*.cur)|*.ico;*.cur|Sounds (*.wav;*.mid;*.midi;*.mp3)|*.wav;*.mid;*.midi;*.mp3|"
                                 "Video (*.mpg;*.mpeg;*.mov)|*.mpg;*.mpeg;*.mov|Avi (*.avi)|*.avi|All Files (*.*)|*.*"));
    dlg.setFileName(QString());
    // Cancelling then arrives as an error and ends in the catch block below, with nothing
    // inserted.
    dlg.setCancelError(true);
    try {
        if (!dlg.ShowOpen())
            return;
        QString file = dlg.FileName();
        // Several chosen: the first of them (folder, then the names).
        const QStringList parts = file.split(QChar(0));
        // With several files chosen the name is a list split by null characters: folder "C:/pics",
        // then "a.gif" and "b.gif", gives "C:/pics/a.gif". A single file is one part and stays
        // whole.
        if (parts.size() > 1)
            file = parts[0] + u'/' + parts[1];
        QClipboard* cb = QApplication::clipboard();
        // Emptied first, so that the hasImage() test below cannot be met by a picture copied
        // earlier. A file that is no readable image, such as a sound, then leads to the message.
        cb->clear();
        QApplication::processEvents();
        const QImage image(file);
        if (!image.isNull())
            cb->setImage(image);
        if (!cb->mimeData() || !cb->mimeData()->hasImage()) {
            platform::MsgBox(QStringLiteral("No Picture selected!"));
            return;
        }
        box->setFocus(Qt::OtherFocusReason);
        box->pasteMime(cb->mimeData());
    } catch (...) {
        // errors of the insertion are ignored
    }
}

// ---- the bar's edit tools ------------------------------------------------------------------------------

void VTSVL_VL::barToolFocus(const QString& name, QWidget* edit)
{
    if (name != QLatin1String("txtRef") && name != QLatin1String("txtQPoints") && name != QLatin1String("txtWrongPoints"))
        return;
    // These three bar boxes become the target of the edit keys. The focus is no longer in an
    // answer, so there is none for removeA to act on.
    lastControl = edit;
    m->lastControl = name;
    m_seams.setToolEnabled(QStringLiteral("removeA"), false);
}

// Corrects what was typed into a bar box, writes the correction back to the edit, then to the
// bar's tool, and finally hands it to the model, so all three hold the same text.
void VTSVL_VL::barTextChange(const QString& name, QLineEdit* edit)
{
    if (m_syncing || !edit)
        return;
    QString t = edit->text();
    const QString before = t;
    int caret = -1;
    if (name == QLatin1String("txtRef")) {
        if (t.size() >= 256)
            t = t.left(255);
    } else if (name == QLatin1String("txtQPoints")) {
        // Text that is not numeric becomes "0", and longer numbers are cut to six characters:
        // "1234567" becomes "123456".
        if (!vb::IsNumeric(t))
            t = QStringLiteral("0");
        else if (t.size() >= 7)
            t = t.left(6);
    } else if (name == QLatin1String("txtWrongPoints")) {
        if (!vb::IsNumeric(t)) {
            t = QStringLiteral("0");
        } else if (t.size() > 6) {
            t = t.left(6);
        } else if (!t.startsWith(u'-')) {
            // Points for a wrong answer are kept negative: typing "2" gives "-2" with the caret
            // behind the digit, so typing can go on. Five characters and the sign keep to the
            // limit of six. A zero would become "-0" and is put back to "0" below.
            t = QStringLiteral("-") + t.left(5);
            if (t.size() == 2)
                caret = 2;
        }
        if (t == QLatin1String("-0"))
            t = QStringLiteral("0");
    } else {
        return;
    }
    if (t != before) {
        // Without the blocker setText() would raise the edit's change signal and enter this
        // function again.
        const QSignalBlocker block(edit);
        edit->setText(t);
        if (caret >= 0)
            edit->setCursorPosition(caret);
    }
    // The bar may report its new text as a change; the flag makes that call return at the top.
    m_syncing = true;
    m_seams.setToolText(name, t);
    m_syncing = false;
    run([&] {
        if (name == QLatin1String("txtRef"))
            m->txtQRefChange(t);
        else if (name == QLatin1String("txtQPoints"))
            m->txtPointsChange(t, false);
        else
            m->txtWrongPointsChange(t.left(6), false);
    });
}

// Applies the chosen font or size to the selection of the last rich text box. setSave() follows
// the change, so if setting the font throws, the test is not marked as changed and the text stays
// as it was.
void VTSVL_VL::barFontChange(const QString& name, const QString& text)
{
    auto* box = qobject_cast<RichTextBox*>(lastControl.data());
    if (!box || text.trimmed().isEmpty())
        return;
    try {
        if (name == QLatin1String("miFont"))
            box->model()->setSelFontName(text.trimmed());
        else if (name == QLatin1String("miFontSize"))
            box->model()->setSelFontSize(vb::Val(text));
        else
            return;
        m->setSave(true);
    } catch (...) {
    }
}

// Gives the bar's edits their usual keys and returns true when the key counts as used. Shift value
// 2 is Ctrl alone, and then the result is true for any key, even one that has no action here.
bool VTSVL_VL::barKeyDown(QLineEdit* edit, int keyCode, int shift)
{
    if (!edit)
        return false;
    if (shift == 2) {
        switch (keyCode) {
        case Qt::Key_A: edit->selectAll(); break;
        case Qt::Key_C: edit->copy(); break;
        case Qt::Key_V: edit->paste(); break;
        case Qt::Key_X: edit->cut(); break;
        case Qt::Key_Z: edit->undo(); break;
        default: break;
        }
        return true;
    }
    if (shift == 0 && keyCode == Qt::Key_Delete) {
        if (!edit->hasSelectedText())
            edit->setSelection(edit->cursorPosition(), 1);
        edit->del();
        return true;
    }
    return false;
}
