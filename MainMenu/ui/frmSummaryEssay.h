#pragma once
// The essay grading window: the list of a test's essay answers in a class and
// the essay view, where the grader marks remarks in the answer, scores it and
// comments; saving recomputes the attempt's scores and pass flags.
#include "MainMenu/EssayGrading.h"
#include "MainMenu/ui/clsGradeEssay.h"

#include <QWidget>

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace platform::ui {
class Button;
class Toolbar;
} // namespace platform::ui

class frmSummaryEssay : public QWidget, public EssayGradingWindow {
    Q_OBJECT
public:
    explicit frmSummaryEssay(QWidget* parent = nullptr);
    ~frmSummaryEssay() override;

    // The grading window and the manual score entry, for the test panel and the main window.
    static void registerWindows();

    // EssayGradingWindow
    QWidget* form() override { return this; }
    platform::ui::FlexGrid* MSFlexGrid1() override { return m_grid; }
    platform::ui::RichTextBox* rtbTemp() override { return m_temp; }

    // Controls, by their design names.
    platform::ui::Toolbar* Toolbar1 = nullptr;
    QFrame* fraEssay = nullptr;
    platform::ui::RichTextBox* rtbAnswer = nullptr;
    QFrame* fraControls = nullptr;
    QLabel* lblSection = nullptr;
    QLabel* lblDate = nullptr;
    QLabel* lblPoints = nullptr;
    QLineEdit* txtScore = nullptr;
    QPlainTextEdit* txtComments = nullptr;

    platform::ui::Button* tool(const QString& name) const;
    // What the number of words of a text is.
    static int wordCount(const QString& text) { return EssayGrading::wordCount(text); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void toolClick(platform::ui::Button* button);
    void showEssay();
    bool saveEssay();
    void printEssays(int action);
    void setListMode(bool on);
    void askSaveChanges();
    void toggleControls();
    void openRemark();
    void dropEmptyRemark();
    bool validateScore();
    void scoreLostFocus();
    void openFromGrid();
    void moveRow(int by);
    void backToList();
    void layoutWindow();
    bool saveEnabled() const;
    void setSaveEnabled(bool on);
    QString rowScore() const;

    platform::ui::FlexGrid* m_grid = nullptr;
    platform::ui::RichTextBox* m_temp = nullptr;
    EssayGrading::EssayKey m_key;
    int m_remarkCaret = -1;
    bool m_firstClickPending = true;
    bool m_answerLoaded = false;
    bool m_closingByProgram = false;
    bool m_inRowChange = false;
    bool m_validating = false;
    bool m_reportRunning = false;
};
