#pragma once
// The question editor without its window: one question grid per section tab, the
// editing surface as models, loading, saving, completeness, types and answer
// encodings, scoring options, blanks, sections, row operations, totals and the
// bank transfer. The editor control is a thin view over this class; its window
// answers the seams below.
#include "MainMenu/EditorState.h"
#include "platform/GridModel.h"
#include "platform/rtf/RichTextModel.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class ProgressSink;
namespace platform::db { class Recordset; }
class VLDatabase;

// What the editor asks of its window: the bar's tools and the control's menu
// items by name, the caption and help topic, progress, the choose dialog, the
// media chooser, the recent-test menus and focus. Every member records what it
// was told, so a window overrides only what it shows.
class EditorSeams {
public:
    struct Tool {
        bool enabled = true;
        bool visible = true;
        bool checked = false;
        QString caption, text, tooltip, picture;
    };
    virtual ~EditorSeams() = default;

    const Tool& tool(const QString& name) const;
    void setToolEnabled(const QString& name, bool on);
    void setToolVisible(const QString& name, bool on);
    void setToolChecked(const QString& name, bool on);
    void setToolCaption(const QString& name, const QString& caption);
    void setToolText(const QString& name, const QString& text);
    void setToolTooltip(const QString& name, const QString& tooltip);
    bool toolEnabled(const QString& name) const { return tool(name).enabled; }
    bool toolChecked(const QString& name) const { return tool(name).checked; }
    // A tool's state changed (the window mirrors it).
    virtual void toolChanged(const QString& name) { (void)name; }
    virtual void layoutBars() { ++barLayouts; }

    virtual void setCaption(const QString& text) { caption = text; }
    virtual void setHelpContextID(int id) { helpContextID = id; }
    // The choose dialog with the given Action; its results are left in the
    // program-wide objects. Without a window it is cancelled.
    virtual void chooseDialog(const QString& action);
    virtual bool mediaChooserOpen() const { return false; }
    virtual void closeMediaChooser() { ++mediaCloses; }
    virtual void mediaLoadData(int32_t mediaId, bool pointAndClick, const QString& options)
    {
        (void)mediaId;
        (void)pointAndClick;
        (void)options;
    }
    virtual void refreshMRUMenu() { ++mruRefreshes; }
    // Every tool of a band at once (the Format band), and unchecking a band's tools.
    virtual void setBandEnabled(const QString& band, bool on) { bandEnabled[band] = on; }
    virtual void uncheckBand(const QString& band) { bandsUnchecked << band; }
    virtual void requestFocus(const QString& control) { focusRequests << control; }
    // A popup band of the window's bar opened at the mouse (the question types, the
    // control's context menus).
    virtual void popupBand(const QString& band) { popups << band; }
    virtual ProgressSink* progress() { return nullptr; }

    QString caption;
    int helpContextID = 0;
    bool bRefreshTree = false;
    int barLayouts = 0, mediaCloses = 0, mruRefreshes = 0;
    QStringList focusRequests, popups;
    QHash<QString, bool> bandEnabled;
    QStringList bandsUnchecked;

private:
    QHash<QString, Tool> m_tools;
};

// A marker beside an answer box: option button or check box (value), rank or
// letter button (caption).
struct AnswerMarker {
    int value = 0;          // option button 1 selected; check box 1 checked
    QString caption;
    bool enabled = true;
    bool visible = false;
    int top = 0;
};

struct AnswerBox {
    int left = 0, top = 0, width = 0, height = 0;
    bool visible = false;
};

struct FramePlace {
    int left = 0, top = 0, width = 0;
    bool visible = false;
};

// One tab of the section tab strip.
struct SectionTabItem {
    QString key;      // "s" + the index in CurrentSections
    int tag = 0;      // the grid's index
    QString caption;
};

class SectionTabStrip {
public:
    QList<SectionTabItem> tabs;   // position p is tabs[p - 1]
    int selected = 0;             // position, 0 = none
    bool visible = true;
    std::function<void()> Click;
    int count() const { return int(tabs.size()); }
    // Selecting a tab raises Click, as the control does.
    void select(int position);
};

class VTSVL_VLModel {
public:
    static constexpr int kCols = 60;
    static constexpr uint32_t kRed = 0x0000FF, kBlue = 0xFF0000, kGreen = 0x008000, kGrey = 0xDDDDDD;

    VTSVL_VLModel(VLDatabase& vldb, EditorSeams& seams);
    ~VTSVL_VLModel();
    // The editor whose section grid this is (the import windows are handed only the
    // grid); nullptr for any other grid.
    static VTSVL_VLModel* ownerOf(const platform::GridModel& grid);

