/*
 * Edits one row of the takers table in a five-tab panel, lists that user's scores, and adds,
 * deletes and moves users and user folders for the tree. gotoTaker fills the boxes from the row;
 * saveRecord writes them back when the panel hides or terminates, when another user is loaded or
 * added, and when the user ID or primary ID box loses focus. m_taID names the row being edited,
 * m_loaded says the boxes belong to it and may be stored, and m_loading keeps the focus and type
 * handlers quiet while code fills the boxes. A change of user type moves the user in the tree at
 * once, while the type column waits for the next save.
 */
#include "MainMenu/ui/VTSVL_TAKERS.h"

#include "MainMenu/CSession.h"
#include "MainMenu/UsersModel.h"
#include "MainMenu/modEmail.h"
#include "MainMenu/ui/Module1Ui.h"
#include "MainMenu/ui/VTSVL_TREEVIEW.h"
#include "MainMenu/ui/ucRTFEditor.h"
#include "common/CMD5.h"
#include "common/modErrors.h"
#include "common/modVLCommon.h"
#include "common/ui/modURL_RTF.h"
#include "platform/App.h"
#include "platform/Prompt.h"
#include "platform/Settings.h"
#include "platform/VB.h"
#include "platform/VLError.h"
#include "platform/db/Recordset.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Tabs.h"
#include "platform/ui/TreeView.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateTime>
#include <QEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeZone>
#include <QUrl>
#include <QVBoxLayout>

using platform::ui::ListItem;
using platform::ui::Node;

namespace {

const QString kNoPerms = QStringLiteral("This option is not available for this user type");
// Pads numbers with leading zeros to one width, so the hidden sort columns, which hold text, order
// like numbers. Without the padding "9" would sort after "10".
const QString kKeyPattern = QStringLiteral("00000000000.00");
// QPlainTextEdit has no length limit of its own; the textChanged handler of the address box
// applies this one.
constexpr int kAddressLength = 50;

// A NULL column and an empty string look the same in a box; nullIfEmpty is the way back and stores
// an empty box as NULL.
QString textOf(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }
QVariant nullIfEmpty(const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); }
// NULL and text that cannot be converted both count as false, so a damaged flag never raises an
// error while a user is loaded.
bool flagOf(const QVariant& v)
{
    bool b = false;
    return !v.isNull() && vb::TryCBool(v, &b) && b;
}

// The length limit also holds for text set by code: with a limit of 2, setText("Ohio") leaves "Oh"
// in the box, and that is what a later save writes.
QLineEdit* lineEdit(QWidget* parent, const QString& name, int maxLength)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(maxLength);
    return e;
}

QCheckBox* checkBox(QWidget* parent, const QString& name, const QString& caption)
{
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(name);
    return c;
}

VLDatabase* vldb() { return Session().vldb(); }

// Calls the given getter on the open database, or returns the fallback word when none is open, so
// captions can be built without a session.
QString designation(QString (VLDatabase::*member)(), const char* fallback)
{
    VLDatabase* d = vldb();
    return d ? (d->*member)() : QString::fromLatin1(fallback);
}

// A number rounded to 2 decimals as the runtime writes it.
QString round2(double x) { return vb::CStr(vb::Round(x, 2)); }

} // namespace

// The list is built on the first call and shared afterwards. Its empty first entry is the "no
// country" choice that clearRecord selects as index 0; two countries follow out of alphabetical
// order, ahead of the rest.
const QStringList& VTSVL_TAKERS::Countries()
{
    static const QStringList list = [] {
        QStringList l{QString(), QStringLiteral("United States of America"), QStringLiteral("Canada")};
        for (const char* c :
             {"Afghanistan", "Albania", "Algeria", "Andorra", "Angola", "Argentina", "Armenia", "Australia", "Austria",
              "Azerbaijan", "Bahrain", "Bangladesh", "Belarus", "Belgium", "Belize", "Bolivia", "Bosnia and Herzegovina",
              "Brazil", "British Virgin Islands", "Brunei", "Bulgaria", "Burkina Faso", "Cambodia", "Chile", "China",
              "Colombia", "Congo", "Costa Rica", "Cote d'Ivoire", "Croatia", "Cuba", "Cyprus", "Czech Republic", "Denmark",
              "Dominican Republic", "Ecuador", "Egypt", "El Salvador", "Eritrea", "Estonia", "Fiji", "Finland", "France",
              "Gabon", "Gambia", "Georgia", "Germany", "Ghana", "Greece", "Guatemala", "Guyana", "Haiti", "Honduras",
              "Hungary", "Iceland", "India", "Indonesia", "Iran", "Iraq", "Ireland", "Israel", "Italy", "Jamaica", "Japan",
              "Jordan", "Kazakhstan", "Kenya", "Korea, North", "Korea, South", "Kuwait", "Kyrgyzstan", "Laos", "Latvia",
              "Lebanon", "Liberia", "Lithuania", "Luxembourg", "Macedonia", "Madagascar", "Malaysia", "Maldives", "Malta",
              "Mauritania", "Mauritius", "Mexico", "Micronesia", "Moldova", "Monaco", "Mongolia", "Morocco", "Namibia",
              "Nepal", "Netherlands", "New Zealand", "Nicaragua", "Nigeria", "Norway", "Oman", "Pakistan", "Panama",
              "Paraguay", "Peru", "Philippines", "Poland", "Portugal", "Qatar", "Romania", "Russia", "Rwanda",
              "Saint Lucia", "Saudi Arabia", "Senegal", "Seychelles", "Sierra Leone", "Singapore", "Slovakia", "Slovenia",
              "South Africa", "Spain", "Sri Lanka", "Sudan", "Sweden", "Switzerland", "Syria", "Tajikistan", "Tanzania",
              "Thailand", "Trinidad and Tobago", "Tunisia", "Turkey", "Turkmenistan", "Uganda", "Ukraine",
              "United Arab Emirates", "United Kingdom", "Uruguay", "Uzbekistan", "Venezuela", "Vietnam", "Western Sahara",
              "Yemen", "Yugoslavia (Serbia and Montenegro)", "Zambia", "Zimbabwe"})
            l << QString::fromLatin1(c);
        return l;
    }();
    return list;
}

// The tree may be null: the methods that use it test m_tree first and then leave out the tree part
// of their work.
VTSVL_TAKERS::VTSVL_TAKERS(VTSVL_TREEVIEW* tree, QWidget* parent) : QWidget(parent), m_tree(tree)
{
    setObjectName(QStringLiteral("ucTaker"));
    // Has to come first, since the lines below already use TANOTE, chkShowScores and the custom
    // labels.
    buildControls();
    // Initialise.
    m_loaded = false;
    m_folderId = 0;
    TANOTE->ShowCustomVars(false);
    const QString show = vb::GetSetting(vb::App::Title(), QStringLiteral("VLMessages"), QStringLiteral("showScores"),
                                        QStringLiteral("2"));
    // Only a stored "1" ticks the box. The default "2" reads as not ticked, and after the first
    // click the setting is "1" or "0".
    chkShowScores->setChecked(vb::Val(show) == 1);
    // clicked is emitted for the user's clicks and not for setChecked, so restoring the setting
    // above would not write it back.
    connect(chkShowScores, &QCheckBox::clicked, this, [this](bool on) {
        vb::SaveSetting(vb::App::Title(), QStringLiteral("VLMessages"), QStringLiteral("showScores"),
                        on ? QStringLiteral("1") : QStringLiteral("0"));
    });
    // Without an open database the custom boxes stay hidden, as buildControls leaves them.
    if (vldb())
        readCustomLabels();
}

VTSVL_TAKERS::~VTSVL_TAKERS() = default;

