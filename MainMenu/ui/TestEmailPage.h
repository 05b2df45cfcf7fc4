#pragma once
// The frame of the detail window's "Send Email" pages: the e-mail before the test
// (page 12) and one schedule notification (page 14, with its schedule row).
#include "MainMenu/ui/TestDetailPage.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class ucEmailEditor;

class TestEmailPage : public TestDetailPage {
    Q_OBJECT
public:
    TestEmailPage(int16_t page, QWidget* parent = nullptr);

    void loadPage(TestDetailContext& ctx) override;
    bool acceptPage(TestDetailContext& ctx) override;
    QWidget* titleControl() override;
    void LoadScheduleNotificationOption(int16_t index) override;

    ucEmailEditor* emailEditor() const { return m_editor; }

private:
    void chkSendEmail_Click();
    void whenRule();
    bool scheduleShown() const;

    int16_t m_page;
    VLTest* m_test = nullptr;
    int m_index = 0;
    QCheckBox* m_send;
    ucEmailEditor* m_editor;
    QFrame* m_schedule;
    QLineEdit* m_days;
    QComboBox* m_unit;
    QComboBox* m_when;
    QComboBox* m_timeframe;
    QFrame* m_repeatPart;
    QCheckBox* m_repeat;
    QLineEdit* m_repeatValue;
    QComboBox* m_repeatUnit;
};
