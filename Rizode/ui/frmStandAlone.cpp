/*
 * Builds and runs a single window that shows one of three frames at a time: the main menu, the
 * personal details form or the list of saved attempts. The constructor creates the controls,
 * formLoad fills them from the taker's row and from the log-in window, and showView switches
 * frames and lays them out. The bottom Save button serves two frames and acts on the one that is
 * visible, so switch frames through showView. Details are checked when certain boxes lose focus
 * and again on saving, and are then written in one transaction. Closing the window drops the
 * session's lock and, if the session still has its forms, brings the log-in window back.
 */
#include "Rizode/ui/frmStandAlone.h"

#include "Rizode/CSession.h"
#include "Rizode/ScoresFile.h"
#include "Rizode/modRizodeUtil.h"
#include "Rizode/ui/RizodeForms.h"
#include "Rizode/ui/frmLogin.h"
#include "Rizode/ui/frmMain.h"
#include "common/CDAC_ADO.h"
#include "common/CMD5.h"
#include "common/HTMLHelp.h"
#include "common/VLDatabase.h"
#include "common/VLLock.h"
#include "common/modErrors.h"
#include "common/modVLCommon.h"
#include "common/ui/modBrowsing.h"
#include "platform/Prompt.h"
#include "platform/VB.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"

#include <QCloseEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

