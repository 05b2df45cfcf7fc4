/*
 * Shows one question of the attempt at a time, takes the answer and moves on. goQ fills the boxes
 * from the current AttemptQuestion and layoutForType arranges the answer controls for its type;
 * clicks and letter keys change just those controls. setMyAnswer reads them back through
 * screenArea, scores them and saves, and the ways out of a question call it first, then
 * noOmitRefuses, showFeedback and the move itself. The session's currSection and currQuestion,
 * both counted from 1, say where the taker is. While m_carry is set, a layout restores what was on
 * screen instead of the recorded answer.
 */
#include "Rizode/ui/frmQuestions.h"

#include "Rizode/AnswerCodec.h"
#include "Rizode/AttemptQuestion.h"
#include "Rizode/CSession.h"
#include "Rizode/modAttemptStart.h"
#include "Rizode/modClock.h"
#include "Rizode/modRizodeUtil.h"
#include "Rizode/modScoring.h"
#include "Rizode/modSectionStop.h"
#include "Rizode/ui/RizodeForms.h"
#include "Rizode/ui/frmFeedBack.h"
#include "Rizode/ui/frmQuestionsHandOver.h"
#include "Rizode/ui/frmQuestionsTwips.h"
#include "Rizode/ui/frmUserFB.h"
#include "Rizode/ui/modRizodePrint.h"
#include "Rizode/ui/secureWindows.h"
#include "common/HTMLHelp.h"
#include "common/RTFBuilder.h"
#include "common/VLDatabase.h"
#include "common/VLLock.h"
#include "common/VLSection.h"
#include "common/VLTest.h"
#include "common/modErrors.h"
#include "common/modRTF.h"
#include "common/ui/modURL_RTF.h"
#include "platform/HelpService.h"
#include "platform/Paths.h"
#include "platform/Prompt.h"
#include "platform/VB.h"
#include "platform/VLError.h"
#include "platform/db/Recordset.h"
#include "platform/rtf/RichTextModel.h"
#include "platform/rtf/RtfFormat.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/RichTextBox.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/VBTimer.h"
#include "platform/ui/cSplitDDC.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>
#include <optional>

namespace rizode {

using platform::ui::PixelsToTwips;
using platform::ui::RichTextBox;
using platform::ui::TwipsToPixels;

using namespace questionsWindow;

namespace {

// Heights in twips, 1440 to the inch. The question box also starts from the toolbar height: in
// Form_Resize its top is 870 + 100 = 970.
constexpr int kToolbarTwips = 870;
constexpr int kStatusTwips = 330;
constexpr int kSplitTwips = 90;


// An option button that a click never turns off (the window's click rule clears the others).
class OptionButton : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

protected:
    // Qt calls this on a click. With auto-exclusive switched off in buildControls, the default
    // would toggle a selected button off.
    void nextCheckState() override { setChecked(true); }
};

// A check box with the values 0, 1 and 2 (grey, set only by code); a click ticks
// or clears it.
class ThreeStateBox : public QCheckBox {
public:
    explicit ThreeStateBox(const QString& text, QWidget* parent) : QCheckBox(text, parent) { setTristate(true); }

protected:
    // A tristate box would otherwise pass through grey when clicked. Here grey goes to ticked,
    // ticked to clear and clear to ticked.
    void nextCheckState() override { setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked); }
};

// The numbers 0, 1 and 2 are the form in which AnswerArea carries the state of a check box;
// setCheckValue turns them back.
int checkValue(const QCheckBox* b)
{
    switch (b->checkState()) {
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return 2;
    default:
        return 0;
    }
}

// A value other than 1 or 2 clears the box.
void setCheckValue(QCheckBox* b, int v) { b->setCheckState(v == 1 ? Qt::Checked : v == 2 ? Qt::PartiallyChecked : Qt::Unchecked); }

// Draws a 24 by 24 icon for the buttons whose picture is not taken from the style. Two or more
// letters get the smaller font, so "123" is drawn at 10 pixels and "A" at 15.
QPixmap paintedImage(const QString& letters, const QColor& color)
{
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(color, 1.5));
    p.setBrush(color.lighter(180));
    p.drawRoundedRect(QRectF(1.5, 1.5, 21, 21), 4, 4);
    QFont f(QStringLiteral("Arial"));
    f.setBold(true);
    f.setPixelSize(letters.size() > 1 ? 10 : 15);
    p.setFont(f);
    p.setPen(color.darker(150));
    p.drawText(QRect(0, 0, 24, 24), Qt::AlignCenter, letters);
    return pm;
}

QString richOf(RichTextBox* box) { return box->TextRTF(); }

} // namespace

