/*
 * Lets the user edit the rules that decide when a message is displayed or mailed after a test or
 * section. The grid is the working copy: Prepare fills it from the owner's messages, the Load
 * button copies one row into the controls, and the Update button checks the controls and writes
 * them to a row. The owner's messages change later, when an Update method passes the grid rows to
 * ScoreMessageRules::writeBack. Prepare has to run first, since the buttons and the write-back go
 * by the kind and owner kind it sets. m_editingRow ties a Load to the next Update click.
 */
#include "MainMenu/ui/ucScoreMessage.h"

#include "MainMenu/ui/ucRTFEditor.h"
#include "common/VLSection.h"
#include "common/VLTest.h"
#include "platform/Prompt.h"
#include "platform/ui/FlexGrid.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace ScoreMessageRules;
using platform::ui::FlexGrid;

// One maker serves all instances. It is handed out by reference, so the program registers its
// editor by assigning to the result; a maker set after a control was built still counts at that
// control's next e-mail Prepare.
ucScoreMessage::EmailEditorMaker& ucScoreMessage::emailEditorMaker()
{
    static EmailEditorMaker maker;
    return maker;
}

// Builds the controls of one "between" line. The prefix goes into the object names, so "Score"
// gives lblScore, cboScoreLow, txtScoreLow, lblScoreAnd, cboScoreHigh and txtScoreHigh. Placing
// them in a layout is left to the constructor.
ucScoreMessage::BoundLine ucScoreMessage::makeLine(const QString& prefix, const QString& caption)
{
    BoundLine l;
    l.label = new QLabel(caption, this);
    l.label->setObjectName(QStringLiteral("lbl") + prefix);
    auto box = [&](const QString& name, const QStringList& items) {
        auto* c = new QComboBox(this);
        c->setObjectName(name);
        // The item text is only for display; the qualifier as stored travels as item data, and
        // that is what qualifier() and loadBound work with.
        for (const QString& q : items)
            c->addItem(shownQualifier(q), q);
        c->setMinimumContentsLength(2);
        return c;
    };
    auto value = [&](const QString& name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        e->setMaxLength(8);
        e->setFixedWidth(60);
        // Typed text passes through valueOnLeave when the user leaves the box or presses Enter.
        // Text set by loadBound does not take this path, because setText emits no editingFinished.
        connect(e, &QLineEdit::editingFinished, this, [e] { e->setText(valueOnLeave(e->text())); });
        return e;
    };
    l.low = box(QStringLiteral("cbo") + prefix + QStringLiteral("Low"), lowerQualifiers());
    l.lowVal = value(QStringLiteral("txt") + prefix + QStringLiteral("Low"));
    l.andLabel = new QLabel(QStringLiteral("and"), this);
    l.andLabel->setObjectName(QStringLiteral("lbl") + prefix + QStringLiteral("And"));
    l.high = box(QStringLiteral("cbo") + prefix + QStringLiteral("High"), upperQualifiers());
    l.highVal = value(QStringLiteral("txt") + prefix + QStringLiteral("High"));
    return l;
}

