/*
 * Edits how a test section picks its questions: the radio buttons choose one of six methods, and
 * count boxes or a subject grid supply the numbers. load() fills the controls from the section,
 * changes then run through refresh() or refreshTotal(), and accept() writes the result back. The
 * counting and lowering rules come from SectionBank, fed with m_figures, which load() sets, so
 * load() has to run before the totals mean anything. Typed counts are lowered mostly when a box
 * loses focus, which the event filter watches for.
 */
#include "MainMenu/ui/SectionRandomizationPage.h"

#include "common/VLSection.h"
#include "common/modQBank.h"
#include "platform/Prompt.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Tabs.h"

#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QTabBar>

using platform::ui::FlexGrid;
using platform::ui::GeometryInTwips;
using platform::ui::MoveInTwips;

namespace {

// The last column holds the subject id as text; load() matches stored picks by it and accept()
// reads it back.
constexpr int kColSubject = 0, kColQuestions = 1, kColSelect = 2, kColId = 3;

const char* const kCaptions[6] = {
    "All: Select every question in this section",
    "Questions: Select X questions from the set of questions",
    "Subjects: Select X subjects from the set of subjects",
    "Q/S 1: Select X questions from each subject",
    "Q/S 2: Select X subjects and Y questions from those subjects",
    "Q/S 3: Select X questions from each subject",
};

QLineEdit* countBox(QWidget* parent, const char* name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box->setMaxLength(5);
    return box;
}

QLabel* label(QWidget* parent, const char* name, const QString& text, QRect at)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(at);
    return l;
}

} // namespace

SectionRandomizationPage::SectionRandomizationPage(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("fraRandomization"));
    setFixedSize(600, 470);
    lblTitle = label(this, "lblTitle", QStringLiteral("Randomization Options..."), QRect(8, 4, 580, 20));
    QFont bold = lblTitle->font();
    bold.setBold(true);
    lblTitle->setFont(bold);
    for (int i = 0; i < 6; ++i) {
        optMethod[i] = new QRadioButton(QString::fromLatin1(kCaptions[i]), this);
        optMethod[i]->setObjectName(QStringLiteral("optMethod%1").arg(i));
        optMethod[i]->setGeometry(16, 28 + 21 * i, 570, 20);
        // The clicked signal comes from the user only, so the setChecked() in chooseMethod() does
        // not call back into it.
        connect(optMethod[i], &QRadioButton::clicked, this, [this, i] { chooseMethod(i); });
    }
    chkRandomOrder = new QCheckBox(QStringLiteral("Order questions randomly"), this);
    chkRandomOrder->setObjectName(QStringLiteral("chkRandomOrder"));
    chkRandomOrder->setGeometry(16, 158, 570, 20);

    tabMethods = new platform::ui::SSTab(this, QStringLiteral("tabMethods"));
    tabMethods->setTabs(6);
    tabMethods->tabBar()->hide(); // the options switch the pages
    tabMethods->setGeometry(8, 184, 584, 254);
    for (int i = 0; i < 6; ++i) {
        QWidget* page = tabMethods->page(i);
        // Page 0 has no heading, so its help text moves up. On page 5 the help is 84 high and ends
        // at 116, which leaves room for the grid starting at 122; at 110 it would run into it.
        const int helpTop = i == 0 ? 8 : 32;
        if (i > 0) {
            lblHeading[i] = label(page, "lblHeading", QString::fromLatin1(kCaptions[i]), QRect(8, 8, 560, 20));
            lblHeading[i]->setObjectName(QStringLiteral("lblHeading%1").arg(i));
            lblHeading[i]->setFont(bold);
        }
        txtHelp[i] = new QPlainTextEdit(page);
        txtHelp[i]->setObjectName(QStringLiteral("txtHelp%1").arg(i));
        txtHelp[i]->setReadOnly(true);
        txtHelp[i]->setGeometry(8, helpTop, 562, i == 5 ? 84 : 110);
    }
    // The boxes and lines lie over the method pages; which of them show depends on the method.
    txtX = countBox(this, "txtX");
    // These boxes are children of this frame, not of a tab page, so one pair serves several
    // methods. They are created after tabMethods, which puts them above it in Qt's stacking order.
    txtX->setGeometry(30, 338, 60, 22);
    lblOutOf1 = label(this, "lblOutOf1", QString(), QRect(96, 338, 480, 22));
    txtY = countBox(this, "txtY");
    txtY->setGeometry(30, 366, 60, 22);
    lblOutOf2 = label(this, "lblOutOf2", QString(), QRect(96, 366, 480, 22));
    chkInclude = new QCheckBox(QStringLiteral("Include questions with no subject in the random selection"), this);
    chkInclude->setObjectName(QStringLiteral("chkInclude"));
    chkInclude->setGeometry(30, 396, 540, 22);
    connect(chkInclude, &QCheckBox::clicked, this, [this] { refresh(); });

    QWidget* gridPage = tabMethods->page(5);
    grdSubjects = new FlexGrid(gridPage, QStringLiteral("grdSubjects"));
    grdSubjects->setGeometry(8, 122, 396, 122);
    grdSubjects->setCols(4);
    grdSubjects->setRows(2);
    grdSubjects->setFixedRows(1);
    grdSubjects->setFixedCols(0);
    const char* const heads[] = {"Subject", "Questions", "Select", ""};
    // Zero width hides the id column while its text stays readable.
    const int widths[] = {3500, 1200, 1200, 0};
    for (int c = 0; c < 4; ++c) {
        grdSubjects->setTextMatrix(0, c, QString::fromLatin1(heads[c]));
        grdSubjects->setColWidth(c, widths[c]);
    }
    grdSubjects->setColAlignment(kColQuestions, FlexGrid::flexAlignRightCenter);
    grdSubjects->setColAlignment(kColSelect, FlexGrid::flexAlignRightCenter);
    // Shares its parent with the grid, so it can be laid over a cell; placeEditBox() relies on
    // that when it adds the grid's position to the cell's.
    txtSelect = new QLineEdit(gridPage);
    txtSelect->setObjectName(QStringLiteral("txtSelect"));
    txtSelect->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtSelect->setMaxLength(4);
    txtSelect->setFrame(false);
    txtSelect->hide();
    connect(grdSubjects, &FlexGrid::Click, this, &SectionRandomizationPage::gridClick);
    connect(grdSubjects, &FlexGrid::Scroll, this, &SectionRandomizationPage::gridScrolled);
    connect(txtSelect, &QLineEdit::textChanged, this, &SectionRandomizationPage::selectChanged);

    lblTotal = label(this, "lblTotal", QString(), QRect(8, 444, 580, 20));
    lblTotal->setFont(bold);

    for (QLineEdit* box : {txtX, txtY}) {
        // This signal also comes from setText(), so filling the boxes in code reaches
        // countBoxChanged() as well.
        connect(box, &QLineEdit::textChanged, this, [this, box] { countBoxChanged(box); });
        box->installEventFilter(this);
    }
    txtSelect->installEventFilter(this);
}

