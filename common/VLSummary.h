#pragma once
// The summary row of one attempt of one taker at one test in one class.
#include <QDateTime>
#include <QString>
#include <cstdint>

class VLDatabase;

class VLSummary {
public:
    VLSummary() { Reset(); }

    int32_t TestID = 0;
    int32_t TakerID = 0;
    int32_t ClassID = 0;
    int32_t ID = 0;
    int32_t Attempts = 0;
    double LastScore = 0;
    QString TestCenter;
    QString QuestionBank;
    double QuestionBankScore = 0;
    bool ExitOK = false;
    bool Finished = false;
    QDateTime DateStarted;
    QDateTime DateEnded;
    double TimeUsed = 0;
    int32_t SurveyID = 0;
    double ObjectiveScore = 0;

    void Reset();
    bool IsValid() const { return ID != 0; }
    // Anything but exactly one row resets the record.
    void InitFromDB(VLDatabase& vldb, int32_t id);
    // su_passed, su_corrupt, su_proctor_id and su_current_section are left as they are.
    void CommitToDB(VLDatabase& vldb);
};
