/*
 * Tests the registry access, the lock and log tables, the version texts and the error reports of
 * the common modules. The registry tests share one local-machine key: values can be set only once
 * the key exists, so they create it first and check writes by reading back. The report tests queue
 * an answer before the call that shows a message, then compare what was shown. The application
 * title is part of some texts, so tests that set it clear it at the end.
 */
#include "common/modErrors.h"
#include "common/modRegistry.h"
#include "common/modVLCommon.h"
#include "common/modVLEnums.h"
#include "platform/App.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

using modRegistry::Hive;

static const QString kKey = QStringLiteral("SOFTWARE\\VTS\\Veltora II");

TEST(modRegistry, MissingValueIsEmpty)
{
    // A value that does not exist comes back as a null variant, which converts to empty text and
    // to 0, so only isNull tells it from a stored empty text or zero.
    const QVariant v = modRegistry::GetHKLMValue(kKey, QStringLiteral("nothing"));
    EXPECT_EQ(v.toString(), QString());
    EXPECT_EQ(v.toInt(), 0);
    EXPECT_TRUE(v.isNull());
}

TEST(modRegistry, SetOnMissingKeyReportsAndWritesNothing)
{
    // Nothing has created the key in this test. TypedValues and ReadKeyValue create the same one,
    // so the registry has to start out empty for each test.
    EXPECT_NE(modRegistry::SetHKLMValue(kKey, QStringLiteral("path"), QStringLiteral("/x"), modRegistry::REG_SZ), 0);
    // This variant returns no code, so the read below is the way to see that it did not create the
    // key either.
    modRegistry::SaveHKLMValue(kKey, QStringLiteral("path"), QStringLiteral("/x"), modRegistry::REG_SZ);
    EXPECT_TRUE(modRegistry::GetHKLMValue(kKey, QStringLiteral("path")).isNull());
}

TEST(modRegistry, TypedValues)
{
    ASSERT_EQ(modRegistry::CreateKey(kKey, Hive::LocalMachine), 0);
    ASSERT_EQ(modRegistry::SetHKLMValue(kKey, QStringLiteral("DBType"), 15, modRegistry::REG_DWORD), 0);
    ASSERT_EQ(modRegistry::SetHKLMValue(kKey, QStringLiteral("b"), QByteArray("\x01\x02", 2), modRegistry::REG_BINARY), 0);
    // Stored as DBType and read as dbtype: value names are matched without regard to case.
    EXPECT_EQ(modRegistry::GetHKLMValue(kKey, QStringLiteral("dbtype")).toInt(), 15);
    EXPECT_EQ(modRegistry::GetHKLMValue(kKey, QStringLiteral("b")).toByteArray(), QByteArray("\x01\x02", 2));
    // Unknown types write nothing and report success.
    EXPECT_EQ(modRegistry::SetHKLMValue(kKey, QStringLiteral("odd"), 1, 7), 0);
    EXPECT_TRUE(modRegistry::GetHKLMValue(kKey, QStringLiteral("odd")).isNull());
    EXPECT_EQ(modRegistry::DeleteHKLMValue(kKey, QStringLiteral("DBType")), 0);
    EXPECT_TRUE(modRegistry::GetHKLMValue(kKey, QStringLiteral("DBType")).isNull());
}

TEST(modRegistry, ReadKeyValue)
{
    ASSERT_EQ(modRegistry::CreateKey(kKey, Hive::LocalMachine), 0);
    modRegistry::SetHKLMValue(kKey, QStringLiteral("low"), 0x00DDDDDD, modRegistry::REG_DWORD);
    modRegistry::SetHKLMValue(kKey, QStringLiteral("full"), 0x12345678, modRegistry::REG_DWORD);
    modRegistry::SetHKLMValue(kKey, QStringLiteral("text"), QStringLiteral("hello"), modRegistry::REG_SZ);
    modRegistry::SetHKLMValue(kKey, QStringLiteral("long"), QString(1100, u'x'), modRegistry::REG_SZ);
    QString out;
    ASSERT_TRUE(modRegistry::ReadKeyValue(Hive::LocalMachine, kKey, QStringLiteral("low"), out));
    // Numbers come back as text, "&h" and the hexadecimal digits without leading zeros: 0x00DDDDDD
    // gives six digits, 0x12345678 all eight.
    EXPECT_EQ(out, QStringLiteral("&hDDDDDD"));
    ASSERT_TRUE(modRegistry::ReadKeyValue(Hive::LocalMachine, kKey, QStringLiteral("full"), out));
    EXPECT_EQ(out, QStringLiteral("&h12345678"));
    ASSERT_TRUE(modRegistry::ReadKeyValue(Hive::LocalMachine, kKey, QStringLiteral("text"), out));
    EXPECT_EQ(out, QStringLiteral("hello"));
    // False does not only mean that the value is absent: a text of 1100 characters is refused as
    // well.
    EXPECT_FALSE(modRegistry::ReadKeyValue(Hive::LocalMachine, kKey, QStringLiteral("long"), out));
    EXPECT_FALSE(modRegistry::ReadKeyValue(Hive::LocalMachine, kKey, QStringLiteral("missing"), out));
    // A path may not start with a backslash, end with one or have an empty part between two of
    // them.
    EXPECT_FALSE(modRegistry::ReadKeyValue(Hive::LocalMachine, QStringLiteral("\\SOFTWARE"), QStringLiteral("x"), out));
    EXPECT_FALSE(modRegistry::IsValidKeyPath(QStringLiteral("A\\\\B")));
    EXPECT_FALSE(modRegistry::IsValidKeyPath(QStringLiteral("A\\")));
    EXPECT_TRUE(modRegistry::IsValidKeyPath(kKey));
    // Turns a result code into an exception: 0 passes, and 2 throws.
    EXPECT_THROW(modRegistry::CheckRegResult(2), vb::VLError);
    EXPECT_NO_THROW(modRegistry::CheckRegResult(0));
}