ucScoreMessage::ucScoreMessage(QWidget* parent, const QString& name) : QWidget(parent)
{
    setObjectName(name);
    // These stay as templates with [TS] in them. Prepare substitutes in a copy, so the same
    // control can be switched between test and section again and again.
    m_captions[0] = QStringLiteral("When [TS] result is");
    m_captions[1] = QStringLiteral("When [TS] score (%) is");
    m_captions[2] = QStringLiteral("When [TS] attempt # is");

    m_lblResult = new QLabel(m_captions[0], this);
    m_lblResult->setObjectName(QStringLiteral("lblResult"));
    m_optPass = new QRadioButton(QStringLiteral("Pass"), this);
    m_optPass->setObjectName(QStringLiteral("optPass"));
    m_optFail = new QRadioButton(QStringLiteral("Fail"), this);
    m_optFail->setObjectName(QStringLiteral("optFail"));
    m_optEither = new QRadioButton(QStringLiteral("Either"), this);
    m_optEither->setObjectName(QStringLiteral("optEither"));
    // The three buttons exclude each other because they share this widget as parent; another radio
    // button given the same parent would join their group.
    m_optEither->setChecked(true);

    m_score = makeLine(QStringLiteral("Score"), m_captions[1]);
    m_attempt = makeLine(QStringLiteral("Attempt"), m_captions[2]);
    // Connected only after makeLine has returned: adding the first item to a combo box already
    // changes its index, and lowChanged would then run on a line whose pointers are not yet set.
    connect(m_score.low, &QComboBox::currentIndexChanged, this, [this] { lowChanged(m_score); });
    connect(m_attempt.low, &QComboBox::currentIndexChanged, this, [this] { lowChanged(m_attempt); });

    m_fraDisplay = new QFrame(this);
    m_fraDisplay->setObjectName(QStringLiteral("fraDisplay"));
    auto* lblDisplay = new QLabel(QStringLiteral("Display"), m_fraDisplay);
    lblDisplay->setObjectName(QStringLiteral("lblDisplay"));
    m_editor = new ucRTFEditor(m_fraDisplay, QStringLiteral("ucMessageEditor"));
    m_editor->setMinimumSize(720, 200);
    auto* note = new QLabel(
        QStringLiteral("NOTE - Unless a value is specified above, the message you enter will be displayed in all cases."), m_fraDisplay);
    note->setObjectName(QStringLiteral("lblNote"));
    note->setWordWrap(true);
    auto* dl = new QVBoxLayout(m_fraDisplay);
    dl->setContentsMargins(0, 0, 0, 0);
    dl->addWidget(lblDisplay);
    dl->addWidget(m_editor, 1);
    dl->addWidget(note);

    // An empty host keeps the place of the e-mail editor in the layout. ensureEmailEditor fills it
    // on demand, and it stays hidden until Prepare is called for the e-mail kind.
    m_emailHost = new QWidget(this);
    m_emailHost->setObjectName(QStringLiteral("fraEmail"));
    auto* el = new QVBoxLayout(m_emailHost);
    el->setContentsMargins(0, 0, 0, 0);
    m_emailHost->hide();

    m_cmdRemove = new QPushButton(QStringLiteral("Remove"), this);
    m_cmdRemove->setObjectName(QStringLiteral("cmdRemove"));
    m_cmdLoad = new QPushButton(QStringLiteral("Load"), this);
    m_cmdLoad->setObjectName(QStringLiteral("cmdLoad"));
    m_cmdUpdate = new QPushButton(QStringLiteral("Update"), this);
    m_cmdUpdate->setObjectName(QStringLiteral("cmdUpdate"));
    connect(m_cmdRemove, &QPushButton::clicked, this, &ucScoreMessage::cmdRemove_Click);
    connect(m_cmdLoad, &QPushButton::clicked, this, &ucScoreMessage::cmdLoad_Click);
    connect(m_cmdUpdate, &QPushButton::clicked, this, &ucScoreMessage::cmdUpdate_Click);

    auto* lblGrid = new QLabel(QStringLiteral("Current Settings"), this);
    lblGrid->setObjectName(QStringLiteral("lblCurrent"));
    m_grid = new FlexGrid(this, QStringLiteral("msflexgrid1"));
    m_grid->setSelectionMode(FlexGrid::flexSelectionByRow);
    m_grid->setFixedHeight(130);

    auto* top = new QGridLayout;
    top->addWidget(m_lblResult, 0, 0);
    auto* opts = new QHBoxLayout;
    opts->addWidget(m_optPass);
    opts->addWidget(m_optFail);
    opts->addWidget(m_optEither);
    opts->addStretch();
    top->addLayout(opts, 0, 1, 1, 5);
    int r = 1;
    // Both lines use the same columns 0 to 5, so score and attempt controls line up; the empty
    // column 6 takes the spare width.
    for (BoundLine* l : {&m_score, &m_attempt}) {
        top->addWidget(l->label, r, 0);
        top->addWidget(l->low, r, 1);
        top->addWidget(l->lowVal, r, 2);
        top->addWidget(l->andLabel, r, 3);
        top->addWidget(l->high, r, 4);
        top->addWidget(l->highVal, r, 5);
        ++r;
    }
    top->setColumnStretch(6, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cmdRemove);
    buttons->addWidget(m_cmdLoad);
    buttons->addWidget(m_cmdUpdate);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addLayout(top);
    v->addWidget(m_fraDisplay, 1);
    v->addWidget(m_emailHost, 1);
    v->addLayout(buttons);
    v->addWidget(lblGrid);
    v->addWidget(m_grid);

    m_grid->setCols(ColumnCount);
    m_grid->setFixedCols(0);
    // Row 0 holds the headings, so one row means no rules, and rule rows count from 1.
    m_grid->setRows(1);
}

