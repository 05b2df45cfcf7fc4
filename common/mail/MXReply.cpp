#include "common/mail/MXReply.h"

#include "platform/VB.h"

#include <algorithm>

namespace modMXQuery {

namespace {

constexpr int kHeader = 12;
constexpr int kMaxHops = 16;
constexpr uint16_t kTypeMX = 15;
constexpr uint16_t kClassIN = 1;

uint16_t u16(const QByteArray& d, int pos)
{
    return uint16_t((uint8_t(d[pos]) << 8) | uint8_t(d[pos + 1]));
}

void put16(QByteArray& d, uint16_t v)
{
    d.append(char(v >> 8));
    d.append(char(v & 0xFF));
}

// The end of the question section, or -1 when it does not fit.
int questionEnd(const QByteArray& d)
{
    int pos = kHeader;
    QString name;
    if (!ReadName(d, pos, name) || pos + 4 > d.size())
        return -1;
    return pos + 4;
}

} // namespace

bool IsQueryableName(const QString& name)
{
    if (name.size() > 253)
        return false;
    const QStringList labels = name.split(u'.');
    if (labels.size() < 2)
        return false;
    for (const QString& l : labels) {
        if (l.isEmpty() || vb::ToCp1252(l).size() > 63)
            return false;
    }
    return true;
}

QByteArray BuildQuery(const QString& name, uint16_t id)
{
    QByteArray d;
    put16(d, id);
    d.append(char(1));   // recursion desired
    d.append(char(0));
    put16(d, 1);
    put16(d, 0);
    put16(d, 0);
    put16(d, 0);
    for (const QString& label : name.split(u'.')) {
        const QByteArray b = vb::ToCp1252(label);
        d.append(char(uint8_t(b.size())));
        d.append(b);
    }
    d.append(char(0));
    put16(d, kTypeMX);
    put16(d, kClassIN);
    return d;
}

bool ReadName(const QByteArray& data, int& pos, QString& name)
{
    name.clear();
    int at = pos;
    int after = -1;   // where the name ends in the record, once a pointer was followed
    int hops = 0;
    bool first = true;
    while (true) {
        if (at < 0 || at >= data.size())
            return false;
        const uint8_t len = uint8_t(data[at]);
        if (len == 0) {
            pos = after >= 0 ? after : at + 1;
            return true;
        }
        if ((len & 0xC0) == 0xC0) {
            if (at + 1 >= data.size() || ++hops > kMaxHops)
                return false;
            if (after < 0)
                after = at + 2;
            at = ((len & 0x3F) << 8) | uint8_t(data[at + 1]);
            continue;
        }
        if ((len & 0xC0) != 0 || at + 1 + len > data.size())
            return false;   // the reserved label kinds are not names
        if (!first)
            name += u'.';
        name += vb::FromCp1252(data.mid(at + 1, len));
        first = false;
        at += 1 + len;
    }
}

bool MatchesQuery(const QByteArray& reply, const QByteArray& query)
{
    if (reply.size() < kHeader || query.size() < kHeader)
        return false;
    if (u16(reply, 0) != u16(query, 0) || (uint8_t(reply[2]) & 0x80) == 0)
        return false;
    if (u16(reply, 4) != 1)
        return false;
    int rp = kHeader, qp = kHeader;
    QString rn, qn;
    if (!ReadName(reply, rp, rn) || !ReadName(query, qp, qn) || rp + 4 > reply.size() || qp + 4 > query.size())
        return false;
    return rn.compare(qn, Qt::CaseInsensitive) == 0 && u16(reply, rp) == u16(query, qp)
        && u16(reply, rp + 2) == u16(query, qp + 2);
}

int AnswerCount(const QByteArray& reply)
{
    return reply.size() < kHeader ? 0 : u16(reply, 6);
}

QList<MXRecord> ParseAnswers(const QByteArray& reply)
{
    QList<MXRecord> out;
    const int count = AnswerCount(reply);
    int pos = questionEnd(reply);
    if (pos < 0)
        return out;
    for (int i = 0; i < count; ++i) {
        QString owner;
        if (!ReadName(reply, pos, owner) || pos + 10 > reply.size())
            break;
        const uint16_t type = u16(reply, pos);
        const uint16_t rdLength = u16(reply, pos + 8);
        const int rdata = pos + 10;
        if (rdata + rdLength > reply.size())
            break;
        pos = rdata + rdLength;
        if (type != kTypeMX || rdLength < 3)
            continue;   // a CNAME or another record before the exchanges
        int at = rdata + 2;
        QString exchange;
        if (!ReadName(reply, at, exchange) || at > pos)
            continue;
        exchange = vb::Trim(exchange);
        if (!exchange.isEmpty())
            out.append({exchange, u16(reply, rdata)});
    }
    return out;
}

QString BestExchange(QList<MXRecord>& records)
{
    std::stable_sort(records.begin(), records.end(),
                     [](const MXRecord& a, const MXRecord& b) { return a.preference < b.preference; });
    return records.isEmpty() ? QString() : records.first().exchange;
}

} // namespace modMXQuery