TEST(modVLEnums, Texts)
{
    // An unknown lock number is kept in the text, so a report still shows what was found.
    EXPECT_EQ(modVLEnums::LockTypeText(7), QStringLiteral("unknown lock (7)"));
    EXPECT_EQ(modVLEnums::LockTypeText(2), QStringLiteral("Read Lock"));
    EXPECT_EQ(modVLEnums::LockTypeText(0), QStringLiteral("No Lock"));
    // -32768 is the 16-bit value with only its top bit set, which is why a list of bits holds a
    // negative number. The neighbours 40 and 41 check that a type is matched exactly.
    const struct { int type; int bit; } bits[] = {{40, 1}, {133, 2}, {285, 4}, {41, -32768}, {1, -32768}, {2, -32768}, {0, 1}};
    for (const auto& b : bits)
        EXPECT_EQ(modVLEnums::LogLevelBit(b.type), b.bit) << b.type;

    // The lookup accepts any type that offers these three methods, so a small local struct is
    // enough.
    struct Designations {
        QString AdministratorReferenceSingular() { return QStringLiteral("Admin"); }
        QString InstructorReferenceSingular() { return QStringLiteral("Teacher"); }
        QString TakerReferenceSingular() { return QStringLiteral("Student"); }
    } d;
    EXPECT_EQ(modVLEnums::UserTypeReferenceSingular(2, d), QStringLiteral("Teacher"));
    // A user type outside the known ones gives a fixed text and does not fail.
    EXPECT_EQ(modVLEnums::UserTypeReferenceSingular(9, d), QStringLiteral("<unknown>"));
}

TEST(modVLCommon, NamesAndVersion)
{
    EXPECT_TRUE(modVLCommon::IsAdminUserName(QStringLiteral("Administrator")));
    EXPECT_TRUE(modVLCommon::IsAdminUserName(QStringLiteral("ADMIN")));
    // The whole name is compared, so a name that merely begins with "admin" does not count.
    EXPECT_FALSE(modVLCommon::IsAdminUserName(QStringLiteral("admin1")));
    // Check boxes start with ten zeros, while a question type without a default gives empty text.
    EXPECT_EQ(modVLCommon::DefaultCorrectAnswer(QStringLiteral("CheckBoxes")), QStringLiteral("0000000000"));
    EXPECT_EQ(modVLCommon::DefaultCorrectAnswer(QStringLiteral("Matching")), QString());
    // The error source is the title, " v." and the version string, so the title must be set before
    // the call.
    vb::App::setTitle(QStringLiteral("Veltora"));
    EXPECT_EQ(modVLCommon::GetVersionString(), QStringLiteral("2.4.15 (release 2010092100)"));
    EXPECT_EQ(modVLCommon::GetErrorSource(), QStringLiteral("Veltora v.2.4.15 (release 2010092100)"));
    vb::App::setTitle(QString());
}

TEST(modErrors, ApplicationErrorReport)
{
    vb::App::setTitle(QStringLiteral("Veltora"));
    const vb::VLError err(vb::vbObjectError + 513, modVLCommon::GetErrorSource(), QStringLiteral("Something failed."));
    EXPECT_TRUE(modErrors::IsAppErrorNumber(err.Number()));
    vts::test::prompts().answer(vb::vbOK);
    modErrors::ShowAppError(err);
    ASSERT_EQ(vts::test::prompts().shown().size(), 1);
    const auto& shown = vts::test::prompts().shown().first();
    // vbObjectError is -2147221504, so adding 513 gives -2147220991. The short number is the
    // offset less 512, here 1.
    EXPECT_EQ(shown.text, QStringLiteral("Something failed.\r\n\r\n[ VTS Error: 1 ]\r\nApplication Error: -2147220991\r\n"
                                         "Thrown by: Veltora v.2.4.15 (release 2010092100)\r\n"));
    EXPECT_EQ(shown.style, vb::vbOKOnly);
    EXPECT_EQ(shown.title, QStringLiteral("Veltora"));
    vb::App::setTitle(QString());
}

TEST(modErrors, ForeignErrorReport)
{
    const vb::VLError err(3024, QStringLiteral("Microsoft JET Database Engine"), QStringLiteral("Could not find file."));
    EXPECT_FALSE(modErrors::IsAppErrorNumber(err.Number()));
    // The application's numbers run from offset 513 to 1536, 1024 in all; the checks stand on both
    // sides of each end.
    EXPECT_FALSE(modErrors::IsAppErrorNumber(vb::vbObjectError + 512));
    EXPECT_TRUE(modErrors::IsAppErrorNumber(vb::vbObjectError + 1536));
    EXPECT_FALSE(modErrors::IsAppErrorNumber(vb::vbObjectError + 1537));
    // An error from elsewhere gets no short number; its description goes on a line of its own
    // below the source.
    EXPECT_EQ(modErrors::AppErrorText(err), QStringLiteral("Application Error: 3024\r\nThrown by: Microsoft JET Database Engine\r\n"
                                                           "Description: Could not find file.\r\n"));
    vts::test::prompts().answer(vb::vbYes);
    // The caller's text comes first, then the error's number and description on the next line.
    modErrors::ShowErrorMessage(QStringLiteral("Delete failed."), vb::vbYesNo | vb::vbExclamation, err);
    EXPECT_EQ(vts::test::prompts().lastText(), QStringLiteral("Delete failed.\n#3024: Could not find file."));
}
