/*
 * Searches for users by up to four criteria and passes the chosen user's id to a callback given by
 * the caller. cmdFind_Click fills the grid from modFindUser::Find, with headers in row 0, one user
 * per row below and the id in column 0, which has no width. A click on a header sorts by that
 * column, and OK or a double click on a user row runs cmdOK_Click. The dialog is accepted only
 * when the callback returns true; otherwise it stays open for another choice.
 */
#include "common/ui/frmFind.h"

#include "common/modFindUser.h"
#include "platform/Prompt.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using platform::ui::FlexGrid;

namespace {
// Six visible columns make 7500 twips, which is 500 pixels at 15 twips to the pixel; the
// constructor adds 60 to that.
constexpr int kColumnTwips = 1250;
// One header per grid column, in the order of FoundUser's cells. Form_Load and cmdFind_Click both
// count to 7, so a new column has to be added in all three places.
const char* const kHeaders[] = {"", "Last Name", "First Name", "User ID", "Primary ID", "Phone", "Email"};
} // namespace

// The database is held by reference and must outlive the dialog.
frmFind::frmFind(QWidget* owner, CDAC_ADO& db, int32_t userTypeFloor, bool showDisabledUsers, UserSelector selectUser)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      m_db(db), m_typeFloor(userTypeFloor), m_showDisabled(showDisabledUsers), m_select(std::move(selectUser))
{
    setObjectName(QStringLiteral("frmFind"));
    setWindowTitle(QStringLiteral("Find User"));
    setModal(true);

    frmUserCriteria = new QFrame(this);
    frmUserCriteria->setObjectName(QStringLiteral("frmUserCriteria"));
    frmUserCriteria->setFrameShape(QFrame::StyledPanel);
    auto* criteria = new QGridLayout(frmUserCriteria);
    // Each box takes two grid columns, label then edit: col 1 puts its label in column 2 and its
    // edit in column 3.
    auto box = [&](const char* name, const char* label, int row, int col) {
        auto* edit = new QLineEdit(frmUserCriteria);
        edit->setObjectName(QString::fromLatin1(name));
        auto* l = new QLabel(QString::fromLatin1(label), frmUserCriteria);
        l->setBuddy(edit);
        criteria->addWidget(l, row, col * 2);
        criteria->addWidget(edit, row, col * 2 + 1);
        return edit;
    };
    txtLast = box("txtLast", "Last Name:", 0, 0);
    txtFirst = box("txtFirst", "First Name:", 0, 1);
    txtUser = box("txtUser", "User ID:", 1, 0);
    txtPrimaryID = box("txtPrimaryID", "Primary ID:", 1, 1);
    cmdFind = new QPushButton(QStringLiteral("&Find"), this);
    cmdFind->setObjectName(QStringLiteral("cmdFind"));
    cmdFind->setDefault(true);
    cmdFind->setAutoDefault(true);
    lblUsersFound = new QLabel(this);
    lblUsersFound->setObjectName(QStringLiteral("lblUsersFound"));
    msSearch = new FlexGrid(this, QStringLiteral("msSearch"));
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // A button with autoDefault becomes the default when it gets the focus, which would take Enter
    // away from Find.
    cmdOK->setAutoDefault(false);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);

    auto* top = new QHBoxLayout;
    top->addWidget(frmUserCriteria, 1);
    auto* findColumn = new QVBoxLayout;
    findColumn->addWidget(cmdFind);
    findColumn->addStretch();
    top->addLayout(findColumn);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lblUsersFound, 1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addWidget(msSearch, 1);
    all->addLayout(buttons);

    connect(cmdFind, &QPushButton::clicked, this, &frmFind::cmdFind_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmFind::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(msSearch, &FlexGrid::Click, this, &frmFind::msSearch_Click);
    connect(msSearch, &FlexGrid::DblClick, this, [this] {
        // A double click on the header row must not count as OK.
        if (msSearch->MouseRow() > 0)
            cmdOK_Click();
    });
    Form_Load();
    // A fixed size: the visible columns side by side with room for the frame.
    setFixedSize(platform::ui::TwipsToPixels(6 * kColumnTwips) + 60, 420);
    // rect() already has the fixed size here, so this must stay after setFixedSize. For an owner
    // centred at 800,500 and a dialog of 560 by 420, the corner lands at 521,291.
    if (owner)
        move(owner->geometry().center() - rect().center());
}