// This body runs before QWidget deletes the children, so the editor object goes while m_emailHost
// still exists.
ucScoreMessage::~ucScoreMessage() { delete m_email; }

void ucScoreMessage::ensureEmailEditor()
{
    // Makes the editor once and keeps it for later calls. With no maker registered m_email stays
    // null, which is why the code that uses it tests the pointer first; the next e-mail Prepare
    // tries again.
    if (m_email || !emailEditorMaker())
        return;
    m_email = emailEditorMaker()(m_emailHost);
    if (m_email && m_email->widget()) {
        m_email->widget()->setObjectName(QStringLiteral("frmEmail"));
        m_emailHost->layout()->addWidget(m_email->widget());
    }
}

// An exact match needs no upper bound. On "=" the upper qualifier goes back to item 0 and its
// value is emptied before both are hidden, so that a hidden leftover cannot reach the checks or
// the row in cmdUpdate_Click.
void ucScoreMessage::lowChanged(BoundLine& line)
{
    const bool equal = qualifier(line.low) == QStringLiteral("=");
    if (equal) {
        line.high->setCurrentIndex(0);
        line.highVal->clear();
    }
    line.andLabel->setVisible(!equal);
    line.high->setVisible(!equal);
    line.highVal->setVisible(!equal);
}

// Returns the stored form from the item data, not the text on screen; a box with no current item
// gives an empty string.
QString ucScoreMessage::qualifier(const QComboBox* box) { return box->currentData().toString(); }

void ucScoreMessage::loadBound(QComboBox* box, QLineEdit* val, const QString& type, const QString& value)
{
    // An empty type means the rule has no such bound. Item 0 stands for that, as it does in
    // lowChanged, and the value is cleared so nothing remains from the row loaded before.
    if (type.isEmpty()) {
        box->setCurrentIndex(0);
        val->clear();
        return;
    }
    const int i = box->findData(type);
    if (i < 0)
        return;
    box->setCurrentIndex(i);
    val->setText(value);
}

// Can be called repeatedly on one control: it sets captions, visibility, editor and grid again for
// the given owner. The kind picks which of the two message editors is shown and prepared, and
// which messages become rows.
void ucScoreMessage::Prepare(int moment, int testType, const VLMessageList& messages, bool isSection, int kind)
{
    (void)moment;   // the rules are always those after the test or section
    m_kind = kind;
    m_moment = AfterMoment;
    m_ownerKind = isSection ? SectionOwner : TestOwner;
    // With a test, "When [TS] attempt # is" becomes "When test attempt # is".
    const QString ts = isSection ? QStringLiteral("section") : QStringLiteral("test");
    m_lblResult->setText(QString(m_captions[0]).replace(QStringLiteral("[TS]"), ts));
    m_score.label->setText(QString(m_captions[1]).replace(QStringLiteral("[TS]"), ts));
    m_attempt.label->setText(QString(m_captions[2]).replace(QStringLiteral("[TS]"), ts));

    m_fraDisplay->setVisible(kind == DisplayKind);
    m_emailHost->setVisible(kind == EmailKind);
    if (kind == DisplayKind) {
        if (isSection)
            m_editor->PrepareSectionMessage(m_moment, testType);
        else
            m_editor->PrepareTestMessage(m_moment, testType);
    } else {
        ensureEmailEditor();
        if (m_email) {
            m_email->PrepareEmailView(m_moment, testType);
            m_email->PrepareDefaults();
        }
    }
    // Attempt limits apply to tests only, so the whole line is hidden for a section.
    for (QWidget* w : {static_cast<QWidget*>(m_attempt.label), static_cast<QWidget*>(m_attempt.low),
                       static_cast<QWidget*>(m_attempt.lowVal)})
        w->setVisible(!isSection);
    if (isSection) {
        m_attempt.andLabel->hide();
        m_attempt.high->hide();
        m_attempt.highVal->hide();
    } else {
        // The upper attempt controls are not simply shown: whether they appear depends on the
        // lower qualifier, and lowChanged makes that choice.
        lowChanged(m_attempt);
    }

    // Cutting back to the heading row drops the rules of an earlier Prepare before the new ones
    // are added.
    m_grid->setRows(1);
    m_grid->setCols(ColumnCount);
    const QList<int> widths = columnWidths();
    const QStringList heads = headers();
    for (int c = 0; c < ColumnCount; ++c) {
        m_grid->setColWidth(c, widths[c]);
        m_grid->setTextMatrix(0, c, heads[c]);
    }
    const QList<Row> list = rowsOfList(messages, kind);
    for (const Row& row : list) {
        // The grid grows by one and the new last row is filled. The first rule takes Rows() from 1
        // to 2 and lands in row 1.
        m_grid->setRows(m_grid->Rows() + 1);
        setRow(m_grid->Rows() - 1, row);
    }
    // The rows are new, so a row number remembered from an earlier Load would point at a different
    // rule.
    m_editingRow = 0;
    m_editor->SetTextRTF(QString());
}

