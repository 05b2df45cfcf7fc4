#pragma once
// One row of table tests (a test, a survey or a question bank) with its messages,
// its schedule options and display flags, and the members the Rizode fills while
// an attempt runs.
#include "common/VLMessage.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <memory>

class VLDatabase;

class VLTest {
public:
    VLTest() { Reset(); }

    QVariant tst_id;   // not read or written by the record itself

    QString Name;
    QString Description;
    int32_t CreatorID = 0;
    int32_t ID = 0;
    QDateTime Created;
    QDateTime LastModified;
    float TotalScore = 0;
    bool IsRandom = false;
    QString BankMethod;          // stored as "FALSE" when empty
    int32_t BankType = 0;        // held only
    double DefaultScore = 0;
    bool TestingPermitted = false;
    QDateTime ActiveFrom;
    QDateTime ActiveTo;
    int32_t RetakeOptions = 0;   // 0 none, 1 unlimited, 2 limited to RetakeTimes
    int32_t RetakeTimes = 0;
    int32_t RetakeWhen = 2;
    int32_t RetakeBeginning = 0;
    bool AccumulateTime = false;
    bool IsTimed = false;
    double TimeLimit = 0;
    int32_t UseDisclaimer = 0;
    QString DisclaimerText;
    bool ShowCorrectAnswer = false;
    bool ShowScore = false;
    bool AnswerOnce = false;
    bool ForwardOnly = false;
    bool ShowHint = false;
    bool NewQuestionsAtRetake = false;
    QString GradeScale;
    int32_t feedbackSoundOK = 0;        // loaded only
    int32_t feedbackSoundNOK = 0;       // loaded only
    int32_t feedbackSoundPartial = 0;   // loaded only
    bool MultipleScores = false;
    int32_t TestType = 0;   // 0 test, 1 survey, 2 test followed by a survey, 3 question bank
    int32_t FollowingSurveyID = 0;
    int32_t FollowingSurveyClassID = 0;
    bool CompleteSurvey = false;
    bool PrintCertificate = false;
    QString Certificate;
    QString CertificateText;
    bool ShowPassFail = false;
    double PassFailPercent = 0;
    QString OtherOptions;
    bool EnablePS = false;
    bool EnableCP = false;
    int32_t PreReqTestID = 0;
    int32_t PreReqTestClassID = 0;
    bool AllowReview = false;
    bool DualLogin = false;
    bool SecureTesting = false;
    bool EndPass = false;
    bool EndFail = false;
    bool FeedbackQuestion = false;
    bool FeedbackTest = false;
    bool TestComplete = false;
    bool AskFeedbackQuestion_During = false;
    bool AskFeedbackQuestion_After = false;
    QString Notes;
    bool ShowScoreDuring = false;
    bool NoOmit = false;
    bool AnsVerify = false;
    bool FeedbackCorrect = false;
    bool FeedbackPartial = false;
    bool PauseTimeBetweenSections = false;
    QString PassedWhen = QStringLiteral("0");   // "0" by the test percent, "1" when every section is passed
    int32_t PrintOption = 0;
    QString PrintTemplate;

    // Schedule options, stored together in tst_schedule_opts.
    bool hasDeadline = false;
    int32_t deadlineDays = 0;
    QString deadlineType;
    bool hasReEligibility = false;
    int32_t reEligibilityDays = 0;
    QString reEligibilityType;
    bool hasReEligibilityPassException = false;
    bool bCountEligibilityDayAsMidnight = false;
    bool retakesNextMidnight = false;
    QString retakesStaggeredString;

    // Display flags, stored together in tst_guiopts (positions 1..12).
    bool bHideFeatures = false;
    bool bHideClear = false;
    bool bHideSummaryDuring = false;
    bool bHideFontResizeDuring = false;
    bool bHideHelpDuring = false;
    bool bHideFlagDuring = false;
    bool HideScoresBySubectAfter = false;
    bool HideScorePercent = false;
    bool HideScorePoints = false;
    bool bHideTimerDuring = false;
    bool bPrintCertOnlyIfPassed = false;
    bool HideScoresByQuestionAfter = false;

    // Filled by the Rizode while an attempt runs; neither loaded nor stored.
    int32_t ClassID = 0;
    QString Class;
    QString ClassDesc;
    QDateTime testDate;
    bool ExitOK = false, hasEssays = false, bIsSurvey = false;
    int32_t TimeUsed = 0;   // seconds used before the present start of the clock
    int32_t mediaX = 0;     // the media window's left and top in twips, 0 = not placed yet
    int32_t mediaY = 0;
    int32_t lSUIDofTest = 0, lIDofTest = 0;
    bool isClosed = false;
    float bankScore = 0;
    int32_t Attempts = 0;
    float total = 0;
    float score = 0;
    float percent = 0;
    QDateTime eligible;     // when the taker may start the test again
    int32_t ProctorID = 0;
    int32_t last_section = 0;

    void Reset();
    // A missing id (or more than one row) resets the record.
    void InitFromDB(VLDatabase& vldb, int32_t id);
    void CommitToDB(VLDatabase& vldb);
    bool IsValid() const { return ID != 0; }
    std::unique_ptr<VLTest> Clone() const;

    void CloneTestMessages(const VLMessageList& tmpTestMessages) { m_messages = tmpTestMessages.cloned(); }
    VLMessageList GetTestMessages() const { return m_messages; }
    VLMessagePtr GetSpecTestMessage(int index) const { return m_messages.at(index); }
    void UpdateVLMessage(const VLMessagePtr& message, int index) { m_messages.put(message, index); }

    // The stored pass flag of an attempt.
    bool isTestPassed(VLDatabase& vldb, int32_t suID) const;
    // Pass or fail of an attempt by the test's rule (score and bankScore for the percent rule).
    bool isTestPassed_Compute(VLDatabase& vldb, int32_t suID) const;

    // Sets the ten schedule members from the stored text; a number outside 16 bits raises 6.
    void ParseScheduleOptions(const QString& ScheduleOptions);
    // The stored text of the schedule members.
    QString scheduleOptionsText() const;
    QString guiOptionsText() const;
    void parseGuiOptions(const QString& text);

private:
    void copySettingsTo(VLTest& t) const;
    VLMessageList m_messages;
};
