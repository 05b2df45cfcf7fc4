/*
 * Builds the details grid's texts from a recordset in two passes. The first settles one type class
 * per column, from the declared type, then the column's name, then the first value that is not
 * Null; the second walks the records and formats each value by its column's class. Numbers are
 * aligned right and show Null as zero, other values are aligned left and show Null as empty. Two
 * columns have rules of their own: the comments of the feedback report and the bank score of the
 * users report.
 */
#include "VLReports/modDetailsFill.h"
#include "platform/VB.h"
#include "platform/db/Recordset.h"
#include "platform/rtf/RtfReader.h"
#include "platform/rtf/TextDocument.h"

#include <QLocale>
#include <QTextDocument>

namespace vlreports {

// Types that are not listed give 0; fillCells then looks at the column's name and values for a
// better answer.
int typeClass(int t)
{
    switch (t) {
    case 2: case 3: case 16: case 17: case 18: case 19: case 20: case 21:
        return 3;
    case 4: case 5: case 6: case 14: case 131: case 139:
        return 5;
    case 8: case 129: case 130: case 200: case 202:
        return 202;
    default:
        return 0;
    }
}

QString twoDecimals(double value) { return vb::Format(value, QStringLiteral("#0.00")); }

QString commentText(const QString& rtf)
{
    // Checked first, so plain text stored in a comment column gives an empty cell, not its own
    // text.
    if (!rtf::looksLikeRtf(rtf))
        return {};
    try {
        rtf::TextDocument doc;
        rtf::readRtf(rtf, &doc);
        QString text = doc.toPlainText();
        text.replace(QChar::ParagraphSeparator, u'\n');
        return text.trimmed();
    } catch (...) {
        // One unreadable comment leaves its cell empty and lets the rest of the grid fill.
        return {};
    }
}

namespace {

// The value's own kind where the column's declared type says less (an SQLite
// expression column, a text column holding numbers).
int valueClass(const QVariant& v, int declared)
{
    if (v.isNull())
        return declared;
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort:
        // Whole numbers in a column declared as class 5 keep that class, so a value of 80 would
        // still show as 80.00.
        return declared == 5 ? 5 : 3;
    case QMetaType::Double: case QMetaType::Float:
        return 5;
    default:
        return declared;
    }
}

// What an aggregate of the statements counts or averages, where no value tells it.
int aggregateClass(const QString& name, int declared)
{
    if (name == QLatin1String("expr2") || name.startsWith(QLatin1String("count(")))
        return 3;
    if (name == QLatin1String("avgid") || name.startsWith(QLatin1String("avg(")))
        return 5;
    return declared;
}

// The attempt dates, also where an engine hands an aggregate of them over as text.
bool isDateColumn(const QString& name) { return name == QLatin1String("su_dateended") || name == QLatin1String("expr1"); }

QString otherText(const QVariant& v, bool dateColumn)
{
    if (v.isNull())
        return {};
    if (dateColumn && v.typeId() == QMetaType::QString) {
        // The first 19 characters are the date and time to the second; a fraction behind them
        // would make the parse fail. Text that does not fit the pattern, such as a date without a
        // time, falls through and is shown unchanged.
        const QDateTime d = QDateTime::fromString(v.toString().left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (d.isValid())
            return QLocale::system().toString(d, QLocale::ShortFormat);
    }
    switch (v.typeId()) {
    case QMetaType::QDateTime:
        return QLocale::system().toString(v.toDateTime(), QLocale::ShortFormat);
    case QMetaType::QDate:
        return QLocale::system().toString(v.toDate(), QLocale::ShortFormat);
    case QMetaType::QByteArray:
        // Bytes need a case of their own, as QVariant would convert them to a string in the
        // default branch.
        return QStringLiteral("???");
    default:
        if (v.canConvert<QString>())
            return v.toString();
        return QStringLiteral("???");
    }
}

} // namespace

QList<QList<FillCell>> fillCells(platform::db::Recordset& rs, const QString& reportKey)
{
    QList<QList<FillCell>> rows;
    const int cols = rs.FieldCount();
    QList<int> declared;
    QList<QString> names;
    for (int c = 0; c < cols; ++c) {
        declared << typeClass(rs.Fields(c).Type());
        // Lower case, because engines differ in the case of column names and the comparisons below
        // are exact.
        names << rs.Fields(c).Name().toLower();
    }
    // A column whose declared type says nothing takes the kind of its first value.
    QList<int> classes = declared;
    for (int c = 0; c < cols; ++c)
        classes[c] = aggregateClass(names[c], classes[c]);
    if (!rs.Eof()) {
        const auto all = rs.GetRows();
        for (int c = 0; c < cols; ++c) {
            // Classes 3 and 5 are final. Text columns are examined too, since they may hold
            // numbers.
            if (classes[c] == 3 || classes[c] == 5)
                continue;
            for (const QVariant& v : all.value(c)) {
                if (!v.isNull()) {
                    // The first value that is not Null decides for the whole column, so its cells
                    // share one format and alignment.
                    classes[c] = valueClass(v, classes[c]);
                    break;
                }
            }
        }
        // GetRows has read to the end; without going back the loop below would find no record. The
        // fill thus starts at the first record, so the recordset should be handed over standing
        // there.
        rs.MoveFirst();
    }
    const bool users = reportKey == QLatin1String("mniUsers");
    const bool feedback = reportKey == QLatin1String("mniFeedback");
    // Is -1 when the result has no such column; the score then counts as 0 in the percentage
    // below.
    const int scoreCol = names.indexOf(QStringLiteral("su_lastscore"));
    while (!rs.Eof()) {
        QList<FillCell> row;
        for (int c = 0; c < cols; ++c) {
            const QVariant v = rs.value(c);
            FillCell cell;
            // Comes before the switch so that the column's class can't send the raw rich text to
            // the cell.
            if (feedback && names[c] == QLatin1String("de_feedbackrtf")) {
                // Comments are rich text whatever type the engine gives the column.
                cell.text = v.isNull() ? QString() : commentText(v.toString());
                row << cell;
                continue;
            }
            switch (classes[c]) {
            case 3:
                cell.alignment = kAlignRightCenter;
                cell.text = v.isNull() ? QStringLiteral("0") : QString::number(v.toLongLong());
                break;
            case 5:
                cell.alignment = kAlignRightCenter;
                // In the users report this column shows the last score as a percentage of the bank
                // score: 45 of 60 gives 75.00. A bank score of Null or 0 leaves the cell empty,
                // which also avoids dividing by zero.
                if (users && names[c] == QLatin1String("su_q_bank_score")) {
                    const double b = v.isNull() ? 0.0 : v.toDouble();
                    if (b != 0.0) {
                        const QVariant s = scoreCol >= 0 ? rs.value(scoreCol) : QVariant();
                        cell.text = twoDecimals((s.isNull() ? 0.0 : s.toDouble()) * 100.0 / b);
                    }
                } else {
                    cell.text = twoDecimals(v.isNull() ? 0.0 : v.toDouble());
                }
                break;
            case 202:
                // An engine without a date type delivers dates as text, so the date columns go
                // through otherText for the locale's short format.
                cell.text = isDateColumn(names[c]) ? otherText(v, true) : v.isNull() ? QString() : v.toString();
                break;
            default:
                cell.text = otherText(v, isDateColumn(names[c]));
                break;
            }
            row << cell;
        }
        rows << row;
        rs.MoveNext();
    }
    return rows;
}

} // namespace vlreports
