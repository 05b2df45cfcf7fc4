#pragma once
// The rich-text editing control: a tool band of file, clipboard and placeholder
// tools over a rich-text box. Each host picks the placeholder set that fits its
// text with one of the Prepare methods; choosing a placeholder and pressing
// "Insert" types its bracketed code.
#include <QStringList>
#include <QWidget>

class QLabel;
namespace platform::ui {
class CommandBar;
class CommonDialog;
class RichTextBox;
class Tool;
}

class ucRTFEditor : public QWidget {
    Q_OBJECT
public:
    explicit ucRTFEditor(QWidget* parent = nullptr, const QString& name = QStringLiteral("ucRTFEditor1"));
    ~ucRTFEditor() override;

    void ShowCustomVars(bool visible);
    void LoadTextFromFile(const QString& fileName);
    void SetTextRTF(const QString& rtf);
    QString GetTextRTF() const;
    QString GetText() const;
    platform::ui::RichTextBox* GetRTFControl() const { return m_rtb; }
    void SetEnabled(bool enabled);

    void PrepareTestMessage(int when, int TorS);
    void PrepareSectionMessage(int when, int TorS);
    void PrepareEmail(int when, int TorS);
    void prepareCertificate(int TorS);
    void PrepareDisclaimer(int TorS);
    void PrepareTestKey(int TorS);

    // The institution's designations: class, classes, instructor, instructors,
    // taker, takers. Read from the session's database unless set.
    void setDesignations(const QStringList& six) { m_designations = six; }
    QStringList designations() const;
    // The placeholder list and the kind word of the current set.
    QStringList placeholderItems() const;
    QString kindWord() const { return m_kind; }
    // The code an item inserts ("[]" for none).
    QString codeOf(const QString& item) const;

    // Links typed into the text open through the shared opener (done on
    // creation when the program's session exists).
    void hookLinks();

    platform::ui::CommandBar* ActiveBar21() const { return m_bar; }

protected:
    void resizeEvent(QResizeEvent* e) override;
    // The tool band knows its height only once shown: the box is placed again then.
    void showEvent(QShowEvent* e) override;

private:
    void ToolClick(platform::ui::Tool* tool);
    void insertPlaceholder();
    enum Group { Designations, Class, TestGroup, Section, Question, User, Date };
    void fill(const QList<Group>& groups, int when, int TorS);
    QList<QPair<QString, QString>> groupItems(Group g, int when) const;
    void layoutChildren();

    QLabel* m_label;
    QWidget* m_area;
    platform::ui::CommandBar* m_bar;
    platform::ui::RichTextBox* m_rtb;
    platform::ui::CommonDialog* m_dialog;
    QString m_kind = QStringLiteral("Test");
    QStringList m_designations;
    bool m_hooked = false;
};
