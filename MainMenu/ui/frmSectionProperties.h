#pragma once
// The "Section Properties" dialog of the question editor: name, total points, pass
// percent, time limit and looping of one section, and the detail pages (messages,
// exit rules, question selection). It edits a clone of the section in
// CurrentSections; OK and Apply put the clone in its place, rescale the section's
// question points to a changed total and rename the editor's section tab; Cancel
// drops the clone with every change the detail pages made on it.
#include <QDialog>
#include <cstdint>
#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class VLSection;
class VTSVL_VLModel;
class frmSectionPropertiesDetail;
namespace platform::ui {
class SSTab;
}

class frmSectionProperties : public QDialog {
    Q_OBJECT
public:
    explicit frmSectionProperties(VTSVL_VLModel& editor, QWidget* owner = nullptr);
    ~frmSectionProperties() override;

    // Fills the dialog for the section of that index in CurrentSections, on that tab.
    void loadData(int16_t sectionNumber, int16_t tab);
    // Enables Apply once the dialog has finished loading.
    void m_enableApply();
    // OK: the field checks, the apply, and the dialog closes.
    void cmdOK_Click();
    void cmdApply_Click();

    // The section being edited (the clone).
    VLSection& section() const { return *m_section; }
    double timeLimitSeconds() const { return m_seconds; }
    bool isTimed() const { return m_timed; }
    int helpContextID() const { return m_helpContextID; }

    // The field checks run on leaving each box; false keeps the focus in it.
    bool validateName();
    bool validateTotal();
    bool validatePassFail();

    // Registers the dialog for the editor's "Section Properties" command.
    static void registerWindows();
    // How the dialog shows a detail page, modally; true when its OK was accepted.
    // Tests replace it.
    static std::function<bool(frmSectionPropertiesDetail&)>& showDetail();
    // Runs after every apply (the editor's view takes the renamed tab).
    std::function<void()> onApplied;

    // Controls.
    platform::ui::SSTab* SSTab1 = nullptr;
    QLineEdit* txtName = nullptr;
    QLineEdit* txtTotal = nullptr;
    QLineEdit* txtPassFail = nullptr;
    QPushButton* cmdIntroMessage = nullptr;
    QPushButton* cmdPostMessage = nullptr;
    QPushButton* cmdExitSettings = nullptr;
    QPushButton* cmdRandomSettings = nullptr;
    QRadioButton* optNoTimeLimit = nullptr;
    QRadioButton* optSetTimeLimit = nullptr;
    QLineEdit* txtHours = nullptr;
    QLineEdit* txtMinutes = nullptr;
    QLabel* lblHours = nullptr;
    QLabel* lblMinutes = nullptr;
    QLabel* lblTestTimed = nullptr;
    QCheckBox* chkLoop = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdApply = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void build();
    void applyChanges();
    void openDetail(int16_t page);
    void timeOptionChosen();
    void timeBoxChanged(QLineEdit* box);
    void showTimeControls(bool shown);

    VTSVL_VLModel& m_editor;
    std::shared_ptr<VLSection> m_section;
    int16_t m_sectionNumber = 0;
    bool m_loaded = false;
    bool m_timed = false;
    double m_seconds = 60;
    bool m_timeEdited = false; // the boxes changed the seconds
    int m_helpContextID = 0;
    QWidget* m_timeControls[6] = {};
};
