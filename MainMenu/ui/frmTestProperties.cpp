/*
 * Shows and edits the properties of one test or survey on five tabs, working on a clone of the
 * current test so that Cancel drops whatever was not applied. The constructor builds the controls,
 * loadData makes the clone and fills the tabs from it, and detail pages edit that same clone.
 * Apply and OK both run applyChanges, which checks the input, copies the controls into the clone
 * and puts it in place of the current test. Standalone mode also writes to the database; otherwise
 * an attached editor is kept in step. Mode and editor must be set before loadData, which depends
 * on both.
 */
#include "MainMenu/ui/frmTestProperties.h"

#include "MainMenu/CSession.h"
#include "MainMenu/EditorState.h"
#include "MainMenu/Module1.h"
#include "MainMenu/TestTimeLimit.h"
#include "MainMenu/VTSVL_VLModel.h"
#include "MainMenu/ui/FixedDialog.h"
#include "MainMenu/ui/VTSVL_TQUICKP.h"
#include "MainMenu/ui/VTSVL_VL.h"
#include "MainMenu/ui/WindowMakers.h"
#include "MainMenu/ui/frmTestPropertiesDetail.h"
#include "MainMenu/ui/frmVL.h"
#include "MainMenu/ui/ucRTFEditor.h"
#include "common/CDAC_ADO.h"
#include "common/HTMLHelp.h"
#include "common/VLClass.h"
#include "common/VLDatabase.h"
#include "common/VLTest.h"
#include "common/modErrors.h"
#include "platform/Prompt.h"
#include "platform/VB.h"
#include "platform/db/Recordset.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/RichTextBox.h"
#include "platform/ui/Tabs.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using platform::ui::DTPicker;

namespace {

// Placeholder in label texts, swapped by loadData for "Test" or "Survey" once the type is known.
// Only QLabel texts are searched, so the tag would stay visible in a button caption or a tool tip.
const QString kTypeTag = QStringLiteral("[TESTTYPE]");
// Compared with QString::size, which counts UTF-16 units, so a character outside the basic plane
// uses up two of the 255.
constexpr int kDescriptionLength = 255;

QLabel* label(QWidget* parent, const QString& name, const QString& text, bool bold = false)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setWordWrap(true);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

QCheckBox* check(QWidget* parent, const QString& name, const QString& caption)
{
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(name);
    return c;
}

// Dereferences the session's database pointer without a check, so the session must have its
// database before this dialog loads or stores.
VLDatabase& mainDb() { return *Session().vldb(); }

// Runs one step of filling the dialog; a failing step is skipped.
template <class F> void step(F&& f)
{
    // Only exceptions derived from std::exception are swallowed. What the step did before the
    // throw stays done, so statements that must stand or fall together belong in one step, and
    // unrelated ones in separate steps.
    try {
        f();
    } catch (const std::exception&) {
    }
}

} // namespace

// Returns a reference to one function-local static, so a caller can assign another way of running
// the detail window. The replacement then holds for every instance of this dialog, since
// showDetail goes through it.
std::function<int(frmTestPropertiesDetail&)>& frmTestProperties::modalShow()
{
    static std::function<int(frmTestPropertiesDetail&)> show = [](frmTestPropertiesDetail& w) { return w.exec(); };
    return show;
}

// m_test starts as an empty VLTest, so code that reads the clone before loadData finds an object
// rather than null. The order of the tab names is binding: the build calls below, the help topics
// in tabChanged and the jumps to tab 0 and tab 1 in applyChanges all go by index.
frmTestProperties::frmTestProperties(QWidget* parent) : QDialog(parent, kFixedDialogFlags), m_test(std::make_unique<VLTest>())
{
    setObjectName(QStringLiteral("frmTestProperties"));
    setModal(true);
    SSTab1 = new platform::ui::SSTab(this, QStringLiteral("SSTab1"));
    const char* tabs[] = {"General", "Schedule", "Options", "Security", "Notes"};
    for (const char* t : tabs) {
        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("tab") + QString::fromLatin1(t));
        SSTab1->addTab(page, QString::fromLatin1(t));
    }
    buildGeneral(SSTab1->page(0));
    buildSchedule(SSTab1->page(1));
    buildOptions(SSTab1->page(2));
    buildSecurity(SSTab1->page(3));
    buildNotes(SSTab1->page(4));

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdApply = new QPushButton(QStringLiteral("Apply"), this);
    cmdApply->setObjectName(QStringLiteral("cmdApply"));
    // Apply starts disabled; m_enableApply turns it on after the first change made by the user,
    // and a successful applyChanges turns it off again.
    cmdApply->setEnabled(false);
    connect(cmdOK, &QPushButton::clicked, this, &frmTestProperties::okClicked);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The result is dropped on purpose here: the dialog stays open whether or not the changes were
    // applied, unlike OK, which closes on success.
    connect(cmdApply, &QPushButton::clicked, this, [this] { applyChanges(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdApply);
    auto* v = new QVBoxLayout(this);
    v->addWidget(SSTab1);
    v->addLayout(buttons);
    // Ties the dialog to the size its layout asks for, so the user can't resize it and it adapts
    // when loadData hides or shows whole frames.
    v->setSizeConstraint(QLayout::SetFixedSize);

    // Connected after the pages were added, so the index change from adding the first tab is not
    // seen. The direct tabChanged(0) below sets the first help topic instead.
    connect(SSTab1, &QTabWidget::currentChanged, this, &frmTestProperties::tabChanged);
    ucNotes->ShowCustomVars(false);
    tabChanged(0);
}

frmTestProperties::~frmTestProperties() = default;

// Both pointers are kept but not owned, so they must outlive the dialog. Call this before
// loadData, which asks the model for completeness and total score. Without a model those steps,
// and the editor updates in applyChanges, are left out.
void frmTestProperties::setEditor(VTSVL_VLModel* model, bool* refreshTree)
{
    m_editor = model;
    m_refreshTree = refreshTree;
}

// Creates a button that opens the given detail page and records the pair in m_detailButtons.
// loadData goes through that list to enable or disable buttons, and eventFilter uses it to
// recognise them as the next focus, so a detail button made any other way would miss both.
QPushButton* frmTestProperties::detailButton(QWidget* parent, const QString& name, const QString& caption, int16_t page)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // Push buttons in a QDialog are auto-default unless told otherwise, and one with the focus
    // would then take over Enter from OK.
    b->setAutoDefault(false);
    b->setFixedWidth(110);
    m_detailButtons.append({b, page});
    connect(b, &QPushButton::clicked, this, [this, page] { showDetail(page); });
    return b;
}