frmSavingEssay::frmSavingEssay(QWidget* owner) : QWidget(owner, Qt::Dialog | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmSavingEssay"));
    setWindowTitle(QStringLiteral("Saving Essay"));
    Label1 = new QLabel(QStringLiteral("Wait while I'm saving the Essay Question..."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(Label1);
    // Non-modal, so showing the notice does not block the window that owns it.
    setWindowModality(Qt::NonModal);
}

// The order matters: m_boxes is made from the two temporary models, buildControls reads the
// window's width, buildToolbar fills the Toolbar1 and ImageList1 that buildControls made, and
// Form_Load looks up toolbar buttons by key.
frmQuestions::frmQuestions(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmQuestions"));
    setWindowTitle(QStringLiteral("Rizode"));
    m_tmp1 = std::make_unique<rtf::RichTextModel>();
    m_tmp2 = std::make_unique<rtf::RichTextModel>();
    m_boxes = std::make_unique<WorkBoxes>(WorkBoxes{*m_tmp1, *m_tmp2});
    resize(TwipsToPixels(12000), TwipsToPixels(9000));
    buildControls();
    buildToolbar();
    Form_Load();
}

frmQuestions::~frmQuestions() { Form_Unload(); }

void frmQuestions::buildControls()
{
    // Each rich text box gets this window as its event filter, so a key typed in it passes through
    // handleKey before the box sees it.
    auto rich = [this](const QString& name, bool readOnly) {
        auto* b = new RichTextBox(this);
        b->setObjectName(name);
        b->setReadOnly(readOnly);
        b->setTabChangesFocus(true);
        b->installEventFilter(this);
        return b;
    };
    ImageList1 = new platform::ui::ImageList(this, QStringLiteral("ImageList1"));
    Toolbar1 = new platform::ui::Toolbar(this, QStringLiteral("Toolbar1"));
    StatusBar1 = new platform::ui::StatusBar(this, QStringLiteral("StatusBar1"));
    platform::ui::Panel* spent = StatusBar1->Panels().Add(0, QStringLiteral("timeSpent"));
    spent->setAutoSize(platform::ui::Panel::sbrSpring);
    platform::ui::Panel* q = StatusBar1->Panels().Add(0, QStringLiteral("Q"));
    q->setWidth(2400);
    q->setAlignment(2);
    QType = new QLineEdit(this);
    QType->setObjectName(QStringLiteral("QType"));
    QType->setReadOnly(true);
    QType->setToolTip(QStringLiteral("The question type You are currently viewing"));
    QType->setFocusPolicy(Qt::ClickFocus);
    QType->resize(TwipsToPixels(2200), TwipsToPixels(330));
    QType->installEventFilter(this);
    rtbQuestion = rich(QStringLiteral("rtbQuestion"), true);
    picVSplit = new QFrame(this);
    picVSplit->setObjectName(QStringLiteral("picVSplit"));
    picVSplit->setFrameShape(QFrame::Panel);
    picVSplit->setFrameShadow(QFrame::Raised);
    picVSplit->resize(width(), TwipsToPixels(kSplitTwips));
    picVSplit->installEventFilter(this);
    QFont arialBold(QStringLiteral("Arial"));
    arialBold.setBold(true);
    arialBold.setPointSizeF(12);
    for (int i = 0; i < 10; ++i) {
        const QString letter(QChar(u'A' + i));
        rtbAnswer[i] = rich(QStringLiteral("rtbAnswer(%1)").arg(i), true);
        rtbAnswer[i]->setFocusPolicy(Qt::ClickFocus);
        // Mouse events of a scrolling text box arrive at its viewport, not at the box, so the
        // viewport needs the filter too; eventFilter compares against it to recognise a click on
        // an answer's text.
        rtbAnswer[i]->viewport()->installEventFilter(this);
        rtbAnswer[i]->setAutoFillBackground(true);
        oAnswer[i] = new OptionButton(letter, this);
        oAnswer[i]->setObjectName(QStringLiteral("oAnswer(%1)").arg(i));
        // Qt would treat the ten sibling radio buttons as one group and refuse to uncheck the
        // selected one, so clearMyAnswer could not empty the question. oAnswer_Click does the
        // clearing of the others instead.
        oAnswer[i]->setAutoExclusive(false);
        oAnswer[i]->setFont(arialBold);
        oAnswer[i]->resize(TwipsToPixels(495), TwipsToPixels(375));
        cbAnswer[i] = new ThreeStateBox(letter, this);
        cbAnswer[i]->setObjectName(QStringLiteral("cbAnswer(%1)").arg(i));
        cbAnswer[i]->setFont(arialBold);
        cbAnswer[i]->resize(TwipsToPixels(495), TwipsToPixels(375));
        btnAnswer[i] = new QPushButton(this);
        btnAnswer[i]->setObjectName(QStringLiteral("btnAnswer(%1)").arg(i));
        btnAnswer[i]->setFont(arialBold);
        btnAnswer[i]->resize(TwipsToPixels(500), TwipsToPixels(375));
        btnAnswer[i]->setAutoDefault(false);
        Blank[i] = rich(QStringLiteral("Blank(%1)").arg(i), false);
        Blank[i]->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        lblFITB[i] = new QLabel(letter, this);
        lblFITB[i]->setObjectName(QStringLiteral("lblFITB(%1)").arg(i));
        QFont f(QStringLiteral("Arial"));
        f.setBold(true);
        f.setPointSizeF(14.25);
        lblFITB[i]->setFont(f);
        lblFITB[i]->resize(TwipsToPixels(300), TwipsToPixels(375));
        for (QWidget* w : {static_cast<QWidget*>(oAnswer[i]), static_cast<QWidget*>(cbAnswer[i]), static_cast<QWidget*>(btnAnswer[i])}) {
            w->installEventFilter(this);
            w->hide();
        }
        rtbAnswer[i]->hide();
        Blank[i]->hide();
        lblFITB[i]->hide();
        connect(oAnswer[i], &QAbstractButton::clicked, this, [this, i] { guarded([this, i] { oAnswer_Click(i); }); });
        connect(btnAnswer[i], &QAbstractButton::clicked, this, [this, i] { guarded([this, i] { btnAnswer_Click(i); }); });
    }
    rtbSA = rich(QStringLiteral("rtbSA"), false);
    rtbSA->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rtbSA->hide();
    rtbSACorrect = rich(QStringLiteral("rtbSACorrect"), true);
    rtbSACorrect->hide();
    rtbEssay = rich(QStringLiteral("rtbEssay"), false);
    // In an essay Tab is a character to type, so here it does not move the focus as it does in the
    // other boxes.
    rtbEssay->setTabChangesFocus(false);
    rtbEssay->hide();
    picFITBContainer = new QWidget(this);
    picFITBContainer->setObjectName(QStringLiteral("picFITBContainer"));
    // A child of the container, so that the scroll bars can shift it inside the container's
    // visible area.
    picFITB = new QWidget(picFITBContainer);
    picFITB->setObjectName(QStringLiteral("picFITB"));
    HScroll1 = new QScrollBar(Qt::Horizontal, this);
    HScroll1->setObjectName(QStringLiteral("HScroll1"));
    VScroll1 = new QScrollBar(Qt::Vertical, this);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    for (QWidget* w : {picFITBContainer, picFITB, static_cast<QWidget*>(HScroll1), static_cast<QWidget*>(VScroll1)})
        w->hide();
    connect(VScroll1, &QScrollBar::valueChanged, this, [this] { VScroll1_Change(); });
    connect(HScroll1, &QScrollBar::valueChanged, this, [this] { HScroll1_Change(); });

    // Tab walks the question box, then the answer controls in display order.
    QWidget* prev = rtbQuestion;
    // setTabOrder links two widgets at a time, so prev has to advance with each call; otherwise
    // each control would be linked straight after the question box and the sequence would be lost.
    auto chain = [&prev, this](QWidget* w) {
        setTabOrder(prev, w);
        prev = w;
    };
    for (int i = 0; i < 10; ++i)
        chain(oAnswer[i]);
    for (int i = 0; i < 10; ++i)
        chain(cbAnswer[i]);
    for (int i = 0; i < 10; ++i)
        chain(btnAnswer[i]);
    for (int i = 0; i < 10; ++i)
        chain(Blank[i]);
    chain(rtbSA);
    chain(rtbEssay);

    // Timer1 is turned on by Form_Load once the controls are set up, and tmrGoToSummary by
    // leaveSection when an Alt+arrow ends a section. Timer2 is the one restartPeriodicSave
    // restarts.
    Timer1 = new platform::ui::VBTimer(this, QStringLiteral("Timer1"), 1000, false);
    Timer2 = new platform::ui::VBTimer(this, QStringLiteral("Timer2"), 30000, true);
    tmrGoToSummary = new platform::ui::VBTimer(this, QStringLiteral("tmrGoToSummary"), 250, false);
    mediaTimer = new platform::ui::VBTimer(this, QStringLiteral("mediaTimer"), 0, false);
    connect(Timer1, &platform::ui::VBTimer::Timer, this, [this] { guarded([this] { Timer1_Timer(); }); });
    connect(Timer2, &platform::ui::VBTimer::Timer, this, [this] { guarded([this] { Timer2_Timer(); }); });
    connect(tmrGoToSummary, &platform::ui::VBTimer::Timer, this, [this] { guarded([this] { tmrGoToSummary_Timer(); }); });
    connect(mediaTimer, &platform::ui::VBTimer::Timer, this, [this] { guarded([this] { mediaTimer_Timer(); }); });
}

void frmQuestions::buildToolbar()
{
    QStyle* st = style();
    auto std = [st](QStyle::StandardPixmap sp) { return st->standardIcon(sp).pixmap(24, 24); };
    ImageList1->setImageWidth(24);
    ImageList1->setImageHeight(24);
    // The first argument is the name by which the image column of the table below finds the
    // picture, so a new button needs its picture added here under the same name.
    ImageList1->Add(QStringLiteral("Prev"), std(QStyle::SP_ArrowBack));
    ImageList1->Add(QStringLiteral("Next"), std(QStyle::SP_ArrowForward));
    ImageList1->Add(QStringLiteral("Clear"), std(QStyle::SP_DialogResetButton));
    ImageList1->Add(QStringLiteral("Summary"), std(QStyle::SP_FileDialogListView));
    ImageList1->Add(QStringLiteral("Help"), std(QStyle::SP_DialogHelpButton));
    ImageList1->Add(QStringLiteral("showMedia"), std(QStyle::SP_MediaPlay));
    ImageList1->Add(QStringLiteral("Font"), paintedImage(QStringLiteral("A"), QColor(40, 80, 160)));
    ImageList1->Add(QStringLiteral("wordCount"), paintedImage(QStringLiteral("123"), QColor(60, 120, 60)));
    ImageList1->Add(QStringLiteral("Print"), paintedImage(QStringLiteral("P"), QColor(90, 90, 90)));
    ImageList1->Add(QStringLiteral("Expand"), std(QStyle::SP_TitleBarMaxButton));
    ImageList1->Add(QStringLiteral("Feedback"), std(QStyle::SP_MessageBoxInformation));
    ImageList1->Add(QStringLiteral("Bookmark"), paintedImage(QStringLiteral("F"), QColor(200, 60, 40)));
    ImageList1->Add(QStringLiteral("UserFeedback"), paintedImage(QStringLiteral("C"), QColor(160, 110, 20)));
    Toolbar1->setImageList(ImageList1);
    struct Def {
        const char *caption, *key, *tip, *image;
    };
    // Code looks buttons up by the key, which often differs from the caption: "Next" has the key
    // Forward and "Q-List" the key Summary. The captions of Font, Expand and Bookmark change at
    // run time, and for the last two the caption is also the state that the code tests.
    static const Def defs[] = {
        {"Back", "Back", "Go to the Previous Question", "Prev"},
        {"Next", "Forward", "Go to the Next Question", "Next"},
        {"Clear", "Clear", "Clear My Answer", "Clear"},
        {"Q-List", "Summary", "Go to the Summary Screen", "Summary"},
        {"Help", "Help", "Show Help", "Help"},
        {"Media", "Media", "Show Media associated with this question", "showMedia"},
        {"Font", "Font", "Change question and answer font size", "Font"},
        {"Words", "wordCount", "Count the Words in the Essay", "wordCount"},
        {"Expand", "Expand", "Expand/Contract the size of the Essay text box", "Expand"},
        {"Print", "Print", "Print the Essay", "Print"},
        {"Flag", "Bookmark", "Bookmark this question", "Bookmark"},
        {"FBack", "Feedback", "Display Feedback", "Feedback"},
        {"Cmnt", "UFeedback", "User Feedback", "UserFeedback"},
    };
    for (const Def& d : defs) {
        platform::ui::Button* b = Toolbar1->Buttons().Add(0, QLatin1String(d.key), QLatin1String(d.caption), 0, QLatin1String(d.image));
        b->setToolTipText(QLatin1String(d.tip));
    }
    // Reserves a spot on the toolbar for the question type field. QType is a child of the window,
    // and placeQType moves it to wherever this placeholder stands.
    platform::ui::Button* ph = Toolbar1->Buttons().Add(0, QStringLiteral("QType"), QString(), platform::ui::Button::tbrPlaceholder);
    ph->setEnabled(false);
    Toolbar1->setFixedHeight(TwipsToPixels(kToolbarTwips));
    connect(Toolbar1, &platform::ui::Toolbar::ButtonClick, this,
            [this](platform::ui::Button* b) { guarded([this, b] { Toolbar1_ButtonClick(b->Key()); }); });
}

// ---------------------------------------------------------------- load, reset, review

void frmQuestions::Form_Load()
{
    // Paired with the unhooking in Form_Unload, which the destructor calls.
    modURL_RTF::HookLinkWindow(this);
    modURL_RTF::EnableLinkDetection(rtbQuestion, this);
    for (RichTextBox* b : rtbAnswer)
        modURL_RTF::EnableLinkDetection(b, this);
    bUsedAltArrow = false;
    for (QPushButton* b : btnAnswer)
        b->setText(QString());
    if (HasSession())
        Toolbar1->Buttons().Item(QStringLiteral("Font"))->setCaption(QStringLiteral("Font %1").arg(Session().iRealFontSize()));
    ResetForm();
    CurrentTest().mediaX = 0;
    CurrentTest().mediaY = 0;
    Timer1->setEnabled(true);
    splitDragger = new platform::ui::cSplitDDC(this);
    splitDragger->setSplitObject(picVSplit);
    splitDragger->setOrientation(platform::ui::cSplitDDC::espHorizontal);
    splitDragger->setBorder(platform::ui::cSplitDDC::espbLeft, 2);
    splitDragger->setBorder(platform::ui::cSplitDDC::espbTop, 64);
    splitDragger->setBorder(platform::ui::cSplitDDC::espbRight, 2);
    splitDragger->setBorder(platform::ui::cSplitDDC::espbBottom, 32);
    // The splitter comes back where the session last had it; without a session it starts at 2880
    // twips, two inches down. Form_Resize then keeps it between a quarter and three quarters of
    // the window's height.
    setT(picVSplit, HasSession() ? Session().splitterPosition : 2880);
    // Set before the call below, because until then Form_Resize places just the bars and the type
    // field and returns.
    m_loaded = true;
    Form_Resize();
}

void frmQuestions::Form_Unload() { modURL_RTF::UnhookLinkWindow(this); }

// Puts title and buttons in line with the current test's settings, and drops the per-test values
// that attemptState keeps, so they are read again.
void frmQuestions::ResetForm()
{
    VLTest& t = CurrentTest();
    const bool review = HasSession() && Session().inReview();
    const QString kind = testKindWord(t);
    setWindowTitle(kind + QStringLiteral(": ") + t.Name);
    auto btn = [this](const char* key) { return Toolbar1->Buttons().Item(QLatin1String(key)); };
    if (HasSession())
        btn("Font")->setCaption(QStringLiteral("Font %1").arg(Session().iRealFontSize()));
    btn("Clear")->setEnabled(!t.AnswerOnce);
    // A review shows the summary whatever the test says; during a test it needs both a visible
    // summary and free movement. nextQ looks at this button's state to decide how a section ends,
    // so a change here alters navigation too.
    const bool summary = (!t.bHideSummaryDuring && !t.ForwardOnly) || review;
    btn("Summary")->setEnabled(summary);
    btn("Summary")->setVisible(summary);
    const bool back = review || !t.ForwardOnly;
    btn("Back")->setEnabled(back);
    btn("Back")->setVisible(back);
    btn("Clear")->setVisible(!t.bHideClear);
    btn("Help")->setVisible(!t.bHideHelpDuring);
    btn("Font")->setVisible(!t.bHideFontResizeDuring);
    btn("Bookmark")->setVisible(!t.bHideFlagDuring);
    StatusBar1->setToolTip((t.IsTimed ? QStringLiteral("Time remaining on this ") : QStringLiteral("Time spent on this ")) + kind);
    m_syncChecked = false;
    // Minus one means not read yet; attemptState fetches the take option from the database object
    // when it next needs it.
    m_takeOption = -1;
    if (t.SecureTesting)
        LockWindowStyle(this);
}

// Turns Back and Summary on even for a forward-only test or one that hides its summary, since a
// review allows both. The time panel is emptied because Form_Resize does not refresh the clock in
// a review.
void frmQuestions::PrepareReview()
{
    const VLTest& t = CurrentTest();
    setWindowTitle(testKindWord(t) + QStringLiteral(": ") + t.Name + QStringLiteral(" Test Review"));
    for (const char* key : {"Back", "Summary"}) {
        Toolbar1->Buttons().Item(QLatin1String(key))->setEnabled(true);
        Toolbar1->Buttons().Item(QLatin1String(key))->setVisible(true);
    }
    StatusBar1->Panels().Item(QStringLiteral("timeSpent"))->setText(QString());
}

// ---------------------------------------------------------------- resize and splitter

int frmQuestions::ScaleWidth() const { return PixelsToTwips(width()); }
int frmQuestions::ScaleHeight() const { return PixelsToTwips(height()); }

void frmQuestions::ForceResize() { Form_Resize(); }

void frmQuestions::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    guarded([this] { Form_Resize(); });
}

void frmQuestions::Form_Resize()
{
    // The bars keep their places whatever the handling does.
    Toolbar1->setGeometry(0, 0, width(), TwipsToPixels(kToolbarTwips));
    StatusBar1->setGeometry(0, height() - TwipsToPixels(kStatusTwips), width(), TwipsToPixels(kStatusTwips));
    placeQType();
    // Before Form_Load has finished there is nothing to lay out, and a call that arrives during a
    // layout must not start a second one inside it.
    if (disableResizeEvent || !m_loaded || m_inLayout)
        return;
    m_inLayout = true;
    // Clears the flag on every way out, an exception in the layout included. If it stayed set,
    // later resizes would move just the bars.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{m_inLayout};
    const bool minimised = isMinimized();
    if (!minimised) {
        const double sh = ScaleHeight();
        // Keeps both halves usable. In a window 8000 twips high, a splitter at 6500 goes to 6000
        // and one at 1500 goes to 2000.
        if (T(picVSplit) > 0.75 * sh)
            setT(picVSplit, 0.75 * sh);
        else if (T(picVSplit) < 0.25 * sh)
            setT(picVSplit, 0.25 * sh);
    }
    if (HasSession() && !Session().inReview())
        refreshClock();
    if (isVisible() && !minimised && HasSession() && currentExists()) {
        // A layout pass carries what is on screen through the new layout and records nothing.
        m_carry = screenArea();
        setW(rtbQuestion, ScaleWidth());
        setT(rtbQuestion, T(Toolbar1) + kToolbarTwips + 100);
        // The question box fills the space between the toolbar and the splitter. With the splitter
        // at 2880 that is 2880 - 0 - 870 - 100 = 1910; a result of 10 or less leaves the old
        // height.
        const int h = roundEven(T(picVSplit) - T(Toolbar1) - kToolbarTwips - 100);
        if (h > 10)
            setH(rtbQuestion, h);
        layoutForType();
        // Dropped at once, so that the next question shown is filled from its record and not from
        // this screen.
        m_carry.reset();
    }
    setL(picVSplit, 0);
    setW(picVSplit, ScaleWidth());
}

void frmQuestions::placeQType()
{
    // The type field stands beside its placeholder, which moves as buttons come and go.
    if (Toolbar1->layout())
        Toolbar1->layout()->activate();
    // The count is checked first, so the key is not looked up in a toolbar that has no buttons
    // yet.
    if (platform::ui::Button* ph = Toolbar1->Buttons().Count() ? Toolbar1->Buttons().Item(QStringLiteral("QType")) : nullptr)
        if (QWidget* at = Toolbar1->widgetForAction(ph->action())) {
            setL(QType, L(at) + 900);
            setT(QType, (H(Toolbar1) - H(QType)) / 2);
            QType->raise();
        }
}

void frmQuestions::SplitterMouseUp(float x, float y)
{
    // Stored before the early return below, because Form_Click reads the position after a plain
    // click as well, when no drag was under way.
    lastMouseX = x;
    lastMouseY = y;
    if (!splitDragger || !splitDragger->SplitterFormMouseUp(x, y))
        return;
    try {
        // A splitter dropped above the top of the question box goes to that box's lower edge;
        // elsewhere the same quarter and three-quarter limits hold as in Form_Resize.
        if (T(rtbQuestion) > T(picVSplit)) {
            setT(picVSplit, T(rtbQuestion) + H(rtbQuestion));
        } else {
            const double sh = ScaleHeight();
            if (T(picVSplit) > 0.75 * sh)
                setT(picVSplit, 0.75 * sh);
            else if (T(picVSplit) < 0.25 * sh)
                setT(picVSplit, 0.25 * sh);
        }
        Form_Resize();
    } catch (const std::exception&) {
        // If the new layout fails, the splitter returns to the lower edge of the question box.
        setT(picVSplit, T(rtbQuestion) + H(rtbQuestion));
    }
}

void frmQuestions::mousePressEvent(QMouseEvent* event) { QWidget::mousePressEvent(event); }

void frmQuestions::mouseMoveEvent(QMouseEvent* event)
{
    if (splitDragger && splitDragger->isDragging()) {
        const auto a = platform::ui::VBMouse(event, event->position().toPoint());
        // The window follows the drag here; eventFilter starts it when the button goes down on the
        // splitter bar.
        splitDragger->SplitterFormMouseMove(std::round(a.x), std::round(a.y));
    }
    QWidget::mouseMoveEvent(event);
}

void frmQuestions::mouseReleaseEvent(QMouseEvent* event)
{
    const auto a = platform::ui::VBMouse(event, event->position().toPoint());
    // Read before SplitterMouseUp, which ends the drag. Asked afterwards, the release that drops
    // the splitter would pass for a click and could change an answer.
    const bool dragging = splitDragger && splitDragger->isDragging();
    SplitterMouseUp(a.x, a.y);
    if (!dragging && event->button() == Qt::LeftButton)
        guarded([this] { Form_Click(); });
    QWidget::mouseReleaseEvent(event);
}

void frmQuestions::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Restoring a minimised window needs a layout pass, since Form_Resize leaves out the question
    // area while the window is minimised.
    if (event->type() == QEvent::WindowStateChange)
        guarded([this] { Form_Resize(); });
}

