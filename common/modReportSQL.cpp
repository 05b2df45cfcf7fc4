/*
 * Puts together the select statements of the reports and returns them as text for the caller to
 * run. The usual path is a column list, joins nested by nest(), both merged by select(), then the
 * where, the caller's cond and a fixed order by. cond is pasted in unchanged, so it names tables
 * as the from does, brings its own quoting and puts parentheses round an "or". In GetStateCodeSQL,
 * GetTestActivitySQL and GetUserActivitySQL cond continues a where and is empty or begins with
 * "and"; the other builders need a condition there, without a leading "and".
 */
#include "common/modReportSQL.h"
#include "common/CDAC_ADO.h"

#include <QStringList>

namespace modReportSQL {

namespace {

// "((a join b on ..) join c on ..) join d on ..": each pair in parentheses from the innermost out.
QString nest(const QString& base, const QStringList& joins)
{
    // All opening parentheses come first, one fewer than there are joins, and the loop closes one
    // after each join but the last. Base a with joins j1, j2 and j3 gives "((a j1) j2) j3"; one
    // join gives "a j1", and no join gives the base alone, since qMax stops the count from going
    // to -1.
    QString s = QString(qMax(0, int(joins.size()) - 1), u'(') + base;
    for (int i = 0; i < joins.size(); ++i) {
        s += u' ' + joins[i];
        if (i + 1 < joins.size())
            s += u')';
    }
    return s;
}

// The trailing space lets the callers go straight on with "where" or another clause. from is taken
// as it stands, so a join written by hand fits as well as one from nest().
QString select(const QStringList& columns, const QString& from)
{
    return QStringLiteral("select ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" from ") + from + u' ';
}

// The takers table comes in a second time under the name proctors, because the person who took the
// test and the proctor are rows of the same table. Being an outer join, it keeps attempts without
// a proctor, with null proctor columns. It refers to summary, so it must stand after summary in
// the join list.
const QString kProctorJoin = QStringLiteral("left outer join takers proctors on proctors.ta_id = summary.su_proctor_id");
// The pr_ names keep these columns apart from ta_first, ta_last and ta_mi of the test taker in the
// same row. A query that selects them must also have kProctorJoin in its from, or the alias
// proctors is unknown.
const QStringList kProctorCols = {QStringLiteral("proctors.ta_first as pr_first"), QStringLiteral("proctors.ta_last as pr_last"),
                                  QStringLiteral("proctors.ta_mi as pr_mi")};
// summary_section and detail are both joined by su_id alone, so an attempt with 3 sections and 20
// answers first pairs into 60 rows. The first condition keeps the 20 where the section of the
// answer is the section of the row; the second ties the question to that section too, so a
// q_number that occurs in several sections is not counted for the wrong one. The text ends in "and
// ", so a condition must follow.
const QString kSectionDetailLead = QStringLiteral("where summary_section.section_id = detail.section_id and "
                                                  "vl_questions.section_id = summary_section.section_id and ");

// Builders 2, 6 and 7 share one FROM.
QString enrolmentFrom()
{
    // The entries in takers_tests carry the rows: a taker entered for a test in a class appears
    // even without an attempt. The left join has to match taker, class and test together; with one
    // left out, an attempt at another test or in another class would show under this entry. Three
    // attempts give three rows, none gives one row whose summary columns are null.
    return QStringLiteral("(classes inner join (takers inner join (tests inner join takers_tests on tests.tst_id = takers_tests.tst_id) "
                          "on takers.ta_id = takers_tests.ta_id) on classes.cl_id = takers_tests.cl_id) "
                          "left join summary on takers_tests.ta_id = summary.ta_id and takers_tests.cl_id = summary.cl_id "
                          "and takers_tests.tst_id = summary.tst_id");
}

QStringList activityColumns()
{
    // These columns fit enrolmentFrom() only. The summary columns are null for an entry without an
    // attempt, so a reader must be ready for null scores and dates. "enrolled" has no table name
    // in front and works only as long as one of the joined tables alone has such a column.
    return {QStringLiteral("summary.tst_id"), QStringLiteral("summary.su_lastscore"), QStringLiteral("summary.su_q_bank_score"),
            QStringLiteral("summary.su_datestarted"), QStringLiteral("summary.su_corrupt"), QStringLiteral("takers.ta_last"),
            QStringLiteral("takers.ta_first"), QStringLiteral("takers.ta_mi"), QStringLiteral("classes.cl_code"),
            QStringLiteral("classes.cl_desc"), QStringLiteral("classes.cl_session"), QStringLiteral("tests.tst_name"),
            QStringLiteral("tests.tst_desc"), QStringLiteral("tests.tst_total"), QStringLiteral("tests.tst_bank"),
            QStringLiteral("enrolled")};
}

QString enrolmentOfClassAndTest(const QStringList& columns, const QString& cond, int32_t classId, int32_t testId, bool includeUnattempted)
{
    // arg() is applied to the fixed text before cond is added, so a % in cond, as in a like
    // pattern, is not taken for a place marker. Class 5 and test 9 give "where classes.cl_id = 5
    // and tests.tst_id = 9 and takers.ta_usertype = 3"; cond follows the 3 directly and must
    // therefore bring its own leading space with the "and".
    QString s = select(columns, enrolmentFrom())
                + QStringLiteral("where classes.cl_id = %1 and tests.tst_id = %2 and takers.ta_usertype = 3").arg(classId).arg(testId) + cond;
    // An entry without an attempt found no partner in the left join, so its summary.tst_id is
    // null; this test drops such rows and leaves those with an attempt.
    if (!includeUnattempted)
        s += QStringLiteral(" and  summary.tst_id is not null ");
    // ta_id keeps two takers of the same name apart, so the attempts of one person stay together;
    // within them the highest attempt number comes first.
    return s + QStringLiteral(" order by ta_last, ta_first, takers.ta_id, summary.su_attempts desc");
}

QStringList detailColumns(bool withLastScore)
{
    // The tables behind these columns are those joined in detailScores, so a column from another
    // table needs its join there as well. The score columns come at three levels: su_s_ for the
    // section, su_ for the attempt and de_ for the single answer, the first two repeated on each
    // answer row.
    QStringList c = {QStringLiteral("sections.section_name"), QStringLiteral("summary_section.section_order"),
                     QStringLiteral("summary_section.su_s_q_bank_score"), QStringLiteral("summary_section.su_s_lastscore"),
                     QStringLiteral("summary.su_id"), QStringLiteral("summary.su_attempts"), QStringLiteral("summary.su_q_bank_score"),
                     QStringLiteral("summary.su_datestarted"), QStringLiteral("summary.su_dateended"), QStringLiteral("summary.su_timeused"),
                     QStringLiteral("summary.su_corrupt"), QStringLiteral("classes.cl_code"), QStringLiteral("classes.cl_desc"),
                     QStringLiteral("classes.cl_session"), QStringLiteral("tests.tst_name"), QStringLiteral("tests.tst_desc"),
                     QStringLiteral("tests.tst_bank"), QStringLiteral("takers.ta_last"), QStringLiteral("takers.ta_first"),
                     QStringLiteral("takers.ta_mi"), QStringLiteral("detail.de_id"), QStringLiteral("detail.de_score"),
                     QStringLiteral("detail.de_question_order"), QStringLiteral("vl_questions.q_text"), QStringLiteral("vl_questions.q_points"),
                     QStringLiteral("vl_questions.topic_id"), QStringLiteral("topics.topic_name"), QStringLiteral("tests.tst_id")};
    // The extra column goes right after classes.cl_session and before tests.tst_name. The position
    // is found by the text of the entry: were that entry respelled, indexOf would give -1 and the
    // column would land at the front of the list.
    if (withLastScore)
        c.insert(c.indexOf(QStringLiteral("classes.cl_session")) + 1, QStringLiteral("summary.su_lastscore"));
    return c;
}

QString detailScores(const QString& cond, bool withLastScore)
{
    // The order of the joins matters, since an "on" can use only tables already joined: sections
    // needs summary_section, vl_questions needs detail, and topics needs vl_questions. The inner
    // joins drop an answer whose question or section is gone; the outer join to topics keeps
    // questions without a topic, with a null topic_name.
    const QString from = nest(QStringLiteral("summary"),
                              {QStringLiteral("inner join tests on summary.tst_id = tests.tst_id"),
                               QStringLiteral("inner join summary_section on summary.su_id = summary_section.su_id"),
                               QStringLiteral("inner join sections on sections.section_id = summary_section.section_id"),
                               QStringLiteral("inner join takers on summary.ta_id = takers.ta_id"),
                               QStringLiteral("inner join detail on summary.su_id = detail.su_id"),
                               QStringLiteral("inner join classes on summary.cl_id = classes.cl_id"),
                               QStringLiteral("inner join vl_questions on detail.de_id = vl_questions.q_number"),
                               QStringLiteral("left outer join topics on vl_questions.topic_id = topics.topic_id")});
    // kSectionDetailLead is needed here because the from joins sections and answers by attempt
    // only. The order brings the rows of one attempt together through su_id, then section by
    // section and question by question, so a reader can start a new group whenever one of these
    // values changes.
    return select(detailColumns(withLastScore), from) + kSectionDetailLead + cond
           + QStringLiteral(" order by classes.cl_code, takers.ta_last, takers.ta_first, summary.su_id, summary_section.section_order, "
                            "detail.de_question_order");
}

// Builders 13 to 16: the columns up to vl_questions.q_type, then `middle`, then the tail.
QStringList referenceColumns(const QString& textColumn)
{
    // The caller's text column always stands between q_text and q_type: the reference builders
    // pass vl_questions.q_referencetext, the feedback builder detail.de_feedbackrtf. The other
    // columns keep their places, and the callers append their own at the end, so the shared part
    // has the same positions in all of these queries.
    return {QStringLiteral("sections.section_name"), QStringLiteral("summary_section.section_order"),
            QStringLiteral("summary_section.su_s_q_bank_score"), QStringLiteral("summary_section.su_s_lastscore"),
            QStringLiteral("summary.su_attempts"), QStringLiteral("summary.su_lastscore"), QStringLiteral("summary.su_datestarted"),
            QStringLiteral("summary.su_dateended"), QStringLiteral("summary.su_timeused"), QStringLiteral("summary.su_corrupt"),
            QStringLiteral("takers.ta_id"), QStringLiteral("takers.ta_last"), QStringLiteral("takers.ta_first"), QStringLiteral("takers.ta_mi"),
            QStringLiteral("tests.tst_name"), QStringLiteral("tests.tst_desc"), QStringLiteral("detail.de_answerrtf"),
            QStringLiteral("detail.de_question_order"), QStringLiteral("vl_questions.q_number"), QStringLiteral("vl_questions.q_text"),
            textColumn, QStringLiteral("vl_questions.q_type")};
}

QStringList referenceJoins()
{
    // Meant for a from that starts at summary. classes is not among these joins, so a cond for the
    // reference builders cannot name a classes column and has to use summary.cl_id;
    // GetQuestionFeedbackSQL adds that join itself. Sections and answers are paired by attempt
    // only, which is why each user of this list puts kSectionDetailLead in its where.
    return {QStringLiteral("inner join tests on summary.tst_id = tests.tst_id"),
            QStringLiteral("inner join summary_section on summary.su_id = summary_section.su_id"),
            QStringLiteral("inner join sections on sections.section_id = summary_section.section_id"),
            QStringLiteral("inner join detail on summary.su_id = detail.su_id"),
            QStringLiteral("inner join takers on summary.ta_id = takers.ta_id"),
            QStringLiteral("inner join vl_questions on detail.de_id = vl_questions.q_number")};
}

// Sorted by the taker's id and not by name, so the rows of one person stay together even when
// names are equal. The leading space is needed because the text follows cond directly.
const QString kReferenceOrder =
    QStringLiteral(" order by takers.ta_id asc, summary_section.section_order asc, detail.de_question_order asc");

QStringList attemptUserColumns()
{
    // Here takers is the person tested and the added kProctorCols are the proctor, so the list
    // works only with a from that holds kProctorJoin, as attemptUserJoins() does.
    return QStringList{QStringLiteral("takers.ta_last"), QStringLiteral("takers.ta_first"), QStringLiteral("takers.ta_mi"),
                       QStringLiteral("summary.tst_id"), QStringLiteral("summary.ta_id"), QStringLiteral("summary.cl_id"),
                       QStringLiteral("summary.su_id"), QStringLiteral("summary.su_lastscore"), QStringLiteral("summary.su_q_bank_score"),
                       QStringLiteral("summary.su_datestarted"), QStringLiteral("summary.su_corrupt"), QStringLiteral("tests.tst_name"),
                       QStringLiteral("tests.tst_desc"), QStringLiteral("tests.tst_total"), QStringLiteral("classes.cl_code"),
                       QStringLiteral("classes.cl_desc"), QStringLiteral("classes.cl_session")}
           + kProctorCols;
}

QStringList attemptUserJoins()
{
    // For a from that starts at takers, not at summary. The summary join must stay first, since
    // the three after it refer to summary. Being an inner join, it leaves out takers without an
    // attempt, and one with four attempts gives four rows.
    return {QStringLiteral("inner join summary on takers.ta_id = summary.ta_id"),
            QStringLiteral("inner join classes on summary.cl_id = classes.cl_id"),
            QStringLiteral("inner join tests on summary.tst_id = tests.tst_id"), kProctorJoin};
}

QStringList answerCounts(const QString& table)
{
    // Gives 17 columns: the seven named ones, then ques1_wrong to ques10_wrong. For the table
    // tmp_answer the first is tmp_answer.q_number and the last tmp_answer.ques10_wrong.
    QStringList c;
    for (const char* n : {"q_number", "q_type", "q_correct", "tot_num_wrong", "tot_num_correct", "tot_num_skipped", "tot_num_other"})
        c << table + u'.' + QLatin1String(n);
    for (int i = 1; i <= 10; ++i)
        c << QStringLiteral("%1.ques%2_wrong").arg(table).arg(i);
    return c;
}

} // namespace

QString GetClassEnrollmentSQL(const QString& cond)
{
    // ta_password is a literal written into the query and not the column of the takers table, so
    // the stored password is not read, while a reader that asks for the column by name still finds
    // it.
    const QStringList cols = {QStringLiteral("takers.ta_last as ta_last"), QStringLiteral("takers.ta_first as ta_first"),
                              QStringLiteral("takers.ta_mi"), QStringLiteral("takers.ta_id1"), QStringLiteral("takers.ta_address"),
                              QStringLiteral("takers.ta_city"), QStringLiteral("takers.ta_state"), QStringLiteral("takers.ta_zip"),
                              QStringLiteral("'' as ta_password"), QStringLiteral("takers.ta_username"), QStringLiteral("takers.ta_note"),
                              QStringLiteral("takers.ta_usertype"), QStringLiteral("classes.cl_id"), QStringLiteral("classes.cl_code"),
                              QStringLiteral("classes.cl_desc"), QStringLiteral("classes.cl_session"), QStringLiteral("classes.cl_time"),
                              QStringLiteral("classes.cl_days"), QStringLiteral("classes.cl_note")};
    // Starting at takers_classes gives one row for each enrolment: a taker in two classes appears
    // twice, while a class without takers and a taker without a class do not appear.
    const QString from = nest(QStringLiteral("takers_classes"), {QStringLiteral("inner join classes on takers_classes.cl_id = classes.cl_id"),
                                                                 QStringLiteral("inner join takers on takers_classes.ta_id = takers.ta_id")});
    return select(cols, from) + QStringLiteral("where ") + cond + QStringLiteral(" order by classes.cl_code asc, takers.ta_last, takers.ta_first");
}

QString GetStateCodeSQL(const QString& cond, int32_t classId, int32_t testId, bool includeUnattempted)
{
    QStringList cols = activityColumns();
    // The three added names have no table in front, so each must occur in only one of the tables
    // joined in enrolmentFrom(). su_passed is null for entries without an attempt, which the
    // result holds when includeUnattempted is true.
    cols << QStringLiteral("su_passed") << QStringLiteral("ta_state") << QStringLiteral("ta_custom1");
    return enrolmentOfClassAndTest(cols, cond, classId, testId, includeUnattempted);
}

QString GetSummaryTestScoreSQL(const QString& cond)
{
    // One row per attempt, without section or answer details. It carries su_dateended, which the
    // list of attemptUserColumns() does not have, and both tst_total and tst_bank.
    const QStringList cols = QStringList{QStringLiteral("summary.tst_id"), QStringLiteral("summary.su_lastscore"),
                                         QStringLiteral("summary.su_q_bank_score"), QStringLiteral("summary.su_datestarted"),
                                         QStringLiteral("summary.su_dateended"), QStringLiteral("summary.su_corrupt"),
                                         QStringLiteral("takers.ta_last"), QStringLiteral("takers.ta_first"), QStringLiteral("takers.ta_mi"),
                                         QStringLiteral("classes.cl_code"), QStringLiteral("classes.cl_desc"), QStringLiteral("classes.cl_session"),
                                         QStringLiteral("tests.tst_name"), QStringLiteral("tests.tst_desc"), QStringLiteral("tests.tst_total"),
                                         QStringLiteral("tests.tst_bank")}
                             + kProctorCols;
    // classes, tests and takers are inner joins, so an attempt disappears from the report when one
    // of these rows has been deleted; a missing proctor does not remove it.
    const QString from = nest(QStringLiteral("summary"), {QStringLiteral("inner join classes on summary.cl_id = classes.cl_id"),
                                                          QStringLiteral("inner join tests on summary.tst_id = tests.tst_id"),
                                                          QStringLiteral("inner join takers on summary.ta_id = takers.ta_id"), kProctorJoin});
    return select(cols, from) + QStringLiteral("where ") + cond
           + QStringLiteral(" order by classes.cl_code, tests.tst_name, takers.ta_last, takers.ta_first");
}

// Same text as GetUserSubjectSQL but for one column: this one leaves out summary.su_lastscore, so
// the columns after cl_session stand one place earlier.
QString GetDetailTestScoreSQL(const QString& cond) { return detailScores(cond, false); }
QString GetUserSubjectSQL(const QString& cond) { return detailScores(cond, true); }

QString GetTestActivitySQL(const QString& cond, int32_t classId, int32_t testId, bool includeUnattempted)
{
    // Has the rows and order of GetStateCodeSQL with only the shared columns. With
    // includeUnattempted false the left join works like an inner one, as the rows without an
    // attempt are dropped.
    return enrolmentOfClassAndTest(activityColumns(), cond, classId, testId, includeUnattempted);
}

QString GetUserActivitySQL(const QString& cond, bool flag)
{
    (void)flag;   // read by the callers, no part of the text
    QStringList cols = activityColumns();
    cols << QStringLiteral("takers.ta_id");
    // "where 0=0 " is true for each row and makes the where valid with an empty cond; otherwise
    // cond goes on with "and ...". Unlike enrolmentOfClassAndTest this does not limit class, test
    // or ta_usertype, and entries without an attempt stay in unless cond removes them.
    return select(cols, enrolmentFrom()) + QStringLiteral("where 0=0 ") + cond + QStringLiteral(" order by ta_last, ta_first, enrolled asc");
}

QString GetSharedTestScoreSQL(const QString& cond)
{
    // Close to GetSummaryTestScoreSQL with the same order, but without the proctor and without
    // tst_total and tst_bank; a reader shared between the two must not ask for those columns here.
    const QStringList cols = {QStringLiteral("summary.tst_id"), QStringLiteral("summary.su_lastscore"), QStringLiteral("summary.su_q_bank_score"),
                              QStringLiteral("summary.su_datestarted"), QStringLiteral("summary.su_dateended"), QStringLiteral("summary.su_corrupt"),
                              QStringLiteral("takers.ta_last"), QStringLiteral("takers.ta_first"), QStringLiteral("takers.ta_mi"),
                              QStringLiteral("tests.tst_name"), QStringLiteral("tests.tst_desc"), QStringLiteral("classes.cl_code"),
                              QStringLiteral("classes.cl_desc"), QStringLiteral("classes.cl_session")};
    const QString from = nest(QStringLiteral("summary"), {QStringLiteral("inner join tests on summary.tst_id = tests.tst_id"),
                                                          QStringLiteral("inner join classes on summary.cl_id = classes.cl_id"),
                                                          QStringLiteral("inner join takers on summary.ta_id = takers.ta_id")});
    return select(cols, from) + QStringLiteral("where ") + cond
           + QStringLiteral(" order by classes.cl_code, tests.tst_name, takers.ta_last, takers.ta_first");
}

QString GetUserFolderScoreSQL(const QString& cond, const QString& falseLiteral)
{
    QStringList cols = attemptUserColumns();
    // hier_name comes from taker_hier, which only the join added below brings in, so the two
    // additions belong together.
    cols << QStringLiteral("hier_name");
    QStringList joins = attemptUserJoins();
    // The left join keeps takers whose hier_id is null or has no row in taker_hier; they come with
    // a null hier_name. It is added last, after takers is in the chain, and costs nest() one more
    // pair of parentheses.
    joins << QStringLiteral("left join taker_hier on takers.hier_id = taker_hier.hier_id");
    // The separate "is null" test is needed because in SQL null = false is not true, so a taker
    // whose flag was never set would otherwise be lost. arg() fills only this piece of text, and a
    // % in cond stays untouched. Since "and" binds tighter than "or", a cond "a or b" without
    // parentheses would let the rows of a through without these two filters.
    return select(cols, nest(QStringLiteral("takers"), joins)) + QStringLiteral("where ") + cond
           + QStringLiteral(" and tests.tst_testtype <> 1 and (takers.ta_isdisabled is null or takers.ta_isdisabled = %1)").arg(falseLiteral)
           + QStringLiteral(" order by takers.ta_last, takers.ta_first, classes.cl_code, tests.tst_name, summary.su_datestarted");
}

QString GetUserFolderScoreSQL(const QString& cond, CDAC_ADO& db)
{
    // db serves only to give the literal for false; the text itself comes from the overload above,
    // which can also be called with the literal alone, without a database object.
    return GetUserFolderScoreSQL(cond, db.EscapeBoolDB(false, true));
}

QString GetSummaryUserScoreSQL(const QString& cond)
{
    // Shares columns and joins with GetUserFolderScoreSQL but adds no filter: attempts at tests
    // with tst_testtype 1 and those of disabled takers are included unless cond excludes them. The
    // order has no name in it, so with a cond that covers several takers their rows come mixed
    // within a class and test.
    return select(attemptUserColumns(), nest(QStringLiteral("takers"), attemptUserJoins())) + QStringLiteral("where ") + cond
           + QStringLiteral(" order by classes.cl_code, tests.tst_name, summary.su_datestarted");
}

QString GetDetailUserScoreSQL(const QString& cond)
{
    // Beyond the scores this list carries what is needed to show the answer itself: de_answerrtf,
    // q_type and de_answer_order. A question without a topic has a topic_name of null, and
    // topic_id is taken from the question, not from topics.
    const QStringList cols = {
        QStringLiteral("sections.section_name"), QStringLiteral("summary_section.section_order"), QStringLiteral("summary_section.su_s_q_bank_score"),
        QStringLiteral("summary_section.su_s_lastscore"), QStringLiteral("summary.tst_id"), QStringLiteral("summary.su_id"),
        QStringLiteral("summary.su_attempts"), QStringLiteral("summary.su_lastscore"), QStringLiteral("summary.su_q_bank_score"),
        QStringLiteral("summary.su_datestarted"), QStringLiteral("summary.su_dateended"), QStringLiteral("summary.su_timeused"),
        QStringLiteral("summary.su_corrupt"), QStringLiteral("tests.tst_name"), QStringLiteral("tests.tst_desc"), QStringLiteral("tests.tst_bank"),
        QStringLiteral("takers.ta_last"), QStringLiteral("takers.ta_first"), QStringLiteral("takers.ta_mi"), QStringLiteral("detail.de_id"),
        QStringLiteral("detail.de_score"), QStringLiteral("detail.de_question_order"), QStringLiteral("vl_questions.q_number"),
        QStringLiteral("vl_questions.q_text"), QStringLiteral("vl_questions.q_points"), QStringLiteral("vl_questions.topic_id"),
        QStringLiteral("classes.cl_id"), QStringLiteral("classes.cl_code"), QStringLiteral("classes.cl_session"), QStringLiteral("topics.topic_name"),
        QStringLiteral("detail.de_answerrtf"), QStringLiteral("vl_questions.q_type"), QStringLiteral("detail.de_answer_order")};
    // vl_questions is joined here by test and not by question number, so for the moment each
    // answer meets all questions of its test: 20 answers and 20 questions make 400 pairs. The
    // where below brings them back to one question per answer, so its first condition cannot be
    // dropped.
    const QString from = nest(QStringLiteral("summary"),
                              {QStringLiteral("inner join takers on summary.ta_id = takers.ta_id"),
                               QStringLiteral("inner join summary_section on summary.su_id = summary_section.su_id"),
                               QStringLiteral("inner join sections on sections.section_id = summary_section.section_id"),
                               QStringLiteral("inner join detail on summary.su_id = detail.su_id"),
                               QStringLiteral("inner join vl_questions on summary.tst_id = vl_questions.tst_id"),
                               QStringLiteral("inner join classes on summary.cl_id = classes.cl_id"),
                               QStringLiteral("inner join tests on summary.tst_id = tests.tst_id"),
                               QStringLiteral("left outer join topics on vl_questions.topic_id = topics.topic_id")});
    // The lead is written out instead of using kSectionDetailLead because it needs one condition
    // more, q_number = de_id, which in detailScores stands in the join. The other two match the
    // section of the answer with that of the result row and of the question.
    return select(cols, from)
           + QStringLiteral("where vl_questions.q_number = detail.de_id and summary_section.section_id = detail.section_id and "
                            "vl_questions.section_id = summary_section.section_id and ")
           + cond
           + QStringLiteral(" order by classes.cl_id asc, summary.tst_id asc, summary_section.section_order asc, summary.su_id asc, "
                            "detail.de_question_order asc");
}

QString GetEssayReportSQL(const QString& cond)
{
    // No column tells the question type and nothing in the where limits it, so a cond that is to
    // give essays only must say so itself, by vl_questions.q_type. de_notesrtf comes along with
    // the answer text in de_answerrtf.
    const QStringList cols = {
        QStringLiteral("sections.section_name"), QStringLiteral("summary.tst_id"), QStringLiteral("summary.su_id"), QStringLiteral("summary.su_attempts"),
        QStringLiteral("summary.su_q_bank_score"), QStringLiteral("summary.su_datestarted"), QStringLiteral("summary.su_dateended"),
        QStringLiteral("summary.su_timeused"), QStringLiteral("classes.cl_code"), QStringLiteral("classes.cl_session"), QStringLiteral("tests.tst_name"),
        QStringLiteral("tests.tst_desc"), QStringLiteral("tests.tst_bank"), QStringLiteral("takers.ta_last"), QStringLiteral("takers.ta_first"),
        QStringLiteral("takers.ta_mi"), QStringLiteral("detail.de_id"), QStringLiteral("detail.de_score"), QStringLiteral("detail.de_answerrtf"),
        QStringLiteral("detail.de_notesrtf"), QStringLiteral("vl_questions.tst_id"), QStringLiteral("vl_questions.q_number"),
        QStringLiteral("vl_questions.q_text"), QStringLiteral("vl_questions.q_points"), QStringLiteral("vl_questions.topic_id"),
        QStringLiteral("topics.topic_name")};
    // sections is reached through detail.section_id, without summary_section, so no section scores
    // are available and the pairing of sections with answers does not arise. One condition in the
    // where is therefore enough: the section of the question must be that of the answer.
    const QString from = nest(QStringLiteral("summary"), {QStringLiteral("inner join tests on summary.tst_id = tests.tst_id"),
                                                          QStringLiteral("inner join takers on summary.ta_id = takers.ta_id"),
                                                          QStringLiteral("inner join detail on summary.su_id = detail.su_id"),
                                                          QStringLiteral("inner join sections on sections.section_id = detail.section_id"),
                                                          QStringLiteral("inner join classes on summary.cl_id = classes.cl_id"),
                                                          QStringLiteral("inner join vl_questions on detail.de_id = vl_questions.q_number"),
                                                          QStringLiteral("left outer join topics on vl_questions.topic_id = topics.topic_id")});
    // The last sort keys are section_id and q_number, so questions come in their stored order and
    // not in the order in which the taker saw them, which de_question_order gives elsewhere.
    return select(cols, from) + QStringLiteral("where vl_questions.section_id = detail.section_id and ") + cond
           + QStringLiteral(" order by classes.cl_code asc, summary.su_id asc, detail.section_id asc, vl_questions.q_number asc");
}

QString GetQuestionReferenceSQL(const QString& cond)
{
    QStringList cols = referenceColumns(QStringLiteral("vl_questions.q_referencetext"));
    // The joins hold tests and summary, so these two need no further table. They are appended,
    // which leaves the places of the shared columns alone.
    cols << QStringLiteral("tests.tst_bank") << QStringLiteral("summary.su_q_bank_score");
    return select(cols, nest(QStringLiteral("summary"), referenceJoins())) + kSectionDetailLead + cond + kReferenceOrder;
}

QString GetQuestionReferenceTestSQL(const QString& cond)
{
    QStringList cols = referenceColumns(QStringLiteral("vl_questions.q_referencetext"));
    // Differs from GetQuestionReferenceSQL only in the last column, tst_passfailpercent; a reader
    // made for that query can read this one as well.
    cols << QStringLiteral("tests.tst_bank") << QStringLiteral("summary.su_q_bank_score") << QStringLiteral("tst_passfailpercent");
    return select(cols, nest(QStringLiteral("summary"), referenceJoins())) + kSectionDetailLead + cond + kReferenceOrder;
}

QString GetQuestionFeedbackSQL(const QString& cond)
{
    QStringList cols = referenceColumns(QStringLiteral("detail.de_feedbackrtf"));
    // ta_email has no table in front although takers is in the from twice in other queries; here
    // it is joined once, without proctors, so the name is not ambiguous. The classes columns rely
    // on the join added below.
    cols << QStringLiteral("tests.tst_bank") << QStringLiteral("summary.su_q_bank_score") << QStringLiteral("ta_email")
         << QStringLiteral("tests.tst_id") << QStringLiteral("classes.cl_id") << QStringLiteral("classes.cl_code")
         << QStringLiteral("classes.cl_desc") << QStringLiteral("classes.cl_session");
    QStringList joins = referenceJoins();
    joins << QStringLiteral("inner join classes on classes.cl_id = summary.cl_id");
    // Sorted by test first and not by taker as kReferenceOrder does, so the same question answered
    // by several takers comes in neighbouring rows.
    return select(cols, nest(QStringLiteral("summary"), joins)) + kSectionDetailLead + cond
           + QStringLiteral(" order by tests.tst_id asc, summary_section.section_order asc, detail.de_question_order asc");
}

QString GetQuestionReferenceGroupedSQL(const QString& cond, bool firstFlag, bool secondFlag)
{
    // The two flags go into one number, the first in the ones and the second in the tens: neither
    // gives 0, the first alone 1, the second alone 10, both 11. Each row carries it as the column
    // showAllQ, so a reader of the rows can tell both flags without further parameters. The flags
    // do not change which rows are selected.
    const int n = (firstFlag ? 1 : 0) + (secondFlag ? 10 : 0);
    QStringList cols = referenceColumns(QStringLiteral("vl_questions.q_referencetext"));
    cols << QStringLiteral("vl_questions.q_points") << QStringLiteral("detail.de_score") << QStringLiteral("%1 as showAllQ").arg(n)
         << QStringLiteral("tests.tst_bank") << QStringLiteral("summary.su_q_bank_score");
    return select(cols, nest(QStringLiteral("summary"), referenceJoins())) + kSectionDetailLead + cond + kReferenceOrder;
}

QString GetQuestionAnalysisSQL(const QString& cond)
{
    // One row per answer, with the attempt's scores beside it. The attempt's values therefore
    // repeat as often as it has answers: adding up su_lastscore over the rows counts it many
    // times, and su_id is there to tell the attempts apart.
    const QStringList cols = {QStringLiteral("summary.su_id"), QStringLiteral("summary.su_lastscore"), QStringLiteral("summary.su_q_bank_score"),
                              QStringLiteral("summary.su_corrupt"), QStringLiteral("tests.tst_name"), QStringLiteral("tests.tst_desc"),
                              QStringLiteral("tests.tst_bank"), QStringLiteral("detail.de_id"), QStringLiteral("detail.de_score"),
                              QStringLiteral("vl_questions.q_number"), QStringLiteral("vl_questions.q_points")};
    // The section match stands in the "on" of the question join, so no fixed condition is needed
    // in the where and cond can follow it directly. No classes column is selected; the join lets
    // cond filter by class and also leaves out attempts whose class no longer exists.
    const QString from = nest(QStringLiteral("summary"),
                              {QStringLiteral("inner join detail on summary.su_id = detail.su_id"),
                               QStringLiteral("inner join tests on summary.tst_id = tests.tst_id"),
                               QStringLiteral("inner join classes on summary.cl_id = classes.cl_id"),
                               QStringLiteral("inner join vl_questions on detail.de_id = vl_questions.q_number and "
                                              "vl_questions.section_id = detail.section_id")});
    return select(cols, from) + QStringLiteral("where ") + cond + QStringLiteral(" order by vl_questions.q_number");
}

QString GetSubjectAnalysisSQL(const QString& cond)
{
    // Points reached are in de_score and points possible in q_points, each for a single question;
    // a sum per topic is left to the reader of the rows.
    const QStringList cols = {QStringLiteral("summary.su_id"), QStringLiteral("summary.su_lastscore"), QStringLiteral("summary.su_q_bank_score"),
                              QStringLiteral("summary.su_corrupt"), QStringLiteral("detail.de_id"), QStringLiteral("detail.de_score"),
                              QStringLiteral("tests.tst_name"), QStringLiteral("tests.tst_desc"), QStringLiteral("tests.tst_total"),
                              QStringLiteral("tests.tst_bank"), QStringLiteral("vl_questions.q_points"), QStringLiteral("topics.topic_name")};
    // classes is not joined here, unlike in GetQuestionAnalysisSQL, so a cond by class has to use
    // summary.cl_id. Questions without a topic stay in through the outer join and share a null
    // topic_name, which the order by puts together in one group.
    const QString from = nest(QStringLiteral("summary"),
                              {QStringLiteral("inner join tests on summary.tst_id = tests.tst_id"),
                               QStringLiteral("inner join detail on summary.su_id = detail.su_id"),
                               QStringLiteral("inner join vl_questions on detail.de_id = vl_questions.q_number and "
                                              "vl_questions.section_id = detail.section_id"),
                               QStringLiteral("left outer join topics on vl_questions.topic_id = topics.topic_id")});
    return select(cols, from) + QStringLiteral("where ") + cond + QStringLiteral(" order by topics.topic_name");
}

QString GetAnswerAnalysisSQL(const QString& cond)
{
    QStringList cols = {QStringLiteral("tmp_answer.section_id"), QStringLiteral("sections.section_name"), QStringLiteral("tests.tst_name"),
                        QStringLiteral("tests.tst_desc")};
    // The counts are read as they stand in tmp_answer and not worked out here, so that table must
    // be filled before the query runs. classes and sections only add names to its cl_id and
    // section_id.
    cols << answerCounts(QStringLiteral("tmp_answer")) << QStringLiteral("classes.cl_id") << QStringLiteral("classes.cl_code")
         << QStringLiteral("classes.cl_desc") << QStringLiteral("classes.cl_session") << QStringLiteral("tests.tst_bank");
    const QString from = nest(QStringLiteral("tests"), {QStringLiteral("inner join tmp_answer on tests.tst_id = tmp_answer.tst_id"),
                                                        QStringLiteral("inner join sections on sections.section_id = tmp_answer.section_id"),
                                                        QStringLiteral("inner join classes on tmp_answer.cl_id = classes.cl_id")});
    return select(cols, from) + QStringLiteral("where ") + cond
           + QStringLiteral(" order by classes.cl_id, tests.tst_name, tmp_answer.section_id, tmp_answer.q_number");
}

QString GetAnswerAnalysisAllClassesSQL(const QString& cond)
{
    QStringList cols = {QStringLiteral("tests.tst_name"), QStringLiteral("tests.tst_desc")};
    cols << answerCounts(QStringLiteral("tmp_answer")) << QStringLiteral("tests.tst_bank");
    // With a single join nest() writes no parentheses. There is no grouping: each tmp_answer row
    // that meets cond gives one row, so totals over classes must already be in the table. sections
    // and classes are not joined, and cond cannot name their columns.
    const QString from = nest(QStringLiteral("tests"), {QStringLiteral("inner join tmp_answer on tests.tst_id = tmp_answer.tst_id")});
    return select(cols, from) + QStringLiteral("where ") + cond + QStringLiteral(" order by tests.tst_name, tmp_answer.q_number");
}

QString GetClassScoresSQL(const QString& cond)
{
    // tst_id and cl_id are selected along with the names, so a reader can group by id even where
    // two tests or classes share a name.
    const QStringList cols = QStringList{QStringLiteral("summary.tst_id"), QStringLiteral("summary.cl_id"), QStringLiteral("summary.su_attempts"),
                                         QStringLiteral("summary.su_lastscore"), QStringLiteral("summary.su_q_bank_score"),
                                         QStringLiteral("summary.su_datestarted"), QStringLiteral("summary.su_corrupt"),
                                         QStringLiteral("takers.ta_last"), QStringLiteral("takers.ta_first"), QStringLiteral("takers.ta_mi"),
                                         QStringLiteral("tests.tst_name"), QStringLiteral("tests.tst_desc"), QStringLiteral("tests.tst_total"),
                                         QStringLiteral("tests.tst_bank"), QStringLiteral("classes.cl_code"), QStringLiteral("classes.cl_desc"),
                                         QStringLiteral("classes.cl_session")}
                             + kProctorCols;
    const QString from = nest(QStringLiteral("summary"), {QStringLiteral("inner join tests on summary.tst_id = tests.tst_id"),
                                                          QStringLiteral("inner join classes on summary.cl_id = classes.cl_id"),
                                                          QStringLiteral("inner join takers on summary.ta_id = takers.ta_id"), kProctorJoin});
    // A null tst_testtype is dropped as well, because in SQL null <> 1 is not true. The order
    // starts with the test's id and not its name, so tests of equal name stay apart.
    return select(cols, from) + QStringLiteral("where tests.tst_testtype <> 1 and ") + cond
           + QStringLiteral(" order by summary.tst_id, takers.ta_last, takers.ta_first");
}

QString GetTestsListSQL(const QString& cond)
{
    const QStringList cols = {QStringLiteral("tests_classes.cl_id"), QStringLiteral("classes.cl_code"), QStringLiteral("classes.cl_desc"),
                              QStringLiteral("classes.cl_session"), QStringLiteral("classes.cl_note"), QStringLiteral("tests.tst_name"),
                              QStringLiteral("tests.tst_total"), QStringLiteral("tests.tst_active"), QStringLiteral("tests.tst_active_from"),
                              QStringLiteral("tests.tst_active_to")};
    // One row per pair of test and class: a test given to three classes appears three times, and
    // one given to no class does not appear. The query reads no attempts, so a test nobody has
    // taken is listed too.
    const QString from = nest(QStringLiteral("tests_classes"), {QStringLiteral("inner join tests on tests_classes.tst_id = tests.tst_id"),
                                                                QStringLiteral("inner join classes on tests_classes.cl_id = classes.cl_id")});
    return select(cols, from) + QStringLiteral("where ") + cond + QStringLiteral(" order by classes.cl_code, tests.tst_name");
}

QString GetSurveySQL(const QString& cond)
{
    QStringList cols = {QStringLiteral("tmp_summary.su_attempts"), QStringLiteral("tmp_summary.su_q_bank_score"),
                        QStringLiteral("tmp_summary.su_datestarted"), QStringLiteral("tmp_summary.su_dateended"),
                        QStringLiteral("tmp_summary.su_timeused"), QStringLiteral("tmp_summary.su_corrupt"), QStringLiteral("tests.tst_name"),
                        QStringLiteral("tests.tst_desc"), QStringLiteral("tests.tst_id"), QStringLiteral("classes.cl_code"),
                        QStringLiteral("classes.cl_desc"), QStringLiteral("classes.cl_session"), QStringLiteral("detail.de_id"),
                        QStringLiteral("detail.de_score"), QStringLiteral("detail.de_answerrtf"), QStringLiteral("tmp_questions.q_number"),
                        QStringLiteral("tmp_questions.q_text"), QStringLiteral("tmp_questions.q_type"), QStringLiteral("tmp_questions.q_points")};
    // Adds q_answer1 to q_answer10, so each row carries the texts of all ten possible answers
    // beside the answer given; they stand between q_points and topic_id.
    for (int i = 1; i <= 10; ++i)
        cols << QStringLiteral("tmp_questions.q_answer%1").arg(i);
    cols << QStringLiteral("tmp_questions.topic_id") << QStringLiteral("topics.topic_name") << QStringLiteral("tests.tst_bank");
    // tmp_summary and tmp_questions take the places of summary and vl_questions, and both must be
    // filled before the query runs; cond has to use the tmp_ names. The answers still come from
    // detail, so tmp_summary must hold the su_id values of the real attempts. The question is
    // matched by number alone, so tmp_questions should hold a number once: a second row with it
    // would double the answers.
    const QString from = nest(QStringLiteral("tmp_summary"), {QStringLiteral("inner join classes on tmp_summary.cl_id = classes.cl_id"),
                                                              QStringLiteral("inner join detail on tmp_summary.su_id = detail.su_id"),
                                                              QStringLiteral("inner join tests on tmp_summary.tst_id = tests.tst_id"),
                                                              QStringLiteral("inner join tmp_questions on detail.de_id = tmp_questions.q_number"),
                                                              QStringLiteral("left outer join topics on tmp_questions.topic_id = topics.topic_id")});
    return select(cols, from) + QStringLiteral("where ") + cond
           + QStringLiteral(" order by classes.cl_code asc, tests.tst_id asc, tmp_questions.q_number asc");
}

QString GetSurveyOrderSQL(const QString& cond)
{
    const QStringList cols = {QStringLiteral("surveyorder.answer"), QStringLiteral("surveyorder.fd_order"), QStringLiteral("surveyorder.totrecs"),
                              QStringLiteral("surveyorder.answertext"), QStringLiteral("surveyorder.de_id")};
    // Reads one table without joins, so nest() is not needed. The order is by answer; fd_order is
    // only handed on as a column.
    return select(cols, QStringLiteral("surveyorder")) + QStringLiteral("where ") + cond + QStringLiteral(" order by surveyorder.answer asc");
}

QString GetPValueSQL(const QString& cond)
{
    // Three columns are renamed to names that the attempt reports use, de_id, de_question_order
    // and section_order, though no attempt or detail table is read here: the values come from
    // tmp_questions and from section_num.
    const QStringList cols = {QStringLiteral("tmp_questions.tst_id"), QStringLiteral("tmp_questions.q_ans1_points"),
                              QStringLiteral("tmp_questions.q_ans2_points"), QStringLiteral("tmp_questions.q_number as de_id"),
                              QStringLiteral("tmp_questions.q_id as de_question_order"), QStringLiteral("tmp_questions.q_text"),
                              QStringLiteral("classes.cl_code"), QStringLiteral("classes.cl_desc"), QStringLiteral("classes.cl_session"),
                              QStringLiteral("sections.section_name"), QStringLiteral("section_num as section_order"),
                              QStringLiteral("tmp_questions.q_points"), QStringLiteral("topics.topic_id"), QStringLiteral("topics.topic_name"),
                              QStringLiteral("tests.tst_name"), QStringLiteral("tests.tst_desc"), QStringLiteral("tmp_questions.pic_id")};
    // Written by hand because nest() can only add one table at a time to the right of a chain,
    // while here a finished join of vl_questions and sections is itself joined to another. The
    // "on" compares tmp_questions.q_timeperquestion with vl_questions.section_id, so in
    // tmp_questions that column must hold the section's id. Question number and section are
    // matched together, and the section must belong to the same test. Joining tests_classes
    // repeats each question once per class of the test.
    const QString from = QStringLiteral(
        "(classes inner join (((tmp_questions inner join tests on tmp_questions.tst_id = tests.tst_id) "
        "inner join (vl_questions inner join sections on vl_questions.section_id = sections.section_id) "
        "on (tmp_questions.q_number = vl_questions.q_number and tmp_questions.q_timeperquestion = vl_questions.section_id) "
        "and (tests.tst_id = sections.tst_id)) inner join tests_classes on tests.tst_id = tests_classes.tst_id) "
        "on classes.cl_id = tests_classes.cl_id) left join topics on tmp_questions.topic_id = topics.topic_id");
    return select(cols, from) + QStringLiteral("where ") + cond + QStringLiteral(" order by section_num");
}

QString GetQuestionSearchSQL(const QString& cond)
{
    const QStringList cols = {QStringLiteral("tests.tst_name"), QStringLiteral("tests.tst_desc"), QStringLiteral("tests.tst_total"),
                              QStringLiteral("tests.tst_bank"), QStringLiteral("classes.cl_code"), QStringLiteral("classes.cl_desc"),
                              QStringLiteral("classes.cl_session"), QStringLiteral("vl_questions.q_number"), QStringLiteral("vl_questions.q_text")};
    // A question appears once for each class that has its test: with two classes, a match comes
    // twice. Questions of a test that belongs to no class are not found, since the chain starts at
    // tests_classes.
    const QString from = nest(QStringLiteral("tests_classes"), {QStringLiteral("inner join tests on tests_classes.tst_id = tests.tst_id"),
                                                                QStringLiteral("inner join classes on tests_classes.cl_id = classes.cl_id"),
                                                                QStringLiteral("inner join vl_questions on tests.tst_id = vl_questions.tst_id")});
    return select(cols, from) + QStringLiteral("where ") + cond + QStringLiteral(" order by classes.cl_code, tests.tst_name, q_number");
}

QString GetTestsResponseSQL(const QString& cond)
{
    // The last column is a fixed text, the same in each row and without an alias, so it is best
    // read by its position, the eighth.
    const QStringList cols = {QStringLiteral("tests.tst_name"), QStringLiteral("summary.su_lastscore"), QStringLiteral("summary.su_dateended"),
                              QStringLiteral("takers.ta_last"), QStringLiteral("takers.ta_first"), QStringLiteral("takers.ta_mi"),
                              QStringLiteral("summary.su_passed"), QStringLiteral("'KLASS'")};
    const QString from = nest(QStringLiteral("summary"), {QStringLiteral("inner join tests on summary.tst_id = tests.tst_id"),
                                                          QStringLiteral("inner join takers on summary.ta_id = takers.ta_id")});
    // Only takers with ta_usertype 3 and tests whose tst_testtype is set and not 1 pass, whatever
    // cond says, provided that an "or" in cond is in parentheses. classes is not joined, so a
    // filter by class has to use summary.cl_id.
    return select(cols, from) + QStringLiteral("where tests.tst_testtype <> 1 and takers.ta_usertype = 3 and ") + cond
           + QStringLiteral(" order by summary.tst_id, takers.ta_last, takers.ta_first");
}

} // namespace modReportSQL