// A heading, its text and the button of a detail page, in a frame of their own.
QWidget* frmTestProperties::detailArea(QWidget* tab, const QString& key, const QString& head, const QString& text,
                                       const QString& button, const QString& caption, int16_t page)
{
    // Everything hangs on one frame widget, which lets loadData hide a whole area for surveys with
    // a single setVisible. The heading spans both columns; the text and its button share the row
    // below.
    auto* frame = new QWidget(tab);
    frame->setObjectName(QStringLiteral("fra") + key);
    auto* h = new QGridLayout(frame);
    h->setContentsMargins(0, 6, 0, 0);
    h->addWidget(label(frame, QStringLiteral("lbl") + key + QStringLiteral("Head"), head, true), 0, 0, 1, 2);
    QLabel* t = label(frame, QStringLiteral("lbl") + key + QStringLiteral("Text"), text);
    t->setMinimumWidth(380);
    h->addWidget(t, 1, 0);
    h->addWidget(detailButton(frame, button, caption, page), 1, 1, Qt::AlignTop);
    h->setColumnStretch(0, 1);
    return frame;
}

// ---- the tabs -------------------------------------------------------------------------------------

void frmTestProperties::buildGeneral(QWidget* tab)
{
    auto* g = new QGridLayout(tab);
    g->addWidget(label(tab, QStringLiteral("lblName"), QStringLiteral("Name")), 0, 0);
    txtName = new QLineEdit(tab);
    txtName->setObjectName(QStringLiteral("txtName"));
    txtName->setMaxLength(40);
    QFont bold = txtName->font();
    bold.setBold(true);
    txtName->setFont(bold);
    g->addWidget(txtName, 0, 1, 1, 2);
    g->addWidget(label(tab, QStringLiteral("lblDescription"), QStringLiteral("Description")), 1, 0, Qt::AlignTop);
    txtDescription = new QPlainTextEdit(tab);
    txtDescription->setObjectName(QStringLiteral("txtDescription"));
    txtDescription->setFixedHeight(txtName->sizeHint().height() * 3);
    // Tab leaves the box instead of typing a tab character, so the keyboard can still walk through
    // the dialog.
    txtDescription->setTabChangesFocus(true);
    g->addWidget(txtDescription, 1, 1, 1, 2);
    int row = 2;
    // Adds a detail area in the next free row and hands its frame back through the reference, so
    // that areas which depend on the test type can be kept in members.
    auto area = [&](QWidget*& frame, const QString& key, const QString& head, const QString& text, const QString& button,
                    const QString& caption, int16_t page) {
        frame = detailArea(tab, key, head, text, button, caption, page);
        g->addWidget(frame, row++, 0, 1, 3);
    };
    area(fraScoring, QStringLiteral("Scoring"), QStringLiteral("Scoring"),
         QStringLiteral("Displays Total Test points and optional Pass/Fail Settings."), QStringLiteral("cmdScoring"),
         QStringLiteral("Scoring"), 4);
    area(fraPrerequisite, QStringLiteral("Prerequisite"), QStringLiteral("Prerequisite"),
         QStringLiteral("Define which Test must be passed before this Test can be taken."), QStringLiteral("cmdPrerequisite"),
         QStringLiteral("Prerequisite"), 3);
    // This area is shown for tests and surveys alike, so its frame goes to a local that nothing
    // reads later.
    QWidget* print = nullptr;
    area(print, QStringLiteral("PrintTemplate"), QStringLiteral("Print Template"),
         QStringLiteral("Customize the formatting/display of this [TESTTYPE]'s Print and Study Guide output.  By default, the "
                        "print template under System > Settings > Print Template is used."),
         QStringLiteral("cmdPrintTemplate"), QStringLiteral("Edit"), 5);
    g->setColumnStretch(2, 1);
    g->setRowStretch(row, 1);

    connect(txtName, &QLineEdit::textChanged, this, &frmTestProperties::m_enableApply);
    connect(txtDescription, &QPlainTextEdit::textChanged, this, [this] {
        // At most 255 characters, as the column holds.
        if (txtDescription->toPlainText().size() > kDescriptionLength) {
            // The cursor is taken first because setPlainText moves the visible one to the start.
            // Pasting up to 260 characters cuts the text to 255 and puts the cursor at 255, the
            // end. setPlainText emits textChanged again, but that nested call finds 255, which is
            // not above the limit, so it does not cut a second time.
            QTextCursor c = txtDescription->textCursor();
            txtDescription->setPlainText(txtDescription->toPlainText().left(kDescriptionLength));
            c.setPosition(kDescriptionLength);
            txtDescription->setTextCursor(c);
        }
        m_enableApply();
    });
    txtName->installEventFilter(this);
}