// ---------------------------------------------------------------- the current question

bool frmQuestions::currentExists() const
{
    // Section and question both count from 1. current() makes no check of its own, so code that
    // can run before a question is chosen, such as Form_Resize and showMyAnswer, asks here first.
    const CSession& s = Session();
    const AttemptQuestionLists& lists = AttemptLists();
    return s.currSection >= 1 && s.currSection <= lists.sectionCount() && s.currQuestion >= 1
        && s.currQuestion <= lists.count(s.currSection);
}

AttemptQuestion& frmQuestions::current()
{
    const CSession& s = Session();
    return AttemptLists().item(s.currSection, s.currQuestion);
}

const VLSection& frmQuestions::currentSection() const
{
    const auto& sections = CurrentSections();
    const int i = Session().currSection;
    // Element 0 of the list is never returned, so a list of four entries serves sections 1 to 3.
    // Outside that range the caller gets a default section; it is static because the method
    // returns a reference.
    if (i < 1 || size_t(i) >= sections.size()) {
        static VLSection none;
        return none;
    }
    return sections[size_t(i)];
}

// Gathers the session's position, timing and review flag for the attempt routines outside this
// window. The result is a separate object: a syncChecked that changes in it is lost unless the
// caller copies it back, as progressSave does.
AttemptState frmQuestions::attemptState()
{
    CSession& s = Session();
    AttemptState st(*s.vldb(), *s.curLock(), AttemptLists(), *m_boxes, CurrentTest(), currentSection());
    st.currSection = s.currSection;
    st.currQuestion = s.currQuestion;
    st.suID = s.suID;
    st.timeStart = s.timeStart;
    st.inReview = s.inReview();
    // Asked for once and then kept until ResetForm sets the member back to -1.
    if (m_takeOption < 0)
        m_takeOption = s.vldb()->StandaloneTakeOption();
    st.takeOption = int16_t(m_takeOption);
    st.syncChecked = m_syncChecked;
    return st;
}

