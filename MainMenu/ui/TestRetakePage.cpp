/*
 * Builds the page on which a test's retake settings are edited and carries them between the
 * controls and the VLTest in the context. The constructor creates the controls and an empty
 * waiting list, loadPage fills them from the test and acceptPage writes them back. In between,
 * edits live in the widgets alone, so the test stays unchanged until acceptPage succeeds.
 * retakesRule decides which controls are usable and runs both on loading and on a click in the
 * first group. Waiting periods are held as grid rows below a heading row, a layout that appendRow,
 * cmdClear_Click and acceptPage rely on.
 */
#include "MainMenu/ui/TestRetakePage.h"

#include "MainMenu/RetakeOptions.h"
#include "MainMenu/ui/TestOptionParts.h"
#include "common/VLTest.h"
#include "platform/Prompt.h"
#include "platform/ui/FlexGrid.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

using namespace TestOptionParts;
using platform::ui::FlexGrid;

namespace {
QGroupBox* group(QWidget* parent, const char* name, const char* title)
{
    auto* g = new QGroupBox(QString::fromLatin1(title), parent);
    g->setObjectName(QString::fromLatin1(name));
    return g;
}
} // namespace

TestRetakePage::TestRetakePage(QWidget* parent) : TestDetailPage(parent)
{
    setObjectName(QStringLiteral("fraRetakeOptions"));
    auto* all = new QVBoxLayout(this);
    lblRetakeOptions = Heading(this, QStringLiteral("lblRetakeOptions"), QStringLiteral("Retake Options"));
    all->addWidget(lblRetakeOptions);

    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;

    QGroupBox* fraAllowed = group(this, "fraRetakesAllowed", "Retakes Allowed");
    auto* av = new QVBoxLayout(fraAllowed);
    // No layout is passed here: the buttons are placed by hand below, because the third one shares
    // a row with its count box.
    optRetakes = MakeOptions(fraAllowed, nullptr, QStringLiteral("optRetakes"),
                             {QStringLiteral("No Retakes (only one attempt)"), QStringLiteral("Unlimited"),
                              QStringLiteral("Limit Retakes to:")});
    av->addWidget(optRetakes[0]);
    av->addWidget(optRetakes[1]);
    auto* limitRow = new QHBoxLayout;
    limitRow->addWidget(optRetakes[2]);
    txtRetakeTimes = new QLineEdit(fraAllowed);
    txtRetakeTimes->setObjectName(QStringLiteral("txtRetakeTimes"));
    // Caps the length but not the kind of character, so letters can still be typed. The text goes
    // through RetakeOptions::CountOnLeaving when editing ends and again in acceptPage.
    txtRetakeTimes->setMaxLength(3);
    txtRetakeTimes->setAlignment(Qt::AlignRight);
    txtRetakeTimes->setFixedWidth(48);
    limitRow->addWidget(txtRetakeTimes);
    limitRow->addStretch(1);
    av->addLayout(limitRow);
    left->addWidget(fraAllowed);

    QGroupBox* fraWhen = group(this, "fraOnlyWhen", "Only When...");
    auto* wv = new QVBoxLayout(fraWhen);
    optRetakeWhen = MakeOptions(fraWhen, wv, QStringLiteral("optRetakeWhen"),
                                {QStringLiteral("Some questions are left blank"), QStringLiteral("All questions are answered"),
                                 QStringLiteral("Any of the above"), QStringLiteral("Test is not passed")},
                                {0, 1, 3, 2});
    left->addWidget(fraWhen);

    QGroupBox* fraBeginning = group(this, "fraAtBeginning", "At Beginning of Retake");
    auto* bv = new QVBoxLayout(fraBeginning);
    optAtBeginning = MakeOptions(fraBeginning, bv, QStringLiteral("optAtBeginning"),
                                 {QStringLiteral("Show old answers"), QStringLiteral("Show old questions, with no answers"),
                                  QStringLiteral("Give a completely new test")});
    left->addWidget(fraBeginning);
    left->addStretch(1);
    columns->addLayout(left);

    QGroupBox* fraStaggered = group(this, "fraStaggered", "Staggered Retakes");
    auto* sv = new QVBoxLayout(fraStaggered);
    chkMidnight = new QCheckBox(QStringLiteral("Resume retakes at midnight"), fraStaggered);
    chkMidnight->setObjectName(QStringLiteral("chkMidnight"));
    sv->addWidget(chkMidnight);
    grdStaggered = new FlexGrid(fraStaggered, QStringLiteral("grdStaggered"));
    // The three columns and room for the scroll bar that more rows bring.
    grdStaggered->setFixedSize(platform::ui::TwipsToPixels(1500 + 600 + 1000) + 2 * grdStaggered->frameWidth()
                                   + grdStaggered->style()->pixelMetric(QStyle::PM_ScrollBarExtent),
                               platform::ui::TwipsToPixels(1900));
    sv->addWidget(grdStaggered);
    cmdClear = new QPushButton(QStringLiteral("Clear"), fraStaggered);
    cmdClear->setObjectName(QStringLiteral("cmdClear"));
    auto* clearRow = new QHBoxLayout;
    clearRow->addStretch(1);
    clearRow->addWidget(cmdClear);
    sv->addLayout(clearRow);
    auto* waitRow = new QHBoxLayout;
    auto* lblWait = new QLabel(QStringLiteral("Wait"), fraStaggered);
    lblWait->setObjectName(QStringLiteral("lblWait"));
    waitRow->addWidget(lblWait);
    txtWait = new QLineEdit(fraStaggered);
    txtWait->setObjectName(QStringLiteral("txtWait"));
    txtWait->setMaxLength(5);
    txtWait->setAlignment(Qt::AlignRight);
    txtWait->setFixedWidth(56);
    waitRow->addWidget(txtWait);
    cboWaitUnit = new QComboBox(fraStaggered);
    cboWaitUnit->setObjectName(QStringLiteral("cboWaitUnit"));
    cboWaitUnit->addItems({QStringLiteral("days"), QStringLiteral("months")});
    // addItems() on an empty combo box selects the first entry, so the selection is cleared again.
    // cmdAdd_Click depends on index -1 to notice that no unit was picked.
    cboWaitUnit->setCurrentIndex(-1);
    waitRow->addWidget(cboWaitUnit);
    cmdAdd = new QPushButton(QStringLiteral("Add"), fraStaggered);
    cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
    waitRow->addWidget(cmdAdd);
    waitRow->addStretch(1);
    sv->addLayout(waitRow);
    sv->addWidget(Text(fraStaggered, QStringLiteral("lblRepeatNote"),
                       QStringLiteral("Last entry repeats once number of attempts exceeds list above.")));
    sv->addStretch(1);
    columns->addWidget(fraStaggered, 1);
    all->addLayout(columns, 1);

    chkMultipleScores = new QCheckBox(QStringLiteral("Record score and answers of every attempt"), this);
    chkMultipleScores->setObjectName(QStringLiteral("chkMultipleScores"));
    all->addWidget(chkMultipleScores);

    // The position in the list is the option number that retakesRule receives and acceptPage
    // stores, so reordering the buttons would change the meaning of saved tests. The lambda copies
    // i, since the loop variable is gone by the time of a click.
    for (int i = 0; i < optRetakes.size(); ++i)
        connect(optRetakes[i], &QRadioButton::clicked, this, [this, i] { retakesRule(i); });
    // The text is set only when it differs, because setText() moves the cursor to the end and
    // clears the undo history.
    connect(txtRetakeTimes, &QLineEdit::editingFinished, this, [this] {
        const QString t = RetakeOptions::CountOnLeaving(txtRetakeTimes->text());
        if (t != txtRetakeTimes->text())
            txtRetakeTimes->setText(t);
    });
    connect(cmdAdd, &QPushButton::clicked, this, &TestRetakePage::cmdAdd_Click);
    connect(cmdClear, &QPushButton::clicked, this, &TestRetakePage::cmdClear_Click);

    setUpGrid();
    // Fixes the page at its size hint, widened to at least 9000 twips; the 0 sets no minimum
    // height. This has to follow the building of the layout, or the hint would miss controls.
    setFixedSize(sizeHint().expandedTo(QSize(platform::ui::TwipsToPixels(9000), 0)));
}

