/*
 * Lays out and drives the form on which an e-mail message is set up. The widgets themselves hold
 * the state: fields() gathers it into a plain structure, the EmailEditorRules functions compile,
 * fill or check that structure, and showFields() writes it back. PrepareEmailView has to come
 * before PrepareMessage, because it builds the recipient list whose items PrepareMessage then
 * ticks. The body is kept apart as rich text and goes straight to and from the inner editor.
 */
#include "MainMenu/ui/ucEmailEditor.h"

#include "MainMenu/CSession.h"
#include "MainMenu/ui/ucRTFEditor.h"
#include "common/VLDatabase.h"
#include "common/VLMessage.h"
#include "platform/Prompt.h"
#include "platform/ui/Controls.h"
#include "platform/ui/RichTextBox.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QResizeEvent>
#include <algorithm>

using platform::ui::MoveInTwips;
using namespace EmailEditorRules;

namespace {
QLabel* label(QWidget* parent, const char* name, const QString& text, int left, int top, int width)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    MoveInTwips(l, left, top, width, 240);
    return l;
}

QLineEdit* box(QWidget* parent, const char* name, int left, int top, int width)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    // The limit also cuts text set from code: of a 300-character address list the first 255
    // characters stay.
    e->setMaxLength(255);
    MoveInTwips(e, left, top, width, 315);
    return e;
}
} // namespace

// Positions are in twips on a form of 7200 by 5415; the right column starts at 2520, which is the
// list's 2400 and a gap of 120.
ucEmailEditor::ucEmailEditor(QWidget* parent, const QString& name) : QWidget(parent)
{
    setObjectName(name);
    label(this, "lblTo", QStringLiteral("To"), 0, 0, 2400);
    m_to = new QListWidget(this);
    m_to->setObjectName(QStringLiteral("lstEmailTo"));
    MoveInTwips(m_to, 0, 240, 2400, 1635);

    label(this, "lblOther", QStringLiteral("Other email addresses: comma separated"), 2520, 0, 4680);
    m_others = box(this, "txtOtherEmail", 2520, 240, 4680);
    label(this, "lblFrom", QStringLiteral("From"), 2520, 660, 600);
    label(this, "lblFromNote", QStringLiteral("(email address)"), 3120, 660, 2000);
    m_from = box(this, "txtFrom", 2520, 900, 4680);
    label(this, "lblSubject", QStringLiteral("Subject"), 2520, 1320, 2000);
    m_subject = box(this, "txtSubject", 2520, 1560, 4680);

    label(this, "lblBody", QStringLiteral("Body"), 0, 1995, 2000);
    m_body = new ucRTFEditor(this, QStringLiteral("ucEmailBody"));
    MoveInTwips(m_body, 0, 2235, 7200, 2820);
    m_include = new QCheckBox(QStringLiteral("Include Test results in Email"), this);
    m_include->setObjectName(QStringLiteral("chkIncludeResult"));
    MoveInTwips(m_include, 0, 5130, 4000, 285);
    // Comes last because resizeEvent moves the children, which must exist by then.
    MoveInTwips(this, 0, 0, 7200, 5415);
}

// The boxes on the right and the body take the control's width; the body its height.
void ucEmailEditor::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    const QRect r = platform::ui::GeometryInTwips(this);
    // At a width of 7200 the boxes get 4680, as in the constructor. Below the minimum of 2400 they
    // run past the edge instead of shrinking further.
    const int right = std::max(2400, r.width() - 2520);
    for (QWidget* w : std::initializer_list<QWidget*>{m_others, m_from, m_subject})
        MoveInTwips(w, 2520, platform::ui::GeometryInTwips(w).top(), right, 315);
    // The 300 leaves room for the check box, 285 high with a gap of 15. At the sizeHint height of
    // 5415 the body becomes 2880 high and the check box lands at 5130.
    const int bodyHeight = std::max(1500, r.height() - 2235 - 300);
    MoveInTwips(m_body, 0, 2235, r.width(), bodyHeight);
    MoveInTwips(m_include, 0, 2235 + bodyHeight + 15, 4000, 285);
}

void ucEmailEditor::registerWithScoreMessage()
{
    // The score-message control creates the editor through this function and sees only the
    // interface; the parent it passes in owns the new widget.
    ucScoreMessage::emailEditorMaker() = [](QWidget* parent) -> ScoreMessageEmailEditor* {
        return new ucEmailEditor(parent, QStringLiteral("frmEmail"));
    };
}

