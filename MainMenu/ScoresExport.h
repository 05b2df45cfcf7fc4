#pragma once
// The scores of one test in one class for the scores export, without a window:
// the lines of the scores file with the fields in the user's order, and the
// takers with their latest scores for the key-stroke export.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>

class CDAC_ADO;

namespace ScoresExport {

// The items of the lists at the start.
QStringList AllFields();
QStringList SortFields();
QStringList ExportFields();

// A field of the file: in double quotes with quotes doubled when it holds a
// comma, a quote or a line break.
QString quoteCSV(const QString& text);

// The percentage of a score: empty without a score or possible score, "0" for a
// possible score of 0, else round(score × 100 / possible, 2) with ".".
QString ScorePercent(const QVariant& score, const QVariant& possible);

// Every attempt of the test in the class (by last name, first name, primary id, attempt),
// one line each: the fields' values in order, each followed by a comma, CR LF.
// In Windows-1252 when every character fits, else UTF-8 with a byte-order mark.
QByteArray ScoresFile(CDAC_ADO& db, int32_t testId, int32_t classId, const QStringList& fields);

// The ORDER BY of the Sort Order items, in their order.
QString takerOrderBy(const QStringList& sortItems);
// Each taker (user type 3) with an attempt of the test in the class, once, in that order.
QList<int32_t> scoredTakers(CDAC_ADO& db, int32_t testId, int32_t classId, const QString& order);

struct LatestScores {
    QString raw;
    QString percentage;
    QString startDate;
};
// The scores of the user's latest attempt (the highest attempt number).
LatestScores latestAttemptScores(CDAC_ADO& db, int32_t testId, int32_t classId, int32_t userId);

// The virtual keys that type the value: "-" the keypad's subtract, "." its
// decimal key, any other character the key of its code.
QList<int> KeysOf(const QString& value);

} // namespace ScoresExport
