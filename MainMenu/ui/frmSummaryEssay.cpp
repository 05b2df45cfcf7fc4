/*
 * A grading window that switches between a grid of essays and a view of one essay with its score
 * and comments. The grid is also the data store: the current row supplies score, points and keys,
 * and showEssay copies them into the controls and m_key. Edits enable the Save button, whose state
 * serves as the unsaved-changes flag tested before moving, returning to the list or closing.
 * saveEssay writes the essay out, then puts a changed score back in the row. In the answer box, an
 * event filter wraps the grader's typing in blue bracketed remarks and removes a pair left empty.
 */
#include "MainMenu/ui/frmSummaryEssay.h"

#include "MainMenu/CSession.h"
#include "MainMenu/ui/VTSVL_TQUICKP.h"
#include "MainMenu/ui/frmAddScore.h"
#include "MainMenu/ui/modReports.h"
#include "common/VLDatabase.h"
#include "platform/Prompt.h"
#include "platform/VB.h"
#include "platform/VLError.h"
#include "platform/report/ui/ReportWindows.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/RichTextBox.h"
#include "platform/ui/Toolbar.h"

#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

using platform::ui::Button;
using platform::ui::FlexGrid;
using platform::ui::RichTextBox;

namespace {

constexpr qint32 kRemarkBlue = 0x00FF0000;   // RGB(0, 0, 255) as 0x00BBGGRR
constexpr int kControlsWidth = 200;           // the controls frame, in pixels
constexpr int kNameWidth = 1500;              // twips, the name column when shown

// Assumes 96 dots per inch, where 1440 twips make an inch and so 15 make a pixel. The division
// drops the remainder: px(2300) is 153.
int px(int twips) { return twips / 15; }

QLabel* caption(QWidget* parent, const QString& name, const QString& text, int x, int y, int w)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(x, y, w, 18);
    return l;
}

} // namespace