QWidget* TestRetakePage::titleControl() { return lblRetakeOptions; }

// Brings the grid back to its heading row alone, which also drops the waits of an earlier load.
// loadPage therefore calls it before appending, or rows would pile up from one test to the next.
void TestRetakePage::setUpGrid()
{
    grdStaggered->setRows(2);
    grdStaggered->setCols(3);
    grdStaggered->setFixedRows(1);
    grdStaggered->setFixedCols(0);
    grdStaggered->setRows(1);
    // In twips, 3100 in total, the same sum the constructor uses for the fixed width of the grid.
    // Change both together.
    const int widths[] = {1500, 600, 1000};
    const char* headers[] = {"After attempt #", "Wait", ""};
    for (int c = 0; c < 3; ++c) {
        grdStaggered->setColWidth(c, widths[c]);
        grdStaggered->setTextMatrix(0, c, QString::fromLatin1(headers[c]));
    }
}

void TestRetakePage::appendRow(const QString& wait, const QString& unit)
{
    // Row 0 is the heading, so the old row count is both the index of the new row and its attempt
    // number. With the heading and two waits Rows() is 3: the new wait goes into row 3 and is
    // labelled "3".
    const int row = grdStaggered->Rows();
    grdStaggered->setRows(row + 1);
    grdStaggered->setTextMatrix(row, 0, QString::number(row));
    grdStaggered->setTextMatrix(row, 1, wait);
    grdStaggered->setTextMatrix(row, 2, unit);
}

