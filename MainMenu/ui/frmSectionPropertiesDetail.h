#pragma once
// The section detail window: one modal window over the section properties dialog
// showing one page of section settings at a time: 1 the introductory message, 2 the
// question selection, 3 the rules that end the section early, 4 the messages after
// the section by score range. A page changes the dialog's section clone on OK only.
#include <QDialog>
#include <array>
#include <cstdint>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class SectionRandomizationPage;
class VLSection;
class VTSVL_VLModel;
class ucRTFEditor;
class ucScoreMessage;

class frmSectionPropertiesDetail : public QDialog {
    Q_OBJECT
public:
    // The editor whose current section the pages count and list.
    explicit frmSectionPropertiesDetail(VTSVL_VLModel& editor, QWidget* owner = nullptr);

    // Keeps the section and the page, fills the page and lays the window out.
    void Prepare_Form(int16_t page, VLSection& section);
    // The loader of page 2.
    void PrepareQBank();
    // OK: the page's checks, then its fields into the section and the window closes.
    void cmdOK_Click();

    // True for the pages the window has (1 to 4).
    static bool pageAvailable(int16_t page);

    int16_t page() const { return m_page; }
    QFrame* frame(int16_t page) const;

    // Controls.
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    // Page 1.
    QFrame* fraIntro = nullptr;
    QLabel* lblIntroTitle = nullptr;
    QCheckBox* chkShowIntro = nullptr;
    ucRTFEditor* ucRTFEditor1 = nullptr;
    // Page 2.
    SectionRandomizationPage* fraRandomization = nullptr;
    // Page 3.
    QFrame* fraExit = nullptr;
    QLabel* lblExitTitle = nullptr;
    QCheckBox* chkStopWhenPass = nullptr;
    QCheckBox* chkStopWhenCorr = nullptr;
    QLineEdit* txtStopWhenCorrNum = nullptr;
    QLabel* lblCorrOutOf = nullptr;
    QCheckBox* chkStopWhenInc = nullptr;
    QLineEdit* txtStopWhenIncNum = nullptr;
    QLabel* lblIncOutOf = nullptr;
    std::array<QRadioButton*, 2> optPartial {};
    // Page 4.
    QFrame* fraScore = nullptr;
    QLabel* lblScoreTitle = nullptr;
    ucScoreMessage* ucScoreMessage1 = nullptr;

private:
    void buildIntroPage();
    void buildExitPage();
    void buildScorePage();
    void loadIntroPage();
    bool acceptIntroPage();
    void loadExitPage();
    bool acceptExitPage();
    // A count box of page 3 as a whole number from 0 to 32767; false (after the
    // warning, the focus in the box) when it holds anything else.
    bool countOf(QLineEdit* box, int32_t& out);

    VTSVL_VLModel& m_editor;
    VLSection* m_section = nullptr;
    int16_t m_page = 0;
    int m_messageIndex = 0;
};