bool SectionRandomizationPage::include() const { return chkInclude->isChecked(); }

// Yields 0, the method that takes every question, when no button is checked yet.
int SectionRandomizationPage::method() const
{
    for (int i = 0; i < 6; ++i)
        if (optMethod[i]->isChecked())
            return i;
    return 0;
}

// The three lists run in parallel and counts sets the number of rows. A missing name gives an
// empty text, and a missing id reads as 0 and so shows as "None".
void SectionRandomizationPage::load(const VLSection& section, int questions, const QStringList& names,
                                    const QList<int16_t>& counts, const QList<int32_t>& ids)
{
    // While this is set, changes in the count boxes do not recompute the total from a half-filled
    // page.
    QScopedValueRollback guard(m_loading, true);
    chkRandomOrder->setChecked(false);
    chkRandomOrder->setChecked(section.IsRandom);
    const SectionBank::Choice read = SectionBank::read(section.BankMethod);
    chkInclude->setChecked(read.include);

    m_figures = SectionBank::figures(questions, counts, ids);
    grdSubjects->setRows(1 + int(counts.size()));
    for (int i = 0; i < counts.size(); ++i) {
        const int r = i + 1;
        // Id 0 stands for questions without a subject; that row is named "None" in italics.
        const int32_t id = ids.value(i);
        grdSubjects->setTextMatrix(r, kColSubject, id == 0 ? QStringLiteral("None") : names.value(i));
        grdSubjects->setRow(r);
        grdSubjects->setCol(kColSubject);
        grdSubjects->setCellFontItalic(id == 0);
        grdSubjects->setTextMatrix(r, kColQuestions, QString::number(counts[i]));
        grdSubjects->setTextMatrix(r, kColSelect, QStringLiteral("0"));
        grdSubjects->setTextMatrix(r, kColId, QString::number(id));
    }
    // Filling left the current cell on the last row, so it goes back to the first subject. With no
    // subjects only the heading row exists and there is nothing to select.
    if (grdSubjects->Rows() > 1) {
        grdSubjects->setRow(1);
        grdSubjects->setCol(kColSubject);
    }
    // Runs after the stored choice was applied, so a lock overrides it. It depends on the figures
    // computed above.
    switch (SectionBank::includeLock(m_figures)) {
    case SectionBank::IncludeLock::Checked:
        chkInclude->setChecked(true);
        chkInclude->setEnabled(false);
        break;
    case SectionBank::IncludeLock::Cleared:
        chkInclude->setChecked(false);
        chkInclude->setEnabled(false);
        break;
    case SectionBank::IncludeLock::Free: chkInclude->setEnabled(true); break;
    }

    // Both boxes start at 0, and only the methods that use a count replace it: X for methods 1 to
    // 4, Y for method 4 alone.
    txtX->setText(QStringLiteral("0"));
    txtY->setText(QStringLiteral("0"));
    if (read.method >= 1 && read.method <= 4)
        txtX->setText(QString::number(read.x));
    if (read.method == 4)
        txtY->setText(QString::number(read.y));
    if (read.method == 5) {
        // A subject that no longer has questions here is left out; a count above the
        // subject's questions is lowered as the edit box would lower it.
        for (int r = 1; r < grdSubjects->Rows(); ++r) {
            const int32_t id = grdSubjects->TextMatrix(r, kColId).toInt();
            // The first pick with the row's id wins. A stored 8 for a subject that now has 5
            // questions is shown as 5.
            for (const auto& [pickId, n] : read.picks)
                if (pickId == id) {
                    const int most = grdSubjects->TextMatrix(r, kColQuestions).toInt();
                    grdSubjects->setTextMatrix(r, kColSelect, QString::number(qMin(n, most)));
                    break;
                }
        }
    }
    const VLTestBankHelp help;
    txtHelp[0]->setPlainText(help.NoneDescription());
    txtHelp[1]->setPlainText(help.RandomQuestionsDescription());
    txtHelp[2]->setPlainText(help.RandomSubjectsDescription());
    txtHelp[3]->setPlainText(help.QuestionSubject1Description());
    txtHelp[4]->setPlainText(help.QuestionSubject2Description());
    txtHelp[5]->setPlainText(help.QuestionSubject3Description());
    // Cleared before the method is chosen, so that a lowering of X in refresh() is handled like
    // any other change.
    m_loading = false;
    chooseMethod(read.method);
}

