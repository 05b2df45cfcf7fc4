#pragma once
// The question-bank panel: the questions of one subject in a grid, and the subject
// operations the tree asks for (create, rename, delete, move; copy and move questions).
#include "MainMenu/ui/GridPanel.h"

#include <cstdint>

class QLabel;
class VTSVL_TREEVIEW;
namespace platform::ui {
class RichTextBox;
}

class VTSVL_QBANK : public GridPanel {
    Q_OBJECT
public:
    explicit VTSVL_QBANK(QWidget* parent = nullptr);

    QLabel* panelTitle = nullptr;   // the grid panel's title
    QLabel* lblNumQuestions = nullptr;
    platform::ui::RichTextBox* rtbTemp = nullptr;
    int32_t uc_topic_id = 0;

    Q_INVOKABLE void loadData(int topicId, bool showDelete);
    Q_INVOKABLE QString getSelectedIDs() const;
    Q_INVOKABLE void copySelectedIDsToTopic(const QString& ids, int unused, int copyToTopicID);
    Q_INVOKABLE void moveSelectedIDsToTopic(const QString& ids, int showTopicID, int moveToTopicID);
    Q_INVOKABLE QString addNewTopic(int parentTopicID);
    Q_INVOKABLE QString addNewTopicNamed(int parentTopicID, const QString& name);
    Q_INVOKABLE void moveSelectedFolder(const QString& sSource, const QString& sDest);

    // VeltoraGridPanel: F5 refills the subject shown; Delete deletes the selected questions.
    void loadData() override { loadData(uc_topic_id, true); }
    bool Delete() override;
    void keyPress(const QVariant& key) override;
    bool deleteCurrentRecord() override;
    QVariant editCurrentTreeField(const QString& NewString) override;

private:
    VTSVL_TREEVIEW* tree() const;
    QString plain(const QVariant& v);
};