frmSummaryEssay::frmSummaryEssay(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmSummaryEssay"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Summary"));
    resize(800, 560);

    Toolbar1 = new platform::ui::Toolbar(this, QStringLiteral("Toolbar1"));
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    struct Tool {
        const char* key;
        const char* caption;
        const char* description;
        int style;
    };
    const Tool tools[] = {
        {"Home", "Home", "Back to Main Menu", Button::tbrDefault},
        {"Summary", "Summary", "Summary List", Button::tbrDefault},
        {"Back", "Back", "Previous Essay Question", Button::tbrDefault},
        {"Forward", "Forward", "Next Essay Question", Button::tbrDefault},
        {"Save", "Save", "Save Changes", Button::tbrDefault},
        {"Print", "Print", "Print Selected Essays", Button::tbrDefault},
        {"Preview", "Preview", "Preview this Essay", Button::tbrDefault},
        {"Words", "Words", "Count Words", Button::tbrDefault},
        {"Expand", "Expand", "Expanded View", Button::tbrDefault},
        {"Normal", "Normal", "Normal View", Button::tbrDefault},
        {"ShowUser", "Names", "Show/Hide ", Button::tbrCheck},
    };
    for (const Tool& t : tools) {
        Button* b = Toolbar1->Buttons().Add(0, QLatin1String(t.key), QLatin1String(t.caption), t.style);
        b->setToolTipText(QLatin1String(t.description));
    }
    connect(Toolbar1, &platform::ui::Toolbar::ButtonClick, this, &frmSummaryEssay::toolClick);

    m_grid = new FlexGrid(this, QStringLiteral("MSFlexGrid1"));
    m_grid->setCols(14);
    m_grid->setRows(2);
    m_grid->setFixedRows(1);
    m_grid->setFixedCols(0);
    m_grid->setSelectionMode(FlexGrid::flexSelectionByRow);
    m_grid->setAllowBigSelection(false);
    // Makes a cell change select the whole row, columns 0 to 13. Setting the column in the handler
    // can raise the same signal again, so m_inRowChange stops it from calling itself.
    connect(m_grid, &FlexGrid::RowColChange, this, [this] {
        if (m_inRowChange)
            return;
        m_inRowChange = true;
        m_grid->setCol(0);
        m_grid->setColSel(m_grid->Cols() - 1);
        m_inRowChange = false;
    });
    connect(m_grid, &FlexGrid::DblClick, this, &frmSummaryEssay::openFromGrid);
    connect(m_grid, &FlexGrid::KeyPress, this, [this](int& key) {
        if (key == 13)
            openFromGrid();
    });

    m_temp = new RichTextBox(this);
    m_temp->setObjectName(QStringLiteral("rtbTemp"));
    m_temp->setVisible(false);

    fraEssay = new QFrame(this);
    fraEssay->setObjectName(QStringLiteral("fraEssay"));
    fraEssay->setVisible(false);
    rtbAnswer = new RichTextBox(fraEssay);
    rtbAnswer->setObjectName(QStringLiteral("rtbAnswer"));
    rtbAnswer->installEventFilter(this);
    // Mouse events of a scrolling text box arrive at its viewport, keys and focus changes at the
    // box itself, so the filter goes on both.
    rtbAnswer->viewport()->installEventFilter(this);
    // Loading an essay changes the text too; m_answerLoaded is false until that is over, so that
    // only later edits count as unsaved.
    connect(rtbAnswer, &RichTextBox::Change, this, [this] {
        if (m_answerLoaded)
            setSaveEnabled(true);
    });

    fraControls = new QFrame(fraEssay);
    fraControls->setObjectName(QStringLiteral("fraControls"));
    fraControls->setFrameShape(QFrame::StyledPanel);
    const int w = kControlsWidth - 16;
    caption(fraControls, QStringLiteral("lblSectionCaption"), QStringLiteral("Section:"), 8, 8, w);
    lblSection = caption(fraControls, QStringLiteral("lblSection"), QString(), 8, 26, w);
    caption(fraControls, QStringLiteral("lblDateCaption"), QStringLiteral("Date:"), 8, 52, w);
    lblDate = caption(fraControls, QStringLiteral("lblDate"), QString(), 8, 70, w);
    caption(fraControls, QStringLiteral("lblPointsCaption"), QStringLiteral("Points:"), 8, 96, 70);
    lblPoints = caption(fraControls, QStringLiteral("lblPoints"), QString(), 84, 96, w - 76);
    caption(fraControls, QStringLiteral("lblScoreCaption"), QStringLiteral("Score:"), 8, 124, 70);
    txtScore = new QLineEdit(fraControls);
    txtScore->setObjectName(QStringLiteral("txtScore"));
    txtScore->setAlignment(Qt::AlignRight);
    txtScore->setMaxLength(6);
    txtScore->setGeometry(84, 120, 70, 24);
    txtScore->installEventFilter(this);
    // Compared with the row instead of testing m_answerLoaded: filling the box with the row's own
    // score must not enable Save.
    connect(txtScore, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (t != rowScore())
            setSaveEnabled(true);
    });
    caption(fraControls, QStringLiteral("lblCommentsCaption"), QStringLiteral("Instructor Comments:"), 8, 156, w);
    txtComments = new QPlainTextEdit(fraControls);
    txtComments->setObjectName(QStringLiteral("txtComments"));
    txtComments->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(txtComments, &QPlainTextEdit::textChanged, this, [this] {
        if (m_answerLoaded)
            setSaveEnabled(true);
    });

    // Start: list view, nothing to save.
    m_remarkCaret = -1;
    m_firstClickPending = true;
    setListMode(true);
    setSaveEnabled(false);
    QString plural;
    if (HasSession() && Session().vldb())
        plural = Session().vldb()->TakerReferencePlural();
    tool(QStringLiteral("ShowUser"))->setToolTipText(QStringLiteral("Show/Hide ") + plural);
    layoutWindow();
}

frmSummaryEssay::~frmSummaryEssay() = default;

// Puts two makers into the window table of VTSVL_TQUICKP. The grading window has no parent and
// frees itself through WA_DeleteOnClose, so its receiver must not delete it after closing. The
// score window lives on the stack, is loaded first and then blocks in exec until dismissed.
void frmSummaryEssay::registerWindows()
{
    platform::report::InstallReportWindows();
    VTSVL_TQUICKP::windows().essayGrading = []() -> EssayGradingWindow* { return new frmSummaryEssay(); };
    VTSVL_TQUICKP::windows().addScore = [](int32_t testId, int32_t classId, QWidget* owner) {
        frmAddScore w(owner);
        w.loadData(testId, classId);
        w.exec();
    };
}

Button* frmSummaryEssay::tool(const QString& name) const
{
    return Toolbar1->Buttons().Item(name);
}

