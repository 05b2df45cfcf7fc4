#pragma once
// Small routines on rich text: recognising it, making it of plain text, and
// cutting it into paragraphs that keep their formatting.
#include <QString>
#include <QStringList>

namespace rtf { class RichTextModel; }

namespace modRTF {

// True when the text begins with "{\rtf1" in any letter case.
bool IsRTF(const QString& text);
// "{\rtf1\fs<2 x points> " and the escaped text, then "}".
QString TextToRTF(const QString& text, int points);
// Eleven texts: entry k the rich text of paragraph k + 1 (k up to 9), the rest empty.
QStringList SplitRTF(const QString& richText, rtf::RichTextModel& box);
// Plain text for RTF: "\", "{" and "}" escaped, a character above 127 as \'hh
// (Windows-1252) or \uN? (any other).
QString EscapeRTFChars(const QString& text);

} // namespace modRTF

// Plain text made RTF: the above, CRs dropped and each LF made "\par ".
QString EscapeRTF(const QString& text);