void frmTestProperties::buildSchedule(QWidget* tab)
{
    auto* v = new QVBoxLayout(tab);
    chkActive = check(tab, QStringLiteral("chkActive"), QStringLiteral("Permit Testing"));
    QFont bold = chkActive->font();
    bold.setBold(true);
    chkActive->setFont(bold);
    QPalette blue = chkActive->palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
    blue.setColor(QPalette::ButtonText, QColor(0, 0, 255));
    chkActive->setPalette(blue);
    chkActive->setToolTip(QStringLiteral("when Checked, allows the test to be taken"));
    v->addWidget(chkActive);

    v->addWidget(label(tab, QStringLiteral("lblActivation"), QStringLiteral("Activation"), true));
    auto* dates = new QGridLayout;
    // Each end of the activation period is one moment split over a date picker and a time picker.
    // showFields gives both the same value, and applyChanges joins the date of the one with the
    // time of the other.
    auto picker = [&](const QString& name, int format) {
        auto* p = new DTPicker(tab, name, format);
        connect(p, &DTPicker::Change, this, &frmTestProperties::m_enableApply);
        return p;
    };
    dtpFromDate = picker(QStringLiteral("dtpFromDate"), DTPicker::dtpShortDate);
    dtpFromTime = picker(QStringLiteral("dtpFromTime"), DTPicker::dtpTime);
    dtpToDate = picker(QStringLiteral("dtpToDate"), DTPicker::dtpShortDate);
    dtpToTime = picker(QStringLiteral("dtpToTime"), DTPicker::dtpTime);
    dates->addWidget(label(tab, QStringLiteral("lblFrom"), QStringLiteral("From")), 0, 0);
    dates->addWidget(dtpFromDate, 0, 1);
    dates->addWidget(dtpFromTime, 0, 2);
    dates->addWidget(label(tab, QStringLiteral("lblTo"), QStringLiteral("To")), 1, 0);
    dates->addWidget(dtpToDate, 1, 1);
    dates->addWidget(dtpToTime, 1, 2);
    dates->setColumnStretch(3, 1);
    v->addLayout(dates);

    fraTimeLimit = new QWidget(tab);
    fraTimeLimit->setObjectName(QStringLiteral("fraTimeLimit"));
    auto* tl = new QGridLayout(fraTimeLimit);
    tl->setContentsMargins(0, 6, 0, 0);
    tl->addWidget(label(fraTimeLimit, QStringLiteral("lblTimeLimit"), QStringLiteral("Time Limit"), true), 0, 0, 1, 6);
    optNoLimit = new QRadioButton(QStringLiteral("No Time Limit"), fraTimeLimit);
    optNoLimit->setObjectName(QStringLiteral("optNoLimit"));
    optTimeLimit = new QRadioButton(QStringLiteral("Set Time Limit:"), fraTimeLimit);
    optTimeLimit->setObjectName(QStringLiteral("optTimeLimit"));
    optNoLimit->setChecked(true);
    auto box = [&](const QString& name, const QString& text) {
        auto* e = new QLineEdit(text, fraTimeLimit);
        e->setObjectName(name);
        e->setMaxLength(2);
        e->setAlignment(Qt::AlignRight);
        e->setFixedWidth(36);
        return e;
    };
    txtHours = box(QStringLiteral("txtHours"), QStringLiteral("1"));
    txtMinutes = box(QStringLiteral("txtMinutes"), QStringLiteral("30"));
    chkPauseTime = check(fraTimeLimit, QStringLiteral("chkPauseTime"), QStringLiteral("Pause time between sections"));
    tl->addWidget(optNoLimit, 1, 0);
    tl->addWidget(optTimeLimit, 2, 0);
    tl->addWidget(txtHours, 2, 1);
    tl->addWidget(label(fraTimeLimit, QStringLiteral("lblHours"), QStringLiteral("h.")), 2, 2);
    tl->addWidget(txtMinutes, 2, 3);
    tl->addWidget(label(fraTimeLimit, QStringLiteral("lblMinutes"), QStringLiteral("min.")), 2, 4);
    tl->addWidget(chkPauseTime, 3, 0, 1, 5);
    tl->setColumnStretch(5, 1);
    v->addWidget(fraTimeLimit);
    // Stands in for the time limit controls when a section has its own limit. It stays hidden
    // until showFields has looked at the sections.
    lblTimedSections = label(tab, QStringLiteral("lblTimedSections"),
                             QStringLiteral("It appears that you already have one or more sections that are timed.  You can "
                                            "either time the entire test or individual sections.  To set a time limit for this "
                                            "test, please turn off the time limit for all sections in this test."));
    QPalette red = lblTimedSections->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    lblTimedSections->setPalette(red);
    lblTimedSections->hide();
    v->addWidget(lblTimedSections);

    auto area = [&](QWidget*& frame, const QString& key, const QString& head, const QString& text, const QString& button,
                    const QString& caption, int16_t page) {
        frame = detailArea(tab, key, head, text, button, caption, page);
        v->addWidget(frame);
    };
    area(fraRetakes, QStringLiteral("Retakes"), QStringLiteral("Retakes"),
         QStringLiteral("Define retake options: No Retakes, Unlimited Retakes, or Limit Number of Retakes to X.  This "
                        "[TESTTYPE]'s default setting is No Retakes.  Other retake options available."),
         QStringLiteral("cmdRetakes"), QStringLiteral("Retakes"), 6);
    area(fraEligibility, QStringLiteral("Eligibility"), QStringLiteral("Eligibility"),
         QStringLiteral("Define optional eligiblity settings to include Deadline, Frequency, and email Notification.  Specify "
                        "testing day/month time spans.  Includes various email notification options."),
         QStringLiteral("cmdEligibility"), QStringLiteral("Settings"), 15);
    v->addStretch();

    // clicked is used rather than toggled because setChecked does not emit it. Filling the dialog
    // therefore sets these controls without running their handlers, and showTimeLimit has to call
    // setTimed itself.
    connect(chkActive, &QCheckBox::clicked, this, &frmTestProperties::m_enableApply);
    connect(chkPauseTime, &QCheckBox::clicked, this, &frmTestProperties::m_enableApply);
    connect(optNoLimit, &QRadioButton::clicked, this, [this] { setTimed(false); m_enableApply(); });
    connect(optTimeLimit, &QRadioButton::clicked, this, [this] { setTimed(true); m_enableApply(); });
    // textChanged, unlike clicked, also fires when the program sets the text.
    // hoursOrMinutesChanged therefore checks m_filling, and corrections made in code still pass
    // through the same calculation.
    connect(txtHours, &QLineEdit::textChanged, this, [this] { hoursOrMinutesChanged(txtHours); });
    connect(txtMinutes, &QLineEdit::textChanged, this, [this] { hoursOrMinutesChanged(txtMinutes); });
    // Every leaving counts, edited or not (editingFinished comes only after an edit).
    txtMinutes->installEventFilter(this);
}

