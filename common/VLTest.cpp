#include "common/VLTest.h"
#include "common/VLDatabase.h"
#include "common/VLRecordRow.h"
#include "common/modVLTests.h"
#include "platform/VB.h"

#include <QStringList>

using namespace VLRecordRow;

namespace {

const QChar kSeparator(0x00A6);   // the broken bar

QDateTime zeroDate() { return vb::FromOADate(0); }

} // namespace

void VLTest::Reset()
{
    Name.clear();
    Description.clear();
    CreatorID = 0;
    ID = 0;
    Created = zeroDate();
    LastModified = zeroDate();
    TotalScore = 0;
    IsRandom = false;
    BankMethod.clear();
    DefaultScore = 0;
    TestingPermitted = false;
    ActiveFrom = QDateTime(vb::Today(), QTime(0, 0));
    ActiveTo = vb::DateAdd(QStringLiteral("m"), 1, ActiveFrom);
    RetakeOptions = 0;
    RetakeTimes = 0;
    RetakeWhen = 2;
    RetakeBeginning = 0;
    AccumulateTime = IsTimed = false;
    TimeLimit = 0;
    UseDisclaimer = 0;
    DisclaimerText.clear();
    ShowCorrectAnswer = ShowScore = AnswerOnce = ForwardOnly = ShowHint = NewQuestionsAtRetake = false;
    GradeScale.clear();
    MultipleScores = false;
    TestType = FollowingSurveyID = FollowingSurveyClassID = 0;
    CompleteSurvey = PrintCertificate = false;
    Certificate.clear();
    CertificateText.clear();
    ShowPassFail = false;
    PassFailPercent = 0;
    OtherOptions.clear();
    EnablePS = EnableCP = false;
    PreReqTestID = PreReqTestClassID = 0;
    AllowReview = DualLogin = SecureTesting = EndPass = EndFail = FeedbackQuestion = FeedbackTest = TestComplete = false;
    AskFeedbackQuestion_During = AskFeedbackQuestion_After = false;
    Notes.clear();
    ShowScoreDuring = NoOmit = AnsVerify = FeedbackCorrect = FeedbackPartial = PauseTimeBetweenSections = false;
    PassedWhen = QStringLiteral("0");
    PrintOption = 0;
    PrintTemplate.clear();
    ParseScheduleOptions(QString());
    parseGuiOptions(QString());
    m_messages.clear();
}

