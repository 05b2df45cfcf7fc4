#pragma once
// The score-message rule editor of the test and section property pages: a grid of
// the rules of the messages shown or mailed after a test or section, the controls
// that edit one rule, and Update, which writes the grid back into the owner's list.
#include "MainMenu/ScoreMessageRules.h"
#include "common/VLMessage.h"

#include <QWidget>
#include <functional>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class VLSection;
class VLTest;
class ucRTFEditor;
namespace platform::ui {
class FlexGrid;
}

// What the e-mail kind asks of the e-mail message editor it hosts.
class ScoreMessageEmailEditor {
public:
    virtual ~ScoreMessageEmailEditor() = default;
    virtual QWidget* widget() = 0;
    virtual void PrepareEmailView(int when, int testType) = 0;
    virtual void PrepareDefaults() = 0;
    virtual void PrepareMessage(VLMessage& message) = 0;
    virtual bool ValidateEmailInfo() = 0;
    virtual QString GetText() const = 0;
    virtual QString GetTextRTF() const = 0;
    // The options text, parts 0 to 6.
    virtual QString CompileEmailOptions() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
};

class ucScoreMessage : public QWidget {
    Q_OBJECT
public:
    explicit ucScoreMessage(QWidget* parent = nullptr, const QString& name = QStringLiteral("ucScoreMessage1"));
    ~ucScoreMessage() override;

    // Makes the e-mail editor (named "frmEmail") of the e-mail kind; empty while the
    // program has none, and then the e-mail kind is unavailable.
    using EmailEditorMaker = std::function<ScoreMessageEmailEditor*(QWidget* parent)>;
    static EmailEditorMaker& emailEditorMaker();
    static bool hasEmailEditor() { return bool(emailEditorMaker()); }

    // Sets the control up for a test or a section and fills the grid from the
    // owner's messages (counted from 1). kind 2 display messages, 1 e-mails.
    void Prepare(int moment, int testType, const VLMessageList& messages, bool isSection,
                 int kind = ScoreMessageRules::DisplayKind);
    // Writes the grid back into the owner's messages; new rules through UpdateVLMessage.
    void Update(VLTest& owner, const VLMessageList& messages);
    void Update(VLSection& owner, const VLMessageList& messages);

    int kind() const { return m_kind; }
    // 0 none, else the grid row loaded with Load.
    int editingRow() const { return m_editingRow; }
    platform::ui::FlexGrid* grid() const { return m_grid; }
    ucRTFEditor* messageEditor() const { return m_editor; }
    ScoreMessageEmailEditor* emailEditor() const { return m_email; }
    // The rules the grid holds, in grid order.
    QList<ScoreMessageRules::Row> rows() const;

    // The buttons' work.
    void cmdLoad_Click();
    void cmdUpdate_Click();
    void cmdRemove_Click();

private:
    struct BoundLine {
        QLabel* label;
        QComboBox* low;
        QLineEdit* lowVal;
        QLabel* andLabel;
        QComboBox* high;
        QLineEdit* highVal;
    };
    BoundLine makeLine(const QString& prefix, const QString& caption);
    void lowChanged(BoundLine& line);
    static QString qualifier(const QComboBox* box);
    // Sets the box and its value box to the stored qualifier; false when no item matches.
    static void loadBound(QComboBox* box, QLineEdit* val, const QString& type, const QString& value);
    void setRow(int row, const ScoreMessageRules::Row& r);
    QString resultChosen() const;
    void ensureEmailEditor();
    void writeBack(const VLMessageList& messages, const std::function<void(const VLMessagePtr&)>& append);

    int m_kind = ScoreMessageRules::DisplayKind;
    int m_ownerKind = ScoreMessageRules::TestOwner;
    int m_moment = ScoreMessageRules::AfterMoment;
    int m_editingRow = 0;
    QString m_captions[3];

    QLabel* m_lblResult;
    QRadioButton* m_optPass;
    QRadioButton* m_optFail;
    QRadioButton* m_optEither;
    BoundLine m_score;
    BoundLine m_attempt;
    QFrame* m_fraDisplay;
    ucRTFEditor* m_editor;
    QWidget* m_emailHost;
    ScoreMessageEmailEditor* m_email = nullptr;
    QPushButton* m_cmdRemove;
    QPushButton* m_cmdLoad;
    QPushButton* m_cmdUpdate;
    platform::ui::FlexGrid* m_grid;
};