void frmTestProperties::buildOptions(QWidget* tab)
{
    auto* g = new QGridLayout(tab);
    int row = 0;
    auto head = [&](const QString& key, const QString& text) {
        g->addWidget(label(tab, QStringLiteral("lbl") + key, text, true), row++, 0, 1, 2);
    };
    // Puts the text in column 0 and its button in column 1 of the same row, moving on only after
    // the button. The last argument is the number of the detail page, which must be one that
    // frmTestPropertiesDetail knows, or loadData leaves the button disabled.
    auto line = [&](const QString& key, const QString& text, const QString& button, const QString& caption, int16_t page) {
        QLabel* l = label(tab, QStringLiteral("lbl") + key, text);
        l->setMinimumWidth(380);
        g->addWidget(l, row, 0);
        g->addWidget(detailButton(tab, button, caption, page), row++, 1);
    };
    head(QStringLiteral("BeforeHead"), QStringLiteral("Before The [TESTTYPE]"));
    line(QStringLiteral("BeforeMessage"),
         QStringLiteral("Display an introductory message such as instructions, test behaviors, and scoring information"),
         QStringLiteral("cmdBeforeMessage"), QStringLiteral("Message..."), 1);
    line(QStringLiteral("BeforeEmail"), QStringLiteral("Send an email"), QStringLiteral("cmdBeforeEmail"), QStringLiteral("Email..."), 12);
    head(QStringLiteral("DuringHead"), QStringLiteral("During The [TESTTYPE]"));
    line(QStringLiteral("DuringOptions"), QStringLiteral("Specify general parameters applicable during the [TESTTYPE]"),
         QStringLiteral("cmdDuringOptions"), QStringLiteral("Options..."), 2);
    head(QStringLiteral("AfterHead"), QStringLiteral("After The [TESTTYPE]"));
    line(QStringLiteral("AfterOptions"), QStringLiteral("Specify general parameters applicable after the [TESTTYPE]"),
         QStringLiteral("cmdAfterOptions"), QStringLiteral("Options..."), 8);
    line(QStringLiteral("Messages"), QStringLiteral("Display custom message based on score range"), QStringLiteral("cmdMessages"),
         QStringLiteral("Messages..."), 13);
    line(QStringLiteral("Survey"), QStringLiteral("Launch a survey following the [TESTTYPE]"), QStringLiteral("cmdSurvey"),
         QStringLiteral("Survey..."), 7);
    line(QStringLiteral("AfterEmail"), QStringLiteral("Email [TESTTYPE] results to specified email addresses"),
         QStringLiteral("cmdAfterEmail"), QStringLiteral("Email..."), 10);
    line(QStringLiteral("Certificate"), QStringLiteral("Print a Certificate"), QStringLiteral("cmdCertificate"),
         QStringLiteral("Certificate..."), 11);
    line(QStringLiteral("StudyGuide"), QStringLiteral("Print a Study Guide, Test, or Test Key"), QStringLiteral("cmdStudyGuide"),
         QStringLiteral("Study Guide..."), 9);
    g->setRowStretch(row, 1);
}

void frmTestProperties::buildSecurity(QWidget* tab)
{
    auto* v = new QVBoxLayout(tab);
    fraSecurity = new QWidget(tab);
    fraSecurity->setObjectName(QStringLiteral("fraSecurity"));
    auto* g = new QGridLayout(fraSecurity);
    g->setContentsMargins(0, 0, 0, 0);
    g->addWidget(label(fraSecurity, QStringLiteral("lblSecurityHead"), QStringLiteral("Security Parameters"), true), 0, 0, 1, 2);
    int row = 1;
    auto box = [&](const QString& name, const QString& caption, const QString& note) {
        QCheckBox* c = check(fraSecurity, name, caption);
        g->addWidget(c, row, 0);
        // The note's label takes its name from the check box by dropping the first three letters:
        // chkDualLogin gives lblDualLogin. Without a note the second column of the row stays
        // empty.
        if (!note.isEmpty())
            g->addWidget(label(fraSecurity, QStringLiteral("lbl") + name.mid(3), note), row, 1);
        ++row;
        connect(c, &QCheckBox::clicked, this, &frmTestProperties::m_enableApply);
        return c;
    };
    chkDualLogin = box(QStringLiteral("chkDualLogin"), QStringLiteral("Dual Login"),
                       QStringLiteral("(test proctor login required before test can be taken)"));
    chkForwardOnly = box(QStringLiteral("chkForwardOnly"), QStringLiteral("Forward Only"), QStringLiteral("(hides Back button)"));
    chkAnswerOnce = box(QStringLiteral("chkAnswerOnce"), QStringLiteral("Accept Only First Answer"), QString());
    chkSecureTesting = box(QStringLiteral("chkSecureTesting"), QStringLiteral("Enforce Secure Testing"),
                           QStringLiteral("(secureVL plug-in required for Web Rizode)"));
    chkEnablePS = box(QStringLiteral("chkEnablePS"), QStringLiteral("Enable Screen Capture and Copy/Paste"),
                      QStringLiteral("(Windows Rizode only)"));
    g->addWidget(label(fraSecurity, QStringLiteral("lblPSNote"),
                       QStringLiteral("Note: By default, screen capture and copy/paste are disabled in Windows Rizode")),
                 row, 0, 1, 2);
    g->setColumnStretch(1, 1);
    v->addWidget(fraSecurity);

    v->addWidget(label(tab, QStringLiteral("lblAgreementHead"), QStringLiteral("Security Agreement"), true));
    const char* choices[] = {"Don't show a security agreement", "Show the default security agreement",
                             "Show this custom security agreement"};
    // The index of a choice is also the value stored in UseDisclaimer: 0 for none, 1 for the
    // default text, 2 for the custom text. Reordering the captions would change the meaning of
    // stored tests.
    for (int i = 0; i < 3; ++i) {
        optAgreement[i] = new QRadioButton(QString::fromLatin1(choices[i]), tab);
        optAgreement[i]->setObjectName(QStringLiteral("optAgreement%1").arg(i));
        v->addWidget(optAgreement[i]);
        connect(optAgreement[i], &QRadioButton::clicked, this, [this, i] {
            agreementChosen(i);
            m_enableApply();
        });
    }
    // Checking by code emits no clicked signal, so agreementChosen does not run here. It must not,
    // since it writes to ucDisclaimer, which is created on the next line.
    optAgreement[0]->setChecked(true);
    ucDisclaimer = new ucRTFEditor(tab, QStringLiteral("ucDisclaimer"));
    ucDisclaimer->setMinimumSize(720, 170);
    v->addWidget(ucDisclaimer, 1);
    // The filter sits on the inner text control, because that is the widget that receives the
    // focus events eventFilter waits for.
    ucDisclaimer->GetRTFControl()->installEventFilter(this);
}

