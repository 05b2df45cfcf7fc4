// The message text encodings: base64 (RFC 4648 and random files against Python),
// uuencode, encoded words read by Python's email package, the 998 split, time-zone
// offsets, dates, identifiers, boundaries, image references and dot-stuffing.
#include "common/mail/MailText.h"
#include "platform/VB.h"
#include "tests/common/MailFixture.h"

#include <QProcess>
#include <QRandomGenerator>

using namespace MailText;

namespace {

// Returns the same moment on every call, so whatever is seeded from the clock can be repeated
// exactly.
struct FixedClock : vb::Clock {
    QDateTime t;
    explicit FixedClock(QDateTime at) : t(std::move(at)) {}
    QDateTime now() const override { return t; }
};

// Reference encoder: Python reads the bytes from standard input and writes base64 in lines of 76
// characters, each ended by a bare line feed.
QByteArray pythonEncodebytes(const QByteArray& data)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"), QStringLiteral("import base64,sys; sys.stdout.buffer.write(base64.encodebytes(sys.stdin.buffer.read()))")});
    p.write(data);
    // Python reads until the end of its input. Without closing the channel it would keep waiting
    // and the 30-second limit below would run out.
    p.closeWriteChannel();
    p.waitForFinished(30000);
    return p.readAllStandardOutput();
}

// Wraps the value in a minimal message, since the parser needs the blank line between header and
// body. Encoded words are plain ASCII, so toLatin1 loses nothing.
QString pythonDecodedSubject(const QString& headerValue)
{
    QByteArray msg = "Subject: " + headerValue.toLatin1() + "\r\n\r\nbody\r\n";
    return mailtest::parseWithPython(msg)["subject"].toString();
}

} // namespace

TEST(MailText, Base64Rfc4648Vectors)
{
    // Non-empty input always ends in CR LF, while empty input gives nothing at all. The lengths 1
    // to 6 run through each padding twice: two signs, one sign, none.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"", ""},
                 {"f", "Zg==\r\n"},
                 {"fo", "Zm8=\r\n"},
                 {"foo", "Zm9v\r\n"},
                 {"foob", "Zm9vYg==\r\n"},
                 {"fooba", "Zm9vYmE=\r\n"},
                 {"foobar", "Zm9vYmFy\r\n"}};
    for (const auto& c : cases) {
        EXPECT_EQ(Base64Lines(QByteArray(c.in)), QByteArray(c.out)) << c.in;
        EXPECT_EQ(Base64Text(QString::fromLatin1(c.in)), QString::fromLatin1(c.out));
        EXPECT_EQ(DecodeBase64String(QString::fromLatin1(c.out).remove(QStringLiteral("\r\n"))), QString::fromLatin1(c.in));
    }
    // The two characters become the bytes E9 80, and those give "6YA=". UTF-8 would make five
    // bytes of them and a longer text.
    EXPECT_EQ(Base64Text(QStringLiteral("é€")), QStringLiteral("6YA=\r\n"));   // through code page 1252
}

TEST(MailText, Base64OfRandomFilesMatchesPython)
{
    // The sizes sit around the line length: 57 bytes fill a line of 76 characters, so 56, 57 and
    // 58 test just below, at and above it, and 11400 is exactly 200 full lines.
    for (int size : {1, 2, 3, 56, 57, 58, 11400, 11401, 100003}) {
        QByteArray data(size, '\0');
        for (char& c : data)
            c = char(QRandomGenerator::global()->bounded(256));
        const QByteArray ours = Base64Lines(data);
        QByteArray theirs = pythonEncodebytes(data);
        theirs.replace("\n", "\r\n");
        EXPECT_EQ(ours, theirs) << size;
        // Splitting at the line feed leaves the CR on each line, hence 76 + 1 = 77.
        for (const QByteArray& line : ours.split('\n'))
            EXPECT_LE(line.size(), 77);
    }
}

