#include "MainMenu/ui/frmExport.h"

#include "MainMenu/CSession.h"
#include "MainMenu/Module1.h"
#include "MainMenu/ui/ImportExport.h"
#include "MainMenu/ui/VTSVL_TQUICKP.h"
#include "MainMenu/ui/VTSVL_TREEVIEW.h"
#include "MainMenu/ui/frmExportScores.h"
#include "MainMenu/ui/frmTreeview.h"
#include "common/HTMLHelp.h"
#include "common/VLDatabase.h"
#include "common/VLTaker.h"
#include "platform/Prompt.h"
#include "platform/VLError.h"
#include "platform/ui/TreeView.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A fixed border without minimise, maximise or control box.
constexpr Qt::WindowFlags kExportFlags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;

// The main window's progress display, when there is a main window.
void progressStart()
{
    if (frmTreeview* m = frmTreeview::current())
        m->startPercent();
}
void progressShow(float percent)
{
    if (frmTreeview* m = frmTreeview::current())
        m->showPercent(percent);
}
void progressEnd()
{
    if (frmTreeview* m = frmTreeview::current())
        m->endPercent();
}

// The classes the user may see: the main window's statement. Without one an
// administrator sees every class and anybody else none.
QString userClassesSql()
{
    if (frmTreeview* m = frmTreeview::current(); m && m->uctreeview && !m->uctreeview->userClassesSQL.isEmpty())
        return m->uctreeview->userClassesSQL;
    return CurrentUser().UserType == 1 ? QStringLiteral("select * from classes order by cl_code")
                                       : QStringLiteral("select cl_id from classes where 1 = 0");
}

QString selectedNodeText()
{
    if (frmTreeview* m = frmTreeview::current())
        if (platform::ui::Node* n = m->tvwDB()->SelectedItem())
            return n->Text();
    return QString();
}

} // namespace

frmExport::frmExport(QWidget* owner) : QDialog(owner, kExportFlags)
{
    setObjectName(QStringLiteral("frmExport"));
    setWindowTitle(QStringLiteral("Export"));
    setModal(true);
    fraFields = new QGroupBox(QStringLiteral("Exported Fields"), this);
    fraFields->setObjectName(QStringLiteral("fraFields"));
    lblFields = new QLabel(QStringLiteral("Choose the fields to export:"), fraFields);
    lblFields->setObjectName(QStringLiteral("lblFields"));
    lstFields = new QListWidget(fraFields);
    lstFields->setObjectName(QStringLiteral("lstFields"));
    lblFields->setBuddy(lstFields);
    cmdSelectAll = new QPushButton(QStringLiteral("Select &All"), fraFields);
    cmdSelectAll->setObjectName(QStringLiteral("cmdSelectAll"));
    cmdDeselectAll = new QPushButton(QStringLiteral("&De-Select All"), fraFields);
    cmdDeselectAll->setObjectName(QStringLiteral("cmdDeselectAll"));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);
    cmdFinish = new QPushButton(QStringLiteral("&Finish"), this);
    cmdFinish->setObjectName(QStringLiteral("cmdFinish"));
    cmdFinish->setDefault(true);
    for (QPushButton* b : {cmdSelectAll, cmdDeselectAll})
        b->setAutoDefault(false);
    connect(cmdSelectAll, &QPushButton::clicked, this, &frmExport::cmdSelectAll_Click);
    connect(cmdDeselectAll, &QPushButton::clicked, this, &frmExport::cmdDeselectAll_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdFinish, &QPushButton::clicked, this, &frmExport::cmdFinish_Click);

    auto* selectButtons = new QHBoxLayout;
    selectButtons->addWidget(cmdSelectAll);
    selectButtons->addWidget(cmdDeselectAll);
    selectButtons->addStretch();
    auto* frame = new QVBoxLayout(fraFields);
    frame->addWidget(lblFields);
    frame->addWidget(lstFields, 1);
    frame->addLayout(selectButtons);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdFinish);
    auto* all = new QVBoxLayout(this);
    all->addWidget(fraFields, 1);
    all->addLayout(buttons);
    setFixedSize(380, 440);
}

frmExport::~frmExport() = default;