// Turning the timer off and on again starts its interval afresh, so the next periodic save is a
// full interval away from now.
void frmQuestions::restartPeriodicSave()
{
    Timer2->setEnabled(false);
    Timer2->setEnabled(true);
}

// Saves the records as they stand; what is on screen but not yet recorded is not read. measuredAt
// and m_shownAt are both vb::Timer readings, the second taken when layoutForType laid the question
// out.
SaveOutcome frmQuestions::progressSave(float measuredAt)
{
    AttemptState st = attemptState();
    const SaveOutcome out = saveProgress(st, *this, m_shownAt, measuredAt);
    // st is local, so the flag has to be carried back for the next attemptState call to start from
    // it.
    m_syncChecked = st.syncChecked;
    return out;
}

// ---------------------------------------------------------------- display and navigation

void frmQuestions::loadRichText(RichTextBox* box, const QString& text)
{
    CSession& s = Session();
    // Rich text carries its own sizes and gets the boost added to each of them, while plain text
    // is converted at the real font size straight away. boostFontSizes leaves the box visible, so
    // the layout that follows has to settle which boxes are shown.
    if (modRTF::IsRTF(text)) {
        box->setTextRTF(text);
        if (s.iFontBoost() != 0)
            boostFontSizes(box, s.iFontBoost());
    } else {
        box->setTextRTF(modRTF::TextToRTF(text, s.iRealFontSize()));
    }
}

// Shows the question at the session's current position. With changefont true it is the same
// question again at another size, so the section stop check and everything about media are left
// out, and a playing movie goes on.
void frmQuestions::goQ(bool changefont)
{
    CSession& s = Session();
    rtbSACorrect->hide();
    // Unless the take option is 1, the question number is written to the attempt's row for this
    // section. Without such a row nothing is stored.
    if (s.vldb()->StandaloneTakeOption() != 1) {
        RecordsetPtr rs = s.vldb()->Database().RunSQLReturnRS(QStringLiteral("select * from summary_section where su_id=%1 and section_id = %2")
                                                                   .arg(s.suID)
                                                                   .arg(currentSection().ID),
                                                               1, 2, 1);
        if (!rs->Eof()) {
            rs->Fields(QStringLiteral("su_s_current_question")) = int(s.currQuestion);
            rs->Update();
        }
        rs->Close();
    }
    // A true result means that the section's end was dealt with, so the new question is not shown.
    if (!changefont && checkSectionStop())
        return;
    AttemptQuestion& r = current();
    QType->setText(r.field(AttemptQuestion::questionType));
    m_answerOnDisplay = r.field(AttemptQuestion::takerAnswer);
    for (QWidget* w : {picFITB, picFITBContainer, static_cast<QWidget*>(VScroll1), static_cast<QWidget*>(HScroll1)})
        w->hide();
    rtbQuestion->hide();
    rtbQuestion->update();
    // A question text that fails to load is passed over; the answers below still have to appear.
    try {
        loadRichText(rtbQuestion, r.field(AttemptQuestion::questionRichText));
    } catch (const std::exception&) {
        // the answers are shown even when the question text cannot be
    }
    // The answers sit in fields 4 to 13 of the record: k = 1 reads field 4 into rtbAnswer[0], and
    // k = 10 reads field 13 into rtbAnswer[9].
    for (int k = 1; k <= 10; ++k)
        loadRichText(rtbAnswer[k - 1], r.field(k + 3));
    m_answerCount = int16_t(vb::CInt(vb::CDbl(r.field(AttemptQuestion::answerCount))));
    StatusBar1->Panels().Item(QStringLiteral("Q"))->setText(QStringLiteral("Question %1 of %2").arg(s.currQuestion).arg(currentSection().TotQuestions));
    auto btn = [this](const char* key) { return Toolbar1->Buttons().Item(QLatin1String(key)); };
    // The essay buttons go off for each question first, and layoutEssay turns wordCount and Expand
    // on again, so this must stay ahead of layoutForType.
    for (const char* key : {"wordCount", "Print", "Expand"}) {
        btn(key)->setVisible(false);
        btn(key)->setEnabled(false);
    }
    const VLTest& t = CurrentTest();
    // The feedback button belongs to a review, and then just for tests that show correct answers
    // or question feedback.
    const bool fb = s.inReview() && (t.ShowCorrectAnswer || t.FeedbackQuestion);
    btn("Feedback")->setVisible(fb);
    btn("Feedback")->setEnabled(fb);
    const bool ufb = s.inReview() ? t.AskFeedbackQuestion_After : t.AskFeedbackQuestion_During;
    btn("UFeedback")->setVisible(ufb);
    btn("UFeedback")->setEnabled(ufb);
    btn("Bookmark")->setCaption(r.flag(AttemptQuestion::bookmark) ? QStringLiteral("Un-Flag") : QStringLiteral("Flag"));
    layoutForType();
    if (!changefont) {
        // Enter and Alt+arrow pressed in the media window come back here. The last question's
        // media is stopped before the new question's is considered.
        Forms().MediaForm()->setKeyTarget(this);
        media::stopAndHide();
        if (vb::CDbl(r.field(AttemptQuestion::pictureId)) != 0)
            mediaLaunchCheck();
        else
            btn("Media")->setEnabled(false);
        // Visibility follows whatever enabled state the branch above left, so a question without a
        // picture has no Media button.
        btn("Media")->setVisible(btn("Media")->Enabled());
    }
    if (!s.inReview() && !Timer1->Enabled())
        Timer1->setEnabled(true);
}

// Finds the first question after the given one whose status is "Not Answered", or 0. If just 2 and
// 4 of five are open, 2 gives 4, 4 gives 0, and 0 searches the whole section. The status is the
// recorded one, so setMyAnswer has to run first for the question on screen.
int frmQuestions::nextUnanswered(int after) const
{
    const int total = currentSection().TotQuestions;
    const AttemptQuestionLists& lists = AttemptLists();
    const int sec = Session().currSection;
    for (int q = after + 1; q <= total && q <= lists.count(sec); ++q)
        if (lists.item(sec, q).field(AttemptQuestion::status) == QLatin1String("Not Answered"))
            return q;
    return 0;
}

// False covers three cases alike: the section does not loop over skipped questions, none is open,
// or the taker said No. True therefore guarantees that nextUnanswered(0) finds a question.
bool frmQuestions::askReviewUnanswered()
{
    if (!currentSection().IsLoopSkipped || nextUnanswered(0) == 0)
        return false;
    return platform::MsgBox(QStringLiteral("You have unanswered questions remaining.  Would you like to review those?"), vb::vbYesNo, QString(),
                            this)
        == vb::vbYes;
}

// After an Alt+arrow the leaving is left to tmrGoToSummary, a moment later, and not done within
// the key's own handling. In the other case the media window and this one are torn down before the
// section check.
void frmQuestions::leaveSection()
{
    if (bUsedAltArrow) {
        tmrGoToSummary->setEnabled(true);
        checkSectionStop();
    } else {
        media::tearDown();
        TearDownForm(false);
        checkSectionStop();
    }
}

// Moves forward by one, or to the next open question while looping. Past the end of the section it
// goes to the summary if that is available, then offers the open questions for review, and failing
// that asks about the next section or the end of the test.
void frmQuestions::nextQ()
{
    CSession& s = Session();
    const int16_t p = s.currQuestion;
    const int total = currentSection().TotQuestions;
    if (s.inLoop()) {
        const int n = nextUnanswered(p);
        // One past the total stands for the end of the loop: with five questions and none open
        // after 4, currQuestion becomes 6 and the test below fails.
        s.currQuestion = int16_t(n == 0 ? total + 1 : n);
    } else {
        s.currQuestion = int16_t(p + 1);
    }
    if (s.currQuestion <= total) {
        bUsedAltArrow = false;
        goQ(false);
        return;
    }
    platform::ui::Button* summary = Toolbar1->Buttons().Item(QStringLiteral("Summary"));
    if (summary->Enabled() && summary->Visible()) {
        // Back to a real question number before leaving, since total + 1 names no record.
        s.currQuestion = int16_t(total);
        leaveSection();
        return;
    }
    // The old position is put back before the prompts, so if the taker declines to go on, the
    // session still points at the question on screen.
    s.currQuestion = p;
    if (!askReviewUnanswered()) {
        if (s.currSection != s.TotSections)
            handOver::CheckGoNextSection(true);
        else
            handOver::CheckFinishTest(true);
        return;
    }
    // From here on nextQ skips answered questions. The search cannot give 0, as
    // askReviewUnanswered has just found an open one.
    s.setInLoop(true);
    s.currQuestion = int16_t(nextUnanswered(0));
    bUsedAltArrow = false;
    goQ(false);
}

// Steps back by one even while looping, so answered questions are not skipped in this direction.
// Before the first question it stays at 1 and leaves the section.
void frmQuestions::prevQ()
{
    CSession& s = Session();
    s.currQuestion = int16_t(s.currQuestion - 1);
    if (s.currQuestion > 0) {
        bUsedAltArrow = false;
        goQ(false);
        return;
    }
    s.currQuestion = 1;
    leaveSection();
}