void frmFind::Form_Load()
{
    lblUsersFound->clear();
    msSearch->setFixedCols(0);
    msSearch->setCols(7);
    msSearch->setRows(1);
    msSearch->setSelectionMode(FlexGrid::flexSelectionByRow);
    for (int c = 0; c < 7; ++c) {
        msSearch->setColWidth(c, c == 0 ? 0 : kColumnTwips);
        msSearch->setTextMatrix(0, c, QString::fromLatin1(kHeaders[c]));
    }
}

void frmFind::cmdFind_Click()
{
    const modFindUser::Criteria criteria{txtLast->text(), txtFirst->text(), txtUser->text(), txtPrimaryID->text()};
    if (criteria.isEmpty()) {
        platform::MsgBox(QStringLiteral("Please enter the search criteria."), vb::vbInformation, QString(), this);
        return;
    }
    platform::Hourglass busy;
    // The search runs before redraw is switched off, so an exception from it leaves the earlier
    // rows in place and the grid still drawing.
    const QList<modFindUser::FoundUser> found = modFindUser::Find(m_db, criteria, m_typeFloor, m_showDisabled);
    msSearch->setRedraw(false);
    // Three users give four rows; none leaves just the header, which cmdOK_Click and
    // msSearch_Click recognise by Rows() being 1.
    msSearch->setRows(int(found.size()) + 1);
    lblUsersFound->setText(QString::number(found.size()) + QStringLiteral(" User(s) Found"));
    for (int r = 0; r < found.size(); ++r)
        for (int c = 0; c < 7; ++c)
            msSearch->setTextMatrix(r + 1, c, found[r].cells.value(c));
    if (!found.isEmpty()) {
        // The first user found is made current, so OK works without a click in the grid.
        msSearch->setRow(1);
        msSearch->setCol(1);
    }
    msSearch->setRedraw(true);
}

void frmFind::msSearch_Click()
{
    if (msSearch->MouseRow() != 0 || msSearch->MouseCol() < 0 || msSearch->Rows() <= 1)
        return;
    const int col = msSearch->MouseCol();
    // The range runs from row 1 to the last row, which keeps the header out of the sort, and
    // covers the clicked column alone as the key. With three users and a click on Phone that is
    // rows 1 to 3 of column 5.
    msSearch->setRow(1);
    msSearch->setRowSel(msSearch->Rows() - 1);
    msSearch->setCol(col);
    msSearch->setColSel(col);
    // The order is that of strings, so a User ID of 10 comes before 9.
    msSearch->setSort(FlexGrid::flexSortStringAscending);
    // The selection shrinks back to one row, now whichever user sorted to the top and not the one
    // chosen before.
    msSearch->setRow(1);
    msSearch->setRowSel(1);
}

void frmFind::cmdOK_Click()
{
    if (msSearch->Row() <= 0 || msSearch->Rows() <= 1) {
        platform::MsgBox(QStringLiteral("Please select a user."), vb::vbOKOnly, QString(), this);
        return;
    }
    // The id is read from the row itself, so it stays right after a sort.
    const int32_t id = msSearch->TextMatrix(msSearch->Row(), 0).toInt();
    bool shown = false;
    {
        platform::Hourglass busy;
        // An empty callback counts as a user not shown. The inner block ends the hourglass before
        // the message box opens.
        shown = m_select && m_select(id);
    }
    if (!shown) {
        platform::MsgBox(QStringLiteral("This user is not shown in the tree."), vb::vbInformation, QString(), this);
        return;
    }
    accept();
}
