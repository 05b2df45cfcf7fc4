/*
 * Walks the user through five pages, gathers a test's name, class, question banks and question
 * counts, and hands them as one plan to WizNewTest::BuildTest. The pages are frames stacked in the
 * same place, and showStep reveals one at a time; Next first runs checkStep, which can refuse to
 * move on and also stores what the page chose. Choices stay in the widgets until the end: the bank
 * list feeds the grid, the grid feeds the total, and finish() reads the grid and the hidden
 * controls back into the plan. The navigation control passed in supplies the class query and the
 * bank tree, and may be null, in which case both lists stay without entries from it. The current
 * test and class are shared with the rest of the program: they are reset when the wizard opens and
 * loaded again only after a successful build.
 */
#include "MainMenu/ui/frmWizNewTest.h"

#include "MainMenu/CSession.h"
#include "MainMenu/EditorState.h"
#include "MainMenu/Module1.h"
#include "MainMenu/WizNewTest.h"
#include "MainMenu/ui/FixedDialog.h"
#include "MainMenu/ui/VTSVL_TREEVIEW.h"
#include "MainMenu/ui/WindowMakers.h"
#include "MainMenu/ui/frmTreeview.h"
#include "common/VLClass.h"
#include "common/VLDatabase.h"
#include "common/VLTaker.h"
#include "common/VLTest.h"
#include "platform/Prompt.h"
#include "platform/VB.h"
#include "platform/VLError.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TreeView.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace platform::ui;

namespace {
const QString kTitle = QStringLiteral("New Test Wizard");

// Sizes are in twips. Text wraps only when the label is taller than the default 255, so a caller
// that needs two lines must pass a larger height, as the 510 and 780 ones do.
QLabel* label(QWidget* parent, const char* name, const QString& text, int left, int top, int width, int height = 255)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setWordWrap(height > 255);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    MoveInTwips(l, left, top, width, height);
    return l;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text, int left, int top, int width = 1335)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    // A QPushButton in a dialog is auto-default unless told otherwise and would take over the
    // Enter key when focused. Turning it off leaves that role to the button the constructor names
    // as default.
    b->setAutoDefault(false);
    MoveInTwips(b, left, top, width, 375);
    return b;
}

// A whole number from a list item, tree key or grid cell; nothing when it is none.
std::optional<int32_t> wholeNumber(const QString& text)
{
    // Surrounding blanks are dropped, so " 12 " gives 12, while an empty text, "1.5" or a number
    // too large for an int gives nothing. Callers can thus tell a missing id from an id of 0.
    bool ok = false;
    const int32_t n = text.trimmed().toInt(&ok);
    return ok ? std::optional<int32_t>(n) : std::nullopt;
}
} // namespace