void frmTestProperties::buildNotes(QWidget* tab)
{
    auto* v = new QVBoxLayout(tab);
    ucNotes = new ucRTFEditor(tab, QStringLiteral("ucNotes"));
    v->addWidget(ucNotes);
}

// ---- filling ----------------------------------------------------------------------------------------

QString frmTestProperties::getTypeString() const
{
    // Reads the clone, so the answer is right only after loadData has replaced the empty test made
    // by the constructor. Any type other than 1 counts as a test.
    return m_test->TestType == 1 ? QStringLiteral("Survey") : QStringLiteral("Test");
}

void frmTestProperties::loadData(int32_t testId, int16_t tab)
{
    // While m_loaded is false and m_filling is true, the change signals set off by filling can
    // neither enable Apply nor recompute the time limit, and agreementChosen does not take text
    // from the editor. Both flags are reversed at the very end.
    m_loaded = false;
    m_filling = true;
    // Standalone mode reads the test from the database unless it is already the current one. With
    // an editor the current test is used as it stands in memory, including unsaved changes, and
    // testId is not looked at.
    step([&] {
        if (m_standalone && CurrentTest().ID != testId)
            CurrentTest().InitFromDB(mainDb(), testId);
    });
    m_test = CurrentTest().Clone();
    const QString type = getTypeString();
    setWindowTitle(type + QStringLiteral(" Properties"));
    // The tag is gone after the first load, so the word put in then stays for the life of the
    // dialog. One instance should therefore not be loaded with a test and later with a survey.
    for (QLabel* l : findChildren<QLabel*>())
        if (l->text().contains(kTypeTag))
            l->setText(l->text().replace(kTypeTag, type));
    // A tab number outside the range leaves the current tab showing. tabChanged is called directly
    // afterwards because setCurrentIndex emits nothing when the tab is already the current one.
    if (tab >= 0 && tab < SSTab1->count())
        SSTab1->setCurrentIndex(tab);
    tabChanged(SSTab1->currentIndex());

    // Cleared first, so a missing row, a null column or a failed query leaves the default
    // agreement empty instead of keeping text from an earlier load. It must be read before
    // showFields, which may display it at once.
    m_institutionAgreement.clear();
    step([&] {
        RecordsetPtr rs = mainDb().Database().RunSQLReturnRS(QStringLiteral("SELECT ad_genericdisclaimer from admin"));
        if (!rs->Eof() && !rs->value(0).isNull())
            m_institutionAgreement = rs->value(0).toString();
        rs->Close();
    });
    showFields();
    // The editor's model knows the questions as they are now, so completeness and total come from
    // it rather than from the copied fields. Each has its own step: if one fails, the copied value
    // stays and the other is still refreshed.
    if (!m_standalone && m_editor) {
        step([&] { m_test->TestComplete = m_editor->findMissingInfo(false) == 0; });
        step([&] { m_test->TotalScore = m_editor->computeTestTotal(); });
    }
    // An incomplete test can't be opened for testing. The box is also unchecked, so the next apply
    // stores TestingPermitted as false even if it was true before. The caption is made from the
    // type: "Permit Testing" or "Permit Surveying".
    if (m_test->TestComplete) {
        chkActive->setEnabled(true);
        chkActive->setText(QStringLiteral("Permit ") + type + QStringLiteral("ing"));
    } else {
        chkActive->setText(QStringLiteral("This ") + type + QStringLiteral(" is incomplete and cannot be activated."));
        chkActive->setEnabled(false);
        chkActive->setChecked(false);
    }
    cmdApply->setEnabled(false);
    m_rememberedName = txtName->text();

    const bool survey = m_test->TestType == 1;
    fraSecurity->setVisible(!survey);
    fraScoring->setVisible(!survey);
    fraRetakes->setVisible(!survey);
    fraEligibility->setVisible(!survey);
    fraPrerequisite->setVisible(!survey);
    // Only hides, and does not show the frame for tests, because showFields has already decided
    // that from the timed sections. A setVisible(!survey) here would bring the limit back beside
    // the warning label.
    if (survey)
        fraTimeLimit->hide();
    // These buttons sit among others on the Options tab, so they are disabled one by one instead
    // of being hidden with a frame. The entries are object names and must match those given in
    // buildOptions.
    const QStringList notForSurveys{"cmdSurvey", "cmdCertificate", "cmdStudyGuide", "cmdMessages", "cmdAfterOptions", "cmdAfterEmail"};
    for (const auto& [button, page] : m_detailButtons)
        button->setEnabled(frmTestPropertiesDetail::pageAvailable(page) && !(survey && notForSurveys.contains(button->objectName())));
    step([&] { ucDisclaimer->PrepareDisclaimer(m_test->TestType); });
    m_filling = false;
    m_loaded = true;
}

