/*
 * Runs the editing of one section on a clone held in m_section. The opener installed by
 * registerWindows builds the dialog, sets onApplied, calls loadData and shows it; until loadData
 * succeeds, OK, Apply and the detail buttons return at once. The field checks are shared by
 * eventFilter, for a box that loses the focus, and by the OK and Apply handlers, which then call
 * applyChanges. m_loaded separates the signals raised while the boxes are filled from later edits,
 * so filling neither enables Apply nor marks the time as edited.
 */
#include "MainMenu/ui/frmSectionProperties.h"

#include "MainMenu/EditorState.h"
#include "MainMenu/TestTimeLimit.h"
#include "MainMenu/VTSVL_VLModel.h"
#include "MainMenu/ui/FixedDialog.h"
#include "MainMenu/ui/VTSVL_VL.h"
#include "MainMenu/ui/WindowMakers.h"
#include "MainMenu/ui/frmSectionPropertiesDetail.h"
#include "MainMenu/ui/frmVL.h"
#include "common/HTMLHelp.h"
#include "common/VLSection.h"
#include "platform/Prompt.h"
#include "platform/VB.h"
#include "platform/ui/Tabs.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <exception>

namespace {

constexpr int kHelpGeneral = 2470;

QLabel* label(QWidget* parent, const QString& text, QRect at, bool bold = false)
{
    auto* l = new QLabel(text, parent);
    l->setGeometry(at);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

QLineEdit* box(QWidget* parent, const char* name, QRect at, int maxLength, bool right)
{
    auto* b = new QLineEdit(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(at);
    b->setMaxLength(maxLength);
    if (right)
        b->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return b;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption, QRect at)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(at);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
    // the one with the focus instead of the default button, OK.
    b->setAutoDefault(false);
    return b;
}

void redText(QLabel* l)
{
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Qt::red);
    l->setPalette(p);
    l->setWordWrap(true);
}

// A number typed into one of the boxes.
bool typedNumber(const QString& text, double* value) { return vb::ParseTypedScore(text, value); }
// Text that does not parse counts as 0, so the result alone cannot tell "0" from bad input; the
// validate methods make that distinction first.
double typedValue(const QString& text)
{
    double v = 0;
    return typedNumber(text, &v) ? v : 0;
}

// A step of filling the dialog that fails is skipped; the next one runs.
template <class F> void step(F&& f)
{
    // Whatever a step had set before it threw stays set; there is no rollback. Exceptions not
    // derived from std::exception still get out.
    try {
        f();
    } catch (const std::exception&) {}
}

} // namespace

frmSectionProperties::frmSectionProperties(VTSVL_VLModel& editor, QWidget* owner)
    : QDialog(owner, kFixedDialogFlags),
      m_editor(editor)
{
    setObjectName(QStringLiteral("frmSectionProperties"));
    setWindowTitle(QStringLiteral("Section Properties"));
    setModal(true);
    build();
}

frmSectionProperties::~frmSectionProperties() = default;

std::function<bool(frmSectionPropertiesDetail&)>& frmSectionProperties::showDetail()
{
    // The static lives for the whole run and is returned by reference, so assigning to it changes
    // how openDetail shows pages in every later dialog.
    static std::function<bool(frmSectionPropertiesDetail&)> show = [](frmSectionPropertiesDetail& d) {
        return d.exec() == QDialog::Accepted;
    };
    return show;
}