// Creates the controls, wires their signals and installs the event filter. No user data is read
// here: captions that depend on the database or the user type are filled in later by
// setTypeCaptions, setPermissionCaptions and readCustomLabels.
void VTSVL_TAKERS::buildControls()
{
    auto* all = new QVBoxLayout(this);
    panelTitle = new QLabel(QStringLiteral("User"), this);
    panelTitle->setObjectName(QStringLiteral("panelTitle"));
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(24);
    panelTitle->setFont(f);
    all->addWidget(panelTitle);

    auto* top = new QGridLayout;
    TALAST = lineEdit(this, QStringLiteral("TALAST"), 20);
    TAFIRST = lineEdit(this, QStringLiteral("TAFIRST"), 20);
    TAMI = lineEdit(this, QStringLiteral("TAMI"), 20);
    lblInternalID = new QLabel(this);
    lblInternalID->setObjectName(QStringLiteral("lblInternalID"));
    top->addWidget(new QLabel(QStringLiteral("Last Name:"), this), 0, 0);
    top->addWidget(TALAST, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("First Name:"), this), 0, 2);
    top->addWidget(TAFIRST, 0, 3);
    top->addWidget(new QLabel(QStringLiteral("Middle:"), this), 0, 4);
    top->addWidget(TAMI, 0, 5);
    top->addWidget(new QLabel(QStringLiteral("Internal ID:"), this), 1, 0);
    top->addWidget(lblInternalID, 1, 1);
    cbDisableLogin = checkBox(this, QStringLiteral("cbDisableLogin"), QStringLiteral("Disable Login"));
    cbDisableUser = checkBox(this, QStringLiteral("cbDisableUser"),
                             QStringLiteral("Disable User (Use the View menu to show these users)"));
    top->addWidget(cbDisableLogin, 2, 0, 1, 2);
    top->addWidget(cbDisableUser, 2, 2, 1, 4);
    all->addLayout(top);

    auto* typeRow = new QHBoxLayout;
    fraUserType = new QGroupBox(QStringLiteral("User Type"), this);
    fraUserType->setObjectName(QStringLiteral("fraUserType"));
    auto* typeBox = new QHBoxLayout(fraUserType);
    const char* captions[] = {"Administrator", "Instructor", "User"};
    // The button index is the stored user type less one: 0, 1 and 2 stand for types 1, 2 and 3.
    // These captions hold only until showEvent calls setTypeCaptions. The index is captured by
    // value, because the loop variable is gone when a click arrives.
    for (int i = 0; i < 3; ++i) {
        auto* o = new QRadioButton(QString::fromLatin1(captions[i]), fraUserType);
        o->setObjectName(QStringLiteral("oUserType%1").arg(i));
        typeBox->addWidget(o);
        oUserType << o;
        connect(o, &QRadioButton::clicked, this, [this, i] { oUserType_Click(i); });
    }
    typeRow->addWidget(fraUserType);
    SendEmailButton = new QPushButton(QStringLiteral("Send Email..."), this);
    SendEmailButton->setObjectName(QStringLiteral("SendEmailButton"));
    connect(SendEmailButton, &QPushButton::clicked, this, &VTSVL_TAKERS::SendEmailButton_Click);
    typeRow->addStretch(1);
    typeRow->addWidget(SendEmailButton);
    all->addLayout(typeRow);

    // The order of the tabs matters outside this method: eventFilter and addNewRecord count on
    // Login being tab 1, and SendEmailButton_Click on Personal being tab 2.
    SSTab1 = new platform::ui::SSTab(this, QStringLiteral("SSTab1"));
    all->addWidget(SSTab1, 1);

    // 0 Scores.
    auto* scores = new QWidget;
    auto* sv = new QVBoxLayout(scores);
    lstScoresList = new platform::ui::ListView(scores, QStringLiteral("lstScoresList"));
    lstScoresList->setMultiSelect(true);
    lstScoresList->setFullRowSelect(true);
    // The columns of width 0 are out of sight but carry data. Subitem 5 holds the su_id that
    // deleteSelectedScores reads, whatever its heading says, subitem 6 stays empty, and 7 to 9
    // hold the sort keys for date, score and percentage. Moving a column means changing
    // fillScores, lstScoresList_ColumnClick and deleteSelectedScores together.
    const QList<QPair<const char*, int>> columns{{"Test", 3000}, {"Date Taken", 2600}, {"Score", 1200}, {"%", 900},
                                                 {"Attempt", 900}, {"TST_ID", 0},      {"CL_ID", 0},    {"", 0},
                                                 {"", 0},          {"", 0}};
    for (const auto& [text, width] : columns)
        lstScoresList->Columns().Add(0, QString(), QString::fromLatin1(text), width);
    connect(lstScoresList, &platform::ui::ListView::ColumnClick, this,
            [this](platform::ui::ColumnHeader* h) { lstScoresList_ColumnClick(h->Index); });
    // These two codes lead to the same actions as "Del" and "F5" in keyPress.
    connect(lstScoresList, &platform::ui::ListView::KeyUp, this, [this](int& key, int) {
        if (key == 46)
            deleteSelectedScores();
        else if (key == 116)
            fillScores();
    });
    sv->addWidget(lstScoresList, 1);
    cmdDeleteScore = new QPushButton(QStringLiteral("Delete"), scores);
    cmdDeleteScore->setObjectName(QStringLiteral("cmdDeleteScore"));
    connect(cmdDeleteScore, &QPushButton::clicked, this, &VTSVL_TAKERS::deleteSelectedScores);
    auto* delRow = new QHBoxLayout;
    delRow->addStretch(1);
    delRow->addWidget(cmdDeleteScore);
    sv->addLayout(delRow);
    chkShowScores = checkBox(scores, QStringLiteral("chkShowScores"), QStringLiteral("Don't show scores (makes browsing faster) "));
    chkShowScores->hide();
    SSTab1->addTab(scores, QStringLiteral("Scores"));

    // 1 Login.
    auto* login = new QWidget;
    auto* lf = new QFormLayout(login);
    TAUsername = lineEdit(login, QStringLiteral("TAUsername"), 255);
    // Shows only whether a password is stored: it gets a fixed row of stars or nothing, never the
    // stored value.
    lblCurrentPassword = new QLabel(login);
    lblCurrentPassword->setObjectName(QStringLiteral("lblCurrentPassword"));
    TAPassword = lineEdit(login, QStringLiteral("TAPassword"), 255);
    TAPassword->setEchoMode(QLineEdit::Password);
    cbResetPass = checkBox(login, QStringLiteral("cbResetPass"), QStringLiteral("User must change password at next logon"));
    lf->addRow(QStringLiteral("User ID:"), TAUsername);
    lf->addRow(QStringLiteral("Current Password:"), lblCurrentPassword);
    lf->addRow(QStringLiteral("New Password:"), TAPassword);
    lf->addRow(cbResetPass);
    lf->addRow(new QLabel(QStringLiteral("Use only letters and numbers for the User ID and Password, with no spaces"), login));
    SSTab1->addTab(login, QStringLiteral("Login"));

    // 2 Personal.
    auto* personal = new QWidget;
    auto* pg = new QGridLayout(personal);
    Address = new QPlainTextEdit(personal);
    Address->setObjectName(QStringLiteral("Address"));
    Address->setMaximumHeight(60);
    // Cuts the text back to the limit, so pasting 60 characters keeps the first 50. setPlainText
    // fires this signal again, but the text then fits and the second call does nothing. It also
    // sends the cursor to the start, hence the move to the end.
    connect(Address, &QPlainTextEdit::textChanged, this, [this] {
        const QString t = Address->toPlainText();
        if (t.size() > kAddressLength) {
            Address->setPlainText(t.left(kAddressLength));
            Address->moveCursor(QTextCursor::End);
        }
    });
    TACITY = lineEdit(personal, QStringLiteral("TACITY"), 15);
    TASTATE = lineEdit(personal, QStringLiteral("TASTATE"), 2);
    TAZIP = lineEdit(personal, QStringLiteral("TAZIP"), 10);
    TACOUNTRY = new QComboBox(personal);
    TACOUNTRY->setObjectName(QStringLiteral("TACOUNTRY"));
    // Countries outside the list can be typed and stored; NoInsert keeps such text from being
    // added to the drop-down list.
    TACOUNTRY->setEditable(true);
    TACOUNTRY->setInsertPolicy(QComboBox::NoInsert);
    TACOUNTRY->addItems(Countries());
    TAPHONE = lineEdit(personal, QStringLiteral("TAPHONE"), 15);
    TASSNUM = lineEdit(personal, QStringLiteral("TASSNUM"), 11);
    TAID2 = lineEdit(personal, QStringLiteral("TAID2"), 15);
    TAEmail = lineEdit(personal, QStringLiteral("TAEmail"), 32767);
    TAGENDER = new QComboBox(personal);
    TAGENDER->setObjectName(QStringLiteral("TAGENDER"));
    // The blank entry at index 0 means no gender is recorded, and saveRecord turns it into NULL.
    TAGENDER->addItems({QString(), QStringLiteral("M"), QStringLiteral("F")});
    int row = 0;
    // Puts a caption in the given column and its box in the next one. row is captured by
    // reference, so the ++row at the end of each line below moves the next pair down; after the
    // five lines it is 5.
    auto add = [&](const char* caption, QWidget* w, int col) {
        pg->addWidget(new QLabel(QString::fromLatin1(caption), personal), row, col);
        pg->addWidget(w, row, col + 1);
    };
    add("Address:", Address, 0), add("Phone:", TAPHONE, 2), ++row;
    add("City:", TACITY, 0), add("Primary ID:", TASSNUM, 2), ++row;
    add("State / Province:", TASTATE, 0), add("Secondary ID:", TAID2, 2), ++row;
    add("Zip / Postal:", TAZIP, 0), add("Email Address:", TAEmail, 2), ++row;
    add("Country:", TACOUNTRY, 0), add("Gender:", TAGENDER, 2), ++row;
    // Ten spare fields, two to a row: i = 3 lands in row 5 + 1 with its label in column 2 and its
    // box in column 3. They stay hidden until readCustomLabels finds a caption, and their place in
    // the two lists is the index that loading and saving use.
    for (int i = 0; i < 10; ++i) {
        auto* l = new QLabel(personal);
        l->setObjectName(QStringLiteral("lblCustom%1").arg(i));
        auto* t = lineEdit(personal, QStringLiteral("txtCustom%1").arg(i), 255);
        pg->addWidget(l, row + i / 2, (i % 2) * 2);
        pg->addWidget(t, row + i / 2, (i % 2) * 2 + 1);
        l->hide();
        t->hide();
        lblCustom << l;
        txtCustom << t;
    }
    // The custom fields fill rows row to row + 4, so the first row below them takes the spare
    // height and keeps the grid at the top.
    pg->setRowStretch(row + 5, 1);
    SSTab1->addTab(personal, QStringLiteral("Personal"));

    // 3 Permissions.
    auto* perms = new QWidget;
    auto* pv = new QVBoxLayout(perms);
    // The four boxes have no caption yet, because the wording depends on the user type;
    // setPermissionCaptions supplies it.
    ckNewClasses = checkBox(perms, QStringLiteral("ckNewClasses"), QString());
    ckViewLogs = checkBox(perms, QStringLiteral("ckViewLogs"), QString());
    ckViewLocks = checkBox(perms, QStringLiteral("ckViewLocks"), QString());
    ckDelClasses = checkBox(perms, QStringLiteral("ckDelClasses"), QString());
    // Each number is the box's place, counted from 1, in the permission string. Place 2 has no
    // check box: it is the choice between own class and any class, which gotoTaker shows in the
    // two option buttons.
    const QList<QPair<QCheckBox*, int>> positions{{ckNewClasses, 1}, {ckViewLogs, 3}, {ckViewLocks, 4}, {ckDelClasses, 5}};
    for (const auto& [box, pos] : positions) {
        pv->addWidget(box);
        // The names are captured as copies, b and p, because C++17 does not let a lambda capture
        // structured bindings directly.
        connect(box, &QCheckBox::clicked, this, [this, b = box, p = pos] { permissionClicked(b, p); });
    }
    fraCreate = new QGroupBox(QStringLiteral("Create Users/Tests"), perms);
    fraCreate->setObjectName(QStringLiteral("fraCreate"));
    auto* cv = new QVBoxLayout(fraCreate);
    optOwnClass = new QRadioButton(QStringLiteral("Can create/delete new Users/Tests only for own class"), fraCreate);
    optAnyClass = new QRadioButton(QStringLiteral("Can create/delete new Users/Tests for any class"), fraCreate);
    optOwnClass->setEnabled(false);
    optAnyClass->setEnabled(false);
    cv->addWidget(optOwnClass);
    cv->addWidget(optAnyClass);
    fraCreate->hide();
    pv->addWidget(fraCreate);
    lblNoPerms = new QLabel(kNoPerms, perms);
    lblNoPerms->setObjectName(QStringLiteral("lblNoPerms"));
    pv->addWidget(lblNoPerms);
    pv->addStretch(1);
    SSTab1->addTab(perms, QStringLiteral("Permissions"));

    // 4 Notes.
    auto* notes = new QWidget;
    auto* nv = new QVBoxLayout(notes);
    TANOTE = new ucRTFEditor(notes, QStringLiteral("TANOTE"));
    nv->addWidget(TANOTE);
    SSTab1->addTab(notes, QStringLiteral("Notes"));

    // The casts give the list one element type; without them the mix of QLineEdit and SSTab
    // pointers would not form an initializer list. Only the widgets named here reach eventFilter,
    // so a new box with leaving rules has to be added.
    for (QWidget* w : {static_cast<QWidget*>(TALAST), static_cast<QWidget*>(TAFIRST), static_cast<QWidget*>(TASSNUM),
                       static_cast<QWidget*>(TAUsername), static_cast<QWidget*>(TAPassword), static_cast<QWidget*>(TAEmail),
                       static_cast<QWidget*>(SSTab1)})
        w->installEventFilter(this);
}

