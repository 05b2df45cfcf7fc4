/*
 * Holds one class as plain public fields, to be edited between InitFromDB and CommitToDB; ID 0
 * means that no row belongs to it.
 */
#pragma once
// One class as stored in classes.
#include <QString>
#include <cstdint>

class VLDatabase;

class VLClass {
public:
    VLClass() { Reset(); }

    int32_t ID = 0;
    QString code, Description, DaysOfWeek, TimesOfDay, Note, Semester;
    bool AutoEnroll = false;
    bool Enrollment = true;

    void Reset();
    void InitFromDB(VLDatabase& vldb, int32_t id);
    void CommitToDB(VLDatabase& vldb);
    bool IsValid() const { return ID != 0; }
};
