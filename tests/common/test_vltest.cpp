// Messages, tests with their schedule and display options, and sections, on every engine.
#include "common/VLMessage.h"
#include "common/VLSection.h"
#include "common/VLTest.h"
#include "platform/VB.h"
#include "tests/common/ModelFixture.h"
#include "tests/support/FixedClock.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace {

using vts::test::errorNumber;
// Checks how messages, tests and sections pack settings into text columns and keep them through
// commit, load and clone. The first cases parse and write option texts without a database: parts
// joined by this broken bar, comma lists and single letters by position. The Model cases build
// records with mailMessage and fullTest, commit them on each engine, then load into fresh or
// reused objects. Committing a test or section also stores its messages and gives them its ID.
// Where times matter the shared vb clock is replaced by a fixed one and has to be put back
// afterwards.
const QChar bar(0x00A6);
// Empty strings still count as parts: five parts always give four bars, so a trailing empty part
// stays visible in the text.
QString bars(QStringList parts) { return parts.join(bar); }

using vts::test::FixedClock;

// ---- options without a database --------------------------------------------------------------------------

TEST(VLMessageOptions, PartsAndDefaults)
{
    // The parts are, in order: student mail, include result, sender, subject, further addresses,
    // instructor mail, custom field, then the optional pass and fail flags.
    VLMessage m;
    m.parseOptions(bars({"Y", "N", "me@x.org", "Results", "", "Y", ""}));
    EXPECT_TRUE(m.studentEmail);
    EXPECT_FALSE(m.includeResult);
    EXPECT_EQ(m.from, QStringLiteral("me@x.org"));
    EXPECT_EQ(m.subject, QStringLiteral("Results"));
    EXPECT_TRUE(m.toaddrs.isEmpty());
    EXPECT_TRUE(m.instructorEmail);
    EXPECT_TRUE(m.miscFieldTo.isEmpty());
    // Seven parts carry no pass or fail flag, and both then default to true.
    EXPECT_TRUE(m.sendOnPass && m.sendOnFail);

    VLMessage eight;
    eight.parseOptions(bars({"N", "Y", "a", "s", "b@x.org,c@x.org", "N", "custom1", "N"}));
    EXPECT_FALSE(eight.studentEmail);
    EXPECT_TRUE(eight.includeResult);
    EXPECT_EQ(eight.toaddrs, QStringLiteral("b@x.org,c@x.org"));
    EXPECT_FALSE(eight.instructorEmail);
    EXPECT_EQ(eight.miscFieldTo, QStringLiteral("custom1"));
    EXPECT_FALSE(eight.sendOnPass);
    // The eighth part turned passing off; the ninth is missing, so failing keeps its default of
    // true.
    EXPECT_TRUE(eight.sendOnFail);

    VLMessage nine;
    nine.parseOptions(bars({"n", "", "a", "s", "", "", "", "Y", "N"}));
    EXPECT_TRUE(nine.studentEmail) << "only an exact N is false";
    // An empty flag counts as true as well, since it is not N.
    EXPECT_TRUE(nine.includeResult);
    EXPECT_TRUE(nine.sendOnPass);
    EXPECT_FALSE(nine.sendOnFail);

    // Fewer than three parts change nothing; later missing parts keep their values.
    VLMessage kept;
    kept.toaddrs = QStringLiteral("old");
    kept.instructorEmail = true;
    kept.parseOptions(bars({"N", "N"}));
    // sendOnPass is still false here. Any parse that got past the length check would have set it
    // to true.
    EXPECT_FALSE(kept.studentEmail || kept.includeResult || kept.sendOnPass);
    kept.parseOptions(bars({"N", "N", "f", "s"}));
    EXPECT_EQ(kept.toaddrs, QStringLiteral("old"));
    EXPECT_TRUE(kept.instructorEmail);
    // Four parts are enough to be parsed, so the two send flags take their defaults although the
    // addresses and the instructor flag stay as they were.
    EXPECT_TRUE(kept.sendOnPass && kept.sendOnFail);
    kept.parseOptions(bars({"Y", "Y", "f"}));
    // The subject held s from the parse before, so a missing fourth part empties it, unlike the
    // later parts, which are kept.
    EXPECT_TRUE(kept.subject.isEmpty()) << "three parts: no subject, nothing read past the end";
}