namespace rizode {

using platform::ui::TwipsToPixels;

namespace {

// Holds the one loaded window. A QPointer turns null by itself when the widget is deleted, so no
// code here has to reset it after a close.
QPointer<frmStandAlone>& loaded()
{
    static QPointer<frmStandAlone> form;
    return form;
}

// Turns a database Null into an empty string for the boxes. nullIfEmpty is the way back, so a Null
// column that is loaded and saved unedited stays Null.
QString textOf(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

QVariant nullIfEmpty(const QString& s)
{
    return s.isEmpty() ? QVariant() : QVariant(s);
}

// Marks the captions of required boxes; the colour matches the "Blue fields are required" legend
// on the same form.
const QString kBlue = QStringLiteral("color: rgb(0, 0, 255);");

} // namespace

// Returns nullptr before the first load and again once a closed window has been deleted.
frmStandAlone* StandAloneForm()
{
    return loaded().data();
}

// Creates the window on the first call and returns the same one after that, without reading the
// taker's row again. The window is not shown here. The reference is good until the window is
// closed, because closing deletes it.
frmStandAlone& LoadStandAlone()
{
    if (!loaded())
        loaded() = new frmStandAlone;
    return *loaded();
}

frmStandAlone::frmStandAlone(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmStandAlone"));
    // Closing deletes the object, so the next LoadStandAlone builds a new window and reads the
    // details of whoever is logged in then.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Standalone Rizode"));
    const auto button = [](QWidget* p, const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, p);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    const auto label = [](QWidget* p, const char* name, const QString& caption = QString()) {
        auto* l = new QLabel(caption, p);
        l->setObjectName(QLatin1String(name));
        return l;
    };

    frameMainMenu = new QFrame(this);
    frameMainMenu->setObjectName(QStringLiteral("frameMainMenu"));
    Picture1 = label(frameMainMenu, "Picture1");
    lblInstitution = label(frameMainMenu, "lblInstitution");
    lblInstitutionAddnl = label(frameMainMenu, "lblInstitutionAddnl");
    lblInstitutionAddnl->setWordWrap(true);
    lblInstitutionAddnl->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Each row carries the address of a member pointer, so the loop can both create the button and
    // store it in its member. A null description means no text beside the button.
    struct MenuRow {
        QPushButton** button;
        const char* name;
        const char* caption;
        const char* description;
    };
    const MenuRow rows[] = {
        {&btnTakeTest, "btnTakeTest", "Take Test", "See a list of available tests"},
        {&btnSave, "btnSave", "Save", "Resave a score from a Test you've already taken"},
        {&btnEditMyInfo, "btnEditMyInfo", "Edit Personal Information", "Change your address or other personal information"},
        {&btnCancel, "btnCancel", "Log Out", nullptr},
    };
    // The buttons go down in steps of 600 twips: 2400, 3000, 3600 and 4200.
    int top = 2400;
    for (const MenuRow& r : rows) {
        *r.button = button(frameMainMenu, r.name, QString::fromUtf8(r.caption));
        (*r.button)->setGeometry(TwipsToPixels(720), TwipsToPixels(top), TwipsToPixels(3015), TwipsToPixels(375));
        if (r.description) {
            QLabel* d = label(frameMainMenu, (QByteArray("lbl") + r.name).constData(), QString::fromUtf8(r.description));
            d->setGeometry(TwipsToPixels(3900), TwipsToPixels(top), TwipsToPixels(5000), TwipsToPixels(375));
        }
        top += 600;
    }

    frameMyInfo = new QFrame(this);
    frameMyInfo->setObjectName(QStringLiteral("frameMyInfo"));
    auto* grid = new QGridLayout(frameMyInfo);
    // One line of the details form. A null edit pointer marks the address, which needs a
    // multi-line box instead of a QLineEdit.
    struct Box {
        QLineEdit** edit;
        const char* name;
        const char* caption;
        int maxLength;
        bool required;
    };
    // The order of the entries decides the position on the form: the first seven fill the left
    // pair of columns, the other seven the right pair. Inserting an entry shifts the later ones
    // and moves the split.
    const Box boxes[] = {
        {&TALAST, "TALAST", "Last Name:", 20, true},
        {&TAFIRST, "TAFIRST", "First Name:", 20, false},
        {&TAMI, "TAMI", "Middle:", 20, false},
        {&TAUsername, "TAUsername", "User ID:", 16, true},
        {&TAPassword, "TAPassword", "Password:", 16, true},
        {&TAPassword2, "TAPassword2", "Retype password:", 16, true},
        {nullptr, "Address", "Address:", 50, false},
        {&TACITY, "TACITY", "City:", 15, false},
        {&TASTATE, "TASTATE", "Province:", 2, false},
        {&TAZIP, "TAZIP", "Postal Code:", 10, false},
        {&TAPHONE, "TAPHONE", "Phone:", 15, false},
        {&TASSNUM, "TASSNUM", "Primary ID:", 11, true},
        {&TAID2, "TAID2", "Secondary ID:", 15, false},
        {&TAEmail, "TAEmail", "E-Mail:", 100, false},
    };
    int row = 0;
    for (const Box& b : boxes) {
        QLabel* l = label(frameMyInfo, (QByteArray("lbl") + b.name).constData(), QString::fromUtf8(b.caption));
        if (b.required)
            l->setStyleSheet(kBlue);
        QWidget* w;
        if (b.edit) {
            auto* e = new QLineEdit(frameMyInfo);
            e->setObjectName(QLatin1String(b.name));
            // The limit applies to typed text and to text set by formLoad alike.
            e->setMaxLength(b.maxLength);
            *b.edit = e;
            w = e;
        } else {
            Address = new QPlainTextEdit(frameMyInfo);
            Address->setObjectName(QStringLiteral("Address"));
            // Without this the Tab key would put a tab character into the address instead of
            // moving to the next box.
            Address->setTabChangesFocus(true);
            Address->setMaximumHeight(TwipsToPixels(735));
            // QPlainTextEdit has no length limit of its own, so the text is cut to 50 characters
            // here. The setPlainText call raises textChanged once more, but by then the text is 50
            // long and the second pass does nothing.
            connect(Address, &QPlainTextEdit::textChanged, this, [this] {
                const QString t = Address->toPlainText();
                if (t.size() > 50)
                    Address->setPlainText(t.left(50));
            });
            w = Address;
        }
        // Entry 9, the postal code, gets row 9 % 7 = 2 and column 2, with its box in column 3. The
        // notes below use grid rows 7 and 8, right after the seven rows of boxes.
        const int col = row < 7 ? 0 : 2;
        grid->addWidget(l, row % 7, col);
        grid->addWidget(w, row % 7, col + 1);
        ++row;
    }
    for (QLineEdit* e : {TAPassword, TAPassword2}) {
        e->setEchoMode(QLineEdit::Password);
        e->setStyleSheet(QString());
    }
    // The primary ID is shown but cannot be edited. SavePersonalInfo still writes the box back, so
    // the value makes a round trip through it.
    TASSNUM->setEnabled(false);
    QLabel* blue = label(frameMyInfo, "lblBlue", QStringLiteral("<span style=\"color: rgb(0, 0, 255)\">Blue</span> fields are required."));
    QLabel* cs = label(frameMyInfo, "lblCase", QStringLiteral("All fields are case sensitive"));
    QLabel* be = label(frameMyInfo, "lblBeSure", QStringLiteral("Be sure to use any information specifically provided by"));
    lblInstitutionB = label(frameMyInfo, "lblInstitutionB");
    grid->addWidget(blue, 7, 0, 1, 2);
    grid->addWidget(cs, 7, 2, 1, 2);
    grid->addWidget(be, 8, 0, 1, 2);
    grid->addWidget(lblInstitutionB, 8, 2, 1, 2);

    frameSave = new QFrame(this);
    frameSave->setObjectName(QStringLiteral("frameSave"));
    // Selecting by row means a click on any cell marks the whole attempt, and btnGenericSave_Click
    // then reads RowSel to find it.
    MSFlexGrid1 = new platform::ui::FlexGrid(frameSave, QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->setCols(7);
    MSFlexGrid1->setRows(2);
    MSFlexGrid1->setFixedRows(1);
    MSFlexGrid1->setFixedCols(1);
    MSFlexGrid1->setSelectionMode(platform::ui::FlexGrid::flexSelectionByRow);

    // These controls belong to the window and not to a frame, because the details form and the
    // attempt list share them. ShowBottomButtons shows or hides them together.
    btnGenericSave = button(this, "btnGenericSave", QStringLiteral("Save"));
    btnMMCancel = button(this, "btnMMCancel", QStringLiteral("Cancel"));
    btnLo = button(this, "btnLo", QStringLiteral("Log Out"));
    lblGenericSave = label(this, "lblGenericSave");
    lblMMCancel = label(this, "lblMMCancel");
    for (QLabel* l : {lblGenericSave, lblMMCancel})
        l->setWordWrap(true);

    connect(btnTakeTest, &QPushButton::clicked, this, &frmStandAlone::btnTakeTest_Click);
    connect(btnSave, &QPushButton::clicked, this, &frmStandAlone::btnSave_Click);
    connect(btnEditMyInfo, &QPushButton::clicked, this, &frmStandAlone::btnEditMyInfo_Click);
    connect(btnCancel, &QPushButton::clicked, this, &QWidget::close);
    connect(btnMMCancel, &QPushButton::clicked, this, &frmStandAlone::btnMMCancel_Click);
    connect(btnGenericSave, &QPushButton::clicked, this, &frmStandAlone::btnGenericSave_Click);
    connect(btnLo, &QPushButton::clicked, this, [this] {
        ShowBottomButtons(false);
        close();
    });
    connect(TAPassword, &QLineEdit::textChanged, this, &frmStandAlone::TAPassword_Change);
    // These three boxes need work when focus changes: the last name is trimmed or restored, the
    // user ID is checked and the two passwords are compared. See eventFilter.
    for (QLineEdit* e : {TALAST, TAUsername, TAPassword2})
        e->installEventFilter(this);

    // formLoad must run before showView: it moves the institution labels, and layoutViews, called
    // by showView, sizes lblInstitutionAddnl from its position.
    resize(TwipsToPixels(9570), TwipsToPixels(6810));
    formLoad();
    showView(frameMainMenu);
}

// Runs once, from the constructor. If the taker has no row the boxes stay empty, and a later
// SavePersonalInfo raises an error.
void frmStandAlone::formLoad()
{
    CSession& s = Session();
    CDAC_ADO& db = s.vldb()->Database();
    RecordsetPtr rs = db.RunSQLReturnRS(QStringLiteral("select * from takers where ta_id = ") + QString::number(s.UserTAID()), 0, 1, 1);
    if (!rs->Eof()) {
        // The same pairs of box and column appear in SavePersonalInfo; a new field has to be added
        // to both lists. The address is handled apart because it is not a QLineEdit.
        const struct {
            QLineEdit* box;
            const char* column;
        } fields[] = {{TACITY, "ta_city"},   {TASTATE, "ta_state"}, {TAZIP, "ta_zip"},     {TAPHONE, "ta_phone"},
                      {TASSNUM, "ta_id1"},   {TAID2, "ta_id2"},     {TAEmail, "ta_email"}, {TALAST, "ta_last"},
                      {TAFIRST, "ta_first"}, {TAMI, "ta_mi"},       {TAUsername, "ta_username"}};
        Address->setPlainText(textOf(rs->value(QStringLiteral("ta_address"))));
        for (const auto& f : fields)
            f.box->setText(textOf(rs->value(QString::fromLatin1(f.column))));
    }
    rs->Close();
    // The stored digest never reaches the window.
    TAPassword->clear();
    // Two empty password boxes mean that the password is unchanged: SavePersonalInfo writes the
    // column only when something was typed.
    TAPassword2->clear();

    // The look of the log-in window.
    if (frmLogin* login = Forms().LoginForm()) {
        // The labels of the log-in window are found by object name, and each may be absent, so
        // every use tests the pointer first.
        const auto part = [login](const char* name) { return login->findChild<QLabel*>(QLatin1String(name)); };
        if (QLabel* logo = part("Picture1")) {
            if (const QPixmap p = logo->pixmap(); !p.isNull())
                Picture1->setPixmap(p);
            // A log-in window without a logo hides the picture here too.
            Picture1->setVisible(!logo->pixmap().isNull());
            Picture1->move(logo->pos());
        }
        const QString institution = part("lblInstitution") ? part("lblInstitution")->text() : QString();
        lblInstitution->setText(institution);
        lblInstitution->setStyleSheet(QStringLiteral("font-size: 15pt; font-weight: bold;"));
        lblInstitution->move(TwipsToPixels(720), TwipsToPixels(600));
        // adjustSize comes after the text and the style sheet because it measures the label with
        // both.
        lblInstitution->adjustSize();
        lblInstitutionAddnl->setText(part("lblInstitutionAddnl") ? part("lblInstitutionAddnl")->text() : QString());
        lblInstitutionAddnl->move(TwipsToPixels(720), TwipsToPixels(1100));
        lblInstitutionB->setText(institution);
    }
    // The help topic that F1 opens. The edit and save views set 2406 and 2407, and returning
    // through btnMMCancel_Click sets 2405 again.
    m_helpContext = 2405;
}

// Makes the given frame the visible one, hides the other two and shows the bottom buttons for any
// frame but the main menu. btnGenericSave_Click depends on this, since it asks the frames which of
// them is visible.
void frmStandAlone::showView(QFrame* view)
{
    for (QFrame* f : {frameMainMenu, frameMyInfo, frameSave})
        f->setVisible(f == view);
    ShowBottomButtons(view != frameMainMenu);
    layoutViews();
}

void frmStandAlone::ShowBottomButtons(bool visible)
{
    for (QWidget* w : {static_cast<QWidget*>(btnMMCancel), static_cast<QWidget*>(btnGenericSave), static_cast<QWidget*>(btnLo),
                       static_cast<QWidget*>(lblGenericSave), static_cast<QWidget*>(lblMMCancel)})
        w->setVisible(visible);
}

// Works from the bottom up, because the frames get the height that the buttons leave. For a window
// 6810 twips high the button row starts at 6810 - 375 - 480 - 120 = 5835, and the two lower frames
// end 120 above it, at 5715. The main menu takes the full height, as the bottom buttons are hidden
// there.
void frmStandAlone::layoutViews()
{
    const int bw = TwipsToPixels(1815), bh = TwipsToPixels(375), lh = TwipsToPixels(480);
    const int bottomTop = height() - bh - lh - TwipsToPixels(120);
    const int third = width() / 3;
    btnGenericSave->setGeometry(TwipsToPixels(240), bottomTop, bw, bh);
    // Centres the button in the middle third. For a width of 9570 twips a third is 3190, so the
    // left edge is 3190 + (3190 - 1815) / 2, about 3877.
    btnMMCancel->setGeometry(third + (third - bw) / 2, bottomTop, bw, bh);
    btnLo->setGeometry(width() - bw - TwipsToPixels(240), bottomTop, bw, bh);
    lblGenericSave->setGeometry(TwipsToPixels(240), bottomTop + bh, third, lh);
    lblMMCancel->setGeometry(third, bottomTop + bh, third, lh);
    // In a very low window the difference is negative; the frames then get height 0.
    const int h = std::max(0, btnGenericSave->y() - TwipsToPixels(120));
    frameMainMenu->setGeometry(0, 0, width(), height());
    frameMyInfo->setGeometry(0, 0, width(), h);
    frameSave->setGeometry(0, 0, width(), h);
    // The grid is in no Qt layout, so it is fitted by hand, after its frame has received its new
    // size.
    MSFlexGrid1->setGeometry(0, 0, frameSave->width(), frameSave->height());
    lblInstitutionAddnl->resize(width() - lblInstitutionAddnl->x() - TwipsToPixels(240),
                                std::max(0, frameMainMenu->height() - (lblInstitutionAddnl->y() + TwipsToPixels(50))));
}

void frmStandAlone::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutViews();
}

void frmStandAlone::closeEvent(QCloseEvent* event)
{
    // An error while dropping the lock is swallowed, so it can neither keep the window open nor
    // stop the return to the log-in window.
    try {
        if (VLLock* lock = Session().curLock())
            lock->DropLock();
    } catch (const vb::VLError&) {
    } catch (const std::exception&) {
    }
    event->accept();
    // HasSession is asked first, because Session() and Forms() are used only when there is a
    // session to return to.
    if (HasSession() && Session().tforms())
        Forms().ShowLogin();
}

void frmStandAlone::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        ShowRizodeHelp(m_helpContext, this);
        return;
    }
    // Escape acts as Log Out in the details form and the attempt list, where btnLo is visible. On
    // the main menu the key goes on to the base class.
    if (event->key() == Qt::Key_Escape && btnLo->isVisible()) {
        btnLo->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Only watches the boxes: the event goes on to the base class in each case, so the boxes still
// handle their own focus changes.
bool frmStandAlone::eventFilter(QObject* watched, QEvent* event)
{
    // Keeps the name as it was on entering the box. If "Smith" is deleted, leaving the box puts
    // "Smith" back, while " Lee " is trimmed to "Lee".
    if (event->type() == QEvent::FocusIn && watched == TALAST)
        m_lastName = TALAST->text();
    // m_checking is set while checkUserName shows a message and moves the focus. Without the test
    // those focus changes would start further checks and messages.
    if (event->type() == QEvent::FocusOut && !m_checking) {
        if (watched == TALAST) {
            const QString t = TALAST->text().trimmed();
            TALAST->setText(t.isEmpty() ? m_lastName : t);
        } else if (watched == TAPassword2) {
            // A mismatch here only warns and moves the focus. btnGenericSave_Click compares the
            // two boxes again, and that comparison stops the save.
            if (TAPassword2->text() != TAPassword->text()) {
                platform::MsgBox(QStringLiteral("The password you have entered does not match."), vb::vbInformation, QString(), this);
                TAPassword->setFocus();
            }
        } else if (watched == TAUsername) {
            checkUserName();
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Runs when the User ID box is left and again before saving. The character test comes first, so
// the name that reaches the query holds only letters and digits; then come the empty, restricted
// and duplicate names.
bool frmStandAlone::checkUserName()
{
    m_checking = true;
    // Shows the reason, returns the focus and only then clears m_checking, so the focus changes it
    // causes are ignored. It returns false so that each check can end with "return refuse(...)".
    const auto refuse = [this](const QString& text, int style) {
        platform::MsgBox(text, style, QString(), this);
        TAUsername->setFocus();
        m_checking = false;
        return false;
    };
    const QString name = TAUsername->text();
    if (!onlyLettersDigits(name)) {
        TAUsername->clear();
        return refuse(QStringLiteral("Invalid characters in User Name. You must use only letters and numbers, with no blank spaces."),
                      vb::vbExclamation);
    }
    if (name.isEmpty())
        return refuse(QStringLiteral("You must enter a User ID."), vb::vbInformation);
    if (modVLCommon::IsAdminUserName(name))
        return refuse(QStringLiteral("You can't select a restricted username."), vb::vbOKOnly);
    CDAC_ADO& db = Session().vldb()->Database();
    // The name holds letters and digits only; the id is a number.
    RecordsetPtr rs = db.RunSQLReturnRS(QStringLiteral("select ta_id from takers where upper(ta_username) = upper('") + db.EscapeSQL(name)
                                            + QStringLiteral("') and ta_id <> ") + QString::number(Session().UserTAID()),
                                        0, 1, 1);
    // The taker's own row is excluded by its id, so keeping the present name passes. Both sides
    // are put in upper case, so "Anna" collides with "ANNA". The answer is read before the
    // recordset is closed.
    const bool taken = !rs->Eof();
    rs->Close();
    if (taken)
        return refuse(QStringLiteral("You already have a user with that User Name. User Names must be unique."), vb::vbInformation);
    m_checking = false;
    return true;
}

// Runs on each change of the first password box. One wrong character clears the whole entry. The
// second box needs no such check, since it has to equal this one before a save.
void frmStandAlone::TAPassword_Change()
{
    if (onlyLettersDigits(TAPassword->text()))
        return;
    platform::MsgBox(QStringLiteral("Invalid characters in Password. You must use only letters and numbers, with no blank spaces."),
                     vb::vbExclamation, QString(), this);
    TAPassword->clear();
    TAPassword->setFocus();
}

// Hides the window instead of closing it: a close would drop the lock, show the log-in window and
// delete this object. The test window opens at the same place and size.
void frmStandAlone::btnTakeTest_Click()
{
    frmMain* main = Forms().MainForm();
    main->setGeometry(geometry());
    hide();
    main->ShowTests();
}

void frmStandAlone::btnSave_Click()
{
    // Filling the grid comes first, because its count decides whether the view opens at all; with
    // no attempts the main menu stays.
    if (LoadAttemptList() == 0) {
        platform::MsgBox(QStringLiteral("Sorry, there are no test results to be saved at this time."), vb::vbOKOnly,
                         QStringLiteral("No test results available"), this);
        return;
    }
    showView(frameSave);
    btnMMCancel->setText(QStringLiteral("Return to Main Menu"));
    // The bottom labels are shared with the details form, so text left by that view has to be
    // removed or replaced here.
    lblMMCancel->clear();
    lblGenericSave->setText(QStringLiteral("Highlight a Test and then click Save"));
    m_helpContext = 2407;
}

void frmStandAlone::btnEditMyInfo_Click()
{
    showView(frameMyInfo);
    btnMMCancel->setText(QStringLiteral("Cancel"));
    lblMMCancel->setText(QStringLiteral("Return to the main menu without saving changes"));
    lblGenericSave->setText(QStringLiteral("Save changes and return to the main menu"));
    m_helpContext = 2406;
}

void frmStandAlone::btnMMCancel_Click()
{
    showView(frameMainMenu);
    m_helpContext = 2405;
}

void frmStandAlone::btnGenericSave_Click()
{
    if (frameSave->isVisible()) {
        // Column 6 is the hidden one in which LoadAttemptList puts su_id. Row 0 is the header, and
        // the blank row of an empty list has no id, so both end in the message.
        const QString id = MSFlexGrid1->TextMatrix(MSFlexGrid1->RowSel(), 6).trimmed();
        if (MSFlexGrid1->RowSel() < 1 || id.isEmpty()) {
            platform::MsgBox(QStringLiteral("Chose a Test to export."), vb::vbInformation, QString(), this);
            return;
        }
        // ExportTest takes the id by reference, so it needs a variable and not the result of
        // toInt.
        int32_t su = id.toInt();
        ExportTest(su, false);
        return;
    }
    if (!frameMyInfo->isVisible())
        return;
    // All checks are repeated here, because the messages shown on leaving a box do not prevent a
    // click on Save.
    if (!checkUserName())
        return;
    if (TAPassword->text() != TAPassword2->text()) {
        platform::MsgBox(QStringLiteral("The password you have entered does not match."), vb::vbInformation, QString(), this);
        TAPassword->setFocus();
        return;
    }
    if (TALAST->text().trimmed().isEmpty()) {
        TALAST->setFocus();
        return;
    }
    CDAC_ADO& db = Session().vldb()->Database();
    try {
        // commit is reached only after SavePersonalInfo returned true; a refusal or an exception
        // leaves the block before it. After an error the form stays open with the typed values.
        CDAC_ADO::TransactionGuard trans(db, 1);
        if (!SavePersonalInfo())
            return;
        trans.commit();
    } catch (const vb::VLError& e) {
        modErrors::ShowAppError(e);
        return;
    } catch (const std::exception& e) {
        modErrors::ShowAppError(e);
        return;
    }
    // Emptied so that the next save does not write the password again, as empty boxes mean no
    // change.
    TAPassword->clear();
    TAPassword2->clear();
    showView(frameMainMenu);
}

// Can be called from outside the class, so it repeats the checks on last name and passwords
// instead of relying on the button handler. A missing row raises an error; it does not return
// false.
bool frmStandAlone::SavePersonalInfo()
{
    if (TALAST->text().isEmpty() || TAPassword->text() != TAPassword2->text())
        return false;
    CDAC_ADO& db = Session().vldb()->Database();
    RecordsetPtr rs = db.RunSQLReturnRS(QStringLiteral("select * from takers where ta_id = ") + QString::number(Session().UserTAID()), 1, 2, 1);
    if (rs->Eof()) {
        rs->Close();
        vb::Raise(vb::AppError(100), QStringLiteral("frmStandAlone/SavePersonalInfo"), QStringLiteral("The user's row is missing."));
    }
    const struct {
        QString text;
        const char* column;
    } fields[] = {{Address->toPlainText(), "ta_address"}, {TACITY->text(), "ta_city"},   {TASTATE->text(), "ta_state"},
                  {TAZIP->text(), "ta_zip"},              {TAPHONE->text(), "ta_phone"}, {TASSNUM->text(), "ta_id1"},
                  {TAID2->text(), "ta_id2"},              {TAEmail->text(), "ta_email"}, {TALAST->text(), "ta_last"},
                  {TAFIRST->text(), "ta_first"},          {TAMI->text(), "ta_mi"},       {TAUsername->text(), "ta_username"}};
    // An emptied box is stored as Null, not as an empty string; clearing the city sets ta_city to
    // Null.
    for (const auto& f : fields)
        rs->Fields(QString::fromLatin1(f.column)).setValue(nullIfEmpty(f.text));
    // The MD5 digest is stored, not the password itself. An empty box leaves the stored digest as
    // it is.
    if (!TAPassword->text().isEmpty())
        rs->Fields(QStringLiteral("ta_password")).setValue(CMD5().md5(TAPassword->text()));
    rs->Update();
    rs->Close();
    return true;
}

// Fills the grid with one row for each summary row of the taker and returns their number. Row 1
// exists from the start as a blank row, and each AddItem appends one more at the end, so writing
// to row n leaves one spare row at the bottom.
int16_t frmStandAlone::LoadAttemptList()
{
    platform::ui::FlexGrid& g = *MSFlexGrid1;
    g.Clear();
    g.setRows(2);
    CDAC_ADO& db = Session().vldb()->Database();
    RecordsetPtr rs = db.RunSQLReturnRS(QStringLiteral("select * from summary where ta_id = ") + QString::number(Session().UserTAID()), 0, 1, 1);
    // Width 0 hides a column: columns 0, 4 and 6 hold values that the user does not see.
    const struct {
        const char* header;
        int width;
    } cols[] = {{"", 0}, {"Test Name", 2500}, {"Class Name", 2300}, {"Date Taken", 2800}, {"Exported", 0}, {"Attempt", 1550}, {"", 0}};
    for (int c = 0; c < 7; ++c) {
        g.setColWidth(c, cols[c].width);
        g.setTextMatrix(0, c, QString::fromLatin1(cols[c].header));
    }
    // Returns the first column of the first row, or an empty string when there is none, so an
    // attempt whose test or class no longer exists is still listed, with a blank name.
    const auto lookup = [&db](const QString& sql) {
        RecordsetPtr r = db.RunSQLReturnRS(sql, 0, 1, 1);
        const QString t = r->Eof() ? QString() : textOf(r->value(0));
        r->Close();
        return t;
    };
    int16_t n = 0;
    while (!rs->Eof()) {
        ++n;
        g.AddItem(QString());
        g.setTextMatrix(n, 6, QString::number(rs->value(QStringLiteral("su_id")).toInt()));
        g.setTextMatrix(n, 1, lookup(QStringLiteral("select tst_name from tests where tst_id = ")
                                     + QString::number(rs->value(QStringLiteral("tst_id")).toInt())));
        g.setTextMatrix(n, 2, lookup(QStringLiteral("select cl_code from classes where cl_id = ")
                                     + QString::number(rs->value(QStringLiteral("cl_id")).toInt())));
        g.setTextMatrix(n, 3, vb::Format(rs->value(QStringLiteral("su_datestarted"))));
        g.setTextMatrix(n, 4, QStringLiteral("No"));
        // An attempt with Null or False in su_exit_ok shows "Incomplete" in place of its attempt
        // number.
        const QVariant ok = rs->value(QStringLiteral("su_exit_ok"));
        g.setTextMatrix(n, 5, !ok.isNull() && ok.toBool() ? textOf(rs->value(QStringLiteral("su_attempts"))) : QStringLiteral("Incomplete"));
        rs->MoveNext();
    }
    rs->Close();
    // With three attempts there are 2 + 3 = 5 rows: the header, rows 1 to 3 with data and the
    // spare row 4, which goes. With none, the two starting rows stay.
    if (g.Rows() > 2)
        g.RemoveItem(g.Rows() - 1);
    return n;
}

bool frmStandAlone::ExportTest(int32_t& suId, bool afterAttempt)
{
    (void)afterAttempt;
    // The folder dialog is passed in as a callback with this window as its parent, so the export
    // code does not open it by itself.
    return ScoresFile::ExportTest(
        Session(), suId, [this](QString& folder, const QString& title) { return modBrowsing::BrowseForFolder(folder, title, this); },
        this);
}

} // namespace rizode
