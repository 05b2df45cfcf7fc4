#pragma once
// The test and survey panel: one test within one class, its activation state and
// counts, its scores, the classes it is shared with and the takers enrolled in it.
#include "MainMenu/ui/VeltoraPanel.h"
#include "MainMenu/ui/WindowMakers.h"

#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <functional>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class VTSVL_TREEVIEW;

namespace platform::ui {
class DTPicker;
class ListView;
class RichTextBox;
class SSTab;
class Node;
struct DataObject;
} // namespace platform::ui

// The grading window's members that the essay list fills (its grid, the hidden
// rich-text box, the window it shows again, the class and the test).
class EssayGradingWindow;

class VTSVL_TQUICKP : public QWidget, public VeltoraPanel, public WindowMakers::TestTreePanel, public WindowMakers::TestNodePanel {
    Q_OBJECT
public:
    explicit VTSVL_TQUICKP(QWidget* parent = nullptr);
    ~VTSVL_TQUICKP() override;

    // The windows of other parts that the panel opens; a button stays unavailable
    // while its window is not there.
    struct Windows {
        // The test properties in stand-alone mode for the test, modal; returns when stored or cancelled.
        std::function<void(int32_t testId, QWidget* owner)> testProperties;
        // frmAddScore for the test and class, modal.
        std::function<void(int32_t testId, int32_t classId, QWidget* owner)> addScore;
        // A new essay grading window.
        std::function<EssayGradingWindow*()> essayGrading;
        // The main window's export of the selected test's scores.
        std::function<void()> exportScores;
    };
    static Windows& windows();

    // Controls, by their design names.
    QLabel* panelTitle = nullptr;
    QLabel* lblTestName = nullptr;
    QLabel* lblTestDescription = nullptr;
    QLabel* lbl_internal_id = nullptr;
    platform::ui::RichTextBox* rtbCertificate = nullptr;
    platform::ui::SSTab* SSTab1 = nullptr;
    // Activation
    QLabel* lblActivated = nullptr;
    QLabel* lblTestFrom = nullptr;
    QLabel* lblTestTo = nullptr;
    QLabel* lblCreatedOn = nullptr;
    QLabel* lblModifiedOn = nullptr;
    QLabel* lblNoQ = nullptr;
    QLabel* lblNoS = nullptr;
    // Scores
    QLabel* lblListCaption = nullptr;
    platform::ui::ListView* lstScores = nullptr;
    QPushButton* btnScoreEssay = nullptr;
    QPushButton* btnRescore = nullptr;
    QPushButton* btnPrintCertificate = nullptr;
    QPushButton* cmdScanResponses = nullptr;
    QPushButton* cmdDeleteScore = nullptr;
    QPushButton* cmdAddScore = nullptr;
    QPushButton* cmdExportScores = nullptr;
    // Sharing
    QLabel* lblAllClasses = nullptr;
    QLabel* lblSelectClasses = nullptr;
    platform::ui::ListView* AllClasses = nullptr;
    platform::ui::ListView* SelectClasses = nullptr;
    QPushButton* Add = nullptr;
    QPushButton* Remove = nullptr;
    // Takers
    QFrame* frameTakers = nullptr;
    QLabel* lblAllTakers = nullptr;
    QLabel* lblAllowedToTakeTest = nullptr;
    QLabel* lblScheduleInfo = nullptr;
    platform::ui::ListView* AllTakers = nullptr;
    platform::ui::ListView* SelectTakers = nullptr;
    QPushButton* btnAddTaker = nullptr;
    QPushButton* btnRemoveTaker = nullptr;
    QComboBox* cmbEnrollType = nullptr;
    platform::ui::DTPicker* DTEnrollment1 = nullptr;
    platform::ui::DTPicker* DTEnrollment3 = nullptr;

    // Members called by name.
    void loadData(int test_id, int class_id) override;
    void EditProps() override;
    void testRescore(int testId, const QString& name) override;
    void loadScores() override;
    Q_INVOKABLE void moveUserScoreToOtherTest(int32_t testId, int32_t classId) override;
    void ScoreEssay() override;
    Q_INVOKABLE void loadAllClassTakers();
    Q_INVOKABLE void loadAllTestTakers();

    // VeltoraPanel
    void printReport(int) override {}   // the main window prints tests itself
    void keyPress(const QVariant& key) override;
    void sort(int) override {}
    void setSelectGrid() override {}
    void setSortGrid() override {}
    bool deleteCurrentRecord() override;
    QVariant editCurrentTreeField(const QString& newTestName) override;

    // The start of a drag of score rows: "USCOR" and each selected row's taker id and ",".
    void lstScores_OLEStartDrag(platform::ui::DataObject& Data, int& AllowedEffects);
    // The help topic of the tab shown.
    int helpTopic() const;
    bool testMode() const { return m_testMode; }
    QString kindWord() const;
    int32_t shownTestId() const { return m_testId; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void load(int32_t testId, int32_t classId);
    VTSVL_TREEVIEW* tree() const;
    platform::ui::Node* selectedNode() const;
    bool idsFromKey(int32_t& testId, int32_t& classId) const;
    void applyCaptions();
    void tabClick(bool refill);
    void fillClassLists(bool refill);
    void addClasses();
    void removeClasses();
    void setTestIcons();
    void deleteScores();
    void printCertificates();
    void scanResults();
    void enrollSelected();
    void removeTakers();
    void sortScores(int column);
    void updateAvailability();
    void log(const QString& message, int32_t code);

    int32_t m_testId = 0;
    bool m_testMode = true;
    QString m_certificateName;
    QString m_certificateText;
    float m_passPercent = 0;
    bool m_showScore = false;
    bool m_showPassFail = false;
    float m_total = 0;
    QString m_classCode;
    QString m_classDesc;
    QString m_scheduleOptions;
    int m_scoreSortColumn = -1;   // 1-based, -1 unsorted
    bool m_scoreDescending = false;
};
