#include "MainMenu/EssayGrading.h"

#include "common/CDAC_ADO.h"
#include "common/VLDatabase.h"
#include "common/modVLTests.h"
#include "platform/VB.h"
#include "platform/db/Recordset.h"

#include <QStringList>
#include <cmath>

namespace EssayGrading {

namespace {

bool isWordCharacter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'\'';
}

QString keyCondition(const EssayKey& k)
{
    return QStringLiteral("de_id = %1 AND su_id = %2 AND section_id = %3").arg(k.de_id).arg(k.su_id).arg(k.section_id);
}

QString testAndClass(int32_t testId, int32_t classId)
{
    return QStringLiteral("tests.tst_id = %1 AND vl_questions.tst_id = %1 AND classes.cl_id = %2 AND summary.cl_id = %2").arg(testId).arg(classId);
}

double sumOf(CDAC_ADO& db, const QString& where)
{
    RecordsetPtr rs = db.RunSQLReturnRS(QStringLiteral("select sum(de_score) from detail where ") + where, 3, 1, 1);
    const QVariant v = rs->Eof() ? QVariant() : rs->value(0);
    rs->Close();
    return v.isNull() ? 0.0 : v.toDouble();
}

} // namespace

int wordCount(const QString& text)
{
    int words = 0;
    bool inWord = false;
    for (const QChar c : text) {
        const bool w = isWordCharacter(c);
        if (w && !inWord)
            ++words;
        inWord = w;
    }
    return words;
}

QString wordCountMessage(int words)
{
    if (words == 0)
        return QStringLiteral("There are no words.");
    if (words == 1)
        return QStringLiteral("There is one word.");
    return QStringLiteral("There are ") + QString::number(words) + QStringLiteral(" words.");
}

QString reportCondition(int32_t testId, int32_t classId, const EssayKey& answer)
{
    return testAndClass(testId, classId)
           + QStringLiteral(" AND detail.de_id = %1 AND summary.su_id = %2 and detail.section_id = %3").arg(answer.de_id).arg(answer.su_id).arg(answer.section_id);
}

QString reportCondition(int32_t testId, int32_t classId, const QList<EssayKey>& answers)
{
    // Each answer by its own three keys: separate lists would also match the
    // other combinations of the chosen questions, attempts and sections.
    QStringList each;
    for (const EssayKey& k : answers)
        each << QStringLiteral("(detail.de_id = %1 AND summary.su_id = %2 AND detail.section_id = %3)").arg(k.de_id).arg(k.su_id).arg(k.section_id);
    if (each.isEmpty())
        each << QStringLiteral("1 = 0");
    return testAndClass(testId, classId) + QStringLiteral(" AND (") + each.join(QStringLiteral(" OR ")) + u')';
}

float scorePercent(double score, double points)
{
    if (points == 0)
        return 0.0f;
    return float(std::fabs(score / points));
}

void saveEssay(VLDatabase& vldb, const EssaySave& save)
{
    CDAC_ADO& db = vldb.Database();
    const QString key = keyCondition(save.key);
    CDAC_ADO::TransactionGuard txn(db);
    RecordsetPtr rs = db.RunSQLReturnRS(QStringLiteral("select de_answerrtf, de_notesrtf, de_id, section_id, su_id from detail where ") + key, 1, 3, 1);
    if (!rs->Eof()) {
        rs->Fields(QStringLiteral("de_answerrtf")) = save.answerRtf;
        rs->Fields(QStringLiteral("de_notesrtf")) = save.comments.isEmpty() ? QStringLiteral(" ") : save.comments;
        rs->Update();
    }
    rs->Close();
    if (save.scoreChanged) {
        db.RunSQL(QStringLiteral("UPDATE detail SET de_score = %1, de_percent = %2 WHERE ")
                          .arg(vb::CStr(save.score), vb::CStrSingle(scorePercent(save.score, save.points)))
                      + key,
                  1);
        const double attempt = sumOf(db, QStringLiteral("su_id = %1").arg(save.key.su_id));
        db.RunSQL(QStringLiteral("UPDATE summary SET su_lastscore = %1 WHERE su_id = %2").arg(vb::CStr(attempt)).arg(save.key.su_id), 1);
        const double section = sumOf(db, QStringLiteral("su_id = %1 AND section_id = %2").arg(save.key.su_id).arg(save.key.section_id));
        db.RunSQL(QStringLiteral("UPDATE summary_section SET su_s_lastscore = %1 WHERE su_id = %2 AND section_id = %3")
                      .arg(vb::CStr(section))
                      .arg(save.key.su_id)
                      .arg(save.key.section_id),
                  1);
        modVLTests::RecomputePassFail(vldb, save.key.su_id, save.key.section_id);
    }
    txn.commit();
}

} // namespace EssayGrading

namespace EssayGrading {

bool readEssay(VLDatabase& vldb, const EssayKey& key, QString& answerRtf, QString& comments)
{
    RecordsetPtr rs = vldb.Database().RunSQLReturnRS(QStringLiteral("select de_answerrtf, de_notesrtf from detail where ") + keyCondition(key), 3, 1, 1);
    const bool found = !rs->Eof();
    if (found) {
        const QVariant a = rs->value(0), n = rs->value(1);
        answerRtf = a.isNull() ? QString() : a.toString();
        comments = n.isNull() ? QString() : n.toString();
    }
    rs->Close();
    return found;
}

} // namespace EssayGrading