// Builds all pages at once and then fills them. The session must already have its database, since
// it is dereferenced here without a test. The first showStep comes last because fillClasses also
// asks for the focus and the name field should end up with it.
frmWizNewTest::frmWizNewTest(VTSVL_TREEVIEW* tree, QWidget* parent) : QDialog(parent, kFixedDialogFlags), m_tree(tree)
{
    setObjectName(QStringLiteral("frmWizNewTest"));
    setWindowTitle(kTitle);
    VLDatabase& vldb = *Session().vldb();
    m_classWord = vldb.ClassReferenceSingular();
    const QString classes = vldb.ClassReferencePlural();

    // Step n lives in m_frames[n - 1] but its object name is counted from 1, so step 3 is
    // m_frames[2], named fraStep3. All start hidden and disabled until showStep opens one.
    for (int i = 0; i < 5; ++i) {
        m_frames[i] = new QFrame(this);
        m_frames[i]->setObjectName(QStringLiteral("fraStep%1").arg(i + 1));
        MoveInTwips(m_frames[i], 120, 120, 8460, 4860);
        m_frames[i]->hide();
        m_frames[i]->setEnabled(false);
    }

    // Step 1: name and description.
    QFrame* f = m_frames[0];
    label(f, "lblStep1", QStringLiteral("Please name your test: there is a 40-character limit."), 0, 120, 8400);
    label(f, "lblName", QStringLiteral("Test Name:"), 0, 630, 1400);
    m_name = new QLineEdit(f);
    m_name->setObjectName(QStringLiteral("txtName"));
    m_name->setMaxLength(40);
    MoveInTwips(m_name, 1440, 600, 5400, 315);
    label(f, "lblDescNote", QStringLiteral("You can also include a description, optional."), 0, 1200, 8400);
    label(f, "lblDesc", QStringLiteral("Description:"), 0, 1620, 1400);
    m_description = new QPlainTextEdit(f);
    m_description->setObjectName(QStringLiteral("txtDescription"));
    MoveInTwips(m_description, 1440, 1590, 5400, 1800);
    // The box has no length limit of its own, so longer text is cut here: pasting 300 characters
    // keeps the first 255. setPlainText raises textChanged again, but the nested call finds 255
    // characters and does nothing. The caret is put at the end because replacing the text would
    // send it to the start.
    connect(m_description, &QPlainTextEdit::textChanged, this, [this] {
        const QString t = m_description->toPlainText();
        if (t.size() > 255) {
            m_description->setPlainText(t.left(255));
            m_description->moveCursor(QTextCursor::End);
        }
    });

    // Step 2: the class.
    f = m_frames[1];
    QString step2 = QStringLiteral("Select one of the following options, then click Next to continue:\r\n"
                                   "A) Highlight the [class] you want to save your test in, or...\r\n"
                                   "B) Create and save your test under a New [class].");
    step2.replace(QStringLiteral("[classes]"), classes).replace(QStringLiteral("[class]"), m_classWord);
    label(f, "lblStep2", step2, 0, 0, 8400, 780);
    m_classes = new ListView(f, QStringLiteral("lvClasses"));
    m_classes->Columns().Add(0, QString(), m_classWord, 2000);
    m_classes->Columns().Add(0, QString(), QStringLiteral("Description"), 3700);
    m_classes->Columns().Add(0, QString(), QStringLiteral("ID"), 900);
    m_classes->setFullRowSelect(true);
    MoveInTwips(m_classes, 0, 840, 6900, 3900);
    m_newClass = button(f, "cmdNewClass", QStringLiteral("New ") + m_classWord, 7020, 840, 1440);
    // A double click on a class is the same as Next, so it passes the same checks and cannot skip
    // the test for a name already in use.
    connect(m_classes, &ListView::DblClick, this, &frmWizNewTest::cmdNext_Click);
    connect(m_newClass, &QPushButton::clicked, this, &frmWizNewTest::cmdNewClass_Click);

    // Step 3: the banks.
    f = m_frames[2];
    label(f, "lblStep3",
          QStringLiteral("In the column on the left, select which banks you want to include in your test.  Click Add to "
                         "display your choices in the column on the right."),
          0, 0, 8400, 510);
    label(f, "lblBanks", QStringLiteral("Question Banks"), 0, 570, 3600);
    m_banks = new TreeView(f, QStringLiteral("tvBanks"));
    MoveInTwips(m_banks, 0, 840, 3600, 3900);
    m_images = new ImageList(this, QStringLiteral("ImageList1"));
    AddTreeImages(*m_images, {QStringLiteral("openQB"), QStringLiteral("openFolder"), QStringLiteral("closedFolder")});
    m_banks->setImageList(m_images);
    auto* add = button(f, "cmdAdd", QStringLiteral("Add >"), 3720, 1800, 1020);
    auto* remove = button(f, "cmdRemove", QStringLiteral("< Remove"), 3720, 2340, 1020);
    label(f, "lblSelected", QStringLiteral("Selected Banks"), 4860, 570, 3540);
    m_selected = new ListView(f, QStringLiteral("lvSelected"));
    m_selected->Columns().Add(0, QString(), QStringLiteral("Selected Question Banks"), 3300);
    m_selected->Columns().Add(0, QString(), QString(), 0);
    m_selected->setFullRowSelect(true);
    MoveInTwips(m_selected, 4860, 840, 3540, 3900);
    connect(add, &QPushButton::clicked, this, &frmWizNewTest::cmdAdd_Click);
    connect(remove, &QPushButton::clicked, this, &frmWizNewTest::cmdRemove_Click);
    // Only nodes tagged QBTopic swap their folder picture on opening and closing; the root, tagged
    // Top, keeps its own image.
    connect(m_banks, &TreeView::Expand, this, [](Node* n) {
        if (n->Tag().toString() == u"QBTopic")
            n->setImage(QStringLiteral("openFolder"));
    });
    connect(m_banks, &TreeView::Collapse, this, [](Node* n) {
        if (n->Tag().toString() == u"QBTopic")
            n->setImage(QStringLiteral("closedFolder"));
    });

    // Step 4: how many from each bank.
    f = m_frames[3];
    label(f, "lblStep4a",
          QStringLiteral("The banks you selected are displayed below.  The Questions column displays the number of "
                         "available questions in each bank."),
          0, 0, 8400, 510);
    label(f, "lblStep4b",
          QStringLiteral("Under the Select column, enter the number of questions you want Test Wizard to randomly select "
                         "from each bank."),
          0, 570, 8400, 510);
    m_grid = new FlexGrid(f, QStringLiteral("grdCounts"));
    m_grid->setCols(4);
    m_grid->setRows(2);
    m_grid->setFixedRows(1);
    m_grid->setFixedCols(0);
    // The fourth column has no width: it carries each bank's id out of sight, and finish() reads
    // the id from there, so the column must stay even though nobody sees it.
    const int widths[] = {4200, 1200, 1200, 0};
    const QString headers[] = {QStringLiteral("Question Bank"), QStringLiteral("Questions"), QStringLiteral("Select"), QString()};
    for (int c = 0; c < 4; ++c) {
        m_grid->setColWidth(c, widths[c]);
        m_grid->setTextMatrix(0, c, headers[c]);
    }
    m_grid->setBackColorBkg(vbWindowBackground);
    MoveInTwips(m_grid, 0, 1140, 6960, 3180);
    // One edit box serves the whole Select column: placeEditBox lays it over the cell in use. It
    // must share its parent frame with the grid, because its position is worked out from the
    // grid's own place in that frame.
    m_count = new QLineEdit(f);
    m_count->setObjectName(QStringLiteral("txtCount"));
    m_count->setMaxLength(4);
    m_count->setAlignment(Qt::AlignRight);
    m_count->hide();
    // The filter lets the dialog see the box's arrow keys and its loss of focus, which eventFilter
    // turns into moving between rows and settling the count.
    m_count->installEventFilter(this);
    label(f, "lblTotalCaption", QStringLiteral("Total Number of Questions:"), 3600, 4440, 2640);
    m_total = label(f, "lblTotal", QStringLiteral("0"), 6300, 4440, 660);
    connect(m_grid, &FlexGrid::Click, this, &frmWizNewTest::grdCounts_Click);
    // textEdited reports only the user's typing, not setText. The handlers can therefore rewrite
    // the box without calling themselves again.
    connect(m_count, &QLineEdit::textEdited, this, &frmWizNewTest::txtCount_Change);

    // Step 5: the end.
    f = m_frames[4];
    QLabel* congrats = label(f, "lblCongrats", QStringLiteral("Congratulations!"), 0, 120, 8400, 255);
    QFont big = congrats->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    congrats->setFont(big);
    // The label was made one line high; the bold font at 1.3 times the size gets 400 twips instead
    // of 255.
    MoveInTwips(congrats, 0, 120, 8400, 400);
    label(f, "lblStep5a",
          QStringLiteral("Test Wizard has just created a test consisting of questions that were randomly chosen from the "
                         "question banks you selected."),
          0, 720, 8400, 510);
    label(f, "lblStep5b",
          QStringLiteral("The order in which the questions are presented can be randomized under Test Properties in the "
                         "Test Settings menu."),
          0, 1380, 8400, 510);
    label(f, "lblStep5c", QStringLiteral("For more about question banks, see the help topic \"Test Question Bank\"."), 0, 2040,
          8400, 510);
    label(f, "lblStep5d", QStringLiteral("Click the Finish button to continue."), 0, 2700, 8400);

    // Held, never shown.
    const char* retakeTexts[] = {"No Retakes (Test can only be taken once)", "Unlimited retakes", "Limit number of retakes to:"};
    for (int i = 0; i < 3; ++i) {
        m_retake[i] = new QRadioButton(QString::fromLatin1(retakeTexts[i]), this);
        m_retake[i]->setObjectName(QStringLiteral("optRetake%1").arg(i));
        m_retake[i]->hide();
    }
    m_retake[0]->setChecked(true);
    m_retakeTimes = new QLineEdit(QStringLiteral("1"), this);
    m_retakeTimes->setObjectName(QStringLiteral("txtRetakeTimes"));
    m_retakeTimes->setMaxLength(2);
    m_retakeTimes->hide();
    connect(m_retakeTimes, &QLineEdit::editingFinished, this, [this] {
        if (!vb::IsNumeric(m_retakeTimes->text()))
            m_retakeTimes->setText(QStringLiteral("0"));
    });
    const char* scoreTexts[] = {"No, just remember how many times a test has been taken and the last set of scores",
                                "Yes, remember the score for each retake (including question scores)"};
    for (int i = 0; i < 2; ++i) {
        m_scores[i] = new QRadioButton(QString::fromLatin1(scoreTexts[i]), this);
        m_scores[i]->setObjectName(QStringLiteral("optScores%1").arg(i));
        m_scores[i]->hide();
    }
    m_scores[0]->setChecked(true);
    const QDate today = vb::Today();
    m_startDate = new DTPicker(this, QStringLiteral("dtpStartDate"));
    m_endDate = new DTPicker(this, QStringLiteral("dtpEndDate"));
    m_startTime = new DTPicker(this, QStringLiteral("dtpStartTime"), DTPicker::dtpTime);
    m_endTime = new DTPicker(this, QStringLiteral("dtpEndTime"), DTPicker::dtpTime);
    // Date and time sit in separate pickers, so both halves get the same starting value; finish()
    // joins the date of one with the time of the other.
    m_startDate->setValue(WizNewTest::ActivationFrom(today));
    m_startTime->setValue(WizNewTest::ActivationFrom(today));
    m_endDate->setValue(WizNewTest::ActivationTo(today));
    m_endTime->setValue(WizNewTest::ActivationTo(today));
    for (DTPicker* p : {m_startDate, m_endDate, m_startTime, m_endTime})
        p->hide();

    m_cancel = button(this, "cmdCancel", QStringLiteral("Cancel"), 3870, 5100);
    m_back = button(this, "cmdBack", QStringLiteral("< &Back"), 5430, 5100);
    m_next = button(this, "cmdNext", QStringLiteral("&Next >"), 6990, 5100);
    // Enter acts as Next, also while the caret is in the count box on step 4; checkStep allows for
    // that by settling the box itself.
    m_next->setDefault(true);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_back, &QPushButton::clicked, this, &frmWizNewTest::cmdBack_Click);
    connect(m_next, &QPushButton::clicked, this, &frmWizNewTest::cmdNext_Click);
    setFixedSize(TwipsToPixels(8700), TwipsToPixels(5955));

    m_newClass->setEnabled(CurrentUser().canCreateNewClasses);
    fillClasses(QString());
    CurrentTest().Reset();
    CurrentClass().Reset();
    // The root is given an empty key, which is how cmdAdd_Click knows that it is not a bank and
    // ignores it.
    Node* root = m_banks->Nodes().Add(QVariant(), tvwLast, QString(), QStringLiteral("All Question Banks"),
                                      QStringLiteral("openQB"));
    root->setTag(QStringLiteral("Top"));
    if (m_tree)
        m_tree->addSubjects(*m_banks, root->Index());
    root->setExpanded(true);
    showStep(1);
}

