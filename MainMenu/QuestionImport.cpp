/*
 * Converts imported file records into question rows and appends them to a section's grid.
 * FieldColumns maps header names to field numbers, which index Record::field; ConvertRecords
 * builds complete rows from the records and the Options; AppendRows then writes them and returns
 * the answer count for RaiseMostAnswers. Conversion has to finish before appending, so an error
 * leaves the grid as it was. OptionsFor reads the global CurrentTest, and AppendRows changes the
 * global EditorPosition.
 */
#include "MainMenu/QuestionImport.h"

#include "MainMenu/EditorState.h"
#include "MainMenu/QBankModel.h"
#include "MainMenu/VTSVL_VLModel.h"
#include "common/CDAC_ADO.h"
#include "platform/GridModel.h"
#include "platform/VB.h"
#include "platform/VLError.h"
#include "platform/db/Recordset.h"
#include "platform/rtf/RichTextModel.h"

#include <QHash>

namespace QuestionImport {
namespace {

constexpr uint32_t kImportedBlue = 0xFF0000;   // 0x00BBGGRR

// EscapeBoolDB gives a form meant for SQL; the grid cells take it without quotes.
QString unquoted(QString s) { return s.remove(u'\''); }

// On false, value keeps what it held. The catch covers text that passes IsNumeric but that CDbl
// still refuses.
bool numberOf(const QString& text, double& value)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || !vb::IsNumeric(t))
        return false;
    try {
        value = vb::CDbl(t);
    } catch (const vb::VLError&) {
        return false;
    }
    return true;
}

// Searches by name alone, whatever the parent, so a sub-subject of that name is also a match.
// Gives 0 when there is none.
int32_t topicOf(CDAC_ADO& db, const QString& name)
{
    auto rs = db.RunSQLReturnRS(QStringLiteral("select * from topics where topic_name = '") + db.EscapeSQL(name) + u'\'', 0, 1, 1);
    const int32_t id = rs->Eof() ? 0 : rs->value(QStringLiteral("topic_id")).toInt();
    rs->Close();
    return id;
}

} // namespace

// The order must follow the Field enum, since a name's position is its number: 5 names, 10
// answers, the correct answer, 10 scores and 7 more make kFieldCount, 33. The list is built once,
// on first use.
const QStringList& FieldNames()
{
    static const QStringList names = [] {
        QStringList n {QStringLiteral("Question Type"), QStringLiteral("Points"), QStringLiteral("Incorrect Penalty"),
                       QStringLiteral("Score Answers Individually"), QStringLiteral("Question Text")};
        for (int i = 1; i <= 10; ++i)
            n << QStringLiteral("Answer %1").arg(i);
        n << QStringLiteral("Correct Answer");
        for (int i = 1; i <= 10; ++i)
            n << QStringLiteral("Answer Score %1").arg(i);
        n << QStringLiteral("Question Reference") << QStringLiteral("Random") << QStringLiteral("Partial Credit")
          << QStringLiteral("Subject") << QStringLiteral("Feedback") << QStringLiteral("Count Omit as Incorrect")
          << QStringLiteral("Notes");
        return n;
    }();
    return names;
}

// The match is exact, including case. "Answer 3" stands at index 7 and gives 8, which is Answer1 +
// 2.
int FieldOfName(const QString& name)
{
    const int i = int(FieldNames().indexOf(name));
    return i < 0 ? 0 : i + 1;
}

// ConvertRecords compares a record's type with "True / False" and "Likert" letter for letter, so
// those spellings must change in both places together.
const QStringList& QuestionTypes()
{
    static const QStringList types {QStringLiteral("Multiple Choice"), QStringLiteral("CheckBoxes"), QStringLiteral("True / False"),
                                    QStringLiteral("Fill in the Blanks"), QStringLiteral("Short Answer"), QStringLiteral("Ordering"),
                                    QStringLiteral("Point and Click"), QStringLiteral("Essay"), QStringLiteral("Numeric"),
                                    QStringLiteral("Likert"), QStringLiteral("Matching")};
    return types;
}

// One slot more than there are fields, so a field number is the index; slot 0 stays -1 because 0
// means no field.
std::array<int, kFieldCount + 1> FieldColumns(const platform::GridModel& grid, int firstCol)
{
    std::array<int, kFieldCount + 1> cols;
    cols.fill(-1);
    for (int c = firstCol; c < grid.Cols(); ++c)
        if (const int f = FieldOfName(grid.TextMatrix(0, c)))
            cols[f] = c;
    return cols;
}

// Without an editor the font stays empty and the size 0, which PlainAndRich takes as "leave the
// box's font alone".
Options OptionsFor(CDAC_ADO& db, const VTSVL_VLModel* editor)
{
    Options o;
    if (editor) {
        o.fontName = editor->seams().tool(QStringLiteral("miFont")).text;
        o.fontSize = editor->seams().tool(QStringLiteral("miFontSize")).text.toDouble();
    }
    const VLTest& test = CurrentTest();
    o.bankSubject = test.TestType == 3;
    o.bankId = test.ID;
    o.bankName = test.Name;
    o.yes = unquoted(db.EscapeBoolDB(true));
    o.no = unquoted(db.EscapeBoolDB(false));
    return o;
}

// The text must be set and selected first, because the font calls act on the selection. Both forms
// are read back from the box, so they describe the same content.
void PlainAndRich(rtf::RichTextModel& box, const Options& o, const QString& text, QString& plain, QString& rich)
{
    box.setText(text);
    box.select(0, box.length());
    if (!o.fontName.isEmpty())
        box.setSelFontName(o.fontName);
    if (o.fontSize > 0)
        box.setSelFontSize(o.fontSize);
    plain = box.Text();
    rich = box.TextRTF();
}

