#include "MainMenu/ui/TestEmailPage.h"

#include "MainMenu/ScheduleNotification.h"
#include "MainMenu/ui/ucEmailEditor.h"
#include "common/VLMessage.h"
#include "common/VLTest.h"
#include "platform/Prompt.h"
#include "platform/ui/Controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QIntValidator>
#include <QLineEdit>

using platform::ui::MoveInTwips;
using namespace ScheduleNotification;

namespace {
QComboBox* list(QWidget* parent, const char* name, const QStringList& items, int left, int width)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->addItems(items);
    c->setCurrentIndex(-1);
    MoveInTwips(c, left, 0, width, 315);
    return c;
}

QLineEdit* smallBox(QWidget* parent, const char* name, int left)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(3);
    e->setAlignment(Qt::AlignRight);
    MoveInTwips(e, left, 0, 450, 315);
    return e;
}
} // namespace

TestEmailPage::TestEmailPage(int16_t page, QWidget* parent) : TestDetailPage(parent), m_page(page)
{
    setObjectName(QStringLiteral("fraEmail"));
    m_send = new QCheckBox(QStringLiteral("Send Email"), this);
    m_send->setObjectName(QStringLiteral("chkSendEmail"));
    QFont bold = m_send->font();
    bold.setBold(true);
    m_send->setFont(bold);
    MoveInTwips(m_send, 0, 0, 1500, 315);

    m_schedule = new QFrame(this);
    m_schedule->setObjectName(QStringLiteral("fraSchedule"));
    MoveInTwips(m_schedule, 1560, 0, 7200, 315);
    m_days = smallBox(m_schedule, "txtDays", 0);
    m_unit = list(m_schedule, "cboUnit", {QStringLiteral("hours"), QStringLiteral("days")}, 510, 900);
    m_when = list(m_schedule, "cboWhen", {QStringLiteral("Before"), QStringLiteral("After")}, 1470, 1080);
    m_timeframe = list(m_schedule, "cboTimeframe", {QStringLiteral("Eligibility"), QStringLiteral("Deadline")}, 2610, 1260);
    for (int i = 0; i < 2; ++i) {
        m_when->setItemData(i, i + 1);
        m_timeframe->setItemData(i, i + 1);
    }
    m_repeatPart = new QFrame(m_schedule);
    m_repeatPart->setObjectName(QStringLiteral("fraRepeat"));
    MoveInTwips(m_repeatPart, 3930, 0, 3270, 315);
    m_repeat = new QCheckBox(QStringLiteral("repeat every"), m_repeatPart);
    m_repeat->setObjectName(QStringLiteral("chkRepeat"));
    MoveInTwips(m_repeat, 0, 0, 1470, 315);
    m_repeatValue = smallBox(m_repeatPart, "txtRepeat", 1500);
    m_repeatUnit = list(m_repeatPart, "cboRepeatUnit", {QStringLiteral("hours"), QStringLiteral("days")}, 2010, 900);
    m_schedule->hide();

    m_editor = new ucEmailEditor(this);
    MoveInTwips(m_editor, 0, 435, 8760, 6000);
    MoveInTwips(this, 0, 0, 8760, 6435);

    connect(m_send, &QCheckBox::clicked, this, &TestEmailPage::chkSendEmail_Click);
    connect(m_when, &QComboBox::currentIndexChanged, this, &TestEmailPage::whenRule);
    connect(m_timeframe, &QComboBox::currentIndexChanged, this, &TestEmailPage::whenRule);
    auto repeatRule = [this] {
        m_repeatValue->setEnabled(m_repeat->isChecked());
        m_repeatUnit->setEnabled(m_repeat->isChecked());
    };
    connect(m_repeat, &QCheckBox::toggled, this, repeatRule);
    repeatRule();
}

QWidget* TestEmailPage::titleControl() { return m_send; }

bool TestEmailPage::scheduleShown() const { return !m_schedule->isHidden(); }

void TestEmailPage::chkSendEmail_Click()
{
    if (!m_send->isChecked() && scheduleShown())
        m_send->setChecked(true);
    m_editor->SetEnabled(m_send->isChecked());
}