void VLTest::InitFromDB(VLDatabase& vldb, int32_t id)
{
    RecordsetPtr rs = OpenForLoad(vldb.Database(), QStringLiteral("tests"), QStringLiteral("tst_id"), id);
    if (!rs) {
        Reset();
        return;
    }
    auto& r = *rs;
    // An unnamed test is stored with a Null name and must load again.
    Name = text(r, "tst_name");
    Description = text(r, "tst_desc");
    CreatorID = number(r, "tst_ta_id");
    ID = required(r, "tst_id").toInt();
    Created = required(r, "tst_created").toDateTime();
    LastModified = required(r, "tst_modified").toDateTime();
    TotalScore = float(real(r, "tst_total"));
    IsRandom = flag(r, "tst_random");
    BankMethod = text(r, "tst_bank");
    DefaultScore = real(r, "tst_def_score");
    TestingPermitted = flag(r, "tst_active");
    ActiveFrom = required(r, "tst_active_from").toDateTime();
    ActiveTo = required(r, "tst_active_to").toDateTime();
    RetakeOptions = number(r, "tst_retake_options");
    RetakeTimes = number(r, "tst_retake_times");
    RetakeWhen = number(r, "tst_retake_when");
    RetakeBeginning = number(r, "tst_at_beginning");
    AccumulateTime = flag(r, "tst_accumulatetime");
    IsTimed = flag(r, "tst_timed");
    TimeLimit = real(r, "tst_timelimit");
    UseDisclaimer = number(r, "tst_disc");
    DisclaimerText = text(r, "tst_disctext");
    ShowCorrectAnswer = flag(r, "tst_showcorrectanswer");
    ShowScore = flag(r, "tst_showscore");
    AnswerOnce = flag(r, "tst_answeronce");
    ForwardOnly = flag(r, "tst_forwardonly");
    ShowHint = flag(r, "tst_showhint");
    NewQuestionsAtRetake = flag(r, "tst_newquestion");
    GradeScale = text(r, "tst_gradescale");
    feedbackSoundOK = number(r, "tst_feedbacksoundok");
    feedbackSoundNOK = number(r, "tst_feedbacksoundnok");
    feedbackSoundPartial = number(r, "tst_feedbacksoundpartial");
    MultipleScores = flag(r, "tst_multiplescores");
    TestType = number(r, "tst_testtype");
    switch (TestType) {
    case 0:
    case 1:
        bIsSurvey = TestType == 1;
        FollowingSurveyID = 0;
        FollowingSurveyClassID = 0;
        break;
    case 2:
        bIsSurvey = false;
        FollowingSurveyID = number(r, "tst_surveytofollow");
        FollowingSurveyClassID = number(r, "tst_surveytofollowclass");
        break;
    default:
        break;
    }
    CompleteSurvey = flag(r, "tst_completesurvey");
    PrintCertificate = flag(r, "tst_printcertificate");
    Certificate = text(r, "tst_certificate");
    CertificateText = text(r, "tst_certificatetext");
    ShowPassFail = flag(r, "tst_showpassfail");
    PassFailPercent = modVLTests::PercentColumn(r.value(QStringLiteral("tst_passfailpercent")));
    OtherOptions = text(r, "tst_otheroptions");
    EnablePS = flag(r, "tst_enableps");
    EnableCP = flag(r, "tst_enablecp");
    PreReqTestID = number(r, "tst_prereqtest");
    PreReqTestClassID = number(r, "tst_prereqtestclass");
    AllowReview = flag(r, "tst_allowreview");
    DualLogin = flag(r, "tst_duallogin");
    SecureTesting = flag(r, "tst_securetesting");
    EndPass = flag(r, "tst_endpass");
    EndFail = flag(r, "tst_endfail");
    FeedbackQuestion = flag(r, "tst_feedbackquestion");
    FeedbackTest = flag(r, "tst_feedbacktest");
    TestComplete = flag(r, "tst_complete");
    AskFeedbackQuestion_During = flag(r, "tst_qfeedback_during");
    AskFeedbackQuestion_After = flag(r, "tst_qfeedback_after");
    Notes = text(r, "tst_note");
    ShowScoreDuring = flag(r, "show_score_during");
    NoOmit = flag(r, "no_omit");
    AnsVerify = flag(r, "ans_verify");
    FeedbackCorrect = flag(r, "feedback_correct");
    FeedbackPartial = flag(r, "feedback_partial");
    PauseTimeBetweenSections = flag(r, "tst_pausetime");
    {
        const QVariant v = r.value(QStringLiteral("tst_passed_when"));
        PassedWhen = v.isNull() ? QStringLiteral("0") : v.toString();
    }
    PrintOption = number(r, "tst_print_opt");
    PrintTemplate = text(r, "tst_print_tmpl");
    const QString schedule = text(r, "tst_schedule_opts");
    const QString gui = text(r, "tst_guiopts");
    rs->Close();
    ParseScheduleOptions(schedule);
    parseGuiOptions(gui);
    m_messages.load(vldb, id, 1);
}

