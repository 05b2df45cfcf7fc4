#include "MainMenu/ui/TestEligibilityPage.h"

#include "MainMenu/CSession.h"
#include "MainMenu/ScheduleNotification.h"
#include "MainMenu/ui/TestEmailPage.h"
#include "common/VLDatabase.h"
#include "common/VLTest.h"
#include "platform/Prompt.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ListView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using platform::ui::ListItem;
using platform::ui::ListView;
using platform::ui::MoveInTwips;
using namespace ScheduleNotification;

namespace {
const QString kEligibility = QStringLiteral(
    "Eligibility begins with enrollment at a [TESTTYPE] level and is defined based on the current, or some future "
    "date/time.  The [TESTTYPE] must be active in order for these settings to take effect.");
const QString kDeadline = QStringLiteral(
    "A defined period of time during which a [TESTTYPE] can be taken:  X hours, days, or months after eligibility.");
const QString kFrequency = QStringLiteral(
    "A defined period of time before being eligible to retake this [TESTTYPE]:  X hours, days, or months, after last "
    "eligiblity.");
const QString kPassException = QStringLiteral("Except when [TESTTYPE] has been passed.");

QLabel* label(QWidget* parent, const char* name, const QString& text, int left, int top, int width, int height = 240,
              bool bold = false)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setWordWrap(height > 240);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    MoveInTwips(l, left, top, width, height);
    return l;
}

QCheckBox* check(QWidget* parent, const char* name, const QString& text, int left, int top, int width)
{
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(QString::fromLatin1(name));
    MoveInTwips(c, left, top, width, 285);
    return c;
}

QLineEdit* valueBox(QWidget* parent, const char* name, int left, int top)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(3);
    e->setAlignment(Qt::AlignRight);
    MoveInTwips(e, left, top, 600, 315);
    return e;
}

QComboBox* unitList(QWidget* parent, const char* name, int left, int top)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->addItems({QStringLiteral("hours"), QStringLiteral("days"), QStringLiteral("months")});
    MoveInTwips(c, left, top, 1200, 315);
    return c;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text, int top)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    MoveInTwips(b, 6840, top, 1080, 360);
    return b;
}
} // namespace

TestEligibilityPage::TestEligibilityPage(QWidget* parent) : TestDetailPage(parent)
{
    setObjectName(QStringLiteral("fraEligibility"));
    m_heading = label(this, "lblEligibilityHeading", QStringLiteral("Eligibility"), 0, 60, 3000, 240, true);
    m_text = label(this, "lblEligibility", kEligibility, 120, 320, 7800, 660);
    label(this, "lblDeadlineHeading", QStringLiteral("Deadline"), 0, 1080, 3000, 240, true);
    m_deadlineText = label(this, "lblDeadline", kDeadline, 120, 1340, 7800, 440);
    m_deadline = check(this, "chkDeadline", QString(), 120, 1835, 300);
    m_deadlineValue = valueBox(this, "txtDeadline", 450, 1820);
    m_deadlineUnit = unitList(this, "cboDeadline", 1110, 1820);
    label(this, "lblDeadlineAfter", QStringLiteral("after eligibility."), 2400, 1865, 3000);

    label(this, "lblFrequencyHeading", QStringLiteral("Frequency"), 0, 2300, 3000, 240, true);
    m_frequencyText = label(this, "lblFrequency", kFrequency, 120, 2560, 7800, 440);
    m_frequency = check(this, "chkFrequency", QString(), 120, 3055, 300);
    m_frequencyValue = valueBox(this, "txtFrequency", 450, 3040);
    m_frequencyUnit = unitList(this, "cboFrequency", 1110, 3040);
    label(this, "lblFrequencyAfter", QStringLiteral("after last eligibility period."), 2400, 3085, 3000);
    m_passException = check(this, "chkPassException", kPassException, 450, 3440, 6000);
    m_midnight = check(this, "chkMidnight", QStringLiteral("Re-eligibility \"day\" starts at midnight"), 450, 3740, 6000);

    label(this, "lblNotificationsHeading", QStringLiteral("Notifications"), 0, 4160, 3000, 240, true);
    label(this, "lblNotifications", QStringLiteral("Emails will be sent out until retake options are exhausted."), 120, 4420,
          7800);
    m_list = new ListView(this, QStringLiteral("lvNotifications"));
    m_list->Columns().Add(0, QString(), QStringLiteral("When"), 2600);
    m_list->Columns().Add(0, QString(), QStringLiteral("Message"), 3800);
    m_list->setFullRowSelect(true);
    MoveInTwips(m_list, 120, 4720, 6600, 1800);
    m_add = button(this, "cmdAdd", QStringLiteral("Add"), 4720);
    m_edit = button(this, "cmdEdit", QStringLiteral("Edit"), 5160);
    m_delete = button(this, "cmdDelete", QStringLiteral("Delete"), 5600);
    MoveInTwips(this, 0, 0, 7920, 6580);

    connect(m_deadline, &QCheckBox::toggled, this, &TestEligibilityPage::checkRules);
    connect(m_frequency, &QCheckBox::toggled, this, &TestEligibilityPage::checkRules);
    connect(m_add, &QPushButton::clicked, this, &TestEligibilityPage::cmdAdd_Click);
    connect(m_edit, &QPushButton::clicked, this, &TestEligibilityPage::cmdEdit_Click);
    connect(m_delete, &QPushButton::clicked, this, &TestEligibilityPage::cmdDelete_Click);
    checkRules();
}