TEST(VLTestScheduleOptions, ParseAndWrite)
{
    VLTest t;
    // An untouched test still writes all five parts, so the stored text has a fixed shape.
    EXPECT_EQ(t.scheduleOptionsText(), bars({"", "", "N", "N", ""}));

    // The parts are the deadline as count and unit, the wait before a retake with an optional P
    // for the pass exception, two Y or N flags, and the staggered list, which is kept as plain
    // text.
    t.ParseScheduleOptions(bars({"30,d", "2,h,P,", "Y", "N", "1,d;2,m"}));
    EXPECT_TRUE(t.hasDeadline);
    EXPECT_EQ(t.deadlineDays, 30);
    EXPECT_EQ(t.deadlineType, QStringLiteral("d"));
    EXPECT_TRUE(t.hasReEligibility);
    EXPECT_EQ(t.reEligibilityDays, 2);
    EXPECT_EQ(t.reEligibilityType, QStringLiteral("h"));
    EXPECT_TRUE(t.hasReEligibilityPassException);
    EXPECT_TRUE(t.bCountEligibilityDayAsMidnight);
    EXPECT_FALSE(t.retakesNextMidnight);
    EXPECT_EQ(t.retakesStaggeredString, QStringLiteral("1,d;2,m"));
    // The wait is written with its closing comma, so a text in this exact form survives reading
    // and writing unchanged.
    EXPECT_EQ(t.scheduleOptionsText(), bars({"30,d", "2,h,P,", "Y", "N", "1,d;2,m"}));

    // The written text often differs from the one read, because parsing drops what it does not
    // accept: 2,h,p, comes back as 2,h, without the exception.
    struct Case {
        QString text;
        QString written;   // the text written back after parsing
    };
    const Case cases[] = {
        {QString(), bars({"", "", "N", "N", ""})},
        {bars({"30,d", "", "N", "N", ""}), bars({"30,d", "", "N", "N", ""})},
        {bars({"", "2,h,", "N", "N", ""}), bars({"", "2,h,", "N", "N", ""})},
        {bars({"", "2,h,p,", "N", "N", ""}), bars({"", "2,h,", "N", "N", ""})},   // exact P only
        {bars({"x,d", "", "N", "N", ""}), bars({"", "", "N", "N", ""})},          // not numeric: no deadline
        {bars({"", "", "y", " Y", ""}), bars({"", "", "N", "N", ""})},
        {bars({"", "", "Y"}), bars({"", "", "Y", "N", ""})},                      // missing trailing parts
        {bars({"", "", "N", "Y", "1,d", "extra"}), bars({"", "", "N", "Y", "1,d"})},
        {QStringLiteral("5,m"), bars({"5,m", "", "N", "N", ""})},                  // one part only
    };
    for (const Case& c : cases) {
        // A new object for each row keeps values of the previous text out of the result.
        VLTest p;
        p.ParseScheduleOptions(c.text);
        EXPECT_EQ(p.scheduleOptionsText(), c.written) << c.text.toStdString();
    }

    VLTest x;
    x.ParseScheduleOptions(bars({"x,d", "", "N", "N", ""}));
    EXPECT_FALSE(x.hasDeadline);
    // The unit is stored even though the count was not a number. Only hasDeadline tells whether
    // the deadline applies, and the writer goes by that flag.
    EXPECT_EQ(x.deadlineType, QStringLiteral("d"));
    // A short text is parsed as far as it goes, and the object is reused on purpose to show that
    // nothing of the earlier text remains.
    x.ParseScheduleOptions(bars({"", "", "N"}));
    EXPECT_FALSE(x.retakesNextMidnight);
    EXPECT_TRUE(x.retakesStaggeredString.isEmpty());
    EXPECT_TRUE(x.deadlineType.isEmpty()) << "every member is cleared first";

    // 16-bit day counts: larger numbers are a conversion error, never cut.
    EXPECT_EQ(errorNumber([&] { x.ParseScheduleOptions(bars({"40000,d", "", "N", "N", ""})); }), 6);
    // -40000 lies below -32768. Error 6 is Visual Basic's Overflow, and both ends of the range
    // raise it.
    EXPECT_EQ(errorNumber([&] { x.ParseScheduleOptions(bars({"", "-40000,h,", "N", "N", ""})); }), 6);
    // The two limits themselves, 32767 and -32768, must still be accepted.
    x.ParseScheduleOptions(bars({"32767,d", "-32768,h,", "N", "N", ""}));
    EXPECT_EQ(x.deadlineDays, 32767);
    EXPECT_EQ(x.reEligibilityDays, -32768);
}

TEST(VLTestGuiOptions, PositionsAndShortTexts)
{
    VLTest t;
    // The text has one letter for each of twelve options, and all are off after construction.
    EXPECT_EQ(t.guiOptionsText(), QStringLiteral("NNNNNNNNNNNN"));
    // Capital Y stands at positions 1, 4, 10 and 12, which matches the four members expected to be
    // true; the small y at 3 is written back as N.
    t.parseGuiOptions(QStringLiteral("YNyYNNNNNYNY"));
    EXPECT_TRUE(t.bHideFeatures);
    EXPECT_FALSE(t.bHideClear);
    EXPECT_FALSE(t.bHideSummaryDuring) << "lower case is not Y";
    EXPECT_TRUE(t.bHideFontResizeDuring);
    EXPECT_TRUE(t.bHideTimerDuring);
    EXPECT_TRUE(t.HideScoresByQuestionAfter);
    EXPECT_EQ(t.guiOptionsText(), QStringLiteral("YNNYNNNNNYNY"));
    t.parseGuiOptions(QStringLiteral("NY"));
    EXPECT_TRUE(t.bHideClear);
    // Positions past the end of a short text are switched off, so options set by the parse before
    // do not linger.
    EXPECT_FALSE(t.bHideFeatures || t.HideScoresByQuestionAfter || t.bHideFontResizeDuring);
    EXPECT_EQ(t.guiOptionsText(), QStringLiteral("NYNNNNNNNNNN"));
}