// Takes the captions from the admin row and shows just those label and box pairs that have one.
// The database must be open.
void VTSVL_TAKERS::readCustomLabels()
{
    auto rs = vldb()->Database().RunSQLReturnRS(
        QStringLiteral("select user_custom_1, user_custom_2, user_custom_3, user_custom_4, user_custom_5, user_custom_6, "
                       "user_custom_7, user_custom_8, user_custom_9, user_custom_10 from admin"));
    // The column order in the query is the order of the boxes. With no admin row the captions come
    // out empty and all ten pairs are hidden.
    for (int i = 0; i < 10; ++i) {
        const QString text = rs->Eof() ? QString() : textOf(rs->value(i));
        lblCustom[i]->setText(text);
        lblCustom[i]->setVisible(!text.isEmpty());
        txtCustom[i]->setVisible(!text.isEmpty());
    }
    rs->Close();
}

// ---- show, hide, terminate -------------------------------------------------------------

void VTSVL_TAKERS::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Runs again each time the panel is shown, so designations changed in the meantime and the
    // rights of the current user are picked up.
    setTypeCaptions();
    applyTypeRights();
}

// Leaving the panel stores the user. m_loaded is false before the first load and after a deletion,
// so boxes that belong to no row are not written.
void VTSVL_TAKERS::hideEvent(QHideEvent* e)
{
    QWidget::hideEvent(e);
    if (m_loaded && vldb())
        saveReporting();
}

// The last chance to store a user whose panel is still showing at the end; the database has to be
// open for it to have an effect.
void VTSVL_TAKERS::Terminate()
{
    if (m_taID != 0 && m_loaded && vldb())
        saveReporting();
}

// Uses the designations kept with the database for the three user types, or plain English words
// when no database is open.
void VTSVL_TAKERS::setTypeCaptions()
{
    if (!vldb()) {
        oUserType[0]->setText(QStringLiteral("Administrator"));
        oUserType[1]->setText(QStringLiteral("Instructor"));
        oUserType[2]->setText(QStringLiteral("Student"));
        return;
    }
    oUserType[0]->setText(vldb()->AdministratorReferenceSingular());
    oUserType[1]->setText(vldb()->InstructorReferenceSingular());
    oUserType[2]->setText(vldb()->TakerReferenceSingular());
}

// Decides who may change what. On the initial administrator's own row the user ID and primary ID
// are locked. An administrator may choose types 2 and 3 on other rows, and type 1 only when logged
// in as the initial administrator. Anyone else is left with type 3 alone.
void VTSVL_TAKERS::applyTypeRights()
{
    const QString initial = modFindUser::InitialAdministratorUserID();
    // Compares the user name as stored, not the text in the box, so typing in the box does not
    // lock or unlock anything until it has been saved.
    const bool idEnabled = m_storedUsername != initial;
    TAUsername->setEnabled(idEnabled);
    TASSNUM->setEnabled(idEnabled);
    const VLTaker& me = CurrentUser();
    if (me.UserType == 1) {
        oUserType[0]->setEnabled(me.Username == initial && idEnabled);
        oUserType[1]->setEnabled(idEnabled);
        oUserType[2]->setEnabled(idEnabled);
    } else {
        oUserType[0]->setEnabled(false);
        oUserType[1]->setEnabled(false);
        oUserType[2]->setEnabled(true);
    }
}

