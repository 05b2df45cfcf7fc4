// The retake options page opened through the test properties detail window: its
// caption, its layout around the page, and OK reaching the test and the dialog's Apply.
#include "MainMenu/ui/TestOptionPages.h"
#include "MainMenu/ui/frmTestPropertiesDetail.h"
#include "common/VLTest.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace vts::test;

namespace {

TEST(RetakePageInTheDetailWindow, OpensFillsAndConfirms)
{
    prompts().clear();
    prompts().onUnexpected = [](const QString& t) { ADD_FAILURE() << "unexpected prompt: " << t.toStdString(); };
    TestOptionPages::registerPages();
    VLTest t;
    t.retakesStaggeredString = QStringLiteral("1,d;2,m");
    int applies = 0;
    frmTestPropertiesDetail w;
    w.setTypeWord(QStringLiteral("Test"));
    w.setEnableApply([&applies] { ++applies; });
    ASSERT_TRUE(w.Prepare_Form(6, &t, false));
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, waitLimitMs()));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Retake Options"));
    ASSERT_NE(w.page(), nullptr);
    EXPECT_EQ(w.page()->objectName(), QStringLiteral("fraRetakeOptions"));
    EXPECT_GT(w.cmdOK()->y(), w.page()->geometry().bottom());

    auto* unlimited = w.findChild<QRadioButton*>(QStringLiteral("optRetakes(2)"));
    ASSERT_NE(unlimited, nullptr);
    unlimited->click();
    auto* count = w.findChild<QLineEdit*>(QStringLiteral("txtRetakeTimes"));
    ASSERT_NE(count, nullptr);
    EXPECT_TRUE(count->isEnabled());
    count->setFocus();
    count->selectAll();
    QTest::keyClick(count, Qt::Key_Backspace);
    QTest::keyClicks(count, QStringLiteral("4"));
    const QString dir = env("VTS_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        EXPECT_TRUE(w.grab().toImage().save(QDir(dir).filePath(QStringLiteral("test_detail_retake.png"))));
    w.cmdOK()->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(applies, 1);
    EXPECT_EQ(t.RetakeOptions, 2);
    EXPECT_EQ(t.RetakeTimes, 4);
    EXPECT_EQ(t.retakesStaggeredString, QStringLiteral("1,d;2,m"));
    EXPECT_EQ(prompts().pending(), 0);
}

} // namespace
