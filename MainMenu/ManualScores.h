#pragma once
// Scores obtained outside the system, stored as finished attempts: the users
// enrolled in a test of a class, and the attempt rows for the chosen ones.
#include <QDate>
#include <QList>
#include <QString>
#include <cstdint>

class CDAC_ADO;

namespace ManualScores {

struct EnrolledUser {
    int32_t id = 0;
    QString first, last, userName;
};

// Every takers_tests row of the test in the class, by last and first name.
QList<EnrolledUser> EnrolledUsers(CDAC_ADO& db, int32_t testId, int32_t classId);

struct Entry {
    int32_t testId = 0;
    int32_t classId = 0;
    double score = 0;
    double possible = 0;
    bool passed = false;
    QDate date;
};

// One finished attempt per user, each numbered after the user's highest of the
// test in the class; all rows or none (the error is raised after the rollback).
void AddScores(CDAC_ADO& db, const Entry& entry, const QList<int32_t>& users);

} // namespace ManualScores
