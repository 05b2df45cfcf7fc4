// The editor window's "Section Properties" command of a section tab opens the
// registered section properties dialog over the window; OK renames the tab the
// user sees, and Cancel leaves it and the section as they were.
#include "MainMenu/ui/WindowMakers.h"
#include "MainMenu/ui/frmSectionProperties.h"
#include "tests/MainMenu/ui/EditorWindowFixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <gtest/gtest.h>

using namespace vts::test;

namespace {

// Runs the command twice on one open editor window, with a handler in the modal hook playing the
// user. The first pass renames the section and presses OK, the second types another name and
// presses Cancel. Both passes share the list of what the handler saw, so its length tells them
// apart.
class SectionCommand : public EditorWindowTest {};

TEST_P(SectionCommand, TheTabsCommandOpensTheDialogOverTheEditor)
{
    WindowMakers::Dialogs& dialogs = WindowMakers::dialogs();
    const WindowMakers::Dialogs saved = dialogs;
    // The table is reached by reference and outlives this test, so the copy goes back even when an
    // assertion returns early.
    auto restore = qScopeGuard([&] { dialogs = saved; });
    frmSectionProperties::registerWindows();
    openSeeded();
    ASSERT_FALSE(win->unavailableTools().contains(QStringLiteral("mnuSectionProperties")));
    const platform::ui::Tab* tab = ctl().sectionTab->SelectedItem();
    ASSERT_TRUE(tab);
    // The key is one character followed by the section's number, so "x12" would give 12.
    const int number = tab->Key().mid(1).toInt();
    const std::shared_ptr<VLSection> before = CurrentSections()[number];

    QStringList seen;
    frmVL::modalShow() = [&](QWidget& w) {
        auto* d = qobject_cast<frmSectionProperties*>(&w);
        ASSERT_TRUE(d);
        seen << d->txtName->text() << (d->parentWidget() == win.data() ? QStringLiteral("over the editor") : QString());
        // Each opening adds two entries before this check: size 2 means the first pass, size 4 the
        // second.
        d->txtName->setText(seen.size() > 2 ? QStringLiteral("Not taken") : QStringLiteral("Renamed"));
        (seen.size() > 2 ? d->cmdCancel : d->cmdOK)->click();
    };
    click(QStringLiteral("mnuSectionProperties"));
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Basics"), QStringLiteral("over the editor")}));
    EXPECT_EQ(ctl().sectionTab->SelectedItem()->Caption(), QStringLiteral("Renamed"));
    // OK puts a new object in the section's place. Holding the old pointer keeps its address from
    // being reused, so the comparison is reliable.
    EXPECT_NE(CurrentSections()[number], before);
    EXPECT_EQ(CurrentSections()[number]->Name, QStringLiteral("Renamed"));
    EXPECT_TRUE(tool(QStringLiteral("saveTest"))->Enabled());

    const std::shared_ptr<VLSection> renamed = CurrentSections()[number];
    click(QStringLiteral("mnuSectionProperties"));
    EXPECT_EQ(seen.size(), 4);
    EXPECT_EQ(seen[2], QStringLiteral("Renamed"));
    EXPECT_EQ(ctl().sectionTab->SelectedItem()->Caption(), QStringLiteral("Renamed"));
    // After Cancel even the object is the same, not merely an equal copy.
    EXPECT_EQ(CurrentSections()[number], renamed);
}

INSTANTIATE_TEST_SUITE_P(Engines, SectionCommand, VTS_ALL_DB_ENGINES);

} // namespace
