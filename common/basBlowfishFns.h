#pragma once
// Texts encrypted and decrypted with the current key, one character per cipher byte
// through code page 1252.
#include <QString>

namespace basBlowfishFns {

QString EncryptString(const QString& text);
// The empty text raises error 5.
QString DecryptString(const QString& text);

} // namespace basBlowfishFns
