/*
 * Asks whether a user described in a scores file is new or one of the users in the takers table.
 * MatchExistingUser loads the list, resets the options, runs the dialog modally and returns 0 for
 * a new user or the ta_id of the chosen one; a cancelled dialog raises an error instead. The
 * window can be used for several calls, so its state is set up again on each. m_cancelled carries
 * the outcome from the button and close handlers back to MatchExistingUser, and m_remembered keeps
 * the list selection while the new-user option is active.
 */
#include "common/ui/frmMatchUser.h"

#include "common/CDAC_ADO.h"
#include "common/VLDatabase.h"
#include "common/modVLCommon.h"
#include "common/modVLEnums.h"
#include "platform/Prompt.h"
#include "platform/VLError.h"
#include "platform/db/Recordset.h"
#include "platform/ui/ListView.h"

#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

using platform::ui::ListItem;
using platform::ui::TwipsToPixels;

frmMatchUser::frmMatchUser(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmMatchUser"));
    setWindowTitle(QStringLiteral("Match User From Scores File..."));
    setModal(true);
    txtDescription = new QPlainTextEdit(this);
    txtDescription->setObjectName(QStringLiteral("txtDescription"));
    txtDescription->setReadOnly(true);
    txtDescription->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    optNewUser = new QRadioButton(QStringLiteral("Create &New User"), this);
    optNewUser->setObjectName(QStringLiteral("optNewUser"));
    optExistingUser = new QRadioButton(QStringLiteral("&Match Existing User"), this);
    optExistingUser->setObjectName(QStringLiteral("optExistingUser"));
    lvwUsers = new platform::ui::ListView(this, QStringLiteral("lvwUsers"));
    lvwUsers->setFullRowSelect(true);
    lvwUsers->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The order here must match the subitem numbers in fillUsers: the first column is the item's
    // own text, and subitem 1 is First Name.
    for (const char* h : {"Username", "First Name", "Last Name", "Primary ID", "User Type"})
        lvwUsers->Columns().Add(0, QString(), QString::fromLatin1(h));
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // toggled also fires for the button being switched off, so only the one switched on acts.
    connect(optNewUser, &QRadioButton::toggled, this, [this](bool on) { if (on) chooseNew(); });
    connect(optExistingUser, &QRadioButton::toggled, this, [this](bool on) { if (on) chooseExisting(); });
    connect(cmdOK, &QPushButton::clicked, this, &frmMatchUser::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmMatchUser::reject);
    resize(TwipsToPixels(7200), TwipsToPixels(6600));
    layoutControls();
}

// Places the controls by hand in twips, since the dialog has no Qt layout; it therefore has to run
// again after every resize.
void frmMatchUser::layoutControls()
{
    using platform::ui::MoveInTwips;
    using platform::ui::PixelsToTwips;
    const int w = PixelsToTwips(width()), h = PixelsToTwips(height());
    const int inner = qMax(0, w - 20);
    MoveInTwips(txtDescription, 10, 10, inner, 3000);
    MoveInTwips(optNewUser, 10, 3020, inner, 300);
    MoveInTwips(optExistingUser, 10, 3320, inner, 300);
    const int buttonW = 1200, buttonH = 375;
    // The buttons hang from the lower edge and the list takes what is left. At a height of 6600
    // the buttons start at 6215 and the list gets 6215 - 10 - 3630 = 2575; in a very low window
    // the list height stops at 0.
    const int buttonTop = h - 10 - buttonH;
    MoveInTwips(cmdCancel, w - 10 - buttonW, buttonTop, buttonW, buttonH);
    MoveInTwips(cmdOK, w - 20 - 2 * buttonW, buttonTop, buttonW, buttonH);
    MoveInTwips(lvwUsers, 10, 3630, inner, qMax(0, buttonTop - 10 - 3630));
}

void frmMatchUser::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    layoutControls();
}

