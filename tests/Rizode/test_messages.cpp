// The message rules, placeholders (fixed clock and locale), recipients on the
// three engines and print options, by tables of their edge cases.
#include "Rizode/modMessage.h"
#include "common/VLMessage.h"
#include "common/VLSection.h"
#include "common/mail/clsSendMail.h"
#include "platform/rtf/RichTextModel.h"
#include "tests/Rizode/RizodeFixture.h"

#include <QLocale>

namespace {

namespace mm = rizode::modMessage;

TEST(MessageRules, CompareByTypeTable)
{
    const QString ge = QString(mm::AtLeast()), le = QString(mm::AtMost());
    struct Case {
        QString lt;
        double lv;
        QString gt;
        double gv;
        double value;
        bool applies;
    } cases[] = {
        {QString(), 0, QString(), 0, 55, true},
        {QStringLiteral("="), 100, QString(), 0, 100, true},
        {QStringLiteral("="), 100, QString(), 0, 99.99, false},
        {QStringLiteral(">"), 90, QString(), 0, 90, false},
        {ge, 90, QString(), 0, 90, true},
        {QString(), 0, QStringLiteral("<"), 10, 0, true},
        {QStringLiteral(">"), 0, QString(), 0, 0, false},
        {QString(), 0, QStringLiteral("="), 5, 50, true},   // "=" is no upper bound
        {QString(), 0, QStringLiteral("<"), 3, 3, false},
        {QString(), 0, le, 3, 3, true},
        {QStringLiteral("?"), 50, QString(), 0, 1, true},   // unknown text: no requirement
    };
    for (const Case& c : cases) {
        // CompareByType changes its first argument and also returns it, so both are checked. It
        // starts as true because a bound can only take that away.
        bool result = true;
        EXPECT_EQ(mm::CompareByType(result, c.lt, c.lv, c.gt, c.gv, c.value), c.applies) << c.lt.toStdString() << c.lv << " " << c.value;
        EXPECT_EQ(result, c.applies);
    }
    // Never turns False back to True.
    bool result = false;
    EXPECT_FALSE(mm::CompareByType(result, QString(), 0, QString(), 0, 1));
    // The qualifiers are the code page 1252 bytes 179 and 163.
    EXPECT_EQ(QString(mm::AtLeast()).toLatin1(), QByteArray("\xB3"));
    EXPECT_EQ(QString(mm::AtMost()).toLatin1(), QByteArray("\xA3"));
}

TEST(MessageRules, MailConditionAndPrintMode)
{
    VLMessage m;
    // "0" stands for either outcome, "1" for a pass, "2" for a fail, and no value means the mail
    // is never sent. MessageApplies takes the same codes as its condition.
    struct Case {
        bool pass, fail;
        std::optional<QString> condition;
    } cases[] = {{true, true, QStringLiteral("0")}, {true, false, QStringLiteral("1")}, {false, true, QStringLiteral("2")}, {false, false, std::nullopt}};
    for (const Case& c : cases) {
        m.sendOnPass = c.pass;
        m.sendOnFail = c.fail;
        EXPECT_EQ(mm::MailCondition(m), c.condition);
    }
    // Missing send-on parts count as on.
    m.parseOptions(QStringLiteral("Y\u00A6N\u00A6a@b\u00A6subj"));
    EXPECT_EQ(mm::MailCondition(m), std::optional<QString>(QStringLiteral("0")));
    // The second character picks the mode: 0, 1, 2, 3 become 1, 2, 4, 5, so 3 is skipped. Anything
    // else, or no second character, gives 1. The first character plays no part, as "N2" still
    // gives 4.
    struct Mode {
        QString options;
        int mode;
    } modes[] = {{QStringLiteral("Y0"), 1}, {QStringLiteral("Y1"), 2}, {QStringLiteral("N2"), 4}, {QStringLiteral("Y3"), 5},
                 {QStringLiteral("YX"), 1}, {QStringLiteral("Y"), 1}, {QString(), 1}, {QStringLiteral("Y9"), 1}};
    for (const Mode& c : modes)
        EXPECT_EQ(mm::PrintMode(c.options), c.mode) << c.options.toStdString();
}

// Fills the session and the current test with known values, so that an expanded placeholder can be
// compared as text. The clock and the locale are fixed for the same reason.
class Messages : public vts::test::RizodeTest {
protected:
    void SetUp() override
    {
        RizodeTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Dates and numbers are written by the default locale, so without this the month name and
        // decimal sign would depend on the machine.
        QLocale::setDefault(QLocale::c());
        fixClock();
        rizode::CSession& s = rizode::Session();
        s.fn = QStringLiteral("Nia");
        s.LN = QStringLiteral("Okafor");
        // Left empty on purpose of the "[MN][LN]" case, where an empty value must vanish without a
        // gap.
        s.MN.clear();
        s.ID1 = QStringLiteral("111-22-3333");
        s.setUserID(QStringLiteral("nia"));
        VLTest& t = rizode::CurrentTest();
        t.Name = QStringLiteral("Cells");
        t.Class = QStringLiteral("BIO1");
        // Also the start of the deadline in days: 14 days after 1 March is 15 March, at the same
        // 14:30.
        t.eligible = QDateTime(QDate(2010, 3, 1), QTime(14, 30));
    }
    // Writes a finished attempt with the given pass flag and returns its id, which a test puts
    // into the session's suID.
    int32_t attempt(bool passed)
    {
        db().RunSQL(QStringLiteral("insert into summary (tst_id, ta_id, cl_id, su_attempts, su_passed) values (1, 1, 1, 1, ") + b(passed)
                    + QStringLiteral(")"));
        return lastId(QStringLiteral("summary"), QStringLiteral("su_id"));
    }
    // Expands to plain text, which the last argument true asks for; false would keep the rich
    // text. The model is a work area shared by the calls of one test.
    QString expand(const QString& text, const QString& passFail = QString(), bool isTest = true)
    {
        return mm::ExpandPlaceholders(text, passFail, isTest, model, true);
    }
    rtf::RichTextModel model;
};

// The arguments of MessageApplies are the lower and upper score bounds, the pass condition, the
// lower and upper attempt bounds, and whether the message belongs to the test or to a section.
// Each call sets one of them and leaves the rest open.
TEST_P(Messages, TestRulesByPassScoreAndAttempt)
{
    VLTest& t = rizode::CurrentTest();
    // 45 of 50 is 90 %. That passes the 80 % set below, and it sits exactly on the bound of 90,
    // where "more than" fails and "at least" holds.
    t.score = 45;
    t.bankScore = 50;
    t.Attempts = 2;
    const QString ge = QString(mm::AtLeast()), le = QString(mm::AtMost());
    t.PassFailPercent = 80;
    rizode::Session().suID = attempt(true);
    EXPECT_TRUE(mm::MessageApplies(QString(), 0, QString(), 0, QStringLiteral("0"), QString(), 0, QString(), 0, true));
    EXPECT_TRUE(mm::MessageApplies(QString(), 0, QString(), 0, QStringLiteral("1"), QString(), 0, QString(), 0, true));
    EXPECT_FALSE(mm::MessageApplies(QString(), 0, QString(), 0, QStringLiteral("2"), QString(), 0, QString(), 0, true));
    EXPECT_FALSE(mm::MessageApplies(QStringLiteral(">"), 90, QString(), 0, QStringLiteral("0"), QString(), 0, QString(), 0, true));
    EXPECT_TRUE(mm::MessageApplies(ge, 90, QString(), 0, QStringLiteral("0"), QString(), 0, QString(), 0, true));
    // The attempt bound counts the attempt being taken: Attempts + 1 = 3.
    EXPECT_FALSE(mm::MessageApplies(QString(), 0, QString(), 0, QStringLiteral("0"), QString(), 0, QStringLiteral("<"), 3, true));
    EXPECT_TRUE(mm::MessageApplies(QString(), 0, QString(), 0, QStringLiteral("0"), QString(), 0, le, 3, true));
    // The same 90 % now misses the 95 % needed, so the answers for conditions "1" and "2" change
    // places.
    t.PassFailPercent = 95;
    rizode::Session().suID = attempt(false);
    EXPECT_FALSE(mm::MessageApplies(QString(), 0, QString(), 0, QStringLiteral("1"), QString(), 0, QString(), 0, true));
    EXPECT_TRUE(mm::MessageApplies(QString(), 0, QString(), 0, QStringLiteral("2"), QString(), 0, QString(), 0, true));
    // No points: the percentage is 0.
    t.bankScore = 0;
    // A test without points must not divide by zero. 0 is under 10, but not more than 0.
    EXPECT_TRUE(mm::MessageApplies(QString(), 0, QStringLiteral("<"), 10, QStringLiteral("0"), QString(), 0, QString(), 0, true));
    EXPECT_FALSE(mm::MessageApplies(QStringLiteral(">"), 0, QString(), 0, QStringLiteral("0"), QString(), 0, QString(), 0, true));
}

// The closing messages come before the attempt's row is written: the rule judges
// the pass of the running attempt as its pass/fail text does, not the row's flag.
TEST_P(Messages, TheRuleJudgesTheRunningAttemptBeforeItsRowIsWritten)
{
    VLTest& t = rizode::CurrentTest();
    t.score = 45;
    t.bankScore = 50;
    t.PassFailPercent = 80;
    db().RunSQL(QStringLiteral("insert into summary (tst_id, ta_id, cl_id, su_attempts) values (1, 1, 1, 0)"));
    rizode::Session().suID = lastId(QStringLiteral("summary"), QStringLiteral("su_id"));
    // Leaves all bounds open, so the pass condition alone decides.
    const auto applies = [](const char* condition) {
        return mm::MessageApplies(QString(), 0, QString(), 0, QLatin1String(condition), QString(), 0, QString(), 0, true);
    };
    EXPECT_TRUE(applies("1"));
    EXPECT_FALSE(applies("2"));
    // Whatever the row holds meanwhile.
    db().RunSQL(QStringLiteral("update summary set su_passed = %1 where su_id = %2").arg(b(true)).arg(rizode::Session().suID));
    t.PassFailPercent = 95;
    EXPECT_FALSE(applies("1"));
    EXPECT_TRUE(applies("2"));
}

TEST_P(Messages, SectionRulesIgnoreTheAttempt)
{
    auto& sections = rizode::CurrentSections();
    // Two entries, as currSection is used as the index and the tests work with section 1; entry 0
    // is left at its defaults.
    sections.assign(2, VLSection());
    rizode::Session().currSection = 1;
    VLSection& s = sections[1];
    s.percent = 70;
    s.PassFailPercent = 60;
    s.LastScore = 8;
    s.LastBankScore = 10;
    EXPECT_TRUE(mm::MessageApplies(QString(), 0, QString(), 0, QStringLiteral("1"), QString(), 0, QString(), 0, false));
    EXPECT_FALSE(mm::MessageApplies(QString(), 0, QString(), 0, QStringLiteral("2"), QString(), 0, QString(), 0, false));
    // The bounds use the fresh 80 %, not the stored 70.
    EXPECT_TRUE(mm::MessageApplies(QStringLiteral(">"), 75, QString(), 0, QStringLiteral("0"), QString(), 0, QString(), 0, false));
    // No attempt number is both above 99 and below 0. The message still applies, because the last
    // argument marks it as a section's and the attempt bounds are then not read.
    EXPECT_TRUE(mm::MessageApplies(QString(), 0, QString(), 0, QStringLiteral("0"), QStringLiteral(">"), 99, QStringLiteral("<"), 0, false));
}

TEST_P(Messages, PlaceholdersFilledOnceFromLeftToRight)
{
    VLTest& t = rizode::CurrentTest();
    t.Attempts = 2;
    // The score is a float and shows seven digits, 33.33333; the percentage is a double and shows
    // fifteen, 33.3333333333333.
    t.score = 100.0f / 3;
    t.PassFailPercent = 100.0 / 3;
    // The rows cover names in any letter case, a placeholder used twice, section and unknown names
    // that stay as written, the attempt number as Attempts + 1, and a deadline that is not set,
    // where both its date and its time leave nothing.
    struct Case {
        QString text, passFail, expected;
    } cases[] = {
        {QStringLiteral("Hi [fn] [MN][LN]!"), QString(), QStringLiteral("Hi Nia Okafor!")},
        {QStringLiteral("[PASSFAIL] and [PASSFAIL]"), QStringLiteral("Pass"), QStringLiteral("Pass and Pass")},
        {QStringLiteral("[PASSFAIL] subject"), QString(), QStringLiteral(" subject")},
        {QStringLiteral("[S_NAME] stays; [LOCATION] too"), QString(), QStringLiteral("[S_NAME] stays; [LOCATION] too")},
        {QStringLiteral("Attempt [ATTEMPT]"), QString(), QStringLiteral("Attempt 3")},
        {QStringLiteral("[TESTSCORE] / [PASSFAILPERCENT]"), QString(), QStringLiteral("33.33333 / 33.3333333333333")},
        {QStringLiteral("[ELIGIBLE] [ELIGIBLETIME]"), QString(), QStringLiteral("1-March-10 14:30")},
        {QStringLiteral("<[DEADLINE][DEADLINETIME]>"), QString(), QStringLiteral("<>")},
        {QStringLiteral("[UID] [ID1] [CLASSNAME]"), QString(), QStringLiteral("nia 111-22-3333 BIO1")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(expand(c.text, c.passFail), c.expected) << c.text.toStdString();
    // Type "d" counts the deadline in days from the eligible date, so 14 leads from 1 to 15 March
    // and keeps the time of day.
    t.deadlineType = QStringLiteral("d");
    t.deadlineDays = 14;
    EXPECT_EQ(expand(QStringLiteral("[DEADLINE] [DEADLINETIME]")), QStringLiteral("15-March-10 14:30"));
    // A value holding a placeholder is neither expanded nor looped on.
    t.Name = QStringLiteral("[TESTNAME] of [FN]");
    EXPECT_EQ(expand(QStringLiteral("[TESTNAME]!")), QStringLiteral("[TESTNAME] of [FN]!"));
    EXPECT_EQ(expand(QStringLiteral("[TAKER]")), vl().TakerReferenceSingular());
}

TEST_P(Messages, PlaceholdersInRichTextAndSections)
{
    auto& sections = rizode::CurrentSections();
    sections.assign(2, VLSection());
    rizode::Session().currSection = 1;
    // False as the third argument of the calls below makes the section placeholders count, which a
    // test message leaves as they are.
    sections[1].Name = QStringLiteral("Part A");
    sections[1].Num = 1;
    // Part of the placeholder bold: found by its text.
    const QString rtf = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Dear [F{\\b N}], [S_NAME] [S_PASSFAIL]\\par}");
    // The name is found although its letters lie in two runs of formatting, which a search of the
    // raw rich text would miss.
    const QString plain = mm::ExpandPlaceholders(rtf, QStringLiteral("Fail"), false, model, true);
    EXPECT_EQ(plain.trimmed(), QStringLiteral("Dear Nia, Part A Fail"));
    EXPECT_FALSE(plain.contains(u'\\'));
    const QString asRtf = mm::ExpandPlaceholders(rtf, QStringLiteral("Fail"), false, model, false);
    EXPECT_TRUE(asRtf.startsWith(QStringLiteral("{\\rtf1")));
    EXPECT_TRUE(asRtf.contains(QStringLiteral("Part A")));
}

TEST_P(Messages, RecipientsDropEmptyEntries)
{
    const int32_t cls = addClass(QStringLiteral("BIO1"));
    rizode::CurrentTest().ClassID = cls;
    // Adds a user with a type and an address and puts him in the class. A null QString is written
    // as NULL and an empty one as an empty text, so t3 and t4 cover both ways of having no
    // address.
    auto member = [&](const QString& name, int type, const QString& email) {
        const int32_t id = addUser(name, QStringLiteral("pw"), type);
        db().RunSQL(QStringLiteral("update takers set ta_email = %1 where ta_id = %2")
                        .arg(email.isNull() ? QStringLiteral("NULL") : u'\'' + email + u'\'')
                        .arg(id));
        db().RunSQL(QStringLiteral("insert into takers_classes (cl_id, ta_id) values (%1, %2)").arg(cls).arg(id));
        return id;
    };
    member(QStringLiteral("t1"), 2, QStringLiteral("t1@example.org"));
    member(QStringLiteral("t2"), 2, QStringLiteral("t2@example.org"));
    member(QStringLiteral("t3"), 2, QString());
    member(QStringLiteral("t4"), 2, QStringLiteral(""));
    // Types 1 and 2 receive the instructors' copy. Type 3 does not, so st, who is in the class and
    // has an address, must be missing from the list.
    member(QStringLiteral("ad"), 1, QStringLiteral("ad@example.org"));
    member(QStringLiteral("st"), 3, QStringLiteral("st@example.org"));
    // The current taker is not put in the class; his address comes from the session. Of his custom
    // fields the third holds an address and the seventh is empty.
    const int32_t me = addUser(QStringLiteral("nia"), QStringLiteral("pw"), 3);
    db().RunSQL(QStringLiteral("update takers set ta_custom3 = 'c3@example.org', ta_custom7 = '' where ta_id = %1").arg(me));
    rizode::Session().setUserTAID(me);
    rizode::Session().email = QStringLiteral("nia@example.org");

    VLMessage m;
    m.studentEmail = true;
    m.instructorEmail = true;
    clsSendMail mail(&vl());
    mm::GetRecipientList(m, mail);
    EXPECT_EQ(mail.Recipient(), QStringLiteral("nia@example.org"));
    QStringList cc = mail.CcRecipient().split(u',');
    // The query's order may differ between engines, so the addresses are sorted before they are
    // compared.
    cc.sort();
    EXPECT_EQ(cc, (QStringList{QStringLiteral("ad@example.org"), QStringLiteral("t1@example.org"), QStringLiteral("t2@example.org")}));

    VLMessage other;
    other.toaddrs = QStringLiteral("a@example.org,,b@example.org,");
    // Numbers of custom fields to mail to. 3 yields its address and 7 is empty; x, 11, 0 and 3.5
    // name no field and are passed over without stopping the rest.
    other.miscFieldTo = QStringLiteral("3, 7,x,11,0,3.5");
    clsSendMail mail2(&vl());
    mm::GetRecipientList(other, mail2);
    // Without studentEmail there is no main recipient, and the extra addresses go to the copy
    // list.
    EXPECT_EQ(mail2.Recipient(), QString());
    EXPECT_EQ(mail2.CcRecipient(), QStringLiteral("a@example.org,b@example.org,c3@example.org"));

    // The taker without an address: nothing is set.
    rizode::Session().email.clear();
    VLMessage lone;
    lone.studentEmail = true;
    lone.includeResult = true;
    clsSendMail mail3(&vl());
    mm::GetRecipientList(lone, mail3);
    EXPECT_EQ(mail3.Recipient(), QString());
    EXPECT_EQ(mail3.CcRecipient(), QString());
}

TEST_P(Messages, PrintOptions)
{
    VLTest& t = rizode::CurrentTest();
    // Positions count from 1: the first and the fourteenth characters are Y, the second is a digit
    // and so not a yes. Positions 0 and 15 lie outside the string and give false.
    t.OtherOptions = QStringLiteral("Y3XXXXXXXXXXXY");
    EXPECT_TRUE(mm::TestPrintOption(1));
    EXPECT_FALSE(mm::TestPrintOption(2));
    EXPECT_TRUE(mm::TestPrintOption(14));
    EXPECT_FALSE(mm::TestPrintOption(15));   // beyond the end
    EXPECT_FALSE(mm::TestPrintOption(0));
    // The default su of -1 cannot be the id of 42 set below, so it shows that prepare was not
    // called.
    struct Seen {
        int32_t su = -1;
        int mode = 0;
        bool missed = false, comment = false;
    } seen;
    mm::StudyGuide().prepare = [&seen](int32_t su, int mode, bool missed, bool comment) {
        seen = {su, mode, missed, comment};
        return true;
    };
    rizode::Session().suID = 42;
    EXPECT_TRUE(mm::PrintStudyGuideByOption(false));
    EXPECT_EQ(seen.su, 42);
    // The digit 3 in the options stands for mode 5.
    EXPECT_EQ(seen.mode, 5);
    EXPECT_TRUE(seen.missed);
    EXPECT_FALSE(seen.comment);
    t.OtherOptions = QStringLiteral("N2");
    seen = {};
    // An N as the first option refuses the guide before prepare is reached. The argument true,
    // used next, prints it all the same, in mode 4 for the digit 2.
    EXPECT_FALSE(mm::PrintStudyGuideByOption(false));
    EXPECT_EQ(seen.su, -1);
    EXPECT_TRUE(mm::PrintStudyGuideByOption(true));
    EXPECT_EQ(seen.mode, 4);
    // Clears a hook that refers to the local seen. With no hook set, even a forced print reports
    // false.
    mm::StudyGuide() = {};
    EXPECT_FALSE(mm::PrintStudyGuideByOption(true));
}

INSTANTIATE_TEST_SUITE_P(Engines, Messages, VTS_ALL_DB_ENGINES);

} // namespace
