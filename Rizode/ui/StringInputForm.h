#pragma once
// "Input Request:": one line of text, optionally masked, asked modally.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace rizode {

class StringInputForm : public QDialog {
    Q_OBJECT
public:
    explicit StringInputForm(QWidget* parent = nullptr);

    // True when confirmed with OK.
    bool GetUserInput(const QString& prompt, const QString& title, const QString& defaultText, bool& passwordMask);
    // Raises application error 38 after a cancel.
    QString UserInput() const;

    void OKButton_Click();
    void CancelButton_Click();

protected:
    void reject() override { CancelButton_Click(); }
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* PromptBox;
    QLineEdit* EntryBox;
    QPushButton* OKButton;
    QPushButton* CancelButton;
    bool m_cancelled = true;
    QString m_text;
};

} // namespace rizode
