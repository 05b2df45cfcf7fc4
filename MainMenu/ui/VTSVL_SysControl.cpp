/*
 * Builds the system settings pages and moves their values between the boxes and the admin table.
 * The constructor makes the widgets, showEvent loads the row through PopulateDataFields, and
 * closeRow writes it back through SaveDataFields when the panel is hidden or destroyed; m_open
 * marks the time between the two. Edits therefore wait in the boxes until the panel closes, except
 * the computer name and the logo, which are stored at once. The log level passes through the text
 * of a hidden label, and m_passEdited decides whether the password box or the stored password
 * counts.
 */
#include "MainMenu/ui/VTSVL_SysControl.h"

#include "MainMenu/CSession.h"
#include "MainMenu/SysControlModel.h"
#include "MainMenu/modEmail.h"
#include "MainMenu/ui/ucRTFEditor.h"
#include "common/mail/clsSendMail.h"
#include "common/modCache.h"
#include "common/modErrors.h"
#include "common/modRegistry.h"
#include "platform/Prompt.h"
#include "platform/VB.h"
#include "platform/VLError.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Tabs.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Same order as the txtName boxes and their labels in buildDesignations. Loading and saving pair
// box i with column i, so a change here has to be made there too.
const char* const kDesignationColumns[] = {"sclassname", "sclassesname", "sinstructorname", "sinstructorsname",
                                           "stakername", "stakersname"};
// Stands in the password box for any stored password, whatever its length. It must not be saved as
// a password, which m_passEdited prevents.
const QString kPassMask = QStringLiteral("********");

// The logo box: files dropped on it go to the panel.
class LogoBox : public QLabel {
public:
    // The panel is kept in m_panel as well as being the first parent, because buildStartUp later
    // gives the box another parent.
    explicit LogoBox(VTSVL_SysControl* panel) : QLabel(panel), m_panel(panel)
    {
        setAcceptDrops(true);
        setFrameShape(QFrame::Box);
        setAlignment(Qt::AlignCenter);
        setFixedSize(204, 204);
    }

protected:
    void dragEnterEvent(QDragEnterEvent* e) override
    {
        // Qt delivers a drop only to a widget that accepted the drag, so dropEvent depends on
        // this. Drags without URLs are not accepted.
        if (e->mimeData()->hasUrls())
            e->acceptProposedAction();
    }
    void dropEvent(QDropEvent* e) override
    {
        QStringList files;
        // URLs that are not local files are left out. The list may end up empty, and the panel
        // then does nothing.
        for (const QUrl& u : e->mimeData()->urls())
            if (u.isLocalFile())
                files << u.toLocalFile();
        e->acceptProposedAction();
        m_panel->Picture1_OLEDragDrop(files);
    }

private:
    VTSVL_SysControl* m_panel;
};

QString textOf(const QVariant& v, const QString& fallback = QString()) { return v.isNull() ? fallback : v.toString(); }

// The limit holds for text set by code as well: QLineEdit cuts a loaded value that is longer.
QLineEdit* lineEdit(QWidget* parent, const QString& name, int maxLength)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(maxLength);
    return e;
}

} // namespace

VTSVL_SysControl::VTSVL_SysControl(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ucSysControl"));
    auto* all = new QVBoxLayout(this);
    panelTitle = new QLabel(QStringLiteral("System Settings"), this);
    panelTitle->setObjectName(QStringLiteral("panelTitle"));
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(24);
    panelTitle->setFont(f);
    all->addWidget(panelTitle);
    SSTab1 = new platform::ui::SSTab(this, QStringLiteral("SSTab1"));
    all->addWidget(SSTab1, 1);
    // The build methods create the boxes that loading and saving use, and their order is the order
    // of the tabs. buildTexts has to come before the two editors are prepared below.
    buildGeneral();
    buildStartUp();
    buildTexts();
    buildDesignations();
    buildLogging();
    ucRTFDisclaimer->PrepareDisclaimer(0);
    ucRTFEditor1->PrepareTestKey(0);
}