    // ---- grids, tabs and shared state
    // The database and the window's seams, for the dialogs working on this model.
    VLDatabase& vldb() const { return m_vldb; }
    EditorSeams& seams() const { return m_seams; }
    QString getTypeString() const;
    void setSave(bool on);
    bool isChanged() const { return m_seams.toolEnabled(QStringLiteral("saveTest")); }
    void writeGridHeader(int gridIndex);
    int gridIndexOfSection(int position) const;   // -1: the current section
    platform::GridModel* grid(int gridIndex) const;
    platform::GridModel* sectionGrid(int position) const { return grid(gridIndexOfSection(position)); }
    std::shared_ptr<VLSection> sectionAt(int position) const;
    int sectionCount() const { return sectionTab.count(); }
    void addSectionTab(int position, int32_t sectionId, QString& name);
    void removeAllSections(bool refreshTools = true);
    void enableSectionTools();
    void RenameCurrentSection(const QString& name);
    bool sectionHasQuestions(int position) const;
    void colourRow(platform::GridModel& g, int row);
    void recolourRows(platform::GridModel& g, int fromRow);
    int16_t getMostAnswerVal() const { return m_mostAnswers; }
    void setMostAnswerVal(int16_t n) { m_mostAnswers = n; }
    void showAnswerColumns(int gridIndex);

    // ---- loading and saving
    bool loadExistingTest(int32_t testId, int32_t classId, int32_t topicId);
    bool newBlankTest(int32_t testType);
    bool SaveTest();
    bool saveTestAs();
    bool saveTestEx(int32_t oldId);
    bool promptToSaveTest();
    void removeTestIfNotAssignedToClass();
    bool hasAttempts();
    // Choose dialog members the window's dialog calls.
    int32_t createTestRecord(const QString& name, int32_t classId);
    // The last createTestRecord failed with an error (not a refusal): the dialog closes.
    bool createTestRecordFailed() const { return m_createFailed; }
    bool TestAlreadyExists(const QString& name, int32_t classId);
    // OK of "SaveTest" on a stored test (rename and link); false when the name exists.
    bool renameAndLinkStoredTest(const QString& name, int32_t classId);

    // ---- completeness and totals
    int16_t findMissingInfo(bool showWarnings);
    float computeSectionTotal(int position) const;
    float computeTestTotal(bool onlyCurrentSection = false);
    void setTotalTestScore(float total);
    void setTotalSectionScore(float total);
    float adjustQuestionValueToTotal(float oldTotal, float newTotal);
    float adjustQuestionValueToTotalSection(float oldTotal, float newTotal);

    // ---- the editing surface and its row
    void storeQuestionRow();
    void markRowChanged();
    void applyCorrectCode();
    void storeOrderCode(int gridIndex);
    void highlightCorrectCells(int gridIndex, int row);
    void goQ();
    void showRowAnswers();
    void oAnswer_Click(int index);
    void Check1_Click(int index);
    void btnAnswer_Click(int index);
    QString correctCodeFromMarkers();
    int nextFreeRank(int button);

    // ---- navigation (the window calls these for its commands and the grid's events)
    void nextQ();
    void prevQ();
    void JumpToQuestion(int q);
    void openRow();
    void MSFlexGrid1_RowColChange();
    void MSFlexGrid1_GotFocus();
    void addQuestionRow(const QString& type);
    void resetEditingSurface();
    void showSummaryList();
    void showNewQuestionHint();
    void enableAddAnswerTools(bool on);
    void enableFormatBand(bool on);
    void txtQRefChange(const QString& ref);
    // Subject names of the current section's questions with their counts and ids, questions without a subject first.
    QStringList listOfSubjects(QList<int16_t>& counts, QList<int32_t>& ids);
    // The row writes of the subject command after the choose dialog ("ShowTopics").
    void setSubject();
    void refreshMediaToolbar();
    void refreshFeedbackCaption();
    void refreshNotesCaption();
    void adaptToolsToTestType(int32_t kind);

    // ---- question types and the layout of the answer area
    enum class Markers { None, Option, Check, Rank };
    struct Geometry {
        int rows = 0, width = 0, top = 0, height = 0, rowHeight = 0;
    };
    // Sizes the view reports, in twips.
    struct SurfaceSizes {
        int innerWidth = 9135, innerHeight = 6500, controlWidth = 9135;
        int questionFrameTop = 0, questionFrameHeight = 2175, vsplitHeight = 60;
        int frameWidth = 495, markerHeight = 375, pointsBoxHeight = 315, pointsFrameWidth = 615;
    } sizes;
    // The set-up command of a type (tools newQMC ... newQNUM): a new question of that type.
    void setUpQuestion(const QString& type);
    bool handleSetupTool(const QString& toolName);
    void enableQuestionOptions(bool partial, bool random, bool perAnswer);
    void enableQuestionOptionsOfType(const QString& type);
    void layoutForType();
    Geometry answerBoxGeometry(int count) const;
    void layoutAnswers(int count, Markers markers);
    void layoutAnswerPoints(int count, int rowHeight);
    void relayoutAnswerWidths(int count);
    Markers markersOfType() const;

