#pragma once
// The question-bank panel: the questions of one subject in a grid, and the subject
// operations the tree asks for (create, rename, delete, move; copy and move questions).
#include "MainMenu/ui/GridPanel.h"
#include "MainMenu/ui/WindowMakers.h"

#include <cstdint>

class QLabel;
class VTSVL_TREEVIEW;
namespace platform::ui {
class RichTextBox;
}

class VTSVL_QBANK : public GridPanel, public WindowMakers::BankTreePanel, public WindowMakers::BankNodePanel {
    Q_OBJECT
public:
    explicit VTSVL_QBANK(QWidget* parent = nullptr);

    QLabel* panelTitle = nullptr;   // the grid panel's title
    QLabel* lblNumQuestions = nullptr;
    platform::ui::RichTextBox* rtbTemp = nullptr;

    void loadData(int topicId, bool showDelete) override;
    Q_INVOKABLE QString getSelectedIDs() const;
    // The subject shown, or created last.
    int32_t uc_topic_id() const override { return m_topicId; }
    // ids as getSelectedIDs gives them; the target subject's id as text. The move
    // refills the grid with the subject given second.
    Q_INVOKABLE void copySelectedIDsToTopic(const QString& ids, int32_t unused, const QString& copyToTopicID) override;
    Q_INVOKABLE void moveSelectedIDsToTopic(const QString& ids, int32_t showTopicID, const QString& moveToTopicID) override;
    Q_INVOKABLE QString addNewTopic(int32_t parentTopicID) override;
    Q_INVOKABLE QString addNewTopicNamed(int32_t parentTopicID, const QString& name);
    Q_INVOKABLE void moveSelectedFolder(const QString& sSource, const QString& sDest) override;

    // VeltoraGridPanel: F5 refills the subject shown; Delete deletes the selected questions.
    void loadData() override { loadData(m_topicId, true); }
    bool Delete() override;
    void keyPress(const QVariant& key) override;
    bool deleteCurrentRecord() override;
    QVariant editCurrentTreeField(const QString& NewString) override;

private:
    VTSVL_TREEVIEW* tree() const;
    QString plain(const QVariant& v);

    int32_t m_topicId = 0;
};