void frmSectionProperties::build()
{
    SSTab1 = new platform::ui::SSTab(this, QStringLiteral("SSTab1"));
    SSTab1->setTabs(1);
    SSTab1->setTabCaption(0, QStringLiteral("General"));
    SSTab1->setGeometry(8, 8, 500, 476);
    QWidget* p = SSTab1->page(0);

    label(p, QStringLiteral("Section Name"), QRect(12, 14, 130, 20));
    txtName = box(p, "txtName", QRect(150, 12, 330, 22), 50, false);
    QFont bold = txtName->font();
    bold.setBold(true);
    txtName->setFont(bold);
    label(p, QStringLiteral("Total Section Points"), QRect(12, 44, 136, 20));
    txtTotal = box(p, "txtTotal", QRect(150, 42, 70, 22), 6, true);
    label(p, QStringLiteral("Pass/Fail %"), QRect(250, 44, 80, 20));
    txtPassFail = box(p, "txtPassFail", QRect(334, 42, 60, 22), 6, true);
    label(p, QStringLiteral("%"), QRect(398, 44, 20, 20));

    label(p, QStringLiteral("Messages"), QRect(12, 78, 200, 20), true);
    label(p, QStringLiteral("Introductory message"), QRect(28, 102, 290, 20));
    cmdIntroMessage = button(p, "cmdIntroMessage", QStringLiteral("Message..."), QRect(350, 99, 110, 26));
    label(p, QStringLiteral("Post-section performance message"), QRect(28, 132, 290, 20));
    cmdPostMessage = button(p, "cmdPostMessage", QStringLiteral("Message..."), QRect(350, 129, 110, 26));
    label(p, QStringLiteral("Exit"), QRect(12, 166, 200, 20), true);
    label(p, QStringLiteral("Define exit based on performance"), QRect(28, 190, 290, 20));
    cmdExitSettings = button(p, "cmdExitSettings", QStringLiteral("Settings..."), QRect(350, 187, 110, 26));
    label(p, QStringLiteral("Randomization"), QRect(12, 224, 200, 20), true);
    label(p, QStringLiteral("Randomization options/settings"), QRect(28, 248, 290, 20));
    cmdRandomSettings = button(p, "cmdRandomSettings", QStringLiteral("Settings..."), QRect(350, 245, 110, 26));

    label(p, QStringLiteral("Time Limit"), QRect(12, 282, 200, 20), true);
    optNoTimeLimit = new QRadioButton(QStringLiteral("No Time Limit"), p);
    optNoTimeLimit->setObjectName(QStringLiteral("optNoTimeLimit"));
    optNoTimeLimit->setGeometry(28, 304, 200, 22);
    optNoTimeLimit->setChecked(true);
    optSetTimeLimit = new QRadioButton(QStringLiteral("Set Time Limit:"), p);
    optSetTimeLimit->setObjectName(QStringLiteral("optSetTimeLimit"));
    optSetTimeLimit->setGeometry(28, 330, 124, 22);
    txtHours = box(p, "txtHours", QRect(156, 330, 34, 22), 2, true);
    // The starting texts of both boxes are set before the signals are connected below, so they do
    // not pass through timeBoxChanged and m_seconds keeps its initial value.
    txtHours->setText(QStringLiteral("1"));
    lblHours = label(p, QStringLiteral("h."), QRect(194, 332, 20, 20));
    txtMinutes = box(p, "txtMinutes", QRect(218, 330, 34, 22), 2, true);
    txtMinutes->setText(QStringLiteral("30"));
    lblMinutes = label(p, QStringLiteral("min."), QRect(256, 332, 40, 20));
    lblTestTimed =
        label(p, QStringLiteral("Since this test is already timed, the individual sections cannot be timed."),
              QRect(28, 304, 440, 44));
    lblTestTimed->setObjectName(QStringLiteral("lblTestTimed"));
    redText(lblTestTimed);
    lblTestTimed->hide();
    // showTimeControls swaps this group for lblTestTimed, which lies over the same area. The
    // member array has exactly six places, so another control here needs a larger array in the
    // header.
    QWidget* timeControls[] = {optNoTimeLimit, optSetTimeLimit, txtHours, lblHours, txtMinutes, lblMinutes};
    std::copy(std::begin(timeControls), std::end(timeControls), m_timeControls);

    label(p, QStringLiteral("Looping"), QRect(12, 364, 200, 20), true);
    chkLoop = new QCheckBox(QStringLiteral("Enable looping through skipped questions"), p);
    chkLoop->setObjectName(QStringLiteral("chkLoop"));
    chkLoop->setGeometry(28, 388, 440, 22);
    QLabel* note = label(
        p,
        QStringLiteral("Note: The total test score may vary if you are using question and/or answer weighting AND "
                       "have selected a randomization option"),
        QRect(12, 414, 470, 34));
    note->setObjectName(QStringLiteral("lblNote"));
    redText(note);

    cmdOK = button(this, "cmdOK", QStringLiteral("OK"), QRect(244, 492, 84, 26));
    cmdOK->setDefault(true);
    cmdCancel = button(this, "cmdCancel", QStringLiteral("Cancel"), QRect(334, 492, 84, 26));
    cmdApply = button(this, "cmdApply", QStringLiteral("Apply"), QRect(424, 492, 84, 26));
    cmdApply->setEnabled(false);
    setFixedSize(516, 528);

    connect(cmdOK, &QPushButton::clicked, this, &frmSectionProperties::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdApply, &QPushButton::clicked, this, &frmSectionProperties::cmdApply_Click);
    // The numbers are the pages of frmSectionPropertiesDetail::frame: 1 introduction, 2
    // randomization, 3 exit rules, 4 score message. The two must be kept in step.
    connect(cmdIntroMessage, &QPushButton::clicked, this, [this] { openDetail(1); });
    connect(cmdRandomSettings, &QPushButton::clicked, this, [this] { openDetail(2); });
    connect(cmdExitSettings, &QPushButton::clicked, this, [this] { openDetail(3); });
    connect(cmdPostMessage, &QPushButton::clicked, this, [this] { openDetail(4); });
    cmdPostMessage->setEnabled(frmSectionPropertiesDetail::pageAvailable(4));
    for (QLineEdit* b : {txtName, txtTotal, txtPassFail})
        connect(b, &QLineEdit::textChanged, this, &frmSectionProperties::m_enableApply);
    for (QLineEdit* b : {txtHours, txtMinutes}) {
        // The lambda passes on which box changed, because timeBoxChanged may have to correct the
        // text of that box and not of the other.
        connect(b, &QLineEdit::textChanged, this, [this, b] { timeBoxChanged(b); });
        connect(b, &QLineEdit::textChanged, this, &frmSectionProperties::m_enableApply);
    }
    for (QRadioButton* o : {optNoTimeLimit, optSetTimeLimit})
        connect(o, &QRadioButton::toggled, this, [this](bool on) {
            // Switching the option raises toggled twice, once for the button going off and once
            // for the one going on; the test lets a switch be handled once.
            if (on) {
                timeOptionChosen();
                m_enableApply();
            }
        });
    connect(chkLoop, &QCheckBox::toggled, this, &frmSectionProperties::m_enableApply);
    connect(SSTab1, &platform::ui::SSTab::Click, this, [this] {
        if (SSTab1->Tab() == 0)
            m_helpContextID = kHelpGeneral;
    });
    // The first three boxes are watched for their field checks, txtMinutes for tidying its text on
    // leaving. eventFilter casts the watched object to QLineEdit, so nothing but line edits may be
    // added here.
    for (QLineEdit* b : {txtName, txtTotal, txtPassFail, txtMinutes})
        b->installEventFilter(this);
}

