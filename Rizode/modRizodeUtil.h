#pragma once
// Small routines that the Rizode's session, question window, clock and summary
// screen share.
#include <QString>
#include <cstdint>

class VLTest;
namespace rtf { class RichTextModel; }

namespace rizode {

// "1 hour and 2 minutes ", "less than a minute... (45 s)"; the flag is set true.
// A negative count reads as 0.
QString secondsToWords(int32_t seconds, bool& flag);
// The words of the box's text: runs of ASCII letters and apostrophes.
int32_t countWords(const rtf::RichTextModel& box);
// "Survey" or "Test", as the running test is.
QString testKindWord(const VLTest& currentTest);
// Every character an ASCII letter or digit; the empty text is true.
bool onlyLettersDigits(const QString& text);

} // namespace rizode
