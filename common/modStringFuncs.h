#pragma once
// Characters of texts and URL texts.
#include <QString>
#include <QVariant>
#include <cstdint>

namespace modStringFuncs {

// The character at the 1-based position; empty past the end; raises 5 below 1.
QString CharAt(const QString& text, int16_t position);
// Pads with blanks up to the position, then puts the character there (an empty
// character replaces nothing, as the runtime's Mid statement).
void SetCharAt(QString& text, int16_t position, const QString& character);
bool IsURLChar(const QString& c);
// "+" becomes a blank and "%hh" the character of that code page 1252 byte;
// raises 13 when a "%" is not followed by two hexadecimal digits.
QString UnescapeURL(const QVariant& text);

} // namespace modStringFuncs
