#pragma once
// The mail exchanger of a domain by one DNS query of type MX over UDP to the
// computer's first DNS server, and the computer's DNS servers and domain, found
// once per run from the resolver's configuration file.
#include "common/mail/MXReply.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace modMXQuery {

struct DnsSettingsType {
    QStringList servers;   // dotted addresses or names, in the order found
    int count = 0;         // 0 until discovery found some
    QString domain;
    QString baseDomain;    // the last two labels of the domain
};

struct MXResultType {
    QString bestExchange;
    QString domain;        // the name queried last
    QList<MXRecord> records;
    int count = 0;
};

DnsSettingsType& DnsSettings();
MXResultType& MXResult();

// The best mail exchanger of the domain (of the DNS domain when empty), or empty.
// Raises error 20000 (source "MXQuery") when there is no server, the name cannot be
// asked, or nothing could be sent or received.
QString QueryMX(const QString& domain);

// Fills DnsSettings from the configuration file: "nameserver" lines; the domain from
// "domain", else the first "search" entry, else the host's own domain, else from the
// reverse lookup of the first server.
void GetDnsSettings();

// The host name that the resolver gives for a dotted IPv4 address; empty when the
// text is no such address or the lookup fails.
QString ReverseLookup(const QString& dottedIp);
// The address itself when dotted, else the first IPv4 address of the name; empty on failure.
QString ResolveIPv4(const QString& host);
QString TrimAtNul(const QString& s);

// Settings of the lookup that tests change; each call also forgets what discovery
// found, so the next query discovers again.
void setResolvConfPath(const QString& path);   // default /etc/resolv.conf
void setServerPort(uint16_t port);             // default 53
void setReceiveTimeoutMs(int ms);              // default 5000
void resetDnsSettings();

} // namespace modMXQuery
