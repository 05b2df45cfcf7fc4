#pragma once
// The detail window's "Eligibility" page: the deadline, the waiting period before a
// taker is eligible again, and the schedule notifications, each edited on the
// notification page of a second detail window. Notifications added, edited or
// deleted here reach the test only when this page is confirmed.
#include "MainMenu/ui/TestDetailPage.h"
#include "common/VLMessage.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace platform::ui {
class ListView;
class ListItem;
}

class TestEligibilityPage : public TestDetailPage {
    Q_OBJECT
public:
    explicit TestEligibilityPage(QWidget* parent = nullptr);

    // Registers the pages of this file and of the e-mail page: 12, 14 and 15.
    static void registerPages();

    void loadPage(TestDetailContext& ctx) override;
    bool acceptPage(TestDetailContext& ctx) override;
    QWidget* titleControl() override;

private:
    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdDelete_Click();
    void checkRules();
    // Shows the notification page for that message (0 a new one) on the pending
    // notifications; true when it was confirmed.
    bool editNotification(int16_t index);
    void fillItem(platform::ui::ListItem* item, int position);

    VLTest* m_test = nullptr;
    std::function<bool(int16_t, int16_t)> m_openNested;
    // The test's messages as they were, and as this page has changed them.
    VLMessageList m_original;
    VLMessageList m_pending;

    QLabel* m_heading;
    QLabel* m_text;
    QLabel* m_deadlineText;
    QLabel* m_frequencyText;
    QCheckBox* m_deadline;
    QLineEdit* m_deadlineValue;
    QComboBox* m_deadlineUnit;
    QCheckBox* m_frequency;
    QLineEdit* m_frequencyValue;
    QComboBox* m_frequencyUnit;
    QCheckBox* m_passException;
    QCheckBox* m_midnight;
    platform::ui::ListView* m_list;
    QPushButton* m_add;
    QPushButton* m_edit;
    QPushButton* m_delete;
};