TEST(MailText, Base64DecodingRefusesForeignCharacters)
{
    EXPECT_EQ(DecodeBase64String(QStringLiteral("VXNlcm5hbWU6")), QStringLiteral("Username:"));
    // One foreign character empties the whole result. Skipping it, as lenient decoders do, would
    // give "foobar" here and for the blank below.
    EXPECT_EQ(DecodeBase64String(QStringLiteral("Zm9v!mFy")), QString());
    EXPECT_EQ(DecodeBase64String(QStringLiteral("Zm9v YmFy")), QString());
    EXPECT_EQ(DecodeBase64String(QStringLiteral("6YA=")), QStringLiteral("é€"));
}

TEST(MailText, UuencodeLines)
{
    // The first character is the byte count plus 32, so 3 gives "#". Each six-bit group then
    // follows, also plus 32: "C" is 0x43, whose top six bits are 16, and 16 + 32 is "0".
    EXPECT_EQ(UuencodeLine("Cat"), QByteArray("#0V%T"));
    // A group short of three bytes is filled up with "=", one sign for each byte that is not
    // there.
    EXPECT_EQ(UuencodeLine("C"), QByteArray("!0P=="));
    EXPECT_EQ(UuencodeLine("Ca"), QByteArray("\"0V$="));
    // A six-bit zero is written as a backquote; zero plus 32 would be a blank, which is easily
    // lost at a line end.
    EXPECT_EQ(UuencodeLine(QByteArray(3, '\0')), QByteArray("#````"));
    EXPECT_EQ(UuencodeLine(QByteArray(45, 'x')).left(1), QByteArray("M"));
    // 45 bytes are 15 groups of three, so 15 x 4 characters plus the count make 61.
    EXPECT_EQ(UuencodeLine(QByteArray(45, 'x')).size(), 61);
}

TEST(MailText, HeaderTextsAndPythonDecoding)
{
    EXPECT_EQ(HeaderText(QStringLiteral("Plain subject"), false), QStringLiteral("Plain subject"));
    // With true the text is put in quotes, and quotes inside it get a backslash; with false plain
    // ASCII passes unchanged.
    EXPECT_EQ(HeaderText(QStringLiteral("Ann Lee"), true), QStringLiteral("\"Ann Lee\""));
    EXPECT_EQ(HeaderText(QStringLiteral("Ann \"A\" Lee"), true), QStringLiteral("\"Ann \\\"A\\\" Lee\""));
    const QString accented = QStringLiteral("Prüfung bestanden");
    EXPECT_EQ(HeaderText(accented, false), QStringLiteral("=?ISO-8859-1?B?") + QString::fromLatin1(vb::ToCp1252(accented).toBase64())
                                              + QStringLiteral("?="));
    // 40 + 4 + 50 + 6 = 100 characters, which at 42 to a word need three encoded words of 42, 42
    // and 16.
    const QString longText = QString(40, u'a') + QStringLiteral("éèêë") + QString(50, u'z') + QStringLiteral(" ñ fin");
    const QString encoded = HeaderText(longText, false);
    // Encoded words are folded onto lines of their own; the tab marks each as a continuation of
    // the same header.
    const QStringList words = encoded.split(QStringLiteral("\r\n\t"));
    ASSERT_EQ(words.size(), 3);
    for (const QString& w : words) {
        EXPECT_TRUE(w.startsWith(QStringLiteral("=?ISO-8859-1?B?")) && w.endsWith(QStringLiteral("?=")));
        // The frame takes 15 characters in front and 2 behind. 42 bytes become 56 characters of
        // base64, 73 with the frame, which stays under the 75 that RFC 2047 allows for one word.
        EXPECT_LE(DecodeBase64String(w.mid(15, w.size() - 17)).size(), 42);
    }
    for (const QString& s : {accented, longText, QStringLiteral("Ça coûte 5 £, garçon")})
        EXPECT_EQ(pythonDecodedSubject(HeaderText(s, false)), s) << s.toStdString();
    // CR and LF each become a blank, so a CR LF pair leaves two, and the zero character is
    // dropped. A break left in a header value would start a new header line.
    EXPECT_EQ(OneLine(QStringLiteral("a\r\nb\nc\rd") + QChar(0) + u'e'), QStringLiteral("a  b c de"));
}