// Stores a function that runs the wizard modally, so the caller waits until it closes. The owner
// need not be the main window: if it is not, the current main window is used to find the
// navigation control, and with neither the wizard runs with a null tree.
void frmWizNewTest::registerWindows()
{
    WindowMakers::dialogs().newTestWizard = [](QWidget* owner) {
        frmTreeview* main = qobject_cast<frmTreeview*>(owner);
        if (!main)
            main = frmTreeview::current();
        frmWizNewTest wizard(main ? main->uctreeview : nullptr, owner);
        wizard.exec();
    };
}

// Takes a step from 1 to 5. On the very first call m_step is still 0, so there is no earlier page
// to close. The new page is shown and enabled before the focus is set, since Qt ignores setFocus
// on a disabled widget.
void frmWizNewTest::showStep(int step)
{
    if (m_step >= 1) {
        m_frames[m_step - 1]->setEnabled(false);
        m_frames[m_step - 1]->hide();
    }
    // The direction must be worked out before m_step is overwritten.
    const bool forward = step > m_step;
    m_step = step;
    QFrame* f = m_frames[step - 1];
    // The grid is refilled only on the way forward. Going back from step 5 keeps the counts typed,
    // while going back to the banks and forward again sets every count to 0, as the banks may have
    // changed.
    if (step == 4 && forward)
        fillGrid();
    f->show();
    f->setEnabled(true);
    m_back->setEnabled(step > 1);
    m_next->setText(step == 5 ? QStringLiteral("&Finish") : QStringLiteral("&Next >"));
    QWidget* focus[] = {m_name, m_classes, m_banks, m_grid, m_next};
    focus[step - 1]->setFocus();
}