// Clicks and load() both come through here. A number outside the range is pulled to the nearest
// method, so 7 becomes 5 and -1 becomes 0.
void SectionRandomizationPage::chooseMethod(int m)
{
    optMethod[qBound(0, m, 5)]->setChecked(true);
    refresh();
}

// Brings the visible controls, the two lines, X and the total into step with the chosen method and
// the include box. It has to run after either of them changes.
void SectionRandomizationPage::refresh()
{
    const int m = method();
    tabMethods->setTab(m);
    txtX->setVisible(m >= 1 && m <= 4);
    chkInclude->setVisible(m >= 2 && m <= 4);
    lblOutOf1->setVisible(m >= 1 && m <= 4);
    lblOutOf2->setVisible(m == 4);
    txtY->setVisible(m == 4);
    // The edit box sits on the grid's page; hiding it here keeps it from being still open when the
    // user returns to method 5.
    if (m != 5)
        txtSelect->hide();
    lblOutOf1->setText(SectionBank::line1(m, include(), m_figures));
    lblOutOf2->setText(SectionBank::line2(m, include(), m_figures));
    const int x = SectionBank::typedCount(txtX->text());
    // Changing the method or the include box can make the present X too large. Y is left alone
    // here and lowered only by leaveY().
    const int lowered = SectionBank::xOnRefresh(m, include(), x, m_figures);
    if (lowered != x)
        txtX->setText(QString::number(lowered));
    refreshTotal();
}

// Starts at row 1 because row 0 holds the headings.
int SectionRandomizationPage::selectedSum() const
{
    int sum = 0;
    for (int r = 1; r < grdSubjects->Rows(); ++r)
        sum += SectionBank::typedCount(grdSubjects->TextMatrix(r, kColSelect));
    return sum;
}