TEST(MailText, BodyLinesAndThe998Split)
{
    const QString noBlanks(2500, u'x');
    const QStringList pieces = NormaliseBody(noBlanks).split(QStringLiteral("\r\n"));
    // With no blank to break at, the text is cut hard: 998 + 998 + 504 = 2500.
    ASSERT_EQ(pieces.size(), 3);
    EXPECT_EQ(pieces[0].size(), 998);
    EXPECT_EQ(pieces[1].size(), 998);
    EXPECT_EQ(pieces[2].size(), 504);
    // A blank at or before 998 ends the piece and stays with it.
    const QString words = QString(990, u'a') + u' ' + QString(20, u'b');
    // The whole text has 1011 characters. The break falls after the blank at position 991, not
    // inside the run of b at 998.
    EXPECT_EQ(NormaliseBody(words), QString(990, u'a') + QStringLiteral(" \r\n") + QString(20, u'b'));
    const QString atEdge = QString(997, u'a') + u' ' + QString(10, u'b');
    EXPECT_EQ(NormaliseBody(atEdge).split(QStringLiteral("\r\n"))[0].size(), 998);
    // The text's own break is kept; a leading "." is left for the send to stuff.
    EXPECT_EQ(NormaliseBody(QStringLiteral(".one\rtwo")), QStringLiteral(".one\rtwo"));
    // The inserted break takes the form of the text's own, a lone CR here, whereas text without
    // breaks gets CR LF. The two c left over stand before the original CR.
    EXPECT_EQ(NormaliseBody(QString(1000, u'c') + u'\r' + u'd'), QString(998, u'c') + QStringLiteral("\rcc\rd"));
    EXPECT_EQ(NormaliseBody(QString()), QString());
}

TEST(MailText, ZoneOffsets)
{
    const struct {
        const char* zone;
        QDate date;
        const char* text;
    } cases[] = {{"UTC", {2024, 1, 15}, "+0000"},
                 {"America/New_York", {2024, 1, 15}, "-0500"},
                 {"America/New_York", {2024, 7, 15}, "-0400"},   // daylight time
                 {"Europe/Berlin", {2024, 1, 15}, "+0100"},
                 {"Asia/Kolkata", {2024, 1, 15}, "+0530"},
                 {"America/St_Johns", {2024, 1, 15}, "-0330"},
                 {"America/St_Johns", {2024, 7, 15}, "-0230"},
                 {"Australia/Adelaide", {2024, 1, 15}, "+1030"},
                 {"Asia/Kathmandu", {2024, 1, 15}, "+0545"}};
    for (const auto& c : cases) {
        const QTimeZone z(QByteArray(c.zone));
        // The zone names are looked up in the system's time-zone data, so a machine without them
        // stops here and not at a wrong offset.
        ASSERT_TRUE(z.isValid()) << c.zone;
        EXPECT_EQ(ZoneOffsetText(z, QDateTime(c.date, QTime(12, 0), QTimeZone::utc())), QString::fromLatin1(c.text)) << c.zone;
    }
}