void frmTestProperties::showFields()
{
    // Each group of fields has its own step, so a value that can't be shown costs only its group.
    // The clone itself is hardly touched: this copies from it to the controls and to the members
    // that remember what was shown.
    const VLTest& t = *m_test;
    step([&] { txtDescription->setPlainText(t.Description); });
    step([&] { txtName->setText(t.Name); });
    step([&] {
        // The value indexes an array of three radio buttons, so a stored number outside 0 to 2 is
        // pulled in: 5 becomes 2 and -1 becomes 0. The clamped number is also what the next apply
        // stores.
        m_agreement = std::clamp(int(t.UseDisclaimer), 0, 2);
        optAgreement[m_agreement]->setChecked(true);
        agreementChosen(m_agreement);
    });
    step([&] {
        chkDualLogin->setChecked(t.DualLogin);
        chkForwardOnly->setChecked(t.ForwardOnly);
        chkAnswerOnce->setChecked(t.AnswerOnce);
        chkSecureTesting->setChecked(t.SecureTesting);
        chkEnablePS->setChecked(t.EnablePS);
        chkActive->setChecked(t.TestingPermitted);
    });
    step([&] {
        dtpFromDate->setValue(t.ActiveFrom);
        dtpFromTime->setValue(t.ActiveFrom);
        dtpToDate->setValue(t.ActiveTo);
        dtpToTime->setValue(t.ActiveTo);
    });
    step([&] {
        ucNotes->SetTextRTF(t.Notes);
        // Remembers the text as the editor gives it back, not as it was stored, so that
        // SaveDataFields compares two results of the same call. Notes the user did not edit then
        // keep their stored form.
        m_notesShown = ucNotes->GetTextRTF();
    });
    step([&] { showTimeLimit(); });
    step([&] {
        // A time limit belongs either to the whole test or to its sections. Standalone mode counts
        // timed sections in the database; with an editor the sections in memory are searched, so
        // one timed a moment ago counts before it is saved. Exactly one of the frame and the
        // warning is then made visible.
        bool timedSections = false;
        if (m_standalone) {
            CDAC_ADO& db = mainDb().Database();
            RecordsetPtr rs = db.RunSQLReturnRS(QStringLiteral("select count(*) from sections where tst_id = %1 and section_timed = %2")
                                                     .arg(t.ID)
                                                     .arg(db.EscapeBoolDB(true, true)));
            timedSections = !rs->Eof() && rs->value(0).toInt() > 0;
            rs->Close();
        } else {
            for (const auto& s : CurrentSections())
                if (s && s->IsTimed)
                    timedSections = true;
        }
        fraTimeLimit->setVisible(!timedSections);
        lblTimedSections->setVisible(timedSections);
    });
}

void frmTestProperties::showTimeLimit()
{
    m_timed = m_test->IsTimed;
    m_seconds = TestTimeLimit::shownSeconds(m_test->TimeLimit);
    const TestTimeLimit::Boxes b = TestTimeLimit::boxesFor(m_test->TimeLimit);
    // Setting the texts emits textChanged, which would otherwise recompute m_seconds from a
    // half-filled pair of boxes. The previous flag is put back rather than cleared, because
    // loadData calls this while it is still filling.
    const bool filling = std::exchange(m_filling, true);
    txtHours->setText(b.hours);
    txtMinutes->setText(b.minutes);
    m_filling = filling;
    m_seconds = TestTimeLimit::shownSeconds(m_test->TimeLimit);
    chkPauseTime->setChecked(m_test->PauseTimeBetweenSections);
    (m_timed ? optTimeLimit : optNoLimit)->setChecked(true);
    setTimed(m_timed);
}

// Only enables or disables the inputs. The hours, the minutes and m_seconds keep their values, so
// going to "No Time Limit" and back loses nothing, and SaveDataFields stores the seconds along
// with IsTimed as false.
void frmTestProperties::setTimed(bool timed)
{
    m_timed = timed;
    txtHours->setEnabled(timed);
    txtMinutes->setEnabled(timed);
    chkPauseTime->setEnabled(timed);
}

void frmTestProperties::hoursOrMinutesChanged(QLineEdit* box)
{
    if (m_filling)
        return;
    // Works from the box that changed, both texts and the seconds held so far. When the text has
    // to be corrected, m_seconds is left alone here: setting the corrected text emits textChanged,
    // which enters this method again and stores the result.
    const TestTimeLimit::Change c = TestTimeLimit::boxChanged(box->text(), txtHours->text(), txtMinutes->text(), m_seconds);
    if (c.fixed) {
        box->setText(c.fixedText);   // its own change computes the seconds
        return;
    }
    m_seconds = c.seconds;
    m_enableApply();
}

// ---- the agreement ---------------------------------------------------------------------------------

void frmTestProperties::agreementChosen(int choice)
{
    // The custom text is the editor's only while the custom choice is shown.
    if (m_loaded && m_agreement == 2 && choice != 2)
        takeAgreementText();
    // Must come after the call above, since takeAgreementText does nothing unless m_agreement is
    // still 2. Going from 2 to 1 and back to 2 saves the custom text in the clone, shows the
    // default, then shows the saved text again.
    m_agreement = choice;
    if (choice == 0)
        ucDisclaimer->SetTextRTF(QString());
    else if (choice == 1)
        ucDisclaimer->SetTextRTF(m_institutionAgreement);
    else
        ucDisclaimer->SetTextRTF(m_test->DisclaimerText);
    // The baseline for takeAgreementText, read back from the editor so that a mere difference in
    // formatting does not count as an edit.
    m_agreementShown = ucDisclaimer->GetTextRTF();
    ucDisclaimer->SetEnabled(choice == 2);
}

void frmTestProperties::takeAgreementText()
{
    // Under the other two choices the editor holds no text or the default agreement, and taking
    // that would overwrite the custom text. Called when the editor loses the focus, when the
    // custom choice is left and at the start of applyChanges.
    if (m_agreement != 2)
        return;
    // Unchanged text keeps its stored form.
    const QString text = ucDisclaimer->GetTextRTF();
    if (text != m_agreementShown)
        m_test->DisclaimerText = text;
}

// ---- events -----------------------------------------------------------------------------------------

bool frmTestProperties::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtName && event->type() == QEvent::FocusIn) {
        m_rememberedName = txtName->text();
    } else if (watched == txtName && event->type() == QEvent::FocusOut) {
        // Leaving for Cancel or a detail button does not validate (the focus has moved already).
        QWidget* next = QApplication::focusWidget();
        // The name is checked only when the focus goes to another widget of this same window. A
        // null next widget means the focus left the application, and a message box at that point
        // would get in the way.
        bool validate = isVisible() && next != cmdCancel && next && next->window() == this;
        for (const auto& b : m_detailButtons)
            validate = validate && b.first != next;
        if (validate)
            nameIsEmpty();
    } else if (watched == txtMinutes && event->type() == QEvent::FocusOut) {
        // Leaving the minutes box may replace its text, judged together with the hours. The
        // setText emits textChanged, so m_seconds follows the corrected minutes without further
        // work here.
        const QString m = TestTimeLimit::minutesOnLeave(txtHours->text(), txtMinutes->text());
        if (m != txtMinutes->text())
            txtMinutes->setText(m);
    } else if (event->type() == QEvent::FocusOut && watched == ucDisclaimer->GetRTFControl()) {
        takeAgreementText();
    }
    // The filter only watches: events go on to the base class, so the fields still handle their
    // own focus changes.
    return QDialog::eventFilter(watched, event);
}

