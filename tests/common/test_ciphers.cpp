#include "common/CMD5.h"
#include "common/basBlowfish.h"
#include "common/basBlowfishFns.h"
#include "common/basConvert.h"
#include "common/modRegistry.h"
#include "platform/VB.h"
#include "platform/VLError.h"

#include <QCryptographicHash>
#include <gtest/gtest.h>

// ---- MD5 ----------------------------------------------------------------------

TEST(CMD5, Rfc1321Suite)
{
    const struct { const char* in; const char* out; } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    CMD5 m;
    for (const auto& c : cases)
        EXPECT_EQ(m.md5(QString::fromLatin1(c.in)).toStdString(), c.out) << c.in;
}

TEST(CMD5, LengthsAroundThePaddingBoundaries)
{
    CMD5 m;
    for (int n : {55, 56, 57, 63, 64, 65, 119, 120, 128}) {
        QByteArray bytes;
        for (int i = 0; i < n; ++i)
            bytes += char('A' + (i * 7) % 26);
        const QString expected = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
        EXPECT_EQ(m.md5(QString::fromLatin1(bytes)), expected) << n;
    }
}

TEST(CMD5, TakesTheLowByteOfEachUnit)
{
    CMD5 m;
    auto digestOf = [](QByteArray b) { return QString::fromLatin1(QCryptographicHash::hash(b, QCryptographicHash::Md5).toHex()); };
    EXPECT_EQ(m.md5(QString(QChar(0xE9))), digestOf(QByteArray(1, char(0xE9))));
    // U+20AC contributes 0xAC, the same as U+00AC.
    EXPECT_EQ(m.md5(QString(QChar(0x20AC))), digestOf(QByteArray(1, char(0xAC))));
    EXPECT_EQ(m.md5(QString(QChar(0x20AC))), m.md5(QString(QChar(0xAC))));
    // A character outside the BMP is two units, two bytes.
    const QString emoji = QString::fromUcs4(U"\U0001F600");
    ASSERT_EQ(emoji.size(), 2);
    QByteArray two;
    two += char(emoji[0].unicode() & 0xFF);
    two += char(emoji[1].unicode() & 0xFF);
    EXPECT_EQ(m.md5(emoji), digestOf(two));
}

TEST(CMD5, AlwaysThirtyTwoLowercaseDigits)
{
    CMD5 m;
    for (int i = 0; i < 300; ++i) {
        const QString d = m.md5(QString::number(i));
        ASSERT_EQ(d.size(), 32);
        EXPECT_EQ(d, d.toLower());
        EXPECT_EQ(d, m.md5(QString::number(i)));
    }
}

// ---- Blowfish ------------------------------------------------------------------

static QByteArray hex(const char* h) { return QByteArray::fromHex(h); }