// Chooses the controls for the type named in QType, places them and, through the placing routines,
// fills in the answer. It runs for a new question, a font change and each resize, so it must not
// depend on being called once per question.
void frmQuestions::layoutForType()
{
    CSession& s = Session();
    // The window takes the focus first. Qt moves the focus to another control when the focused one
    // is hidden, and the steps below hide most of them.
    if (isVisible())
        setFocus();
    picVSplit->show();
    // Clear refuses an answered answer-once question itself, with its message.
    Toolbar1->Buttons().Item(QStringLiteral("Clear"))->setEnabled(!s.inReview());
    Toolbar1->Buttons().Item(QStringLiteral("Back"))->setEnabled(s.currQuestion > 1);
    const QString type = QType->text();
    const bool review = s.inReview();
    bool known = true;
    if (is(type, "Multiple Choice") || is(type, "Likert")) {
        m_helpContext = is(type, "Likert") ? 2439 : 2431;
        choiceLayout(QStringLiteral("oAnswer"), m_answerCount);
    } else if (is(type, "CheckBoxes")) {
        m_helpContext = 2432;
        choiceLayout(QStringLiteral("cbAnswer"), m_answerCount);
    } else if (is(type, "True / False")) {
        m_helpContext = 2433;
        // A true or false question always has two choices, whatever answer count the record holds.
        choiceLayout(QStringLiteral("oAnswer"), 2);
    } else if (is(type, "Point and Click")) {
        m_helpContext = 2437;
        // No selectors here: the answer is a click on the picture in the media window.
        choiceLayout(QString(), 0);
    } else if (is(type, "Matching") || is(type, "Ordering")) {
        m_helpContext = 2436;
        // Marks of the last question must go before the layout, because applyArea sets them again
        // from the restored captions. Clearing them afterwards would let a number be given out
        // twice.
        for (int i = 1; i <= 10; ++i)
            markInUse[size_t(i)] = 0;
        for (QPushButton* b : btnAnswer)
            b->setText(QString());
        choiceLayout(QStringLiteral("btnAnswer"), m_answerCount);
    } else if (is(type, "Short Answer") || is(type, "Numeric")) {
        m_helpContext = is(type, "Numeric") ? 2440 : 2435;
        choiceLayout(QString(), 0);
        // Comes after choiceLayout, which has set the box's height and put the answer in it; this
        // step places the box and applies the font size to that text.
        layoutTypedAnswer();
        if (!review && rtbSA->isVisible())
            rtbSA->setFocus();
    } else if (is(type, "Fill in the Blanks")) {
        m_helpContext = 2434;
        // This type needs two arrays at once, the blanks and their letters, which choiceLayout
        // cannot show, so the other controls are hidden one by one here.
        rtbSA->hide();
        rtbEssay->hide();
        for (const char* a : {"oAnswer", "cbAnswer", "btnAnswer"})
            showAnswerArray(QLatin1String(a), false);
        showAnswerArray(QStringLiteral("lblFITB"), true);
        showAnswerArray(QStringLiteral("Blank"), true);
        placeBlanks(m_answerCount);
        if (!review && Blank[0]->isVisible())
            Blank[0]->setFocus();
    } else if (is(type, "Essay")) {
        m_helpContext = 2438;
        choiceLayout(QString(), 0);
        layoutEssay();
        // Overrides the setting made near the top of this method; clearMyAnswer does not empty an
        // essay box.
        Toolbar1->Buttons().Item(QStringLiteral("Clear"))->setEnabled(false);
        if (!review && rtbEssay->isVisible())
            rtbEssay->setFocus();
    } else {
        known = false;
    }
    (void)known;
    // The starting point that progressSave hands on for the time spent on the question, read once
    // the controls are in place.
    m_shownAt = float(vb::Timer());
    rtbQuestion->show();
    rtbQuestion->update();
    // The question box ends up with the focus; Tab leads on to the answer.
    if (isVisible())
        rtbQuestion->setFocus();
    for (RichTextBox* b : rtbAnswer)
        b->update();
    placeQType();
}

// ---------------------------------------------------------------- answer area layouts

void frmQuestions::choiceLayout(const QString& selectors, int count)
{
    if (!is(QType->text(), "Short Answer") && !is(QType->text(), "Numeric"))
        rtbSA->hide();
    rtbEssay->hide();
    // Shows the one array named and hides the rest; an empty name matches none, so all are hidden.
    // In that case placeAnswerChoices still needs an array to work on and gets the buttons, which
    // its count of 0 keeps hidden.
    for (const char* a : {"oAnswer", "cbAnswer", "btnAnswer", "Blank", "lblFITB"})
        showAnswerArray(QLatin1String(a), QLatin1String(a) == selectors);
    placeAnswerChoices(count, selectors.isEmpty() ? QStringLiteral("btnAnswer") : selectors);
}

// A name that matches none of the four tests gives the blank letters' array, so a misspelt name
// shows the wrong controls without any error.
std::array<QWidget*, 10> frmQuestions::arrayOf(const QString& name) const
{
    std::array<QWidget*, 10> a{};
    for (int i = 0; i < 10; ++i) {
        if (name == QLatin1String("oAnswer"))
            a[i] = oAnswer[i];
        else if (name == QLatin1String("cbAnswer"))
            a[i] = cbAnswer[i];
        else if (name == QLatin1String("btnAnswer"))
            a[i] = btnAnswer[i];
        else if (name == QLatin1String("Blank"))
            a[i] = Blank[i];
        else
            a[i] = lblFITB[i];
    }
    return a;
}

// All ten are switched, regardless of how many answers there are; the placing routines that follow
// cut the visible ones down to the count. Enabling applies to hidden controls too, so they are
// right when they next appear.
void frmQuestions::showAnswerArray(const QString& array, bool shown)
{
    const bool review = Session().inReview();
    for (QWidget* w : arrayOf(array)) {
        w->setVisible(shown);
        w->setEnabled(!review);
    }
}

// The lower edge of the question box plus the splitter and a gap: a top of 970, a height of 1910
// and a splitter of 90 give 3020.
int frmQuestions::answerAreaTop() const { return T(rtbQuestion) + H(rtbQuestion) + H(picVSplit) + 50; }

// What is left above the status bar: in a window 9000 high, 9000 - 3020 - 330 - 90 = 5560.
int frmQuestions::answerAreaHeight() const { return ScaleHeight() - answerAreaTop() - H(StatusBar1) - H(picVSplit); }

// Lays the answers out in two columns, odd numbers left and even ones right, with selectors at the
// outer edges, then fills in the answer.
void frmQuestions::placeAnswerChoices(int count, const QString& selectors)
{
    const auto sels = arrayOf(selectors);
    const int areaTop = answerAreaTop();
    // 1230 twips are kept for the selectors and gaps. A width of 12000 gives boxes of 5385: the
    // left one starts at 590 with its selector at 30, the right one runs from 6025 to 11410 with
    // its selector at 11470.
    const int halfWidth = roundEven((ScaleWidth() - 1230) / 2.0);
    const double centre = ScaleWidth() / 2.0;
    // Half the count rounded up, but at least two rows: 3 answers give 2 rows, 5 give 3, 7 give 4
    // and 9 give 5. A count of 0 also gives 5, so the division below has no zero divisor.
    const int rows = count >= 1 && count <= 4 ? 2 : count <= 6 && count >= 5 ? 3 : count >= 7 && count <= 8 ? 4 : 5;
    const int rowHeight = roundEven(double(answerAreaHeight()) / rows);
    // Parks the boxes beyond the left edge; the loop brings back those the question uses.
    for (RichTextBox* b : rtbAnswer)
        setL(b, -10000);
    int row = 0;
    for (int k = 1; k <= count && k <= 10; ++k) {
        RichTextBox* box = rtbAnswer[k - 1];
        QWidget* sel = sels[k - 1];
        setT(box, areaTop + row * rowHeight + 100);
        if (rowHeight > 20)
            setH(box, std::max(0, rowHeight - 50));
        setW(box, halfWidth);
        setT(sel, areaTop + row * rowHeight + (rowHeight - H(sel)) / 2.0 + 50);
        if (k % 2 == 1) {
            setL(box, centre - W(box) - 25);
            setL(sel, 30);
        } else {
            setL(box, centre + 25);
            setL(sel, L(box) + W(box) + 60);
            // The row advances after the right-hand answer, so answers 1 and 2 share row 0, and 3
            // and 4 row 1.
            ++row;
        }
    }
    for (int k = 1; k <= 10; ++k) {
        sels[k - 1]->setVisible(k <= count);
        rtbAnswer[k - 1]->setVisible(k <= count);
    }
    // One line for the typed answer: 40 twips per point is twice the letter size, so 12 points
    // give 480.
    setH(rtbSA, Session().iRealFontSize() * 40);
    // Runs once everything is placed. In a resize or font change it restores m_carry, otherwise
    // the recorded answer.
    showMyAnswer();
}

// Selects past the end so the whole text takes the size, then drops the selection so that the next
// key typed does not replace the text.
void frmQuestions::setWholeFontSize(RichTextBox* box)
{
    rtf::RichTextModel* m = box->model();
    m->select(0, m->length() * 2);
    m->setSelFontSize(Session().iRealFontSize());
    m->select(0, 0);
}