void frmTestProperties::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        modHHSubclass::ShowHelpTopic(QString::number(m_helpContext));
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmTestProperties::tabChanged(int index)
{
    // One topic for each of the first four tabs; index 1, Schedule, gives 1930. The Notes tab has
    // no entry, so F1 there opens the topic of the tab shown before it.
    static const int topics[] = {2470, 1930, 1940, 1950};
    if (index >= 0 && index < 4)
        m_helpContext = topics[index];
    setProperty("HelpContextID", m_helpContext);
}

void frmTestProperties::m_enableApply()
{
    // A method despite its prefix, connected directly to many change signals. The two flags keep
    // changes made while filling from counting as edits.
    if (m_loaded && !m_filling && !cmdApply->isEnabled())
        cmdApply->setEnabled(true);
}

// Returns true when there is no name, after telling the user and moving to the name box on the
// first tab. The caller only has to stop.
bool frmTestProperties::nameIsEmpty()
{
    if (!txtName->text().isEmpty())
        return false;
    platform::MsgBox(QStringLiteral("You must type a name for this ") + getTypeString() + u'.', vb::vbOKOnly, QString(), this);
    SSTab1->setCurrentIndex(0);
    txtName->setFocus();
    return true;
}

bool frmTestProperties::TestAlreadyExists(const QString& name)
{
    // Looks for the same name among the other tests of the current class; leaving out the test's
    // own id lets it keep its name. The name is escaped because it goes into the SQL text. The
    // message is shown here, so a caller must not add another.
    CDAC_ADO& db = mainDb().Database();
    RecordsetPtr rs = db.RunSQLReturnRS(
        QStringLiteral("SELECT tst_name FROM tests, tests_classes WHERE tests.tst_id = tests_classes.tst_id AND "
                       "tests_classes.cl_id = %1 and tests.tst_id <> %2 and tst_name = '%3'")
            .arg(CurrentClass().ID)
            .arg(m_test->ID)
            .arg(db.EscapeSQL(name)));
    const bool found = !rs->Eof();
    rs->Close();
    if (found)
        platform::MsgBox(QStringLiteral("A ") + getTypeString() +
                             QStringLiteral(" with that name already exists. Please choose a different name."),
                         vb::vbInformation, QString(), this);
    return found;
}

// ---- applying ---------------------------------------------------------------------------------------

bool frmTestProperties::applyChanges()
{
    // Enter or a shortcut can start this while the focus is still in the agreement editor, so its
    // text is fetched here as well. The method returns true only when everything was checked and
    // stored; after false the dialog stays open.
    takeAgreementText();
    if (!m_standalone && m_editor)
        m_editor->setSave(true);
    platform::Hourglass busy;
    VLTest& t = *m_test;
    // Compares the box as it stands on the Security tab with the retake fields of the clone, which
    // a detail page may have changed since. Either side can cause the conflict, so it is checked
    // at each apply.
    if (chkAnswerOnce->isChecked() && t.RetakeOptions != 0 && t.RetakeBeginning == 0) {
        platform::MsgBox(QStringLiteral("You can't simultaneously allow retakes with \"Show old answers\" and restrict the Rizode "
                                        "Options to \"Accept Only First Answer\".") +
                             QStringLiteral("\r\n\r\n") + QStringLiteral("Please resolve this conflict."),
                         vb::vbOKOnly, QString(), this);
        return false;
    }
    // An unchanged name skips the query. Without a current class, that is with an id of 0 or less,
    // there is no group of tests in which the name could clash.
    if (txtName->text() != t.Name) {
        if (CurrentClass().ID > 0 && TestAlreadyExists(txtName->text())) {
            SSTab1->setCurrentIndex(0);
            txtName->setFocus();
            txtName->setText(m_rememberedName);
            txtName->selectAll();
            return false;
        }
    }
    // Built from the pickers into locals and checked before being written, so a wrong order of
    // dates leaves the clone's period untouched.
    const QDateTime from = TestTimeLimit::compose(dtpFromDate->date(), dtpFromTime->time());
    const QDateTime to = TestTimeLimit::compose(dtpToDate->date(), dtpToTime->time());
    if (!TestTimeLimit::toAfterFrom(from, to)) {
        platform::MsgBox(QStringLiteral("The 'To:' date must be greater than the 'From:' date"), vb::vbExclamation, QString(), this);
        SSTab1->setCurrentIndex(1);
        return false;
    }
    // The checks are passed: the name goes on the test (the window follows once stored).
    const bool renamed = txtName->text() != t.Name;
    // Set only after renamed was worked out, since that comparison needs the old name.
    t.Name = txtName->text();
    if (!m_standalone && m_editor) {
        // The wanted total may differ from the sum of the questions, so the editor is asked to
        // adjust the question values. It returns the total it reached: with a sum of 80 and 100
        // wanted, a result of 95 brings the message, and 95 becomes the test's total, so the total
        // agrees with the questions.
        const float computed = m_editor->computeTestTotal();
        if (t.TotalScore != computed) {
            const float reached = m_editor->adjustQuestionValueToTotal(computed, t.TotalScore);
            if (reached != t.TotalScore) {
                platform::MsgBox(QStringLiteral("Questions with individually scored answers could not be updated.  The test total "
                                                "has been updated to reflect this."),
                                 vb::vbInformation, QString(), this);
                t.TotalScore = reached;
            }
        }
    }
    t.ActiveFrom = from;
    t.ActiveTo = to;
    try {
        // If storing fails the error is shown and false is returned before Apply is disabled, so
        // the entries stay on screen and can be applied again.
        SaveDataFields();
    } catch (const vb::VLError& e) {
        modErrors::ShowAppError(e);
        return false;
    } catch (const std::exception& e) {
        modErrors::ShowAppError(e);
        return false;
    }
    if (!m_standalone && m_editor) {
        // Storing has replaced m_test with a fresh clone, so the reference t no longer points to a
        // live object. From here on the values must be read from CurrentTest(), which now holds
        // what was applied.
        EditorSeams& seams = m_editor->seams();
        if (renamed) {
            // The flag belongs to the editor window and may be null. It is set only for a new
            // name, and nothing here ever clears it.
            if (m_refreshTree)
                *m_refreshTree = true;
            seams.setCaption(QStringLiteral("Test: ") + CurrentTest().Name);
        }
        seams.setToolCaption(QStringLiteral("activationDates"), QStringLiteral("From ") + vb::Format(CurrentTest().ActiveFrom) +
                                                                     QStringLiteral(" to ") + vb::Format(CurrentTest().ActiveTo));
        seams.setToolChecked(QStringLiteral("activeTest"), chkActive->isChecked());
        seams.layoutBars();
    }
    m_rememberedName = txtName->text();
    cmdApply->setEnabled(false);
    return true;
}

