#include "MainMenu/ScoresExport.h"

#include "common/CDAC_ADO.h"
#include "platform/VB.h"
#include "platform/db/CsvText.h"
#include "platform/db/Recordset.h"

namespace ScoresExport {

namespace {

QString text(const QVariant& v) { return v.isNull() ? QString() : platform::db::ValueText(v); }

// The taker's fields of the lists and their columns of takers.
struct TakerField {
    const char16_t* label;
    const char* column;
};
constexpr TakerField kTakerFields[] = {{u"First Name", "ta_first"},   {u"Last Name", "ta_last"},     {u"Primary ID", "ta_id1"},
                                       {u"Secondary ID", "ta_id2"},   {u"Internal ID", "ta_id"},     {u"Username", "ta_username"}};

// The column of a taker's field, empty for the others.
QString takerColumn(const QString& label)
{
    for (const TakerField& f : kTakerFields)
        if (label == QStringView(f.label))
            return QString::fromLatin1(f.column);
    return QString();
}

} // namespace

QStringList SortFields()
{
    QStringList out;
    for (const TakerField& f : kTakerFields)
        out << QString::fromUtf16(f.label);
    return out;
}

QStringList AllFields() { return SortFields() + QStringList{QStringLiteral("Start Date"), QStringLiteral("Raw Score"), QStringLiteral("Percentage Score")}; }

QStringList ExportFields() { return {QStringLiteral("Raw Score"), QStringLiteral("Percentage Score")}; }

QString quoteCSV(const QString& text) { return platform::db::CsvField(text); }

QString ScorePercent(const QVariant& score, const QVariant& possible)
{
    if (score.isNull() || possible.isNull())
        return QString();
    if (possible.toDouble() == 0)
        return QStringLiteral("0");
    return vb::CStr(vb::Round(score.toDouble() * 100 / possible.toDouble(), 2));
}

QByteArray ScoresFile(CDAC_ADO& db, int32_t testId, int32_t classId, const QStringList& fields)
{
    RecordsetPtr rs = db.RunSQLReturnRS(
        QStringLiteral("select takers.ta_id, ta_id1, ta_id2, ta_last, ta_username, ta_first, su_lastscore, su_objective_score, su_datestarted, "
                       "su_id, su_attempts, su_q_bank_score, su_corrupt, su_passed from summary, takers WHERE summary.tst_id = %1 "
                       "AND summary.cl_id = %2 AND takers.ta_id = summary.ta_id order by ta_last, ta_first, ta_id1, su_attempts")
            .arg(testId)
            .arg(classId),
        3, 1, 1);
    QString out;
    for (; !rs->Eof(); rs->MoveNext()) {
        for (const QString& f : fields) {
            QString v;
            if (const QString column = takerColumn(f); !column.isEmpty())
                v = text(rs->value(column));
            else if (f == u"Start Date")
                v = text(rs->value(QStringLiteral("su_datestarted")));
            else if (f == u"Raw Score")
                v = text(rs->value(QStringLiteral("su_lastscore")));
            else if (f == u"Percentage Score")
                v = ScorePercent(rs->value(QStringLiteral("su_lastscore")), rs->value(QStringLiteral("su_q_bank_score")));
            out += quoteCSV(v) + u',';
        }
        out += QLatin1String("\r\n");
    }
    rs->Close();
    return platform::db::EncodeExportText(out);
}

QString takerOrderBy(const QStringList& sortItems)
{
    QStringList parts;
    for (const QString& item : sortItems)
        if (const QString column = takerColumn(item); !column.isEmpty())
            parts << QStringLiteral("t.") + column;
    return parts.join(QStringLiteral(", "));
}

QList<int32_t> scoredTakers(CDAC_ADO& db, int32_t testId, int32_t classId, const QString& order)
{
    RecordsetPtr rs = db.RunSQLReturnRS(
        QStringLiteral("select distinct t.ta_id, t.ta_id1, t.ta_id2, t.ta_username, t.ta_first, t.ta_last from summary s, takers t "
                       "WHERE t.ta_usertype = 3 and s.tst_id = %1 AND s.cl_id = %2 AND t.ta_id = s.ta_id order by ")
                .arg(testId)
                .arg(classId)
            + order,
        0, 1, 1);
    QList<int32_t> out;
    for (; !rs->Eof(); rs->MoveNext())
        out << rs->value(0).toInt();
    rs->Close();
    return out;
}

LatestScores latestAttemptScores(CDAC_ADO& db, int32_t testId, int32_t classId, int32_t userId)
{
    LatestScores s;
    RecordsetPtr rs = db.RunSQLReturnRS(QStringLiteral("select su_datestarted, su_lastscore, su_q_bank_score from summary where tst_id = %1 and "
                                                       "cl_id = %2 and ta_id = %3 order by su_attempts desc")
                                            .arg(testId)
                                            .arg(classId)
                                            .arg(userId),
                                        0, 1, 1);
    if (!rs->Eof()) {
        const QVariant score = rs->value(1);
        if (!score.isNull()) {
            s.raw = text(score);
            s.percentage = ScorePercent(score, rs->value(2));
        }
        s.startDate = text(rs->value(0));
    }
    rs->Close();
    return s;
}

QList<int> KeysOf(const QString& value)
{
    QList<int> keys;
    for (QChar c : value)
        keys << (c == u'-' ? 109 : c == u'.' ? 110 : int(c.unicode()));
    return keys;
}

} // namespace ScoresExport