TEST(MailText, DateIdAndBoundary)
{
    // The day is written without a leading zero, while hours, minutes and seconds get two digits.
    EXPECT_EQ(DateText(QDateTime(QDate(2010, 10, 7), QTime(14, 5, 9)), QStringLiteral("-0500")),
              QStringLiteral("Thu, 7 Oct 2010 14:05:09 -0500"));
    EXPECT_EQ(DateText(QDateTime(QDate(2024, 12, 29), QTime(0, 0, 0)), QStringLiteral("+0100")),
              QStringLiteral("Sun, 29 Dec 2024 00:00:00 +0100"));
    const QDateTime utc(QDate(2010, 10, 7), QTime(19, 5, 9, 42), QTimeZone::utc());
    // The id starts with the UTC time down to the millisecond, padded to three digits: 42 becomes
    // 042.
    EXPECT_EQ(MessageId(utc, QStringLiteral("ABCDEFGHIJKLMNOPQRST"), QStringLiteral("host.example.test")),
              QStringLiteral("<20101007190509042.ABCDEFGHIJKLMNOPQRST@host.example.test>"));
    // The boundary follows from the given moment alone, so it can be compared whole.
    EXPECT_EQ(Boundary(QDateTime(QDate(2010, 10, 7), QTime(12, 0))), QStringLiteral("----_=_NextPart_000_00009E0A.02FAF080"));

    // The random part comes from the runtime's generator seeded from the clock.
    vb::setClock(std::make_shared<FixedClock>(QDateTime(QDate(2010, 10, 7), QTime(12, 0, 0, 250))));
    const QString a = RandomIdPart();
    const QString b = RandomIdPart();
    // The clock is shared by the process and has to be given back before other tests run.
    vb::setClock(nullptr);
    // Both calls read the same clock and so start from the same seed.
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.size(), 20);
    for (const QChar c : a)
        EXPECT_TRUE(c.isLetter() || (c >= u'0' && c <= u'8')) << a.toStdString();
}

TEST(MailText, ImageReferencesInTags)
{
    // The file name is matched without regard to case, but only in the source of an img tag. The
    // path before it is dropped and the spelling of the given name is used, so logo.PNG becomes
    // cid:Logo.png.
    const struct {
        const char* body;
        const char* name;
        const char* out;
        bool changed;
    } cases[] = {
        {"<img src=\"C:\\pics\\Logo.png\">", "Logo.png", "<img src=\"cid:Logo.png\">", true},
        {"<img src=/tmp/logo.PNG>", "Logo.png", "<img src=cid:Logo.png>", true},
        {"<p>Logo.png</p>", "Logo.png", "<p>Logo.png</p>", false},
        {"Logo.png <img src=\"a/Logo.png\"> <img src='x'>", "Logo.png", "Logo.png <img src=\"cid:Logo.png\"> <img src='x'>", true},
        {"<img src=\"Logo.png\"><img src=\"b/logo.png\">", "Logo.png", "<img src=\"cid:Logo.png\"><img src=\"cid:Logo.png\">", true},
        {"<img alt>Logo.png", "Logo.png", "<img alt>Logo.png", false},
    };
    for (const auto& c : cases) {
        // The function edits the text in place and returns whether it changed anything, so each
        // case works on its own copy.
        QString body = QString::fromLatin1(c.body);
        EXPECT_EQ(EmbedReferences(body, QString::fromLatin1(c.name)), c.changed) << c.body;
        EXPECT_EQ(body, QString::fromLatin1(c.out)) << c.body;
    }
}

TEST(MailText, DataFilterEndsLinesAndStuffsDots)
{
    // One filter takes all the chunks, because it must remember between calls whether the last
    // byte was a CR and whether a new line is starting.
    DataFilter f;
    // The closing CR is completed to CR LF at once, without waiting for the next chunk.
    EXPECT_EQ(f.filter(".first\nsecond\r"), QByteArray("..first\r\nsecond\r\n"));
    EXPECT_EQ(f.filter("\n.third"), QByteArray("..third"));   // the LF of the CR LF pair split over two chunks
    EXPECT_EQ(f.filter(" a.b\r\n"), QByteArray(" a.b\r\n"));
    // The previous chunk ended its line, so this dot stands at a line start and is doubled.
    EXPECT_EQ(f.filter("."), QByteArray(".."));
    // The first dot follows the one sent before it on the same line and stays single; only the
    // last one starts a line.
    EXPECT_EQ(f.filter(".\r\n\r\n."), QByteArray(".\r\n\r\n.."));
}