// Unlike the choices, the blanks keep one line's height each and do not share out the area: at 12
// points the rows are 480 twips apart.
void frmQuestions::placeBlanks(int count)
{
    const int lineHeight = Session().iRealFontSize() * 40;
    const int areaTop = answerAreaTop();
    const int halfWidth = roundEven((ScaleWidth() - 1230) / 2.0);
    const double centre = ScaleWidth() / 2.0;
    for (int i = 0; i < 10; ++i) {
        setL(rtbAnswer[i], -10000);
        setL(Blank[i], -10000);
        setL(lblFITB[i], -10000);
    }
    int row = 0;
    for (int k = 1; k <= count && k <= 10; ++k) {
        RichTextBox* box = Blank[k - 1];
        QLabel* letter = lblFITB[k - 1];
        setT(box, areaTop + row * lineHeight + 100);
        setH(box, lineHeight);
        setW(box, halfWidth);
        setT(letter, areaTop + row * lineHeight + 50);
        if (k % 2 == 1) {
            setL(box, centre - W(box) - 200);
            // The ninth letter is the narrow I, so it starts 30 twips further in than the others
            // of its column.
            setL(letter, k == 9 ? 100 : 70);
        } else {
            // Leaves room for the letter, which the next line puts 25 twips before the box, so
            // that its left edge falls on the window's centre.
            setL(box, centre + W(letter) + 25);
            setL(letter, L(box) - W(letter) - 25);
            ++row;
        }
        setWholeFontSize(box);
    }
    for (int k = 1; k <= 10; ++k) {
        Blank[k - 1]->setVisible(k <= count);
        lblFITB[k - 1]->setVisible(k <= count);
        rtbAnswer[k - 1]->hide();
    }
    showMyAnswer();
}

void frmQuestions::layoutTypedAnswer()
{
    setT(rtbSA, answerAreaTop());
    setL(rtbSA, 500);
    // 500 twips are left free on each side, measured on the window with its frame.
    setW(rtbSA, PixelsToTwips(frameGeometry().width()) - 1000);
    rtbSA->show();
    rtbEssay->hide();
    setWholeFontSize(rtbSA);
    rtbSA->setEnabled(!Session().inReview());
}

void frmQuestions::layoutEssay()
{
    rtbSA->hide();
    // The caption is the state: it reads "Expand" at normal size and "Normal" once enlarged.
    // Enlarged, the essay starts at the top of the question box and covers it, which is why it is
    // raised below.
    const bool expanded = Toolbar1->Buttons().Item(QStringLiteral("Expand"))->Caption() != QLatin1String("Expand");
    setT(rtbEssay, expanded ? T(rtbQuestion) : answerAreaTop());
    setW(rtbEssay, ScaleWidth());
    setH(rtbEssay, ScaleHeight() - T(rtbEssay) - H(StatusBar1));
    setL(rtbEssay, 0);
    setWholeFontSize(rtbEssay);
    rtbEssay->show();
    rtbEssay->raise();
    for (const char* key : {"wordCount", "Expand"}) {
        Toolbar1->Buttons().Item(QLatin1String(key))->setVisible(true);
        Toolbar1->Buttons().Item(QLatin1String(key))->setEnabled(true);
    }
    // goQ may have turned these two on; for an essay they are hidden again, so this has to come
    // after goQ's own settings.
    for (const char* key : {"Feedback", "UFeedback"})
        Toolbar1->Buttons().Item(QLatin1String(key))->setVisible(false);
    rtbEssay->setEnabled(!Session().inReview());
}

// ---------------------------------------------------------------- answer capture and restore

AnswerArea frmQuestions::screenArea() const
{
    // Reads all controls whatever the type, so the same snapshot serves for recording an answer
    // and for carrying the screen through a layout. With no option checked, a.option keeps its
    // default.
    AnswerArea a;
    for (int i = 0; i < 10; ++i) {
        if (oAnswer[i]->isChecked())
            a.option = i;
        a.checks[i] = checkValue(cbAnswer[i]);
        a.captions[i] = btnAnswer[i]->text();
        // Even an empty box yields RTF codes, so an empty blank is stored as an empty string to
        // stay recognisable as unanswered.
        a.blanks[i] = Blank[i]->Text().isEmpty() ? QString() : richOf(Blank[i]);
        // isVisibleTo asks whether the blank is shown relative to this window, so the result is
        // right even while the window itself is hidden.
        a.blankVisible[i] = Blank[i]->isVisibleTo(this);
    }
    a.shortAnswer = richOf(rtbSA);
    a.essay = richOf(rtbEssay);
    a.click = media::answerPAC();
    return a;
}

void frmQuestions::applyArea(const AnswerArea& a)
{
    const QString type = QType->text();
    if (is(type, "Multiple Choice") || is(type, "Likert") || is(type, "True / False")) {
        const int last = is(type, "True / False") ? 1 : 9;
        // Sets each button either way, so an option that matches none clears them all.
        for (int i = 0; i <= last; ++i)
            oAnswer[i]->setChecked(i == a.option);
    } else if (is(type, "CheckBoxes")) {
        for (int i = 0; i < 10; ++i)
            setCheckValue(cbAnswer[i], a.checks[i]);
    } else if (is(type, "Ordering") || is(type, "Matching")) {
        const bool matching = is(type, "Matching");
        for (int i = 0; i < 10; ++i) {
            btnAnswer[i]->setText(a.captions[i]);
            if (a.captions[i].isEmpty())
                continue;
            const int c = a.captions[i].toInt();
            // Turns a caption back into its slot. In Matching the left column owns the odd slots
            // and the right the even ones, so "2" is slot 3 on the left (2 * 2 - 1) and slot 4 on
            // the right; in Ordering the number is the slot. Marks are just set here, and
            // layoutForType has cleared them before.
            const int slot = matching ? 2 * c - (i % 2 == 0 ? 1 : 0) : c;
            // Text that is not a number converts to 0 and falls outside the range, so it reserves
            // nothing.
            if (slot >= 1 && slot <= 10)
                markInUse[size_t(slot)] = 1;
        }
    } else if (is(type, "Short Answer") || is(type, "Numeric")) {
        rtbSA->setTextRTF(a.shortAnswer);
    } else if (is(type, "Essay")) {
        rtbEssay->setTextRTF(a.essay);
    } else if (is(type, "Fill in the Blanks")) {
        for (int i = 0; i < 10; ++i)
            Blank[i]->setTextRTF(a.blanks[i]);
    }
}

void frmQuestions::showMyAnswer()
{
    if (!HasSession() || !currentExists())
        return;
    const QString type = QType->text();
    for (RichTextBox* b : rtbAnswer) {
        QPalette p = b->palette();
        p.setColor(QPalette::Base, platform::ui::VBColorToQColor(platform::ui::vbWindowBackground));
        b->setPalette(p);
    }
    // During a resize or font change the unsaved screen wins over the record. The click on the
    // picture is not touched, as the media window still holds it.
    if (m_carry) {
        applyArea(*m_carry);
        return;
    }
    const QString t = current().field(AttemptQuestion::takerAnswer);
    // Drops the last question's click; it is set again below just for a point-and-click question.
    media::setAnswerPAC(QString());
    AnswerArea a = restoreAnswer(type, t, *m_tmp1);
    applyArea(a);
    // Filling the box from the record is not an edit by the taker, so the modified mark is taken
    // off again.
    if (is(type, "Essay"))
        rtbEssay->setModified(false);
    if (is(type, "Point and Click")) {
        // The position goes in first, because showPAC places the marker from it.
        media::setAnswerPAC(t);
        media::showPAC();
    }
}

// True means the caller may leave the question, also when there was nothing to record. False means
// that the taker did not confirm, that a locked answer was changed, or that the save did not
// succeed; the caller then stays.
bool frmQuestions::setMyAnswer(bool skipverify)
{
    CSession& s = Session();
    const VLTest& t = CurrentTest();
    if (!currentExists())
        return true;
    if (s.inReview()) {
        if (t.AskFeedbackQuestion_After)
            writeReviewComment(attemptState());
        return true;
    }
    // Read before the confirmation prompt, so the time the prompt stays open is not part of the
    // reading.
    const float measuredAt = float(vb::Timer());
    const QString type = QType->text();
    // The blanks are worked on in the essay box's model, which this type keeps hidden; the other
    // types use the first temporary model.
    const RecordedAnswer rec = recordAnswer(type, screenArea(), is(type, "Fill in the Blanks") ? *rtbEssay->model() : *m_tmp1);
    // Just an actual answer is confirmed, and No is the default button, so a stray Enter does not
    // commit it.
    if (!skipverify && t.AnsVerify && rec.answered) {
        const int answer = platform::MsgBox(QStringLiteral("Confirm your answer and continue?"),
                                            vb::vbYesNo | vb::vbExclamation | vb::vbDefaultButton2 | vb::vbMsgBoxHelpButton, QString(),
                                            RizodeHelpFile(), 2480, this);
        if (answer != vb::vbYes)
            return false;
    }
    AttemptQuestion& r = current();
    const bool wasAnswered = r.field(AttemptQuestion::status) == QLatin1String("Answered");
    // An answer-once question may be left if its text is unchanged, and nothing is saved then. A
    // changed one is refused and the recorded answer is put back on screen.
    if (wasAnswered && t.AnswerOnce) {
        if (rec.text == r.field(AttemptQuestion::takerAnswer))
            return true;
        platform::MsgBox(QStringLiteral("You have already answered this question. You cannot change your answer."), vb::vbInformation, QString(),
                         this);
        showMyAnswer();
        return false;
    }
    // Stored before the scoring below, which is given the record and not the screen.
    r.setField(AttemptQuestion::takerAnswer, rec.text);
    if (rec.answered) {
        r.setFraction(scoreAnswer(r, *m_boxes));
        r.setField(AttemptQuestion::status, QStringLiteral("Answered"));
    } else {
        // An answer that was emptied loses any score it had earlier.
        r.setField(AttemptQuestion::fractionCorrect, QStringLiteral("0"));
        r.setField(AttemptQuestion::status, QStringLiteral("Not Answered"));
    }
    if (is(type, "Essay"))
        rtbEssay->setModified(false);
    return progressSave(measuredAt) == SaveOutcome::Saved;
}

