#pragma once
// The rows of the data exports (users, the questions of a test or bank subject,
// the test activity of classes) and their file rules, without a window: the
// fields offered, the records read for the chosen ones, and the file written
// whole with the labels as its first row.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <functional>

class CDAC_ADO;

namespace ExportRows {

struct Field {
    QString label;
    QString expression;
};

// The export kinds, as the closing message names them.
QString KindUsers();
QString KindQuestions();
QString KindActivity();

// The 15 user fields, then a field for each custom caption of the admin row
// that is neither Null nor empty.
QList<Field> UserFields(CDAC_ADO& db);
// The 33 question fields; "Subject" is the subject's name for a test, or the
// bank subject's name as a text constant (empty for no subject).
QList<Field> QuestionFields(CDAC_ADO& db, bool bankSubject, const QString& subjectName);
// The 13 activity fields (class designation in two labels), then the user fields.
QList<Field> ActivityFields(CDAC_ADO& db, const QString& classSingular);

// The folder of a dialog's full path: the path less as many characters as the
// file name has, ending in "/".
QString FolderOf(const QString& fullPath, const QString& fileName);
// A text export's name with a period before its last 4 characters: the name to
// offer instead (up to the first period, ".txt"); empty when the name is fine.
QString TextFileProposal(const QString& fileName);

// The activity percent: round(score × 100 / possible, 2); Null without a score
// or with a possible score of Null or 0.
QVariant ActivityPercent(const QVariant& score, const QVariant& possible);

// Progress of the copying, 25 to 100.
using Progress = std::function<void(float percent)>;

// The records of the chosen fields, one value a field in their order, every
// value text or Null.
QList<QList<QVariant>> UserRecords(CDAC_ADO& db, const QList<Field>& chosen, const Progress& progress = {});
// A test's questions (by section and number) when testId is given, else the bank
// subject's (by number). Rich-text columns come out as their plain text.
QList<QList<QVariant>> QuestionRecords(CDAC_ADO& db, const QList<Field>& chosen, int32_t testId, int32_t subjectId,
                                       const Progress& progress = {});
// Every enrolment of each class (classId, else the classes of classesSql) in
// each of its tests (testId, else all by name), one row per attempt.
QList<QList<QVariant>> ActivityRecords(CDAC_ADO& db, const QList<Field>& chosen, const QString& classesSql, int32_t classId,
                                       int32_t testId, const Progress& progress = {});

// Writes the labels as the first row, then the records, as the file type
// (1 text, 2 Excel 5.0, 3 Excel 8.0), whole or not at all. Raises what
// platform::db::WriteDataFile raises (3274 for what the type cannot hold, 75
// for a failed write); records are counted from 1 after the label row.
void WriteExport(const QString& path, int fileType, const QList<Field>& chosen, const QList<QList<QVariant>>& records);

} // namespace ExportRows
