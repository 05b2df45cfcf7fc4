// The address check of the authoring program's forms.
#include "MainMenu/modEmail.h"

#include <gtest/gtest.h>

// Empty text counts as valid, so leaving an address out is no error. The domain needs a dot with
// more than one character after it: example.c fails and .com passes, even with nothing before the
// dot.
TEST(modEmail, IsValidEmail)
{
    const struct {
        const char* text;
        bool ok;
    } cases[] = {{"", true},
                 {"ann@example.com", true},
                 {"ann@mail.example.co.uk", true},
                 {"ann lee@example.com", false},
                 {" ann@example.com", false},
                 {"ann@example.c", false},
                 {"ann@examplecom", false},
                 {"ann@@example.com", false},
                 {"ann@x@example.com", false},
                 {"annexample.com", false},
                 {"@example.com", true},        // the part before "@" is not examined
                 {"ann@.com", true}};
    for (const auto& c : cases)
        EXPECT_EQ(modEmail::IsValidEmail(QString::fromLatin1(c.text)), c.ok) << c.text;
}

// The argument is changed in place, and it is trimmed even when the check then fails. Blanks alone
// shrink to empty text, which passes.
TEST(modEmail, ValidateEmailSingleTrimsTheCallersText)
{
    QString s = QStringLiteral("  ann@example.com  ");
    EXPECT_TRUE(modEmail::ValidateEmail(s, false));
    EXPECT_EQ(s, QStringLiteral("ann@example.com"));
    QString bad = QStringLiteral(" ann@example ");
    EXPECT_FALSE(modEmail::ValidateEmail(bad, false));
    EXPECT_EQ(bad, QStringLiteral("ann@example"));
    QString empty = QStringLiteral("   ");
    EXPECT_TRUE(modEmail::ValidateEmail(empty, false));
}

// With true the text is split at commas and one bad entry fails the whole list. The blank after a
// comma is ignored for the check, while the one inside "bob lee" still counts.
TEST(modEmail, ValidateEmailList)
{
    const struct {
        const char* text;
        bool ok;
    } cases[] = {{"ann@example.com, bob@example.org", true},
                 {"ann@example.com, bob@example", false},
                 {"ann@example.com,, bob@example.org", true},   // an empty entry passes
                 {"", true},
                 {"ann@example.com,bob lee@example.org", false}};
    for (const auto& c : cases) {
        QString s = QString::fromLatin1(c.text);
        EXPECT_EQ(modEmail::ValidateEmail(s, true), c.ok) << c.text;
        EXPECT_EQ(s, QString::fromLatin1(c.text));   // a list is left as it was
    }
}