// Empties the controls and the record, but writes nothing to the database; the next save carries
// the change. The callers' checks for review and answer-once come before this, as there are none
// here.
void frmQuestions::clearMyAnswer()
{
    const QString type = QType->text();
    if (is(type, "Multiple Choice") || is(type, "Likert") || is(type, "True / False")) {
        for (int i = 0; i < (is(type, "True / False") ? 2 : 10); ++i)
            oAnswer[i]->setChecked(false);
    } else if (is(type, "CheckBoxes")) {
        for (QCheckBox* b : cbAnswer)
            setCheckValue(b, 0);
    } else if (is(type, "Point and Click")) {
        media::setAnswerPAC(QString());
        media::showPAC();
    } else if (is(type, "Ordering") || is(type, "Matching")) {
        for (QPushButton* b : btnAnswer)
            b->setText(QString());
        // The marks go together with the captions. Left set, they would make nextFreeMark treat
        // numbers as taken that no button shows.
        for (int i = 1; i <= 10; ++i)
            markInUse[size_t(i)] = 0;
    } else if (is(type, "Short Answer") || is(type, "Numeric")) {
        rtbSA->setText(QString());
    } else if (is(type, "Fill in the Blanks")) {
        for (RichTextBox* b : Blank)
            b->setText(QString());
        for (int i = 1; i <= 10; ++i)
            markInUse[size_t(i)] = 0;
    }
    AttemptQuestion& r = current();
    // What counts as an empty answer depends on the type, so the text comes from clearedAnswer and
    // is not simply an empty string.
    r.setField(AttemptQuestion::takerAnswer, clearedAnswer(type));
    r.setField(AttemptQuestion::status, QStringLiteral("Not Answered"));
}

// ---------------------------------------------------------------- selectors

void frmQuestions::oAnswer_Click(int Index)
{
    // Clears the other nine and leaves the given one alone: a real click ticks its own button,
    // while callers that act for a click tick it themselves.
    if (Index < 0 || Index > 9)
        return;
    // One selected across both columns.
    for (int j = 0; j < 10; ++j)
        if (j != Index)
            oAnswer[j]->setChecked(false);
}

void frmQuestions::rtbAnswer_Click(int Index)
{
    // A click on the text works like one on its selector, but the boxes stay readable in a review,
    // so the review is refused here.
    if (Session().inReview() || Index < 0 || Index > 9)
        return;
    const QString type = QType->text();
    if (is(type, "Multiple Choice") || is(type, "Likert") || is(type, "True / False")) {
        oAnswer_Click(Index);
        oAnswer[Index]->setChecked(true);
    } else if (is(type, "CheckBoxes")) {
        // A grey box, value 2, becomes ticked, just as with a click on the box itself.
        setCheckValue(cbAnswer[Index], checkValue(cbAnswer[Index]) == 1 ? 0 : 1);
    } else if (is(type, "Ordering") || is(type, "Matching")) {
        btnAnswer_Click(Index);
    }
}

void frmQuestions::btnAnswer_Click(int Index) { btnAnswer[Index]->setText(nextFreeMark(Index)); }

// Gives the button the lowest free mark other than its own, or none, and keeps markInUse in step.
// In Matching, left buttons use slots 1, 3, 5 and so on, right ones 2, 4, 6, and both show (slot +
// 1) / 2, so slots 3 and 4 both read "2". In Ordering the slot is the number shown.
QString frmQuestions::nextFreeMark(int Index)
{
    const bool matching = is(QType->text(), "Matching");
    const int n = std::min(10, m_answerCount);
    const QString caption = btnAnswer[Index]->text();
    int old = 0;
    if (!caption.isEmpty())
        old = matching ? 2 * caption.toInt() - (Index % 2 == 0 ? 1 : 0) : caption.toInt();
    const int first = matching ? (Index % 2 == 0 ? 1 : 2) : 1;
    const int step = matching ? 2 : 1;
    for (int slot = first; slot <= n; slot += step) {
        if (markInUse[size_t(slot)] || slot == old)
            continue;
        // The new mark is taken and the old one released together, so that each number stays on
        // one button of its column.
        markInUse[size_t(slot)] = 1;
        if (old >= 1 && old <= 10)
            markInUse[size_t(old)] = 0;
        return QString::number(matching ? (slot + 1) / 2 : slot);
    }
    // Nothing else is free, so the button goes blank and gives its mark back: with three items,
    // the others holding 1 and 3, a click on the one showing 2 empties it and frees 2.
    if (old >= 1 && old <= 10)
        markInUse[size_t(old)] = 0;
    return QString();
}

// Handles clicks that reach the window itself, by comparing the position with the visible answer
// boxes. The last 200 twips at the right of each box do not count.
void frmQuestions::Form_Click()
{
    const QString type = QType->text();
    for (int i = 0; i < 10; ++i) {
        RichTextBox* b = rtbAnswer[i];
        if (!b->isVisible())
            continue;
        // SplitterMouseUp has just stored this position, in twips like the boxes' own.
        const int x = int(lastMouseX), y = int(lastMouseY);
        if (!(L(b) <= x && x <= L(b) + W(b) - 200 && T(b) <= y && y <= T(b) + H(b)))
            continue;
        if (is(type, "Multiple Choice") || is(type, "Likert")) {
            oAnswer_Click(i);
            oAnswer[i]->setChecked(true);
        } else if (is(type, "True / False")) {
            oAnswer[i]->setChecked(true);
        } else if (is(type, "CheckBoxes")) {
            setCheckValue(cbAnswer[i], checkValue(cbAnswer[i]) == 1 ? 0 : 1);
        } else if (is(type, "Ordering") || is(type, "Matching")) {
            btnAnswer_Click(i);
        }
    }
}

// The content moves against the bar: a value of 300 puts its top at -300 inside the container. The
// horizontal bar works the same way.
void frmQuestions::VScroll1_Change() { setT(picFITB, -VScroll1->value()); }
void frmQuestions::HScroll1_Change() { setL(picFITB, -HScroll1->value()); }

// ---------------------------------------------------------------- keys

bool frmQuestions::noOmitRefuses()
{
    // Goes by the recorded status, so setMyAnswer has to come first; a review or a test without
    // NoOmit never refuses.
    if (current().isAnswered() || Session().inReview() || !CurrentTest().NoOmit)
        return false;
    platform::MsgBox(QStringLiteral("You must answer the question before continuing."), vb::vbOKOnly, QString(), this);
    return true;
}

// The route of the Enter key. Each step can hold the taker on the question, so feedback appears
// just for an answer that is recorded and allowed to be left.
void frmQuestions::answeredCheck()
{
    if (!setMyAnswer(false))
        return;
    if (noOmitRefuses())
        return;
    showFeedback();
    nextQ();
}

// Takes key codes in the old style: shift 4 is Alt alone, 37 is Left and 39 is Right. True means
// that the move was carried out. Left needs a visible and enabled Back button; Right is not tied
// to its button.
bool frmQuestions::processALTKey(int keyCode, int shift)
{
    if (shift != 4)
        return false;
    if (keyCode == 37) {
        platform::ui::Button* back = Toolbar1->Buttons().Item(QStringLiteral("Back"));
        if (!(back->Visible() && back->Enabled()))
            return false;
    } else if (keyCode != 39) {
        return false;
    }
    // Tells leaveSection how the taker left; nextQ and prevQ reset it as soon as they show another
    // question.
    bUsedAltArrow = true;
    if (!setMyAnswer(false))
        return false;
    if (noOmitRefuses())
        return false;
    showFeedback();
    if (keyCode == 37)
        prevQ();
    else
        nextQ();
    return true;
}

// KeyAscii is also the reply: set to 0, the key is used up, and otherwise handleKey lets it go on
// to the control.
void frmQuestions::Form_KeyPress(int& KeyAscii)
{
    const QString type = QType->text();
    // In an essay with the focus, Enter and letters are text and not commands.
    if (QApplication::focusWidget() == rtbEssay && is(type, "Essay"))
        return;
    if (KeyAscii == 13) {
        answeredCheck();
        KeyAscii = 0;
        return;
    }
    // Letters of either case stand for the answers: "c" gives index 2. With three answers "d"
    // gives 3 and is passed on untouched.
    const QChar c = QChar(KeyAscii).toUpper();
    const int i = c.unicode() - 'A';
    if (i < 0 || i > 9 || i >= m_answerCount)
        return;
    const bool choice = is(type, "Multiple Choice") || is(type, "Likert") || is(type, "True / False");
    const bool marks = is(type, "Ordering") || is(type, "Matching");
    // In a review the letters are still swallowed for the choice types, but no control changes.
    if (Session().inReview()) {
        if (choice || marks || is(type, "CheckBoxes"))
            KeyAscii = 0;
        return;
    }
    if (choice) {
        if (!is(type, "True / False") || i < 2) {
            oAnswer_Click(i);
            oAnswer[i]->setChecked(true);
        }
        KeyAscii = 0;
    } else if (is(type, "CheckBoxes")) {
        setCheckValue(cbAnswer[i], checkValue(cbAnswer[i]) == 1 ? 0 : 1);
        KeyAscii = 0;
    } else if (marks) {
        // A letter cannot place a number on a button, so it is used up without effect.
        KeyAscii = 0;
    }
}

void frmQuestions::mediaEnterKey()
{
    guarded([this] {
        int ascii = 13;
        Form_KeyPress(ascii);
    });
}

void frmQuestions::mediaAltArrow(bool forward)
{
    guarded([this, forward] { processALTKey(forward ? 39 : 37, 4); });
}

bool frmQuestions::isQuestionBox(QObject* o) const
{
    return o == rtbQuestion || o == QType || std::find(rtbAnswer.begin(), rtbAnswer.end(), o) != rtbAnswer.end();
}