QString RoundedPoints(const QString& text)
{
    double v = 0;
    if (!numberOf(text, v))
        return QStringLiteral("0");
    return VTSVL_VLModel::singleText(VTSVL_VLModel::round2(float(v)));
}

// Cell numbers are the grid's columns. Answer n goes to 4 + n as plain text and 28 + n as rich
// text, its score to 41 + n; answer 3 fills cells 7 and 31, and its score cell 44.
QList<NewRow> ConvertRecords(const QList<Record>& records, CDAC_ADO& db, const Options& o)
{
    QList<NewRow> rows;
    rows.reserve(records.size());
    rtf::RichTextModel box;
    // Keys are case-sensitive, so "Math" and "math" are looked up separately.
    QHash<QString, int32_t> subjects;   // one look-up a name for this Finish
    // Opened before the first AddSubject; an exception in the loop leaves before the commit.
    CDAC_ADO::TransactionGuard tx(db, 1);
    for (const Record& rec : records) {
        NewRow row;
        QVector<QString>& c = row.cells;
        const auto& f = rec.field;
        c[1] = rec.type;
        c[3] = RoundedPoints(rec.points);
        for (int n = 1; n <= 10; ++n) {
            const QString& a = f[Answer1 + n - 1];
            if (a.isEmpty())
                continue;
            PlainAndRich(box, o, a, c[4 + n], c[28 + n]);
            // With answers 1 and 3 filled and 2 empty, the count is 3 and slot 2 stays blank.
            row.answers = n;   // slots keep their numbers: the count is the highest filled one
        }
        c[15] = f[CorrectAnswer];
        const auto boolOf = [&](int field) { return VTSVL_VLModel::readsTrue(f[field]) ? o.yes : o.no; };
        c[18] = boolOf(Random);
        c[19] = boolOf(PartialCredit);
        c[41] = boolOf(ScoreIndividually);
        c[53] = boolOf(CountOmit);
        PlainAndRich(box, o, f[QuestionText], c[2], c[26]);
        c[23] = f[Reference];
        c[40] = f[Feedback];
        c[58] = f[Notes];
        c[52] = RoundedPoints(f[IncorrectPenalty]);
        c[24] = c[20] = c[55] = QStringLiteral("0");
        if (o.bankSubject) {
            c[4] = o.bankName;
            c[25] = QString::number(o.bankId);
        } else {
            // Cut before the look-up as AddSubject cuts before storing; otherwise a longer name
            // would never match its own stored subject.
            const QString name = f[Subject].left(QBankModel::kMaxSubjectName);
            int32_t id = 0;
            // An empty name makes no subject and leaves the id at 0.
            if (!name.isEmpty()) {
                auto known = subjects.constFind(name);
                if (known == subjects.constEnd()) {
                    id = topicOf(db, name);
                    if (id == 0)
                        id = QBankModel::AddSubject(db, 0, name);
                    known = subjects.insert(name, id);
                }
                id = known.value();
            }
            c[4] = name;
            c[25] = QString::number(id);
        }
        double sum = 0;
        for (int n = 1; n <= 10; ++n) {
            double v = 0;
            const QString& s = f[AnswerScore1 + n - 1];
            // Scores past the highest filled answer become "0" and stay out of the sum: two
            // answers with scores 1, 2, 3 store 1, 2, 0 and add up to 3.
            const bool read = n <= row.answers && numberOf(s, v);
            c[41 + n] = read ? s : QStringLiteral("0");
            if (read)
                sum += v;
        }
        // Comes after the score loop, which goes by the answers actually filled.
        if (rec.type == QLatin1String("True / False"))
            row.answers = 2;
        // Replaces the values set above from the record: a Likert question's points are the sum of
        // its scores, so 1, 2, 3, 4, 5 give 15.
        if (rec.type == QLatin1String("Likert")) {
            c[41] = o.yes;
            c[19] = o.no;
            c[3] = VTSVL_VLModel::singleText(VTSVL_VLModel::round2(float(sum)));
        }
        // Written last, because the True / False case changes the count.
        c[16] = QString::number(row.answers);
        rows << row;
    }
    tx.commit();
    return rows;
}

// Row 0 holds the headers, and a blank number in row 1 marks an empty section, which must already
// have that one blank row to fill.
int AppendRows(platform::GridModel& grid, const QList<NewRow>& rows)
{
    // Columns the import does not fill; the loop skips them so that the row's empty cells do not
    // overwrite the grid's content.
    static constexpr int kUntouched[] = {17, 21, 22, 27, 28, 59};
    EditorPositionRecord& pos = EditorPosition();
    int most = 0;
    for (const NewRow& row : rows) {
        if (!grid.TextMatrix(1, 0).isEmpty())
            grid.AddItem(QString());
        const int r = grid.Rows() - 1;
        ++pos.questionsInSection;
        ++pos.questionsInAll;
        for (int c = 1; c < kGridCols && c < grid.Cols(); ++c)
            if (std::find(std::begin(kUntouched), std::end(kUntouched), c) == std::end(kUntouched))
                grid.setTextMatrix(r, c, row.cells[c]);
        // Also tells the next pass that row 1 is taken, so it adds a row instead of overwriting
        // this one.
        grid.setTextMatrix(r, 0, QString::number(r));
        grid.setCellForeColor(r, 1, kImportedBlue);
        most = std::max(most, row.answers);
    }
    return most;
}

// Only ever raises the value; AppendRows returns at most 10, which fits the 16-bit setter.
void RaiseMostAnswers(VTSVL_VLModel* editor, int n)
{
    if (editor && n > editor->getMostAnswerVal())
        editor->setMostAnswerVal(int16_t(n));
}

} // namespace QuestionImport