void frmWizNewTest::cmdBack_Click()
{
    if (m_step > 1)
        showStep(m_step - 1);
}

// On the last step a failed finish() leaves the dialog open, so the user can go back, change
// something and try again. Only success closes it with an accepted result.
void frmWizNewTest::cmdNext_Click()
{
    if (!checkStep())
        return;
    if (m_step == 5) {
        if (finish())
            accept();
        return;
    }
    showStep(m_step + 1);
}

// Returns true when the current page may be left. It does more than test: step 2 records the
// chosen class and step 4 settles the open count box. Each refusal shows its message before
// returning false.
bool frmWizNewTest::checkStep()
{
    switch (m_step) {
    case 1:
        if (m_name->text().isEmpty()) {
            platform::MsgBox(QStringLiteral("You must type a test name"), vb::vbInformation, QString(), this);
            m_name->setFocus();
            return false;
        }
        return true;
    case 2: {
        ListItem* item = m_classes->SelectedItem();
        // The id comes from the third column, headed ID. No selection and an unreadable id both
        // end as nothing and get the same message.
        const std::optional<int32_t> id = item ? wholeNumber(item->SubItems(2)) : std::nullopt;
        if (!id) {
            platform::MsgBox(QStringLiteral("You must choose a ") + m_classWord + u'.', vb::vbInformation, QString(), this);
            return false;
        }
        m_classCode = item->Text();
        m_classId = *id;
        // The name is checked here and not on step 1 because a name need only be new within its
        // class, and the class is known only now. The result is turned round: an existing test
        // means the step may not be left.
        return !TestAlreadyExists(m_name->text(), m_classId);
    }
    case 3:
        if (m_selected->Items().Count() == 0) {
            platform::MsgBox(QStringLiteral("Please select the Question Banks from which to choose questions."),
                             vb::vbInformation, QString(), this);
            return false;
        }
        return true;
    case 4:
        // Pressing Enter triggers Next without taking the focus from the count box, so no FocusOut
        // has settled the last number yet. This must come before the total is read.
        leaveEditBox();
        // Only the sum matters: with two banks, counts of 0 and 5 pass, while 0 and 0 are refused.
        if (vb::Val(m_total->text()) == 0) {
            platform::MsgBox(QStringLiteral("Please specify the number of questions to be randomly chosen from each Question Bank."),
                             vb::vbInformation, QString(), this);
            return false;
        }
        return true;
    default:
        return true;
    }
}