bool frmQuestions::handleKey(QObject* watched, QKeyEvent* e)
{
    // Enter with no modifier in a read-only box comes first, then Alt+arrow; other Ctrl and Alt
    // combinations stay with the control, so copying still works. What remains goes to
    // Form_KeyPress as a character.
    const platform::ui::VBKeyArgs k = platform::ui::VBKey(e);
    bool eaten = false;
    guarded([&] {
        if (isQuestionBox(watched) && k.keyCode == 13 && k.shift == 0) {
            answeredCheck();
            eaten = true;
            return;
        }
        if (k.shift == 4 && (k.keyCode == 37 || k.keyCode == 39)) {
            processALTKey(k.keyCode, k.shift);
            // Used up even when the move was refused, so the text box does not act on the arrow as
            // well.
            eaten = true;
            return;
        }
        if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            return;
        int ascii = 0;
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
            ascii = 13;
        else if (!e->text().isEmpty())
            ascii = e->text().at(0).unicode();
        if (ascii == 0)
            return;
        Form_KeyPress(ascii);
        eaten = ascii == 0;
    });
    return eaten;
}

bool frmQuestions::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        if (handleKey(watched, static_cast<QKeyEvent*>(event)))
            return true;
        break;
    case QEvent::MouseButtonPress:
        // The press lands on the splitter bar, a child, so the drag has to be started from the
        // filter. The window's own mouse handlers follow and finish it.
        if (watched == picVSplit) {
            auto* me = static_cast<QMouseEvent*>(event);
            if (me->button() == Qt::LeftButton) {
                const auto a = platform::ui::VBMouse(me, me->position().toPoint());
                splitDragger->SplitterMouseDown(this, std::round(a.x), std::round(a.y));
                return true;
            }
        }
        break;
    case QEvent::MouseButtonRelease:
        // The event is not used up, so the text box still receives the release after the answer
        // has been selected.
        for (int i = 0; i < 10; ++i)
            if (watched == rtbAnswer[i]->viewport() && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                guarded([this, i] { rtbAnswer_Click(i); });
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void frmQuestions::keyPressEvent(QKeyEvent* event)
{
    if (handleKey(this, event))
        return;
    QWidget::keyPressEvent(event);
}

void frmQuestions::closeEvent(QCloseEvent* event)
{
    // The code hides this window and never closes it, so a close is the close box;
    // the window never goes by itself.
    event->ignore();
    // The prompts below keep events running, so a second click on the close box could come in
    // while the first is still being handled.
    if (m_inClose)
        return;
    m_inClose = true;
    guarded([this] {
        if (!setMyAnswer(false))
            return;
        if (noOmitRefuses())
            return;
        showFeedback();
        // The summary's finish check decides; on No everything stays as it was.
        handOver::CheckFinishTest(true);
    });
    m_inClose = false;
}

// ---------------------------------------------------------------- toolbar

void frmQuestions::Toolbar1_ButtonClick(const QString& key)
{
    // Buttons that leave the question or find it locked return early. repaint is switched off
    // where the branch has already updated what it changed.
    CSession& s = Session();
    const VLTest& t = CurrentTest();
    auto btn = [this](const char* k) { return Toolbar1->Buttons().Item(QLatin1String(k)); };
    bool repaint = true;
    if (key == QLatin1String("Help")) {
        ShowRizodeHelp(m_helpContext, this);
        repaint = false;
    } else if (key == QLatin1String("Font")) {
        // Carried through the new size without recording.
        m_carry = screenArea();
        // The snapshot above has to be taken first and dropped after goQ, which reloads all texts
        // at the new size and would otherwise fall back to the recorded answer.
        s.CycleFont();
        btn("Font")->setCaption(QStringLiteral("Font %1").arg(s.iRealFontSize()));
        goQ(true);
        m_carry.reset();
        repaint = false;
    } else if (key == QLatin1String("Feedback")) {
        if (s.inReview()) {
            bool fb = true;
            buildFeedback(true, fb);
        }
        repaint = false;
    } else if (key == QLatin1String("UFeedback")) {
        // The button opens and closes the comment window. It is created on first use and loaded
        // for the current question each time it opens.
        if (m_userFB && m_userFB->isVisible()) {
            m_userFB->hide();
        } else {
            if (!m_userFB)
                m_userFB = new frmUserFB(this);
            m_userFB->loadUserFeedback(AttemptLists(), s.currSection, s.currQuestion);
            m_userFB->show();
        }
        repaint = false;
    } else if (key == QLatin1String("Summary")) {
        if (!setMyAnswer(false) || noOmitRefuses())
            return;
        showFeedback();
        media::tearDown();
        // When the section check has dealt with the section's end, the window is not torn down a
        // second time here.
        if (!checkSectionStop())
            TearDownForm(false);
        return;
    } else if (key == QLatin1String("Forward") || key == QLatin1String("Back")) {
        if (!setMyAnswer(false) || noOmitRefuses())
            return;
        showFeedback();
        if (key == QLatin1String("Forward"))
            nextQ();
        else
            prevQ();
    } else if (key == QLatin1String("Clear")) {
        if (s.inReview()) {
            platform::MsgBox(QStringLiteral("This is a test review. You cannot change your answers."), vb::vbInformation, QString(), this);
            return;
        }
        if (current().isAnswered() && t.AnswerOnce) {
            platform::MsgBox(QStringLiteral("Sorry, you cannot clear this question, since you can answer it only once."), vb::vbExclamation,
                             QString(), this);
            return;
        }
        clearMyAnswer();
        repaint = false;
    } else if (key == QLatin1String("Media")) {
        if (media::visible())
            media::hide();
        else
            launchMedia();
        repaint = false;
    } else if (key == QLatin1String("wordCount")) {
        showWordCount();
    } else if (key == QLatin1String("Expand")) {
        platform::ui::Button* b = btn("Expand");
        // The caption is switched before the resize because layoutEssay reads the new size from
        // it.
        b->setCaption(b->Caption() == QLatin1String("Expand") ? QStringLiteral("Normal") : QStringLiteral("Expand"));
        Form_Resize();
    } else if (key == QLatin1String("Print")) {
        if (!rtbEssay->Text().isEmpty()) {
            int16_t orientation = 1;
            printRichText(*rtbEssay->model(), 1440, 1440, 1440, 1440, orientation);
        }
    } else if (key == QLatin1String("Bookmark")) {
        platform::ui::Button* b = btn("Bookmark");
        AttemptQuestion& r = current();
        if (b->Caption() == QLatin1String("Flag")) {
            r.setField(AttemptQuestion::bookmark, QStringLiteral("True"));
            b->setCaption(QStringLiteral("Un-Flag"));
        } else {
            r.setField(AttemptQuestion::bookmark, QStringLiteral("False"));
            b->setCaption(QStringLiteral("Flag"));
        }
        // A flag is saved at once. The answer on screen is not recorded by this and waits for
        // setMyAnswer.
        progressSave(float(vb::Timer()));
    }
    if (repaint) {
        update();
        rtbAnswer[0]->update();
    }
}

frmUserFB* frmQuestions::userFeedbackWindow() const { return m_userFB; }

void frmQuestions::showWordCount()
{
    const int32_t n = countWords(*rtbEssay->model());
    if (n == 0)
        return;
    if (n == 1)
        platform::MsgBox(QStringLiteral("You have typed one word in your essay answer."), vb::vbOKOnly, QString(), this);
    else
        platform::MsgBox(QStringLiteral("You have typed %1 words in your essay answer.").arg(n), vb::vbOKOnly, QString(), this);
}

// Raises each run of text by the same number of points, so differences stay: 10 and 14 with a
// boost of 4 become 14 and 18. A negative boost stops at 1 point.
void frmQuestions::boostFontSizes(RichTextBox* box, int16_t boost)
{
    box->hide();
    QTextDocument* doc = box->document();
    // Stands in for runs that name no size of their own; 12 is used if the document has no default
    // either.
    const double base = doc->defaultFont().pointSizeF() > 0 ? doc->defaultFont().pointSizeF() : 12;
    QTextCursor c(doc);
    c.beginEditBlock();
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            // Protected text keeps its size.
            if (!f.isValid() || f.charFormat().boolProperty(rtf::ProtectedProperty))
                continue;
            const double size = f.charFormat().fontPointSize() > 0 ? f.charFormat().fontPointSize() : base;
            // The format holds nothing but the size, so merging it leaves bold, colour and
            // typeface as they were.
            QTextCharFormat fmt;
            fmt.setFontPointSize(std::max(1.0, size + boost));
            c.setPosition(f.position());
            c.setPosition(f.position() + f.length(), QTextCursor::KeepAnchor);
            c.mergeCharFormat(fmt);
        }
    }
    c.endEditBlock();
    box->model()->select(0, 0);
    box->update();
    box->show();
}

// Splits a 32-bit value into signed halves. 0x0001FFFF gives -1 here and 1 from HIWORD; going
// through unsigned types keeps a negative input from spreading its sign into the shifted half.
int16_t frmQuestions::LOWORD(int32_t DWord) { return int16_t(uint16_t(uint32_t(DWord) & 0xFFFFu)); }
int16_t frmQuestions::HIWORD(int32_t DWord) { return int16_t(uint16_t(uint32_t(DWord) >> 16)); }

void frmQuestions::closeLostSession()
{
    // Both timers stop first, since the message box keeps events running and a clock tick or
    // periodic save could still come in for the lost session.
    Timer1->setEnabled(false);
    Timer2->setEnabled(false);
    handOver::forcedOutTearDown();
    // Lets the tear-down show on screen before the message box waits for the taker.
    QCoreApplication::processEvents();
    platform::MsgBox(QStringLiteral("This session is closing because you have logged in from another machine."), vb::vbOKOnly, QString(), this);
}

} // namespace rizode
