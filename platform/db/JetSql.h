#pragma once
// Jet's SQL on SQLite: date literals between "#" become the stored text form,
// and the Jet functions the suite writes (ucase, mid, ...) are added to the
// connection. Dates are stored as text "yyyy-MM-dd HH:mm:ss", which compares
// and sorts as the dates do.
#include <QDateTime>
#include <QString>

struct sqlite3;

namespace platform::db {

// "#...#" outside string literals rewritten to '...' in the stored form; a text
// between "#" that is not a date is left as it stands.
QString translateJetSql(const QString& sql);

// The stored text form of a date and time (seconds precision).
QString storedDateText(const QDateTime& dt);
// Reads the stored form (and "yyyy-MM-dd", ISO "T" forms); invalid when it is not a date.
QDateTime parseStoredDate(const QString& text);
// Dates as Jet reads them in a literal: the stored and ISO forms, m/d/yyyy with
// an optional time (24-hour or AM/PM).
QDateTime parseJetDate(const QString& text);

// Adds ucase, lcase, mid, left, right, len, iif, nz, now and the three-argument instr.
void registerJetFunctions(sqlite3* db);

} // namespace platform::db
