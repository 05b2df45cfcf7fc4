#pragma once
// The question imports' rows without a window: the import fields of the text and
// workbook import, a file record turned into a new row of a section's question
// grid, the new subjects it names, and the rows appended as every import does.
// Nothing here writes the grid before every record has converted.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <cstdint>

class CDAC_ADO;
class VTSVL_VLModel;
namespace platform {
class GridModel;
}
namespace rtf {
class RichTextModel;
}

namespace QuestionImport {

// The import fields by number (the list of the wizard shows them in this order).
enum Field : int {
    QuestionType = 1,
    Points = 2,
    IncorrectPenalty = 3,
    ScoreIndividually = 4,
    QuestionText = 5,
    Answer1 = 6,          // to Answer1 + 9
    CorrectAnswer = 16,
    AnswerScore1 = 17,    // to AnswerScore1 + 9
    Reference = 27,
    Random = 28,
    PartialCredit = 29,
    Subject = 30,
    Feedback = 31,
    CountOmit = 32,
    Notes = 33,
};
inline constexpr int kFieldCount = 33;
inline constexpr int kGridCols = 60;

// Field n's name at index n - 1.
const QStringList& FieldNames();
// The field a header text names, 0 for none.
int FieldOfName(const QString& name);
// The types the wizard offers, in its order.
const QStringList& QuestionTypes();

// One file record as the Finish reads it: the text of each field ([n], empty when
// the field has no column), the type and the points chosen for it.
struct Record {
    QString type;
    QString points;
    std::array<QString, kFieldCount + 1> field;
};

// The columns of a records grid that carry fields, scanned left to right from
// firstCol (a later column naming a field already seen wins): [n] the column of
// field n, -1 for none.
std::array<int, kFieldCount + 1> FieldColumns(const platform::GridModel& grid, int firstCol);

// What the rows take from the editor and the edited test.
struct Options {
    QString fontName;        // the editor's current font for the rich texts
    double fontSize = 0;
    bool bankSubject = false;   // a question-bank subject is edited: every row takes it
    int32_t bankId = 0;
    QString bankName;
    QString yes, no;         // the engine's Boolean forms
};
// From the editor owning the grid (its toolbar's font) and CurrentTest; editor may be null.
Options OptionsFor(CDAC_ADO& db, const VTSVL_VLModel* editor);

// A new question row: 60 cells, of which 17, 21, 22, 27, 28 and 59 are not written.
struct NewRow {
    QVector<QString> cells = QVector<QString>(kGridCols);
    int answers = 0;
};

// The text as the rich-text box makes it in the options' font: its plain and rich forms.
void PlainAndRich(rtf::RichTextModel& box, const Options& o, const QString& text, QString& plain, QString& rich);

// Every record as a new row. The subjects named and not found are made in one
// transaction, each name looked up once; on an error nothing is kept and the
// error (VLError) is raised.
QList<NewRow> ConvertRecords(const QList<Record>& records, CDAC_ADO& db, const Options& o);

// Points and penalties: a number rounded to 2 decimals (halves to even) as a
// single, anything else "0".
QString RoundedPoints(const QString& text);

// Appends the rows to a section grid as the editor's imports do: an empty section's
// first row is filled first; each row's number, its type cell in blue; the counts
// of EditorPosition raised. The largest answer count of the rows.
int AppendRows(platform::GridModel& grid, const QList<NewRow>& rows);

// The editor's largest answer count raised to at least n (no editor: nothing).
void RaiseMostAnswers(VTSVL_VLModel* editor, int n);

} // namespace QuestionImport
