/*
 * Moves messages between table message and memory, singly or as the list of one owner. A list's
 * load collects the ids in order and lets each message read its own row; its commit lets each
 * message store or delete itself, depending on its text. What is stored of the mail settings is
 * the options text alone: parseOptions unpacks it into separate fields, and changing those does
 * not change the text.
 */
#include "common/VLMessage.h"
#include "common/VLDatabase.h"
#include "common/VLRecordRow.h"
#include "platform/VLError.h"

#include <QStringList>

using namespace VLRecordRow;

namespace {
const QChar kSeparator(0x00A6);   // the broken bar

// Flag parts are false only when exactly "N".
bool optionFlag(const QString& part) { return part != QStringLiteral("N"); }
} // namespace

void VLMessage::InitFromDB(VLDatabase& vldb, int32_t id)
{
    RecordsetPtr rs = OpenForLoad(vldb.Database(), QStringLiteral("message"), QStringLiteral("msg_id"), id);
    // Leaves before the first assignment, so the object is never half filled from a missing row.
    if (!rs) {
        return;
    }
    ID = required(*rs, "msg_id").toInt();
    OwnerID = required(*rs, "owner_id").toInt();
    MessageWhen = number(*rs, "msg_when");
    MessageOwnerType = number(*rs, "msg_owner_type");
    MessageType = number(*rs, "msg_type");
    MessageText = text(*rs, "msg_text");
    LessThanScoreType = text(*rs, "msg_lt_s_type");
    LessThanScoreVal = real(*rs, "msg_lt_s_val");
    GreaterThanScoreType = text(*rs, "msg_gt_s_type");
    GreaterThanScoreVal = real(*rs, "msg_gt_s_val");
    LessThanAttemptType = text(*rs, "msg_lt_at_type");
    LessThanAttemptVal = real(*rs, "msg_lt_at_val");
    GreaterThanAttemptType = text(*rs, "msg_gt_at_type");
    GreaterThanAttemptVal = real(*rs, "msg_gt_at_val");
    IsActive = flag(*rs, "msg_active");
    options = text(*rs, "msg_options");
    rs->Close();
    // One-character options are the short codes of screen messages, not mail options.
    if (options.size() > 1)
        parseOptions(options);
}

void VLMessage::CommitToDB(VLDatabase& vldb)
{
    CDAC_ADO& db = vldb.Database();
    RecordsetPtr rs = OpenForCommit(db, QStringLiteral("message"), QStringLiteral("msg_id"), ID, QStringLiteral("Message"));
    auto set = [&](const char* column, const QVariant& v) { rs->Fields(QString::fromLatin1(column)) = v; };
    set("owner_id", OwnerID);
    set("msg_owner_type", MessageOwnerType);
    set("msg_when", MessageWhen);
    set("msg_type", MessageType);
    set("msg_text", nullIfEmpty(MessageText));
    set("msg_lt_s_val", LessThanScoreVal);
    set("msg_lt_s_type", nullIfEmpty(LessThanScoreType));
    set("msg_gt_s_val", GreaterThanScoreVal);
    set("msg_gt_s_type", nullIfEmpty(GreaterThanScoreType));
    set("msg_lt_at_val", LessThanAttemptVal);
    set("msg_lt_at_type", nullIfEmpty(LessThanAttemptType));
    set("msg_gt_at_val", GreaterThanAttemptVal);
    set("msg_gt_at_type", nullIfEmpty(GreaterThanAttemptType));
    set("msg_active", IsActive);
    set("msg_options", nullIfEmpty(options));
    StoreCommitted(db, *rs, QStringLiteral("message"), QStringLiteral("msg_id"), ID);
}

void VLMessage::Delete(VLDatabase& vldb)
{
    // An ID of 0 means there is no stored row, so no statement is sent.
    if (IsValid())
        vldb.ExecuteSQL(QStringLiteral("delete from message where msg_id = %1").arg(ID));
}