// Looks for the name among the tests linked to the class through tests_classes. The name is typed
// by the user and goes through EscapeSQL before it is quoted, so an apostrophe does not end the
// literal. The recordset is closed before the message box waits for the user.
bool frmWizNewTest::TestAlreadyExists(const QString& testName, int32_t classId)
{
    CDAC_ADO& db = Session().vldb()->Database();
    RecordsetPtr rs = db.RunSQLReturnRS(
        QStringLiteral("SELECT tst_name FROM tests, tests_classes WHERE tests.tst_id = tests_classes.tst_id AND "
                       "tests_classes.cl_id = ") +
        QString::number(classId) + QStringLiteral(" and tst_name = '") + db.EscapeSQL(testName) + u'\'');
    const bool exists = !rs->Eof();
    rs->Close();
    if (exists)
        platform::MsgBox(QStringLiteral("A test named ") + m_name->text() + QStringLiteral(" already exists in this ") +
                             m_classWord + QStringLiteral(".\n\nPlease choose a different ") + m_classWord +
                             QStringLiteral(" or press Back to specify another test name."),
                         vb::vbInformation, QString(), this);
    return exists;
}

// Rebuilds the class list from the navigation control's query and selects the class with the given
// code. The constructor passes an empty code to start with no choice made.
void frmWizNewTest::fillClasses(const QString& selectCode)
{
    m_classes->Items().Clear();
    if (m_tree && !m_tree->userClassesSQL.isEmpty()) {
        RecordsetPtr rs = Session().vldb()->Database().RunSQLReturnRS(m_tree->userClassesSQL, 0, 1, 1);
        // The query may come without a cl_desc column; the index is then negative and the
        // description is left empty.
        const int descColumn = rs->indexOf(QStringLiteral("cl_desc"));
        for (; !rs->Eof(); rs->MoveNext()) {
            const QString code = rs->value(QStringLiteral("cl_code")).toString();
            const QString key = QStringLiteral("k") + code;
            // A class can come up in more than one row. Keys are "k" plus the code, and the first
            // row with a code wins.
            if (m_classes->Items().Find(key))
                continue;
            ListItem* item = m_classes->Items().Add(0, key, code);
            item->setSubItems(1, descColumn >= 0 ? rs->value(descColumn).toString() : QString());
            item->setSubItems(2, QString::number(rs->value(QStringLiteral("cl_id")).toInt()));
        }
        rs->Close();
    }
    m_classes->setSelectedItem(m_classes->Items().Find(QStringLiteral("k") + selectCode));
    m_classes->setFocus();
}

