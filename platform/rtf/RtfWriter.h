#pragma once
// Writes a QTextDocument, or a range of it, as RTF in the layout the suite's
// own parsers read: "{\rtf1\ansi" with the font and colour tables in the head,
// a CR LF before \deflang and before every \par, each run stating its font,
// colour and size, and no control symbol but \', \\, \{ and \}.
#include <QString>

class QTextDocument;

namespace rtf {

// The whole document, or the characters from..to (document positions).
QString writeRtf(const QTextDocument* doc, int from = 0, int to = -1);

} // namespace rtf
