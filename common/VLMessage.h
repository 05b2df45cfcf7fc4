#pragma once
// One row of table message: a score, mail or notification message owned by a
// test (owner type 1) or a section (2), with the mail options packed in one text.
#include <QList>
#include <QString>
#include <cstdint>
#include <memory>

class VLDatabase;

class VLMessage {
public:
    int32_t ID = 0;
    int32_t OwnerID = 0;
    int32_t MessageOwnerType = 0;
    int32_t MessageWhen = 0;
    int32_t MessageType = 0;
    QString MessageText;
    double LessThanScoreVal = 0;
    QString LessThanScoreType;
    double GreaterThanScoreVal = 0;
    QString GreaterThanScoreType;
    double LessThanAttemptVal = 0;
    QString LessThanAttemptType;
    double GreaterThanAttemptVal = 0;
    QString GreaterThanAttemptType;
    bool IsActive = false;
    QString options;

    // Filled by parseOptions, never stored by themselves.
    bool studentEmail = false;
    bool includeResult = false;
    QString from;
    QString subject;
    QString toaddrs;
    bool instructorEmail = false;
    QString miscFieldTo;
    bool sendOnPass = false;
    bool sendOnFail = false;

    // A missing row (or more than one) leaves the object as it was.
    void InitFromDB(VLDatabase& vldb, int32_t id);
    void CommitToDB(VLDatabase& vldb);
    bool IsValid() const { return ID != 0; }
    // Removes the stored row; ID keeps its value.
    void Delete(VLDatabase& vldb);
    // The persisted members only (ID included).
    std::shared_ptr<VLMessage> Clone() const;
    // Mail options: parts separated by the broken bar; fewer than three parts change nothing.
    void parseOptions(const QString& text);
};

using VLMessagePtr = std::shared_ptr<VLMessage>;

// A message list numbered from 1: slot 0 exists and holds an empty message that is
// never stored. Copies of a list share the message objects.
class VLMessageList {
public:
    VLMessageList() : m_slots{std::make_shared<VLMessage>()} {}
    int UBound() const { return int(m_slots.size()) - 1; }
    // Raises 9 outside 0..UBound.
    VLMessagePtr at(int index) const;
    // Index 0 appends in a new last slot; otherwise replaces that slot (raises 9 outside 1..UBound).
    void put(const VLMessagePtr& message, int index);
    void clear() { m_slots.resize(1); }
    // Slots 1..n hold clones of the other list's slots 1..n.
    VLMessageList cloned() const;

    // The messages of one owner, in the order the Rizode evaluates them.
    void load(VLDatabase& vldb, int32_t ownerId, int32_t ownerType);
    // Messages with text are stored under the owner; emptied ones are deleted.
    void commit(VLDatabase& vldb, int32_t ownerId);

private:
    QList<VLMessagePtr> m_slots;
};