QSize ucEmailEditor::sizeHint() const
{
    return {platform::ui::TwipsToPixels(7200), platform::ui::TwipsToPixels(5415)};
}

QString ucEmailEditor::GetText() const { return m_body->GetText(); }

QString ucEmailEditor::GetTextRTF() const { return m_body->GetTextRTF(); }

void ucEmailEditor::SetEnabled(bool enabled)
{
    m_body->SetEnabled(enabled);
    m_to->setEnabled(enabled);
    m_include->setEnabled(enabled);
    m_others->setEnabled(enabled);
    m_from->setEnabled(enabled);
    m_subject->setEnabled(enabled);
}

// A snapshot in list order: changing it does not touch the widgets until showFields() is called,
// which relies on that same order.
Fields ucEmailEditor::fields() const
{
    Fields f;
    for (int i = 0; i < m_to->count(); ++i) {
        const QListWidgetItem* item = m_to->item(i);
        f.recipients.append({item->text(), item->data(Qt::UserRole).toInt(), item->checkState() == Qt::Checked});
    }
    f.includeResult = m_include->isChecked();
    f.from = m_from->text();
    f.subject = m_subject->text();
    f.others = m_others->text();
    f.bodyText = m_body->GetText();
    return f;
}

void ucEmailEditor::setRecipients(const QList<Recipient>& items)
{
    m_to->clear();
    for (const Recipient& r : items) {
        // Passing the list to the constructor appends the item and makes the list its owner.
        auto* item = new QListWidgetItem(r.text, m_to);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setData(Qt::UserRole, r.field);
        // Set for unticked items too: Qt draws no check box for an item that has no check state.
        item->setCheckState(r.checked ? Qt::Checked : Qt::Unchecked);
    }
}

// Matches recipients by position, not by text or field number, so the structure should come from
// fields() on the same list. Surplus entries on either side are ignored. The body is not written,
// as the structure holds only its plain text.
void ucEmailEditor::showFields(const Fields& f)
{
    for (int i = 0; i < f.recipients.size() && i < m_to->count(); ++i)
        m_to->item(i)->setCheckState(f.recipients[i].checked ? Qt::Checked : Qt::Unchecked);
    m_include->setChecked(f.includeResult);
    m_from->setText(f.from);
    m_subject->setText(f.subject);
    m_others->setText(f.others);
}

// The namespace is needed: the bare name would find this member function instead of the free one.
QString ucEmailEditor::CompileEmailOptions() const { return EmailEditorRules::CompileEmailOptions(fields()); }

void ucEmailEditor::PrepareDefaults()
{
    m_body->SetTextRTF(QString());
    m_from->clear();
    m_subject->clear();
    m_others->clear();
    m_include->setChecked(false);
}

// Needs the session's database. The list is rebuilt, so ticks made earlier are lost.
void ucEmailEditor::PrepareEmailView(int moment, int testType)
{
    m_include->setVisible(moment != 1);
    setRecipients(ReadRecipientItems(*Session().vldb()));
    m_body->PrepareEmail(moment, testType);
}

void ucEmailEditor::PrepareMessage(VLMessage& message)
{
    // Starts from the current fields because they carry the recipient items; PrepareOptions then
    // works the message's options into them.
    Fields f = fields();
    PrepareOptions(f, message.options);
    showFields(f);
    m_body->SetTextRTF(message.MessageText);
}

bool ucEmailEditor::ValidateEmailInfo()
{
    const std::optional<Refusal> refusal = EmailEditorRules::ValidateEmailInfo(fields());
    if (!refusal)
        return true;
    platform::MsgBox(refusal->text, refusal->style, QString(), window());
    QWidget* focus = nullptr;
    // A new Focus value needs a case here, since the pointer starts as null and is used right
    // after the switch.
    switch (refusal->focus) {
    case Focus::Sender: focus = m_from; break;
    case Focus::Recipients: focus = m_to; break;
    case Focus::Others: focus = m_others; break;
    case Focus::Subject: focus = m_subject; break;
    // The focus goes to the text box inside the editor, where typing takes place, not to the
    // control around it.
    case Focus::Body: focus = m_body->GetRTFControl(); break;
    }
    focus->setFocus();
    return false;
}
