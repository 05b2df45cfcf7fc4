/*
 * Turns a chosen report node and the state of the grid into a RunPlan. planReport splits the node
 * key, prepares the date condition, then goes through one chain of branches that builds the WHERE
 * fragment and passes it to a modReportSQL builder. Ids taken from the key or the grid go through
 * runId, so text that is not a number raises an error instead of entering a query. Some branches
 * also prompt the user or fill scratch tables, so planning a report can change data. The plan
 * stays at Output::Nothing until a branch completes it, which makes an early return mean that
 * nothing is to run.
 */
#include "VLReports/modReportRun.h"
#include "VLReports/modAnswerAnalysis.h"
#include "VLReports/modItemAnalysis.h"
#include "VLReports/modSurveyTables.h"
#include "common/VLDatabase.h"
#include "common/modReportSQL.h"
#include "platform/Prompt.h"
#include "platform/VLError.h"

#include <QStringList>
#include <limits>

namespace vlreports {

namespace {

// Engine type 5 tests for empty feedback by its byte length, the others by comparing with an empty
// string. Both fragments begin with "and" because they are appended to a finished condition.
const QString kFeedbackSqlServer = QStringLiteral("and ( NOT ((detail.de_feedbackrtf IS NULL) OR (DATALENGTH(de_feedbackrtf) = 0))) ");
const QString kFeedbackOthers = QStringLiteral("and ( NOT ((detail.de_feedbackrtf IS NULL) OR (de_feedbackrtf = ''))) ");
// Compares the score with the full points, so a partly credited answer counts as missed too.
const QString kMissedOnly = QStringLiteral("and detail.de_score <> vl_questions.q_points ");

// An absent date condition adds nothing, which avoids a dangling "and" at the end of the WHERE
// text.
QString tailLower(const QString& d) { return d.isEmpty() ? QString() : QStringLiteral(" and ") + d; }
QString tailUpper(const QString& d) { return d.isEmpty() ? QString() : QStringLiteral(" AND ") + d; }

} // namespace

int32_t runId(const QString& text)
{
    const QString t = text.trimmed();
    bool ok = !t.isEmpty();
    // Accepts digits with one leading sign, and a sign alone fails because of the size test. So "
    // +12 " gives 12, while "", "-" and "1.5" raise error 13.
    for (qsizetype i = 0; ok && i < t.size(); ++i)
        ok = t.at(i).isDigit() || (i == 0 && t.size() > 1 && (t.at(0) == u'-' || t.at(0) == u'+'));
    const qlonglong v = ok ? t.toLongLong(&ok) : 0;
    // The value is read as 64 bits first, so a number such as 3000000000 is caught here rather
    // than wrapped by the cast.
    if (!ok || v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        vb::Raise(13, QStringLiteral("VLReports"), QStringLiteral("Type mismatch"));
    return int32_t(v);
}

QString selectionIdList(const QStringList& cells)
{
    // The leading -1 keeps the SQL list valid when no row is marked: no cells give "(-1)", cells 5
    // and 7 give "(-1,5,7)".
    QString out = QStringLiteral("(-1");
    for (const QString& c : cells)
        out += u',' + QString::number(runId(c));
    return out + u')';
}

RunPlan planReport(VLDatabase& vldb, const RunRequest& request, const RunGrid& grid, QString& searchText)
{
    CDAC_ADO& db = vldb.Database();
    const RunOptions& o = request.options;
    RunPlan p;
    // Splits at the first underscore: "mniScores_12" gives K "mniScores" and N "12". A key without
    // one is all K and leaves N empty.
    const qsizetype cut = request.nodeKey.indexOf(u'_');
    p.K = cut < 0 ? request.nodeKey : request.nodeKey.left(cut);
    p.N = cut < 0 ? QString() : request.nodeKey.mid(cut + 1);
    // Two parts after the key, as in "mniUsers_12_3", select the group variant. That branch must
    // not call N(), since "12_3" is not a number and would raise.
    if (p.K == QLatin1String("mniUsers") && p.N.split(u'_').size() == 2)
        p.K = QStringLiteral("mniUsersGroup");
    // Both ends of the range are inclusive. The column name stays a placeholder because reports
    // filter on either the start or the end date.
    const QString range = request.useDate ? QStringLiteral("%DATE% >= ") + db.EscapeDateDB(request.dateFrom) + QStringLiteral(" AND %DATE% <= ")
                                                + db.EscapeDateDB(request.dateTo) + u' '
                                          : QString();
    auto dateOn = [&](const char* column) {
        // Works on a copy, since replace changes the string in place. Without a date range the
        // result is empty, and the tail helpers then add nothing.
        QString d = range;
        return d.replace(QLatin1String("%DATE%"), QLatin1String(column));
    };
    // Activity reports keep the takers who never started.
    auto startedOrNever = [&] {
        // The outer parentheses keep the "or" together when the condition is joined to others with
        // AND.
        const QString d = dateOn("summary.su_datestarted");
        return d.isEmpty() ? d : QStringLiteral("(summary.su_datestarted is null or (") + d.trimmed() + QStringLiteral(")) ");
    };
    // A callback that is not set counts as no marked rows here, and as an empty cell in R, which
    // T() then rejects with error 13.
    auto I = [&](int column) { return selectionIdList(grid.markedCells ? grid.markedCells(column) : QStringList()); };
    auto R = [&](int column) { return grid.selectedCell ? grid.selectedCell(column) : QString(); };
    // N and T are parsed when called, not up front, so reports that need no class or test id also
    // run from nodes or rows without one.
    auto N = [&] { return runId(p.N); };
    auto T = [&] { return runId(R(1)); };
    // Completes the plan in one step. Branches that have to stop return before calling it.
    auto use = [&](QString w, QString s, const char* f, const char* h) {
        p.W = std::move(w);
        p.S = std::move(s);
        p.F = QLatin1String(f);
        p.H = QLatin1String(h);
        p.output = RunPlan::Output::Template;
    };
    // Bound after the mniUsersGroup change above, so the chain compares the final key.
    const QString& K = p.K;

    if (K == QLatin1String("mniScores")) {
        p.D = dateOn("summary.su_dateended");
        const QString w = QStringLiteral(" summary.cl_id in ") + I(1) + tailLower(p.D);
        use(w, modReportSQL::GetClassScoresSQL(w), "SClass.rpt", "Reports - Class Scores");
    } else if (K == QLatin1String("mniTestScores") && request.summary && !o.otherClass) {
        // The order of the three mniTestScores branches matters: summary for one class, then
        // summary across classes, then detail, which ignores the other-class option.
        p.D = dateOn("summary.su_dateended");
        const QString w = QStringLiteral(" summary.tst_id in ") + I(1) + QStringLiteral(" and summary.cl_id = ") + QString::number(N()) + tailLower(p.D);
        use(w, modReportSQL::GetSummaryTestScoreSQL(w), "STest.rpt", "Reports - Summary Test Score");
    } else if (K == QLatin1String("mniTestScores") && request.summary) {
        p.D = dateOn("summary.su_dateended");
        // Leaves out the class condition, so attempts from other classes holding the same tests
        // are included.
        const QString w = QStringLiteral(" summary.tst_id in ") + I(1) + tailLower(p.D);
        use(w, modReportSQL::GetSharedTestScoreSQL(w), "Test Across Classes.rpt", "Reports - Summary Shared Test Score");
    } else if (K == QLatin1String("mniTestScores")) {
        p.D = dateOn("summary.su_dateended");
        const QString w = QStringLiteral(" summary.TST_ID IN ") + I(1) + QStringLiteral(" and summary.cl_id = ") + QString::number(N()) + tailLower(p.D);
        use(w, modReportSQL::GetDetailTestScoreSQL(w), "Dtest.rpt", "Reports - Detail Test Score");
    } else if (K == QLatin1String("mniUsers")) {
        p.D = dateOn("summary.su_dateended");
        const QString w = QStringLiteral(" summary.su_id in ") + I(1) + tailLower(p.D);
        if (request.summary)
            use(w, modReportSQL::GetSummaryUserScoreSQL(w), "SUser.rpt", "Reports - Summary Student Score");
        else
            use(w, modReportSQL::GetDetailUserScoreSQL(w), o.showAnswers ? "DUserEx.rpt" : "DUser.rpt", "Reports - Detail Student Score");
    } else if (K == QLatin1String("mniUsersGroup")) {
        p.D = dateOn("summary.su_dateended");
        // The marked cells are matched against takers here, not against attempts as in the
        // mniUsers branch.
        const QString w = QStringLiteral(" takers.ta_id in ") + I(1) + tailLower(p.D);
        use(w, modReportSQL::GetUserFolderScoreSQL(w, db), "SGroup.rpt", "Reports - Summary Student Score");
    } else if (K == QLatin1String("mniUsersSubject")) {
        p.D = dateOn("summary.su_dateended");
        // This report takes its attempt ids from grid column 4, not from column 1.
        const QString w = QStringLiteral(" summary.su_id in ") + I(4) + tailLower(p.D);
        use(w, modReportSQL::GetUserSubjectSQL(w), "UserSubject.rpt", "Reports - By Subject");
    } else if (K == QLatin1String("mniQuestionReference")) {
        p.D = dateOn("summary.su_dateended");
        QString w = QStringLiteral(" summary.su_id in ") + I(4) + tailLower(p.D);
        // qrefQref takes precedence when both layout options are set. The grouped layout hands
        // allQ to its query builder, while the other two narrow the condition themselves.
        if (o.qrefQref) {
            if (!o.allQ)
                w += kMissedOnly;
            use(w, modReportSQL::GetQuestionReferenceTestSQL(w), "QRefT.rpt", "Reports - Question Reference");
        } else if (o.qrefGS) {
            use(w, modReportSQL::GetQuestionReferenceGroupedSQL(w, o.allQ, o.percentAll), "QRefGQ.rpt", "Reports - Question Reference");
        } else {
            if (!o.allQ)
                w += kMissedOnly;
            use(w, modReportSQL::GetQuestionReferenceSQL(w), "QRef.rpt", "Reports - Question Reference");
        }
    } else if (K == QLatin1String("mniFeedback")) {
        p.D = dateOn("summary.su_dateended");
        QString w = QStringLiteral(" summary.su_id in ") + I(1) + tailLower(p.D);
        if (!o.allQ)
            w += db.DatabaseEngineType() == 5 ? kFeedbackSqlServer : kFeedbackOthers;
        use(w, modReportSQL::GetQuestionFeedbackSQL(w), "QFeedback.rpt", "Reports - Question Feedback");
    } else if (K == QLatin1String("mniTestResp")) {
        // No date condition is applied here, nor in the test list, reference search and enrollment
        // branches, so p.D stays empty for them even when a range is set.
        const QString w = QStringLiteral(" summary.cl_id in ") + I(1);
        use(w, modReportSQL::GetTestsResponseSQL(w), "Tresp.rpt", "Reports - Tests Response");
    } else if (K == QLatin1String("mniTestList")) {
        const QString w = QStringLiteral(" classes.cl_id in ") + I(1);
        use(w, modReportSQL::GetTestsListSQL(w), "Tests List.rpt", "Reports - Tests List");
    } else if (K == QLatin1String("mniQuestionReferenceSearch")) {
        QString w = QStringLiteral(" classes.cl_id in ") + I(1);
        // The prompt offers the previous search and its answer replaces the caller's text, even
        // when the search turns out blank and the plan stops below.
        searchText = platform::InputBox(QStringLiteral("Question Reference Search Text:"), QString(), searchText);
        const QString q = db.EscapeSQL(searchText);
        if (q.trimmed().isEmpty())
            return p;
        // A percent sign switches to pattern matching: "ABC%" finds references beginning with ABC,
        // while "ABC" has to match exactly.
        w += q.contains(u'%') ? QStringLiteral(" and q_referenceText like '") + q + u'\''
                              : QStringLiteral(" and q_referenceText = '") + q + u'\'';
        use(w, modReportSQL::GetQuestionSearchSQL(w), "QrefSearch.rpt", "Reports - Tests List");
    } else if (K == QLatin1String("mniEnrollment")) {
        const QString w = QStringLiteral(" classes.cl_id in ") + I(1);
        use(w, modReportSQL::GetClassEnrollmentSQL(w), "Class Enrollment.rpt", "Reports - Enrollment");
    } else if (K == QLatin1String("mniCustomStateCode")) {
        p.D = startedOrNever();
        const QString w = u' ' + tailUpper(p.D);
        // N() and T() are evaluated even when allT is set, so a row with a numeric test id must be
        // selected in either case.
        use(w, modReportSQL::GetStateCodeSQL(w, N(), T(), o.allT), "Custom_TestCode.rpt", "Reports - StateCode");
    } else if (K == QLatin1String("mniQuestion") || K == QLatin1String("mniSubject")) {
        p.D = dateOn("summary.su_dateended");
        // The marked rows limit the tests, while the selected row limits the questions to a single
        // test.
        const QString w = QStringLiteral(" tests.tst_id in ") + I(1) + QStringLiteral(" AND vl_questions.tst_id = ") + QString::number(T())
                          + QStringLiteral(" AND summary.cl_id = ") + QString::number(N()) + tailUpper(p.D);
        if (K == QLatin1String("mniQuestion"))
            use(w, modReportSQL::GetQuestionAnalysisSQL(w), "qresp.rpt", "Reports - Question Analysis");
        else
            use(w, modReportSQL::GetSubjectAnalysisSQL(w), "subjresp.rpt", "Reports - Subject Analysis");
    } else if (K == QLatin1String("mniAnswer")) {
        p.D = dateOn("summary.su_dateended");
        const int32_t test = T();
        // Across classes the node's id is not read at all, so a node without a numeric class part
        // does not raise here.
        const int32_t cls = o.otherClass ? 0 : N();
        const bool built = o.otherClass ? buildAnswerAnalysisAllClasses(test, p.D) : buildAnswerAnalysisForClass(test, p.D);
        // A failed build returns with the output still at Nothing, so no template is opened.
        if (!built)
            return p;
        QString w = QStringLiteral(" tests.tst_id in ") + I(1);
        if (o.otherClass) {
            use(w, modReportSQL::GetAnswerAnalysisAllClassesSQL(w), "AResp All Classes.rpt", "Reports - Answer Analysis");
        } else {
            w += QStringLiteral(" AND classes.cl_id = ") + QString::number(cls);
            use(w, modReportSQL::GetAnswerAnalysisSQL(w), "aresp.rpt", "Reports - Answer Analysis");
        }
    } else if (K == QLatin1String("mniPValue")) {
        p.D = dateOn("summary.su_dateended");
        // Both ids are read before the scratch tables are cleared, so a bad id raises while the
        // earlier rows are still in place.
        const int32_t test = T();
        const int32_t cls = N();
        clearTempTables();
        if (!buildPValueData(test, p.D)) {
            platform::MsgBox(QStringLiteral("There is no test data available because the ") + vldb.ClassReferenceSingular()
                                 + QStringLiteral(", or Test, does not contain any data."),
                             vb::vbExclamation);
            return p;
        }
        // The user id condition keeps the scratch rows of other users out of the result.
        const QString w = QStringLiteral(" tests.tst_id in ") + I(1) + QStringLiteral(" and tests_classes.cl_id = ") + QString::number(cls)
                          + QStringLiteral(" and currusr_id = ") + QString::number(request.currentUserId);
        use(w, modReportSQL::GetPValueSQL(w), "pValue.rpt", "Reports - P-Value/Point Biserial");
    } else if (K == QLatin1String("mniTestActivity")) {
        p.D = startedOrNever();
        // The fragment starts with AND, or is a lone blank without a date range, so the query
        // builder has to place it after a condition of its own.
        const QString w = u' ' + tailUpper(p.D);
        use(w, modReportSQL::GetTestActivitySQL(w, N(), T(), o.allT), "Test Activity.rpt", "Reports - Test Activity");
    } else if (K == QLatin1String("mniUserActivity")) {
        p.D = startedOrNever();
        (void)N();   // the class node's id, a number like every id of a run
        const QString w = QStringLiteral(" and takers_tests.ta_id in ") + I(1) + tailUpper(p.D);
        use(w, modReportSQL::GetUserActivitySQL(w, o.allT), "User Activity.rpt", "Reports - User Activity");
    } else if (K == QLatin1String("mniSurvery")) {
        p.D = dateOn("summary.su_dateended");
        const int32_t test = T();
        const int32_t cls = N();
        const int32_t follow = runId(R(4));
        const QString u = QString::number(request.currentUserId);
        const QString w = QStringLiteral(" tests.TST_ID = ") + QString::number(test) + QStringLiteral(" and tmp_questions.currusr_id = ") + u
                          + QStringLiteral(" and tmp_summary.currusr_id = ") + u;
        // With test 8 selected, a non-zero cell in column 4 counts the attempts whose su_survey is
        // 8, and a zero counts the attempts at test 8 itself. The questions come from test 8
        // either way.
        if (follow != 0)
            buildSurveyTables(test, follow, cls, cls, p.D);
        else
            buildSurveyTables(0, test, cls, cls, p.D);
        use(w, modReportSQL::GetSurveySQL(w), "survey.rpt", "Reports - Survey");
    } else if (K == QLatin1String("mniStudiGuide")) {
        // The study guide gets a list of attempt ids and no query or template, so the caller must
        // branch on the output kind.
        p.idList = I(4);
        p.output = RunPlan::Output::StudyGuide;
    } else if (K == QLatin1String("mniTestKey")) {
        // The test key likewise carries ids only, and both must be numeric.
        p.testId = T();
        p.classId = N();
        p.output = RunPlan::Output::TestKey;
    }
    // any other key (a group node) runs nothing
    return p;
}

} // namespace vlreports
