#include "Rizode/ui/StringInputForm.h"
#include "Rizode/ui/RizodeForms.h"
#include "common/modVLCommon.h"
#include "platform/VLError.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

namespace rizode {

namespace {
// Twips to pixels at the usual 96 dots per inch.
int px(int twips) { return twips / 15; }
} // namespace

StringInputForm::StringInputForm(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("StringInputForm"));
    setWindowTitle(QStringLiteral("Input Request:"));
    setModal(true);
    PromptBox = new QLabel(QStringLiteral("Prompt text goes here:"), this);
    PromptBox->setObjectName(QStringLiteral("PromptBox"));
    PromptBox->setWordWrap(true);
    PromptBox->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    EntryBox = new QLineEdit(this);
    EntryBox->setObjectName(QStringLiteral("EntryBox"));
    OKButton = new QPushButton(QStringLiteral("&OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("&Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    connect(OKButton, &QPushButton::clicked, this, &StringInputForm::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &StringInputForm::CancelButton_Click);
    connect(EntryBox, &QLineEdit::returnPressed, this, &StringInputForm::OKButton_Click);
    resize(px(4800), px(1800));
}

void StringInputForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    const int W = width(), H = height();
    const int bh = OKButton->sizeHint().height(), bw = OKButton->sizeHint().width();
    const int top = H - bh;
    OKButton->setGeometry(W / 4 - bw / 2, top, bw, bh);
    CancelButton->setGeometry(3 * W / 4 - bw / 2, top, bw, bh);
    const int margin = px(50);
    const int eh = EntryBox->sizeHint().height();
    const int entryTop = top - margin - eh;
    EntryBox->setGeometry(margin, entryTop, std::max(0, W - 2 * margin), eh);
    PromptBox->setGeometry(margin, 0, std::max(0, W - 2 * margin), std::max(0, entryTop));
}

bool StringInputForm::GetUserInput(const QString& prompt, const QString& title, const QString& defaultText, bool& passwordMask)
{
    PromptBox->setText(prompt);
    setWindowTitle(title.isEmpty() ? modVLCommon::GetErrorSource() : title);
    EntryBox->setText(defaultText);
    EntryBox->setEchoMode(passwordMask ? QLineEdit::Password : QLineEdit::Normal);
    m_cancelled = true;
    m_text = defaultText;
    RunDialog(*this);
    return !m_cancelled;
}

QString StringInputForm::UserInput() const
{
    if (m_cancelled)
        vb::Raise(vb::AppError(38), modVLCommon::GetErrorSource(), QStringLiteral("Tried to get user input, but the user canceled"));
    return m_text;
}

void StringInputForm::OKButton_Click()
{
    m_cancelled = false;
    m_text = EntryBox->text();
    QDialog::accept();
}

void StringInputForm::CancelButton_Click()
{
    m_cancelled = true;
    QDialog::reject();
}

} // namespace rizode
