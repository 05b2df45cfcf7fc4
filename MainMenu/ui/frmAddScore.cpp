#include "MainMenu/ui/frmAddScore.h"

#include "MainMenu/CSession.h"
#include "MainMenu/ManualScores.h"
#include "common/VLDatabase.h"
#include "common/modErrors.h"
#include "platform/Prompt.h"
#include "platform/VB.h"
#include "platform/VLError.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/ListView.h"

#include <QCheckBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using platform::ui::ListItem;

namespace {

QLabel* label(QWidget* parent, const QString& name, const QString& text, int x, int y, int w)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(x, y, w, 20);
    return l;
}

} // namespace

// A fixed border without minimise, maximise or control box.
frmAddScore::frmAddScore(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmAddScore"));
    setWindowTitle(QStringLiteral("Add Score"));
    setFixedSize(520, 330);

    lblCaption = label(this, QStringLiteral("lblCaption"), QStringLiteral("Add scores for..."), 10, 8, 320);
    lvUsers = new platform::ui::ListView(this, QStringLiteral("lvUsers"));
    lvUsers->setGeometry(10, 30, 330, 288);
    lvUsers->setMultiSelect(true);
    lvUsers->setFullRowSelect(true);
    lvUsers->Columns().Add(0, QString(), QStringLiteral("Last"), 1500);
    lvUsers->Columns().Add(0, QString(), QStringLiteral("First"), 1400);
    lvUsers->Columns().Add(0, QString(), QStringLiteral("takerid"), 0);
    lvUsers->Columns().Add(0, QString(), QStringLiteral("Username"), 1800);
    connect(lvUsers, &platform::ui::ListView::ColumnClick, this, [this](platform::ui::ColumnHeader* header) {
        lvUsers->setSortKey(header->Index - 1);
        lvUsers->setSortOrder(0);
        lvUsers->setSorted(true);
    });

    label(this, QStringLiteral("lblScore"), QStringLiteral("Score"), 356, 30, 150);
    txtScore = new QLineEdit(this);
    txtScore->setObjectName(QStringLiteral("txtScore"));
    txtScore->setGeometry(356, 50, 150, 24);
    label(this, QStringLiteral("lblMaxScore"), QStringLiteral("Out Of"), 356, 82, 150);
    txtMaxScore = new QLineEdit(this);
    txtMaxScore->setObjectName(QStringLiteral("txtMaxScore"));
    txtMaxScore->setGeometry(356, 102, 150, 24);
    chkPassed = new QCheckBox(QStringLiteral("Passed?"), this);
    chkPassed->setObjectName(QStringLiteral("chkPassed"));
    chkPassed->setGeometry(356, 136, 150, 22);
    label(this, QStringLiteral("lblDate"), QStringLiteral("Date"), 356, 166, 150);
    DTPicker1 = new platform::ui::DTPicker(this);
    DTPicker1->setObjectName(QStringLiteral("DTPicker1"));
    DTPicker1->setGeometry(356, 186, 150, 24);

    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(356, 254, 150, 28);
    cmdOK->setDefault(true);
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setGeometry(356, 290, 150, 28);
    connect(cmdOK, &QPushButton::clicked, this, &frmAddScore::ok);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    // Escape is the dialog's own reject: it closes without writing.
}

void frmAddScore::loadData(int32_t testId, int32_t classId)
{
    m_testId = testId;
    m_classId = classId;
    DTPicker1->setValue(QDateTime(QDate::currentDate(), QTime(0, 0)));
    loadAllTestTakers();
}

void frmAddScore::loadAllTestTakers()
{
    lvUsers->Items().Clear();
    for (const ManualScores::EnrolledUser& u : ManualScores::EnrolledUsers(Session().vldb()->Database(), m_testId, m_classId)) {
        ListItem* item = lvUsers->Items().Add(0, QString::number(u.id) + u'k', u.last);
        item->setSubItems(1, u.first);
        item->setSubItems(2, QString::number(u.id));
        item->setSubItems(3, u.userName);
    }
}

void frmAddScore::ok()
{
    QList<int32_t> users;
    for (int i = 1; i <= lvUsers->Items().Count(); ++i) {
        ListItem* item = lvUsers->Items().Item(i);
        if (item->Selected())
            users.append(item->SubItems(2).toInt());
    }
    if (users.isEmpty()) {
        platform::MsgBox(QStringLiteral("Please select at least one ") + Session().vldb()->TakerReferenceSingular() + u'.', vb::vbExclamation);
        return;
    }
    ManualScores::Entry e;
    if (!vb::ParseTypedScore(txtMaxScore->text(), &e.possible)) {
        platform::MsgBox(QStringLiteral("Please specify the total possible score."), vb::vbExclamation);
        return;
    }
    if (!vb::ParseTypedScore(txtScore->text(), &e.score)) {
        platform::MsgBox(QStringLiteral("Please specify the score."), vb::vbExclamation);
        return;
    }
    e.testId = m_testId;
    e.classId = m_classId;
    e.passed = chkPassed->isChecked();
    e.date = DTPicker1->Value().date();
    try {
        platform::Hourglass busy;
        ManualScores::AddScores(Session().vldb()->Database(), e, users);
    } catch (const std::exception& err) {
        // nothing was stored; the entries stay for another try
        modErrors::ShowAppError(err);
        return;
    }
    accept();
}
