#pragma once
// The test properties dialog: name, schedule, time limit, security, agreement and
// notes of one test or survey, and the buttons of the detail pages. It edits a clone
// of CurrentTest; OK and Apply put the clone in its place (in stand-alone mode after
// storing it in one transaction), Cancel drops it with every detail-page change.
#include <QDialog>
#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class VLTest;
class VTSVL_VLModel;
class frmTestPropertiesDetail;
class ucRTFEditor;
namespace platform::ui {
class DTPicker;
class SSTab;
}

class frmTestProperties : public QDialog {
    Q_OBJECT
public:
    explicit frmTestProperties(QWidget* parent = nullptr);
    ~frmTestProperties() override;

    bool StandaloneMode() const { return m_standalone; }
    void setStandaloneMode(bool on) { m_standalone = on; }
    // Editor mode: the editor whose questions are checked and rescaled, whose caption
    // and toolbar follow the test, and its window's bRefreshTree.
    void setEditor(VTSVL_VLModel* model, bool* refreshTree);

    // Fills the dialog for CurrentTest (loaded from the database in stand-alone mode
    // when it is another test) and selects the tab.
    void loadData(int32_t testId, int16_t tab);
    bool TestAlreadyExists(const QString& name);
    void m_enableApply();
    QString getTypeString() const;
    // OK's and Apply's work; true when the changes were taken.
    bool applyChanges();

    // The test the dialog edits (its clone of CurrentTest).
    VLTest& editedTest() const { return *m_test; }
    int helpContextID() const { return m_helpContext; }

    // Opens the detail window on that page over the dialog.
    void showDetail(int16_t page);
    // How the dialog shows its detail windows modally; tests drive them instead.
    static std::function<int(frmTestPropertiesDetail&)>& modalShow();

    // Fills the dialog tables the editor and the test panel open this dialog from,
    // and puts the dialog's detail pages into the page table.
    static void registerWindows();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildGeneral(QWidget* tab);
    void buildSchedule(QWidget* tab);
    void buildOptions(QWidget* tab);
    void buildSecurity(QWidget* tab);
    void buildNotes(QWidget* tab);
    QWidget* detailArea(QWidget* tab, const QString& key, const QString& head, const QString& text, const QString& button,
                        const QString& caption, int16_t page);
    QPushButton* detailButton(QWidget* parent, const QString& name, const QString& caption, int16_t page);
    void showFields();
    void showTimeLimit();
    void setTimed(bool timed);
    void hoursOrMinutesChanged(QLineEdit* box);
    void agreementChosen(int choice);
    void takeAgreementText();
    bool nameIsEmpty();
    void tabChanged(int index);
    void SaveDataFields();
    void storeAndPutInPlace();
    void okClicked();

    std::unique_ptr<VLTest> m_test;
    bool m_standalone = false;
    bool m_loaded = false;
    bool m_filling = false;
    QString m_rememberedName;
    QString m_institutionAgreement;
    QString m_agreementShown;
    QString m_notesShown;   // the notes editor's text as loaded: unchanged notes keep their stored form
    int m_agreement = 0;
    bool m_timed = false;
    double m_seconds = 60;
    int m_helpContext = 2470;
    VTSVL_VLModel* m_editor = nullptr;
    bool* m_refreshTree = nullptr;
    QList<QPair<QPushButton*, int16_t>> m_detailButtons;

public:
    // Controls, by name too.
    platform::ui::SSTab* SSTab1;
    QLineEdit* txtName;
    QPlainTextEdit* txtDescription;
    QCheckBox* chkActive;
    platform::ui::DTPicker* dtpFromDate;
    platform::ui::DTPicker* dtpFromTime;
    platform::ui::DTPicker* dtpToDate;
    platform::ui::DTPicker* dtpToTime;
    QRadioButton* optNoLimit;
    QRadioButton* optTimeLimit;
    QLineEdit* txtHours;
    QLineEdit* txtMinutes;
    QCheckBox* chkPauseTime;
    QLabel* lblTimedSections;
    QWidget* fraTimeLimit;
    QWidget* fraScoring;
    QWidget* fraPrerequisite;
    QWidget* fraRetakes;
    QWidget* fraEligibility;
    QWidget* fraSecurity;
    QCheckBox* chkDualLogin;
    QCheckBox* chkForwardOnly;
    QCheckBox* chkAnswerOnce;
    QCheckBox* chkSecureTesting;
    QCheckBox* chkEnablePS;
    QRadioButton* optAgreement[3];
    ucRTFEditor* ucDisclaimer;
    ucRTFEditor* ucNotes;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QPushButton* cmdApply;
};