bool frmSummaryEssay::saveEnabled() const { return tool(QStringLiteral("Save"))->Enabled(); }
void frmSummaryEssay::setSaveEnabled(bool on) { tool(QStringLiteral("Save"))->setEnabled(on); }

// Column 4 of the current row is the last known score. The header row or a row outside the grid
// gives an empty string, the same as an essay not scored yet.
QString frmSummaryEssay::rowScore() const
{
    const int r = m_grid->Row();
    return r >= 1 && r < m_grid->Rows() ? m_grid->TextMatrix(r, 4) : QString();
}

// ---- views ------------------------------------------------------------------------------------

void frmSummaryEssay::setListMode(bool on)
{
    for (const char* name : {"Words", "Save", "Expand", "Summary"})
        tool(QLatin1String(name))->setEnabled(!on);
    tool(QStringLiteral("Expand"))->setVisible(true);
    tool(QStringLiteral("Normal"))->setVisible(false);
    tool(QStringLiteral("Print"))->setToolTipText(on ? QStringLiteral("Print Selected Essays") : QStringLiteral("Print this Essay"));
    Toolbar1->adjustSize();
}

void frmSummaryEssay::openFromGrid()
{
    // A row with an empty column 11 holds no essay, such as the blank row of a new grid.
    if (m_grid->Row() < 1 || m_grid->Row() >= m_grid->Rows() || m_grid->TextMatrix(m_grid->Row(), 11).isEmpty())
        return;
    // Hidden first, because showEssay stops early while the grid is visible.
    m_grid->setVisible(false);
    showEssay();
}

void frmSummaryEssay::showEssay()
{
    const int r = m_grid->Row();
    if (r < 1 || r >= m_grid->Rows())
        return;
    m_key.de_id = m_grid->TextMatrix(r, 10).toInt();
    m_key.su_id = m_grid->TextMatrix(r, 11).toInt();
    m_key.section_id = m_grid->TextMatrix(r, 12).toInt();
    m_answerLoaded = false;
    // In the list, Back and Forward get this far too: they move the selection and refresh m_key,
    // but open no essay.
    if (m_grid->isVisible())
        return;
    setListMode(false);
    QString answer, comments;
    try {
        EssayGrading::readEssay(*Session().vldb(), m_key, answer, comments);
    } catch (const vb::VLError& e) {
        platform::MsgBox(e.Description(), vb::vbCritical);
    }
    rtbAnswer->setTextRTF(answer);
    txtComments->setPlainText(comments);
    txtScore->setText(m_grid->TextMatrix(r, 4));
    lblPoints->setText(m_grid->TextMatrix(r, 5));
    lblDate->setText(m_grid->TextMatrix(r, 13));
    lblSection->setText(m_grid->TextMatrix(r, 2));
    m_remarkCaret = -1;
    m_answerLoaded = true;
    fraEssay->setVisible(true);
    m_grid->setVisible(false);
    rtbAnswer->setEnabled(true);
    // setListMode(false) above enabled Save along with the other essay buttons; a freshly loaded
    // essay has nothing to save.
    setSaveEnabled(false);
    layoutWindow();
}

void frmSummaryEssay::backToList()
{
    askSaveChanges();
    rtbAnswer->setEnabled(false);
    m_grid->setVisible(true);
    fraEssay->setVisible(false);
    fraControls->setVisible(true);
    m_firstClickPending = true;
    m_answerLoaded = false;
    // An empty points label makes validateScore and scoreLostFocus return at once, so the score
    // box isn't checked while the list is shown.
    lblPoints->clear();
    setListMode(true);
    layoutWindow();
}

void frmSummaryEssay::moveRow(int by)
{
    // Must come before the row moves: saveEssay writes the score into the current grid row, while
    // m_key still names the essay shown.
    askSaveChanges();
    const int first = 1, last = m_grid->Rows() - 1;
    if (last < first)
        return;
    // Wraps round at both ends. With 6 grid rows the essays are 1 to 5: Back from 1 gives 0 and
    // goes to 5, Forward from 5 gives 6 and goes to 1.
    int r = m_grid->Row() + by;
    if (r < first)
        r = last;
    else if (r > last)
        r = first;
    m_grid->setRow(r);
    m_grid->setCol(0);
    m_grid->setColSel(m_grid->Cols() - 1);
    showEssay();
}

void frmSummaryEssay::toggleControls()
{
    fraControls->setVisible(!fraControls->isVisible());
    layoutWindow();
}

