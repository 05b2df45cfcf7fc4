#pragma once
// The detail row of one answered question of an attempt, keyed by question
// number, attempt and section.
#include <QString>
#include <cstdint>

class VLDatabase;

class VLDetail {
public:
    int32_t q_num = 0;
    int32_t S_ID = 0;
    double percent = 0;
    double score = 0;
    QString Answer;
    QString Notes;
    QString AnswerOrder;
    QString TextSupplement;
    double TimeSpent = 0;   // stored as a whole number
    int32_t TimesAnswered = 0;
    int32_t PresentationOrder = 0;
    bool BookMark = false;
    int32_t section_id = 0;
    QString feedback;

    bool IsValid() const { return q_num != 0 && S_ID != 0; }
    // No row clears the record; more than one raises application error 13.
    void InitFromDB(VLDatabase& vldb, int32_t summaryId, int32_t questionNumber, int32_t sectionId);
    // Inserts when no row holds the three keys, else updates it.
    void CommitToDB(VLDatabase& vldb);
    // The stored whole number of a time spent: the smallest not below it.
    static int32_t StoredTimeSpent(double t);

private:
    void clear();
};
