/*
 * Checks the vb functions, which follow Visual Basic's runtime rules for characters, numbers,
 * text, dates and random values, and the platform helpers for paths, settings and message boxes.
 * Most tests run a table of inputs against fixed results, many of them chosen where Visual Basic
 * differs from C++ or Qt. The clock, the default locale and the prompt and help services are
 * shared by the whole process. Tests that replace one put it back before they end, and the
 * scripted services are local objects that must not stay installed after their test.
 */
#include "platform/HelpService.h"
#include "tests/support/HelpRecorder.h"
#include "platform/Paths.h"
#include "platform/Prompt.h"
#include "platform/Settings.h"
#include "platform/VB.h"
#include "platform/VLError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(Cp1252, TableAndUnassignedCodes)
{
    EXPECT_EQ(vb::Cp1252ToChar(0x80), QChar(0x20AC));
    EXPECT_EQ(vb::Cp1252ToChar(0x9F), QChar(0x0178));
    // These five bytes have no character in Windows-1252. They map to the code point of the same
    // number, which is what lets all 256 bytes survive the round trip below.
    for (int b : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
        EXPECT_EQ(vb::Cp1252ToChar(uint8_t(b)), QChar(char16_t(b))) << b;
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
    EXPECT_EQ(vb::ToCp1252(vb::FromCp1252(all)), all);
    // No byte for it: "?", not Qt's substitute character.
    EXPECT_EQ(vb::ToCp1252(QStringLiteral("\u0101\u4e2d")), QByteArray("??"));
    EXPECT_EQ(vb::CharToCp1252(QChar(0x2122)), 0x99);
    // Asc gives the Windows-1252 byte, 128, and not the Unicode number 8364. Chr goes the other
    // way: 150 is the en dash, U+2013.
    EXPECT_EQ(vb::Asc(QStringLiteral("\u20ac")), 128);
    EXPECT_EQ(vb::Chr(150), QString(QChar(0x2013)));
    EXPECT_THROW(vb::Asc(QString()), vb::VLError);
}

TEST(Numbers, RoundingIsHalfToEven)
{
    // A tie goes to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. The same holds at later
    // digits: 0.125 is 12.5 hundredths and gives 12, while 0.375 is 37.5 and gives 38.
    const struct { double in; int digits; double out; } rounds[] = {
        {2.5, 0, 2}, {3.5, 0, 4}, {-2.5, 0, -2}, {0.5, 0, 0}, {1.5, 0, 2},
        {2.675, 2, 2.68}, {1.005, 2, 1.0}, {0.125, 2, 0.12}, {0.375, 2, 0.38}, {12.3456, 3, 12.346},
    };
    for (const auto& r : rounds)
        EXPECT_DOUBLE_EQ(vb::Round(r.in, r.digits), r.out) << r.in << " " << r.digits;
    EXPECT_EQ(vb::CInt(2.5), 2);
    EXPECT_EQ(vb::CInt(3.5), 4);
    // The range is tested after rounding: -32768.4 is below the 16-bit minimum but rounds to it.
    EXPECT_EQ(vb::CInt(-32768.4), -32768);
    EXPECT_EQ(vb::CLng(2147483646.5), 2147483646);
    try {
        // 32767.5 rounds to the even 32768, one past the largest 16-bit value, so it must raise
        // error 6, overflow.
        vb::CInt(32767.5);
        FAIL() << "no overflow";
    } catch (const vb::VLError& e) {
        EXPECT_EQ(e.Number(), 6);
    }
    EXPECT_THROW(vb::CLng(3e9), vb::VLError);
    // Int goes down to the next whole number and Fix cuts towards zero, so they differ only for
    // negative fractions.
    EXPECT_EQ(vb::Int(-2.5), -3);
    EXPECT_EQ(vb::Fix(-2.5), -2);
}

TEST(Numbers, Val)
{
    // Val skips blanks, reads as far as the text makes a number and never complains. An exponent
    // without digits is dropped, and D works like E. Four hex digits are taken as a signed 16-bit
    // value, so &hFFFF is -1. In the long hex case the result is the low 32 bits of the first nine
    // digits, 0x123456789.
    const struct { const char* in; double out; } cases[] = {
        {"", 0}, {"abc", 0}, {"12abc", 12}, {" 1 2 3", 123}, {"-3.5e2x", -350}, {"1.2.3", 1.2},
        {"&HFF", 255}, {"&hFFFF", -1}, {"&O17", 15}, {"1e", 1}, {"  +7", 7}, {".5", 0.5}, {"2D3", 2000},
        // Digits past 32 bits are not read (a long run of them overflowed the sum).
        {"&H123456789ABCDEF0123456789ABCDEF", double(int32_t(0x23456789))},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(vb::Val(QString::fromLatin1(c.in)), c.out) << c.in;
}

TEST(Numbers, IsNumericAndCDbl)
{
    // Unlike Val, the whole text has to be a number: "12a" and "1 2" fail here although Val reads
    // 12 from both. Group commas, hex and an amount in brackets are accepted.
    for (const char* yes : {"12", " 12 ", "-1.5", "1e3", "&H1F", "1,000", "(5)"})
        EXPECT_TRUE(vb::IsNumeric(QString::fromLatin1(yes))) << yes;
    for (const char* no : {"", "abc", "12a", "1 2", "--1", "&HZZ"})
        EXPECT_FALSE(vb::IsNumeric(QString::fromLatin1(no))) << no;
    EXPECT_FALSE(vb::IsNumeric(QVariant()));
    EXPECT_TRUE(vb::IsNumeric(42));
    EXPECT_DOUBLE_EQ(vb::CDbl(QStringLiteral("1,234.5")), 1234.5);
    EXPECT_THROW(vb::CDbl(QStringLiteral("x")), vb::VLError);
    // The sum is 0.30000000000000004 as a double; the text must be shortened to the digits that
    // Visual Basic shows.
    EXPECT_EQ(vb::CStr(0.1 + 0.2), QStringLiteral("0.3"));
    EXPECT_EQ(vb::CStr(-4), QStringLiteral("-4"));
}

TEST(Numbers, TypedScores)
{
    // One typed text, whether it is accepted, and the value expected if it is.
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    const Case cases[] = {
        {"85", true, 85},      {" 7.5 ", true, 7.5},  {"-2", true, -2},     {"+3.", true, 3},     {".25", true, 0.25},
        {"", false, 0},        {"-", false, 0},       {".", false, 0},      {"1e3", false, 0},    {"&H10", false, 0},
        {"0x10", false, 0},    {"1,000.5", false, 0}, {"(5)", false, 0},    {"1.2.3", false, 0},  {"5-", false, 0},
        {"--5", false, 0},     {"1 000", false, 0},   {"inf", false, 0},
    };
    for (const Case& c : cases) {
        // A value that no case yields, to show that a refused text leaves the caller's variable
        // untouched.
        double v = -99;
        EXPECT_EQ(vb::ParseTypedScore(QString::fromLatin1(c.text), &v), c.ok) << c.text;
        EXPECT_EQ(v, c.ok ? c.value : -99) << c.text;
    }
    // the locale's separator too, and still only one of them
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    double v = 0;
    EXPECT_TRUE(vb::ParseTypedScore(QStringLiteral("7,5"), &v));
    EXPECT_EQ(v, 7.5);
    EXPECT_TRUE(vb::ParseTypedScore(QStringLiteral("7.5"), &v));
    // In German the dot groups thousands, but a score may hold a single separator, so this is
    // refused and not read as 1000.5.
    EXPECT_FALSE(vb::ParseTypedScore(QStringLiteral("1.000,5"), &v));
    QLocale::setDefault(before);
}

TEST(Text, SplitTrimMid)
{
    // Splitting an empty text gives no parts at all, where QString::split would give one empty
    // part.
    EXPECT_TRUE(vb::Split(QString(), QStringLiteral(",")).isEmpty());
    EXPECT_EQ(vb::Split(QStringLiteral("a,,b"), QStringLiteral(",")), (QStringList{"a", "", "b"}));
    // With a limit of 2 the last part keeps the rest, further separators included.
    EXPECT_EQ(vb::Split(QStringLiteral("a,b,c"), QStringLiteral(","), 2), (QStringList{"a", "b,c"}));
    EXPECT_EQ(vb::Split(QStringLiteral("a||b"), QStringLiteral("||")), (QStringList{"a", "b"}));
    // Only blanks are trimmed; a tab at either end stays and shields the blanks inside it.
    EXPECT_EQ(vb::Trim(QStringLiteral("\t a \t")), QStringLiteral("\t a \t"));
    EXPECT_EQ(vb::Trim(QStringLiteral("  a b  ")), QStringLiteral("a b"));
    // Positions count from 1. A start past the end gives an empty text, but a start of 0 is an
    // error.
    EXPECT_EQ(vb::Mid(QStringLiteral("abcdef"), 2, 3), QStringLiteral("bcd"));
    EXPECT_EQ(vb::Mid(QStringLiteral("abc"), 5), QString());
    EXPECT_THROW(vb::Mid(QStringLiteral("abc"), 0), vb::VLError);
    // The last argument asks for a search that ignores case, which finds the small b at 2. Without
    // it only the capital B at 5 matches, and 0 means not found.
    EXPECT_EQ(vb::InStr(QStringLiteral("abcABC"), QStringLiteral("B"), 1, true), 2);
    EXPECT_EQ(vb::InStr(QStringLiteral("abcABC"), QStringLiteral("B")), 5);
    EXPECT_EQ(vb::InStr(QStringLiteral("abc"), QStringLiteral("z")), 0);
}

TEST(Format, NumbersAndDates)
{
    const QDateTime dt(QDate(2010, 9, 21), QTime(14, 5, 9));
    // In a date pattern mm is the month, but after hh it is the minutes, while nn is always
    // minutes. AM/PM switches the hour to the 12-hour clock. The # placeholder writes no leading
    // zero, so 0.75 becomes ".75". Text that is no number passes through a numeric pattern
    // unchanged.
    const struct { QVariant v; const char* pattern; const char* out; } cases[] = {
        {1234.567, "0.00", "1234.57"},
        {1234.5, "#,##0.00", "1,234.50"},
        {0.256, "0%", "26%"},
        {0.5, "Percent", "50.00%"},
        {2.5, "0", "3"},          // Format rounds half away from zero
        {-2.5, "0", "-3"},
        {7, "000", "007"},
        {0.75, "#.##", ".75"},
        {3, "Fixed", "3.00"},
        {1234567.891, "Standard", "1,234,567.89"},
        {dt, "mm/dd/yyyy", "09/21/2010"},
        {dt, "yyyy-mm-dd hh:nn:ss", "2010-09-21 14:05:09"},
        {dt, "hh:mm", "14:05"},
        {dt, "h:nn AM/PM", "2:05 PM"},
        {dt, "Short Date", "9/21/2010"},
        {dt, "mmmm d, yyyy", "September 21, 2010"},
        {dt, "dddd", "Tuesday"},
        {QStringLiteral("text"), "0.00", "text"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vb::Format(c.v, QString::fromLatin1(c.pattern)).toStdString(), c.out) << c.pattern;
    EXPECT_EQ(vb::Format(QVariant(), QStringLiteral("0")), QString());
}

TEST(Dates, AddAndDiff)
{
    const QDateTime jan31(QDate(2010, 1, 31), QTime(23, 30));
    // 31 February does not exist, so the day is cut back to the 28th and the time kept. The leap
    // day two years on is handled the same way.
    EXPECT_EQ(vb::DateAdd(QStringLiteral("m"), 1, jan31), QDateTime(QDate(2010, 2, 28), QTime(23, 30)));
    EXPECT_EQ(vb::DateAdd(QStringLiteral("n"), 45, jan31), QDateTime(QDate(2010, 2, 1), QTime(0, 15)));
    EXPECT_EQ(vb::DateAdd(QStringLiteral("d"), -31, jan31), QDateTime(QDate(2009, 12, 31), QTime(23, 30)));
    EXPECT_EQ(vb::DateAdd(QStringLiteral("yyyy"), 2, QDateTime(QDate(2012, 2, 29), QTime())), QDateTime(QDate(2014, 2, 28), QTime()));
    EXPECT_EQ(vb::DateAdd(QStringLiteral("h"), -1, QDateTime(QDate(2010, 1, 1), QTime(0, 30))), QDateTime(QDate(2009, 12, 31), QTime(23, 30)));
    // Boundaries crossed, not elapsed time.
    const QDateTime a(QDate(2010, 12, 31), QTime(23, 59, 59)), b(QDate(2011, 1, 1), QTime(0, 0, 1));
    // The two moments are two seconds apart, yet one year, month, day, hour and minute boundary
    // lies between them, so each of those units counts 1.
    EXPECT_EQ(vb::DateDiff(QStringLiteral("yyyy"), a, b), 1);
    EXPECT_EQ(vb::DateDiff(QStringLiteral("m"), a, b), 1);
    EXPECT_EQ(vb::DateDiff(QStringLiteral("d"), a, b), 1);
    EXPECT_EQ(vb::DateDiff(QStringLiteral("h"), a, b), 1);
    EXPECT_EQ(vb::DateDiff(QStringLiteral("n"), a, b), 1);
    EXPECT_EQ(vb::DateDiff(QStringLiteral("s"), a, b), 2);
    EXPECT_EQ(vb::DateDiff(QStringLiteral("d"), b, a), -1);
    // 18 September 2010 was a Saturday, and weeks begin on Sunday, so a single day crosses into a
    // new week.
    EXPECT_EQ(vb::DateDiff(QStringLiteral("ww"), QDateTime(QDate(2010, 9, 18), QTime()), QDateTime(QDate(2010, 9, 19), QTime())), 1);
    EXPECT_THROW(vb::DateAdd(QStringLiteral("x"), 1, a), vb::VLError);
    // Day 0 is 30 December 1899, which makes 1 January 1900 day 2; noon adds the half.
    EXPECT_DOUBLE_EQ(vb::ToOADate(QDateTime(QDate(1900, 1, 1), QTime(12, 0))), 2.5);
    EXPECT_EQ(vb::FromOADate(2.5), QDateTime(QDate(1900, 1, 1), QTime(12, 0)));
}

TEST(Clock, Replaceable)
{
    // A clock stopped half a second past eight, so that the handling of fractions shows.
    struct Fixed : vb::Clock {
        QDateTime now() const override { return QDateTime(QDate(2010, 9, 21), QTime(8, 0, 0, 500)); }
    };
    vb::setClock(std::make_shared<Fixed>());
    // Now drops the milliseconds, while Timer, the seconds since midnight, keeps them: 28800.5.
    EXPECT_EQ(vb::Now(), QDateTime(QDate(2010, 9, 21), QTime(8, 0)));
    EXPECT_DOUBLE_EQ(vb::Timer(), 8 * 3600 + 0.5);
    // A null clock brings the real time back for the tests that follow.
    vb::setClock(nullptr);
    EXPECT_NE(vb::Today(), QDate(2010, 9, 21));
}

TEST(Random, RuntimeSequence)
{
    vb::Random r;
    // The runtime's first values without Randomize.
    EXPECT_NEAR(r.Rnd(), 0.7055475, 1e-6);
    EXPECT_NEAR(r.Rnd(), 0.533424, 1e-6);
    // A negative argument reseeds: the same number gives the same sequence.
    vb::Random a, b;
    a.Rnd();
    // The first generator is one step ahead of the second, so equal results show that the negative
    // argument replaces the earlier state.
    EXPECT_FLOAT_EQ(a.Rnd(-1.0f), b.Rnd(-1.0f));
    EXPECT_FLOAT_EQ(a.Rnd(), b.Rnd());
    // An argument of 0 repeats the last number without moving the sequence on.
    EXPECT_FLOAT_EQ(a.Rnd(0), a.Rnd(0));
}

TEST(Paths, DesignPathsAndCase)
{
    EXPECT_EQ(platform::ToLocalPath(QStringLiteral("Reports\\Sub\\a.rpt")), QStringLiteral("Reports/Sub/a.rpt"));
    // The .exe ending goes in either case, but the rest of the name keeps its spelling.
    EXPECT_EQ(platform::ProgramFileName(QStringLiteral("tools.exe")), QStringLiteral("tools"));
    EXPECT_EQ(platform::ProgramFileName(QStringLiteral("VLScan.EXE")), QStringLiteral("VLScan"));
    EXPECT_EQ(platform::JoinPath(QStringLiteral("/opt/vts/"), QStringLiteral("\\tmp\\Images")), QStringLiteral("/opt/vts/tmp/Images"));
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("Reports/Sub"));
    QFile f(dir.path() + QStringLiteral("/Reports/Sub/Grid.RPT"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // Every folder and the file name are matched without regard to case, and the result carries
    // the spelling found on disk. A path with no match gives an empty string.
    EXPECT_EQ(platform::FindPathNoCase(dir.path() + QStringLiteral("/reports/SUB/grid.rpt")), dir.path() + QStringLiteral("/Reports/Sub/Grid.RPT"));
    EXPECT_EQ(platform::FindPathNoCase(dir.path() + QStringLiteral("/reports/none.rpt")), QString());
}

TEST(Settings, PerUserStore)
{
    // Nothing is stored yet, so the caller's default comes back. This needs the key to be absent,
    // which is one reason for the delete at the end.
    EXPECT_EQ(vb::GetSetting(QStringLiteral("Veltora"), QStringLiteral("VLMessages"), QStringLiteral("firstTime"), QStringLiteral("1")), QStringLiteral("1"));
    vb::SaveSetting(QStringLiteral("Veltora"), QStringLiteral("VLMessages"), QStringLiteral("firstTime"), QStringLiteral("0"));
    EXPECT_EQ(vb::GetSetting(QStringLiteral("Veltora"), QStringLiteral("VLMessages"), QStringLiteral("firstTime"), QStringLiteral("1")), QStringLiteral("0"));
    // The same section and key under another application name stay separate, and without a default
    // the answer is empty.
    EXPECT_EQ(vb::GetSetting(QStringLiteral("Rizode"), QStringLiteral("VLMessages"), QStringLiteral("firstTime")), QString());
    vb::DeleteSetting(QStringLiteral("Veltora"), QStringLiteral("VLMessages"), QStringLiteral("firstTime"));
    EXPECT_EQ(vb::GetSetting(QStringLiteral("Veltora"), QStringLiteral("VLMessages"), QStringLiteral("firstTime"), QStringLiteral("d")), QStringLiteral("d"));
}

TEST(Prompts, ScriptedAnswererChecksWhatItAnswers)
{
    platform::ScriptedPrompts p;
    // Collecting the complaints in a list lets the test count them.
    QStringList problems;
    p.onUnexpected = [&](const QString& why) { problems << why; };
    platform::SetPromptService(&p);
    // The second argument is a piece of text that the box must contain for this answer to fit.
    p.answer(vb::vbNo, QStringLiteral("Delete"));
    EXPECT_EQ(platform::MsgBox(QStringLiteral("Delete this class?"), vb::vbYesNo | vb::vbQuestion), vb::vbNo);
    p.input(QStringLiteral("typed"));
    EXPECT_EQ(platform::InputBox(QStringLiteral("Name?")), QStringLiteral("typed"));
    // No value stands for Cancel. InputBoxEx returns an optional, so Cancel can be told from an
    // empty text.
    p.input(std::nullopt);
    EXPECT_FALSE(platform::InputBoxEx(QStringLiteral("Name?")).has_value());
    EXPECT_TRUE(problems.isEmpty());
    // Nothing queued: reported, answered with the default button.
    EXPECT_EQ(platform::MsgBox(QStringLiteral("Sure?"), vb::vbYesNo | vb::vbDefaultButton2), vb::vbNo);
    EXPECT_EQ(problems.size(), 1);
    // A button that the box does not offer is reported too.
    p.answer(vb::vbYes);
    platform::MsgBox(QStringLiteral("Done."));
    EXPECT_EQ(problems.size(), 2);
    {
        // The busy state lasts as long as the object: the depth is 1 inside the braces and 0 after
        // them.
        platform::Hourglass h;
        EXPECT_EQ(p.busyDepth(), 1);
    }
    EXPECT_EQ(p.busyDepth(), 0);
    extern void restoreTestPrompts();
    // Must run before the scripted prompts go out of scope, since the service was installed by
    // address.
    restoreTestPrompts();
}

// Help on a scripted box: the topic asked for is recorded and shown, the box stays
// open and takes the next answer; Help on a box without the button is a fault.
TEST(ScriptedPrompts, HelpIsPressedRecordedAndIsNoAnswer)
{
    vts::test::HelpRecorder viewer;
    platform::SetHelpService(&viewer);
    platform::ScriptedPrompts p;
    QStringList problems;
    p.onUnexpected = [&](const QString& why) { problems << why; };
    platform::SetPromptService(&p);

    // One box uses up all three entries: two presses of Help, the first checked against the box's
    // text, and then the answer that closes it.
    p.pressHelp(QStringLiteral("Backup")).pressHelp().answer(vb::vbNo);
    EXPECT_EQ(platform::MsgBox(QStringLiteral("The Backup Database tool ..."), vb::vbYesNo | vb::vbMsgBoxHelpButton,
                               QStringLiteral("Backup Database?"), QStringLiteral("/opt/vts/veltora.chm"), 2510),
              vb::vbNo);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    ASSERT_EQ(p.helpAsked().size(), 2);
    EXPECT_EQ(p.helpAsked()[0].file, QStringLiteral("/opt/vts/veltora.chm"));
    EXPECT_EQ(p.helpAsked()[0].context, 2510);
    EXPECT_EQ(p.shown().size(), 1);   // one box
    ASSERT_EQ(viewer.calls.size(), 2);
    EXPECT_EQ(viewer.calls[0].command, platform::HelpRequest::HelpContext);
    EXPECT_EQ(viewer.calls[0].contextId, 2510);
    EXPECT_EQ(viewer.calls[0].book, QStringLiteral("/opt/vts/veltora.chm"));

    // This box has no Help button, so the press is reported as a problem and the count of help
    // requests stays at 2.
    p.pressHelp().answer(vb::vbOK);
    platform::MsgBox(QStringLiteral("No help here."), vb::vbOKOnly);
    EXPECT_EQ(problems.size(), 1);
    EXPECT_EQ(p.helpAsked().size(), 2);
    p.clear();

    // Detaches the viewer before it is destroyed at the end of the test.
    platform::SetHelpService(nullptr);
    extern void restoreTestPrompts();
    restoreTestPrompts();
}
