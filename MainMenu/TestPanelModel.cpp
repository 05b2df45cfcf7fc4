#include "MainMenu/TestPanelModel.h"

#include "common/CDAC_ADO.h"
#include "common/VLDatabase.h"
#include "common/VLRecordRow.h"
#include "common/VLTaker.h"
#include "common/modErrors.h"
#include "common/modVLTests.h"
#include "common/parseQuestionFilter.h"
#include "platform/Prompt.h"
#include "platform/VB.h"
#include "platform/VLError.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QHash>
#include <QRegularExpression>
#include <cmath>

using namespace VLRecordRow;

namespace TestPanelModel {

namespace {

constexpr int32_t kMain = 1;
constexpr int32_t kMedia = 2;
const QString kEssay = QStringLiteral("Essay");

QString n(int32_t v) { return QString::number(v); }
// A computed value as a literal of a statement.
QString lit(double v) { return QString::number(v, 'g', 17); }

QVariant scalar(CDAC_ADO& db, const QString& sql, int32_t dbtype = kMain)
{
    RecordsetPtr rs = db.RunSQLReturnRS(sql, 0, 1, dbtype);
    const QVariant v = rs->Eof() ? QVariant() : rs->value(0);
    rs->Close();
    return v;
}

bool hasRow(CDAC_ADO& db, const QString& sql)
{
    RecordsetPtr rs = db.RunSQLReturnRS(sql, 0, 1, kMain);
    const bool found = !rs->Eof();
    rs->Close();
    return found;
}

QList<int32_t> ids(CDAC_ADO& db, const QString& sql, int32_t dbtype = kMain)
{
    QList<int32_t> out;
    RecordsetPtr rs = db.RunSQLReturnRS(sql, 0, 1, dbtype);
    for (; !rs->Eof(); rs->MoveNext())
        out << rs->value(0).toInt();
    rs->Close();
    return out;
}

// Round to 2 decimals, shown without trailing zeros.
QString two(double v) { return QString::number(vb::Round(v, 2), 'g', 15); }

} // namespace

void ShowPanelError(const QString& description)
{
    platform::MsgBox(QStringLiteral("An error has occurred. The text of the error is:  \n") + description, vb::vbCritical);
}

// ---- rescoring -------------------------------------------------------------------------------

double AnswerScore(double points, double wrongPoints, bool partial, bool omitCountsWrong, double percent, bool answered)
{
    if (partial)
        return points * percent;
    if (answered)
        return percent >= 1 ? points : wrongPoints;
    return omitCountsWrong ? wrongPoints : 0;
}

bool RescoreSection(CDAC_ADO& db, int32_t T, int32_t S)
{
    const QString t = n(T), s = n(S);
    try {
        struct Rule {
            double points = 0, wrong = 0;
            bool partial = false, omit = false;
        };
        QHash<int32_t, Rule> rules;
        RecordsetPtr rs = db.RunSQLReturnRS(QStringLiteral("SELECT q_number, q_points, q_inc_points, q_partial, q_count_omit_inc FROM vl_questions "
                                                           "WHERE q_type <> '") + kEssay + QStringLiteral("' AND tst_id = ") + t
                                                + QStringLiteral(" AND section_id = ") + s,
                                            0, 1, kMain);
        for (; !rs->Eof(); rs->MoveNext())
            rules.insert(number(*rs, "q_number"),
                         {real(*rs, "q_points"), real(*rs, "q_inc_points"), flag(*rs, "q_partial"), flag(*rs, "q_count_omit_inc")});
        rs->Close();

        const QList<int32_t> attempts = ids(db, QStringLiteral("SELECT su_id FROM summary_section WHERE section_id = ") + s);
        platform::db::Connection& conn = *db.GetConnection(kMain);
        for (int32_t su : attempts) {
            RecordsetPtr d = db.RunSQLReturnRS(QStringLiteral("SELECT su_id, section_id, de_id, de_score, de_percent, de_answerrtf FROM detail WHERE su_id = ")
                                                   + n(su) + QStringLiteral(" and section_id = ") + s,
                                               3, 1, kMain);
            QList<QPair<int32_t, double>> scores;
            for (; !d->Eof(); d->MoveNext()) {
                const int32_t q = number(*d, "de_id");
                const auto r = rules.constFind(q);
                if (r == rules.cend())
                    continue;
                scores.append({q, AnswerScore(r->points, r->wrong, r->partial, r->omit, real(*d, "de_percent"), !text(*d, "de_answerrtf").isEmpty())});
            }
            d->Close();
            // One row per question, attempt and section (the table's unique key).
            for (const auto& [q, score] : scores) {
                try {
                    conn.RunIsolated([&] {
                        db.RunSQL(QStringLiteral("UPDATE detail SET de_score = ") + lit(score) + QStringLiteral(" WHERE su_id = ") + n(su)
                                      + QStringLiteral(" and section_id = ") + s + QStringLiteral(" and de_id = ") + n(q),
                                  kMain);
                    });
                } catch (const vb::VLError&) {
                    // a row that cannot be stored is left as it was
                }
            }
        }

        for (int32_t su : attempts) {
            const QVariant sum = scalar(db, QStringLiteral("SELECT sum(de_score) AS de_total from ") + QStringLiteral("summary_section, detail, vl_questions where ")
                                                + QStringLiteral("summary_section.su_id = detail.su_id and ")
                                                + QStringLiteral("summary_section.section_id = detail.section_id and ")
                                                + QStringLiteral("detail.de_id = vl_questions.q_number and ")
                                                + QStringLiteral("detail.section_id = vl_questions.section_id and ")
                                                + QStringLiteral("summary_section.su_id = ") + n(su) + QStringLiteral(" and summary_section.section_id = ") + s
                                                + QStringLiteral(" and q_type <> '") + kEssay + QStringLiteral("'"));
            if (sum.isNull())
                continue;
            const QString where = QStringLiteral(" WHERE su_id = ") + n(su) + QStringLiteral(" and section_id = ") + s;
            db.RunSQL(QStringLiteral("UPDATE summary_section SET su_s_lastscore = su_s_lastscore - su_s_objective_score") + where, kMain);
            db.RunSQL(QStringLiteral("UPDATE summary_section SET su_s_objective_score = ") + lit(sum.toDouble()) + where, kMain);
            db.RunSQL(QStringLiteral("UPDATE summary_section SET su_s_lastscore = su_s_lastscore + su_s_objective_score") + where, kMain);
        }

        const QString possible = QStringLiteral("SELECT sum(q_points) FROM vl_questions WHERE tst_id = ") + t + QStringLiteral(" and section_id = ") + s;
        rs = db.RunSQLReturnRS(QStringLiteral("SELECT su_s_q_bank, su_id FROM summary_section WHERE section_id = ") + s, 0, 1, kMain);
        QList<QPair<int32_t, QuestionFilter>> filters;
        for (; !rs->Eof(); rs->MoveNext())
        {
            // The order the questions were drawn in does not change what they are worth.
            QVariant stored = rs->value(QStringLiteral("su_s_q_bank"));
            if (!stored.isNull())
                stored = stored.toString().toLower().remove(QStringLiteral("order by q_number"));
            filters.append({number(*rs, "su_id"), parseQuestionFilter(stored)});
        }
        rs->Close();
        for (const auto& [su, filter] : filters) {
            // A stored filter that cannot be read keeps the possible score it has.
            if (filter.kind == QuestionFilter::Invalid)
                continue;
            const QVariant sum = scalar(db, possible + filter.sql());
            if (!sum.isNull())
                db.RunSQL(QStringLiteral("UPDATE summary_section SET su_s_q_bank_score  = ") + lit(sum.toDouble()) + QStringLiteral("  WHERE su_id = ") + n(su)
                              + QStringLiteral(" and section_id = ") + s,
                          kMain);
        }

        const QVariant total = scalar(db, possible);
        if (!total.isNull())
            db.RunSQL(QStringLiteral("UPDATE sections SET section_total = ") + lit(total.toDouble()) + QStringLiteral(" WHERE tst_id = ") + t
                          + QStringLiteral(" and section_id = ") + s,
                      kMain);
        return true;
    } catch (const vb::VLError& e) {
        ShowPanelError(e.Description());
        return false;
    }
}

bool Rescore(VLDatabase& vldb, int32_t T, const QString& name, const std::function<void()>& log)
{
    CDAC_ADO& db = vldb.Database();
    const QString t = n(T);
    if (!hasRow(db, QStringLiteral("SELECT 1 FROM summary WHERE tst_id = ") + t)) {
        platform::MsgBox(QStringLiteral("There are no scores."), vb::vbInformation);
        return false;
    }
    if (platform::MsgBox(QStringLiteral("This action will change all scores associated with the test \n\n\t") + name
                             + QStringLiteral("\n\nto reflect any changes to question scores.\n\nAre you sure you want to proceed?"),
                         vb::vbExclamation | vb::vbYesNo)
        != vb::vbYes)
        return false;
    const bool essays = hasRow(db, QStringLiteral("SELECT 1 FROM vl_questions WHERE q_type = '") + kEssay + QStringLiteral("' AND tst_id = ") + t);

    platform::Hourglass busy;
    CDAC_ADO::TransactionGuard txn(db, kMain);
    try {
        for (int32_t section : ids(db, QStringLiteral("select section_id from sections where tst_id = ") + t))
            if (!RescoreSection(db, T, section))
                return false;   // the guard rolls everything back

        RecordsetPtr rs = db.RunSQLReturnRS(
            QStringLiteral("SELECT sum(su_s_lastscore) as tot_score, sum(su_s_objective_score) as objective_score, sum(su_s_q_bank_score) as possible_score, "
                           "summary.su_id from summary, summary_section where summary.su_id = summary_section.su_id and summary.tst_id = ")
                + t + QStringLiteral(" group by summary.su_id"),
            0, 1, kMain);
        struct Sum {
            int32_t su;
            double score, objective, possible;
        };
        QList<Sum> sums;
        for (; !rs->Eof(); rs->MoveNext())
            sums.append({number(*rs, "su_id"), real(*rs, "tot_score"), real(*rs, "objective_score"), real(*rs, "possible_score")});
        rs->Close();
        for (const Sum& x : sums)
            db.RunSQL(QStringLiteral("update summary set su_q_bank_score = ") + lit(x.possible) + QStringLiteral(", su_lastscore = ") + lit(x.score)
                          + QStringLiteral(", su_objective_score = ") + lit(x.objective) + QStringLiteral(" where su_id = ") + n(x.su),
                      kMain);

        // A test without sections keeps the total it has.
        const QVariant total = scalar(db, QStringLiteral("select sum(section_total) as tst_total from sections where tst_id = ") + t);
        if (!total.isNull())
            db.RunSQL(QStringLiteral("update tests set tst_total = ") + lit(total.toDouble()) + QStringLiteral(" where tst_id = ") + t, kMain);

        rs = db.RunSQLReturnRS(QStringLiteral("SELECT distinct summary_section.su_id, summary_section.section_id from summary_section, summary where "
                                              "summary_section.su_id = summary.su_id and summary.tst_id = ")
                                   + t,
                               0, 1, kMain);
        QList<QPair<int32_t, int32_t>> pairs;
        for (; !rs->Eof(); rs->MoveNext())
            pairs.append({number(*rs, "su_id"), number(*rs, "section_id")});
        rs->Close();
        for (const auto& [su, section] : pairs)
            modVLTests::RecomputePassFail(vldb, su, section);
        txn.commit();
    } catch (const vb::VLError& e) {
        txn.rollback();
        modErrors::ShowAppError(e);
        return false;
    }
    if (essays)
        platform::MsgBox(QStringLiteral("You will have to manually review the scores to Essay questions."), vb::vbExclamation);
    if (log)
        log();
    return true;
}

// ---- removing a test from a class ----------------------------------------------------------

bool IsShared(CDAC_ADO& db, int32_t T)
{
    return scalar(db, QStringLiteral("select count(*) as tot from tests_classes where tst_id = ") + n(T)).toInt() > 1;
}

namespace {

bool askScores(const QString& K)
{
    return platform::MsgBox(QStringLiteral("This operation will permanently remove ANY and ALL scores associated with the ") + K
                                + QStringLiteral(". \nDo you still want to remove the ") + K + QStringLiteral("?"),
                            vb::vbExclamation | vb::vbYesNo | vb::vbDefaultButton2)
           == vb::vbYes;
}

// The attempts' answers, sections and rows.
void deleteAttempts(CDAC_ADO& db, const QString& where)
{
    for (int32_t su : ids(db, QStringLiteral("SELECT su_id FROM summary WHERE ") + where)) {
        db.RunSQL(QStringLiteral("DELETE FROM detail WHERE detail.su_id = ") + n(su), kMain);
        db.RunSQL(QStringLiteral("DELETE FROM summary_section WHERE su_id = ") + n(su), kMain);
    }
    db.RunSQL(QStringLiteral("delete from summary where ") + where, kMain);
}

} // namespace

bool DeleteTestForGood(CDAC_ADO& db, int32_t T)
{
    const QString t = n(T);
    try {
        CDAC_ADO::TransactionGuard main(db, kMain);
        CDAC_ADO::TransactionGuard media(db, kMedia);
        deleteAttempts(db, QStringLiteral("tst_id = ") + t);
        db.RunSQL(QStringLiteral("delete FROM tests_classes WHERE tst_id = ") + t, kMain);
        db.RunSQL(QStringLiteral("delete FROM takers_tests WHERE tst_id = ") + t, kMain);
        for (const char* column : {"pic_id", "fb_media_id"}) {
            const QString c = QString::fromLatin1(column);
            RecordsetPtr rs = db.RunSQLReturnRS(QStringLiteral("SELECT count(") + c + QStringLiteral(") as cnt, ") + c + QStringLiteral(" FROM vl_questions WHERE ")
                                                    + c + QStringLiteral(" > 0 AND tst_id = ") + t + QStringLiteral(" group by ") + c,
                                                0, 1, kMain);
            QList<QPair<int32_t, int32_t>> uses;
            for (; !rs->Eof(); rs->MoveNext())
                uses.append({rs->value(0).toInt(), rs->value(1).toInt()});
            rs->Close();
            for (const auto& [count, media_id] : uses)
                db.RunSQL(QStringLiteral("update media set media_hitcount = media_hitcount - ") + n(count) + QStringLiteral(" where media_id = ") + n(media_id),
                          kMedia);
        }
        db.RunSQL(QStringLiteral("DELETE FROM vl_questions WHERE tst_id = ") + t, kMain);
        for (int32_t section : ids(db, QStringLiteral("SELECT section_id from sections where tst_id = ") + t)) {
            db.RunSQL(QStringLiteral("delete from sections where section_id = ") + n(section), kMain);
            db.RunSQL(QStringLiteral("delete from message where owner_id = ") + n(section) + QStringLiteral(" and msg_owner_type = 2"), kMain);
        }
        db.RunSQL(QStringLiteral("DELETE FROM tests WHERE tst_id = ") + t, kMain);
        db.RunSQL(QStringLiteral("delete from message where owner_id = ") + t + QStringLiteral(" and msg_owner_type = 1"), kMain);
        // Nothing may be left pointing at the test.
        db.RunSQL(QStringLiteral("delete from locks where lk_tst_id = ") + t, kMain);
        db.RunSQL(QStringLiteral("delete from direct_test_link where tst_id = ") + t, kMain);
        main.commit();
        media.commit();
        return true;
    } catch (const vb::VLError& e) {
        ShowPanelError(e.Description());
        return false;
    }
}

Removal RemoveFromClass(VLDatabase& vldb, int32_t T, int32_t C, int32_t archiveId, const QString& K, const QString& testName, VLTaker& user)
{
    CDAC_ADO& db = vldb.Database();
    if (platform::MsgBox(QStringLiteral("Are you sure you want to delete ") + K + u' ' + testName + u'?', vb::vbQuestion | vb::vbYesNo | vb::vbDefaultButton2)
        != vb::vbYes)
        return Removal::Declined;
    const QString t = n(T), c = n(C);
    try {
        const bool shared = IsShared(db, T);
        if (shared) {
            if (scalar(db, QStringLiteral("SELECT COUNT(su_id) FROM summary WHERE tst_id = ") + t + QStringLiteral(" and cl_id = ") + c).toInt() > 0
                && !askScores(K))
                return Removal::Declined;
        } else if (C == archiveId) {
            if (scalar(db, QStringLiteral("SELECT COUNT(su_id) FROM summary WHERE tst_id = ") + t).toInt() > 0 && !askScores(K))
                return Removal::Declined;
            user.RemoveMRUTest(T, archiveId);
            return DeleteTestForGood(db, T) ? Removal::Deleted : Removal::Failed;
        } else if (hasRow(db, QStringLiteral("Select 1 FROM tests where tst_prereqtest = ") + t + QStringLiteral(" and tst_prereqtestclass = ") + c)) {
            if (platform::MsgBox(QStringLiteral("This ") + K + QStringLiteral(" is a prerequisite for another ") + K
                                     + QStringLiteral(".  By continuing, any references to this ") + K + QStringLiteral(" will be cleared.\nDo you still want to remove this ")
                                     + K + u'?',
                                 vb::vbExclamation | vb::vbYesNo | vb::vbDefaultButton2)
                != vb::vbYes)
                return Removal::Declined;
            db.RunSQL(QStringLiteral("Update tests set tst_prereqtest = 0, tst_prereqtestclass = 0 where tst_prereqtest = ") + t
                          + QStringLiteral(" and tst_prereqtestclass = ") + c,
                      kMain);
        }
        user.RemoveMRUTest(T, C);

        CDAC_ADO::TransactionGuard txn(db, kMain);
        const bool left = IsShared(db, T);
        if (left) {
            db.RunSQL(QStringLiteral("DELETE FROM tests_classes WHERE cl_id = ") + c + QStringLiteral(" AND tst_id = ") + t, kMain);
            db.RunSQL(QStringLiteral("delete from takers_tests where cl_id = ") + c + QStringLiteral(" and tst_id = ") + t, kMain);
            deleteAttempts(db, QStringLiteral("tst_id = ") + t + QStringLiteral(" and cl_id = ") + c);
        } else {
            const QString a = n(archiveId);
            db.RunSQL(QStringLiteral("UPDATE tests_classes SET cl_id = ") + a + QStringLiteral(" WHERE cl_id = ") + c + QStringLiteral(" AND tst_id = ") + t, kMain);
            db.RunSQL(QStringLiteral("update takers_tests set cl_id = ") + a + QStringLiteral(" where cl_id = ") + c + QStringLiteral(" And tst_id = ") + t, kMain);
            db.RunSQL(QStringLiteral("update summary set cl_id = ") + a + QStringLiteral(" where cl_id = ") + c + QStringLiteral(" and tst_id = ") + t, kMain);
        }
        txn.commit();
        return left ? Removal::LeftClass : Removal::MovedToArchive;
    } catch (const vb::VLError& e) {
        ShowPanelError(e.Description());
        return Removal::Failed;
    }
}

// ---- enrolment ---------------------------------------------------------------------------------

QString ScheduleInterval(const QString& type)
{
    if (type == u"m" || type == u"h")
        return type;
    return QStringLiteral("d");
}

QString ScheduleUnitWord(const QString& type)
{
    if (type == u"m")
        return QStringLiteral("months");
    if (type == u"h")
        return QStringLiteral("hours");
    return QStringLiteral("days");
}

QDateTime AddSpan(const QDateTime& moment, int32_t count, const QString& type)
{
    return vb::DateAdd(ScheduleInterval(type), count, moment);
}

QString DateText(const QVariant& v)
{
    if (v.isNull())
        return QString();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return v.toString();
}

void Enroll(CDAC_ADO& db, int32_t C, int32_t T, const QList<int32_t>& takers, const QDateTime& eligible)
{
    for (int32_t ta : takers) {
        RecordsetPtr rs = db.RunSQLReturnRS(QStringLiteral("select * from takers_tests where cl_id = ") + n(C) + QStringLiteral(" and ta_id = ") + n(ta)
                                                + QStringLiteral(" and tst_id = ") + n(T),
                                            1, 2, kMain);
        if (rs->Eof()) {
            rs->AddNew();
            rs->Fields(QStringLiteral("cl_id")) = C;
            rs->Fields(QStringLiteral("ta_id")) = ta;
            rs->Fields(QStringLiteral("tst_id")) = T;
            rs->Fields(QStringLiteral("enrolled")) = eligible;
            rs->Update();
        }
        rs->Close();
    }
}

void Unenroll(CDAC_ADO& db, int32_t C, int32_t T, const QList<int32_t>& takers)
{
    for (int32_t ta : takers)
        db.RunSQL(QStringLiteral("delete from takers_tests where cl_id = ") + n(C) + QStringLiteral(" and ta_id = ") + n(ta) + QStringLiteral(" and tst_id = ") + n(T),
                  kMain);
}

QList<TakerRow> ClassTakers(CDAC_ADO& db, int32_t C)
{
    QList<TakerRow> out;
    RecordsetPtr rs = db.RunSQLReturnRS(QStringLiteral("select t.ta_id, t.ta_first, t.ta_last, t.ta_username from ") + QStringLiteral("takers_classes tc, takers t where tc.ta_id = t.ta_id and ")
                                            + QStringLiteral("tc.cl_id = ") + n(C) + QStringLiteral(" order by t.ta_last, t.ta_first"),
                                        0, 1, kMain);
    for (; !rs->Eof(); rs->MoveNext())
        out.append({number(*rs, "ta_id"), text(*rs, "ta_last"), text(*rs, "ta_first"), text(*rs, "ta_username"), {}, {}});
    rs->Close();
    return out;
}

QList<TakerRow> TestTakers(CDAC_ADO& db, int32_t C, int32_t T, bool hasDeadline, int32_t deadlineDays, const QString& deadlineType)
{
    QList<TakerRow> out;
    RecordsetPtr rs = db.RunSQLReturnRS(QStringLiteral("select ta.ta_id, ta.ta_first, ta.ta_last, ta.ta_username, tt.enrolled from ")
                                            + QStringLiteral("takers_tests tt, takers ta where ta.ta_id = tt.ta_id and tt.cl_id = ") + n(C)
                                            + QStringLiteral(" and tt.tst_id = ") + n(T) + QStringLiteral(" order by ta_last, ta_first"),
                                        0, 1, kMain);
    for (; !rs->Eof(); rs->MoveNext()) {
        TakerRow r{number(*rs, "ta_id"), text(*rs, "ta_last"), text(*rs, "ta_first"), text(*rs, "ta_username"), {}, {}};
        const QVariant enrolled = rs->value(QStringLiteral("enrolled"));
        r.enrolled = DateText(enrolled);
        if (hasDeadline && !r.enrolled.isEmpty() && enrolled.toDateTime().isValid())
            r.deadline = DateText(AddSpan(enrolled.toDateTime(), deadlineDays, deadlineType));
        out << r;
    }
    rs->Close();
    return out;
}

// ---- scores --------------------------------------------------------------------------------------

QString SortKey(double v)
{
    const double r = vb::Round(std::fabs(v), 2);
    QString s = QString::number(r, 'f', 2);
    const int point = int(s.indexOf(u'.'));
    s = QString(qMax(0, 11 - point), u'0') + s;
    return v < 0 && r != 0 ? u'-' + s : s;
}

QList<QStringList> ScoreRows(CDAC_ADO& db, int32_t T, int32_t C, bool testMode)
{
    QList<QStringList> out;
    const QString t = n(T), c = n(C);
    if (testMode) {
        RecordsetPtr rs = db.RunSQLReturnRS(QStringLiteral("select takers.ta_id, ta_last, ta_username, ta_first, su_lastscore, su_objective_score, su_datestarted, "
                                                           "su_id, su_attempts, su_q_bank_score, su_corrupt, su_passed from summary, takers WHERE summary.tst_id = ")
                                                + t + QStringLiteral(" AND summary.cl_id = ") + c + QStringLiteral(" AND takers.ta_id = summary.ta_id"),
                                            3, 1, kMain);
        const QDateTime epoch(QDate(1970, 1, 1), QTime(0, 0));
        for (; !rs->Eof(); rs->MoveNext()) {
            QStringList row(kScoreColumns);
            const QVariant corrupt = rs->value(QStringLiteral("su_corrupt"));
            const QString last = rs->value(QStringLiteral("ta_last")).isNull() ? text(*rs, "ta_username") : text(*rs, "ta_last");
            row[0] = (!corrupt.isNull() && corrupt.toInt() != 0 ? QStringLiteral("(corrupt) ") : QString()) + last;
            row[1] = text(*rs, "ta_first");
            const QVariant started = rs->value(QStringLiteral("su_datestarted"));
            row[2] = DateText(started);
            const double score = real(*rs, "su_lastscore"), objective = real(*rs, "su_objective_score"), possible = real(*rs, "su_q_bank_score");
            row[3] = two(objective);
            row[4] = two(score - objective);
            row[5] = two(score) + u'/' + two(possible);
            row[6] = text(*rs, "su_attempts");
            row[7] = n(number(*rs, "su_id"));
            const QDateTime d = started.toDateTime();
            row[8] = d.isValid() ? SortKey(double(d.secsTo(epoch))) : SortKey(0);
            row[9] = SortKey(vb::Round(objective, 2));
            row[10] = SortKey(vb::Round(score - objective, 2));
            row[11] = possible == 0 ? SortKey(0) : SortKey(score / possible);
            row[12] = n(number(*rs, "ta_id"));
            row[13] = flag(*rs, "su_passed") ? QStringLiteral("Pass") : QStringLiteral("Fail");
            out << row;
        }
        rs->Close();
        return out;
    }
    const QString common = QStringLiteral(" from summary, takers, tests WHERE summary.tst_id = ") + t + QStringLiteral(" AND summary.cl_id = ") + c
                           + QStringLiteral(" AND takers.ta_id = summary.ta_id AND ");
    const QString reads[] = {
        QStringLiteral("select distinct ta_last, ta_first, su_lastscore, su_datestarted, su_dateended, su_id, su_attempts, tst_name") + common
            + QStringLiteral("tests.tst_id = summary.su_survey"),
        QStringLiteral("select distinct ta_last, ta_first, su_lastscore, su_datestarted, su_id, su_attempts, tst_name") + common
            + QStringLiteral("tests.tst_id = summary.tst_id AND summary.su_survey = 0"),
    };
    for (const QString& sql : reads) {
        RecordsetPtr rs = db.RunSQLReturnRS(sql, 3, 1, kMain);
        for (; !rs->Eof(); rs->MoveNext()) {
            QStringList row(kScoreColumns);
            row[0] = text(*rs, "ta_last");
            row[1] = text(*rs, "ta_first");
            row[2] = DateText(rs->value(QStringLiteral("su_datestarted")));
            row[3] = text(*rs, "tst_name");
            row[4] = QStringLiteral("...");
            row[6] = text(*rs, "su_attempts");
            row[7] = n(number(*rs, "su_id"));
            out << row;
        }
        rs->Close();
    }
    return out;
}

int DeleteAttempts(VLDatabase& vldb, const QList<int32_t>& attemptIds, const std::function<void(int)>& deleted)
{
    CDAC_ADO& db = vldb.Database();
    int done = 0;
    for (int i = 0; i < attemptIds.size(); ++i) {
        const QString su = n(attemptIds.at(i));
        try {
            CDAC_ADO::TransactionGuard txn(db, kMain);
            db.RunSQL(QStringLiteral("Delete from detail WHERE su_id = ") + su, kMain);
            db.RunSQL(QStringLiteral("Delete from summary WHERE su_id = ") + su, kMain);
            db.RunSQL(QStringLiteral("Delete from summary_section WHERE su_id = ") + su, kMain);
            txn.commit();
        } catch (const vb::VLError& e) {
            modErrors::ShowAppError(e);
            return done;
        }
        ++done;
        if (deleted)
            deleted(i);
    }
    return done;
}

// ---- essays --------------------------------------------------------------------------------------

QList<EssayRow> EssayRows(CDAC_ADO& db, int32_t T, int32_t C)
{
    QList<EssayRow> out;
    RecordsetPtr rs = db.RunSQLReturnRS(
        QStringLiteral("SELECT takers.ta_last, takers.ta_first, detail.de_id, detail.su_id, summary.ta_id, summary.su_datestarted, vl_questions.q_number, "
                       "vl_questions.q_text, detail.de_answerrtf, detail.de_score, vl_questions.q_points, vl_questions.q_type, sections.section_name, "
                       "sections.section_id ")
            + QStringLiteral("from takers, summary, summary_section, detail, vl_questions, sections where ")
            + QStringLiteral("summary.su_id = summary_section.su_id and detail.su_id = summary_section.su_id and detail.section_id = summary_section.section_id "
                             "and summary.tst_id = vl_questions.tst_id and vl_questions.section_id = summary_section.section_id and summary.ta_id = takers.ta_id "
                             "and detail.de_id = vl_questions.q_number and ")
            + QStringLiteral("sections.section_id = summary_section.section_id and vl_questions.q_type = 'Essay' and summary.tst_id = ") + n(T)
            + QStringLiteral(" and summary.cl_id = ") + n(C) + QStringLiteral(" order by sections.section_num, detail.de_id"),
        3, 1, kMain);
    for (; !rs->Eof(); rs->MoveNext()) {
        EssayRow r;
        r.taker = text(*rs, "ta_last") + u',' + text(*rs, "ta_first");
        r.section = text(*rs, "section_name");
        r.questionText = text(*rs, "q_text");
        r.score = text(*rs, "de_score");
        r.points = text(*rs, "q_points");
        r.answerRtf = text(*rs, "de_answerrtf");
        r.de_id = number(*rs, "de_id");
        r.su_id = number(*rs, "su_id");
        r.section_id = number(*rs, "section_id");
        r.started = DateText(rs->value(QStringLiteral("su_datestarted")));
        out << r;
    }
    rs->Close();
    return out;
}

// ---- the scan add-on -----------------------------------------------------------------------------

bool IsScanAnswer(const QString& answer)
{
    static const QRegularExpression form(QStringLiteral("^[0-9]+(,[0-9]+)*$"));
    return answer.isEmpty() || form.match(answer).hasMatch();
}

} // namespace TestPanelModel
