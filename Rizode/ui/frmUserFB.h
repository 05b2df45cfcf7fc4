#pragma once
// The taker's comment on a question: a formatted text saved into the attempt's
// record of the question it was opened for.
#include <QWidget>

class QLabel;
class QPushButton;

namespace platform::ui {
class RichTextBox;
}

namespace rizode {

class AttemptQuestionLists;

class frmUserFB : public QWidget {
    Q_OBJECT
public:
    // owner: the question window, which the dialog stays above.
    explicit frmUserFB(QWidget* owner = nullptr);

    // Fills the box from the comment of that record and binds the dialog to it.
    void loadUserFeedback(AttemptQuestionLists& lists, int section, int item);
    void btnSave_Click();
    void btnCancel_Click();

    QLabel* lbl_label;
    platform::ui::RichTextBox* rtfUFeedback;
    QPushButton *btnSave, *btnCancel;

private:
    AttemptQuestionLists* m_lists = nullptr;
    int m_section = 0, m_item = 0;
};

} // namespace rizode