void frmExport::setFields(const QList<ExportRows::Field>& fields)
{
    m_fields = fields;
    lstFields->clear();
    for (const ExportRows::Field& f : fields) {
        auto* item = new QListWidgetItem(f.label, lstFields);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

void frmExport::setFile(const QString& fileName, const QString& fullPath, int fileType)
{
    m_fileName = fileName;
    m_folder = ExportRows::FolderOf(fullPath, fileName);
    m_fileType = fileType;
}

void frmExport::loadTakerData(const QString& fileName, const QString& fullPath, int fileType)
{
    m_helpContextID = 1821;
    m_kind = ExportRows::KindUsers();
    setFile(fileName, fullPath, fileType);
    setFields(ExportRows::UserFields(Session().vldb()->Database()));
}

void frmExport::loadTestData(int32_t testId, const QString& fileName, const QString& fullPath, int fileType)
{
    m_helpContextID = 1814;
    m_testId = testId;
    m_subjectId = 0;
    m_kind = ExportRows::KindQuestions();
    setFile(fileName, fullPath, fileType);
    setFields(ExportRows::QuestionFields(Session().vldb()->Database(), false, QString()));
}

void frmExport::loadQBankData(int32_t subjectId, const QString& subjectName, const QString& fileName, const QString& fullPath, int fileType)
{
    m_helpContextID = 1814;
    m_testId = 0;
    m_subjectId = subjectId;
    m_subjectName = subjectId == Session().genericTopicID ? QString() : subjectName;
    m_kind = ExportRows::KindQuestions();
    setFile(fileName, fullPath, fileType);
    setFields(ExportRows::QuestionFields(Session().vldb()->Database(), true, m_subjectName));
}

void frmExport::loadSummaryData(const QString& fileName, const QString& fullPath, int fileType, int32_t classId, int32_t testId)
{
    m_classId = classId;
    m_testId = testId;
    m_kind = ExportRows::KindActivity();
    setFile(fileName, fullPath, fileType);
    VLDatabase& db = *Session().vldb();
    setFields(ExportRows::ActivityFields(db.Database(), db.ClassReferenceSingular()));
}

void frmExport::cmdSelectAll_Click()
{
    for (int i = 0; i < lstFields->count(); ++i)
        lstFields->item(i)->setCheckState(Qt::Checked);
}

void frmExport::cmdDeselectAll_Click()
{
    for (int i = 0; i < lstFields->count(); ++i)
        lstFields->item(i)->setCheckState(Qt::Unchecked);
}

void frmExport::cmdFinish_Click()
{
    // Nothing is asked and no file is touched without a field to write.
    bool any = false;
    for (int i = 0; i < lstFields->count() && !any; ++i)
        any = lstFields->item(i)->checkState() == Qt::Checked;
    if (!any) {
        platform::MsgBox(QStringLiteral("Choose one or more fields to export."), vb::vbInformation, QString(), this);
        return;
    }
    if (m_fileType == 1) {
        const QString proposal = ExportRows::TextFileProposal(m_fileName);
        if (!proposal.isEmpty()) {
            const QString q = QStringLiteral("Sorry, but when exporting in text format, the file name cannot contain more than 1 period.\r\n\r\n"
                                             "Use file name \"")
                              + proposal + QStringLiteral("\" instead of \"") + m_fileName + QStringLiteral("\"?");
            if (platform::MsgBox(q, vb::vbExclamation | vb::vbYesNo, QString(), this) != vb::vbYes)
                return;
            m_fileName = proposal;
        }
    }
    // The old file stays until the new one is complete.
    if (QFileInfo::exists(m_folder + m_fileName)) {
        const QString q = QStringLiteral("File \"") + m_folder + m_fileName + QStringLiteral("\" already exists. Do you want to overwrite it?");
        if (platform::MsgBox(q, vb::vbExclamation | vb::vbYesNo, QString(), this) != vb::vbYes)
            return;
    }
    if (writeExport())
        accept();
}

bool frmExport::writeExport()
{
    QList<ExportRows::Field> chosen;
    for (int i = 0; i < lstFields->count(); ++i)
        if (lstFields->item(i)->checkState() == Qt::Checked)
            chosen << m_fields.value(i);
    const QString path = m_folder + m_fileName;
    try {
        platform::Hourglass busy;
        progressStart();
        progressShow(5);
        progressShow(15);
        progressShow(25);
        CDAC_ADO& db = Session().vldb()->Database();
        QList<QList<QVariant>> records;
        if (m_kind == ExportRows::KindUsers())
            records = ExportRows::UserRecords(db, chosen, progressShow);
        else if (m_kind == ExportRows::KindQuestions())
            records = ExportRows::QuestionRecords(db, chosen, m_testId, m_subjectId, progressShow);
        else
            records = ExportRows::ActivityRecords(db, chosen, userClassesSql(), m_classId, m_testId, progressShow);
        ExportRows::WriteExport(path, m_fileType, chosen, records);
        if (m_kind == ExportRows::KindUsers())
            Session().Log(QString(), 130, CurrentUser().ID);
        else if (m_kind == ExportRows::KindQuestions())
            Session().Log(selectedNodeText(), 122, CurrentUser().ID);
        progressEnd();
    } catch (const vb::VLError& e) {
        progressEnd();
        platform::MsgBox(e.Description(), vb::vbCritical, QString(), this);
        return false;
    }
    platform::MsgBox(m_kind + QStringLiteral(" exported successfully to file \"") + path + QStringLiteral("\"."), vb::vbInformation, QString(), this);
    return true;
}

void frmExport::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1 && m_helpContextID) {
        modHHSubclass::ShowHelpTopic(QString::number(m_helpContextID));
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmExport::registerWindows()
{
    ImportExport::Windows& w = ImportExport::windows();
    w.exportUsers = [](const QString& title, const QString& file, int type) {
        frmExport f(frmTreeview::current());
        f.loadTakerData(title, file, type);
        f.exec();
    };
    w.exportTestQuestions = [](int32_t testId, const QString& title, const QString& file, int type) {
        frmExport f(frmTreeview::current());
        f.loadTestData(testId, title, file, type);
        f.exec();
    };
    w.exportBankQuestions = [](int32_t topicId, const QString& name, const QString& title, const QString& file, int type) {
        frmExport f(frmTreeview::current());
        f.loadQBankData(topicId, name, title, file, type);
        f.exec();
    };
    w.exportActivity = [](const QString& title, const QString& file, int type, int32_t classId, int32_t testId) {
        frmExport f(frmTreeview::current());
        f.loadSummaryData(title, file, type, classId, testId);
        f.exec();
    };
    w.exportScores = [](int32_t testId, int32_t classId) {
        frmExportScores f(frmTreeview::current());
        f.setClassID(classId);
        f.setTestID(testId);
        f.exec();
    };
    VTSVL_TQUICKP::windows().exportScores = [] {
        if (frmTreeview* m = frmTreeview::current())
            ImportExport::ExpScores(*m);
    };
}
