#pragma once
// The rules of the score-message editor without its window: a grid row made from a
// stored message and back, the options text of a rule, and the walk that writes the
// rows back into the owner's message list.
#include "common/VLMessage.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace ScoreMessageRules {

// Message kinds and owner kinds as the message table numbers them.
enum Kind { EmailKind = 1, DisplayKind = 2 };
enum OwnerKind { TestOwner = 1, SectionOwner = 2 };
constexpr int AfterMoment = 2;

// The stored qualifiers of "at least" and "at most" (code page 1252's 179 and 163).
inline QChar AtLeastCode() { return QChar(0x00B3); }
inline QChar AtMostCode() { return QChar(0x00A3); }
// The items of the qualifier boxes as stored, and as they are shown.
QStringList lowerQualifiers();   // "", "=", ">", U+00B3
QStringList upperQualifiers();   // "", "<", U+00A3
QString shownQualifier(const QString& stored);   // U+00B3 -> "≥", U+00A3 -> "≤", others unchanged
QString storedQualifier(const QString& shown);   // the reverse

// The grid's columns.
enum Column {
    ColResult = 0, ColScore, ColAttempt, ColMessage,
    ColLowScoreType, ColLowScoreVal, ColHighScoreType, ColHighScoreVal,
    ColLowAttemptType, ColLowAttemptVal, ColHighAttemptType, ColHighAttemptVal,
    ColText, ColPosition, ColOptions, ColumnCount
};
QStringList headers();            // the four visible headers then empty ones
QList<int> columnWidths();        // twips; hidden columns 0

// One rule as the grid holds it (15 cells).
struct Row {
    QStringList cells = QStringList(QStringList(ColumnCount, QString()));
    QString& operator[](int c) { return cells[c]; }
    const QString& operator[](int c) const { return cells[c]; }
};

// "Either", "Pass" or "Fail" for the options of a message of that kind.
QString resultOf(int kind, const QString& options);
// The options text of a rule: display kind "0"/"1"/"2"; e-mail kind the editor's
// options text, "¦", send-on-pass, "¦", send-on-fail.
QString optionsText(int kind, const QString& result, const QString& emailOptions = QString());
// "> 50  &  ≤ 80": the bounds as shown in the grid's summary columns.
QString boundsSummary(const QString& lowType, const QString& lowVal, const QString& highType, const QString& highVal);
// The first 20 characters and "...".
QString messageSummary(const QString& plainText);

// Fills a row from the rule's parts (values as text; qualifiers as stored).
Row makeRow(int kind, const QString& options, const QStringList& bounds /* 8: type,val x4 */, const QString& plainText,
            const QString& messageText);
// A row of a stored message (position = its place in the owner's list).
Row rowOfMessage(const VLMessage& m, int kind, int position);
// Whether the owner's list message i is shown by a control of that kind.
bool isShown(const VLMessage& m, int kind);
// Writes a row into a message (Data model of the rule editor).
void fillMessage(VLMessage& m, const Row& row, int kind, int ownerKind);

// The rows of an owner's list (counted from 1), in list order.
QList<Row> rowsOfList(const VLMessageList& list, int kind);

// Update's walk: rows with a position overwrite that message and empty the skipped
// messages of this kind; rows without one are handed to append (the owner's
// UpdateVLMessage with index 0); what is left of this kind after the last row is emptied.
void writeBack(const QList<Row>& rows, const VLMessageList& list, int kind, int ownerKind,
               const std::function<void(const VLMessagePtr&)>& append);

// The checks of the Update button on the editing controls, in order. Returns the
// index (1 to 7) of the first failing check with its message, or 0. The eighth
// check (the message itself) belongs to the hosted editor.
struct Bounds {
    QString lowScoreType, lowScoreVal, highScoreType, highScoreVal;
    QString lowAttemptType, lowAttemptVal, highAttemptType, highAttemptVal;
};
enum Field { NoField, LowScoreType, LowScoreVal, HighScoreType, HighScoreVal,
             LowAttemptType, LowAttemptVal, HighAttemptType, HighAttemptVal };
struct CheckResult {
    int check = 0;
    Field field = NoField;
    QString message;
};
CheckResult checkBounds(const Bounds& b, bool withAttempts);

// A value box's text when it loses the focus: a non-empty text that is no number becomes "0".
QString valueOnLeave(const QString& text);

} // namespace ScoreMessageRules
