/*
 * Edits the taker's comment on one question in a separate window and writes it back on Save.
 * loadUserFeedback has to run first: it fills the box and remembers the lists, section and item,
 * from which btnSave_Click finds the record again. Both buttons merely hide the window, so the
 * same instance can be loaded for another question.
 */
#include "Rizode/ui/frmUserFB.h"

#include "Rizode/AttemptQuestion.h"
#include "platform/ui/Controls.h"
#include "platform/ui/RichTextBox.h"

#include <QLabel>
#include <QPushButton>

namespace rizode {

using platform::ui::TwipsToPixels;

frmUserFB::frmUserFB(QWidget* owner) : QWidget(owner, Qt::Window)
{
    setObjectName(QStringLiteral("frmUserFB"));
    setWindowTitle(QStringLiteral("User Feedback"));
    lbl_label = new QLabel(QStringLiteral("Please enter your feedback below:"), this);
    lbl_label->setObjectName(QStringLiteral("lbl_label"));
    QFont bold = lbl_label->font();
    bold.setPointSize(12);
    bold.setBold(true);
    lbl_label->setFont(bold);
    lbl_label->setGeometry(0, 0, TwipsToPixels(8175), TwipsToPixels(375));
    rtfUFeedback = new platform::ui::RichTextBox(this);
    rtfUFeedback->setObjectName(QStringLiteral("rtfUFeedback"));
    // The box ends at 480 + 5295 = 5775 twips, 105 above the buttons at 5880, so a change of its
    // height affects them too.
    rtfUFeedback->setGeometry(TwipsToPixels(120), TwipsToPixels(480), TwipsToPixels(8055), TwipsToPixels(5295));
    btnSave = new QPushButton(QStringLiteral("Save"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnSave->setDefault(true);
    btnSave->setGeometry(TwipsToPixels(3000), TwipsToPixels(5880), TwipsToPixels(975), TwipsToPixels(375));
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(TwipsToPixels(4080), TwipsToPixels(5880), TwipsToPixels(975), TwipsToPixels(375));
    connect(btnSave, &QPushButton::clicked, this, &frmUserFB::btnSave_Click);
    connect(btnCancel, &QPushButton::clicked, this, &frmUserFB::btnCancel_Click);
    resize(TwipsToPixels(8370), TwipsToPixels(6450));
}

void frmUserFB::loadUserFeedback(AttemptQuestionLists& lists, int section, int item)
{
    const QString& comment = lists.item(section, item).field(AttemptQuestion::takerComment);
    // Only the address is kept, so the lists must stay alive until the last Save.
    m_lists = &lists;
    m_section = section;
    m_item = item;
    if (comment.isEmpty())
        rtfUFeedback->clear();
    else
        rtfUFeedback->setTextRTF(comment);
}

void frmUserFB::btnSave_Click()
{
    // Into the record the dialog was opened for, whichever question is current now.
    if (m_lists)
        m_lists->item(m_section, m_item).setField(AttemptQuestion::takerComment, rtfUFeedback->TextRTF());
    hide();
}

// The record stays untouched; the unsaved text remains in the box until the next load replaces or
// clears it.
void frmUserFB::btnCancel_Click()
{
    hide();
}

} // namespace rizode