void TestEmailPage::whenRule()
{
    Row r;
    r.when = m_when->currentIndex();
    r.timeframe = m_timeframe->currentIndex();
    const bool locked = DaysLocked(r);
    if (locked)
        m_days->setText(QStringLiteral("0"));
    m_days->setEnabled(!locked);
    m_repeatPart->setHidden(locked);
}

void TestEmailPage::loadPage(TestDetailContext& ctx)
{
    m_test = ctx.test;
    m_index = 0;
    m_editor->PrepareEmailView(1, m_test->TestType);
    if (m_page == 14) {
        LoadScheduleNotificationOption(0);
        return;
    }
    const VLMessageList messages = m_test->GetTestMessages();
    for (int i = 1; i <= messages.UBound(); ++i) {
        VLMessagePtr m = messages.at(i);
        if (m && m->MessageWhen == 1 && m->MessageType == 1 && m->MessageOwnerType == 1) {
            m_send->setChecked(m->IsActive);
            chkSendEmail_Click();
            m_editor->PrepareMessage(*m);
            m_index = i;
            return;
        }
    }
    m_send->setChecked(false);
    chkSendEmail_Click();
    m_editor->PrepareDefaults();
}

void TestEmailPage::LoadScheduleNotificationOption(int16_t index)
{
    m_index = index;
    m_schedule->show();
    m_editor->PrepareEmailView(1, m_test ? m_test->TestType : 0);
    m_send->setChecked(true);
    chkSendEmail_Click();
    if (index == 0 || !m_test)
        return;
    VLMessagePtr m = m_test->GetSpecTestMessage(index);
    m_send->setChecked(m->IsActive);
    chkSendEmail_Click();
    m_editor->PrepareMessage(*m);
    // An empty unit shows as days; the message takes "d" only when the page is confirmed.
    const Row r = RowOf(*m);
    m_days->setText(r.days);
    m_unit->setCurrentIndex(r.unit);
    m_when->setCurrentIndex(r.when);
    m_timeframe->setCurrentIndex(r.timeframe);
    m_repeatValue->setText(r.repeatValue);
    if (r.repeat) {
        m_repeatUnit->setCurrentIndex(r.repeatUnit);
        m_repeat->setChecked(true);
    }
}

bool TestEmailPage::acceptPage(TestDetailContext& ctx)
{
    (void)ctx;
    if (m_send->isChecked() && !m_editor->ValidateEmailInfo())
        return false;
    VLMessagePtr m;
    if (m_page == 14) {
        Row r;
        r.days = m_days->text();
        r.unit = m_unit->currentIndex();
        r.when = m_when->currentIndex();
        r.timeframe = m_timeframe->currentIndex();
        r.repeat = m_repeat->isChecked();
        r.repeatValue = m_repeatValue->text();
        r.repeatUnit = m_repeatUnit->currentIndex();
        if (const std::optional<Refusal> refusal = CheckRow(r, !m_repeatPart->isHidden())) {
            platform::MsgBox(refusal->text, refusal->style, QString(), window());
            QWidget* focus[] = {m_days, m_unit, m_when, m_timeframe, m_repeatValue, m_repeatUnit};
            focus[int(refusal->focus)]->setFocus();
            return false;
        }
        m_repeatValue->setText(r.repeatValue);
        m = m_index ? m_test->GetSpecTestMessage(m_index) : std::make_shared<VLMessage>();
        if (!m_index) {
            m->MessageType = 4;
            m->MessageOwnerType = 1;
        }
        ApplyRow(r, *m);
    } else {
        m = m_index ? m_test->GetSpecTestMessage(m_index) : std::make_shared<VLMessage>();
        if (!m_index) {
            m->MessageWhen = 1;
            m->MessageType = 1;
            m->MessageOwnerType = 1;
        }
    }
    m->MessageText = m_editor->GetTextRTF();
    m->IsActive = m_send->isChecked();
    m->options = m_editor->CompileEmailOptions();
    m->parseOptions(m->options);
    m_test->UpdateVLMessage(m, m_index);
    return true;
}