// Narrows the panel when users look at their own account: the login flags and the type frame
// vanish and the name boxes are locked. It has to follow applyTypeRights, which sets the enabled
// state of the user ID and primary ID boxes afresh.
void VTSVL_TAKERS::applyMyAccount()
{
    const bool mine = m_myAccount;
    for (QWidget* w : {static_cast<QWidget*>(cbDisableLogin), static_cast<QWidget*>(cbDisableUser),
                       static_cast<QWidget*>(cbResetPass), static_cast<QWidget*>(fraUserType)})
        w->setVisible(!mine);
    // Set in both directions, so the name boxes become usable again when another user is loaded
    // after My Account.
    for (QLineEdit* e : {TALAST, TAFIRST, TAMI})
        e->setEnabled(!mine);
    // Only the restricting half is done here. For another user, applyTypeRights and
    // setPermissionCaptions have already set these controls earlier in gotoTaker.
    if (mine) {
        TAUsername->setEnabled(false);
        TASSNUM->setEnabled(false);
        for (QCheckBox* c : {ckNewClasses, ckViewLogs, ckViewLocks, ckDelClasses})
            c->hide();
        lblNoPerms->show();
    }
}

// Words the permission boxes for a user type. Type 3 has no permissions, so the boxes give way to
// the notice.
void VTSVL_TAKERS::setPermissionCaptions(int type)
{
    const QList<QCheckBox*> boxes{ckNewClasses, ckViewLogs, ckViewLocks, ckDelClasses};
    if (type == 3) {
        for (QCheckBox* c : boxes)
            c->hide();
        optOwnClass->hide();
        optAnyClass->hide();
        lblNoPerms->show();
        return;
    }
    const QString classes = designation(&VLDatabase::ClassReferencePlural, "Classes");
    const QString cls = designation(&VLDatabase::ClassReferenceSingular, "Class");
    ckNewClasses->setText(QStringLiteral("Can create new ") + classes);
    // The same place in the permission string means more for an administrator than for an
    // instructor: the third and fourth allow deleting logs and locks for type 1, but only viewing
    // them for type 2.
    if (type == 1) {
        ckViewLogs->setText(QStringLiteral("Can delete logs"));
        ckViewLocks->setText(QStringLiteral("Can delete locks"));
        ckDelClasses->setText(QStringLiteral("Can delete any ") + cls);
    } else {
        ckViewLogs->setText(QStringLiteral("Can view (but not delete) Logs"));
        ckViewLocks->setText(QStringLiteral("Can view (but not delete) Locks"));
        ckDelClasses->setText(QStringLiteral("Can delete ") + classes + QStringLiteral(" where enrolled"));
    }
    // Needed after a type 3 user, for whom this method hid the boxes.
    for (QCheckBox* c : boxes)
        c->show();
    optOwnClass->show();
    optAnyClass->show();
    lblNoPerms->hide();
}

// Records one click in the permission string, which the next save writes as a whole.
void VTSVL_TAKERS::permissionClicked(QCheckBox* box, int position)
{
    // Pads short strings with N so that the index below exists. With "YN" and box 4 ticked, the
    // text becomes "YNNNN" and then "YNNYN". A longer string is not cut.
    m_permissions = m_permissions.leftJustified(5, u'N');
    m_permissions[position - 1] = box->isChecked() ? u'Y' : u'N';
}

// ---- load ------------------------------------------------------------------------------

void VTSVL_TAKERS::clearRecord()
{
    // Runs from gotoTaker when the id has no row. The stored user name and primary ID are emptied
    // as well, so the later comparisons do not refer to the previous user.
    for (QLineEdit* e : {TALAST, TAFIRST, TAMI, TAUsername, TAPassword, TACITY, TASTATE, TAZIP, TAPHONE, TASSNUM, TAID2, TAEmail})
        e->clear();
    for (QLineEdit* e : txtCustom)
        e->clear();
    Address->clear();
    TACOUNTRY->setCurrentIndex(0);
    // Text typed into an editable combo box need not match its current index, so it is cleared
    // separately.
    TACOUNTRY->setEditText(QString());
    TAGENDER->setCurrentIndex(0);
    lblCurrentPassword->clear();
    lblInternalID->clear();
    for (QCheckBox* c : {cbDisableLogin, cbDisableUser, cbResetPass})
        c->setChecked(false);
    TANOTE->SetTextRTF(QString());
    m_permissions = QStringLiteral("NNNNN");
    m_storedUsername.clear();
    m_storedPrimaryId.clear();
}

// Loads a user into the panel: stores the previous one, reads the row, sets the type and
// permissions, lists the scores, and then applies the rights. The order counts, since each later
// step narrows or relies on what the earlier ones set.
void VTSVL_TAKERS::gotoTaker(int32_t id)
{
    // Must happen while the boxes and m_taID still belong to the previous user. A refused or
    // failed save is reported, but the new user is loaded all the same.
    if (m_taID != 0 && m_loaded)
        saveReporting();
    // A negative id reads no row: the boxes and m_taID stay as they are and only the loaded mark
    // is set.
    if (id < 0) {
        m_loaded = true;
        return;
    }
    // From here until it is reset, oUserType_Click does not treat the type set by code as a
    // change, and eventFilter ignores boxes that lose focus.
    m_loading = true;
    auto rs = vldb()->Database().RunSQLReturnRS(QStringLiteral("select * from takers where ta_id = %1").arg(id));
    // No such row: the panel is emptied, and m_taID 0 makes fillScores show an empty list.
    if (rs->Eof()) {
        m_taID = 0;
        m_userType = m_appliedType = 3;
        clearRecord();
    } else {
        auto v = [&](const char* c) { return rs->value(QString::fromLatin1(c)); };
        m_taID = id;
        // A missing type counts as 3. Both fields get the same value, because a difference between
        // them is what oUserType_Click takes for a change.
        m_userType = m_appliedType = int16_t(v("ta_usertype").isNull() ? 3 : v("ta_usertype").toInt());
        lblInternalID->setText(QString::number(id));
        TALAST->setText(textOf(v("ta_last")));
        TAFIRST->setText(textOf(v("ta_first")));
        TAMI->setText(textOf(v("ta_mi")));
        Address->setPlainText(textOf(v("ta_address")));
        TACITY->setText(textOf(v("ta_city")));
        TASTATE->setText(textOf(v("ta_state")));
        TAZIP->setText(textOf(v("ta_zip")));
        TAPHONE->setText(textOf(v("ta_phone")));
        TASSNUM->setText(textOf(v("ta_id1")));
        TAID2->setText(textOf(v("ta_id2")));
        TAEmail->setText(textOf(v("ta_email")));
        cbDisableUser->setChecked(flagOf(v("ta_isdisabled")));
        TAUsername->setText(textOf(v("ta_username")));
        // The box is for a new password only. Left empty, it tells saveRecord to keep the stored
        // one.
        TAPassword->clear();
        lblCurrentPassword->setText(v("ta_password").isNull() ? QString() : QStringLiteral("*****"));
        cbDisableLogin->setChecked(flagOf(v("ta_logindisabled")));
        TANOTE->SetTextRTF(textOf(v("ta_note")));
        m_permissions = v("ta_permissions").isNull() ? QStringLiteral("NNNNN") : v("ta_permissions").toString();
        cbResetPass->setChecked(flagOf(v("ta_resetpassword")));
        const QString country = textOf(v("ta_country"));
        // A listed country also gets its index, while the text is set in either case, so a stored
        // country that is not in the list still shows.
        const int ci = TACOUNTRY->findText(country);
        if (ci >= 0)
            TACOUNTRY->setCurrentIndex(ci);
        TACOUNTRY->setEditText(country);
        // findText gives -1 for an unlisted value, which then shows as the blank entry.
        const int gi = TAGENDER->findText(textOf(v("ta_gender")));
        TAGENDER->setCurrentIndex(gi >= 0 ? gi : 0);
        for (int i = 0; i < 10; ++i)
            txtCustom[i]->setText(textOf(rs->value(QStringLiteral("ta_custom%1").arg(i + 1))));
        // Taken from the boxes after filling. saveRecord compares with these two and looks for
        // duplicates only when they differ.
        m_storedUsername = TAUsername->text();
        m_storedPrimaryId = TASSNUM->text();
    }
    rs->Close();
    // Turns the type into a button index and keeps it in range: type 2 gives 1, while a stray 0
    // gives 0 and a stray 7 gives 2.
    const int option = qBound(0, m_userType - 1, 2);
    oUserType[option]->setChecked(true);
    // setChecked emits no clicked signal, so the handler is called directly. It sets the
    // permission captions and m_userType, and m_loading makes it return before any database work.
    oUserType_Click(option);
    Node* sel = m_tree ? m_tree->tvwDB()->SelectedItem() : nullptr;
    // The tag of the selected tree node decides whether this is the user's own account, so the
    // selection has to be in place before the load.
    m_myAccount = sel && sel->Tag().toString() == QLatin1String("My Account");
    // The padded copy makes the five places safe to index. Place 2 picks between the option
    // buttons, and anything but Y there means any class.
    const QString p = m_permissions.leftJustified(5, u'N');
    ckNewClasses->setChecked(p[0] == u'Y');
    ckViewLogs->setChecked(p[2] == u'Y');
    ckViewLocks->setChecked(p[3] == u'Y');
    ckDelClasses->setChecked(p[4] == u'Y');
    (p[1] == u'Y' ? optOwnClass : optAnyClass)->setChecked(true);
    fillScores();
    applyTypeRights();
    // Follows the user ID box, so the login of the initial administrator cannot be switched off
    // here.
    cbDisableLogin->setEnabled(TAUsername->isEnabled());
    m_loading = false;
    QApplication::processEvents();
    applyMyAccount();
    m_loaded = true;
}

