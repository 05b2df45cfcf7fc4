// The test properties dialog opened through the editor's entry over the editor
// window: the window's caption, its tree flag and its toolbar follow an apply.
#include "MainMenu/ui/WindowMakers.h"
#include "MainMenu/ui/frmTestProperties.h"
#include "tests/MainMenu/ui/EditorWindowFixture.h"

#include "platform/VB.h"
#include "platform/ui/DTPicker.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class TestPropertiesInEditor : public vts::test::EditorWindowTest {};

TEST_P(TestPropertiesInEditor, TheEditorsEntryWorksOnItsTest)
{
    openSeeded();
    frmTestProperties::registerWindows();
    bool seen = false;
    const QDateTime to(QDate(2027, 4, 2), QTime(8, 0));
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<frmTestProperties*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        seen = true;
        EXPECT_FALSE(d->StandaloneMode());
        EXPECT_EQ(d->parentWidget(), win.data());
        EXPECT_EQ(d->SSTab1->currentIndex(), 1);
        EXPECT_EQ(d->txtName->text(), "Several");
        d->txtName->setText("Several renamed");
        d->dtpToDate->setDate(to.date());
        d->dtpToTime->setTime(to.time());
        d->chkActive->setChecked(true);
        d->cmdOK->click();
    });
    WindowMakers::dialogs().testProperties(win, tst, 1, false);
    ASSERT_TRUE(seen);
    EXPECT_EQ(CurrentTest().Name, "Several renamed");
    EXPECT_EQ(CurrentTest().ActiveTo, to);
    EXPECT_TRUE(win->bRefreshTree);
    EXPECT_EQ(win->windowTitle(), "Test: Several renamed");
    EXPECT_EQ(caption("activationDates"), "From " + vb::Format(CurrentTest().ActiveFrom) + " to " + vb::Format(to));
    // the row is written when the editor saves the test
    EXPECT_EQ(vldb().SelectSingletonField("tst_name", "tests", QStringLiteral("tst_id = %1").arg(tst)).toString(), "Several");
}

INSTANTIATE_TEST_SUITE_P(Engines, TestPropertiesInEditor, VTS_ALL_DB_ENGINES);

} // namespace
