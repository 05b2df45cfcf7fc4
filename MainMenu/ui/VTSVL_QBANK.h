#pragma once
// The question-bank panel: the subject operations the editor's dialogs use
// (creating a subject, asked or named).
#include <QString>
#include <QWidget>
#include <cstdint>

class VTSVL_QBANK : public QWidget {
    Q_OBJECT
public:
    explicit VTSVL_QBANK(QWidget* parent = nullptr);

    // The subject shown, also the id of the subject created last.
    int32_t uc_topic_id = 0;

    // Asks for a name and creates the subject under the parent; the name, or empty
    // when nothing was created.
    QString addNewTopic(int32_t parentTopicID);
    // Creates the subject with that name; the name, or empty on failure.
    QString addNewTopicNamed(int32_t parentTopicID, const QString& name);
};