void frmSummaryEssay::toolClick(Button* b)
{
    const QString k = b->Key();
    if (k == QLatin1String("Back")) {
        moveRow(-1);
    } else if (k == QLatin1String("Forward")) {
        moveRow(1);
    } else if (k == QLatin1String("Home")) {
        // Home skips the question about unscored essays in closeEvent. If closing is refused the
        // flag is reset, so that a later close by the window frame asks it again.
        m_closingByProgram = true;
        if (!close())
            m_closingByProgram = false;
    } else if (k == QLatin1String("Summary")) {
        backToList();
    } else if (k == QLatin1String("Print")) {
        printEssays(modReports::kActionPrint);
    } else if (k == QLatin1String("Preview")) {
        printEssays(modReports::kActionPreview);
    } else if (k == QLatin1String("Save")) {
        saveEssay();
    } else if (k == QLatin1String("Words")) {
        platform::MsgBox(EssayGrading::wordCountMessage(EssayGrading::wordCount(rtbAnswer->Text())), vb::vbOKOnly);
    } else if (k == QLatin1String("Expand") || k == QLatin1String("Normal")) {
        b->setVisible(false);
        tool(k == QLatin1String("Expand") ? QStringLiteral("Normal") : QStringLiteral("Expand"))->setVisible(true);
        toggleControls();
    } else if (k == QLatin1String("ShowUser")) {
        if (m_grid->ColWidth(1) > 0) {
            m_grid->setColWidth(1, 0);
            b->setValue(0);
        } else {
            m_grid->setColWidth(1, kNameWidth);
            b->setValue(1);
        }
    }
}

// ---- saving and printing ----------------------------------------------------------------------

void frmSummaryEssay::askSaveChanges()
{
    if (!saveEnabled())
        return;
    if (platform::MsgBox(QStringLiteral("Save Changes?"), vb::vbQuestion | vb::vbYesNo) == vb::vbYes)
        saveEssay();
}

bool frmSummaryEssay::saveEssay()
{
    // A score typed and not yet left is checked as leaving the box would; an
    // untouched box (an essay not scored yet) stays as it is.
    const int r = m_grid->Row();
    if (txtScore->text() != m_grid->TextMatrix(r, 4) && !validateScore())
        return false;
    EssayGrading::EssaySave s;
    s.key = m_key;
    s.answerRtf = rtbAnswer->TextRTF();
    s.comments = txtComments->toPlainText();
    // Worked out again here, as validateScore may have replaced the text. The comparison is of
    // strings, so 7.0 typed over 7 counts as a change.
    s.scoreChanged = txtScore->text() != m_grid->TextMatrix(r, 4);
    if (s.scoreChanged && !vb::ParseTypedScore(txtScore->text(), &s.score))
        s.score = 0;
    vb::ParseTypedScore(m_grid->TextMatrix(r, 5), &s.points);
    try {
        EssayGrading::saveEssay(*Session().vldb(), s);
    } catch (const std::exception& e) {
        const auto* vl = dynamic_cast<const vb::VLError*>(&e);
        platform::MsgBox(QStringLiteral("An error has occurred while saving. The text of the error is:  ") + u'\n'
                             + (vl ? vl->Description() : QString::fromUtf8(e.what())),
                         vb::vbCritical);
        return false;
    }
    // Row first, then box: rowScore now equals the box, so the essay no longer looks changed. A
    // failed save returns before this and leaves Save enabled.
    if (s.scoreChanged)
        m_grid->setTextMatrix(r, 4, vb::CStr(s.score));
    txtScore->blockSignals(true);
    if (s.scoreChanged)
        txtScore->setText(vb::CStr(s.score));
    txtScore->blockSignals(false);
    setSaveEnabled(false);
    return true;
}