void TestEligibilityPage::registerPages()
{
    TestDetailPages::registerPage(12, [](int16_t page, QWidget* parent) -> TestDetailPage* { return new TestEmailPage(page, parent); });
    TestDetailPages::registerPage(14, [](int16_t page, QWidget* parent) -> TestDetailPage* { return new TestEmailPage(page, parent); });
    TestDetailPages::registerPage(15, [](int16_t, QWidget* parent) -> TestDetailPage* { return new TestEligibilityPage(parent); });
}

QWidget* TestEligibilityPage::titleControl() { return m_heading; }

void TestEligibilityPage::checkRules()
{
    const bool deadline = m_deadline->isChecked();
    m_deadlineValue->setEnabled(deadline);
    m_deadlineUnit->setEnabled(deadline);
    const bool frequency = m_frequency->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{m_frequencyValue, m_frequencyUnit, m_passException, m_midnight})
        w->setEnabled(frequency);
}

void TestEligibilityPage::loadPage(TestDetailContext& ctx)
{
    m_test = ctx.test;
    m_openNested = ctx.openNested;
    m_add->setEnabled(bool(m_openNested));
    m_edit->setEnabled(bool(m_openNested));
    const QString type = ctx.typeWord;
    const QString taker = Session().vldb()->TakerReferenceSingular();
    auto put = [&](const QString& text) {
        QString t = text;
        return t.replace(QStringLiteral("[TESTTYPE]"), type).replace(QStringLiteral("[TAKER]"), taker);
    };
    m_text->setText(QString(kEligibility).replace(QStringLiteral("[TESTTYPE]"), type));
    m_passException->setText(QString(kPassException).replace(QStringLiteral("[TESTTYPE]"), type));
    m_deadlineText->setText(put(kDeadline));
    m_frequencyText->setText(put(kFrequency));

    m_deadlineUnit->setCurrentIndex(0);
    m_frequencyUnit->setCurrentIndex(0);
    const Eligibility e = EligibilityOf(*m_test);
    m_deadline->setChecked(e.deadline);
    m_frequency->setChecked(e.frequency);
    if (e.deadline) {
        m_deadlineValue->setText(e.deadlineValue);
        m_deadlineUnit->setCurrentIndex(e.deadlineUnit);
    }
    if (e.frequency) {
        m_frequencyValue->setText(e.frequencyValue);
        m_frequencyUnit->setCurrentIndex(e.frequencyUnit);
        m_passException->setChecked(e.passException);
        m_midnight->setChecked(e.midnight);
    }
    checkRules();

    m_original = m_test->GetTestMessages().cloned();
    m_pending = m_test->GetTestMessages().cloned();
    m_list->Items().Clear();
    for (int i = 1; i <= m_pending.UBound(); ++i) {
        const VLMessagePtr m = m_pending.at(i);
        if (m && m->MessageType == 4 && !m->MessageText.isEmpty())
            fillItem(m_list->Items().Add(0, ListKey(i)), i);
    }
}

void TestEligibilityPage::fillItem(ListItem* item, int position)
{
    const VLMessagePtr m = m_pending.at(position);
    item->setText(WhenText(*m));
    item->setSubItems(1, MessageColumn(m->MessageText));
}

bool TestEligibilityPage::editNotification(int16_t index)
{
    // The notification page edits the test itself: it holds the pending messages
    // while that page is open, and its own messages again afterwards.
    m_test->CloneTestMessages(m_pending);
    const bool accepted = m_openNested(14, index);
    m_pending = m_test->GetTestMessages();
    m_test->CloneTestMessages(m_original);
    return accepted;
}

void TestEligibilityPage::cmdAdd_Click()
{
    const int before = m_pending.UBound();
    editNotification(0);
    if (m_pending.UBound() > before)
        fillItem(m_list->Items().Add(0, ListKey(m_pending.UBound())), m_pending.UBound());
}

void TestEligibilityPage::cmdEdit_Click()
{
    ListItem* item = m_list->SelectedItem();
    if (!item) {
        platform::MsgBox(QStringLiteral("Please select an entry first."), vb::vbInformation, QString(), window());
        return;
    }
    const int position = PositionOfKey(item->Key());
    if (position < 1 || position > m_pending.UBound())
        return;
    editNotification(int16_t(position));
    fillItem(item, position);
}

void TestEligibilityPage::cmdDelete_Click()
{
    ListItem* item = m_list->SelectedItem();
    if (!item) {
        platform::MsgBox(QStringLiteral("Please select an entry first."), vb::vbInformation, QString(), window());
        return;
    }
    if (platform::MsgBox(QStringLiteral("Are you sure you want to delete this entry?"), vb::vbQuestion | vb::vbYesNoCancel,
                         QString(), window()) != vb::vbYes)
        return;
    const int position = PositionOfKey(item->Key());
    if (position >= 1 && position <= m_pending.UBound())
        m_pending.at(position)->MessageText.clear();
    m_list->Items().Remove(item->Key());
}

bool TestEligibilityPage::acceptPage(TestDetailContext& ctx)
{
    (void)ctx;
    Eligibility e;
    e.deadline = m_deadline->isChecked();
    e.deadlineValue = m_deadlineValue->text();
    e.deadlineUnit = m_deadlineUnit->currentIndex();
    e.frequency = m_frequency->isChecked();
    e.frequencyValue = m_frequencyValue->text();
    e.frequencyUnit = m_frequencyUnit->currentIndex();
    e.passException = m_passException->isChecked();
    e.midnight = m_midnight->isChecked();
    if (const std::optional<EligibilityRefusal> refusal = CheckEligibility(e)) {
        platform::MsgBox(refusal->text, vb::vbInformation, QString(), window());
        (refusal->focus == Box::Deadline ? m_deadlineValue : m_frequencyValue)->setFocus();
        return false;
    }
    ApplyEligibility(e, *m_test);
    m_test->CloneTestMessages(m_pending);
    return true;
}