void ucScoreMessage::setRow(int row, const Row& r)
{
    for (int c = 0; c < ColumnCount; ++c)
        m_grid->setTextMatrix(row, c, r[c]);
}

// Skips the heading row, so list entry 0 is grid row 1. The cells are copied; changing the result
// does not change the grid.
QList<Row> ucScoreMessage::rows() const
{
    QList<Row> out;
    for (int i = 1; i < m_grid->Rows(); ++i) {
        Row r;
        for (int c = 0; c < ColumnCount; ++c)
            r[c] = m_grid->TextMatrix(i, c);
        out.append(r);
    }
    return out;
}

QString ucScoreMessage::resultChosen() const
{
    if (m_optPass->isChecked())
        return QStringLiteral("Pass");
    if (m_optFail->isChecked())
        return QStringLiteral("Fail");
    return QStringLiteral("Either");
}

// Copies the selected rule into the controls and remembers its row. The grid itself is left alone
// until the Update button is clicked, and a selection on the heading row does nothing.
void ucScoreMessage::cmdLoad_Click()
{
    const int row = m_grid->Row();
    if (row < 1 || row >= m_grid->Rows())
        return;
    m_editingRow = row;
    const QString result = m_grid->TextMatrix(row, ColResult);
    // A rule without a stored result counts as Either; a text other than Either or Pass selects
    // Fail.
    if (result.isEmpty() || result == QStringLiteral("Either"))
        m_optEither->setChecked(true);
    else if (result == QStringLiteral("Pass"))
        m_optPass->setChecked(true);
    else
        m_optFail->setChecked(true);
    auto cell = [&](int c) { return m_grid->TextMatrix(row, c); };
    // The lower bound goes first, because changing its qualifier can run lowChanged, which empties
    // the upper bound on "=". Loaded in this order, the upper values of the row are set last.
    loadBound(m_score.low, m_score.lowVal, cell(ColLowScoreType), cell(ColLowScoreVal));
    loadBound(m_score.high, m_score.highVal, cell(ColHighScoreType), cell(ColHighScoreVal));
    // Skipped for a section, whose attempt controls are hidden: a changed lower qualifier would
    // run lowChanged, and that could show the upper ones again.
    if (m_ownerKind == TestOwner) {
        loadBound(m_attempt.low, m_attempt.lowVal, cell(ColLowAttemptType), cell(ColLowAttemptVal));
        loadBound(m_attempt.high, m_attempt.highVal, cell(ColHighAttemptType), cell(ColHighAttemptVal));
    }
    if (m_kind == EmailKind) {
        if (m_email) {
            // The e-mail editor takes a message, not cells, so a temporary one carries just the
            // options and the text.
            VLMessage m;
            m.options = cell(ColOptions);
            m.MessageText = cell(ColText);
            m_email->PrepareMessage(m);
        }
    } else {
        m_editor->SetTextRTF(cell(ColText));
    }
}

