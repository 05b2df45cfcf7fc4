#pragma once
// The SELECT texts behind the report templates, one builder per template, shared
// by Veltora and VLReports. Each is a pure function: the caller's condition goes
// between a fixed select list with its joins (written Access-style, nested pairs
// in parentheses) and a fixed ORDER BY.
//
// Where the text before the condition ends in "where " or "and ", the condition
// must be one whole condition. Builders 2 and 6 end in a value, builder 7 in
// "0=0 ": their condition is empty or begins with " and".
//
// No report sees a password: builder 1 selects '' AS ta_password.
#include <QString>

class CDAC_ADO;

namespace modReportSQL {

QString GetClassEnrollmentSQL(const QString& cond);                                                                 // 1
QString GetStateCodeSQL(const QString& cond, int32_t classId, int32_t testId, bool includeUnattempted);             // 2
QString GetSummaryTestScoreSQL(const QString& cond);                                                                // 3
QString GetDetailTestScoreSQL(const QString& cond);                                                                 // 4
QString GetUserSubjectSQL(const QString& cond);                                                                     // 5
QString GetTestActivitySQL(const QString& cond, int32_t classId, int32_t testId, bool includeUnattempted);          // 6
QString GetUserActivitySQL(const QString& cond, bool flag = false);                                                 // 7
QString GetSharedTestScoreSQL(const QString& cond);                                                                 // 8
// Disabled users are left out; a Null flag counts as not disabled. falseLiteral is
// the engine's inline false (CDAC_ADO::EscapeBoolDB(false, true)).
QString GetUserFolderScoreSQL(const QString& cond, const QString& falseLiteral);                                    // 9
QString GetUserFolderScoreSQL(const QString& cond, CDAC_ADO& db);
QString GetSummaryUserScoreSQL(const QString& cond);                                                                // 10
QString GetDetailUserScoreSQL(const QString& cond);                                                                 // 11
QString GetEssayReportSQL(const QString& cond);                                                                     // 12
QString GetQuestionReferenceSQL(const QString& cond);                                                               // 13
QString GetQuestionReferenceTestSQL(const QString& cond);                                                           // 14
QString GetQuestionFeedbackSQL(const QString& cond);                                                                // 15
QString GetQuestionReferenceGroupedSQL(const QString& cond, bool firstFlag, bool secondFlag);                        // 16
QString GetQuestionAnalysisSQL(const QString& cond);                                                                // 17
QString GetSubjectAnalysisSQL(const QString& cond);                                                                 // 18
QString GetAnswerAnalysisSQL(const QString& cond);                                                                  // 19
QString GetAnswerAnalysisAllClassesSQL(const QString& cond);                                                        // 20
QString GetClassScoresSQL(const QString& cond);                                                                     // 21
QString GetTestsListSQL(const QString& cond);                                                                       // 22
QString GetSurveySQL(const QString& cond);                                                                          // 23
QString GetSurveyOrderSQL(const QString& cond);                                                                     // 24
QString GetPValueSQL(const QString& cond);                                                                          // 25
QString GetQuestionSearchSQL(const QString& cond);                                                                  // 26
QString GetTestsResponseSQL(const QString& cond);                                                                   // 27

} // namespace modReportSQL
