#pragma once
// The Symbol font's code page: its bytes as Unicode characters and back.
#include <QChar>

namespace rtf {

QChar symbolToUnicode(unsigned char byte);
// The byte of the character in the Symbol font, or 0 when it has none.
unsigned char unicodeToSymbol(QChar c);

} // namespace rtf
