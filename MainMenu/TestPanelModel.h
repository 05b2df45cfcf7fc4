#pragma once
// The database work of the test panel: rescoring a test from its recorded answers,
// removing a test from a class (down to deleting it for good from the archive),
// enrolling takers, the rows of the score list and of the essay list, deleting and
// moving attempts, and the scan add-on's arguments. Ids reach SQL only as integers.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

class CDAC_ADO;
class VLDatabase;
class VLTaker;

namespace TestPanelModel {

// "An error has occurred. The text of the error is:  " with the description.
void ShowPanelError(const QString& description);

// ---- rescoring ----

// Recomputes every stored attempt of the test from its recorded answers, in one
// transaction; asks first and tells when there is nothing to do. log is called
// (log code 26) once the work is committed. True when rescored.
bool Rescore(VLDatabase& vldb, int32_t testId, const QString& name, const std::function<void()>& log);
// One section inside the caller's transaction; false (and the error shown) on a failure.
bool RescoreSection(CDAC_ADO& db, int32_t testId, int32_t sectionId);
// The score an answer earns.
double AnswerScore(double points, double wrongPoints, bool partial, bool omitCountsWrong, double percent, bool answered);

// ---- removing a test from a class ----

enum class Removal { Declined, Failed, LeftClass, MovedToArchive, Deleted };
// Asks, checks and changes the database as the test's place requires; kind is
// "Test" or "Survey". The pair leaves user's recent tests.
Removal RemoveFromClass(VLDatabase& vldb, int32_t testId, int32_t classId, int32_t archiveId, const QString& kind,
                        const QString& testName, VLTaker& user);
// Whether more than one class lists the test.
bool IsShared(CDAC_ADO& db, int32_t testId);
// Deletes the test and everything of it in one transaction on the main and the
// media database; the error shown and false on a failure.
bool DeleteTestForGood(CDAC_ADO& db, int32_t testId);

// ---- enrolment ----

// The unit of a schedule type: "m" months, "h" hours, anything else days.
QString ScheduleInterval(const QString& type);
QString ScheduleUnitWord(const QString& type);
QDateTime AddSpan(const QDateTime& moment, int32_t count, const QString& type);
// Adds a takers_tests row for each taker who has none; existing rows keep their moment.
void Enroll(CDAC_ADO& db, int32_t classId, int32_t testId, const QList<int32_t>& takers, const QDateTime& eligible);
void Unenroll(CDAC_ADO& db, int32_t classId, int32_t testId, const QList<int32_t>& takers);

struct TakerRow {
    int32_t id = 0;
    QString last, first, username;
    QString enrolled;   // as the database returns it
    QString deadline;   // empty without a deadline
};
QList<TakerRow> ClassTakers(CDAC_ADO& db, int32_t classId);
// The deadline column is filled when deadlineType is not empty.
QList<TakerRow> TestTakers(CDAC_ADO& db, int32_t classId, int32_t testId, bool hasDeadline, int32_t deadlineDays,
                           const QString& deadlineType);
// The database's own date-and-time text.
QString DateText(const QVariant& v);

// ---- scores ----

inline constexpr int kScoreColumns = 14;
// The 14 cells of each attempt of the test in the class, as the score list shows them.
QList<QStringList> ScoreRows(CDAC_ADO& db, int32_t testId, int32_t classId, bool testMode);
// "00000000000.00" formatting of a sort key.
QString SortKey(double v);
// Deletes each attempt with its details and sections, one transaction per attempt;
// logged calls after each. Stops at the first failure (shown); the count deleted.
int DeleteAttempts(VLDatabase& vldb, const QList<int32_t>& attemptIds, const std::function<void(int)>& deleted);

// ---- essays ----

struct EssayRow {
    QString taker;       // ta_last "," ta_first
    QString section;
    QString questionText;
    QString score, points;
    QString answerRtf;
    int32_t de_id = 0, su_id = 0, section_id = 0;
    QString started;
};
QList<EssayRow> EssayRows(CDAC_ADO& db, int32_t testId, int32_t classId);

// ---- the scan add-on ----

// The answer is empty or test numbers separated by commas.
bool IsScanAnswer(const QString& answer);

} // namespace TestPanelModel