void frmSectionProperties::loadData(int16_t sectionNumber, int16_t tab)
{
    m_loaded = false;
    m_sectionNumber = sectionNumber;
    const SectionList& list = CurrentSections();
    // Sections count from 1, so index 0 is refused. A refusal leaves m_loaded false, which keeps
    // Apply disabled, and in a new dialog m_section stays null.
    if (sectionNumber < 1 || sectionNumber >= list.size() || !list[sectionNumber])
        return;
    m_section = std::shared_ptr<VLSection>(list[sectionNumber]->Clone());
    // The requested tab is clamped to the existing ones: with the single tab made in build, a
    // request for tab 3 shows tab 0.
    SSTab1->setTab(qBound(0, int(tab), SSTab1->Tabs() - 1));
    m_helpContextID = kHelpGeneral;
    const float computed = m_editor.computeTestTotal(true);
    const VLSection& s = *m_section;
    step([&] { txtName->setText(s.Name); });
    step([&] { txtPassFail->setText(vb::CStr(s.PassFailPercent)); });
    step([&] { txtTotal->setText(vb::CStr(s.total)); });
    step([&] { chkLoop->setChecked(s.IsLoopSkipped); });
    // The percentage can be edited only when the test's PassedWhen is "1". In the other cases the
    // box still shows the stored value, and validatePassFail lets it through.
    step([&] { txtPassFail->setEnabled(CurrentTest().PassedWhen == QLatin1String("1")); });
    step([&] {
        m_timed = s.IsTimed;
        const TestTimeLimit::Boxes boxes = TestTimeLimit::boxesFor(s.TimeLimit);
        txtHours->setText(boxes.hours);
        txtMinutes->setText(boxes.minutes);
        // This must follow the two setText calls: a changed text runs timeBoxChanged, which
        // overwrites m_seconds with the value worked out from the boxes.
        m_seconds = TestTimeLimit::shownSeconds(s.TimeLimit);   // the boxes give whole minutes; the limit stays as stored
        (m_timed ? optSetTimeLimit : optNoTimeLimit)->setChecked(true);
        // Called directly because optNoTimeLimit starts out checked: for an untimed section
        // setChecked changes nothing, toggled is not raised, and the time boxes would stay
        // enabled.
        timeOptionChosen();
        // Filling the boxes did not set this flag, since m_loaded is false; the reset clears an
        // edit left from an earlier load.
        m_timeEdited = false;
    });
    step([&] { showTimeControls(!CurrentTest().IsTimed); });
    step([&] {
        // The total computed from the questions wins over the stored one when they differ. The
        // parsed double is narrowed to float first, because 0.1 as a double is not equal to 0.1 as
        // a float, and equal totals would look different.
        double shown = 0;
        if (!typedNumber(txtTotal->text(), &shown) || float(shown) != computed)
            txtTotal->setText(vb::CStrSingle(computed));
    });
    cmdApply->setEnabled(false);
    // Set last, so that from here on a change in any of the connected fields enables Apply.
    m_loaded = true;
}