// Reads the controls afresh on each call and passes all the counts; the method number tells
// SectionBank::total() which case applies.
int SectionRandomizationPage::currentTotal() const
{
    return SectionBank::total(method(), include(), SectionBank::typedCount(txtX->text()),
                              SectionBank::typedCount(txtY->text()), selectedSum(), m_figures);
}

void SectionRandomizationPage::refreshTotal() { lblTotal->setText(SectionBank::totalLine(method(), currentTotal())); }

void SectionRandomizationPage::countBoxChanged(QLineEdit* box)
{
    bool number = false;
    SectionBank::typedCount(box->text(), &number);
    // Empty text is let through so that the user can clear the box and type a new number; the
    // event filter puts the 0 back when the box next gets focus. Other text that is no number
    // becomes 0 at once, and the nested call made by setText() updates the total.
    if (!number && !box->text().isEmpty()) {
        box->setText(QStringLiteral("0")); // raises the change again
        return;
    }
    if (!m_loading)
        refreshTotal();
}

// Lowers X once typing is over, so that a number is not changed under the user's hands. The text
// is set only if the value differs, and the total then follows through countBoxChanged().
void SectionRandomizationPage::leaveX()
{
    const int x = SectionBank::typedCount(txtX->text());
    const int lowered = SectionBank::xOnLeaving(method(), include(), x, m_figures);
    if (lowered != x)
        txtX->setText(QString::number(lowered));
}

// The same for Y, whose limit does not depend on the method.
void SectionRandomizationPage::leaveY()
{
    const int y = SectionBank::typedCount(txtY->text());
    const int lowered = SectionBank::yOnLeaving(include(), y, m_figures);
    if (lowered != y)
        txtY->setText(QString::number(lowered));
}

// Runs the focus rules of the three edit boxes and the arrow keys of the grid's box. Everything
// but the arrow keys is passed on, so the boxes still handle their own events.
bool SectionRandomizationPage::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type t = event->type();
    if (watched == txtX || watched == txtY) {
        auto* box = static_cast<QLineEdit*>(watched);
        if (t == QEvent::FocusIn && box->text().isEmpty())
            box->setText(QStringLiteral("0"));
        else if (t == QEvent::FocusOut)
            watched == txtX ? leaveX() : leaveY();
    } else if (watched == txtSelect && m_figures.Q > 0) {
        if (t == QEvent::FocusIn) {
            // The box opens on the grid's current row, which gridClick() sets before it gives the
            // focus.
            m_editRow = grdSubjects->Row();
            placeEditBox(m_editRow);
        } else if (t == QEvent::FocusOut) {
            leaveSelect();
        } else if (t == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Up || key == Qt::Key_Down) {
                moveSelect(key == Qt::Key_Up ? -1 : 1);
                // Up and Down are used up here as moves between subjects and do not reach the edit
                // box.
                return true;
            }
        } else if (t == QEvent::KeyRelease) {
            refreshTotal();
        }
    }
    return QFrame::eventFilter(watched, event);
}

// ---- the "Select" edit box ---------------------------------------------------------------------

void SectionRandomizationPage::gridClick()
{
    const int r = grdSubjects->MouseRow(), c = grdSubjects->MouseCol();
    // Only a "Select" cell below the heading can be edited; a click anywhere else closes the box.
    if (c != kColSelect || r < 1 || r >= grdSubjects->Rows()) {
        txtSelect->hide();
        return;
    }
    grdSubjects->setRow(r);
    grdSubjects->setCol(kColSelect);
    // Placed and filled before it is shown, so the box does not appear over the previous cell.
    placeEditBox(r);
    txtSelect->show();
    txtSelect->setFocus(Qt::MouseFocusReason);
}

// Lays the box over the row's "Select" cell and makes that row the one being edited. A row outside
// the subjects is ignored.
void SectionRandomizationPage::placeEditBox(int row)
{
    if (row < 1 || row >= grdSubjects->Rows())
        return;
    grdSubjects->setRow(row);
    grdSubjects->setCol(kColSelect);
    // Cell positions count from the grid's corner and the box is placed on the page, so the grid's
    // own position is added, all in twips.
    const QRect g = GeometryInTwips(grdSubjects);
    MoveInTwips(txtSelect, g.left() + grdSubjects->CellLeft(), g.top() + grdSubjects->CellTop(),
                grdSubjects->CellWidth(), grdSubjects->CellHeight());
    m_editRow = row;
    {
        QSignalBlocker quiet(txtSelect); // showing the cell is no change of it
        txtSelect->setText(grdSubjects->TextMatrix(row, kColSelect));
    }
    txtSelect->selectAll();
}

