#pragma once
// One row of table sections: a numbered part of a test with its own time limit,
// random order, bank string, pass mark, stop rules and messages.
#include "common/VLMessage.h"

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <memory>

class VLDatabase;

class VLSection {
public:
    VLSection() { Reset(); }

    int32_t ID = 0;
    int32_t Num = 0;
    int32_t TestID = 0;
    int32_t CreatorID = 0;
    QString Name;
    double total = 0;
    bool IsTimed = false;
    double TimeLimit = 0;
    QString BankMethod;   // stored as Null when empty
    double PassFailPercent = 0;
    bool IsRandom = false;
    bool IsStopWhenPass = false;
    bool IsStopWhenCorr = false;
    int32_t StopWhenCorrNum = 0;
    bool IsStopWhenInc = false;
    int32_t StopWhenIncNum = 0;
    bool StopCountPartialAsIncorrect = false;
    bool IsLoopSkipped = false;   // section_guiopts, position 1

    // Filled by the Rizode; neither loaded nor stored.
    QDateTime timeStart;
    int32_t TotQuestions = 0;
    double LastScore = 0;
    double percent = 0;       // the section's percentage
    int32_t TimeUsed = 0;     // seconds used before timeStart (su_s_timeused)
    QString LastBank;
    double LastBankScore = 0;
    bool TimeExpired = false;
    bool section_closed = false;
    QDateTime pauseAt;
    int32_t last_question = 1;

    void Reset();
    // A missing id (or more than one row) resets the record.
    void InitFromDB(VLDatabase& vldb, int32_t SectionID);
    void CommitToDB(VLDatabase& vldb);
    bool IsValid() const { return ID != 0; }
    std::unique_ptr<VLSection> Clone() const;

    void CloneSectionMessages(const VLMessageList& tmpSectionMessages) { m_messages = tmpSectionMessages.cloned(); }
    VLMessageList GetSectionMessages() const { return m_messages; }
    VLMessagePtr GetSpecSectionMessage(int index) const { return m_messages.at(index); }
    void UpdateVLMessage(const VLMessagePtr& message, int index) { m_messages.put(message, index); }

private:
    VLMessageList m_messages;
};