void TestRetakePage::loadPage(TestDetailContext& ctx)
{
    // Kept because cmdAdd_Click gets no context but needs a parent window for its messages.
    m_owner = ctx.window;
    const VLTest& t = *ctx.test;
    chkMultipleScores->setChecked(t.MultipleScores);
    // Must come before the two ChooseOnly calls below. If the groups are still disabled from an
    // earlier test, retakesRule sets them to choice 2, and the stored values then replace that
    // default.
    retakesRule(t.RetakeOptions);
    txtRetakeTimes->setText(QString::number(t.RetakeTimes));
    ChooseOnly(optAtBeginning, t.RetakeBeginning);
    ChooseOnly(optRetakeWhen, t.RetakeWhen);
    chkMidnight->setChecked(t.retakesNextMidnight);
    setUpGrid();
    for (const RetakeOptions::StaggeredWait& w : RetakeOptions::ParseStaggered(t.retakesStaggeredString))
        appendRow(w.wait, w.unit);
}

// Selects the given option and enables or disables the rest of the page to match. Option 0
// disables everything handled here, 1 enables all but the count box, and 2 enables that as well.
void TestRetakePage::retakesRule(int option)
{
    ChooseOnly(optRetakes, option);
    // A value outside the options (none chosen) is not "No Retakes".
    const bool allowed = option != 0;
    // Tests the state left by the previous call, so it has to run before SetEnabled below. Going
    // from option 0 to 1 finds the group disabled and preselects choice 2; going from 1 to 2 finds
    // it enabled and keeps the user's choice.
    if (AllDisabled(optRetakeWhen))
        ChooseOnly(optRetakeWhen, 2);
    if (AllDisabled(optAtBeginning))
        ChooseOnly(optAtBeginning, 2);
    SetEnabled(optRetakeWhen, allowed);
    SetEnabled(optAtBeginning, allowed);
    for (QWidget* w : std::initializer_list<QWidget*>{chkMultipleScores, grdStaggered, cboWaitUnit, txtWait, cmdAdd, cmdClear,
                                                      chkMidnight})
        w->setEnabled(allowed);
    txtRetakeTimes->setEnabled(option == 2);
}

void TestRetakePage::cmdAdd_Click()
{
    int whole = 0;
    const RetakeOptions::WaitCheck check = RetakeOptions::CheckWait(txtWait->text(), &whole);
    if (check != RetakeOptions::WaitCheck::Ok) {
        platform::MsgBox(RetakeOptions::WaitMessage(check), vb::vbInformation, QString(), m_owner);
        txtWait->setFocus();
        return;
    }
    // Reached only with a valid wait, so the user sees one message at a time, with the focus on
    // the field concerned.
    if (cboWaitUnit->currentIndex() < 0) {
        platform::MsgBox(RetakeOptions::NoUnitMessage(), vb::vbInformation, QString(), m_owner);
        cboWaitUnit->setFocus();
        return;
    }
    // Adds the number that CheckWait stored in whole, not the typed text. Rows are not compared
    // with each other: the same wait may stand for several attempts in a row.
    appendRow(QString::number(whole), cboWaitUnit->currentText());
}

// One row remains because row 0 is the heading; with 0 rows the next appendRow would write a wait
// into its place.
void TestRetakePage::cmdClear_Click() { grdStaggered->setRows(1); }

bool TestRetakePage::acceptPage(TestDetailContext& ctx)
{
    // OK takes the focus from the count box first, which applies its leaving rule.
    txtRetakeTimes->setText(RetakeOptions::CountOnLeaving(txtRetakeTimes->text()));
    // This check stands before the first write to the test, so a refused page returns false with
    // the test untouched.
    if (RetakeOptions::CountTooHigh(txtRetakeTimes->text())) {
        platform::MsgBox(RetakeOptions::CountTooHighMessage(), vb::vbOKOnly, QString(), ctx.window);
        txtRetakeTimes->setFocus();
        return false;
    }
    VLTest& t = *ctx.test;
    // Controls are read whether enabled or not. Choosing "No Retakes" thus keeps the midnight,
    // waiting and scoring settings in the test instead of resetting them.
    t.retakesNextMidnight = chkMidnight->isChecked();
    QList<RetakeOptions::StaggeredWait> rows;
    // Starts at 1 to skip the heading. Column 0 is not saved, since appendRow numbers the rows
    // again on loading; the order of the rows alone says which attempt a wait belongs to.
    for (int r = 1; r < grdStaggered->Rows(); ++r)
        rows.append({grdStaggered->TextMatrix(r, 1), grdStaggered->TextMatrix(r, 2)});
    t.retakesStaggeredString = RetakeOptions::StaggeredText(rows);
    // An option group with nothing chosen (a stored value outside it) keeps the value.
    if (const int o = Chosen(optRetakes); o >= 0)
        t.RetakeOptions = o;
    if (const int w = Chosen(optRetakeWhen); w >= 0)
        t.RetakeWhen = w;
    // Saved under every option, so the count is still there when the limit is chosen again later.
    t.RetakeTimes = RetakeOptions::CountValue(txtRetakeTimes->text());
    if (const int b = Chosen(optAtBeginning); b >= 0)
        t.RetakeBeginning = b;
    t.MultipleScores = chkMultipleScores->isChecked();
    return true;
}