void frmMatchUser::fillUsers(VLDatabase& rootdb)
{
    // The remembered item belongs to the list about to be cleared, so the pointer must not survive
    // it.
    m_remembered = nullptr;
    lvwUsers->Items().Clear();
    auto rs = rootdb.Database().RunSQLReturnRS(
        QStringLiteral("SELECT ta_username, ta_last, ta_first, ta_id1, ta_usertype, ta_id FROM takers"));
    auto text = [&](const char* column) {
        // Null columns become empty text.
        const QVariant v = rs->value(QString::fromLatin1(column));
        return v.isNull() ? QString() : v.toString();
    };
    while (!rs->Eof()) {
        ListItem* item = lvwUsers->Items().Add(0, QString(), text("ta_username"));
        item->setSubItems(1, text("ta_first"));
        item->setSubItems(2, text("ta_last"));
        item->setSubItems(3, text("ta_id1"));
        const QVariant type = rs->value(QStringLiteral("ta_usertype"));
        item->setSubItems(4, type.isNull() ? QString() : modVLEnums::UserTypeReferenceSingular(type.toInt(), rootdb));
        // The tag carries the ta_id that MatchExistingUser returns; the id is not shown in the
        // list.
        item->setTag(rs->value(QStringLiteral("ta_id")).toInt());
        rs->MoveNext();
    }
    // Starts with no user selected, so that a match has to be picked deliberately before OK
    // accepts it.
    lvwUsers->clearSelection();
    lvwUsers->setCurrentItem(nullptr);
}

void frmMatchUser::chooseNew()
{
    // Has to be read before the selection is cleared below; chooseExisting puts it back if the
    // user changes the option again.
    m_remembered = lvwUsers->SelectedItem();
    lvwUsers->setCurrentItem(nullptr);
    lvwUsers->clearSelection();
    lvwUsers->setEnabled(false);
    // List items are numbered from 1.
    for (int i = 1; i <= lvwUsers->Items().Count(); ++i)
        lvwUsers->Items().Item(i)->setForeColor(platform::ui::vbGrayText);
}

void frmMatchUser::chooseExisting()
{
    lvwUsers->setEnabled(true);
    for (int i = 1; i <= lvwUsers->Items().Count(); ++i)
        lvwUsers->Items().Item(i)->setForeColor(platform::ui::vbWindowText);
    // Null when nothing was selected before the switch, and the list then stays without a
    // selection.
    if (m_remembered) {
        lvwUsers->setSelectedItem(m_remembered);
        m_remembered->EnsureVisible();
    }
}

int32_t frmMatchUser::MatchExistingUser(const QString& UserDescription, VLDatabase& rootdb, QObject* OwnerForm)
{
    Q_UNUSED(OwnerForm);
    fillUsers(rootdb);
    // The list's state follows the option even when it was chosen already.
    optNewUser->setChecked(true);
    // When the option was off, setChecked has already run this through toggled. A second run does
    // no harm, because the freshly filled list has no selection to remember.
    chooseNew();
    txtDescription->setPlainText(UserDescription);
    // Cancelled is assumed until cmdOK_Click says otherwise, so any other way out of exec counts
    // as a cancel.
    m_cancelled = true;
    layoutControls();
    exec();
    // Raised as an error because 0 already means a new user; callers must be ready to catch it.
    if (m_cancelled)
        vb::Raise(vb::AppError(38), modVLCommon::GetErrorSource(), QStringLiteral("User Canceled Matching User dialog."));
    if (optNewUser->isChecked())
        return 0;
    // cmdOK_Click accepts the existing-user option only with an item selected, so the 0 here is
    // just a fallback.
    ListItem* chosen = lvwUsers->SelectedItem();
    return chosen ? chosen->Tag().toInt() : 0;
}

void frmMatchUser::cmdOK_Click()
{
    // A failed check returns with the dialog still open and m_cancelled still true.
    if (optExistingUser->isChecked()) {
        if (!lvwUsers->SelectedItem()) {
            platform::MsgBox(QStringLiteral("You must select an existing user from the list."), vb::vbOKOnly, QString(), this);
            return;
        }
    } else if (!optNewUser->isChecked()) {
        platform::MsgBox(QStringLiteral("You must choose either a new user or an existing user."), vb::vbOKOnly, QString(), this);
        return;
    }
    m_cancelled = false;
    hide();
    done(QDialog::Accepted);
}

// The Cancel button and the Escape key both end here.
void frmMatchUser::reject()
{
    m_cancelled = true;
    QDialog::reject();
}

void frmMatchUser::closeEvent(QCloseEvent* e)
{
    // Closing from the window's menu hides it, marked cancelled.
    m_cancelled = true;
    QDialog::closeEvent(e);
}