// Copies each keystroke into the cell, so the total follows the typing. Text that is no number
// counts as 0 in the cell while the box keeps it. No upper limit applies yet: 12 typed for a
// subject with 5 questions stays 12 until leaveSelect() makes it 5.
void SectionRandomizationPage::selectChanged()
{
    if (m_figures.Q <= 0 || m_editRow < 1 || m_editRow >= grdSubjects->Rows())
        return;
    bool number = false;
    const int n = SectionBank::typedCount(txtSelect->text(), &number);
    grdSubjects->setTextMatrix(m_editRow, kColSelect, number ? QString::number(n) : QStringLiteral("0"));
    refreshTotal();
}

// Limits the row's count to the questions the subject has and shows the result in both cell and
// box. It can run twice for one edit without harm, since a second run finds the value already
// lowered.
void SectionRandomizationPage::leaveSelect()
{
    if (m_figures.Q <= 0 || m_editRow < 1 || m_editRow >= grdSubjects->Rows())
        return;
    const int most = grdSubjects->TextMatrix(m_editRow, kColQuestions).toInt();
    const int n = qMin(SectionBank::typedCount(txtSelect->text()), most);
    grdSubjects->setTextMatrix(m_editRow, kColSelect, QString::number(n));
    // The cell already has the value, so selectChanged() need not run for this text.
    QSignalBlocker quiet(txtSelect);
    txtSelect->setText(grdSubjects->TextMatrix(m_editRow, kColSelect));
    refreshTotal();
}

// Moves the edit box one subject up or down and wraps at the ends: with subjects in rows 1 to 4,
// Down from 4 goes to 1 and Up from 1 goes to 4.
void SectionRandomizationPage::moveSelect(int step)
{
    const int last = grdSubjects->Rows() - 1;
    if (last < 1)
        return;
    // Has to come before the move, because it works on m_editRow, which placeEditBox() changes.
    leaveSelect();
    int r = m_editRow + step;
    if (r < 1)
        r = last;
    else if (r > last)
        r = 1;
    placeEditBox(r);
}

// The box does not move along with the cells, so after a scroll it would lie over the wrong one.
// The typed count is settled first, then the box is hidden.
void SectionRandomizationPage::gridScrolled()
{
    if (txtSelect->hasFocus())
        leaveSelect();
    txtSelect->hide();
}

// Writes the page into the section and returns true. If the options give 0 questions, it tells the
// user and returns false with the section unchanged. Method 0 is exempt from that check, so a
// section without questions can still be accepted with it.
bool SectionRandomizationPage::accept(VLSection& section)
{
    const int m = method();
    if (m != 0 && currentTotal() == 0) {
        platform::MsgBox(QStringLiteral("You have set the Randomization options to give 0 questions.\n\n"
                                        "Either choose a valid question/subject combination, or select the option to "
                                        "display all questions."),
                         vb::vbInformation, QString(), this);
        return false;
    }
    // A box left by the default button has not had its leaving rule yet.
    if (txtSelect->hasFocus())
        leaveSelect();
    if (txtX->hasFocus())
        leaveX();
    if (txtY->hasFocus())
        leaveY();
    // X, Y and the include setting are filled in for every method, the picks for method 5 alone.
    SectionBank::Choice c;
    c.method = m;
    c.include = include();
    c.x = SectionBank::typedCount(txtX->text());
    c.y = SectionBank::typedCount(txtY->text());
    if (m == 5)
        for (int r = 1; r < grdSubjects->Rows(); ++r) {
            if (grdSubjects->TextMatrix(r, kColSelect).isEmpty())
                grdSubjects->setTextMatrix(r, kColSelect, QStringLiteral("0"));
            // Every subject gets a pick, also those with a count of 0.
            c.picks.append({grdSubjects->TextMatrix(r, kColId).toInt(),
                            SectionBank::typedCount(grdSubjects->TextMatrix(r, kColSelect))});
        }
    section.IsRandom = chkRandomOrder->isChecked();
    section.BankMethod = SectionBank::write(c);
    return true;
}