TEST(VLTestPlain, ResetDefaults)
{
    VLTest t;
    EXPECT_EQ(t.ID, 0);
    EXPECT_FALSE(t.IsValid());
    EXPECT_EQ(t.ActiveFrom, QDateTime(vb::Today(), QTime(0, 0)));
    // addMonths keeps the day where it can and otherwise takes the last day of the month: 31
    // January gives 28 or 29 February.
    EXPECT_EQ(t.ActiveTo, QDateTime(vb::Today().addMonths(1), QTime(0, 0)));
    EXPECT_EQ(t.RetakeWhen, 2);
    EXPECT_EQ(t.PassedWhen, QStringLiteral("0"));
    // Messages are numbered from 1, so an upper bound of 0 means that there are none.
    EXPECT_EQ(t.GetTestMessages().UBound(), 0);
}

// The attempt members hold seconds, twips and a moment, not flags.
TEST(VLTestPlain, AttemptMembersKeepTheirValues)
{
    // These checks fail the build when a type changes. As a bool, TimeUsed would turn 5400 into 1
    // without any error.
    static_assert(std::is_same_v<decltype(VLTest::TimeUsed), int32_t>);
    static_assert(std::is_same_v<decltype(VLTest::mediaX), int32_t>);
    static_assert(std::is_same_v<decltype(VLTest::mediaY), int32_t>);
    static_assert(std::is_same_v<decltype(VLTest::eligible), QDateTime>);
    VLTest t;
    EXPECT_EQ(t.TimeUsed, 0);
    EXPECT_EQ(t.mediaX, 0);
    // A default QDateTime is invalid, which stands for no moment set.
    EXPECT_FALSE(t.eligible.isValid());
    t.TimeUsed = 5400;
    t.mediaX = 7200;
    t.mediaY = -300;   // left of or above the main screen
    t.eligible = QDateTime(QDate(2026, 3, 1), QTime(0, 0));
    EXPECT_EQ(t.TimeUsed, 5400);
    EXPECT_EQ(t.mediaX, 7200);
    EXPECT_EQ(t.mediaY, -300);
    EXPECT_EQ(t.eligible, QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
}

TEST(VLSectionPlain, AttemptTimeAndPercentResetWithTheRecord)
{
    static_assert(std::is_same_v<decltype(VLSection::TimeUsed), int32_t>);
    VLSection s;
    s.TimeUsed = 1799;
    // The value is 95 and 23/32, exact in binary; a member of whole numbers would cut it to 95.
    s.percent = 95.71875;
    s.total = 32;
    EXPECT_EQ(s.TimeUsed, 1799);
    EXPECT_DOUBLE_EQ(s.percent, 95.71875);
    // Attempt values belong to the object and not to the settings, so a reset for reuse must clear
    // them too.
    s.Reset();
    EXPECT_EQ(s.TimeUsed, 0);
    EXPECT_EQ(s.percent, 0);
}

// ---- on the engines ---------------------------------------------------------------------------------------

class Model : public vts::test::ModelDbTest {};

// Builds a message with only the options text filled; studentEmail, subject and the other parsed
// members stay unset until a load or parseOptions reads it. OwnerID is left to the caller or to
// the commit of the test or section that holds the message. GreaterThanScoreType stays empty so
// that storing an empty code can be checked. The text has nine parts, with N for passing and Y for
// failing.
VLMessagePtr mailMessage(const QString& text)
{
    auto m = std::make_shared<VLMessage>();
    m->MessageOwnerType = 1;
    m->MessageWhen = 2;
    m->MessageType = 1;
    m->MessageText = text;
    m->LessThanScoreVal = 50.5;
    m->LessThanScoreType = QStringLiteral("<");
    m->GreaterThanAttemptVal = 3;
    m->GreaterThanAttemptType = QStringLiteral(">");
    m->IsActive = true;
    m->options = bars({"Y", "N", "from@x.org", QStringLiteral("Ergebnis \u00fcber \u20ac"), "", "Y", "", "N", "Y"});
    return m;
}

TEST_P(Model, MessageRoundTripDeleteAndErrors)
{
    // The backslash and braces of RTF have to come back unchanged from every engine.
    VLMessagePtr m = mailMessage(QStringLiteral("{\\rtf1 Well done}"));
    m->OwnerID = 7;
    m->CommitToDB(*vldb);
    ASSERT_TRUE(m->IsValid());

    VLMessage l;
    l.InitFromDB(*vldb, m->ID);
    EXPECT_EQ(l.ID, m->ID);
    EXPECT_EQ(l.OwnerID, 7);
    EXPECT_EQ(l.MessageOwnerType, 1);
    EXPECT_EQ(l.MessageWhen, 2);
    EXPECT_EQ(l.MessageText, m->MessageText);
    EXPECT_DOUBLE_EQ(l.LessThanScoreVal, 50.5);
    EXPECT_EQ(l.LessThanScoreType, QStringLiteral("<"));
    EXPECT_TRUE(l.GreaterThanScoreType.isEmpty());
    EXPECT_EQ(l.GreaterThanAttemptType, QStringLiteral(">"));
    EXPECT_TRUE(l.IsActive);
    EXPECT_EQ(l.options, m->options) << "the broken bar and other text come back intact";
    // Loading parses the options text, so these members are set although the message that was
    // stored never had them.
    EXPECT_TRUE(l.studentEmail && l.instructorEmail && l.sendOnFail);
    EXPECT_FALSE(l.includeResult || l.sendOnPass);
    EXPECT_EQ(l.subject, QStringLiteral("Ergebnis \u00fcber \u20ac"));
    // An empty comparison code is stored as Null and read back as an empty string.
    EXPECT_TRUE(field(QStringLiteral("msg_gt_s_type"), QStringLiteral("message"), QStringLiteral("msg_id = %1").arg(m->ID)).isNull());

    // A one-character code and a two-part text are not parsed on load.
    VLMessage code = *mailMessage(QStringLiteral("x"));
    code.options = QStringLiteral("N");
    code.CommitToDB(*vldb);
    VLMessage codeLoaded;
    codeLoaded.InitFromDB(*vldb, code.ID);
    EXPECT_EQ(codeLoaded.options, QStringLiteral("N"));
    // sendOnPass would be true if the text had been parsed, since parsing starts from that
    // default.
    EXPECT_FALSE(codeLoaded.sendOnPass || codeLoaded.studentEmail);

    // A missing id leaves a reused object as it was.
    l.InitFromDB(*vldb, 999999);
    // Callers that reuse a message cannot tell a missing row from the ID. VLTest and VLSection
    // behave differently and reset themselves.
    EXPECT_EQ(l.ID, m->ID);
    EXPECT_EQ(l.OwnerID, 7);

    // Clone keeps the persisted members only.
    auto c = l.Clone();
    EXPECT_EQ(c->ID, l.ID);
    EXPECT_EQ(c->options, l.options);
    // The options text is copied but not what was parsed from it; whoever needs these flags on a
    // clone has to parse the text again.
    EXPECT_FALSE(c->studentEmail || c->sendOnFail);

    VLMessage never;
    never.Delete(*vldb);   // nothing stored, nothing deleted
    // The two rows are m and code. The delete on an object without an ID must not touch either.
    EXPECT_EQ(count(QStringLiteral("message"), QString()), 2);
    m->Delete(*vldb);
    EXPECT_EQ(count(QStringLiteral("message"), QStringLiteral("msg_id = %1").arg(m->ID)), 0);
    // Delete removes the row but leaves the ID in the object. The next commit therefore looks for
    // a row to update and fails with error 524 instead of inserting.
    EXPECT_TRUE(m->IsValid());
    QString d;
    EXPECT_EQ(errorNumber([&] { m->CommitToDB(*vldb); }, &d), vb::vbObjectError + 524);
    EXPECT_TRUE(d.startsWith(QStringLiteral("There should already be a Message with ID "))) << d.toStdString();
    // Numbers that do not fit their column fail instead of being cut.
    VLMessage big = *mailMessage(QStringLiteral("big"));
    big.MessageWhen = 70000;
    // Only the presence of an error is checked, not its number.
    EXPECT_NE(errorNumber([&] { big.CommitToDB(*vldb); }), 0);
}

// Gives most settings values other than their reset ones, so that a column missing from the
// insert, the update or the load shows up as a difference. Settings not assigned here, such as
// ShowScore and ForwardOnly, are compared at their defaults. The schedule and display options go
// in through their parsers, in the exact form the writers produce, so the stored texts can be
// compared letter by letter.
VLTest fullTest()
{
    VLTest t;
    t.Name = QStringLiteral("Chemistry \u00a6 final");
    t.Description = QStringLiteral("Term end");
    t.CreatorID = 4;
    t.Created = QDateTime(QDate(2026, 3, 1), QTime(9, 30, 15));
    t.TotalScore = 12.5f;
    t.IsRandom = true;
    t.BankMethod = QStringLiteral("4,true,2,5");
    t.DefaultScore = 2.25;
    t.TestingPermitted = true;
    t.ActiveFrom = QDateTime(QDate(2026, 3, 2), QTime(0, 0));
    t.ActiveTo = QDateTime(QDate(2026, 4, 2), QTime(23, 59, 0));
    t.RetakeOptions = 2;
    t.RetakeTimes = 3;
    t.RetakeWhen = 1;
    t.RetakeBeginning = 5;
    t.AccumulateTime = t.IsTimed = true;
    t.TimeLimit = 45;
    t.UseDisclaimer = 2;
    t.DisclaimerText = QStringLiteral("{\\rtf1 own}");
    t.ShowCorrectAnswer = t.AnswerOnce = t.ShowHint = true;
    t.GradeScale = QStringLiteral("A:90;B:80");
    t.MultipleScores = true;
    t.TestType = 2;
    t.FollowingSurveyID = 17;
    t.FollowingSurveyClassID = 3;
    t.PrintCertificate = true;
    t.Certificate = QStringLiteral("cert");
    t.CertificateText = QStringLiteral("{\\rtf1 cert}");
    t.ShowPassFail = true;
    t.PassFailPercent = 77.78;
    t.OtherOptions = QStringLiteral("Y1XXXXXXXXXXXYN");
    t.EnablePS = true;
    t.PreReqTestID = 9;
    t.PreReqTestClassID = 8;
    t.AllowReview = t.SecureTesting = t.EndFail = t.FeedbackTest = t.AskFeedbackQuestion_After = true;
    t.Notes = QStringLiteral("notes");
    t.NoOmit = t.FeedbackPartial = t.PauseTimeBetweenSections = true;
    t.PassedWhen = QStringLiteral("1");
    t.PrintOption = 1;
    t.PrintTemplate = QStringLiteral("{\\rtf1 tmpl}");
    t.ParseScheduleOptions(bars({"30,d", "2,h,P,", "Y", "N", "1,d;2,m"}));
    t.parseGuiOptions(QStringLiteral("YNYNYNYNYNYN"));
    return t;
}

// The first argument is the test as it was built, the second the one read back; the order matters
// because an empty BankMethod in the first must read FALSE in the second. ID, LastModified, sounds
// and messages are left to the callers, since a commit or clone may change them. EXPECT is used
// throughout so that one run lists every setting that differs.
void expectSameSettings(const VLTest& a, const VLTest& b)
{
    EXPECT_EQ(a.Name, b.Name);
    EXPECT_EQ(a.Description, b.Description);
    EXPECT_EQ(a.CreatorID, b.CreatorID);
    EXPECT_EQ(a.Created, b.Created);
    // TotalScore is a float, hence the float comparison; the other fractions are doubles.
    EXPECT_FLOAT_EQ(a.TotalScore, b.TotalScore);
    EXPECT_EQ(a.IsRandom, b.IsRandom);
    EXPECT_EQ(a.BankMethod.isEmpty() ? QStringLiteral("FALSE") : a.BankMethod, b.BankMethod);
    EXPECT_DOUBLE_EQ(a.DefaultScore, b.DefaultScore);
    EXPECT_EQ(a.TestingPermitted, b.TestingPermitted);
    EXPECT_EQ(a.ActiveFrom, b.ActiveFrom);
    EXPECT_EQ(a.ActiveTo, b.ActiveTo);
    EXPECT_EQ(a.RetakeOptions, b.RetakeOptions);
    EXPECT_EQ(a.RetakeTimes, b.RetakeTimes);
    EXPECT_EQ(a.RetakeWhen, b.RetakeWhen);
    EXPECT_EQ(a.RetakeBeginning, b.RetakeBeginning);
    EXPECT_EQ(a.AccumulateTime, b.AccumulateTime);
    EXPECT_EQ(a.IsTimed, b.IsTimed);
    EXPECT_DOUBLE_EQ(a.TimeLimit, b.TimeLimit);
    EXPECT_EQ(a.UseDisclaimer, b.UseDisclaimer);
    EXPECT_EQ(a.DisclaimerText, b.DisclaimerText);
    EXPECT_EQ(a.ShowCorrectAnswer, b.ShowCorrectAnswer);
    EXPECT_EQ(a.ShowScore, b.ShowScore);
    EXPECT_EQ(a.AnswerOnce, b.AnswerOnce);
    EXPECT_EQ(a.ForwardOnly, b.ForwardOnly);
    EXPECT_EQ(a.ShowHint, b.ShowHint);
    EXPECT_EQ(a.GradeScale, b.GradeScale);
    EXPECT_EQ(a.MultipleScores, b.MultipleScores);
    EXPECT_EQ(a.TestType, b.TestType);
    EXPECT_EQ(a.FollowingSurveyID, b.FollowingSurveyID);
    EXPECT_EQ(a.FollowingSurveyClassID, b.FollowingSurveyClassID);
    EXPECT_EQ(a.PrintCertificate, b.PrintCertificate);
    EXPECT_EQ(a.Certificate, b.Certificate);
    EXPECT_EQ(a.CertificateText, b.CertificateText);
    EXPECT_EQ(a.ShowPassFail, b.ShowPassFail);
    EXPECT_DOUBLE_EQ(a.PassFailPercent, b.PassFailPercent);
    EXPECT_EQ(a.OtherOptions, b.OtherOptions);
    EXPECT_EQ(a.EnablePS, b.EnablePS);
    EXPECT_EQ(a.EnableCP, b.EnableCP);
    EXPECT_EQ(a.PreReqTestID, b.PreReqTestID);
    EXPECT_EQ(a.PreReqTestClassID, b.PreReqTestClassID);
    EXPECT_EQ(a.AllowReview, b.AllowReview);
    EXPECT_EQ(a.SecureTesting, b.SecureTesting);
    EXPECT_EQ(a.EndFail, b.EndFail);
    EXPECT_EQ(a.FeedbackTest, b.FeedbackTest);
    EXPECT_EQ(a.AskFeedbackQuestion_After, b.AskFeedbackQuestion_After);
    EXPECT_EQ(a.Notes, b.Notes);
    EXPECT_EQ(a.NoOmit, b.NoOmit);
    EXPECT_EQ(a.FeedbackPartial, b.FeedbackPartial);
    EXPECT_EQ(a.PauseTimeBetweenSections, b.PauseTimeBetweenSections);
    EXPECT_EQ(a.PassedWhen, b.PassedWhen);
    EXPECT_EQ(a.PrintOption, b.PrintOption);
    EXPECT_EQ(a.PrintTemplate, b.PrintTemplate);
    // The two texts stand for all the separate schedule and display members.
    EXPECT_EQ(a.scheduleOptionsText(), b.scheduleOptionsText());
    EXPECT_EQ(a.guiOptionsText(), b.guiOptionsText());
}

TEST_P(Model, TestCommitCloneLoadCommitKeepsEverySetting)
{
    const QDateTime first(QDate(2026, 5, 1), QTime(10, 0, 0));
    // A fixed clock makes the modification time an exact value to compare with.
    vb::setClock(std::make_shared<FixedClock>(first));
    VLTest t = fullTest();
    // Index 0 adds a message and does not replace one: two such calls leave two messages.
    t.UpdateVLMessage(mailMessage(QStringLiteral("intro")), 0);
    t.UpdateVLMessage(mailMessage(QStringLiteral("after")), 0);
    t.CommitToDB(*vldb);
    ASSERT_TRUE(t.IsValid());
    // The messages had no owner before; the commit gave them the ID of the newly stored test.
    EXPECT_EQ(t.GetSpecTestMessage(1)->OwnerID, t.ID);

    VLTest loaded;
    loaded.InitFromDB(*vldb, t.ID);
    EXPECT_EQ(loaded.ID, t.ID);
    expectSameSettings(t, loaded);
    EXPECT_EQ(loaded.LastModified, first) << "tst_modified is the time of the commit";
    EXPECT_FALSE(loaded.bIsSurvey);
    ASSERT_EQ(loaded.GetTestMessages().UBound(), 2);

    // Sounds are loaded only: the clone has none, and no commit writes them.
    sql(QStringLiteral("UPDATE tests SET tst_feedbacksoundok = 3, tst_feedbacksoundpartial = 4 WHERE tst_id = %1").arg(t.ID));
    // The same object is loaded again, and the list of messages has to be rebuilt without
    // doubling.
    loaded.InitFromDB(*vldb, t.ID);
    EXPECT_EQ(loaded.feedbackSoundOK, 3);
    EXPECT_EQ(loaded.feedbackSoundPartial, 4);
    // Set in memory only, to show below that the clone does not take it over.
    loaded.BankType = 9;

    // The clone keeps every id; committing it updates the same rows.
    auto clone = loaded.Clone();
    EXPECT_EQ(clone->feedbackSoundOK, 0);
    EXPECT_EQ(clone->BankType, 0);
    EXPECT_EQ(clone->ID, t.ID);
    EXPECT_EQ(clone->GetSpecTestMessage(1)->ID, loaded.GetSpecTestMessage(1)->ID);
    // Both point to the same stored row but are separate objects, so editing a message of the
    // clone leaves the loaded test alone.
    EXPECT_NE(clone->GetSpecTestMessage(1).get(), loaded.GetSpecTestMessage(1).get());
    const QDateTime second(QDate(2026, 5, 2), QTime(11, 30, 0));
    vb::setClock(std::make_shared<FixedClock>(second));
    clone->CommitToDB(*vldb);
    // The fixed clock is removed before the remaining checks, as later tests expect the current
    // time.
    vb::setClock(nullptr);
    EXPECT_EQ(count(QStringLiteral("tests"), QString()), 1);
    // Still two messages: the clone updated the stored ones because it kept their IDs.
    EXPECT_EQ(count(QStringLiteral("message"), QString()), 2);

    VLTest again;
    again.InitFromDB(*vldb, t.ID);
    expectSameSettings(t, again);
    EXPECT_EQ(again.LastModified, second);
    // The clone held 0 when it was committed, so a value of 3 shows that the update leaves the
    // sound columns out.
    EXPECT_EQ(again.feedbackSoundOK, 3);
    EXPECT_EQ(field(QStringLiteral("tst_guiopts"), QStringLiteral("tests"), QStringLiteral("tst_id = %1").arg(t.ID)).toString(),
              QStringLiteral("YNYNYNYNYNYN"));
    EXPECT_EQ(field(QStringLiteral("tst_schedule_opts"), QStringLiteral("tests"), QStringLiteral("tst_id = %1").arg(t.ID)).toString(),
              bars({"30,d", "2,h,P,", "Y", "N", "1,d;2,m"}));
}

TEST_P(Model, TestEmptyTextsNullsAndMessages)
{
    VLTest t;
    t.Name = QStringLiteral("Quiz");
    t.UpdateVLMessage(mailMessage(QStringLiteral("keep")), 0);
    t.UpdateVLMessage(mailMessage(QStringLiteral("drop")), 0);
    t.CommitToDB(*vldb);
    const QString where = QStringLiteral("tst_id = %1").arg(t.ID);
    // An empty bank is stored as the word FALSE, whereas an empty description below becomes Null.
    EXPECT_EQ(field(QStringLiteral("tst_bank"), QStringLiteral("tests"), where).toString(), QStringLiteral("FALSE"));
    EXPECT_TRUE(field(QStringLiteral("tst_desc"), QStringLiteral("tests"), where).isNull());
    EXPECT_EQ(field(QStringLiteral("tst_schedule_opts"), QStringLiteral("tests"), where).toString(), bars({"", "", "N", "N", ""}));
    EXPECT_EQ(field(QStringLiteral("tst_guiopts"), QStringLiteral("tests"), where).toString(), QStringLiteral("NNNNNNNNNNNN"));

    // An emptied message is deleted by the next commit.
    const int32_t dropped = t.GetSpecTestMessage(2)->ID;
    // The pointer leads to the message held by the test itself, so clearing the text here is seen
    // by the next commit.
    t.GetSpecTestMessage(2)->MessageText.clear();
    t.CommitToDB(*vldb);
    EXPECT_EQ(count(QStringLiteral("message"), QStringLiteral("msg_id = %1").arg(dropped)), 0);
    EXPECT_EQ(count(QStringLiteral("message"), QStringLiteral("owner_id = %1").arg(t.ID)), 1);

    // Null and short stored option texts load as everything off; the empty bank comes back as FALSE.
    sql(QStringLiteral("UPDATE tests SET tst_guiopts = 'NY', tst_schedule_opts = NULL, tst_passed_when = NULL, "
                       "tst_passfailpercent = '  ', tst_testtype = 1, tst_random = NULL WHERE ") + where);
    VLTest l;
    l.InitFromDB(*vldb, t.ID);
    EXPECT_EQ(l.BankMethod, QStringLiteral("FALSE"));
    EXPECT_TRUE(l.bHideClear);
    EXPECT_FALSE(l.bHideFeatures || l.HideScoresByQuestionAfter);
    EXPECT_FALSE(l.hasDeadline || l.bCountEligibilityDayAsMidnight);
    EXPECT_EQ(l.PassedWhen, QStringLiteral("0"));
    // The stored percentage was two blanks, which has to read as 0 and not fail as a number.
    EXPECT_EQ(l.PassFailPercent, 0);
    // The flag follows from the stored test type 1; type 2 in the case above gave false.
    EXPECT_TRUE(l.bIsSurvey);
    EXPECT_FALSE(l.IsRandom);
    ASSERT_EQ(l.GetTestMessages().UBound(), 1);
    // Saving writes the full form: NY grows to twelve letters, and the Null schedule becomes five
    // parts.
    l.CommitToDB(*vldb);
    EXPECT_EQ(field(QStringLiteral("tst_guiopts"), QStringLiteral("tests"), where).toString(), QStringLiteral("NYNNNNNNNNNN"));
    EXPECT_EQ(field(QStringLiteral("tst_schedule_opts"), QStringLiteral("tests"), where).toString(), bars({"", "", "N", "N", ""}));

    // A missing id resets; id 0 against a stored row 0 is refused.
    l.InitFromDB(*vldb, 424242);
    EXPECT_FALSE(l.IsValid());
    EXPECT_EQ(l.RetakeWhen, 2);
    EXPECT_EQ(l.ActiveFrom, QDateTime(vb::Today(), QTime(0, 0)));
    // The object held one message before, so the reset has to empty the list as well.
    EXPECT_EQ(l.GetTestMessages().UBound(), 0);
    VLTest ghost;
    ghost.ID = 424242;
    EXPECT_EQ(errorNumber([&] { ghost.CommitToDB(*vldb); }), vb::vbObjectError + 524);
    VLTest over;
    over.RetakeTimes = 40000;   // a 16-bit column
    EXPECT_NE(errorNumber([&] { over.CommitToDB(*vldb); }), 0);
    // Neither failed commit may leave a row behind; only the quiz remains.
    EXPECT_EQ(count(QStringLiteral("tests"), QString()), 1);
}

TEST_P(Model, SectionRoundTripCloneAndFlags)
{
    VLSection s;
    s.Num = 2;
    s.TestID = 11;
    s.CreatorID = 3;
    s.Name = QStringLiteral("Part \u00a6 B");
    s.total = 9;
    s.IsTimed = true;
    s.TimeLimit = 20;
    s.PassFailPercent = 77.78;
    s.IsRandom = true;
    s.IsStopWhenCorr = true;
    s.StopWhenCorrNum = 5;
    s.IsStopWhenInc = true;
    s.StopWhenIncNum = 4;
    s.StopCountPartialAsIncorrect = true;
    s.IsLoopSkipped = true;
    auto m = mailMessage(QStringLiteral("section message"));
    // Type 2 marks a message of a section; those of a test carry 1.
    m->MessageOwnerType = 2;
    s.UpdateVLMessage(m, 0);
    s.CommitToDB(*vldb);
    ASSERT_TRUE(s.IsValid());
    const QString where = QStringLiteral("section_id = %1").arg(s.ID);
    EXPECT_TRUE(field(QStringLiteral("section_bank"), QStringLiteral("sections"), where).isNull()) << "no FALSE for a section";
    // For a section this column holds just the letter for IsLoopSkipped.
    EXPECT_EQ(field(QStringLiteral("section_guiopts"), QStringLiteral("sections"), where).toString(), QStringLiteral("Y"));

    VLSection l;
    l.InitFromDB(*vldb, s.ID);
    EXPECT_EQ(l.Num, 2);
    EXPECT_EQ(l.TestID, 11);
    EXPECT_EQ(l.Name, s.Name);
    EXPECT_DOUBLE_EQ(l.PassFailPercent, 77.78);
    EXPECT_TRUE(l.BankMethod.isEmpty());
    EXPECT_TRUE(l.IsRandom && l.IsStopWhenCorr && l.IsStopWhenInc && l.StopCountPartialAsIncorrect && l.IsLoopSkipped);
    // This flag was never set. It would come back true if the stop conditions were mixed up
    // between columns.
    EXPECT_FALSE(l.IsStopWhenPass);
    EXPECT_EQ(l.StopWhenCorrNum, 5);
    EXPECT_EQ(l.StopWhenIncNum, 4);
    ASSERT_EQ(l.GetSectionMessages().UBound(), 1);
    EXPECT_EQ(l.GetSpecSectionMessage(1)->options, m->options);

    // Changed only in memory, so that the clone below can be seen starting from 1 again.
    l.last_question = 7;
    auto c = l.Clone();
    EXPECT_EQ(c->ID, s.ID);
    EXPECT_EQ(c->Num, 2);
    EXPECT_EQ(c->last_question, 1) << "run-time members keep their reset values";
    EXPECT_EQ(c->GetSpecSectionMessage(1)->ID, l.GetSpecSectionMessage(1)->ID);
    c->BankMethod = QStringLiteral("1,3");
    c->IsLoopSkipped = false;
    // The clone has the ID of the stored section, so this updates the row and the count stays 1.
    c->CommitToDB(*vldb);
    EXPECT_EQ(count(QStringLiteral("sections"), QString()), 1);
    EXPECT_EQ(field(QStringLiteral("section_bank"), QStringLiteral("sections"), where).toString(), QStringLiteral("1,3"));

    for (const char* stored : {"N", "y", "", "Yes"}) {
        sql(QStringLiteral("UPDATE sections SET section_guiopts = '%1' WHERE ").arg(QLatin1String(stored)) + where);
        l.InitFromDB(*vldb, s.ID);
        // Only Yes loads as true: the first letter must be a capital Y, and what follows it does
        // not matter.
        EXPECT_EQ(l.IsLoopSkipped, QLatin1String(stored) == QLatin1String("Yes")) << stored;
    }
    sql(QStringLiteral("UPDATE sections SET section_guiopts = NULL WHERE ") + where);
    l.InitFromDB(*vldb, s.ID);
    EXPECT_FALSE(l.IsLoopSkipped);

    l.InitFromDB(*vldb, 999);
    EXPECT_EQ(l.ID, 0);
    EXPECT_EQ(l.last_question, 1);
    // A missing section clears the whole object, messages included.
    EXPECT_EQ(l.GetSectionMessages().UBound(), 0);
    VLSection zero;
    zero.ID = 999;
    QString d;
    // An ID without a row is refused here too, with the same error number as for tests and
    // messages.
    EXPECT_EQ(errorNumber([&] { zero.CommitToDB(*vldb); }, &d), vb::vbObjectError + 524);
    EXPECT_TRUE(d.contains(QStringLiteral("Section with ID 999")));
}

// Repeats each Model case for every engine; the plain TEST cases above run once.
INSTANTIATE_TEST_SUITE_P(Engines, Model, VTS_ALL_DB_ENGINES);

} // namespace