void VLTest::CommitToDB(VLDatabase& vldb)
{
    CDAC_ADO& db = vldb.Database();
    RecordsetPtr rs = OpenForCommit(db, QStringLiteral("tests"), QStringLiteral("tst_id"), ID, QStringLiteral("Test"));
    auto set = [&](const char* column, const QVariant& v) { rs->Fields(QString::fromLatin1(column)) = v; };
    set("tst_name", nullIfEmpty(Name));
    set("tst_desc", nullIfEmpty(Description));
    set("tst_ta_id", CreatorID);
    set("tst_created", Created);
    set("tst_modified", vb::Now());
    set("tst_total", TotalScore);
    set("tst_random", IsRandom);
    set("tst_bank", BankMethod.isEmpty() ? QStringLiteral("FALSE") : BankMethod);
    set("tst_def_score", DefaultScore);
    set("tst_active", TestingPermitted);
    set("tst_active_from", ActiveFrom);
    set("tst_active_to", ActiveTo);
    set("tst_retake_options", RetakeOptions);
    set("tst_retake_times", RetakeTimes);
    set("tst_retake_when", RetakeWhen);
    set("tst_at_beginning", RetakeBeginning);
    set("tst_accumulatetime", AccumulateTime);
    set("tst_timed", IsTimed);
    set("tst_timelimit", TimeLimit);
    set("tst_disc", UseDisclaimer);
    set("tst_disctext", nullIfEmpty(DisclaimerText));
    set("tst_showcorrectanswer", ShowCorrectAnswer);
    set("tst_showscore", ShowScore);
    set("tst_answeronce", AnswerOnce);
    set("tst_showhint", ShowHint);
    set("tst_forwardonly", ForwardOnly);
    set("tst_newquestion", NewQuestionsAtRetake);
    set("tst_gradescale", nullIfEmpty(GradeScale));
    set("tst_multiplescores", MultipleScores);
    set("tst_testtype", TestType);
    set("tst_surveytofollow", FollowingSurveyID);
    set("tst_surveytofollowclass", FollowingSurveyClassID);
    set("tst_completesurvey", CompleteSurvey);
    set("tst_printcertificate", PrintCertificate);
    set("tst_certificate", nullIfEmpty(Certificate));
    set("tst_certificatetext", nullIfEmpty(CertificateText));
    set("tst_showpassfail", ShowPassFail);
    set("tst_passfailpercent", vb::CStr(PassFailPercent));
    set("tst_otheroptions", nullIfEmpty(OtherOptions));
    set("tst_enablecp", EnableCP);
    set("tst_enableps", EnablePS);
    set("tst_prereqtest", PreReqTestID);
    set("tst_prereqtestclass", PreReqTestClassID);
    set("tst_allowreview", AllowReview);
    set("tst_feedbackquestion", FeedbackQuestion);
    set("tst_feedbacktest", FeedbackTest);
    set("tst_securetesting", SecureTesting);
    set("tst_duallogin", DualLogin);
    set("tst_endpass", EndPass);
    set("tst_endfail", EndFail);
    set("tst_complete", TestComplete);
    set("tst_note", nullIfEmpty(Notes));
    set("tst_qfeedback_during", AskFeedbackQuestion_During);
    set("tst_qfeedback_after", AskFeedbackQuestion_After);
    set("show_score_during", ShowScoreDuring);
    set("no_omit", NoOmit);
    set("ans_verify", AnsVerify);
    set("feedback_correct", FeedbackCorrect);
    set("feedback_partial", FeedbackPartial);
    set("tst_pausetime", PauseTimeBetweenSections);
    set("tst_passed_when", nullIfEmpty(PassedWhen));
    set("tst_print_opt", PrintOption);
    set("tst_print_tmpl", nullIfEmpty(PrintTemplate));
    set("tst_schedule_opts", nullIfEmpty(scheduleOptionsText()));
    set("tst_guiopts", guiOptionsText());
    StoreCommitted(db, *rs, QStringLiteral("tests"), QStringLiteral("tst_id"), ID);
    m_messages.commit(vldb, ID);
}