// ---- save ------------------------------------------------------------------------------

VTSVL_TAKERS::SaveResult VTSVL_TAKERS::saveRecord()
{
    // With neither a last name nor a user name, the panel is taken to be empty and nothing is
    // written.
    if (TALAST->text().isEmpty() && TAUsername->text().isEmpty())
        return SaveResult::Nothing;
    CDAC_ADO& db = vldb()->Database();
    const QString userName = TAUsername->text();
    const QString primaryId = TASSNUM->text();
    // Both checks run before the row is opened, so a duplicate stops the whole save and not just
    // that field. Only a changed, non-empty value is looked up; a change of case alone, "ann" to
    // "Ann", counts as changed. If both values are taken, the user name is the one reported.
    if (userName.compare(m_storedUsername, Qt::CaseSensitive) != 0 && !userName.isEmpty()
        && UsersModel::UserNameTaken(db, userName, m_taID))
        return SaveResult::DuplicateUserName;
    if (primaryId.compare(m_storedPrimaryId, Qt::CaseSensitive) != 0 && !primaryId.isEmpty()
        && UsersModel::PrimaryIdTaken(db, primaryId, m_taID))
        return SaveResult::DuplicatePrimaryId;
    auto rs = db.RunSQLReturnRS(QStringLiteral("select * FROM takers WHERE ta_id = %1").arg(m_taID), 1, 3, 1);
    // The row may have been deleted since it was loaded; the save then ends quietly and does not
    // create it again.
    if (rs->Eof()) {
        rs->Close();
        return SaveResult::Nothing;
    }
    // Assigns to a column of the open row; nothing is sent before Update below.
    auto set = [&](const char* c, const QVariant& value) { rs->Fields(QString::fromLatin1(c)) = value; };
    set("ta_address", nullIfEmpty(Address->toPlainText()));
    set("ta_city", nullIfEmpty(TACITY->text()));
    set("ta_state", nullIfEmpty(TASTATE->text()));
    set("ta_zip", nullIfEmpty(TAZIP->text()));
    set("ta_phone", nullIfEmpty(TAPHONE->text()));
    set("ta_id1", nullIfEmpty(primaryId));
    set("ta_id2", nullIfEmpty(TAID2->text()));
    set("ta_email", nullIfEmpty(TAEmail->text()));
    set("ta_isdisabled", db.EscapeBoolDB(cbDisableUser->isChecked()));
    set("ta_last", nullIfEmpty(TALAST->text()));
    set("ta_first", nullIfEmpty(TAFIRST->text()));
    set("ta_mi", nullIfEmpty(TAMI->text()));
    set("ta_username", nullIfEmpty(userName));
    // An empty box keeps the stored password. Otherwise its MD5 digest is written, never the typed
    // text.
    if (!TAPassword->text().isEmpty())
        set("ta_password", CMD5().md5(TAPassword->text()));
    set("ta_logindisabled", db.EscapeBoolDB(cbDisableLogin->isChecked()));
    set("ta_note", TANOTE->GetText().trimmed().isEmpty() ? QVariant() : QVariant(TANOTE->GetTextRTF()));
    set("ta_permissions", m_permissions);
    set("ta_resetpassword", db.EscapeBoolDB(cbResetPass->isChecked()));
    // The combo boxes have no length limit, so the country is cut to 50 characters here and the
    // gender to one.
    const QString country = TACOUNTRY->currentText();
    set("ta_country", country.isEmpty() ? QVariant() : QVariant(country.left(50)));
    const QString gender = TAGENDER->currentText();
    set("ta_gender", gender.isEmpty() ? QVariant() : QVariant(gender.left(1)));
    set("ta_usertype", oUserType[0]->isChecked() ? 1 : oUserType[1]->isChecked() ? 2 : 3);
    // Columns are numbered from 1 and boxes from 0, so txtCustom[0] goes to ta_custom1.
    for (int i = 0; i < 10; ++i)
        rs->Fields(QStringLiteral("ta_custom%1").arg(i + 1)) = nullIfEmpty(txtCustom[i]->text());
    rs->Update();
    rs->Close();
    // Set only after Update has returned. If it throws, the old values stay and the next save
    // checks for duplicates again.
    m_storedUsername = userName;
    m_storedPrimaryId = primaryId;
    if (!TAPassword->text().isEmpty())
        lblCurrentPassword->setText(QStringLiteral("*****"));
    return SaveResult::Stored;
}

// Speaks up for the two duplicate results only; Stored and Nothing pass in silence.
void VTSVL_TAKERS::showSaveProblem(SaveResult r)
{
    if (r == SaveResult::DuplicatePrimaryId)
        platform::MsgBox(QStringLiteral("You already have a user with that Primary ID. Primary IDs must be unique."),
                         vb::vbInformation);
    else if (r == SaveResult::DuplicateUserName)
        platform::MsgBox(QStringLiteral("You already have a user with that User Name. User Names must be unique."),
                         vb::vbInformation);
}

// For callers such as event handlers that have nobody to pass an error to: a database error
// becomes a message here, since Qt does not support exceptions thrown through its event loop.
void VTSVL_TAKERS::saveReporting()
{
    try {
        showSaveProblem(saveRecord());
    } catch (const vb::VLError& e) {
        modErrors::ShowAppError(e);
    }
}

// ---- leaving boxes ---------------------------------------------------------------------

bool VTSVL_TAKERS::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::FocusIn) {
        // Keeps the name as it was on entering the box, for TALAST_LostFocus to put back if the
        // box is left empty.
        if (watched == TALAST)
            m_lastName = TALAST->text();
        else if (watched == SSTab1 && SSTab1->Tab() == 1 && TAUsername->isEnabled() && TAUsername->isVisible())
            TAUsername->setFocus();
    } else if (e->type() == QEvent::FocusOut && !m_loading) {
        // Another window coming up (a message, a menu) is no leaving of the box.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            return QWidget::eventFilter(watched, e);
        // Only some boxes store the record on leaving: TASSNUM and TAUsername do, while the names
        // only refresh the tree text and the password is only trimmed.
        if (watched == TALAST)
            TALAST_LostFocus();
        else if (watched == TAFIRST)
            TAFIRST_LostFocus();
        else if (watched == TASSNUM)
            TASSNUM_LostFocus();
        else if (watched == TAUsername)
            TAUsername_LostFocus();
        else if (watched == TAPassword)
            TAPassword_LostFocus();
        else if (watched == TAEmail && !TAEmail_Validate()) {
            // Focus is still moving to the next widget at this point, so setting it back directly
            // could be undone. The queued call runs once the event has been dealt with, and
            // QPointer covers the box being destroyed before then.
            QMetaObject::invokeMethod(TAEmail, [box = QPointer<QLineEdit>(TAEmail)] {
                if (box)
                    box->setFocus();
            }, Qt::QueuedConnection);
        }
    }
    // The event is passed on in all cases, so the boxes keep their normal focus behaviour.
    return QWidget::eventFilter(watched, e);
}

