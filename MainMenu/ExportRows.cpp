#include "MainMenu/ExportRows.h"

#include "common/CDAC_ADO.h"
#include "platform/VB.h"
#include "platform/db/DataFile.h"
#include "platform/db/Recordset.h"
#include "platform/rtf/RtfReader.h"

#include <algorithm>

namespace ExportRows {

namespace {

QList<Field> fixedUserFields()
{
    return {{QStringLiteral("First Name"), QStringLiteral("ta_first")}, {QStringLiteral("Last name"), QStringLiteral("ta_last")},
            {QStringLiteral("Middle Name"), QStringLiteral("ta_mi")},   {QStringLiteral("ID1"), QStringLiteral("ta_id1")},
            {QStringLiteral("ID2"), QStringLiteral("ta_id2")},          {QStringLiteral("Phone"), QStringLiteral("ta_phone")},
            {QStringLiteral("Address"), QStringLiteral("ta_address")},  {QStringLiteral("City"), QStringLiteral("ta_city")},
            {QStringLiteral("State"), QStringLiteral("ta_state")},      {QStringLiteral("Country"), QStringLiteral("ta_country")},
            {QStringLiteral("Zip"), QStringLiteral("ta_zip")},          {QStringLiteral("User ID"), QStringLiteral("ta_username")},
            {QStringLiteral("E-mail"), QStringLiteral("ta_email")},     {QStringLiteral("Gender"), QStringLiteral("ta_gender")},
            {QStringLiteral("User Type"), QStringLiteral("ta_usertype")}};
}

QString selectList(const QList<Field>& chosen)
{
    QStringList parts;
    for (const Field& f : chosen)
        parts << f.expression;
    return parts.join(u',');
}

// A value as the text drivers wrote it; Null stays Null.
QVariant textValue(const QVariant& v) { return v.isNull() ? QVariant() : QVariant(platform::db::ValueText(v)); }

// The question flags, written "True" or "False" whatever form the engine keeps them in.
bool isFlagColumn(const QString& name)
{
    const QString n = name.toLower();
    return n == u"q_spec_ans_score" || n == u"q_random" || n == u"q_partial" || n == u"q_count_omit_inc";
}

QVariant flagValue(const QVariant& v)
{
    bool b = false;
    if (v.isNull() || !vb::TryCBool(v, &b))
        return textValue(v);
    return b ? QStringLiteral("True") : QStringLiteral("False");
}

bool isRichColumn(const QString& name)
{
    const QString n = name.toLower();
    return n == u"q_text" || n == u"q_feedback" || n == u"q_notes" || n.contains(QLatin1String("q_answer"));
}

void report(const Progress& progress, float percent)
{
    if (progress)
        progress(percent);
}

QList<int32_t> ids(CDAC_ADO& db, const QString& sql, const QString& column)
{
    QList<int32_t> out;
    RecordsetPtr rs = db.RunSQLReturnRS(sql, 0, 1, 1);
    const int c = rs->indexOf(column);
    for (; !rs->Eof(); rs->MoveNext())
        out << rs->value(c < 0 ? 0 : c).toInt();
    rs->Close();
    return out;
}

} // namespace

QString KindUsers() { return QStringLiteral("Users"); }
QString KindQuestions() { return QStringLiteral("Questions"); }
QString KindActivity() { return QStringLiteral("Test Activity"); }

QList<Field> UserFields(CDAC_ADO& db)
{
    QList<Field> fields = fixedUserFields();
    QStringList columns;
    for (int i = 1; i <= 10; ++i)
        columns << QStringLiteral("user_custom_%1").arg(i);
    RecordsetPtr rs = db.RunSQLReturnRS(QStringLiteral("select ") + columns.join(u',') + QStringLiteral(" from admin"), 3, 1, 1);
    if (!rs->Eof()) {
        for (int i = 1; i <= 10; ++i) {
            const QVariant caption = rs->value(i - 1);
            if (!caption.isNull() && !caption.toString().isEmpty())
                fields.append({caption.toString(), QStringLiteral("ta_custom%1").arg(i)});
        }
    }
    rs->Close();
    return fields;
}

QList<Field> QuestionFields(CDAC_ADO& db, bool bankSubject, const QString& subjectName)
{
    QList<Field> f{{QStringLiteral("Question Type"), QStringLiteral("q_type")},
                   {QStringLiteral("Points"), QStringLiteral("q_points")},
                   {QStringLiteral("Incorrect Penalty"), QStringLiteral("q_inc_points")},
                   {QStringLiteral("Score Answers Individually"), QStringLiteral("q_spec_ans_score")},
                   {QStringLiteral("Question Text"), QStringLiteral("q_text")}};
    for (int i = 1; i <= 10; ++i)
        f.append({QStringLiteral("Answer %1").arg(i), QStringLiteral("q_answer%1").arg(i)});
    f.append({QStringLiteral("Correct Answer"), QStringLiteral("q_correct")});
    for (int i = 1; i <= 10; ++i)
        f.append({QStringLiteral("Answer %1 Score").arg(i), QStringLiteral("q_ans%1_points").arg(i)});
    f.append({QStringLiteral("Reference Text"), QStringLiteral("q_referencetext")});
    f.append({QStringLiteral("Random"), QStringLiteral("q_random")});
    f.append({QStringLiteral("Partial Credit"), QStringLiteral("q_partial")});
    f.append({QStringLiteral("Subject"), bankSubject ? u'\'' + db.EscapeSQL(subjectName) + u'\'' : QStringLiteral("topic_name")});
    f.append({QStringLiteral("Feedback"), QStringLiteral("q_feedback")});
    f.append({QStringLiteral("Count Omit as Incorrect"), QStringLiteral("q_count_omit_inc")});
    f.append({QStringLiteral("Notes"), QStringLiteral("q_notes")});
    return f;
}

QList<Field> ActivityFields(CDAC_ADO& db, const QString& classSingular)
{
    QList<Field> f{{QStringLiteral("Test Name"), QStringLiteral("tst_name")},
                   {QStringLiteral("Test Description"), QStringLiteral("tst_desc")},
                   {classSingular + QStringLiteral(" Name"), QStringLiteral("cl_code")},
                   {classSingular + QStringLiteral(" Description"), QStringLiteral("cl_desc")},
                   {QStringLiteral("Attempt #"), QStringLiteral("su_attempts")},
                   {QStringLiteral("Possible Score"), QStringLiteral("su_q_bank_score")},
                   {QStringLiteral("Score"), QStringLiteral("su_lastscore")},
                   {QStringLiteral("Percent"), QStringLiteral("0 as su_percent")},
                   {QStringLiteral("Test Center"), QStringLiteral("su_test_center")},
                   {QStringLiteral("Start Date"), QStringLiteral("su_datestarted")},
                   {QStringLiteral("End Date"), QStringLiteral("su_dateended")},
                   {QStringLiteral("Time Used"), QStringLiteral("su_timeused")},
                   {QStringLiteral("Result"), QStringLiteral("su_passed")}};
    f.append(UserFields(db));
    return f;
}

QString FolderOf(const QString& fullPath, const QString& fileName)
{
    QString folder = fullPath.left(fullPath.size() - fileName.size());
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

QString TextFileProposal(const QString& fileName)
{
    if (!fileName.left(std::max<qsizetype>(0, fileName.size() - 4)).contains(u'.'))
        return QString();
    return fileName.left(fileName.indexOf(u'.')) + QStringLiteral(".txt");
}

QVariant ActivityPercent(const QVariant& score, const QVariant& possible)
{
    if (score.isNull() || possible.isNull() || possible.toDouble() == 0)
        return QVariant();
    return vb::Round(score.toDouble() * 100 / possible.toDouble(), 2);
}

QList<QList<QVariant>> UserRecords(CDAC_ADO& db, const QList<Field>& chosen, const Progress& progress)
{
    QList<QList<QVariant>> out;
    RecordsetPtr rs = db.RunSQLReturnRS(QStringLiteral("select ") + selectList(chosen) + QStringLiteral(" from takers WHERE ta_usertype <> 1"), 3, 1, 1);
    const long count = rs->RecordCount();
    for (; !rs->Eof(); rs->MoveNext()) {
        QList<QVariant> rec;
        for (int i = 0; i < chosen.size(); ++i)
            rec << textValue(rs->value(i));
        out << rec;
        report(progress, 25 + 75.0f * float(out.size()) / float(count));
    }
    rs->Close();
    return out;
}

QList<QList<QVariant>> QuestionRecords(CDAC_ADO& db, const QList<Field>& chosen, int32_t testId, int32_t subjectId, const Progress& progress)
{
    const QString select = QStringLiteral("select ") + selectList(chosen);
    RecordsetPtr rs;
    if (testId > 0)
        rs = db.RunSQLReturnRS(select + QStringLiteral(" from vl_questions inner join sections on sections.section_id = vl_questions.section_id "
                                                       "left outer join topics on topics.topic_id = vl_questions.topic_id "
                                                       "WHERE vl_questions.tst_id = %1 order by sections.section_num, vl_questions.q_number")
                                   .arg(testId),
                               3, 1, 1);
    else
        rs = db.RunSQLReturnRS(select + QStringLiteral(" from qb_questions WHERE qb_questions.topic_id = %1 order by q_number").arg(subjectId), 3, 1, 3);
    QList<bool> rich, flag;
    for (const Field& f : chosen) {
        rich << isRichColumn(f.expression);
        flag << isFlagColumn(f.expression);
    }
    QList<QList<QVariant>> out;
    const long count = rs->RecordCount();
    for (; !rs->Eof(); rs->MoveNext()) {
        QList<QVariant> rec;
        for (int i = 0; i < chosen.size(); ++i) {
            const QVariant v = rs->value(i);
            if (rich[i] && !v.isNull() && rtf::looksLikeRtf(v.toString()))
                rec << QVariant(rtf::plainTextOf(v.toString()));
            else if (flag[i])
                rec << flagValue(v);
            else
                rec << textValue(v);
        }
        out << rec;
        report(progress, 25 + 75.0f * float(out.size()) / float(count));
    }
    rs->Close();
    return out;
}

QList<QList<QVariant>> ActivityRecords(CDAC_ADO& db, const QList<Field>& chosen, const QString& classesSql, int32_t classId, int32_t testId,
                                       const Progress& progress)
{
    // The percent needs the score and the possible score, read beside the chosen columns.
    QStringList columns;
    int percent = -1, score = -1, possible = -1, passed = -1;
    for (int i = 0; i < chosen.size(); ++i) {
        const QString e = chosen[i].expression;
        columns << e;
        if (e == u"0 as su_percent")
            percent = i;
        else if (e == u"su_lastscore")
            score = i;
        else if (e == u"su_q_bank_score")
            possible = i;
        else if (e == u"su_passed")
            passed = i;
    }
    if (percent >= 0 && score < 0) {
        score = int(columns.size());
        columns << QStringLiteral("su_lastscore");
    }
    if (percent >= 0 && possible < 0) {
        possible = int(columns.size());
        columns << QStringLiteral("su_q_bank_score");
    }
    const QList<int32_t> classes =
        classId ? QList<int32_t>{classId} : ids(db, classesSql, QStringLiteral("cl_id"));
    QList<QList<QVariant>> out;
    for (int c = 0; c < classes.size(); ++c) {
        QString testsSql = QStringLiteral("select tests.tst_id from tests, tests_classes where tests_classes.tst_id = tests.tst_id and tests_classes.cl_id = %1")
                               .arg(classes[c]);
        if (testId)
            testsSql += QStringLiteral(" and tests.tst_id = %1").arg(testId);
        const QList<int32_t> tests = ids(db, testsSql + QStringLiteral(" order by tests.tst_name"), QStringLiteral("tst_id"));
        const float share = 75.0f / float(classes.size());
        for (int t = 0; t < tests.size(); ++t) {
            RecordsetPtr rs = db.RunSQLReturnRS(
                QStringLiteral("SELECT ") + columns.join(u',')
                    + QStringLiteral(" from takers inner join takers_tests on takers.ta_id = takers_tests.ta_id "
                                     "inner join classes on classes.cl_id = takers_tests.cl_id "
                                     "inner join tests on takers_tests.tst_id = tests.tst_id "
                                     "inner join tests_classes on classes.cl_id = tests_classes.cl_id and tests.tst_id = tests_classes.tst_id "
                                     "left join summary on takers_tests.ta_id = summary.ta_id and takers_tests.cl_id = summary.cl_id "
                                     "and takers_tests.tst_id = summary.tst_id "
                                     "where classes.cl_id = %1 and tests.tst_id = %2 "
                                     "order by ta_last, ta_first, takers.ta_id, summary.su_attempts desc")
                          .arg(classes[c])
                          .arg(tests[t]),
                3, 1, 1);
            for (; !rs->Eof(); rs->MoveNext()) {
                QList<QVariant> rec;
                for (int i = 0; i < chosen.size(); ++i) {
                    const QVariant v = rs->value(i);
                    if (i == percent) {
                        rec << textValue(ActivityPercent(rs->value(score), rs->value(possible)));
                    } else if (i == passed && !v.isNull()) {
                        const QVariant f = flagValue(v);
                        rec << (f == QVariant(QStringLiteral("True")) ? QVariant(QStringLiteral("Passed")) : f == QVariant(QStringLiteral("False")) ? QVariant(QStringLiteral("Failed")) : f);
                    } else {
                        rec << textValue(v);
                    }
                }
                out << rec;
            }
            rs->Close();
            report(progress, 25 + share * float(c) + share * float(t + 1) / float(tests.size()));
        }
        report(progress, 25 + 75.0f * float(c + 1) / float(classes.size()));
    }
    return out;
}

void WriteExport(const QString& path, int fileType, const QList<Field>& chosen, const QList<QList<QVariant>>& records)
{
    QStringList labels;
    for (const Field& f : chosen)
        labels << f.label;
    platform::db::WriteDataFile(path, platform::db::DataFileType(fileType), labels, records, true);
}

} // namespace ExportRows
