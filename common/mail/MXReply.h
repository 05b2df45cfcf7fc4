#pragma once
// The DNS datagrams of the MX lookup (RFC 1035): the query, and the reading of a
// reply. Pure functions over bytes, so the reader can be fuzzed on its own.
#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>

namespace modMXQuery {

struct MXRecord {
    QString exchange;
    uint16_t preference = 0;
};

// The query datagram for the name: header with the identifier, recursion desired,
// one question of type MX, class IN. Each label is written as its single-byte form.
QByteArray BuildQuery(const QString& name, uint16_t id);

// True when the name can be asked: two or more labels of 1 to 63 bytes each,
// at most 253 characters in all.
bool IsQueryableName(const QString& name);

// Reads a possibly compressed name at pos; on success pos is the offset right after
// the name where it began. Never reads past the data; at most 16 pointer hops.
bool ReadName(const QByteArray& data, int& pos, QString& name);

// Whether the datagram answers this query: a response with the query's identifier
// and the same question (names compared without regard to case).
bool MatchesQuery(const QByteArray& reply, const QByteArray& query);

// The answer count of the reply's header (0 when the header is short).
int AnswerCount(const QByteArray& reply);

// The MX records of the answer section, in the order received; records of other
// types are skipped; reading stops at the first record that does not fit the data.
QList<MXRecord> ParseAnswers(const QByteArray& reply);

// The exchange of the lowest preference, the first of equal ones; sorts the list by
// preference (stable). Empty when the list is empty.
QString BestExchange(QList<MXRecord>& records);

} // namespace modMXQuery