void frmSectionProperties::showTimeControls(bool shown)
{
    for (QWidget* w : m_timeControls)
        w->setVisible(shown);
    lblTestTimed->setVisible(!shown);
}

void frmSectionProperties::m_enableApply()
{
    if (m_loaded)
        cmdApply->setEnabled(true);
}

void frmSectionProperties::timeOptionChosen()
{
    // Choosing no limit only disables the boxes. Their text and m_seconds are kept, so switching
    // back brings up the same limit.
    m_timed = optSetTimeLimit->isChecked();
    txtHours->setEnabled(m_timed);
    txtMinutes->setEnabled(m_timed);
}

void frmSectionProperties::timeBoxChanged(QLineEdit* changed)
{
    const TestTimeLimit::Change c = TestTimeLimit::boxChanged(changed->text(), txtHours->text(), txtMinutes->text(), m_seconds);
    if (c.fixed) {
        // setText raises textChanged before it returns, so a nested call has already stored the
        // seconds for the corrected text. Going on after it would overwrite them with the result
        // for the rejected text.
        changed->setText(c.fixedText);   // raises the change again
        return;
    }
    m_seconds = c.seconds;
    // applyChanges relies on this flag to tell whether an untimed section's stored limit has to be
    // rewritten, so changes made by loadData must not set it.
    if (m_loaded)
        m_timeEdited = true;
}

bool frmSectionProperties::validateName()
{
    // Trimming serves the test only: a name of blanks is refused, but applyChanges stores an
    // accepted name as typed, outer spaces included.
    if (!txtName->text().trimmed().isEmpty())
        return true;
    platform::MsgBox(QStringLiteral("You must type a name for this section."), vb::vbOKOnly, QString(), this);
    return false;
}

bool frmSectionProperties::validateTotal()
{
    // An empty box means 0 and passes. Text that is no number, or a negative one, is also replaced
    // by 0 but fails: "-5" becomes "0" and keeps the focus, and the next check then passes with 0.
    if (txtTotal->text().isEmpty()) {
        txtTotal->setText(QStringLiteral("0"));
        return true;
    }
    // A negative total would rescale every question to negative points.
    double v = 0;
    if (typedNumber(txtTotal->text(), &v) && v >= 0)
        return true;
    txtTotal->setText(QStringLiteral("0"));
    return false;
}