void frmTestProperties::SaveDataFields()
{
    // Copies the controls into the clone and then stores it. Name, total score and dates are
    // already there, set by applyChanges after its checks. t must not be used after
    // storeAndPutInPlace, which replaces the object it refers to.
    VLTest& t = *m_test;
    t.Description = txtDescription->toPlainText();
    // DisclaimerText holds the custom text, taken from the editor under the custom choice only.
    t.UseDisclaimer = m_agreement;
    t.DualLogin = chkDualLogin->isChecked();
    t.ForwardOnly = chkForwardOnly->isChecked();
    t.AnswerOnce = chkAnswerOnce->isChecked();
    t.SecureTesting = chkSecureTesting->isChecked();
    t.EnablePS = chkEnablePS->isChecked();
    t.TestingPermitted = chkActive->isChecked();
    // Written only if the text differs from what the editor returned after loading, so merely
    // opening the dialog does not rewrite the notes.
    if (const QString notes = ucNotes->GetTextRTF(); notes != m_notesShown)
        t.Notes = notes;
    t.TimeLimit = m_seconds;
    t.IsTimed = m_timed;
    t.PauseTimeBetweenSections = chkPauseTime->isChecked();
    try {
        // The error is caught by reference and passed on with a bare throw, so applyChanges
        // receives the same object with this method's name added to its source.
        storeAndPutInPlace();
    } catch (vb::VLError& e) {
        e.appendSource(QStringLiteral("+frmTestProperties/SaveDataFields"));
        throw;
    }
}

void frmTestProperties::storeAndPutInPlace()
{
    if (m_standalone) {
        // The stored copy takes the ids the rows get; a failed store leaves the clone as it was.
        std::unique_ptr<VLTest> stored = m_test->Clone();
        VLDatabase& vldb = mainDb();
        // The current test is replaced only after the commit has returned. If storing or
        // committing throws, CurrentTest() and m_test both stay as they were, and the entries in
        // the clone are kept for another try.
        CDAC_ADO::TransactionGuard tx(vldb.Database(), 1);
        stored->CommitToDB(vldb);
        tx.commit();
        CurrentTest() = *stored;
    } else {
        // With an editor no row is written here; the change reaches only the test in memory that
        // the editor works on.
        CurrentTest() = *m_test;
    }
    // Later changes go to a fresh clone, so a Cancel keeps only what was applied.
    m_test = CurrentTest().Clone();
}

void frmTestProperties::okClicked()
{
    // The name comes first, because a missing one has its own message and nothing else should be
    // attempted. The dialog then closes only if applyChanges succeeded, so a refused or failed
    // apply keeps the user's entries open.
    if (nameIsEmpty())
        return;
    if (applyChanges())
        accept();
}

// ---- detail pages -----------------------------------------------------------------------------------

void frmTestProperties::showDetail(int16_t page)
{
    if (!frmTestPropertiesDetail::pageAvailable(page))
        return;
    // The detail window gets the clone itself, so its changes last only if this dialog applies
    // them. It also gets the Forward Only box and a callback to enable Apply, both set before the
    // page is prepared. If preparing fails, nothing is shown. The unique_ptr deletes the window on
    // return, ahead of its Qt parent.
    auto detail = std::make_unique<frmTestPropertiesDetail>(this);
    detail->setTypeWord(getTypeString());
    detail->setForwardOnly(chkForwardOnly);
    detail->setEnableApply([this] { m_enableApply(); });
    if (!detail->Prepare_Form(page, m_test.get(), m_standalone))
        return;
    modalShow()(*detail);
}

// ---- registration -----------------------------------------------------------------------------------

void frmTestProperties::registerWindows()
{
    frmTestPropertiesDetail::registerPages();
    // Installs the function by which other windows open this dialog. The dialog lives on the stack
    // and exec blocks until it is closed; the result is not passed on, because applying has
    // already put the changes in place.
    WindowMakers::dialogs().testProperties = [](QWidget* owner, int32_t testId, int16_t tab, bool standalone) {
        frmTestProperties dlg(owner);
        dlg.setStandaloneMode(standalone);
        if (!standalone) {
            // The owner may be some other window, in which case the current editor window is used.
            // If there is none either, the dialog still opens, on the current test and without
            // updating an editor.
            frmVL* editor = qobject_cast<frmVL*>(owner);
            if (!editor)
                editor = frmVL::current();
            if (editor && editor->VTSVL_VL1)
                dlg.setEditor(&editor->VTSVL_VL1->model(), &editor->bRefreshTree);
        }
        dlg.loadData(testId, tab);
        dlg.exec();
    };
    // Opens the first tab in standalone mode. It goes through the dialogs() entry when called, not
    // through a copy made now, so a handler installed there later is used here too.
    VTSVL_TQUICKP::windows().testProperties = [](int32_t testId, QWidget* owner) {
        WindowMakers::dialogs().testProperties(owner, testId, 0, true);
    };
}
