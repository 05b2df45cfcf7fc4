#pragma once
// The database work of the question-bank panel: subjects made, renamed, moved and
// deleted with everything below them, and questions copied, moved and deleted.
// Ids reach SQL only as integers; names only through the data layer's quoting.
#include <QList>
#include <QString>
#include <cstdint>

class CDAC_ADO;

namespace QBankModel {

inline constexpr int kMaxSubjectName = 255;

// The ids of a list such as "12,15," (anything that is not a whole number is left out).
QList<int32_t> ParseIds(const QString& ids);
// "12,15,-1": the list for an IN clause, valid when empty.
QString InList(const QList<int32_t>& ids);

// Adds a subject under the parent; its id.
int32_t AddSubject(CDAC_ADO& db, int32_t parentId, const QString& name);
void RenameSubject(CDAC_ADO& db, int32_t topicId, const QString& name);
// The subject with its sub-subjects and their questions, depth first, in one
// transaction on the main and the question-bank database.
void DeleteSubject(CDAC_ADO& db, int32_t topicId);
// Whether the subject may go under target (0 the top level): not itself, not
// already there, not under one of its own sub-subjects.
bool MayMoveSubject(CDAC_ADO& db, int32_t source, int32_t target);
void MoveSubject(CDAC_ADO& db, int32_t source, int32_t target);
// Copies of the questions in the target subject, owned by ownerId; their count.
int CopyQuestions(CDAC_ADO& db, const QList<int32_t>& ids, int32_t targetTopic, int32_t ownerId);
void MoveQuestions(CDAC_ADO& db, const QList<int32_t>& ids, int32_t targetTopic);
// Deletes the questions in one transaction.
void DeleteQuestions(CDAC_ADO& db, const QList<int32_t>& ids);

} // namespace QBankModel
