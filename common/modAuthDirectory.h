#pragma once
// The directory half of the login check. A row of table authentication holds an
// LDAP URL (RFC 4516: ldap:// or ldaps://, host, port, base, attributes, scope,
// filter) in which "<USERNAME>" stands for the typed name. The URL is parsed first
// and only then is the name put in, escaped for the place it lands in (RFC 4515 in
// the filter, RFC 4514 in the base), so no name can change the URL or widen the
// search. That is why the functions here take the URL with the placeholder still in
// it and the typed name apart, never a text where the name was already replaced.
#include <QString>
#include <QStringList>
#include <optional>

namespace modAuth {

// How long one directory check may take in all (connect, search, bind), so a
// server that never answers cannot hang the login window.
constexpr int DefaultDirectoryTimeoutMs = 5000;

enum class DirectoryScope { Base, OneLevel, Subtree, Children };

// A parsed directory query with the user name already in its place.
struct DirectoryQuery {
    bool secure = false;        // ldaps
    QString host;               // empty: the client library's default host
    int port = 0;
    QString base;
    QStringList attributes;     // empty: none asked for, only the entry's name is needed
    DirectoryScope scope = DirectoryScope::Base;
    QString filter;             // "(objectClass=*)" when the URL names none

    // The server part alone, for the client library: "ldaps://host:636".
    QString ServerUri() const;
};

// A value for a search filter (RFC 4515): "*", "(", ")", "\", the NUL character,
// the other control characters and "'" become \XX escapes.
QString EscapeFilterValue(const QString& value);

// A value for a distinguished name (RFC 4514): the special characters are escaped
// with a backslash, a leading space or "#" and a trailing space too, NUL and the
// other control characters as \XX.
QString EscapeDnValue(const QString& value);

// Parses the URL and puts the name into the base and the filter. Nothing when the
// URL is not an ldap or ldaps URL, asks for a critical extension, or holds the
// placeholder where a name cannot go (host, attributes, extensions).
std::optional<DirectoryQuery> BuildDirectoryQuery(const QString& url, const QString& userName);

// True when the directory knows exactly one account for the name and accepts the
// password for it: one search under the connection texts (the bind name and its
// password; an empty bind name searches anonymously, a bind name with an empty
// password is sent as it stands and most servers refuse it), then a bind as the account
// found with the typed password. An empty name or password is refused before any
// traffic: a simple bind with an empty password is an unauthenticated bind that
// servers may report as a success. ldaps connections demand a server certificate
// that checks out. Every failure, time-out included, is false; no message is shown
// and nothing is logged. The whole check takes at most timeoutMs.
bool BindDirectoryUser(const QString& directoryQuery, const QString& userName, const QString& password,
                       const QString& connUser, const QString& connPassword,
                       int timeoutMs = DefaultDirectoryTimeoutMs);

// The directory connection's password as stored in the authentication row: a value
// "bf1:<cipher text>" is the Blowfish text form under keyText and is decrypted; any
// other value is the password as it stands. A key text the cipher refuses (empty or
// longer than 56 bytes) or an empty cipher text raises an error.
QString RevealStoredSecret(const QString& stored, const QString& keyText);

// The stored form that RevealStoredSecret reads back: "bf1:" and the cipher text.
QString ProtectStoredSecret(const QString& secret, const QString& keyText);

} // namespace modAuth