// Rebuilds the caption of the user's tree node from the boxes, saved or not. User nodes have the
// key "u" plus the id, such as u42.
void VTSVL_TAKERS::refreshNodeText()
{
    try {
        if (!m_tree)
            return;
        // A user whose branch has not been loaded has no node; nothing needs updating then. Errors
        // are dropped too, as only the display is affected.
        if (Node* n = m_tree->tvwDB()->Nodes().Find(QStringLiteral("u%1").arg(m_taID)))
            n->setText(m_tree->MakeUserName(TALAST->text(), TAFIRST->text(), TAUsername->text(), TASSNUM->text(), m_userType));
    } catch (const vb::VLError&) {
    }
}

// The last name cannot be emptied: a blank entry, or one of spaces only, brings back the name from
// when the box was entered. The row itself is written at the next save.
void VTSVL_TAKERS::TALAST_LostFocus()
{
    TALAST->setText(TALAST->text().trimmed());
    if (TALAST->text().isEmpty())
        TALAST->setText(m_lastName);
    else
        refreshNodeText();
}

void VTSVL_TAKERS::TAFIRST_LostFocus() { refreshNodeText(); }

// Leaving this box stores the whole record, so a duplicate is reported right away. The typed ID
// then stays in the box to be corrected, and the tree text is not refreshed.
void VTSVL_TAKERS::TASSNUM_LostFocus()
{
    try {
        const SaveResult r = saveRecord();
        if (r == SaveResult::DuplicatePrimaryId || r == SaveResult::DuplicateUserName) {
            showSaveProblem(r);
            return;
        }
        refreshNodeText();
    } catch (const vb::VLError& e) {
        modErrors::ShowAppError(e);
    }
}

void VTSVL_TAKERS::TAUsername_LostFocus()
{
    TAUsername->setText(TAUsername->text().trimmed());
    // An empty user ID is reported and nothing is stored at this point.
    if (TAUsername->text().isEmpty()) {
        platform::MsgBox(QStringLiteral("You must enter a User ID."), vb::vbInformation);
        return;
    }
    try {
        const SaveResult r = saveRecord();
        // Unlike a duplicate primary ID, a user name already in use is removed from the box after
        // the message.
        if (r == SaveResult::DuplicateUserName) {
            showSaveProblem(r);
            TAUsername->clear();
            return;
        }
        showSaveProblem(r);
        refreshNodeText();
    } catch (const vb::VLError& e) {
        modErrors::ShowAppError(e);
    }
}

// Keeps surrounding spaces out of the digest that saveRecord makes. An entry of spaces only
// becomes empty and so leaves the password unchanged.
void VTSVL_TAKERS::TAPassword_LostFocus() { TAPassword->setText(TAPassword->text().trimmed()); }

// An address is optional, so an empty box passes. A false result makes eventFilter bring the focus
// back to the box.
bool VTSVL_TAKERS::TAEmail_Validate()
{
    QString text = TAEmail->text();
    if (text.isEmpty() || modEmail::ValidateEmail(text, false))
        return true;
    platform::MsgBox(QStringLiteral("Please enter a valid email address."), vb::vbInformation);
    return false;
}

// ---- type ------------------------------------------------------------------------------

void VTSVL_TAKERS::oUserType_Click(int index)
{
    // Index 0, 1 or 2 becomes user type 1, 2 or 3.
    const int16_t type = int16_t(index + 1);
    setPermissionCaptions(type);
    m_userType = type;
    // The captions and m_userType above are also needed while loading; the database and tree work
    // below is for a real change only. A second click on the type already applied ends here.
    if (m_loading || type == m_appliedType)
        return;
    try {
        m_appliedType = type;
        // The branch of the new type is loaded before the user is moved to it.
        if (m_tree)
            m_tree->ensureLoaded(type == 2 ? QStringLiteral("Instructors") : type == 1 ? QStringLiteral("Admins")
                                                                                      : QStringLiteral("Takers"));
        // Takes the user out of the present folder, since folders are created for one user type.
        // Only hier_id changes here; ta_usertype is written by the next saveRecord from the option
        // buttons.
        vldb()->Database().RunSQL(QStringLiteral("update takers set hier_id = 0 where ta_id = %1").arg(m_taID), 1);
        if (type == 3)
            enrolInAutomaticClasses();
        if (m_tree)
            m_tree->moveUser(m_taID);
        refreshNodeText();
    } catch (const vb::VLError& e) {
        modErrors::ShowAppError(e);
    }
}

// Gives the user the tests of those classes they belong to whose cl_enrollment flag is set. The
// class memberships must already exist; none are added here.
void VTSVL_TAKERS::enrolInAutomaticClasses()
{
    CDAC_ADO& db = vldb()->Database();
    auto classes = db.RunSQLReturnRS(QStringLiteral("select tc.cl_id from takers_classes tc, classes c where tc.cl_id = c.cl_id "
                                                    "and tc.ta_id = %1 and c.cl_enrollment = ")
                                         .arg(m_taID)
                                     + db.EscapeBoolDB(true, true));
    // The ids are collected and the recordset closed before the next query, so the nested loops do
    // not run with several open at once. The tests below are handled the same way.
    QList<int32_t> classIds;
    for (; !classes->Eof(); classes->MoveNext())
        classIds << classes->value(0).toInt();
    classes->Close();
    for (int32_t cl : classIds) {
        auto tests = db.RunSQLReturnRS(QStringLiteral("select t.tst_id from tests_classes t where t.cl_id = %1").arg(cl));
        QList<int32_t> testIds;
        for (; !tests->Eof(); tests->MoveNext())
            testIds << tests->value(0).toInt();
        tests->Close();
        for (int32_t tst : testIds) {
            auto rs = db.RunSQLReturnRS(
                QStringLiteral("select * from takers_tests where cl_id = %1 and tst_id = %2 and ta_id = %3").arg(cl).arg(tst).arg(m_taID),
                1, 3, 1);
            // Adds only what is missing, so running it again creates no duplicates: with three
            // tests of which one is assigned, two rows are added and the existing one keeps its
            // enrolled time.
            if (rs->Eof()) {
                rs->AddNew();
                rs->Fields(QStringLiteral("ta_id")) = m_taID;
                rs->Fields(QStringLiteral("cl_id")) = cl;
                rs->Fields(QStringLiteral("tst_id")) = tst;
                rs->Fields(QStringLiteral("enrolled")) = QDateTime::currentDateTime();
                rs->Update();
            }
            rs->Close();
        }
    }
}

// ---- scores ----------------------------------------------------------------------------

void VTSVL_TAKERS::fillScores()
{
    // Emptied before the test for a user, so that with no user loaded the list does not keep the
    // scores of the last one.
    lstScoresList->Items().Clear();
    if (m_taID == 0)
        return;
    auto rs = vldb()->Database().RunSQLReturnRS(
        QStringLiteral("Select su_id, su_lastscore, su_datestarted, su_attempts, tst_name, su_q_bank_score, su_corrupt from "
                       "summary, tests WHERE summary.ta_id = %1 AND tests.tst_id = summary.tst_id")
            .arg(m_taID));
    const QDateTime epoch(QDate(1970, 1, 1), QTime(0, 0));
    for (; !rs->Eof(); rs->MoveNext()) {
        auto v = [&](const char* c) { return rs->value(QString::fromLatin1(c)); };
        const QVariant corrupt = v("su_corrupt");
        // An empty su_corrupt counts as a sound score; only a value other than 0 puts the mark in
        // front of the test name.
        const bool isCorrupt = !corrupt.isNull() && corrupt.toInt() != 0;
        ListItem* item = lstScoresList->Items().Add(
            0, QString(), (isCorrupt ? QStringLiteral("(corrupt) ") : QString()) + u' ' + textOf(v("tst_name")));
        const QVariant started = v("su_datestarted");
        item->setSubItems(1, started.isNull() ? QString() : vb::Format(started));
        const double score = v("su_lastscore").isNull() ? 0 : v("su_lastscore").toDouble();
        const double possible = v("su_q_bank_score").isNull() ? 0 : v("su_q_bank_score").toDouble();
        // Shows points reached and points possible, for example "42.5/50".
        item->setSubItems(2, round2(score) + u'/' + round2(possible));
        // With 42.5 of 50 points this gives "85". When no points are possible a dash stands in,
        // which also avoids dividing by zero.
        const QString percent = possible > 0 ? round2(score / possible * 100) : QStringLiteral("-");
        item->setSubItems(3, percent);
        item->setSubItems(4, textOf(v("su_attempts")));
        // The list keeps the key of the score in this hidden column, and deleteSelectedScores
        // reads it back from here.
        item->setSubItems(5, v("su_id").isNull() ? QStringLiteral("0") : v("su_id").toString());
        item->setSubItems(6, QString());
        const QDateTime taken = started.toDateTime();
        // Counts from the start date to the epoch, so dates after 1970 give negative numbers that
        // grow in size the later the test was started. A missing or invalid date gives 0.
        const double seconds = started.isNull() || !taken.isValid() ? 0 : double(taken.secsTo(epoch));
        item->setSubItems(7, vb::Format(seconds, kKeyPattern));
        // The score column sorts by the share of points reached and not by the points: 9/10 has
        // key 0.90 and ranks above 40/50 with 0.80.
        item->setSubItems(8, vb::Format(possible > 0 ? score / possible : 0.0, kKeyPattern));
        // Reads the rounded percentage back from its text, so the order agrees with what is shown;
        // a dash counts as 0.
        item->setSubItems(9, vb::Format(possible > 0 ? vb::Val(percent) : 0.0, kKeyPattern));
    }
    rs->Close();
}