void frmWizNewTest::cmdNewClass_Click()
{
    VLDatabase& vldb = *Session().vldb();
    const QString code = platform::InputBox(QStringLiteral("Enter the name of the new ") + m_classWord + QStringLiteral(":\n\n") +
                                                m_classWord + QStringLiteral(" names are limited to 16 characters."),
                                            kTitle, QString(), this);
    // A refusal with an empty text ends the command silently; others show their own text and
    // style. Nothing has been written at this point.
    if (const std::optional<WizNewTest::Refusal> refusal = WizNewTest::NewClassRefusal(vldb, code, m_classWord)) {
        if (!refusal->text.isEmpty())
            platform::MsgBox(refusal->text, refusal->style, QString(), this);
        return;
    }
    try {
        WizNewTest::CreateClass(vldb, code, CurrentUser().ID);
    } catch (const vb::VLError& e) {
        platform::MsgBox(e.Description(), vb::vbExclamation, QString(), this);
        return;
    }
    // The navigation tree is rebuilt first and the list refilled after it, with the new code
    // passed on so that the new class is looked up and selected at once.
    if (m_tree)
        m_tree->refreshTree(true);
    fillClasses(code);
}

// Puts the highlighted bank in the right-hand list under the same key as in the tree, which is
// what keeps a bank from being listed twice.
void frmWizNewTest::cmdAdd_Click()
{
    Node* node = m_banks->SelectedItem();
    if (!node || node->Key().isEmpty())
        return;
    try {
        // A bank's key is one leading character followed by its id, so the part after "x" in a key
        // like "x12" gives 12. The list items inherit this form, and fillGrid cuts it the same
        // way.
        const std::optional<int32_t> subject = wholeNumber(node->Key().mid(1));
        if (!subject) {
            platform::MsgBox(QStringLiteral("The Question Bank selected cannot be found."), vb::vbExclamation, QString(), this);
            return;
        }
        if (!m_selected->Items().Find(node->Key())) {
            // A bank without questions is refused here, and the early return leaves the highlight
            // on it.
            if (WizNewTest::BankQuestionCount(*Session().vldb(), *subject) == 0) {
                platform::MsgBox(QStringLiteral("The Question Bank selected does not contain any questions."), vb::vbOKOnly,
                                 QString(), this);
                return;
            }
            ListItem* item = m_selected->Items().Add(0, node->Key(), node->Text());
            item->setSubItems(1, node->Text());
        }
        // The highlight moves on also when the bank was already listed, so pressing Add repeatedly
        // works down the tree.
        if (Node* next = node->Next())
            m_banks->setSelectedItem(next);
    } catch (const vb::VLError&) {
        // A bank that cannot be read is simply not added.
    }
}