void VLTest::copySettingsTo(VLTest& t) const
{
    // Everything but the held bank type, the sounds and the run-time members.
    const int32_t bankType = t.BankType, ok = t.feedbackSoundOK, nok = t.feedbackSoundNOK, partial = t.feedbackSoundPartial;
    const VLTest& s = *this;
    t.Name = s.Name; t.Description = s.Description; t.CreatorID = s.CreatorID; t.ID = s.ID;
    t.Created = s.Created; t.LastModified = s.LastModified; t.TotalScore = s.TotalScore; t.IsRandom = s.IsRandom;
    t.BankMethod = s.BankMethod; t.DefaultScore = s.DefaultScore; t.TestingPermitted = s.TestingPermitted;
    t.ActiveFrom = s.ActiveFrom; t.ActiveTo = s.ActiveTo; t.RetakeOptions = s.RetakeOptions; t.RetakeTimes = s.RetakeTimes;
    t.RetakeWhen = s.RetakeWhen; t.RetakeBeginning = s.RetakeBeginning; t.AccumulateTime = s.AccumulateTime;
    t.IsTimed = s.IsTimed; t.TimeLimit = s.TimeLimit; t.UseDisclaimer = s.UseDisclaimer; t.DisclaimerText = s.DisclaimerText;
    t.ShowCorrectAnswer = s.ShowCorrectAnswer; t.ShowScore = s.ShowScore; t.AnswerOnce = s.AnswerOnce;
    t.ForwardOnly = s.ForwardOnly; t.ShowHint = s.ShowHint; t.NewQuestionsAtRetake = s.NewQuestionsAtRetake;
    t.GradeScale = s.GradeScale; t.MultipleScores = s.MultipleScores; t.TestType = s.TestType;
    t.FollowingSurveyID = s.FollowingSurveyID; t.FollowingSurveyClassID = s.FollowingSurveyClassID;
    t.CompleteSurvey = s.CompleteSurvey; t.PrintCertificate = s.PrintCertificate; t.Certificate = s.Certificate;
    t.CertificateText = s.CertificateText; t.ShowPassFail = s.ShowPassFail; t.PassFailPercent = s.PassFailPercent;
    t.OtherOptions = s.OtherOptions; t.EnablePS = s.EnablePS; t.EnableCP = s.EnableCP; t.PreReqTestID = s.PreReqTestID;
    t.PreReqTestClassID = s.PreReqTestClassID; t.AllowReview = s.AllowReview; t.DualLogin = s.DualLogin;
    t.SecureTesting = s.SecureTesting; t.EndPass = s.EndPass; t.EndFail = s.EndFail; t.FeedbackQuestion = s.FeedbackQuestion;
    t.FeedbackTest = s.FeedbackTest; t.TestComplete = s.TestComplete;
    t.AskFeedbackQuestion_During = s.AskFeedbackQuestion_During; t.AskFeedbackQuestion_After = s.AskFeedbackQuestion_After;
    t.Notes = s.Notes; t.ShowScoreDuring = s.ShowScoreDuring; t.NoOmit = s.NoOmit; t.AnsVerify = s.AnsVerify;
    t.FeedbackCorrect = s.FeedbackCorrect; t.FeedbackPartial = s.FeedbackPartial;
    t.PauseTimeBetweenSections = s.PauseTimeBetweenSections; t.PassedWhen = s.PassedWhen; t.PrintOption = s.PrintOption;
    t.PrintTemplate = s.PrintTemplate;
    t.hasDeadline = s.hasDeadline; t.deadlineDays = s.deadlineDays; t.deadlineType = s.deadlineType;
    t.hasReEligibility = s.hasReEligibility; t.reEligibilityDays = s.reEligibilityDays;
    t.reEligibilityType = s.reEligibilityType; t.hasReEligibilityPassException = s.hasReEligibilityPassException;
    t.bCountEligibilityDayAsMidnight = s.bCountEligibilityDayAsMidnight; t.retakesNextMidnight = s.retakesNextMidnight;
    t.retakesStaggeredString = s.retakesStaggeredString;
    t.parseGuiOptions(s.guiOptionsText());
    t.m_messages = s.m_messages.cloned();
    t.BankType = bankType; t.feedbackSoundOK = ok; t.feedbackSoundNOK = nok; t.feedbackSoundPartial = partial;
}

std::unique_ptr<VLTest> VLTest::Clone() const
{
    auto t = std::make_unique<VLTest>();
    copySettingsTo(*t);
    return t;
}

bool VLTest::isTestPassed(VLDatabase& vldb, int32_t suID) const
{
    if (suID == 0)
        return false;
    RecordsetPtr rs = vldb.Database().RunSQLReturnRS(QStringLiteral("select su_passed from summary where su_id = %1").arg(suID), 0, 1, 1);
    const bool passed = !rs->Eof() && flag(*rs, "su_passed");
    rs->Close();
    return passed;
}