// Columns are counted from 1 and sort keys from 0, so a click on Test (1) gives key 0 and on
// Attempt (5) gives key 4.
void VTSVL_TAKERS::lstScoresList_ColumnClick(int column)
{
    // Date, score and percentage sort by their key columns.
    int key = column - 1;
    // The visible text of these columns would sort as text, with "10/10" ahead of "9/10", so the
    // padded keys from fillScores take its place.
    if (column == 2)
        key = 7;
    else if (column == 3)
        key = 8;
    else if (column == 4)
        key = 9;
    // A second click on the same column turns the order round; a different column starts
    // ascending.
    if (lstScoresList->Sorted() && lstScoresList->SortKey() == key)
        lstScoresList->setSortOrder(lstScoresList->SortOrder() == platform::ui::ListView::lvwAscending
                                        ? platform::ui::ListView::lvwDescending
                                        : platform::ui::ListView::lvwAscending);
    else
        lstScoresList->setSortOrder(platform::ui::ListView::lvwAscending);
    lstScoresList->setSortKey(key);
    lstScoresList->setSorted(true);
}

void VTSVL_TAKERS::deleteSelectedScores()
{
    QList<ListItem*> selected;
    // Items are counted from 1. The selection is gathered first, because the list changes while
    // scores are being deleted.
    for (int i = 1; i <= lstScoresList->Items().Count(); ++i)
        if (ListItem* it = lstScoresList->Items().Item(i); it->Selected())
            selected << it;
    if (selected.isEmpty())
        return;
    // The second button is the default, so pressing Enter by accident does not delete anything.
    if (platform::MsgBox(QStringLiteral("Are you sure you want to delete the selected score(s)?"),
                         vb::vbYesNo | vb::vbDefaultButton2 | vb::vbQuestion)
        != vb::vbYes)
        return;
    platform::Hourglass busy;
    CDAC_ADO& db = vldb()->Database();
    // Goes from the bottom up: removing a row shifts only the rows after it, so those still to be
    // deleted keep their positions.
    for (auto it = selected.crbegin(); it != selected.crend(); ++it) {
        const qint64 suId = (*it)->SubItems(5).toLongLong();
        try {
            // The three deletes of a score stand or fall together.
            CDAC_ADO::TransactionGuard tx(db, 1);
            for (const char* table : {"detail", "summary", "summary_section"})
                vldb()->ExecuteSQL(QStringLiteral("Delete from %1 WHERE su_id = %2").arg(QLatin1String(table)).arg(suId));
            tx.commit();
        } catch (const vb::VLError& e) {
            // One failure ends the run. Scores handled before it are committed and stay deleted;
            // this one and the remaining ones stay in the list.
            modErrors::ShowAppError(e);
            return;
        }
        Session().Log(TALAST->text() + u',' + TAFIRST->text(), 153, CurrentUser().ID);
        // The row leaves the list only once its delete has been committed, so the list keeps
        // matching the database.
        lstScoresList->Items().Remove(QVariant::fromValue((*it)->Index()));
    }
}

// ---- keys and e-mail ---------------------------------------------------------------------

QLineEdit* VTSVL_TAKERS::activeTextBox() const
{
    // Only a line edit inside this panel counts. That includes the one within the editable country
    // box, which is a descendant of the panel as well.
    auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    return e && isAncestorOf(e) ? e : nullptr;
}

void VTSVL_TAKERS::keyPress(const QVariant& key)
{
    // A key that is not a string becomes an empty command, which matches none of the cases below.
    const QString k = key.typeId() == QMetaType::QString ? key.toString() : QString();
    QWidget* focus = QApplication::focusWidget();
    auto* plain = qobject_cast<QPlainTextEdit*>(focus);
    if (plain && !isAncestorOf(plain))
        plain = nullptr;
    QLineEdit* line = activeTextBox();
    // F5 and Del act on the score list only when no text box of the panel has the focus; inside a
    // box, Del edits text and cannot start deleting scores.
    if (!line && !plain) {
        if (k == QLatin1String("F5"))
            fillScores();
        else if (k == QLatin1String("Del"))
            deleteSelectedScores();
        return;
    }
    // From here one of line and plain is set. Line edits and plain text boxes take the same
    // commands, but Del differs: with nothing selected, a line edit loses the character after the
    // cursor, while a plain text box is left unchanged.
    if (k == QLatin1String("A"))
        line ? line->selectAll() : plain->selectAll();
    else if (k == QLatin1String("C"))
        line ? line->copy() : plain->copy();
    else if (k == QLatin1String("X"))
        line ? line->cut() : plain->cut();
    else if (k == QLatin1String("V"))
        line ? line->paste() : plain->paste();
    else if (k == QLatin1String("Del"))
        line ? line->del() : plain->textCursor().removeSelectedText();
    else if (k == QLatin1String("Z"))
        line ? line->undo() : plain->undo();
}

void VTSVL_TAKERS::SendEmailButton_Click()
{
    const QString address = TAEmail->text();
    if (address.isEmpty()) {
        // The e-mail box is on the Personal tab, which has to be in front for the box to be seen
        // and take the focus.
        if (SSTab1->Tab() != 2)
            SSTab1->setTab(2);
        platform::MsgBox(QStringLiteral("Please enter an e-mail address for this user."), vb::vbInformation);
        TAEmail->setFocus();
        return;
    }
    // Address and subject are percent-encoded, so neither can add fields of its own.
    const QString url = QStringLiteral("mailto:") + QString::fromLatin1(QUrl::toPercentEncoding(address, "@"))
                        + QStringLiteral("?subject=")
                        + QString::fromLatin1(QUrl::toPercentEncoding(QStringLiteral("E-mail generated from ") + modVLCommon::GetErrorSource()));
    // 0 means the message was handed over. The two ways of failing set a number and a text, so
    // that one message below serves both.
    int number = 0;
    QString description;
    const QString openable = modURL_RTF::OpenableAddress(url);
    if (openable.isEmpty()) {
        number = 5;
        description = QStringLiteral("The e-mail address cannot be opened.");
    } else if (!modURL_RTF::urlOpener()(openable)) {
        number = 5;
        description = QStringLiteral("No e-mail program took the message.");
    }
    if (number == 0)
        return;
    platform::MsgBox(QStringLiteral("Error sending e-mail.  You might not have a MAPI-enabled e-mail client installed on your "
                                    "computer.\r\n\r\nError Number: ")
                         + QString::number(number) + QStringLiteral("\r\nError Description: ") + description,
                     vb::vbOKOnly, QStringLiteral("E-mail Error"));
}

// ---- users and user folders ----------------------------------------------------------------