bool frmSectionProperties::validatePassFail()
{
    // A disabled box cannot be corrected, so it is not checked.
    if (!txtPassFail->isEnabled())
        return true;
    if (txtPassFail->text().isEmpty()) {
        txtPassFail->setText(QStringLiteral("0"));
        return true;
    }
    double v = 0;
    if (!typedNumber(txtPassFail->text(), &v)) {
        txtPassFail->setText(QStringLiteral("0"));
        return false;
    }
    // Both ends are allowed: 0 and 100 pass, 100.5 does not. The box is reset to 0 before the
    // message appears, so after the refusal it already holds a valid value.
    if (v < 0 || v > 100) {
        txtPassFail->setText(QStringLiteral("0"));
        platform::MsgBox(QStringLiteral("The Pass/Fail percentage must be in the range 0-100."), vb::vbExclamation,
                         QString(), this);
        return false;
    }
    return true;
}

bool frmSectionProperties::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Qt changes the focus widget before it sends FocusOut, so this is the widget that
        // receives the focus, or null if no widget of the application does. The isVisible test
        // below keeps the checks from running while the dialog is being hidden.
        QWidget* to = QApplication::focusWidget();
        // Cancel and the detail buttons run no field checks, nor does a box that loses
        // the focus to another window (a message box among them); OK and Apply run
        // them when clicked, so their message shows once.
        const bool checked = reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && to != cmdCancel
            && to != cmdIntroMessage && to != cmdPostMessage && to != cmdExitSettings && to != cmdRandomSettings
            && to != cmdOK && to != cmdApply && isVisible();
        auto* b = static_cast<QLineEdit*>(watched);
        bool ok = true;
        if (checked) {
            if (watched == txtName)
                ok = validateName();
            else if (watched == txtTotal)
                ok = validateTotal();
            else if (watched == txtPassFail)
                ok = validatePassFail();
        }
        // This lies outside the checked branch, so the minutes are tidied wherever the focus goes,
        // OK and Cancel included. If the text changes, timeBoxChanged runs and m_seconds follows
        // it.
        if (watched == txtMinutes)
            txtMinutes->setText(TestTimeLimit::minutesOnLeave(txtHours->text(), txtMinutes->text()));
        // The focus change is still under way inside this event, so taking the focus back is
        // queued until it has finished. Passing b as the context drops the call if the box is
        // destroyed first.
        if (!ok)
            QMetaObject::invokeMethod(
                b, [b] { b->setFocus(Qt::OtherFocusReason); }, Qt::QueuedConnection);
    }
    return QDialog::eventFilter(watched, event);
}

void frmSectionProperties::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        // A help topic that fails to open is ignored, and F1 counts as handled either way; it is
        // not passed on to QDialog.
        try {
            modHHSubclass::ShowHelpTopic(QString::number(m_helpContextID));
        } catch (const std::exception&) {}
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmSectionProperties::cmdOK_Click()
{
    if (!m_section)
        return;
    // Each check is paired with the box that gets the focus when it fails. The loop stops at the
    // first failure, so at most one message appears and nothing is applied unless all three pass.
    const std::pair<bool (frmSectionProperties::*)(), QLineEdit*> checks[] = {
        {&frmSectionProperties::validateName, txtName},
        {&frmSectionProperties::validateTotal, txtTotal},
        {&frmSectionProperties::validatePassFail, txtPassFail},
    };
    for (const auto& [check, b] : checks)
        if (!(this->*check)()) {
            b->setFocus(Qt::OtherFocusReason);
            return;
        }
    applyChanges();
    accept();
}