// The copy keeps the ID, so storing or deleting it addresses the same row as the original. The
// unpacked mail fields start at their defaults until parseOptions runs on the copy. A new
// persisted member has to be added here by hand.
std::shared_ptr<VLMessage> VLMessage::Clone() const
{
    auto m = std::make_shared<VLMessage>();
    m->ID = ID;
    m->OwnerID = OwnerID;
    m->MessageOwnerType = MessageOwnerType;
    m->MessageWhen = MessageWhen;
    m->MessageType = MessageType;
    m->MessageText = MessageText;
    m->LessThanScoreVal = LessThanScoreVal;
    m->LessThanScoreType = LessThanScoreType;
    m->GreaterThanScoreVal = GreaterThanScoreVal;
    m->GreaterThanScoreType = GreaterThanScoreType;
    m->LessThanAttemptVal = LessThanAttemptVal;
    m->LessThanAttemptType = LessThanAttemptType;
    m->GreaterThanAttemptVal = GreaterThanAttemptVal;
    m->GreaterThanAttemptType = GreaterThanAttemptType;
    m->IsActive = IsActive;
    m->options = options;
    return m;
}

void VLMessage::parseOptions(const QString& text)
{
    const QStringList parts = text.split(kSeparator);
    const qsizetype n = parts.size();
    if (n < 3)
        return;
    // With the four parts Y, N, a and b, studentEmail becomes true, includeResult false, from a
    // and subject b. An empty part counts as true, since it is not "N".
    studentEmail = optionFlag(parts[0]);
    includeResult = optionFlag(parts[1]);
    from = parts[2];
    // The editors always write the subject with the sender.
    subject = n >= 4 ? parts[3] : QString();
    // When this part or either of the next two is absent, its field keeps its former value,
    // whereas a missing subject is emptied.
    if (n >= 5)
        toaddrs = parts[4];
    if (n >= 6)
        instructorEmail = optionFlag(parts[5]);
    if (n >= 7)
        miscFieldTo = parts[6];
    // These two count as yes when their parts are absent, so a shorter text sends on pass and on
    // fail alike.
    sendOnPass = n < 8 || optionFlag(parts[7]);
    sendOnFail = n < 9 || optionFlag(parts[8]);
}

// ---- message lists ------------------------------------------------------------------------------------------

VLMessagePtr VLMessageList::at(int index) const
{
    // Index 0 is allowed and gives the empty message. The pointer returned is the list's own
    // object, so changes through it show in the list.
    if (index < 0 || index > UBound())
        vb::RaiseRuntime(9);
    return m_slots[index];
}

void VLMessageList::put(const VLMessagePtr& message, int index)
{
    // Slot 0 can therefore never be replaced. With UBound() at 2, the message becomes slot 3.
    if (index == 0) {
        m_slots.append(message);
        return;
    }
    if (index < 1 || index > UBound())
        vb::RaiseRuntime(9);
    m_slots[index] = message;
}

VLMessageList VLMessageList::cloned() const
{
    VLMessageList out;
    // Starts at 1 because the new list has made its own slot 0. Null slots are copied as null,
    // which keeps the numbering equal.
    for (int i = 1; i <= UBound(); ++i)
        out.m_slots.append(m_slots[i] ? m_slots[i]->Clone() : nullptr);
    return out;
}

void VLMessageList::load(VLDatabase& vldb, int32_t ownerId, int32_t ownerType)
{
    clear();
    RecordsetPtr rs = vldb.Database().RunSQLReturnRS(
        QStringLiteral("select msg_id from message where owner_id = %1 and msg_owner_type = %2"
                       " order by msg_when, msg_type, msg_lt_s_val, msg_lt_at_val")
            .arg(ownerId)
            .arg(ownerType),
        3, 1, 1);
    // The ids are read to the end and the recordset closed before each message opens one of its
    // own.
    QList<int32_t> ids;
    while (!rs->Eof()) {
        ids.append(rs->value(0).toInt());
        rs->MoveNext();
    }
    rs->Close();
    for (int32_t id : ids) {
        auto m = std::make_shared<VLMessage>();
        // If the row has gone since the ids were read, the message stays empty with ID 0 but still
        // takes its slot.
        m->InitFromDB(vldb, id);
        m_slots.append(m);
    }
}

void VLMessageList::commit(VLDatabase& vldb, int32_t ownerId)
{
    for (int i = 1; i <= UBound(); ++i) {
        const VLMessagePtr& m = m_slots[i];
        if (!m)
            continue;
        if (!m->MessageText.isEmpty()) {
            // Only the owner's id is set here. MessageOwnerType must already be right, or load()
            // will not find the row under this owner.
            m->OwnerID = ownerId;
            m->CommitToDB(vldb);
        } else {
            // Does nothing for a message that was never stored, as its ID is 0.
            m->Delete(vldb);
        }
    }
}