// Checks the bounds, then the message, and touches the grid only when both pass; each early return
// leaves the rows and m_editingRow as they were, so the user can correct the entry and click
// again.
void ucScoreMessage::cmdUpdate_Click()
{
    Bounds b{qualifier(m_score.low),   m_score.lowVal->text(),   qualifier(m_score.high),   m_score.highVal->text(),
             qualifier(m_attempt.low), m_attempt.lowVal->text(), qualifier(m_attempt.high), m_attempt.highVal->text()};
    const bool attempts = m_ownerKind == TestOwner;
    // The hidden attempt boxes may still hold values from earlier use as a test, so they are
    // blanked here and cannot enter a section's rule.
    if (!attempts)
        b.lowAttemptType = b.lowAttemptVal = b.highAttemptType = b.highAttemptVal = QString();
    const CheckResult failed = checkBounds(b, attempts);
    if (failed.check) {
        platform::MsgBox(failed.message, vb::vbExclamation, QString(), this);
        // Indexed by the field number of the failed check, with 0 for no particular control. Field
        // 4, for instance, moves the focus to the upper score value. The order must match the
        // numbers checkBounds gives.
        QWidget* focus[] = {nullptr,          m_score.low,   m_score.lowVal,   m_score.high,   m_score.highVal,
                            m_attempt.low,    m_attempt.lowVal, m_attempt.high, m_attempt.highVal};
        if (QWidget* w = focus[failed.field])
            w->setFocus();
        return;
    }
    QString plain, rich, emailOptions;
    if (m_kind == EmailKind) {
        if (!m_email || !m_email->ValidateEmailInfo())
            return;
        plain = m_email->GetText();
        rich = m_email->GetTextRTF();
        emailOptions = m_email->CompileEmailOptions();
    } else {
        plain = m_editor->GetText();
        if (plain.isEmpty()) {
            platform::MsgBox(QStringLiteral("Please specify the message to display."), vb::vbExclamation, QString(), this);
            m_editor->setFocus();
            return;
        }
        rich = m_editor->GetTextRTF();
    }
    int row = m_editingRow;
    QString position;
    // Without a loaded row a rule is appended: with two rules Rows() is 3, becomes 4, and the new
    // rule takes row 3. A loaded row is overwritten in place and keeps its stored position, while
    // an added one has an empty position.
    if (row < 1 || row >= m_grid->Rows()) {
        m_grid->setRows(m_grid->Rows() + 1);
        row = m_grid->Rows() - 1;
    } else {
        position = m_grid->TextMatrix(row, ColPosition);
    }
    Row r = makeRow(m_kind, optionsText(m_kind, resultChosen(), emailOptions),
                    {b.lowScoreType, b.lowScoreVal, b.highScoreType, b.highScoreVal, b.lowAttemptType, b.lowAttemptVal,
                     b.highAttemptType, b.highAttemptVal},
                    plain, rich);
    // Set after makeRow, so the position read from the old row is the one that is stored.
    r[ColPosition] = position;
    setRow(row, r);
    // The loaded row is finished with; another click without a new Load adds a rule.
    m_editingRow = 0;
}

void ucScoreMessage::cmdRemove_Click()
{
    const int row = m_grid->Row();
    if (row < 1 || row >= m_grid->Rows())
        return;
    if (platform::MsgBox(QStringLiteral("Are you sure you want to delete this row?"), vb::vbYesNo, QString(), this) != vb::vbYes)
        return;
    // Keeps the remembered row on the same rule. With row 5 loaded, removing row 2 makes it 4;
    // removing row 5 itself resets it to 0, so the next Update click adds a rule instead of
    // overwriting a neighbour.
    if (row < m_editingRow)
        --m_editingRow;
    else if (row == m_editingRow)
        m_editingRow = 0;
    // Two rows are the heading and one last rule, which is removed by shrinking the grid to its
    // heading.
    if (m_grid->Rows() == 2)
        m_grid->setRows(1);
    else
        m_grid->RemoveItem(row);
}

// Both public overloads meet here; they differ only in the owner whose UpdateVLMessage the append
// callback calls.
void ucScoreMessage::writeBack(const VLMessageList& messages, const std::function<void(const VLMessagePtr&)>& append)
{
    ScoreMessageRules::writeBack(rows(), messages, m_kind, m_ownerKind, append);
}

void ucScoreMessage::Update(VLTest& owner, const VLMessageList& messages)
{
    writeBack(messages, [&owner](const VLMessagePtr& m) { owner.UpdateVLMessage(m, 0); });
}

void ucScoreMessage::Update(VLSection& owner, const VLMessageList& messages)
{
    writeBack(messages, [&owner](const VLMessagePtr& m) { owner.UpdateVLMessage(m, 0); });
}