void frmSectionProperties::cmdApply_Click()
{
    if (!m_section)
        return;
    // These are the same checks in the same order as in cmdOK_Click, but the dialog stays open
    // after applying. Apply can be used repeatedly, since applyChanges leaves a new clone in
    // m_section.
    if (!validateName()) {
        txtName->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!validateTotal()) {
        txtTotal->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!validatePassFail()) {
        txtPassFail->setFocus(Qt::OtherFocusReason);
        return;
    }
    applyChanges();
}

void frmSectionProperties::applyChanges()
{
    m_editor.setSave(true);
    platform::Hourglass busy;
    const int current = EditorPosition().currentSection;
    const float computed = m_editor.computeSectionTotal(current);
    const float wanted = float(typedValue(txtTotal->text()));
    // The questions are rescaled before the section is written, because the adjustment may reach a
    // different total. With 10 computed and 20 wanted, a result of 15 shows the message and puts
    // 15 in the box.
    if (wanted != computed) {
        const float reached = m_editor.adjustQuestionValueToTotalSection(computed, wanted);
        if (reached != wanted) {
            platform::MsgBox(
                QStringLiteral("Questions with individually scored answers could not be updated.  The section "
                               "total has been updated to reflect this."),
                vb::vbInformation, QString(), this);
            txtTotal->setText(vb::CStrSingle(reached));
        }
    }
    VLSection& s = *m_section;
    s.Name = txtName->text();
    // Read from the box again rather than taken from wanted, so that a total corrected above is
    // the one stored.
    s.total = typedValue(txtTotal->text());
    s.PassFailPercent = typedValue(txtPassFail->text());
    // Under a timed test the section's time settings are not shown and stay as they are;
    // an untimed section keeps its stored limit unless the boxes changed it.
    if (!CurrentTest().IsTimed) {
        if (m_timed || m_timeEdited)
            s.TimeLimit = m_seconds;
        s.IsTimed = m_timed;
    }
    s.IsLoopSkipped = chkLoop->isChecked();
    // This has to come before m_section is pointed at a new clone: the share the list takes here
    // keeps the edited object alive afterwards.
    CurrentSections()[m_sectionNumber] = m_section;
    m_editor.RenameCurrentSection(s.Name);
    // Changes after this apply are made on a clone again, so Cancel still drops them.
    m_section = std::shared_ptr<VLSection>(s.Clone());
    // Correcting txtTotal above raises textChanged and enables Apply again, so it is disabled only
    // after the boxes have been written.
    cmdApply->setEnabled(false);
    // The callback is optional, and calling an empty std::function throws.
    if (onApplied)
        onApplied();
}

void frmSectionProperties::openDetail(int16_t page)
{
    if (!m_section || !frmSectionPropertiesDetail::pageAvailable(page))
        return;
    // The detail dialog writes accepted values straight into the clone. They reach CurrentSections
    // with the next OK or Apply here, and Apply is enabled for that reason; a cancelled page
    // leaves it as it was.
    frmSectionPropertiesDetail detail(m_editor, this);
    detail.Prepare_Form(page, *m_section);
    if (showDetail()(detail))
        m_enableApply();
}

void frmSectionProperties::registerWindows()
{
    WindowMakers::dialogs().sectionProperties = [](QWidget* owner, int32_t sectionNumber, int16_t tab) {
        // The owner is used when it is itself an editor window; otherwise the current editor
        // window stands in, and without one the command does nothing.
        frmVL* window = qobject_cast<frmVL*>(owner);
        if (!window)
            window = frmVL::current();
        // The upper bound protects the cast to int16_t below: 40000 would otherwise become -25536.
        if (!window || !window->VTSVL_VL1 || sectionNumber < 1 || sectionNumber > 32767)
            return;
        VTSVL_VL* control = window->VTSVL_VL1;
        // The dialog is a local object, so modalShow must not return before the user is done with
        // it. onApplied and loadData have to come before it is shown.
        frmSectionProperties dialog(control->model(), owner ? owner : window);
        dialog.onApplied = [control] { control->syncView(); };
        dialog.loadData(int16_t(sectionNumber), tab);
        frmVL::modalShow()(dialog);
        // The view is synchronized once more after closing, whichever button ended the dialog.
        control->syncView();
    };
}
