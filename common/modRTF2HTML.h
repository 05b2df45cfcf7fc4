#pragma once
// Rich text to an HTML fragment, for the mails of the test-taking program. The
// converter keeps no copy of the RTF groups: it keeps the HTML elements open in
// the output (the active list) and those asked for since the last text (the
// pending list), and writes closing and opening tags only when text comes, so
// the HTML stays nested however the RTF switches formatting. Its state is
// module-wide: one conversion at a time.
#include <QString>
#include <QStringList>
#include <vector>

namespace modRTF2HTML {

// One HTML element as the converter handles it.
struct CodeEntry {
    QString closeCode;  // "</b>", "</font>", "</li>", "</td></tr></table>" ...
    QString openCode;   // "<b>", a font tag, "<li>" ...; may be empty
    QString status;     // "P", "PG" (committed), "A", "G" (written), "K" (to close)
};

// The converter state, open for tests.
struct State {
    QString body;
    QString lineEnd;          // CR LF with "+CR"
    int defaultFontSize = 0;  // kept from one conversion to the next
    bool facesAllowed = true;
    bool listTable = false;
    QStringList colorTable{QString()};  // entry k: RRGGBB of RTF colour k
    QStringList fontTable{QString()};   // entry k: name of RTF font k
    QString line;             // the RTF line being split; line[linePos] is its front
    int linePos = 0;
    int groupSkip = 0;
    int tokenSkip = 0;
    int unicodeSkip = 1;      // \ucN: characters of fallback after \uN
    int fallbackLeft = 0;     // fallback characters still to drop
    int highSurrogate = 0;    // first half of a \u pair
    bool atLineStart = true;
    bool paragraphStart = false;
    QString pendingClosing;
    QString pendingBreaks;
    // Wanted font and alignment wrapper.
    QString face, color, sizeText, fontTag, tableTag;
    int sizeNumber = 0;
    // Entry 0 is the innermost element (entry 1 of the lists' numbering).
    std::vector<CodeEntry> active;
    // Outer to inner; the two lists run in step.
    QStringList pendingClose, pendingOpen;
};
State& state();

// ---- The conversion
QString RTFtoHTML(const QString& rtf, const QString& options = QString());

// ---- Supporting operations
QString TrimLineBreaks(const QString& text);
// Cuts the group enclosing the 0-based position out of text and returns it.
QString CutGroup(QString& text, int position);
QString ReplaceAll(const QString& text, const QString& find, const QString& replacement);
void ReadColorTable(const QString& group, QStringList& table);
void ReadFontTable(const QString& group, QStringList& table);
// The RRGGBB of the \red at redAt with the \green and \blue after it; *last is
// the position of the last of the three found.
QString ReadColour(const QString& text, int redAt, int* last = nullptr);
bool IsDigitChar(const QString& c);
QString NextLine(QString& text);
QString NextToken(QString& line);
void ProcessToken(const QString& token);
QString HexCharToHtml(const QString& twoChars);
// The HTML 4 named entity of a Latin-1 code 0xA1..0xFF but 0xAE, else empty.
QString LatinEntity(int code);

// ---- The code lists
void ClearCodes();
bool IsPending(const QString& closeCode);
void AppendPendingClose(const QString& closeCode);
void AppendPendingOpen(const QString& openCode);
void InsertPendingClose(const QString& closeCode);
void InsertPendingOpen(const QString& openCode);
void PopPendingClose();
void PopPendingOpen();
void TrimPendingTo(const QString& closeCode);
void RemovePending(const QString& closeCode);
int SetPendingOpen(const QString& closeCode, const QString& openCode);
bool HasCode(const QString& closeCode, bool openOnly);
void MarkForClose(const QString& closeCode, const QString& keptStatus);
void ReactivateCode(const QString& closeCode);
void RequeueInnerCodes(const QString& closeCode);
QString OuterFontTag();
QString AllClosingCodes();
void PurgeClosedCodes();
QString TakeClosingCodes();
void CommitPending();
QString OpenPendingCodes();
QString OpenPendingAbove(const QString& stopCode);
QString BuildFontTag(const QString& color, const QString& sizeText, const QString& face);
void ResetFontState();

} // namespace modRTF2HTML