// Saves a panel that is destroyed while still open. It has to happen here: once the QWidget
// destructor runs, the hideEvent override is no longer reached. An exception leaving a destructor
// would end the program, so all are swallowed.
VTSVL_SysControl::~VTSVL_SysControl()
{
    try {
        Terminate();
    } catch (...) {
    }
}

void VTSVL_SysControl::buildGeneral()
{
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    auto* smtp = new QGroupBox(QStringLiteral("SMTP Settings"), page);
    auto* form = new QFormLayout(smtp);
    form->addRow(new QLabel(QStringLiteral("Please specify the SMTP settings to be used for sending out automated emails."), smtp));
    txtSMTPHost = lineEdit(smtp, QStringLiteral("txtSMTPHost"), 255);
    txtSMTPPort = lineEdit(smtp, QStringLiteral("txtSMTPPort"), 5);
    txtSMTPUser = lineEdit(smtp, QStringLiteral("txtSMTPUser"), 255);
    txtSMTPPass = lineEdit(smtp, QStringLiteral("txtSMTPPass"), 255);
    txtSMTPPass->setEchoMode(QLineEdit::Password);
    txtSMTPFrom = lineEdit(smtp, QStringLiteral("txtSMTPFrom"), 255);
    form->addRow(QStringLiteral("Host:"), txtSMTPHost);
    form->addRow(QStringLiteral("Port:"), txtSMTPPort);
    form->addRow(QStringLiteral("User:"), txtSMTPUser);
    form->addRow(QStringLiteral("Pass:"), txtSMTPPass);
    form->addRow(QStringLiteral("From:"), txtSMTPFrom);
    cmdTestSMTP = new QPushButton(QStringLiteral("Test Connection"), smtp);
    cmdTestSMTP->setObjectName(QStringLiteral("cmdTestSMTP"));
    lblTestStatus = new QPlainTextEdit(smtp);
    lblTestStatus->setObjectName(QStringLiteral("lblTestStatus"));
    lblTestStatus->setReadOnly(true);
    lblTestStatus->setPlainText(QStringLiteral("Test Connection Results...\r\n"));
    form->addRow(cmdTestSMTP, lblTestStatus);
    v->addWidget(smtp);
    auto* dbBox = new QGroupBox(QStringLiteral("Database Settings"), page);
    auto* dbForm = new QFormLayout(dbBox);
    auto label = [&](const char* name) {
        auto* l = new QLabel(dbBox);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    lblDBType = label("lblDBType");
    lblDBVersion = label("lblDBVersion");
    lblDBLocation = label("lblDBLocation");
    lblDBName = label("lblDBName");
    dbForm->addRow(QStringLiteral("DB Type:"), lblDBType);
    dbForm->addRow(QStringLiteral("DB Version:"), lblDBVersion);
    dbForm->addRow(QStringLiteral("DB Location:"), lblDBLocation);
    dbForm->addRow(QStringLiteral("DB Name:"), lblDBName);
    v->addWidget(dbBox);
    v->addStretch();
    SSTab1->addTab(page, QStringLiteral("General"));

    // textEdited fires for the user's typing but not for setText, so loading the mask leaves the
    // flag false.
    connect(txtSMTPPass, &QLineEdit::textEdited, this, [this] { m_passEdited = true; });
    connect(cmdTestSMTP, &QPushButton::clicked, this, &VTSVL_SysControl::cmdTestSMTP_Click);
    txtSMTPFrom->installEventFilter(this);
}

void VTSVL_SysControl::buildStartUp()
{
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    Check2 = new QCheckBox(QStringLiteral("Display this image:"), page);
    Check2->setObjectName(QStringLiteral("Check2"));
    Picture1 = new LogoBox(this);
    Picture1->setParent(page);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    form->addRow(Check2, Picture1);
    form->addRow(new QLabel(QStringLiteral("(Image is 200x200 pixels or smaller. You can drag it in this box:)"), page));
    form->addRow(new QLabel(QStringLiteral("Display this Text:"), page));
    Text2 = lineEdit(page, QStringLiteral("Text2"), 50);
    form->addRow(QStringLiteral("Organization:"), Text2);
    Text3 = new QPlainTextEdit(page);
    Text3->setObjectName(QStringLiteral("Text3"));
    // QPlainTextEdit has no length limit of its own. Cutting the text fires textChanged again: 300
    // characters become 255, and the second pass finds 255 and stops.
    connect(Text3, &QPlainTextEdit::textChanged, this, [this] {
        // At most 255 characters, as the column holds.
        const QString t = Text3->toPlainText();
        if (t.size() > 255)
            Text3->setPlainText(t.left(255));
    });
    form->addRow(QStringLiteral("Additional Info:"), Text3);
    SSTab1->addTab(page, QStringLiteral("Start Up Info"));
}

void VTSVL_SysControl::buildTexts()
{
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    lblDisclaimer = new QLabel(page);
    lblDisclaimer->setObjectName(QStringLiteral("lblDisclaimer"));
    lblDisclaimer->setWordWrap(true);
    v->addWidget(lblDisclaimer);
    ucRTFDisclaimer = new ucRTFEditor(page, QStringLiteral("ucRTFDisclaimer"));
    v->addWidget(ucRTFDisclaimer, 1);
    SSTab1->addTab(page, QStringLiteral("Security Agreement"));

    auto* tmpl = new QWidget;
    auto* t = new QVBoxLayout(tmpl);
    auto* note = new QLabel(QStringLiteral("This is the default print template."), tmpl);
    note->setWordWrap(true);
    t->addWidget(note);
    ucRTFEditor1 = new ucRTFEditor(tmpl, QStringLiteral("ucRTFEditor1"));
    t->addWidget(ucRTFEditor1, 1);
    SSTab1->addTab(tmpl, QStringLiteral("Print Template"));
}

void VTSVL_SysControl::buildDesignations()
{
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    const char* labels[] = {"Class Singular:", "Class Plural:", "Instructor Singular:", "Instructor Plural:",
                            "Student Singular:", "Student Plural:"};
    for (int i = 0; i < 6; ++i) {
        txtName << lineEdit(page, QStringLiteral("txtName(%1)").arg(i), 50);
        form->addRow(QString::fromLatin1(labels[i]), txtName.last());
    }
    form->addRow(new QLabel(QStringLiteral("As these designations are used throughout your system, change them to match your environment."), page));
    form->addRow(new QLabel(QStringLiteral("NOTE - Designation changes will take affect after the application has been restarted."), page));
    SSTab1->addTab(page, QStringLiteral("Designations"));

    auto* fields = new QWidget;
    auto* ff = new QFormLayout(fields);
    ff->addRow(new QLabel(QStringLiteral("You can have up to 10 custom fields to store user information.  The label that appears "
                                         "next to each of those user fields is specified here."),
                          fields));
    // Box 0 is labelled Custom Field 1 and belongs to column user_custom_1; index and name differ
    // by one.
    for (int i = 0; i < 10; ++i) {
        txtUserCustom << lineEdit(fields, QStringLiteral("txtUserCustom(%1)").arg(i), 50);
        ff->addRow(QStringLiteral("Custom Field %1:").arg(i + 1), txtUserCustom.last());
    }
    ff->addRow(new QLabel(QStringLiteral("NOTE - Field label changes will take affect after the application has been restarted."), fields));
    SSTab1->addTab(fields, QStringLiteral("User Fields"));
}

void VTSVL_SysControl::buildLogging()
{
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    auto* frame = new QGroupBox(QStringLiteral("Log these events"), page);
    auto* fv = new QVBoxLayout(frame);
    const char* options[] = {"None (logging disabled)", "All Events", "Selected Events"};
    // The index is the option number that optionClicked and setLevelLabel use: 0 none, 1 all, 2
    // selected. The shared parent makes the buttons exclude each other.
    for (int i = 0; i < 3; ++i) {
        auto* o = new QRadioButton(QString::fromLatin1(options[i]), frame);
        o->setObjectName(QStringLiteral("logLevel(%1)").arg(i));
        logLevel << o;
        fv->addWidget(o);
        // clicked, unlike toggled, is not fired by setChecked, so setLevelLabel can set the
        // buttons without starting optionClicked again.
        connect(o, &QRadioButton::clicked, this, &VTSVL_SysControl::optionClicked);
    }
    // Clicking an event box means Selected Events, so the third button is set with it. That
    // setChecked call fires no click, hence the direct call of optionClicked.
    auto box = [&](const char* name, const char* caption) {
        auto* c = new QCheckBox(QString::fromLatin1(caption), frame);
        c->setObjectName(QString::fromLatin1(name));
        fv->addWidget(c);
        connect(c, &QCheckBox::clicked, this, [this] {
            logLevel[2]->setChecked(true);
            optionClicked();
        });
        return c;
    };
    ckLogAdd = box("ckLogAdd", "Additions");
    ckLogDel = box("ckLogDel", "Deletions");
    ckLogChanges = box("ckLogChanges", "Changes");
    // Never seen: its text is where the current level is kept until closeRow and SaveDataFields
    // read it.
    lblLogLevel = new QLabel(frame);
    lblLogLevel->setObjectName(QStringLiteral("lblLogLevel"));
    lblLogLevel->hide();
    v->addWidget(frame);
    auto* form = new QFormLayout;
    Check1 = new QCheckBox(QStringLiteral("Remind me if the number of log records exceeds:"), page);
    Check1->setObjectName(QStringLiteral("Check1"));
    Text1 = lineEdit(page, QStringLiteral("Text1"), 10);
    form->addRow(Check1, Text1);
    txtComputerName = lineEdit(page, QStringLiteral("txtComputerName"), 32);
    form->addRow(QStringLiteral("Computer Name:"), txtComputerName);
    v->addLayout(form);
    v->addStretch();
    SSTab1->addTab(page, QStringLiteral("Logging"));
    txtComputerName->installEventFilter(this);
}

// ---- the log level ---------------------------------------------------------------

void VTSVL_SysControl::setLevelLabel(int32_t level)
{
    // The label takes the level in either case. While m_labelFlag is false the change came from
    // the buttons and boxes themselves, so setting them from the level is skipped; on loading the
    // flag is true and they follow the level.
    lblLogLevel->setText(QString::number(level));
    if (!m_labelFlag)
        return;
    const SysControlModel::LogOptions o = SysControlModel::OptionsOfLevel(level);
    ckLogAdd->setChecked(o.additions);
    ckLogDel->setChecked(o.deletions);
    ckLogChanges->setChecked(o.changes);
    logLevel[o.option]->setChecked(true);
    for (QCheckBox* c : {ckLogAdd, ckLogDel, ckLogChanges})
        c->setEnabled(o.option == 2);
}

// Turns the state of the buttons and boxes into a level. The flag is down during setLevelLabel so
// that the user's choice is not set over again, and up afterwards for the next load.
void VTSVL_SysControl::optionClicked()
{
    m_labelFlag = false;
    SysControlModel::LogOptions o;
    o.option = logLevel[0]->isChecked() ? 0 : logLevel[1]->isChecked() ? 1 : 2;
    o.additions = ckLogAdd->isChecked();
    o.deletions = ckLogDel->isChecked();
    o.changes = ckLogChanges->isChecked();
    for (QCheckBox* c : {ckLogAdd, ckLogDel, ckLogChanges})
        c->setEnabled(o.option == 2);
    // The options alone do not make the level: the bits set aside when it was loaded go in as
    // well.
    setLevelLabel(SysControlModel::LevelOfOptions(o, m_keptLevelBits));
    m_labelFlag = true;
}

// ---- showing and hiding ----------------------------------------------------------

void VTSVL_SysControl::showEvent(QShowEvent* e)
{
    // A show event while the panel is open loads nothing, otherwise it would wipe unsaved edits.
    // With no session or database the boxes stay unfilled, and m_open stays false, so nothing is
    // saved either.
    QWidget::showEvent(e);
    if (!HasSession() || !Session().vldb() || m_open)
        return;
    repaint();
    // Must be true before loading, or the level would reach the label but not the buttons.
    m_labelFlag = true;
    txtComputerName->setText(Session().sComputerName());
    PopulateDataFields();
    // Set last: if loading throws, the panel counts as closed and half-filled boxes are not
    // written over the row.
    m_open = true;
}

void VTSVL_SysControl::hideEvent(QHideEvent* e)
{
    QWidget::hideEvent(e);
    closeRow(true);
}

void VTSVL_SysControl::Terminate() { closeRow(true); }

void VTSVL_SysControl::closeRow(bool report)
{
    if (!m_open || !HasSession() || !Session().vldb())
        return;
    // Cleared before saving, so hiding and then destroying the panel saves once, and a failed save
    // is not tried again on the way out.
    m_open = false;
    try {
        // The database object gets the level as well as the ad_loglevel column, and gets it first,
        // so it has the new level even when SaveDataFields fails.
        Session().vldb()->setLogLevel(lblLogLevel->text().toInt());
        SaveDataFields();
    } catch (const vb::VLError& err) {
        // A failed save is never silent.
        if (report)
            modErrors::ShowAppError(err);
    }
}

// Reads the admin row into the boxes. Without a row every column reads as Null and the fallbacks
// apply, such as 1000 for the log count. Errors are passed on with this method's name added to the
// source.
void VTSVL_SysControl::PopulateDataFields()
{
    try {
        VLDatabase& vldb = *Session().vldb();
        CDAC_ADO& db = vldb.Database();
        auto rs = db.RunSQLReturnRS(QStringLiteral("SELECT * FROM admin"));
        auto v = [&](const char* column) { return rs->Eof() ? QVariant() : rs->value(QString::fromLatin1(column)); };
        Text1->setText(textOf(v("ad_logcount"), QStringLiteral("1000")));
        Text2->setText(textOf(v("ad_institutioninfo")));
        Text3->setPlainText(textOf(v("ad_institutionaddl")));
        for (int i = 0; i < 6; ++i)
            txtName[i]->setText(textOf(v(kDesignationColumns[i])));
        Check1->setChecked(!v("ad_warnoncount").isNull() && vb::CBool(v("ad_warnoncount")));
        Check2->setChecked(!v("ad_testlogoshow").isNull() && vb::CBool(v("ad_testlogoshow")));
        lblDBVersion->setText(textOf(v("ad_version"), QStringLiteral("2.0")));
        // A Null level reads as 0.
        const QVariant level = v("ad_loglevel");
        const int32_t loaded = level.isNull() ? 0 : level.toInt();
        m_keptLevelBits = SysControlModel::KeptBits(loaded);
        setLevelLabel(loaded);
        ucRTFDisclaimer->SetTextRTF(textOf(v("ad_genericdisclaimer")));
        // The bytes from toLatin1 are a temporary that lives until the end of the whole
        // expression, so the pointer is still good while v() uses it.
        for (int i = 0; i < 10; ++i)
            txtUserCustom[i]->setText(textOf(v(QStringLiteral("user_custom_%1").arg(i + 1).toLatin1().constData())));
        txtSMTPHost->setText(textOf(v("smtp_host")));
        txtSMTPUser->setText(textOf(v("smtp_user")));
        txtSMTPFrom->setText(textOf(v("smtp_from")));
        txtSMTPPort->setText(textOf(v("smtp_port"), QStringLiteral("0")));
        // The password itself is never shown.
        m_storedPass = textOf(v("smtp_pass"));
        // Until the user types, m_storedPass is what the connection test uses; the mask just shows
        // that a password exists.
        m_passEdited = false;
        txtSMTPPass->setText(m_storedPass.isEmpty() ? QString() : kPassMask);
        ucRTFEditor1->SetTextRTF(textOf(v("print_tmpl")));
        // Taken now because v() reads from the open recordset, which is closed before the cache is
        // asked for the file.
        const QString logo = textOf(v("ad_testlogoname"));
        rs->Close();
        // Cleared first, so a missing or unreadable file leaves an empty box and not the earlier
        // picture.
        Picture1->clear();
        if (!logo.isEmpty()) {
            const QString path = modCache::GetLogoFile(vldb, modCache::CacheSession::of(*Session().common()), logo);
            QPixmap pm;
            if (!path.isEmpty() && QFile::exists(path) && pm.load(path))
                Picture1->setPixmap(pm);
        }
        lblDisclaimer->setText(QStringLiteral("This is the default disclaimer. To choose to have ") + vldb.TakerReferencePlural()
                               + QStringLiteral(" read and accept this statement, or to write your own test-specific disclaimer,  "
                                                "pull up your test, open Test Settings, click on Test Properties, then click on "
                                                "the Disclaimer tab."));
        lblDBType->setText(db.getDBTypeString());
        lblDBLocation->setText(db.getDBLocationString());
        lblDBName->setText(db.getDBNameString());
    } catch (vb::VLError& err) {
        err.appendSource(QStringLiteral("+VTSVL_SysControl/PopulateDataFields"));
        throw;
    }
}

// Collects the boxes into one statement for the admin row. The logo name is not among the columns,
// since Picture1_OLEDragDrop writes it by itself.
void VTSVL_SysControl::SaveDataFields()
{
    try {
        CDAC_ADO& db = Session().vldb()->Database();
        txtSMTPPort->setText(SysControlModel::CheckedPort(txtSMTPPort->text()));
        // Empty text is written as Null, which textOf turns into an empty box at the next load.
        auto orNull = [](const QString& t) { return t.isEmpty() ? QVariant() : QVariant(t); };
        QList<QPair<QString, QVariant>> cols;
        // An empty box means 0, and Val goes by the leading digits: 500x gives 500. The 1000 used
        // on loading is for Null alone.
        cols << qMakePair(QStringLiteral("ad_logcount"), QVariant(qlonglong(Text1->text().isEmpty() ? 0 : vb::CLng(vb::Val(Text1->text())))));
        cols << qMakePair(QStringLiteral("ad_institutioninfo"), QVariant(Text2->text().isEmpty() ? QStringLiteral(" ") : Text2->text()));
        const QString addl = Text3->toPlainText();
        cols << qMakePair(QStringLiteral("ad_institutionaddl"), QVariant(addl.isEmpty() ? QStringLiteral(" ") : addl));
        for (int i = 0; i < 6; ++i)
            cols << qMakePair(QString::fromLatin1(kDesignationColumns[i]), QVariant(txtName[i]->text()));
        cols << qMakePair(QStringLiteral("ad_warnoncount"), QVariant(Check1->isChecked()));
        cols << qMakePair(QStringLiteral("ad_testlogoshow"), QVariant(Check2->isChecked()));
        cols << qMakePair(QStringLiteral("ad_loglevel"), QVariant(qlonglong(lblLogLevel->text().toInt())));
        cols << qMakePair(QStringLiteral("ad_genericdisclaimer"), orNull(ucRTFDisclaimer->GetTextRTF()));
        for (int i = 0; i < 10; ++i)
            cols << qMakePair(QStringLiteral("user_custom_%1").arg(i + 1), orNull(txtUserCustom[i]->text()));
        cols << qMakePair(QStringLiteral("smtp_user"), QVariant(txtSMTPUser->text()));
        // Written only when the box was edited; then in its stored form.
        if (m_passEdited) {
            // An untouched box holds the mask, which must not reach the column, hence the test of
            // the flag.
            m_storedPass = SysControlModel::StoredSmtpPassword(txtSMTPPass->text());
            cols << qMakePair(QStringLiteral("smtp_pass"), orNull(m_storedPass));
        }
        cols << qMakePair(QStringLiteral("smtp_from"), QVariant(txtSMTPFrom->text()));
        cols << qMakePair(QStringLiteral("smtp_host"), QVariant(txtSMTPHost->text()));
        cols << qMakePair(QStringLiteral("smtp_port"), QVariant(qlonglong(txtSMTPPort->text().toInt())));
        cols << qMakePair(QStringLiteral("print_tmpl"), QVariant(ucRTFEditor1->GetTextRTF()));
        db.RunSQL(SysControlModel::UpdateAdminSQL(db, cols), 1);
        // Reached only when the statement succeeded; after an error the password still counts as
        // edited.
        m_passEdited = false;
    } catch (vb::VLError& err) {
        err.appendSource(QStringLiteral("+VTSVL_SysControl/SaveDataFields"));
        throw;
    }
}

// ---- boxes ------------------------------------------------------------------------

bool VTSVL_SysControl::eventFilter(QObject* watched, QEvent* e)
{
    // Watches two boxes for focus changes. The method ends with the base class result, so the box
    // still handles its own focus events.
    if (watched == txtComputerName) {
        if (e->type() == QEvent::FocusIn) {
            m_rememberedName = txtComputerName->text();
        } else if (e->type() == QEvent::FocusOut) {
            // No result means there is nothing to change. Otherwise the box takes the resulting
            // text, and store tells whether the session and the registry get it too.
            if (const auto edit = SysControlModel::ComputerNameAfterEdit(m_rememberedName, txtComputerName->text())) {
                txtComputerName->setText(edit->boxText);
                if (edit->store && HasSession()) {
                    Session().setSComputerName(edit->boxText);
                    modRegistry::CreateKey(modRegistry::SuiteKey(), modRegistry::Hive::LocalMachine);
                    modRegistry::SetHKLMValue(modRegistry::SuiteKey(), QStringLiteral("Computer Name"), edit->boxText,
                                              modRegistry::REG_SZ);
                }
            }
        }
    } else if (watched == txtSMTPFrom && e->type() == QEvent::FocusOut) {
        // An empty sender is let through. The trimming is for the check; the box keeps its text as
        // typed.
        QString sender = txtSMTPFrom->text().trimmed();
        if (!sender.isEmpty() && !modEmail::ValidateEmail(sender, false)) {
            platform::MsgBox(QStringLiteral("Please enter a valid email address."), vb::vbOKOnly);
            txtSMTPFrom->setFocus(Qt::OtherFocusReason);
        }
    }
    return QWidget::eventFilter(watched, e);
}

void VTSVL_SysControl::keyPress(const QVariant& key)
{
    // Acts on the box that has the focus in the application; with the focus on another kind of
    // widget nothing happens.
    const QString k = key.toString();
    QWidget* focus = QApplication::focusWidget();
    if (auto* line = qobject_cast<QLineEdit*>(focus)) {
        if (k == QLatin1String("A"))
            line->selectAll();
        else if (k == QLatin1String("C"))
            line->copy();
        else if (k == QLatin1String("V"))
            line->paste();
        else if (k == QLatin1String("X"))
            line->cut();
        else if (k == QLatin1String("Del"))
            line->del();
        else if (k == QLatin1String("Z"))
            line->undo();
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(focus)) {
        // A read-only box, such as the one with the test results, takes no command, not even
        // select or copy.
        if (text->isReadOnly())
            return;
        // Del differs between the two kinds of box: here it removes selected text and does nothing
        // without a selection, while QLineEdit::del then deletes the character after the cursor.
        if (k == QLatin1String("A"))
            text->selectAll();
        else if (k == QLatin1String("C"))
            text->copy();
        else if (k == QLatin1String("V"))
            text->paste();
        else if (k == QLatin1String("X"))
            text->cut();
        else if (k == QLatin1String("Del"))
            text->textCursor().removeSelectedText();
        else if (k == QLatin1String("Z"))
            text->undo();
    }
}

// Takes the files in turn, so when several are accepted the last one ends up as the logo. A wrong
// extension or a database error does not stop the rest, and wrong extensions are reported once at
// the end.
void VTSVL_SysControl::Picture1_OLEDragDrop(const QStringList& files)
{
    bool refused = false;
    for (const QString& file : files) {
        const QString name = SysControlModel::DroppedFileName(file);
        if (!SysControlModel::IsLogoExtension(name)) {
            refused = true;
            continue;
        }
        try {
            VLDatabase& vldb = *Session().vldb();
            // Stored before the column is changed, so a failure here leaves the old name in the
            // admin row.
            const QString local = modCache::StoreLogoFile(vldb, modCache::CacheSession::of(*Session().common()), file, name);
            QPixmap pm;
            if (pm.load(local))
                Picture1->setPixmap(pm);
            CDAC_ADO& db = vldb.Database();
            db.RunSQL(SysControlModel::UpdateAdminSQL(db, {qMakePair(QStringLiteral("ad_testlogoname"), QVariant(name))}), 1);
        } catch (const vb::VLError& err) {
            modErrors::ShowAppError(err);
        }
    }
    if (refused)
        platform::MsgBox(QStringLiteral("Could not import the image because of an incorrect file extension."), vb::vbOKOnly);
}

// Sends a message from the sender address to itself with the values now in the boxes, saved or
// not. The outcome is read right after Send returns, so it has to be signalled by then; with no
// signal and no exception the test counts as failed, with an empty reason.
void VTSVL_SysControl::cmdTestSMTP_Click()
{
    clsSendMail mail;
    QString status;
    bool succeeded = false;
    QString reason;
    // The newest line goes on top: after A and then B the box shows B first.
    connect(&mail, &clsSendMail::Status, this, [&](const QString& text) {
        status = text + QStringLiteral("\r\n") + status;
        lblTestStatus->setPlainText(status);
    });
    connect(&mail, &clsSendMail::SendSuccesful, this, [&] { succeeded = true; });
    connect(&mail, &clsSendMail::SendFailed, this, [&](const QString& why) { reason = why; });
    lblTestStatus->clear();
    {
        // The inner block destroys busy before the message box opens.
        platform::Hourglass busy;
        try {
            const QString from = txtSMTPFrom->text();
            mail.setSMTPHost(txtSMTPHost->text());
            mail.setSMTPPort(txtSMTPPort->text().isEmpty() ? 0 : txtSMTPPort->text().toInt());
            mail.setUsername(txtSMTPUser->text());
            // A user name switches authentication on; with an empty box the test runs without it.
            mail.setUseAuthentication(!txtSMTPUser->text().isEmpty());
            // Until the box is edited, the stored password is sent.
            mail.setPassword(m_passEdited ? txtSMTPPass->text() : SysControlModel::RevealedSmtpPassword(m_storedPass));
            mail.setFrom(from);
            mail.setFromDisplayName(from);
            mail.setRecipient(from);
            mail.setSubject(QStringLiteral("Veltora Test Email"));
            mail.setMessage(QStringLiteral("This is a test message from Veltora"));
            mail.Send();
        } catch (const vb::VLError& err) {
            reason = err.Description();
        }
    }
    if (succeeded)
        platform::MsgBox(QStringLiteral("Test email sent successfully."), vb::vbOKOnly);
    else
        platform::MsgBox(QStringLiteral("An error occurred during test email transmission.\n\n") + reason, vb::vbOKOnly);
}