void frmWizNewTest::cmdRemove_Click()
{
    if (ListItem* item = m_selected->SelectedItem())
        m_selected->Items().Remove(item->Key());
}

// Makes one grid row for each selected bank, with its available questions read again from the
// database and a Select count of 0. List items are counted from 1 and the header is row 0, so item
// i belongs in row i.
void frmWizNewTest::fillGrid()
{
    m_count->hide();
    // The grid keeps one row under its header, as the runtime's grid must.
    m_grid->setRows(1 + std::max(1, m_selected->Items().Count()));
    VLDatabase& vldb = *Session().vldb();
    for (int i = 1; i <= m_selected->Items().Count(); ++i) {
        ListItem* item = m_selected->Items().Item(i);
        const QString subject = item->Key().mid(1);
        const std::optional<int32_t> id = wholeNumber(subject);
        m_grid->setTextMatrix(i, 0, item->Text());
        m_grid->setTextMatrix(i, 1, QString::number(id ? WizNewTest::BankQuestionCount(vldb, *id) : 0));
        m_grid->setTextMatrix(i, 2, QStringLiteral("0"));
        m_grid->setTextMatrix(i, 3, subject);
    }
    recomputeTotal();
}

// Adds up the Select column as it stands in the grid, not the edit box. Whatever changes that
// column must call this afterwards, because checkStep relies on the label alone.
void frmWizNewTest::recomputeTotal()
{
    QStringList selects;
    for (int r = 1; r < m_grid->Rows(); ++r)
        selects << m_grid->TextMatrix(r, 2);
    m_total->setText(QString::number(WizNewTest::Total(selects)));
}

// Only a click in the Select column below the header opens the edit box; a click elsewhere in the
// grid puts it away.
void frmWizNewTest::grdCounts_Click()
{
    const int row = m_grid->MouseRow();
    if (m_grid->MouseCol() != 2 || row < 1 || row >= m_grid->Rows()) {
        m_count->hide();
        return;
    }
    placeEditBox(row);
}

void frmWizNewTest::placeEditBox(int row)
{
    // The row is remembered because the typing and leaving handlers write to m_editRow, not to the
    // grid's current row. The grid's current cell is set before the cell's position and size are
    // asked for.
    m_editRow = row;
    m_grid->setRow(row);
    m_grid->setCol(2);
    const QRect g = GeometryInTwips(m_grid);
    // The cell's position is relative to the grid, so the grid's own corner is added: with the
    // grid's top at 1140, a cell top of 600 puts the box at 1740 in the frame.
    MoveInTwips(m_count, g.left() + m_grid->CellLeft(), g.top() + m_grid->CellTop(), m_grid->CellWidth(),
                m_grid->CellHeight());
    m_count->setText(m_grid->TextMatrix(row, 2));
    m_count->show();
    m_count->raise();
    m_count->selectAll();
    m_count->setFocus();
}

// Copies each keystroke to the grid so that the total follows the typing. The number of questions
// available is not looked at here, only when the box is left.
void frmWizNewTest::txtCount_Change()
{
    if (m_editRow < 1 || m_editRow >= m_grid->Rows())
        return;
    const QString typed = WizNewTest::TypedCount(m_count->text());
    // The "0" put in place of a non-number is selected, so the next key replaces it.
    if (typed != m_count->text()) {
        m_count->setText(typed);
        m_count->selectAll();
    }
    m_grid->setTextMatrix(m_editRow, 2, typed);
    recomputeTotal();
}