void frmSummaryEssay::printEssays(int action)
{
    // The preview keeps the program responsive: a second run waits for the first.
    if (m_reportRunning)
        return;
    QString condition;
    if (m_grid->isVisible()) {
        // Dragging upwards leaves RowSel above Row, so the ends are sorted. A selection from row 5
        // up to row 2 prints 2, 3, 4 and 5; row 0, the header, is skipped.
        const int a = std::min(m_grid->Row(), m_grid->RowSel()), b = std::max(m_grid->Row(), m_grid->RowSel());
        QList<EssayGrading::EssayKey> rows;
        for (int r = std::max(a, 1); r <= b && r < m_grid->Rows(); ++r)
            rows.append({m_grid->TextMatrix(r, 10).toInt(), m_grid->TextMatrix(r, 11).toInt(), m_grid->TextMatrix(r, 12).toInt()});
        condition = EssayGrading::reportCondition(TestID, ClassID, rows);
    } else {
        condition = EssayGrading::reportCondition(TestID, ClassID, m_key);
    }
    m_reportRunning = true;
    try {
        modReports::RunReport(QStringLiteral("Essay.RPT"), action, condition, TestID, modReports::kEssayReport);
    } catch (...) {
    }
    m_reportRunning = false;
}

// ---- the score box ----------------------------------------------------------------------------

bool frmSummaryEssay::validateScore()
{
    // The check fails only for a negative score, and the box goes back to the row's score: -2
    // typed over 7 becomes 7 again. Text that can't be read as a number turns into 0 and passes. A
    // score above the points passes too; scoreLostFocus merely remarks on it.
    if (lblPoints->text().isEmpty())
        return true;
    double v = 0;
    if (!vb::ParseTypedScore(txtScore->text(), &v)) {
        txtScore->setText(QStringLiteral("0"));
        v = 0;
    }
    if (v < 0) {
        platform::MsgBox(QStringLiteral("Enter a score greater or equal to 0."), vb::vbInformation);
        txtScore->setText(rowScore());
        return false;
    }
    if (txtScore->text() != rowScore())
        setSaveEnabled(true);
    return true;
}

void frmSummaryEssay::scoreLostFocus()
{
    double score = 0, points = 0;
    if (lblPoints->text().isEmpty() || !vb::ParseTypedScore(txtScore->text(), &score) || !vb::ParseTypedScore(lblPoints->text(), &points))
        return;
    if (score > points)
        platform::MsgBox(QStringLiteral("Note that you have exceeded the maximum points for this question.") + u'\n'
                             + QStringLiteral("However, your score will be preserved."),
                         vb::vbInformation);
}

// ---- remarks ----------------------------------------------------------------------------------

void frmSummaryEssay::openRemark()
{
    // Only black text, colour 0, gets a new remark. Inside a blue remark the colour differs, so
    // further typing there adds no nested brackets; a null colour is left alone too.
    const QVariant colour = rtbAnswer->model()->SelColor();
    if (colour.isNull() || colour.toInt() != 0)
        return;
    dropEmptyRemark();
    // Read after dropEmptyRemark, which may shift the caret. With the caret at 5, the pair takes
    // positions 5 and 6, is selected to be coloured, and the caret ends at 6, between the
    // brackets; m_remarkCaret keeps that 6. Clearing the selection length first keeps selected
    // answer text from being replaced by the pair.
    const int at = rtbAnswer->SelStart();
    rtbAnswer->setSelLength(0);
    rtbAnswer->setSelText(QStringLiteral("[]"));
    rtbAnswer->setSelStart(at);
    rtbAnswer->setSelLength(2);
    rtbAnswer->model()->setSelColor(kRemarkBlue);
    rtbAnswer->model()->setSelBold(true);
    rtbAnswer->setSelStart(at + 1);
    rtbAnswer->setSelLength(0);
    m_remarkCaret = at + 1;
}

void frmSummaryEssay::dropEmptyRemark()
{
    if (!rtbAnswer->isVisible() || m_remarkCaret < 0)
        return;
    int caret = rtbAnswer->SelStart();
    // Selects the two characters round the remembered caret: for 6, those at 5 and 6. Only a blue
    // pair with nothing between is deleted, so black brackets of the answer and remarks with text
    // stay. A caret further on moves back by 2, from 20 to 18.
    rtbAnswer->setSelStart(std::max(m_remarkCaret - 1, 0));
    rtbAnswer->setSelLength(2);
    if (rtbAnswer->SelText() == QLatin1String("[]") && rtbAnswer->model()->SelColor().toInt() == kRemarkBlue) {
        rtbAnswer->setSelText(QString());
        if (m_remarkCaret < caret)
            caret -= 2;
    }
    caret = std::max(caret, 0);
    rtbAnswer->setSelStart(caret);
    rtbAnswer->setSelLength(0);
    m_remarkCaret = caret;
}

