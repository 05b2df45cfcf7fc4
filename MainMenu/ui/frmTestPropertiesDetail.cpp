#include "MainMenu/ui/frmTestPropertiesDetail.h"

#include "MainMenu/ui/DetailWindowLayout.h"
#include "MainMenu/ui/FixedDialog.h"
#include "MainMenu/ui/ucScoreMessage.h"
#include "common/VLTest.h"
#include "platform/ui/Controls.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>

using platform::ui::TwipsToPixels;

frmTestPropertiesDetail::frmTestPropertiesDetail(QWidget* parent) : QDialog(parent, kFixedDialogFlags)
{
    setObjectName(QStringLiteral("frmTestPropertiesDetail"));
    setModal(true);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    for (QPushButton* b : {m_ok, m_cancel})
        b->setFixedSize(TwipsToPixels(1215), TwipsToPixels(375));
    connect(m_ok, &QPushButton::clicked, this, &frmTestPropertiesDetail::okClicked);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_ctx.window = this;
    m_ctx.openNested = [this](int16_t page, int16_t index) { return openNested(page, index); };
}

frmTestPropertiesDetail::~frmTestPropertiesDetail() = default;

bool frmTestPropertiesDetail::pageAvailable(int16_t page)
{
    if (!TestDetailPages::has(page))
        return false;
    // The e-mails after the test need the e-mail editor inside the rule editor.
    return page != 10 || ucScoreMessage::hasEmailEditor();
}

bool frmTestPropertiesDetail::Prepare_Form(int16_t page, VLTest* test, bool standalone)
{
    if (!test || !pageAvailable(page))
        return false;
    m_ctx.test = test;
    m_ctx.standalone = standalone;
    m_ctx.page = page;
    if (m_ctx.typeWord.isEmpty())
        m_ctx.typeWord = test->TestType == 1 ? QStringLiteral("Survey") : QStringLiteral("Test");
    delete m_page;
    m_page = TestDetailPages::make(page, this);
    if (!m_page)
        return false;
    m_page->loadPage(m_ctx);

    QString caption;
    if (QWidget* title = m_page->titleControl()) {
        if (auto* label = qobject_cast<QLabel*>(title)) {
            caption = label->text().replace(QStringLiteral("[TESTTYPE]"), m_ctx.typeWord);
            label->setText(caption);
        } else if (auto* button = qobject_cast<QAbstractButton*>(title)) {
            caption = button->text().replace(QStringLiteral("[TESTTYPE]"), m_ctx.typeWord);
            button->setText(caption);
        }
    }
    setWindowTitle(caption);
    if (m_page->layout())
        m_page->adjustSize();
    layoutDetailWindow(*this, *m_page, *m_ok, *m_cancel);
    return true;
}

void frmTestPropertiesDetail::LoadScheduleNotificationOption(int16_t index)
{
    if (!m_page)
        return;
    m_page->LoadScheduleNotificationOption(index);
    if (m_page->layout())
        m_page->adjustSize();
    layoutDetailWindow(*this, *m_page, *m_ok, *m_cancel);
}

void frmTestPropertiesDetail::okClicked()
{
    if (!m_page || !m_page->acceptPage(m_ctx))
        return;
    if (m_enableApply)
        m_enableApply();
    accept();
}

bool frmTestPropertiesDetail::openNested(int16_t page, int16_t index)
{
    frmTestPropertiesDetail nested(this);
    nested.setTypeWord(m_ctx.typeWord);
    nested.setForwardOnly(m_ctx.forwardOnly);
    nested.setEnableApply(m_enableApply);
    if (!nested.Prepare_Form(page, m_ctx.test, m_ctx.standalone))
        return false;
    nested.LoadScheduleNotificationOption(index);
    return nested.exec() == QDialog::Accepted;
}