// Settles the count in the open box against the questions available in its bank, then brings grid,
// box and total into line. It does not hide the box. It may be called at any time: with the box
// hidden or no valid row it does nothing.
void frmWizNewTest::leaveEditBox()
{
    if (m_count->isHidden() || m_editRow < 1 || m_editRow >= m_grid->Rows())
        return;
    // An available count that is not a number is taken as 0.
    const int32_t available = wholeNumber(m_grid->TextMatrix(m_editRow, 1)).value_or(0);
    m_grid->setTextMatrix(m_editRow, 2, WizNewTest::LeftCount(m_grid->TextMatrix(m_editRow, 2), available));
    m_count->setText(m_grid->TextMatrix(m_editRow, 2));
    recomputeTotal();
}

bool frmWizNewTest::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_count) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Up and Down settle the present row and move the box, going round at the ends: with
            // three banks, Up from row 1 gives 0 and so row 3, and Down from row 3 gives 4 and so
            // row 1. Returning true keeps the key from the edit box.
            if (key == Qt::Key_Up || key == Qt::Key_Down) {
                leaveEditBox();
                const int last = m_grid->Rows() - 1;
                int row = m_editRow + (key == Qt::Key_Up ? -1 : 1);
                if (row < 1)
                    row = last;
                if (row > last)
                    row = 1;
                placeEditBox(row);
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // The count is settled before the box is hidden, since leaveEditBox does nothing for a
            // hidden box. The event then goes on, so the box still handles its own loss of focus.
            leaveEditBox();
            m_count->hide();
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Gathers the plan, builds the test and makes it the current one. False means that a message was
// shown and neither the current test nor the current class was loaded.
bool frmWizNewTest::finish()
{
    VLDatabase& vldb = *Session().vldb();
    WizNewTest::Plan plan;
    plan.name = m_name->text();
    plan.description = m_description->toPlainText();
    plan.classId = m_classId;
    plan.userId = CurrentUser().ID;
    plan.activeFrom = QDateTime(m_startDate->Value().date(), m_startTime->Value().time());
    plan.activeTo = QDateTime(m_endDate->Value().date(), m_endTime->Value().time());
    // Anything but the second or third button counts as choice 0, so 0 also stands when no button
    // is checked.
    plan.retakeChoice = m_retake[1]->isChecked() ? 1 : m_retake[2]->isChecked() ? 2 : 0;
    plan.retakeLimit = int(vb::Val(m_retakeTimes->text()));
    plan.multipleScores = m_scores[1]->isChecked();
    // Starts below the header. One row without a readable id stops the whole build, before
    // BuildTest is called. Banks with a count of 0 are passed on too.
    for (int r = 1; r < m_grid->Rows(); ++r) {
        const std::optional<int32_t> subject = wholeNumber(m_grid->TextMatrix(r, 3));
        if (!subject) {
            platform::MsgBox(QStringLiteral("The question bank ") + m_grid->TextMatrix(r, 0) +
                                 QStringLiteral(" cannot be found.  Go back and choose the banks again."),
                             vb::vbExclamation, QString(), this);
            return false;
        }
        plan.banks.append({*subject, int(vb::Val(m_grid->TextMatrix(r, 2)))});
    }
    WizNewTest::Built built;
    try {
        // The hourglass lives only inside the try block, so it is gone before either handler opens
        // its message box.
        platform::Hourglass busy;
        built = WizNewTest::BuildTest(vldb, plan);
    } catch (const vb::VLError& e) {
        platform::MsgBox(e.Description(), vb::vbOKOnly, QString(), this);
        return false;
    } catch (const std::exception& e) {
        platform::MsgBox(QString::fromLocal8Bit(e.what()), vb::vbOKOnly, QString(), this);
        return false;
    }
    // Only a committed test becomes the current one.
    CurrentTest().InitFromDB(vldb, built.testId);
    CurrentClass().InitFromDB(vldb, m_classId);
    // The answer is stored after the test is loaded, so loading cannot overwrite it. Yes sets it
    // to true and No to false; the wizard closes as finished either way.
    CurrentTest().TestComplete =
        platform::MsgBox(QStringLiteral("Would you like to edit your test now?"), vb::vbQuestion | vb::vbYesNo, QString(), this) ==
        vb::vbYes;
    return true;
}
