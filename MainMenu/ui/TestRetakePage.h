#pragma once
// Page 6 of the test properties detail window, "Retake Options": whether and when a
// taker may take the test again, what a retake starts with, the staggered waiting
// periods and whether every attempt is recorded.
#include "MainMenu/ui/TestDetailPage.h"

#include <QList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
namespace platform::ui { class FlexGrid; }

class TestRetakePage : public TestDetailPage {
public:
    explicit TestRetakePage(QWidget* parent = nullptr);

    void loadPage(TestDetailContext& ctx) override;
    bool acceptPage(TestDetailContext& ctx) override;
    QWidget* titleControl() override;

private:
    void retakesRule(int option);
    void setUpGrid();
    void appendRow(const QString& wait, const QString& unit);
    void cmdAdd_Click();
    void cmdClear_Click();
    QWidget* m_owner = nullptr;

    QLabel* lblRetakeOptions;
    QList<QRadioButton*> optRetakes, optRetakeWhen, optAtBeginning;
    QLineEdit* txtRetakeTimes;
    QCheckBox* chkMidnight;
    platform::ui::FlexGrid* grdStaggered;
    QPushButton* cmdClear;
    QLineEdit* txtWait;
    QComboBox* cboWaitUnit;
    QPushButton* cmdAdd;
    QCheckBox* chkMultipleScores;
};
