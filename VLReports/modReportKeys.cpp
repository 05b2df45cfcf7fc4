/*
 * Takes the key of a report tree node apart and turns it into the SQL for the details grid, and
 * also supplies the grid's columns and the tree's own queries. getStrID does the splitting and
 * everything else that reads a key builds on it; nodeIds adds the check that ids are whole
 * numbers, and buildDetailsStatement puts only those numbers into its text. The functions keep no
 * state between calls. The column order of each SELECT has to match the layout for the same key in
 * buildColumnCatalogue, so a change to one needs the same change in the other.
 */
#include "VLReports/modReportKeys.h"
#include "common/CDAC_ADO.h"

#include <QDateTime>
#include <QRegularExpression>

namespace vlreports {

// "mniFeedback_4_17" gives the report key "mniFeedback" and the ids "4" and "17". A key ending in
// "_" gives an empty id, as split keeps empty parts.
QStringList getStrID(const QString& nodeKey, QString& reportKey)
{
    const QString key = nodeKey.trimmed();
    const int at = key.indexOf(u'_');
    if (at < 0) {
        reportKey = key;
        return {QString()};
    }
    reportKey = key.left(at);
    QStringList ids = key.mid(at + 1).split(u'_');
    // "mniUsers_3" ends here without ids, while plain "mniUsers" has already returned above with
    // its one empty id. Callers therefore have to expect an empty list as well as an empty first
    // id.
    if (reportKey == QLatin1String("mniUsers") && ids.size() != 2 && ids.size() != 3)
        return {};
    return ids;
}

bool isOneOf(const QString& key, std::initializer_list<const char*> names)
{
    for (const char* n : names)
        if (key == QLatin1String(n))
            return true;
    return false;
}

QString effectiveKey(const QString& nodeKey)
{
    QString r;
    const QStringList ids = getStrID(nodeKey, r);
    // "mniUsers_2_0" is a folder of users and becomes "mniUsersGroup"; "mniUsers_2_0_15" names one
    // user and stays "mniUsers", which has a different set of columns.
    if (r == QLatin1String("mniUsers") && ids.size() == 2 && !ids.at(0).isEmpty())
        return QStringLiteral("mniUsersGroup");
    return r;
}

QString layoutKey(const QString& nodeKey) { return effectiveKey(nodeKey); }

bool isItemNode(const QString& nodeKey)
{
    QString r;
    const QStringList ids = getStrID(nodeKey, r);
    // The list can be empty for a malformed "mniUsers" key, so its size is tested before at(0) is
    // used.
    return !ids.isEmpty() && !ids.at(0).isEmpty();
}

QList<CatalogueColumn> buildColumnCatalogue(const QString& d)
{
    // One set of columns shared by several report keys. captions and widths are parallel lists
    // separated by "|", and entry n of both describes column n of the SELECT. The id columns have
    // width 0, so they are hidden but still hold their place in the row.
    struct Layout {
        QStringList keys;
        QString captions;
        QString widths;
    };
    const QList<Layout> layouts = {
        {{QStringLiteral("mniScores")}, QStringLiteral("cl_id|%1 Name|%1 Description|Tests Taken"), QStringLiteral("0|1250|3600|1250")},
        {{QStringLiteral("mniTestList"), QStringLiteral("mniQuestionReferenceSearch"), QStringLiteral("mniTestResp")},
         QStringLiteral("cl_id|%1 Name|%1 Description|Tests"), QStringLiteral("0|1250|3600|1250")},
        {{QStringLiteral("mniTestScores"), QStringLiteral("mniTestKey"), QStringLiteral("mniTestActivity"), QStringLiteral("mniCustomStateCode"),
          QStringLiteral("mniQuestion"), QStringLiteral("mniSubject"), QStringLiteral("mniAnswer"), QStringLiteral("mniPValue")},
         QStringLiteral("tst_id|Test Name|Test Description|Date Taken|Times Taken|Score AVG"), QStringLiteral("0|1250|3600|2000|1250|1250")},
        {{QStringLiteral("mniSurvery")}, QStringLiteral("tst_id|cl_id|su_id|su_survey|Test Name|Test Description|Date Taken|Times Taken"),
         QStringLiteral("0|0|0|0|2200|3600|2000|1250")},
        {{QStringLiteral("mniUsers")},
         QStringLiteral("su_id|ta_id|cl_id|tst_id|%1|Test|Test Description|Date Taken|Score|Score %|Proctor First|Proctor Last"),
         QStringLiteral("0|0|0|0|2200|2200|3600|2000|1250|1000|1250|1250")},
        {{QStringLiteral("mniStudiGuide"), QStringLiteral("mniQuestionReference"), QStringLiteral("mniUsersSubject")},
         QStringLiteral("cl_id|ta_id|tst_id|su_id|Last Name|First Name|Test Name|Test Description|Date Taken|Score"),
         QStringLiteral("0|0|0|0|2200|2200|2200|2200|2000|1000")},
        {{QStringLiteral("mniEnrollment")}, QStringLiteral("cl_id|%1 Name|%1 Description|Enrollment"), QStringLiteral("0|1250|3600|1250")},
        {{QStringLiteral("mniFeedback")},
         QStringLiteral("su_id|%1 Name|Test|Section|Q #|Question Text|Last Name|First Name|Feedback"),
         QStringLiteral("0|1250|1250|1250|1000|3600|1250|1250|3600")},
        {{QStringLiteral("mniUserActivity"), QStringLiteral("mniUsersGroup")}, QStringLiteral("ta_id|Last Name|First Name|Test Taken"),
         QStringLiteral("0|2200|2200|2200")},
    };
    QList<CatalogueColumn> rows;
    for (const Layout& l : layouts) {
        // The designation goes in whole, even when it holds a "|" or "%".
        QStringList captions = l.captions.split(u'|');
        for (QString& c : captions)
            c.replace(QStringLiteral("%1"), d);
        // The number of widths decides the number of columns: a caption missing at the end shows
        // as empty text, and a surplus one is dropped. The layout with three keys and four widths
        // adds twelve rows.
        const QStringList widths = l.widths.split(u'|');
        for (const QString& key : l.keys)
            for (int i = 0; i < widths.size(); ++i)
                rows.append({key, widths.at(i).toInt(), captions.value(i)});
    }
    return rows;
}

bool idNumber(const QString& id, qint64& out)
{
    // Eighteen digits fit in a qint64, whose largest value has nineteen, so the conversion below
    // cannot overflow and needs no success flag. A plus sign, a blank or an empty id is refused,
    // and out then keeps its old value.
    static const QRegularExpression whole(QStringLiteral("^-?[0-9]{1,18}$"));
    if (!whole.match(id).hasMatch())
        return false;
    out = id.toLongLong();
    return true;
}

bool nodeIds(const QString& nodeKey, NodeIds& out)
{
    // Resets everything first, so that a structure used again keeps no ids of an earlier key.
    out = NodeIds();
    out.ids = getStrID(nodeKey, out.reportKey);
    // An empty first id is allowed and leaves has0 false with id0 at 0, which is how a bare report
    // key looks. value(0) also covers the empty list. A second or third id has to be a number:
    // "mniUsers_2_" fails on its empty second id. Ids after the third are split but not checked.
    out.has0 = !out.ids.value(0).isEmpty();
    if (out.has0 && !idNumber(out.ids.at(0), out.id0))
        return false;
    if (out.ids.size() > 1 && !idNumber(out.ids.at(1), out.id1))
        return false;
    return out.ids.size() <= 2 || idNumber(out.ids.at(2), out.id2);
}

StatementInputs statementInputs(CDAC_ADO& db, bool useDate, const QDateTime& from, const QDateTime& to, int32_t userType,
                                const QString& classList)
{
    // Collects the text that depends on the database engine, so that buildDetailsStatement needs
    // no connection. The date literals are filled in even when useDate is false; the builder then
    // ignores them.
    StatementInputs in;
    in.useDate = useDate;
    in.dateFrom = db.EscapeDateDB(from);
    in.dateTo = db.EscapeDateDB(to);
    in.userType = userType;
    in.classList = classList;
    in.substrName = db.MapFunction(QStringLiteral("substr"), QString());
    in.emptyComment = db.EscapeSQL(QStringLiteral("{\\rtf1\\fs24 }"));
    in.inlineFalse = db.EscapeBoolDB(false, true);
    return in;
}

namespace {


// The left join keeps a class's tests that have no attempts, with a count of 0 and no average.
// Joining on test and class together keeps attempts made in another class out of the figures. A
// date condition in the WHERE part removes the tests without attempts again, because their
// su_dateended is null.
const QString kTestsFrom = QStringLiteral(
    "FROM (tests INNER JOIN tests_classes ON tests.TST_ID = tests_classes.TST_ID) LEFT JOIN summary ON (tests_classes.TST_ID = summary.TST_ID) "
    "AND (tests_classes.CL_ID = summary.CL_ID) ");

} // namespace

// Picks the statement by report key and, for "mniUsers" and "mniFeedback", also by the number of
// ids. Empty text means there is nothing to list: an id that is no number, a missing class id
// where one is needed, or a key that matches no branch. The branches differ in how they place "
// and " around the optional date condition, so each has to be checked with and without dates.
QString buildDetailsStatement(const QString& nodeKey, const StatementInputs& in)
{
    NodeIds n;
    if (!nodeIds(nodeKey, n))
        return {};
    const QString& r = n.reportKey;
    const QStringList& ids = n.ids;
    const bool has0 = n.has0;
    const qint64 id0 = n.id0, id1 = n.id1, id2 = n.id2;

    // A template whose %DATE% is replaced by the column name, since the feedback statement calls
    // the summary table s and the others use its full name. Both ends of the range are included.
    // It stays empty without a date range, and the branches test for that.
    QString d;
    if (in.useDate)
        d = QStringLiteral("%DATE% >= ") + in.dateFrom + QStringLiteral(" AND %DATE% <= ") + in.dateTo + u' ';
    // Never empty, so it can always follow an " and "; an administrator gets the neutral 1=1. For
    // others it names classes.cl_id, so a statement using %CLASS_FILTER% must have the classes
    // table in its FROM part under that name.
    const QString f = in.userType == 1 ? QStringLiteral(" 1=1 ") : QStringLiteral(" classes.cl_id IN ( ") + in.classList + QStringLiteral(") ");
    const QString dSummary = QString(d).replace(QStringLiteral("%DATE%"), QStringLiteral("summary.su_dateended"));
    const QString dFeedback = QString(d).replace(QStringLiteral("%DATE%"), QStringLiteral("s.su_dateended"));
    auto num = [](qint64 v) { return QString::number(v); };

    QString s;
    if (r == QLatin1String("mniScores")) {
        // Counts attempts per class and starts from summary, so a class without attempts has no
        // row. Tests of type 1 are left out here and in the other score lists; "mniSurvery" lists
        // exactly those.
        s = QStringLiteral("SELECT classes.cl_id, classes.cl_code,classes.cl_desc,COUNT(summary.cl_id)")
            + QStringLiteral("FROM (summary INNER JOIN classes ON summary.cl_id = classes.cl_id )")
            + QStringLiteral("LEFT JOIN tests ON summary.tst_id = tests.tst_id ") + QStringLiteral(" WHERE tests.tst_testtype <> ")
            + QStringLiteral("1") + QStringLiteral(" and ") + (d.isEmpty() ? QStringLiteral(" ") : u' ' + dSummary + QStringLiteral(" and "))
            + QStringLiteral(" %CLASS_FILTER%") + QStringLiteral("GROUP BY classes.cl_id,classes.cl_code,classes.cl_desc ");
    } else if (isOneOf(r, {"mniTestScores", "mniQuestion", "mniSubject", "mniAnswer", "mniTestActivity", "mniTestKey", "mniPValue",
                          "mniCustomStateCode"})) {
        if (!has0)
            return {};
        // One row per test of the class: latest end date, number of attempts and average score, in
        // the order of the "Date Taken", "Times Taken" and "Score AVG" columns.
        s = QStringLiteral("SELECT tests.tst_id,tests.tst_name, tests.tst_desc,max(su_dateended) AS Expr1, ")
            + QStringLiteral("COUNT(summary.tst_id) As Expr2,AVG(summary.su_LASTSCORE) As AVGId ") + kTestsFrom
            + QStringLiteral("WHERE tests_classes.cl_id = ") + num(id0) + QStringLiteral("  AND tests.tst_testtype <> ") + QStringLiteral("1")
            + QStringLiteral(" ") + (d.isEmpty() ? QString() : QStringLiteral(" and ") + dSummary)
            + QStringLiteral(" group by tests.tst_id,tests.tst_name,tests.tst_desc ");
    } else if (r == QLatin1String("mniSurvery")) {
        if (!has0)
            return {};
        // The constant 0 fills the hidden su_id column: a row sums up many attempts and has no
        // single attempt id, but the columns after it must keep their positions.
        s = QStringLiteral("SELECT  tests.tst_id, summary.cl_id, 0, tests.tst_surveytofollow,tests.tst_name,tests.tst_desc,max(su_dateended) AS Expr1, ")
            + QStringLiteral("COUNT(summary.tst_id) As Expr2 ") + kTestsFrom + QStringLiteral("WHERE tests_classes.cl_id = ") + num(id0)
            + QStringLiteral("  AND tests.tst_testtype = ") + QStringLiteral("1") + QStringLiteral(" ")
            + (d.isEmpty() ? QString() : QStringLiteral(" and ") + dSummary)
            + QStringLiteral(" group by tests.tst_id,tests.tst_name,tests.tst_desc , summary.cl_id, tests.tst_surveytofollow ");
    } else if (r == QLatin1String("mniUsers") && ids.size() == 3) {
        // A key with three ids names one user by the last: "mniUsers_2_0_15" lists the attempts of
        // user 15. takers is joined a second time as proctors, with an outer join so that attempts
        // without a proctor stay in the list with empty names. Both forms of the date part end in
        // " and " because the class filter follows.
        s = QStringLiteral("SELECT summary.su_id, summary.ta_id, summary.cl_id, summary.tst_id, classes.cl_code, tests.tst_name, tests.tst_desc, "
                           "summary.su_dateended, summary.su_lastscore, ")
            + QStringLiteral("summary.su_q_bank_score , proctors.ta_first as pr_first, proctors.ta_last as pr_last ")
            + QStringLiteral("FROM ((tests INNER JOIN summary ON tests.tst_id = summary.tst_id) ")
            + QStringLiteral("INNER JOIN classes ON classes.cl_id = summary.cl_id) left outer  join takers proctors on proctors.ta_id = summary.su_proctor_id  ")
            + QStringLiteral("WHERE summary.ta_id = ") + num(id2) + QStringLiteral(" AND tests.tst_testtype <> ") + QStringLiteral("1")
            + QStringLiteral(" ") + (d.isEmpty() ? QStringLiteral(" and ") : QStringLiteral(" and ") + dSummary + QStringLiteral(" and "))
            + QStringLiteral(" %CLASS_FILTER%");
    } else if (r == QLatin1String("mniUsers") && ids.size() == 2 && has0) {
        // The top of a type also lists the users filed in no folder.
        const QString folder = id1 == 0 ? QStringLiteral("(hier_id = 0 or hier_id is null)") : QStringLiteral("takers.hier_id = ") + num(id1);
        // The first id is the user type and the second the folder: "mniUsers_2_5" lists users of
        // type 2 in folder 5. The inner joins leave only users who have an attempt in a class the
        // filter lets through, and the count covers just those attempts.
        s = QStringLiteral("SELECT  takers.ta_id, takers.ta_last, takers.ta_first, count(summary.ta_id) ")
            + QStringLiteral("FROM tests INNER JOIN (takers INNER JOIN (summary inner join classes on summary.cl_id = classes.cl_id)  ON takers.ta_id "
                             "= summary.ta_id) ON tests.tst_id = summary.tst_id  ")
            + QStringLiteral("WHERE  ") + folder + QStringLiteral(" AND tests.tst_testtype <> ") + QStringLiteral("1") + QStringLiteral(" ")
            + (d.isEmpty() ? QString() : QStringLiteral(" and ") + dSummary) + QStringLiteral(" and  %CLASS_FILTER% ")
            + QStringLiteral(" and takers.ta_usertype = ") + num(id0) + QStringLiteral(" and ta_isdisabled=") + in.inlineFalse
            + QStringLiteral(" group by takers.ta_id, ta_last, ta_first order by  takers.ta_id ");
    } else if (isOneOf(r, {"mniUsersSubject", "mniStudiGuide", "mniQuestionReference"})) {
        if (!has0)
            return {};
        // One row per attempt, not per user, so a user who took a test twice appears twice, each
        // time with its own su_id.
        s = QStringLiteral("SELECT classes.cl_id, takers.ta_id, tests.tst_id, summary.su_id, takers.ta_last, takers.ta_first, tests.tst_name, "
                           "tests.tst_desc, summary.su_dateended, summary.su_lastscore ")
            + QStringLiteral("FROM (((summary INNER JOIN tests ON summary.tst_id = tests.tst_id) ")
            + QStringLiteral("INNER JOIN classes ON summary.cl_id = classes.cl_id) ") + QStringLiteral("INNER JOIN takers ON summary.ta_id = takers.ta_id)")
            + QStringLiteral("WHERE summary.cl_id = ") + num(id0) + QStringLiteral(" AND tests.tst_testtype <> ") + QStringLiteral("1")
            + (d.isEmpty() ? QString() : QStringLiteral(" and ") + dSummary) + QStringLiteral(" order by classes.CL_ID, tests.tst_id, takers.ta_id");
    } else if (r == QLatin1String("mniEnrollment")) {
        // Counts the members of each class. Memberships are not attempts, so the date range plays
        // no part, and the inner join leaves out classes without members.
        s = QStringLiteral("SELECT classes.cl_id, classes.cl_code, classes.cl_desc, COUNT(takers_classes.cl_id) ")
            + QStringLiteral("FROM classes INNER JOIN takers_classes ON takers_classes.cl_id = classes.cl_id ")
            + QStringLiteral("GROUP BY classes.cl_id, classes.cl_code, classes.cl_desc");
    } else if (isOneOf(r, {"mniTestList", "mniQuestionReferenceSearch", "mniTestResp"})) {
        // Counts the tests assigned to each class, whether or not anyone took them; neither dates
        // nor the test type matter, as summary and tests are not read.
        s = QStringLiteral("SELECT classes.cl_id, classes.cl_code,classes.cl_desc,COUNT(tests_classes.cl_id)")
            + QStringLiteral("FROM classes INNER JOIN tests_classes ON tests_classes.cl_id = classes.cl_id ")
            + QStringLiteral("GROUP BY classes.cl_id,classes.cl_code,classes.cl_desc ");
    } else if (r == QLatin1String("mniFeedback")) {
        // The three nodes that have a list: "mniFeedback" for all classes, "mniFeedback_4" for
        // class 4 and "mniFeedback_4_17" for test 17 in class 4. A third id gives no statement.
        const bool reportNode = !has0 && ids.size() == 1;
        const bool classNode = has0 && ids.size() == 1;
        const bool testNode = has0 && ids.size() == 2;
        if (!reportNode && !classNode && !testNode)
            return {};
        s = QStringLiteral("select s.su_id,c.cl_code,te.tst_name, sec.section_name, d.de_id, q.q_text, t.ta_last, t.ta_first, d.de_feedbackrtf from summary s, detail d, ");
        s += reportNode ? QStringLiteral(" takers t, sections sec, vl_questions q, classes c, tests te where q.tst_id = s.tst_id and q.section_id = sec.section_id and sec.tst_id = ")
                        : QStringLiteral(" takers t, sections sec, vl_questions q, classes c, tests te  where q.tst_id = s.tst_id and q.section_id = sec.section_id and sec.tst_id = ");
        // Completes the condition "sec.tst_id =" that the piece before it leaves open, so it has
        // to come directly after that piece. An answer is matched to its question by number and
        // section together.
        const QString common = QStringLiteral(" s.tst_id and s.ta_id = t.ta_id and s.su_id = d.su_id and d.de_id = q.q_number and d.section_id = sec.section_id ");
        if (reportNode) {
            s += common + QStringLiteral(" and s.cl_id > 0");
            // An instructor sees the comments of the own classes only.
            if (in.userType != 1)
                s += QStringLiteral(" and s.cl_id in (") + in.classList + u')';
            s += QStringLiteral(" and c.cl_id = s.cl_id and te.tst_id = s.tst_id and ");
        } else if (classNode) {
            s += common + QStringLiteral("and s.cl_id = ") + num(id0) + QStringLiteral(" and c.cl_id = s.cl_id and te.tst_id = s.tst_id and ");
        } else {
            s += common + QStringLiteral("and s.tst_id = ") + num(id1) + QStringLiteral(" and s.cl_id = ") + num(id0)
                 + QStringLiteral(" and c.cl_id = s.cl_id and te.tst_id = s.tst_id and ");
        }
        // Leaves out answers without a comment. The empty RTF text is 13 characters long, which is
        // why the first 13 are compared; a null comment is dropped too, since NOT IN is not true
        // for null. Each variant above ends in " and " so that this condition can follow.
        s += in.substrName + QStringLiteral("(de_feedbackrtf, 1, 13) NOT IN ('', '") + in.emptyComment + QStringLiteral("') ");
        if (!d.isEmpty())
            s += QStringLiteral(" and ") + dFeedback;
        s += QStringLiteral(" order by sec.section_num, d.de_id, t.ta_last, t.ta_first");
    } else if (r == QLatin1String("mniUserActivity")) {
        if (!has0)
            return {};
        // Starts from the members of the class, so a member without attempts is listed with a
        // count of 0. With a date range these members drop out, because the condition on
        // su_dateended fails for null.
        s = QStringLiteral("SELECT  takers.ta_id, takers.ta_last, takers.ta_first, count(summary.ta_id) ")
            + QStringLiteral("FROM (takers  INNER JOIN takers_classes ON takers.ta_id = takers_classes.ta_id)  ")
            + QStringLiteral("LEFT JOIN summary ON (takers_classes.ta_id = summary.ta_id) AND (takers_classes.CL_ID = summary.CL_ID) ")
            + QStringLiteral("WHERE takers_classes.cl_id = ") + num(id0) + (d.isEmpty() ? QString() : QStringLiteral(" and ") + dSummary)
            + QStringLiteral(" group by takers.ta_id, ta_last, ta_first order by  takers.ta_id ");
    }
    // Done once for all branches; a statement without the placeholder passes unchanged, and the
    // empty text of an unknown report key stays empty.
    s.replace(QStringLiteral("%CLASS_FILTER%"), f);
    return s;
}

QString classesTreeSQL(int32_t userType, int32_t userId)
{
    if (userType == 1)
        return QStringLiteral("SELECT classes.cl_id, classes.cl_code, classes.cl_desc  from classes order by cl_code asc");
    // Reads the same takers_classes rows as getUserClassList, so the tree offers the classes that
    // the class filter lets through.
    return QStringLiteral("SELECT classes.cl_id, classes.cl_code, classes.cl_desc  from classes inner join takers_classes on classes.cl_id = "
                          "takers_classes.cl_id where takers_classes.ta_id = ")
           + QString::number(userId) + QStringLiteral(" order by cl_code asc");
}

QString testsTreeSQL(qint64 classId)
{
    // Lists every test assigned to the class, those of type 1 included, as the type is not looked
    // at.
    return QStringLiteral("SELECT t.tst_id, t.tst_name from tests t, tests_classes tc where tc.tst_id = t.tst_id and tc.cl_id = ")
           + QString::number(classId) + QStringLiteral(" order by t.tst_name");
}

QString foldersTreeSQL(qint64 type, qint64 folder)
{
    // Fetches one level only: the folders directly below the given one. Deeper levels take a
    // further call with the id of a folder found here.
    return QStringLiteral("select hier_id, hier_name from taker_hier where hier_type = ") + QString::number(type)
           + QStringLiteral(" and parent_id = ") + QString::number(folder) + QStringLiteral(" order by hier_name");
}

QString usersTreeSQL(qint64 type, qint64 folder, int32_t userType, const QString& classList, const QString& inlineFalse)
{
    // Folder 0 is the top of a user type and also takes users whose folder is null. The brackets
    // around this "or" in both statements are needed: "and" binds tighter, and without them users
    // of every type without a folder would appear.
    const QString n = folder == 0 ? QStringLiteral(" or hier_id is null") : QString();
    if (userType == 1)
        return QStringLiteral("SELECT takers.ta_id, ta_last, ta_first, ta_username, hier_id from takers where   (hier_id = ") + QString::number(folder)
               + n + QStringLiteral(") and ta_usertype = ") + QString::number(type) + QStringLiteral(" and ta_isdisabled = ") + inlineFalse
               + QStringLiteral(" order by ta_username asc");
    // distinct is needed because the join yields one row per class: a user in classes 4 and 9
    // would otherwise be listed twice.
    return QStringLiteral("SELECT distinct takers.ta_id, ta_last, ta_first, ta_username, hier_id from takers  inner join takers_classes on "
                          "takers.ta_id = takers_classes.ta_id  where takers_classes.cl_id in ( ")
           + classList + QStringLiteral(")  and   (hier_id = ") + QString::number(folder) + n + QStringLiteral(") and ta_usertype = ")
           + QString::number(type) + QStringLiteral(" and ta_isdisabled = ") + inlineFalse + QStringLiteral(" order by ta_username asc");
}

const QStringList& reportsWithClasses()
{
    // Apart from "mniFeedback", these reports give a details statement only once a class id is in
    // the key. "mniUsers" is in neither list, as its nodes are user types and folders.
    static const QStringList keys = {QStringLiteral("mniTestScores"), QStringLiteral("mniUsersSubject"), QStringLiteral("mniStudiGuide"),
                                     QStringLiteral("mniQuestionReference"), QStringLiteral("mniSurvery"), QStringLiteral("mniQuestion"),
                                     QStringLiteral("mniSubject"), QStringLiteral("mniAnswer"), QStringLiteral("mniPValue"),
                                     QStringLiteral("mniTestKey"), QStringLiteral("mniTestActivity"), QStringLiteral("mniUserActivity"),
                                     QStringLiteral("mniFeedback")};
    return keys;
}

const QStringList& reportsWithoutChildren()
{
    // Their statements use no id, so the bare report key is enough to fill the grid.
    static const QStringList keys = {QStringLiteral("mniScores"), QStringLiteral("mniTestList"), QStringLiteral("mniTestResp"),
                                     QStringLiteral("mniQuestionReferenceSearch"), QStringLiteral("mniEnrollment")};
    return keys;
}

} // namespace vlreports