QString VTSVL_TAKERS::addNewRecord(int32_t& folderId, int32_t& userType)
{
    // While adding, a type option set in code is no type change.
    struct Adding {
        bool& flag;
        // Holding the flag by reference lets the destructor reset it on each of the early returns
        // below too.
        explicit Adding(bool& f) : flag(f) { flag = true; }
        ~Adding() { flag = false; }
    };
    // Stores the user on show before m_taID changes to the new one. The method returns the new
    // name, or an empty string when nobody was added.
    if (m_taID != 0 && m_loaded)
        saveReporting();
    QString name;
    {
        // Also keeps eventFilter from storing the old record while the prompt takes the focus. The
        // block ends before gotoTaker, which sets and resets the same flag itself.
        Adding adding(m_loading);
        const QString typed = platform::InputBox(
            QStringLiteral("Enter the user name of the new user:\n\nUser names are limited to 16 characters."),
            QStringLiteral("New User"));
        CDAC_ADO& db = vldb()->Database();
        const UsersModel::NameCheck check = UsersModel::CheckNewUserName(db, typed);
        switch (check.problem) {
        // An empty entry ends without a message, while the other problems are explained to the
        // user.
        case UsersModel::NameProblem::Empty: return QString();
        case UsersModel::NameProblem::TooLong:
            platform::MsgBox(QStringLiteral("User names are limited to 16 characters.\n\nPlease use a shorter name."),
                             vb::vbInformation);
            return QString();
        case UsersModel::NameProblem::Taken:
            platform::MsgBox(QStringLiteral("The user name ") + check.name + QStringLiteral(" is already taken."), vb::vbInformation);
            return QString();
        case UsersModel::NameProblem::None: break;
        }
        try {
            // If the insert throws, the assignment does not take place and m_taID still names the
            // user on show.
            m_taID = UsersModel::InsertUser(db, check.name, userType, folderId);
        } catch (const vb::VLError& e) {
            modErrors::ShowAppError(e);
            return QString();
        }
        name = check.name;
    }
    // m_taID already names the new row while the boxes still hold the previous user. Without this
    // line gotoTaker would first store those old values in the new row.
    m_loaded = false;
    gotoTaker(m_taID);
    SSTab1->setTab(1);
    TALAST->setFocus();
    return name;
}

// Deletes the selected folder or the user on show, and returns true only when that has happened.
// The tree node is not removed here.
bool VTSVL_TAKERS::deleteCurrentRecord()
{
    Node* sel = m_tree ? m_tree->tvwDB()->SelectedItem() : nullptr;
    if (sel && sel->Tag().toString() == QLatin1String("UserTopic"))
        return deleteCurrentUserFolder();
    // The initial administrator and the user who is logged in cannot be deleted; both tests come
    // before any question is asked.
    if (TAUsername->text() == modFindUser::InitialAdministratorUserID()) {
        platform::MsgBox(QStringLiteral("You cannot delete this user. "), vb::vbExclamation);
        return false;
    }
    if (m_taID == CurrentUser().ID) {
        platform::MsgBox(QStringLiteral("You cannot delete yourself while you are logged in. "), vb::vbExclamation);
        return false;
    }
    // Looks at the list as last filled, not at the database, so the scores have to be deleted
    // through the list first.
    if (lstScoresList->Items().Count() > 0) {
        platform::MsgBox(QStringLiteral("There are scores associated with this user.\n\nDelete the scores first, then you will be "
                                        "able to delete the user."),
                         vb::vbInformation);
        return false;
    }
    const QString first = TAFIRST->text();
    if (platform::MsgBox(QStringLiteral("Are you sure you want to delete user ") + TALAST->text()
                             + (first.isEmpty() ? QString() : QStringLiteral(", ")) + first + u'?',
                         vb::vbYesNo | vb::vbDefaultButton2 | vb::vbQuestion)
        != vb::vbYes)
        return false;
    try {
        UsersModel::DeleteUser(vldb()->Database(), m_taID);
    } catch (const vb::VLError& e) {
        platform::MsgBox(QStringLiteral("An error has occurred while deleting the current record. The text of the error is:  \n")
                             + e.Description(),
                         vb::vbCritical);
        return false;
    }
    // The row is gone: nothing is left to store.
    m_loaded = false;
    m_taID = 0;
    return true;
}

// Returns the name of the new folder, or an empty string when the entry was empty or the insert
// failed. The id of the new folder is kept in m_folderId.
QString VTSVL_TAKERS::addNewUserFolder(int32_t parentId, int16_t userType)
{
    const QString name = platform::InputBox(QStringLiteral("Enter the name of the new User Folder:"), QStringLiteral("New User Folder"));
    if (name.isEmpty())
        return QString();
    try {
        m_folderId = UsersModel::InsertFolder(vldb()->Database(), name, parentId, userType);
    } catch (const vb::VLError& e) {
        modErrors::ShowAppError(e);
        return QString();
    }
    Session().Log(name, 270, CurrentUser().ID);
    return name;
}

// Answers whether the new text of a tree node is accepted. Only user folders can be renamed this
// way; empty text returns true without touching the database.
QVariant VTSVL_TAKERS::editCurrentTreeField(const QString& newText)
{
    if (newText.isEmpty())
        return true;
    Node* sel = m_tree ? m_tree->tvwDB()->SelectedItem() : nullptr;
    if (!sel || sel->Tag().toString() != QLatin1String("UserTopic"))
        return false;
    try {
        // Folder keys are a letter followed by the id, so "r12" gives 12.
        UsersModel::RenameFolder(vldb()->Database(), int32_t(vb::Val(sel->Key().mid(1))), newText);
    } catch (const vb::VLError& e) {
        platform::MsgBox(QStringLiteral("An error has occurred (") + QString::number(e.Number())
                             + QStringLiteral("). The text of the error is:  \n") + e.Description(),
                         vb::vbCritical);
        return false;
    }
    return true;
}

void VTSVL_TAKERS::moveSelectedUser(const QString& id, const QString& target, int16_t userType)
{
    moveInTree(false, id, target, userType);
}

void VTSVL_TAKERS::moveSelectedFolder(const QString& id, const QString& target, int16_t userType)
{
    moveInTree(true, id, target, userType);
}

// Shared by both move methods: changes the database first and the tree only if that succeeded.
// Failures are silent and leave the node where it was.
void VTSVL_TAKERS::moveInTree(bool folder, const QString& id, const QString& target, int16_t userType)
{
    try {
        bool ok = false;
        const int32_t source = id.toInt(&ok);
        const std::optional<int32_t> dest = UsersModel::DestinationFolder(target, userType);
        // An id that is not a number, a target with no matching folder or a missing tree ends the
        // move before anything is written.
        if (!ok || !dest || !m_tree)
            return;
        // Folder 0 is the top level, where each user type has its own named branch. Any other
        // folder is found by its key, so 7 gives "r7".
        const QString destKey = *dest == 0 ? (userType == 3   ? QStringLiteral("Takers")
                                              : userType == 1 ? QStringLiteral("Admins")
                                                              : QStringLiteral("Instructors"))
                                           : QStringLiteral("r%1").arg(*dest);
        // The destination is loaded first, so its load does not bring the moved node a second time.
        m_tree->ensureLoaded(destKey);
        CDAC_ADO& db = vldb()->Database();
        const bool moved = folder ? UsersModel::MoveFolder(db, source, *dest, userType)
                                  : UsersModel::MoveUser(db, source, *dest, userType);
        // When the move is refused the tree stays as it is, so it does not show a place the
        // database does not have.
        if (!moved)
            return;
        platform::ui::NodeCollection& nodes = m_tree->tvwDB()->Nodes();
        // Both nodes are looked up only now, after the branch has been loaded. If the moved node
        // is not in the tree, the database change stands on its own.
        Node* destNode = nodes.Find(destKey);
        Node* n = nodes.Find((folder ? QStringLiteral("r%1") : QStringLiteral("u%1")).arg(source));
        if (destNode && n)
            n->setParent(destNode);
    } catch (const vb::VLError&) {
        // A failed move ends the operation.
    }
}

// Asks first, then deletes the folder that is selected in the tree. Reached from
// deleteCurrentRecord when the selected node carries the folder tag.
bool VTSVL_TAKERS::deleteCurrentUserFolder()
{
    Node* sel = m_tree ? m_tree->tvwDB()->SelectedItem() : nullptr;
    if (!sel)
        return false;
    if (platform::MsgBox(QStringLiteral("Are you sure you want to delete User Folder ") + sel->Text() + u'?',
                         vb::vbYesNo | vb::vbQuestion)
        != vb::vbYes)
        return false;
    try {
        m_tree->ensureLoaded(sel->Key());
        // The key without its first letter is the folder id, as in editCurrentTreeField.
        m_folderId = int32_t(vb::Val(sel->Key().mid(1)));
        UsersModel::DeleteFolder(vldb()->Database(), m_folderId);
    } catch (const vb::VLError& e) {
        platform::MsgBox(QStringLiteral("An error has occurred (") + QString::number(e.Number())
                             + QStringLiteral("). The text of the error is:  \n") + e.Description(),
                         vb::vbCritical);
        return false;
    }
    // Tells the caller that the folder's row is gone; its node has not been taken out of the tree
    // here.
    return true;
}
