#pragma once
// The question-editor control: a view over the editor model. Its section tab strip
// follows the model's tabs, one grid control shows each section's question grid,
// rich-text boxes show the question and answer boxes, and the markers and points
// boxes stand where the model lays them out. Every user event goes to the model;
// after it the view takes the model's state again (syncView).
#include "MainMenu/VTSVL_VLModel.h"

#include <QHash>
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QRadioButton;
class frmVL;

namespace platform::ui {
class FlexGrid;
class RichTextBox;
class TabStrip;
} // namespace platform::ui

class VTSVL_VL : public QWidget {
    Q_OBJECT
public:
    VTSVL_VL(VLDatabase& vldb, EditorSeams& seams, QWidget* parent = nullptr);
    ~VTSVL_VL() override;

    VTSVL_VLModel& model() { return *m; }

    // ---- members the window calls
    void initControl();
    void setRTBQuestionHeight(int twips);
    float pRtbQuestionHeight() const;
    float pRtbQuestionTop() const;
    float pRtbQuestionBottom() const;
    void handleToolbar(const QString& name);
    // True when handleToolbar has a command for the name.
    bool knowsTool(const QString& name) const;
    EditorSeams& seams() const { return m_seams; }
    void keyPress(const QString& key);
    // A tool of the control's context menus (mnuRC1, mnuRC2); false when not one of them.
    bool handleContextItem(const QString& name);
    // The bar's edit tools.
    void barToolFocus(const QString& name, QWidget* edit);
    void barTextChange(const QString& name, QLineEdit* edit);
    void barFontChange(const QString& name, const QString& text);
    // True when the key was handled (swallowed).
    bool barKeyDown(QLineEdit* edit, int keyCode, int shift);

    // Passed through to the model, the view following.
    bool loadExistingTest(int32_t testId, int32_t classId, int32_t topicId);
    bool newBlankTest(int32_t kind);
    bool SaveTest();
    bool saveTestAs();
    bool promptToSaveTest();
    void removeTestIfNotAssignedToClass() { m->removeTestIfNotAssignedToClass(); }
    int16_t findMissingInfo(bool warnings);
    QString getTypeString() const { return m->getTypeString(); }
    void setSave(bool on) { m->setSave(on); }
    void JumpToQuestion(int q);
    void exportToQuestionBank();

    // The editing control the edit and formatting commands act on, and Ctrl held.
    QPointer<QWidget> lastControl;
    bool m_ControlKey = false;
    // What the grid of a rich-text box is, for the model's names ("rtbQuestion", "rtbAnswer(3)").
    QString nameOf(QWidget* w) const;

    // Controls (found by name too).
    platform::ui::RichTextBox* rtbQuestion = nullptr;
    QLineEdit* txtQuestionFrame = nullptr;
    std::array<platform::ui::RichTextBox*, 10> rtbAnswer{};
    std::array<QRadioButton*, 10> oAnswer{};
    std::array<QCheckBox*, 10> Check1{};
    std::array<QPushButton*, 10> btnAnswer{};
    std::array<QLineEdit*, 10> txtAnsPoints{};
    platform::ui::TabStrip* sectionTab = nullptr;
    platform::ui::FlexGrid* currentGrid() const;
    platform::ui::FlexGrid* gridView(int gridIndex) const;
    QFrame* frame(const QString& name) const;

    // Takes the model's state into the controls.
    void syncView();
    // Focus asked for by the model, by control name.
    void focusControl(const QString& name);
    // A question-type set-up tool (newQMC ...): a new question of that type.
    void newQuestionOfType(const QString& tool);
    void insertPictureFromFile();

    // The per-question dialogs: show runs the dialog over the current section's grid;
    // afterwards the row is compared with its copy as shown (letter case counts).
    void setFeedback(const std::function<void(platform::GridModel&)>& show);
    void setNotes(const std::function<void(platform::GridModel&)>& show);
    // The media chooser, opened or closed (the command toggles it).
    void setMedia();

    // Commands whose dialogs live outside the control (media, feedback, notes, find and
    // replace, spelling, formatting, imports), by tool name; a name without one does nothing.
    QHash<QString, std::function<void()>> toolHandlers;
    // Runs f on the model and then brings the view up to date.
    void run(const std::function<void()>& f);
    // The window's part of the resize (its splitter follows bands that came or went).
    std::function<void()> onResize;
    int questionBoxHeight() const { return m_questionBoxHeight; }

protected:
    void resizeEvent(QResizeEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutControl();
    void syncTabs();
    void syncGrids();
    void syncSurface();
    void ensureGridViews();
    void gridRowColChange(int gridIndex);
    void gridGotFocus(platform::ui::FlexGrid* g);
    void gridKeyPress(int& key);
    void gridKeyUp(int& key, int shift);
    void gridMouseUp(platform::ui::FlexGrid* g, int button, float x, float y);
    void openGridRow();
    void popupRC1();
    void navigateByAltArrow(int key, int shift);
    void sendEditMessage(const QString& key);
    bool isRichBox(QWidget* w) const;
    bool isGrid(QWidget* w) const;

    std::unique_ptr<VTSVL_VLModel> m;
    EditorSeams& m_seams;
    std::vector<QPointer<platform::ui::FlexGrid>> m_grids;
    std::vector<QPointer<platform::GridModel>> m_stores;   // what each view shows
    QHash<QString, QFrame*> m_frames;
    int m_syncDepth = 0;
    int m_questionBoxHeight = 1000;
    int m_questionAtPress = 0;
    bool m_syncing = false;
};
