// libFuzzer target: the DNS reply reader of the MX lookup on arbitrary datagrams,
// as the lookup reads them (match against a query, then the answers).
#include "common/mail/MXReply.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096)
        return 0;
    const QByteArray reply(reinterpret_cast<const char*>(data), int(size));
    static const QByteArray query = modMXQuery::BuildQuery(QStringLiteral("example.test"), 0x4242);
    (void)modMXQuery::MatchesQuery(reply, query);
    QList<modMXQuery::MXRecord> records = modMXQuery::ParseAnswers(reply);
    (void)modMXQuery::BestExchange(records);
    for (int pos = 0; pos < int(size); ++pos) {
        int at = pos;
        QString name;
        if (modMXQuery::ReadName(reply, at, name) && (at <= pos || at > int(size)))
            __builtin_trap();   // a name ends after where it began, inside the data
    }
    return 0;
}