TEST(Blowfish, PublishedEcbVectors)
{
    const struct { const char* key; const char* plain; const char* cipher; } vectors[] = {
        {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
        {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
        {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
        {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
        {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
        {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
        {"7CA110454A1A6E57", "01A1D6D039776742", "59C68245EB05282B"},
        // Variable key lengths: one byte used cyclically, and 24 bytes.
        {"F0", "FEDCBA9876543210", "F9AD597C49DB005E"},
        {"F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677", "FEDCBA9876543210", "05044B62FA52D080"},
    };
    for (const auto& v : vectors) {
        ASSERT_TRUE(basBlowfish::SetKey(hex(v.key)));
        QByteArray block = hex(v.plain);
        basBlowfish::EncryptBlock(reinterpret_cast<uint8_t*>(block.data()));
        EXPECT_EQ(block.toHex().toUpper().toStdString(), v.cipher) << v.key;
        basBlowfish::DecryptBlock(reinterpret_cast<uint8_t*>(block.data()));
        EXPECT_EQ(block, hex(v.plain)) << v.key;
    }
}

TEST(Blowfish, KeyLengthLimit)
{
    ASSERT_TRUE(basBlowfish::SetKey(QByteArray(56, 'k')));
    const QString secret = QStringLiteral("db-password");
    const QString cipher = basBlowfishFns::EncryptString(secret);
    // 57 bytes: refused, and the previous key stays in force.
    EXPECT_FALSE(basBlowfish::SetKey(QByteArray(57, 'x')));
    EXPECT_EQ(basBlowfishFns::DecryptString(cipher), secret);
}

TEST(Blowfish, ExtensionLengths)
{
    ASSERT_TRUE(basBlowfish::SetKey(basConvert::StringToBytes(QStringLiteral("key"))));
    EXPECT_EQ(basBlowfishFns::EncryptString(QStringLiteral("1234567")).size(), 8);
    EXPECT_EQ(basBlowfishFns::EncryptString(QStringLiteral("12345678")).size(), 16);
    EXPECT_EQ(basBlowfishFns::EncryptString(QString()).size(), 8);
}

TEST(Blowfish, TextRoundTrips)
{
    ASSERT_TRUE(basBlowfish::SetKey(basConvert::StringToBytes(QStringLiteral("A key text"))));
    const QString samples[] = {
        QString(), QStringLiteral("a"), QStringLiteral("exactly8"), QStringLiteral("sixteen chars!!!"),
        QStringLiteral("caf\u00e9 \u20ac\u2122 \u0152"),
        QStringLiteral("ends in low codes") + QChar(1) + QChar(8),
        QString(QChar(0)) + QStringLiteral("nul first"),
    };
    for (const QString& t : samples)
        EXPECT_EQ(basBlowfishFns::DecryptString(basBlowfishFns::EncryptString(t)), t) << t.toStdString();
}

TEST(Blowfish, DecryptEdgeCases)
{
    ASSERT_TRUE(basBlowfish::SetKey(basConvert::StringToBytes(QStringLiteral("k"))));
    EXPECT_THROW(basBlowfishFns::DecryptString(QString()), vb::VLError);
    EXPECT_THROW(basConvert::StringToBytes(QString()), vb::VLError);

    // 12 characters: 8 decrypted, 4 blanks, nothing removed.
    const QString twelve = basBlowfishFns::EncryptString(QStringLiteral("abcdefg")) + QStringLiteral("wxyz");
    const QString d = basBlowfishFns::DecryptString(twelve);
    ASSERT_EQ(d.size(), 12);
    EXPECT_EQ(d.right(4), QStringLiteral("    "));

    // A last block whose final character is 0 or 9 and above comes back whole.
    for (char last : {char(0), char(9), 'z'}) {
        QByteArray block = QByteArray("1234567") + last;
        basBlowfish::EncryptBlock(reinterpret_cast<uint8_t*>(block.data()));
        EXPECT_EQ(basBlowfishFns::DecryptString(vb::FromCp1252(block)).size(), 8);
    }
}

// The stored form: cipher text with NUL and bytes 0x80..0x9F written to and read
// back from the registry.
TEST(Blowfish, CipherTextSurvivesTheRegistry)
{
    const QString key = QStringLiteral("SOFTWARE\\VTS\\Veltora II");
    ASSERT_EQ(modRegistry::CreateKey(key, platform::Hive::LocalMachine), 0);
    ASSERT_TRUE(basBlowfish::SetKey(basConvert::StringToBytes(QStringLiteral("registry key"))));
    int found = 0;
    for (int i = 0; i < 5000 && found < 3; ++i) {
        const QString plain = QStringLiteral("user%1").arg(i);
        const QString cipher = basBlowfishFns::EncryptString(plain);
        const QByteArray bytes = vb::ToCp1252(cipher);
        bool hasNul = bytes.contains('\0');
        bool hasC1 = false;
        for (char c : bytes)
            hasC1 |= uint8_t(c) >= 0x80 && uint8_t(c) <= 0x9F;
        if (!hasNul || !hasC1)
            continue;
        ++found;
        ASSERT_EQ(modRegistry::SetHKLMValue(key, QStringLiteral("DBUserName"), cipher, modRegistry::REG_SZ), 0);
        const QString back = modRegistry::GetHKLMValue(key, QStringLiteral("DBUserName")).toString();
        ASSERT_EQ(back, cipher);
        EXPECT_EQ(basBlowfishFns::DecryptString(back), plain);
    }
    EXPECT_GT(found, 0) << "no cipher text with both NUL and 0x80..0x9F found";
}
