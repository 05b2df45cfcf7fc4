#pragma once
// The e-mail message editor control: recipients (a list with a check box per item),
// other addresses, sender, subject, the rich-text body and whether the results go
// with it. Its settings become the message's options text and are read back from it.
#include "MainMenu/EmailEditorRules.h"
#include "MainMenu/ui/ucScoreMessage.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class ucRTFEditor;
class VLMessage;

class ucEmailEditor : public QWidget, public ScoreMessageEmailEditor {
    Q_OBJECT
public:
    explicit ucEmailEditor(QWidget* parent = nullptr, const QString& name = QStringLiteral("ucEmailEditor1"));

    // Makes this the e-mail editor of the score-message control's e-mail kind.
    static void registerWithScoreMessage();

    QWidget* widget() override { return this; }
    QString GetText() const override;
    QString GetTextRTF() const override;
    void SetEnabled(bool enabled) override;
    QString CompileEmailOptions() const override;
    void PrepareDefaults() override;
    // moment 1 before the test (the results box is hidden), 2 after it.
    void PrepareEmailView(int moment, int testType) override;
    void PrepareMessage(VLMessage& message) override;
    // The six checks; false after showing the first refusal, the focus on its control.
    bool ValidateEmailInfo() override;
    QSize sizeHint() const override;

    // The recipient items: text, custom-field number (item data) and check state.
    EmailEditorRules::Fields fields() const;

    QListWidget* lstEmailTo() const { return m_to; }
    ucRTFEditor* ucEmailBody() const { return m_body; }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void setRecipients(const QList<EmailEditorRules::Recipient>& items);
    void showFields(const EmailEditorRules::Fields& f);

    QListWidget* m_to;
    QLineEdit* m_others;
    QLineEdit* m_from;
    QLineEdit* m_subject;
    ucRTFEditor* m_body;
    QCheckBox* m_include;
};
