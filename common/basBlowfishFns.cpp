/*
 * Encrypts and decrypts texts block by block, each block on its own, with the key last set in
 * basBlowfish.
 */
#include "common/basBlowfishFns.h"
#include "common/basBlowfish.h"
#include "platform/VB.h"
#include "platform/VLError.h"

namespace basBlowfishFns {

QString EncryptString(const QString& text)
{
    // Always 1 to 8 bytes, each holding the count: 5 characters get three bytes of 3, and 8
    // characters get a whole block of 8s, so DecryptString always finds a count at the end.
    const int pad = 8 - int(text.size() % 8);
    QByteArray bytes = vb::ToCp1252(text);
    bytes.append(QByteArray(pad, char(pad)));
    for (qsizetype i = 0; i < bytes.size(); i += 8)
        basBlowfish::EncryptBlock(reinterpret_cast<uint8_t*>(bytes.data() + i));
    return vb::FromCp1252(bytes);
}

QString DecryptString(const QString& text)
{
    if (text.isEmpty())
        vb::RaiseRuntime(5);
    QString result(text.size(), u' ');
    const qsizetype whole = text.size() / 8;
    for (qsizetype b = 0; b < whole; ++b) {
        QByteArray block = vb::ToCp1252(text.mid(b * 8, 8));
        basBlowfish::DecryptBlock(reinterpret_cast<uint8_t*>(block.data()));
        result.replace(b * 8, 8, vb::FromCp1252(block));
    }
    // The last character tells how much extension to drop; it is not checked further.
    const int last = vb::CharToCp1252(result.back());
    if (last < 9)
        result.chop(last);
    return result;
}

} // namespace basBlowfishFns
