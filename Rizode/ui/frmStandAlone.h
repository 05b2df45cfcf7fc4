#pragma once
// The taker's home window on a stand-alone database: take a test, save an attempt
// to a scores file, edit the taker's own details, log out.
#include <QFrame>
#include <QWidget>
#include <cstdint>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace platform::ui {
class FlexGrid;
}

namespace rizode {

class frmStandAlone : public QWidget {
    Q_OBJECT
public:
    explicit frmStandAlone(QWidget* parent = nullptr);

    // Writes attempt suId to a scores file; true when written. afterAttempt changes nothing.
    bool ExportTest(int32_t& suId, bool afterAttempt);
    void ShowBottomButtons(bool visible);
    int16_t LoadAttemptList();
    // Writes the boxes into the taker's row; false when step one refuses (nothing written).
    bool SavePersonalInfo();
    int helpContextId() const { return m_helpContext; }

    QFrame *frameMainMenu, *frameMyInfo, *frameSave;
    QPushButton *btnTakeTest, *btnSave, *btnEditMyInfo, *btnCancel;
    QPushButton *btnGenericSave, *btnMMCancel, *btnLo;
    QLabel *lblGenericSave, *lblMMCancel, *Picture1, *lblInstitution, *lblInstitutionAddnl, *lblInstitutionB;
    QLineEdit *TALAST, *TAFIRST, *TAMI, *TAUsername, *TAPassword, *TAPassword2, *TACITY, *TASTATE, *TAZIP, *TAPHONE,
        *TASSNUM, *TAID2, *TAEmail;
    QPlainTextEdit* Address;
    platform::ui::FlexGrid* MSFlexGrid1;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void formLoad();
    void showView(QFrame* view);
    void btnTakeTest_Click();
    void btnSave_Click();
    void btnEditMyInfo_Click();
    void btnMMCancel_Click();
    void btnGenericSave_Click();
    void TAPassword_Change();
    // The User ID checks of leaving the box; false (focus back) when refused.
    bool checkUserName();
    void layoutViews();

    QString m_lastName;
    int m_helpContext = 2405;
    bool m_checking = false;
};

// The loaded window (nullptr when none) and loading it.
frmStandAlone* StandAloneForm();
frmStandAlone& LoadStandAlone();

} // namespace rizode