bool frmSummaryEssay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == rtbAnswer) {
        if (event->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(event);
            if (k->key() == Qt::Key_Backspace)
                return true;
            // Runs before the box handles the key, so the typed character lands between the new
            // brackets. Enter and other control characters are below 32 and open no remark, nor do
            // Ctrl shortcuts.
            if (!k->text().isEmpty() && k->text().at(0).unicode() >= 32 && !(k->modifiers() & Qt::ControlModifier))
                openRemark();
        } else if (event->type() == QEvent::FocusOut) {
            dropEmptyRemark();
        }
    } else if (watched == rtbAnswer->viewport() && event->type() == QEvent::MouseButtonRelease) {
        // after the box has put the caret where the click was
        QTimer::singleShot(0, this, [this] {
            if (!rtbAnswer->isVisible())
                return;
            // The first click after the list was shown opens a remark even if text is selected;
            // later ones do so only without a selection, so that text can be selected by dragging.
            if (m_firstClickPending) {
                m_firstClickPending = false;
                openRemark();
            } else if (rtbAnswer->SelLength() == 0) {
                openRemark();
            }
        });
    } else if (watched == txtScore && event->type() == QEvent::FocusOut && !m_validating) {
        // A message box shown by validateScore can move the focus again; the flag keeps that from
        // starting a second check.
        m_validating = true;
        const bool ok = validateScore();
        m_validating = false;
        if (!ok) {
            // The focus is still changing hands at this point, so it is taken back once the event
            // loop runs again. Returning false lets the box handle its own focus event.
            QTimer::singleShot(0, txtScore, [this] { txtScore->setFocus(); });
            return false;
        }
        scoreLostFocus();
    }
    return QWidget::eventFilter(watched, event);
}

// ---- closing and layout -----------------------------------------------------------------------

void frmSummaryEssay::closeEvent(QCloseEvent* e)
{
    // Each refusal ends with ignore, which keeps the window and makes close() return false for
    // toolClick. Answering No to saving drops the changes and goes on.
    if (saveEnabled()) {
        if (txtScore->text() != rowScore() && !validateScore()) {
            e->ignore();
            return;
        }
        // a save that fails keeps the window and the grader's changes
        if (platform::MsgBox(QStringLiteral("Save Changes?"), vb::vbQuestion | vb::vbYesNo) == vb::vbYes && !saveEssay()) {
            e->ignore();
            return;
        }
    }
    if (!m_closingByProgram) {
        for (int r = 1; r < m_grid->Rows(); ++r) {
            if (m_grid->TextMatrix(r, 4).isEmpty()) {
                if (platform::MsgBox(QStringLiteral("You have not filled out the score for some Essays. Do you still want to exit?"),
                                     vb::vbExclamation | vb::vbYesNo)
                    != vb::vbYes) {
                    e->ignore();
                    return;
                }
                break;
            }
        }
    }
    e->accept();
    if (parentForm)
        parentForm->show();
}

void frmSummaryEssay::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    layoutWindow();
}

// Height and width are handled separately, each only above a minimum of 153 and 363 pixels. The
// height part must come first, because the width part keeps the heights it has just set.
void frmSummaryEssay::layoutWindow()
{
    const int top = Toolbar1->sizeHint().height();
    Toolbar1->setGeometry(0, 0, width(), top);
    if (height() > px(2300)) {
        m_grid->setGeometry(0, top, width(), height() - top);
        fraEssay->setGeometry(0, top, width(), height() - top);
        fraControls->setGeometry(fraControls->x(), 0, kControlsWidth, fraEssay->height());
        // The comments start at 178 and end 8 pixels above the bottom of the frame: a frame 530
        // high gives them 344. They get at least 40.
        txtComments->setGeometry(8, 178, kControlsWidth - 16, std::max(fraControls->height() - 186, 40));
    }
    if (width() > px(5445)) {
        m_grid->setGeometry(0, top, width(), m_grid->height());
        fraEssay->setGeometry(0, top, width(), fraEssay->height());
        fraControls->move(fraEssay->width() - kControlsWidth, 0);
        // isVisibleTo leaves out whether fraEssay itself is hidden, when isVisible would be false.
        // At 800 wide the answer gets 600 beside the controls and 800 without them.
        const int answerWidth = fraControls->isVisibleTo(fraEssay) ? fraEssay->width() - kControlsWidth : fraEssay->width();
        rtbAnswer->setGeometry(0, 0, answerWidth, fraEssay->height());
    }
}
