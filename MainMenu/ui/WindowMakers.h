#pragma once
// Where the navigation control gets its right-hand panels and the editor window
// from. Each panel kind has one line in MakePanel; a kind without a line gives no
// panel, and the tree and main window then leave its commands unavailable. The
// panels the tree asks for more than the common panel interface implement the
// small interfaces below; a panel without one is skipped, changing nothing.
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

class QObject;
class QWidget;
class VTSVL_TREEVIEW;

namespace platform {
class GridModel;
}
namespace platform::ui {
struct DataObject;
class TreeView;
}

namespace WindowMakers {

// The instance names of the right-hand panels, in the order they are made.
const QStringList& PanelNames();

// Makes the panel of that instance name in the frame of the control; nullptr when the
// program has no such panel. The panel is named after its instance.
QWidget* MakePanel(const QString& instanceName, VTSVL_TREEVIEW& tree, QWidget* frame);

// Tests put their own panels here: a maker that gives nullptr for a name leaves that
// name to MakePanel.
using PanelMaker = std::function<QWidget*(const QString& instanceName, VTSVL_TREEVIEW& tree, QWidget* frame)>;
PanelMaker& panelMakerForTests();

// ---- the editor window ---------------------------------------------------------------

// What the tree's open-in-editor steps ask of the editor window.
class EditorWindow {
public:
    virtual ~EditorWindow() = default;
    // 0 test, 1 survey, 3 question bank.
    virtual bool newBlankTest(int16_t testType) = 0;
    virtual bool loadExistingTest(int32_t testId, int32_t classId, int32_t topicId) = 0;
    virtual void JumpToQuestion(int16_t row) = 0;
    // The window itself: placed over the main window, repainted, closed on a failed load.
    virtual QWidget* window() = 0;
};

// Gives the editor window (made on first use, or the one already open). Empty while
// the program has no editor window: the tree's open steps then do nothing and the
// main window keeps openTest, mnuTEdit, mnuSEdit and mnuEditSubject unavailable.
using EditorMaker = std::function<EditorWindow*()>;
EditorMaker& editorWindowMaker();
inline bool HasEditorWindow() { return bool(editorWindowMaker()); }

// ---- the editor's and the main window's dialogs ------------------------------------

// Each is empty until its window is part of the program (Veltora's start registers
// them); the commands, buttons and items that open an empty one stay unavailable.
// The test panel's buttons and the File menu's data imports and exports have tables
// of their own (VTSVL_TQUICKP::Windows, ImportExport::Windows).
struct Dialogs {
    // The test properties of CurrentTest (loaded with that id) on that tab, modal over
    // the owner. standalone: the test panel's mode (the dialog stores the tests row);
    // otherwise the editor's (the clone replaces CurrentTest).
    std::function<void(QWidget* owner, int32_t testId, int16_t tab, bool standalone)> testProperties;
    // The section properties of the editor's section of that number, on that tab, modal.
    std::function<void(QWidget* owner, int32_t sectionNumber, int16_t tab)> sectionProperties;
    // The new-test wizard, modal, after CurrentTest.Reset; afterwards CurrentTest and
    // CurrentClass hold the test it built (CurrentTest.IsValid) and TestComplete says
    // whether to open it in the editor.
    std::function<void(QWidget* owner)> newTestWizard;
    // The comma-delimited and workbook question import: loadTestData (file title, full
    // name, filter 1 text, 2 Excel 5.0, 3 Excel 8.0, the section's grid); when it
    // accepts it is shown modally and appends rows. False when it refused the file.
    std::function<bool(const QString& fileTitle, const QString& fileName, int filter, platform::GridModel& grid)> importCustom;
    // The pasted rich-text question import, given the section's grid, shown modally.
    std::function<void(platform::GridModel& grid)> importCustomRTF;
    // The question-bank import, modal over the editor window. Each Import fills
    // QuestionBuffer with the chosen subject and question ids and has the editor copy
    // them (importChosen); the window stays open until closed.
    std::function<void(QWidget* owner, const std::function<void()>& importChosen)> importFromBank;
};
Dialogs& dialogs();

// ---- what the tree asks of the other panels ------------------------------------------

// The user panel (ucTaker).
class UserTreePanel {
public:
    virtual ~UserTreePanel() = default;
    // Creates a user in that folder (0 the top of the type); its user name, empty when
    // none was added. Then uc_taID and uc_UserType describe the new user.
    virtual QString addNewRecord(int32_t& folderId, int32_t& userType) = 0;
    virtual int32_t uc_taID() const = 0;
    virtual int16_t uc_UserType() const = 0;
    // Creates a user folder; its name, empty when cancelled. Then uc_user_folder_id is its id.
    virtual QString addNewUserFolder(int32_t parentId, int16_t userType) = 0;
    virtual int32_t uc_user_folder_id() const = 0;
    // Target: a folder id as text, or minus the user type for the top of that type.
    virtual void moveSelectedUser(const QString& id, const QString& target, int16_t userType) = 0;
    virtual void moveSelectedFolder(const QString& id, const QString& target, int16_t userType) = 0;
    // Forgets the shown record without storing it (the user branches are rebuilt).
    virtual void ucRefresh() = 0;
    static UserTreePanel* of(QObject* o);
};

// The class panel (ucClasses).
class ClassTreePanel {
public:
    virtual ~ClassTreePanel() = default;
    // Creates a class; its code, empty when none was made. Then uc_CLID is its id.
    virtual QString addNewRecord() = 0;
    virtual int32_t uc_CLID() const = 0;
    // False: the next change of class reloads without storing the boxes first.
    virtual void setBLoaded(bool loaded) = 0;
    static ClassTreePanel* of(QObject* o);
};

// The media panel (ucMedia).
class MediaTreePanel {
public:
    virtual ~MediaTreePanel() = default;
    // Creates a media folder under parentId (0 the top); its name, empty when cancelled.
    virtual QString addNewMediaFolder(int32_t parentId) = 0;
    // The folder created last.
    virtual int32_t uc_media_folder_id() const = 0;
    // Target is a folder id as text, "0" for the top.
    virtual void moveSelectedFolder(const QString& id, const QString& target) = 0;
    virtual void moveSelectedImage(const QString& id, const QString& target) = 0;
    // Files dropped from outside the program.
    virtual void ucOLEDragDropB(const platform::ui::DataObject& data) = 0;
    static MediaTreePanel* of(QObject* o);
};

// The question-bank panel (ucQuestionBank).
class BankTreePanel {
public:
    virtual ~BankTreePanel() = default;
    // Creates a subject under parentId (0 the top); its name, empty when cancelled.
    virtual QString addNewTopic(int32_t parentId) = 0;
    // The subject shown (the source of dragged questions), or created last.
    virtual int32_t uc_topic_id() const = 0;
    // ids: the dragged question ids, comma-separated; target a subject id as text.
    virtual void copySelectedIDsToTopic(const QString& ids, int32_t sourceTopic, const QString& target) = 0;
    virtual void moveSelectedIDsToTopic(const QString& ids, int32_t sourceTopic, const QString& target) = 0;
    // Target "0" is the top.
    virtual void moveSelectedFolder(const QString& id, const QString& target) = 0;
    static BankTreePanel* of(QObject* o);
};

// The test panel (ucTest): the score dragged from its list dropped on another test.
class TestTreePanel {
public:
    virtual ~TestTreePanel() = default;
    virtual void moveUserScoreToOtherTest(int32_t testId, int32_t classId) = 0;
    static TestTreePanel* of(QObject* o);
};

// ---- what the node click and the tree's load hand to the panel shown -------------------
// One small interface per kind of node; a panel of another kind is not asked.

// The help panel (ucAppHelp).
class HelpNodePanel {
public:
    virtual ~HelpNodePanel() = default;
    virtual void ShowHelp(int32_t page) = 0;
    static HelpNodePanel* of(QObject* o);
};

// The test panel (ucTest): a test or survey node of a class.
class TestNodePanel {
public:
    virtual ~TestNodePanel() = default;
    virtual void loadData(int testId, int classId) = 0;
    // The scores list again (the main window came back to the front).
    virtual void loadScores() = 0;
    // The menu items of a test node and the editor's rescoring.
    virtual void EditProps() = 0;
    virtual void ScoreEssay() = 0;
    virtual void testRescore(int testId, const QString& name) = 0;
    static TestNodePanel* of(QObject* o);
};

// The class panel (ucClasses).
class ClassNodePanel {
public:
    virtual ~ClassNodePanel() = default;
    virtual void loadClass(int32_t id) = 0;
    static ClassNodePanel* of(QObject* o);
};

// The user panel (ucTaker): a user node or My Account.
class UserNodePanel {
public:
    virtual ~UserNodePanel() = default;
    virtual void gotoTaker(int32_t id) = 0;
    static UserNodePanel* of(QObject* o);
};

// The question-bank panel (ucQuestionBank): a subject node.
class BankNodePanel {
public:
    virtual ~BankNodePanel() = default;
    virtual void loadData(int topicId, bool showDelete) = 0;
    static BankNodePanel* of(QObject* o);
};

// The media panel (ucMedia): a media folder node, and the media branch of the tree.
class MediaNodePanel {
public:
    virtual ~MediaNodePanel() = default;
    // 1 pictures, 2 movies, 3 sounds, 5 other media.
    virtual void loadData(int folderId, int mediaType) = 0;
    virtual void addMediaToTree(platform::ui::TreeView* tree, int parentIndex, int typeFilter = 0) = 0;
    virtual void appendMediaToTree(platform::ui::TreeView* tree, int mediaId, const QString& description, int mediaType,
                                   int parentIndex) = 0;
    // Files chosen in the media import's dialog (one name, or a folder and names).
    virtual void importMediaFile(const QString& files) = 0;
    static MediaNodePanel* of(QObject* o);
};

} // namespace WindowMakers
