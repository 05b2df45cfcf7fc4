#pragma once
// The encodings of the mail client's message text: base64 in 76-character lines,
// uuencoded lines, encoded words for header texts, the body's line breaks and long
// lines, the date, time-zone offset, Message-ID and MIME boundary texts, dot-stuffing
// and the image references of an HTML body.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QTimeZone>

namespace MailText {

// Base64 of the bytes in lines of 76 characters, each ended by CR LF; empty for none.
QByteArray Base64Lines(const QByteArray& bytes);
// Base64 of a text through its single-byte form (code page 1252).
QString Base64Text(const QString& text);
// Decoding as the client reads login challenges: groups of four, "=" ends a group,
// any character outside the alphabet gives the empty text; bytes as code page 1252.
QString DecodeBase64String(const QString& str2Decode);

// One uuencoded line of up to 45 bytes, without its line end.
QByteArray UuencodeLine(const QByteArray& bytes);

// Whether the text's single-byte form holds a byte above 126.
bool Has8Bit(const QString& text);
// A display name or subject as it goes into a header: encoded words of 42 characters
// when it holds 8-bit characters, else as it is (a display name in double quotes).
QString HeaderText(const QString& text, bool quoted);
// Header texts hold no line break: CR and LF become blanks, NUL is removed.
QString OneLine(const QString& text);

// The body as it is kept: line break detected (CR LF, else CR, else none), lines longer
// than 998 characters cut at the last blank at or before 998, else at 998.
QString NormaliseBody(const QString& text);

// "+0100", "-0500", "+0530": the zone's offset at that moment.
QString ZoneOffsetText(const QTimeZone& zone, const QDateTime& at);
// "Thu, 7 Oct 2010 14:05:09 -0500"
QString DateText(const QDateTime& local, const QString& offset);
// "<20101007190509123.ABCDEFGHIJKLMNOPQRST@host>" from the UTC time and 20 drawn characters.
QString MessageId(const QDateTime& utc, const QString& randomPart, const QString& host);
// Twenty characters from the first 61 of A-Z a-z 0-9, drawn by the runtime's
// generator after seeding it from the clock.
QString RandomIdPart();
// "----_=_NextPart_000_0000A1B2.05F5E0FF" from the local date and time.
QString Boundary(const QDateTime& local);

// Rewrites references to the file name inside tags into "cid:" references; true when
// at least one was rewritten.
bool EmbedReferences(QString& body, const QString& fileName);

// Makes every line end CR LF and doubles a "." that starts a line, across the chunks
// of one message text.
class DataFilter {
public:
    QByteArray filter(const QByteArray& in);
    bool atLineStart() const { return m_atLineStart; }

private:
    bool m_atLineStart = true;
    bool m_afterCR = false;
};

} // namespace MailText