    // ---- answers
    void addAnswerCommand();
    void addOneAnswer();
    void removeAnswer();
    void removeOrderedAnswer(int slot);
    void clearAnswers();
    void rtbAnswer_SelChange(int index);
    // false: the key is dropped.
    bool rtbAnswer_KeyPress(int index, int keyAscii);
    void rtbAnswer_GotFocus(int index);
    void toggleMarker(int index);   // Ctrl+K in an answer box

    // ---- scoring options and points
    void setRandom();
    void setPartial(bool force);
    void setSpecAnsScore(bool force);
    void setOmitWrong(bool force);
    void updateQPoints(const QString& pts, bool isPoints, bool force);
    void txtPointsChange(const QString& pts, bool force) { updateQPoints(pts, true, force); }
    void txtWrongPointsChange(const QString& pts, bool force) { updateQPoints(pts, false, force); }
    void txtAnsPoints_Change(int index);
    void txtAnsPoints_LostFocus(int index);
    void questionTextChanged();

    // ---- blanks
    void mnuFITBCreateAnswer_Click();
    void reletterBlanks(int count);
    void storeBlankAnswers();
    void removeBlank(int index);

    // ---- sections
    void mnuNewSection_Click();
    void mnuMoveSection_Click();
    void mnuRemoveSection_Click();
    void sectionTab_Click();

    // ---- order, copies and deletion
    void deleteQuestion(int row);
    void removeQuestions(bool ask, bool copyToBuffer, bool useSelection);
    void moveQuestion();
    void moveQuestionNewSection();
    void swapQuestion();
    void cloneQuestion();
    void copyRowToBuffer(int row);
    void copySelectionToBuffer();
    void pasteBuffer();
    void removeGridRow(int gridIndex, int row);
    void removeDuplicateQuestions();
    void refreshAnswerMarks(int gridIndex, int fromRow);

    // ---- bank transfer
    void importFromQuestionBank();
    void exportToQuestionBank();

    // ---- helpers shared with the view
    static bool readsTrue(const QString& cell);
    static QString singleText(float value);
    static float round2(float value);
    QString plainOf(const QString& stored);

    // The section tabs and the grids (element 0 the template; an unloaded element is null).
    SectionTabStrip sectionTab;
    std::vector<std::unique_ptr<platform::GridModel>> MSFlexGrid1;
    platform::GridModel bufferMSFlexGrid;
    platform::GridModel msfgChange;
    QStringList deleteList;
    QStringList sectionDeleteList;

    // The editing surface.
    rtf::RichTextModel rtbQuestion;
    std::array<std::unique_ptr<rtf::RichTextModel>, 10> rtbAnswer;
    rtf::RichTextModel rtbTemp;
    rtf::RichTextModel rtfNewQuestionText;
    std::array<AnswerMarker, 10> oAnswer, Check1, btnAnswer;
    std::array<QString, 10> txtAnsPoints;
    std::array<AnswerBox, 10> answerBoxes;
    std::array<AnswerBox, 10> pointsBoxes;   // inside the per-answer points frames
    QHash<QString, FramePlace> frames;
    bool questionBoxEnabled = false;
    bool questionBoxVisible = true;
    QString lastControl;
    QString currentQuestionType;
    std::bitset<24> usedRanks;

    int16_t suppressGridEvents = 0;
    int16_t structureChanged = 0;
    int16_t isLoading = 0;
    int16_t suppressFlush = 0;
    int16_t suppressMarkerEvents = 0;
    int16_t suppressAnswerEvents = 0;
    int16_t suppressBlankTools = 0;
    int16_t suppressFocusEvents = 0;
    int16_t storeQuestionOnChange = 1;
    int16_t spellChecking = 0;   // while set, the boxes' focus handling only records lastControl
    QString questionTextSnapshot;
    QString testScoreText, sectionScoreText;

    // Statements of hit-count changes applied after the last successful save (tests).
    int lastHitCountChanges = 0;

private:
    struct Failure {};
    void fillRowFromRecord(platform::GridModel& g, int row, platform::db::Recordset& rs, bool bank,
                           const QString& subjectName);
    QString mediaDesc(const QVariant& id);
    bool isBank() const { return CurrentTest().TestType == 3; }
    void dropCopy(int32_t newId);

    VLDatabase& m_vldb;
    EditorSeams& m_seams;
    bool m_storingCopy = false;
    bool m_createFailed = false;   // the choose dialog stores a copy for Save As
    int16_t m_mostAnswers = 0;
};
