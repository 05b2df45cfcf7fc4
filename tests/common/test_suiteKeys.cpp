/*
 * Checks that modSuiteKeys returns a text set in the registry and otherwise the built-in one, and
 * that strings compare equal only with the same length and content. The first two tests create the
 * key under KeysPath() before they set a value in it. The built-in checks come before the first
 * write, because ToolsCallerToken() picks up a new value on its next call.
 */
#include "common/modRegistry.h"
#include "common/modSuiteKeys.h"
#include "platform/VLError.h"

#include <gtest/gtest.h>

TEST(SuiteKeys, BuiltInUnlessConfigured)
{
    EXPECT_EQ(modSuiteKeys::ToolsCallerToken().size(), 6);
    EXPECT_EQ(modSuiteKeys::HandoffText().size(), 6);
    EXPECT_EQ(modSuiteKeys::ConfiguredText(QStringLiteral("DBUserNameKey"), QStringLiteral("builtin"), true), QStringLiteral("builtin"));
    ASSERT_EQ(modRegistry::CreateKey(modSuiteKeys::KeysPath(), modRegistry::Hive::LocalMachine), 0);
    modRegistry::SetHKLMValue(modSuiteKeys::KeysPath(), QStringLiteral("ToolsCallerToken"), QStringLiteral("123456"), modRegistry::REG_SZ);
    EXPECT_EQ(modSuiteKeys::ToolsCallerToken(), QStringLiteral("123456"));
}

TEST(SuiteKeys, CipherKeyLengthIsChecked)
{
    ASSERT_EQ(modRegistry::CreateKey(modSuiteKeys::KeysPath(), modRegistry::Hive::LocalMachine), 0);
    // A value that is present but empty is an error, not a reason to fall back to the built-in
    // text; 57 is one past the longest accepted length.
    for (int len : {0, 57}) {
        modRegistry::SetHKLMValue(modSuiteKeys::KeysPath(), QStringLiteral("DBPasswordKey"), QString(len, u'k'), modRegistry::REG_SZ);
        try {
            modSuiteKeys::ConfiguredText(QStringLiteral("DBPasswordKey"), QStringLiteral("x"), true);
            ADD_FAILURE() << "length " << len << " accepted";
        } catch (const vb::VLError& e) {
            EXPECT_TRUE(e.Description().contains(QStringLiteral("DBPasswordKey")));
        }
    }
    modRegistry::SetHKLMValue(modSuiteKeys::KeysPath(), QStringLiteral("DBPasswordKey"), QString(56, u'k'), modRegistry::REG_SZ);
    EXPECT_EQ(modSuiteKeys::ConfiguredText(QStringLiteral("DBPasswordKey"), QStringLiteral("x"), true), QString(56, u'k'));
}

TEST(SuiteKeys, ConstantTimeEquals)
{
    EXPECT_TRUE(modSuiteKeys::ConstantTimeEquals(QStringLiteral("abc"), QStringLiteral("abc")));
    EXPECT_FALSE(modSuiteKeys::ConstantTimeEquals(QStringLiteral("abc"), QStringLiteral("abd")));
    // The literal keeps its explicit NUL, so three characters are compared with four.
    EXPECT_FALSE(modSuiteKeys::ConstantTimeEquals(QStringLiteral("abc"), QStringLiteral("abc\0")));
    EXPECT_FALSE(modSuiteKeys::ConstantTimeEquals(QStringLiteral("abc"), QStringLiteral("ab")));
    EXPECT_TRUE(modSuiteKeys::ConstantTimeEquals(QString(), QString()));
}