bool VLTest::isTestPassed_Compute(VLDatabase& vldb, int32_t suID) const
{
    if (vb::Val(PassedWhen) != 0)
        return modVLTests::AllSectionsPassed(vldb, suID);
    return modVLTests::IsAttemptPassed(score, bankScore, PassFailPercent);
}

// ---- schedule options ---------------------------------------------------------------------------------------

QString VLTest::scheduleOptionsText() const
{
    QString deadline, reEligibility;
    if (hasDeadline)
        deadline = QString::number(deadlineDays) + u',' + deadlineType;
    if (hasReEligibility) {
        reEligibility = QString::number(reEligibilityDays) + u',' + reEligibilityType + u',';
        if (hasReEligibilityPassException)
            reEligibility += QStringLiteral("P,");
    }
    const QString yes = QStringLiteral("Y"), no = QStringLiteral("N");
    return QStringList{deadline, reEligibility, bCountEligibilityDayAsMidnight ? yes : no, retakesNextMidnight ? yes : no,
                       retakesStaggeredString}
        .join(kSeparator);
}

void VLTest::ParseScheduleOptions(const QString& ScheduleOptions)
{
    hasDeadline = hasReEligibility = hasReEligibilityPassException = false;
    bCountEligibilityDayAsMidnight = retakesNextMidnight = false;
    deadlineDays = reEligibilityDays = 0;
    deadlineType.clear();
    reEligibilityType.clear();
    retakesStaggeredString.clear();
    if (ScheduleOptions.isEmpty())
        return;
    const QStringList parts = ScheduleOptions.split(kSeparator);
    // The day counts keep the 16-bit range of the stored form: anything larger is a conversion error.
    auto days = [](const QString& field) { return int32_t(vb::CInt(vb::CDbl(vb::Trim(field)))); };
    {
        const QStringList f = vb::Trim(parts[0]).split(u',');
        if (vb::IsNumeric(vb::Trim(f[0]))) {
            hasDeadline = true;
            deadlineDays = days(f[0]);
        }
        if (f.size() > 1)
            deadlineType = f[1];
    }
    if (parts.size() > 1) {
        const QStringList f = vb::Trim(parts[1]).split(u',');
        if (vb::IsNumeric(vb::Trim(f[0]))) {
            hasReEligibility = true;
            reEligibilityDays = days(f[0]);
        }
        if (f.size() > 1 && !vb::Trim(f[1]).isEmpty())
            reEligibilityType = f[1];
        if (f.size() > 2 && !vb::Trim(f[2]).isEmpty() && f[2] == QStringLiteral("P"))
            hasReEligibilityPassException = true;
    }
    if (parts.size() > 2)
        bCountEligibilityDayAsMidnight = parts[2] == QStringLiteral("Y");
    if (parts.size() > 3)
        retakesNextMidnight = parts[3] == QStringLiteral("Y");
    if (parts.size() > 4)
        retakesStaggeredString = parts[4];
}

// ---- display flags ------------------------------------------------------------------------------------------

QString VLTest::guiOptionsText() const
{
    const bool flags[12] = {bHideFeatures,   bHideClear,       bHideSummaryDuring,      bHideFontResizeDuring,
                            bHideHelpDuring, bHideFlagDuring,  HideScoresBySubectAfter, HideScorePercent,
                            HideScorePoints, bHideTimerDuring, bPrintCertOnlyIfPassed,  HideScoresByQuestionAfter};
    QString s;
    for (bool f : flags)
        s += f ? u'Y' : u'N';
    return s;
}

void VLTest::parseGuiOptions(const QString& text)
{
    bool* flags[12] = {&bHideFeatures,   &bHideClear,       &bHideSummaryDuring,      &bHideFontResizeDuring,
                       &bHideHelpDuring, &bHideFlagDuring,  &HideScoresBySubectAfter, &HideScorePercent,
                       &HideScorePoints, &bHideTimerDuring, &bPrintCertOnlyIfPassed,  &HideScoresByQuestionAfter};
    for (int i = 0; i < 12; ++i)
        *flags[i] = i < text.size() && text[i] == u'Y';
}
