#pragma once
// Reads RTF as Windows' rich-edit control, WordPad, Word, LibreOffice and
// TextEdit write it into a QTextDocument. The reader never fails: what it does
// not know it skips, and hostile input (deep nesting, huge numbers, huge \bin)
// is bounded, so its time is linear in the input.
#include <QByteArray>
#include <QString>

class QTextCursor;
class QTextDocument;

namespace rtf {

// True when the text starts with "{\rtf" (any letter case), version or not.
bool looksLikeRtf(const QString& text);
bool looksLikeRtf(const QByteArray& data);

// Replaces the document's content with the RTF. A text is read as bytes where
// its characters are below 256 (as a file read as Latin-1) and as Unicode above.
void readRtf(const QString& rtf, QTextDocument* doc);
void readRtf(const QByteArray& rtf, QTextDocument* doc);

// The text RichTextModel::Text gives after setTextRTF(rtf), read without
// building a document where the input allows (a text with a table does not).
QString plainTextOf(const QString& rtf);

// Pictures live in a document's resources, which a fragment does not carry:
// copies those of `from` into `to` before a fragment of it is inserted there.
void copyPictures(const QTextDocument& from, QTextDocument* to);

// Inserts the RTF at the cursor (replacing its selection), pictures included.
void insertRtf(const QString& rtf, QTextCursor& cursor);

} // namespace rtf
