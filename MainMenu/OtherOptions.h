#pragma once
// A test's other-options text (tst_otheroptions): one character per position
// (1 = the first), as the study guide page sets it.
#include <QString>

namespace OtherOptions {

inline constexpr int PrintAtEnd = 1;       // "Y" prints at the end of the attempt
inline constexpr int PrintKind = 2;        // "0" test, "1" test key, "2" study guide, "3" both
inline constexpr int OnlyMissed = 14;      // "Y" only the missed questions
inline constexpr int OnlyCommented = 15;   // "Y" only the questions with the taker's comment

// The text with the character at the position replaced; a text shorter than the
// position is first padded with 28 "X" once.
QString SetPosition(const QString& text, int position, QChar c);
// The character at the position, or a null character past the end.
QChar At(const QString& text, int position);
bool IsYes(const QString& text, int position);
inline QChar YesNo(bool on) { return on ? QChar(u'Y') : QChar(u'N'); }

} // namespace OtherOptions
