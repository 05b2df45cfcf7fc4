// The help panel's pages with the designations filled in, its passing on of
// deletions and renames, and the About box.
#include "MainMenu/ui/VTSVL_APPHELP.h"
#include "MainMenu/ui/frmAbout.h"
#include "common/modVLCommon.h"
#include "platform/App.h"
#include "platform/rtf/RichTextModel.h"
#include "platform/ui/RichTextBox.h"
#include "tests/MainMenu/TreeFixture.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using platform::ui::Node;
using vts::test::prompts;

namespace {

// A failed ASSERT here leaves only this function, not the calling test. The folder has to exist
// already; the file is flushed and closed when f goes out of scope.
void writeFile(const QString& path, const QByteArray& text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// Has no SetUp of its own, because some tests must change the program folder between seeding and
// logging in.
class HelpPanel : public vts::test::TreeDbTest {};

TEST_P(HelpPanel, PagesShippedWithTheProgramGetTheDesignations)
{
    seed(true);
    login(QStringLiteral("boss"));
    VTSVL_APPHELP& help = *tree->ucAppHelp();
    // The title as it stands before the first ShowHelp().
    EXPECT_EQ(help.panelTitle()->text(), QStringLiteral("   ..."));
    // Title expected for each page number. Page 1 is put together at run time, since the word for
    // classes comes from the database.
    const struct {
        int page;
        QString title;
    } pages[] = {{0, QStringLiteral("Veltora")},     {1, vldb().ClassReferencePlural() + QStringLiteral(" and Tests")},
                 {2, QStringLiteral("Reports")},     {3, QStringLiteral("Users")},
                 {4, QStringLiteral("Question Bank")}, {5, QStringLiteral("Media")},
                 {6, QStringLiteral("Archive")},     {7, QStringLiteral("System")}};
    for (const auto& p : pages) {
        help.ShowHelp(p.page);
        EXPECT_EQ(help.panelTitle()->text(), p.title) << p.page;
        // The heading shows its whole text, and the page starts below it.
        EXPECT_GE(help.panelTitle()->width(), help.panelTitle()->fontMetrics().horizontalAdvance(p.title)) << p.page;
        EXPECT_GE(help.rtbHelp()->y(), help.panelTitle()->y() + help.panelTitle()->height()) << p.page;
        const QString text = help.rtbHelp()->Text();
        EXPECT_GT(text.size(), 40) << p.page;
        // Placeholders are written in square brackets, so a bracket left in the text means that
        // one was not replaced.
        EXPECT_FALSE(text.contains(u'[')) << p.page << ": " << text.toStdString();
        // The reader starts at the top of the page, even after the replacements were made further
        // down.
        EXPECT_EQ(help.rtbHelp()->SelStart(), 0);
    }
    help.ShowHelp(1);
    EXPECT_TRUE(help.rtbHelp()->Text().contains(QStringLiteral("Each ") + vldb().ClassReferenceSingular() + u' '));
    EXPECT_TRUE(help.rtbHelp()->Text().contains(vldb().TakerReferencePlural()));
}

TEST_P(HelpPanel, PlaceholdersIgnoreCaseAndMissingPagesKeepTheText)
{
    seed(true);
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("rtf")));
    // This test writes users.rtf and the one on unreadable pages uses Users.rtf, and both stand
    // for page 3: the case of the file name must not matter either.
    writeFile(dir.path() + QStringLiteral("/rtf/users.rtf"),
              "{\\rtf1\\ansi Ask your [INSTRUCTOR] or [Instructors]; every [taker] of [takers] and [class]/[classes].\\par}");
    // Points the program folder at the temporary one. It has to be stored before StartUp() and the
    // login for the help panel to look there.
    modRegistry::SetHKLMValue(modRegistry::SuiteKey(), QStringLiteral("myPath"), dir.path(), modRegistry::REG_SZ);
    ASSERT_TRUE(Session().StartUp());
    login(QStringLiteral("boss"));
    VTSVL_APPHELP& help = *tree->ucAppHelp();
    help.ShowHelp(3);
    // The expected words are the designations exactly as stored: [INSTRUCTOR] and [Instructors]
    // differ in case and number, but only the number picks the word.
    const QString shown = QStringLiteral("Ask your %1 or %2; every %3 of %4 and %5/%6.")
                              .arg(vldb().InstructorReferenceSingular(), vldb().InstructorReferencePlural(),
                                   vldb().TakerReferenceSingular(), vldb().TakerReferencePlural(),
                                   vldb().ClassReferenceSingular(), vldb().ClassReferencePlural());
    // Trimmed because the closing \par of the page leaves a line break at the end.
    EXPECT_EQ(help.rtbHelp()->Text().trimmed(), shown);
    // classes.rtf is missing: the title changes, the users text stays.
    help.ShowHelp(1);
    EXPECT_EQ(help.panelTitle()->text(), vldb().ClassReferencePlural() + QStringLiteral(" and Tests"));
    EXPECT_EQ(help.rtbHelp()->Text().trimmed(), shown);
    // A page outside the table keeps the title too.
    help.ShowHelp(12);
    // Page 12 leaves the title of page 1 in place, whereas the missing file above did change it:
    // the title depends on the page number, not on a successful load.
    EXPECT_EQ(help.panelTitle()->text(), vldb().ClassReferencePlural() + QStringLiteral(" and Tests"));
}

TEST_P(HelpPanel, DeletionAndRenameOfCategoriesAreRefused)
{
    seed(true);
    login(QStringLiteral("boss"));
    VTSVL_APPHELP& help = *tree->ucAppHelp();
    for (const char* key : {"Media", "Classes", "Users", "Takers"}) {
        tree->tvwDB()->setSelectedItem(node(QLatin1String(key)));
        EXPECT_FALSE(help.deleteCurrentRecord()) << key;
        // An invalid QVariant is the refusal here; a plain false would count as valid and fail the
        // check.
        EXPECT_FALSE(help.editCurrentTreeField(QStringLiteral("new")).isValid()) << key;
    }
    // A user folder's request goes on to the user panel, which asks first.
    node(QStringLiteral("Takers"))->setExpanded(true);
    tree->tvwDB()->setSelectedItem(node(QStringLiteral("r%1").arg(folder[QStringLiteral("Group A")])));
    // The answer is queued before the call, because the question is asked and answered inside
    // deleteCurrentRecord().
    prompts().answer(vb::vbNo, QStringLiteral("Are you sure you want to delete User Folder Group A?"));
    EXPECT_FALSE(help.deleteCurrentRecord());
    // Nothing left in the queue proves that the question was really asked; the false above could
    // also come from a plain refusal.
    EXPECT_EQ(prompts().pending(), 0);
    // Group A, Sub A1 and Staff are all still there.
    EXPECT_EQ(vldb().Count(QStringLiteral("taker_hier"), QString()), 3);
}

TEST_P(HelpPanel, AnUnreadablePageGivesTheErrorReportAndKeepsTheText)
{
    seed(true);
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("rtf/Users.rtf")));   // a folder where the page should be
    // Loaded first as page 4, so there is a known text that the failed load of page 3 must leave
    // alone.
    writeFile(dir.path() + QStringLiteral("/rtf/QB.rtf"), "{\\rtf1\\ansi Subjects.\\par}");
    modRegistry::SetHKLMValue(modRegistry::SuiteKey(), QStringLiteral("myPath"), dir.path(), modRegistry::REG_SZ);
    ASSERT_TRUE(Session().StartUp());
    login(QStringLiteral("boss"));
    VTSVL_APPHELP& help = *tree->ucAppHelp();
    help.ShowHelp(4);
    // Queued ahead for the error report that ShowHelp(3) brings up; the exception must not leave
    // that method.
    prompts().answer(vb::vbOK);
    EXPECT_NO_THROW(help.ShowHelp(3));
    EXPECT_EQ(prompts().pending(), 0);   // the common error report was shown
    EXPECT_EQ(help.panelTitle()->text(), QStringLiteral("Users"));
    EXPECT_EQ(help.rtbHelp()->Text().trimmed(), QStringLiteral("Subjects."));
}

INSTANTIATE_TEST_SUITE_P(Engines, HelpPanel, VTS_ALL_DB_ENGINES);

// Needs no database, so it is a plain TEST and runs once. It reads the pages from the source tree,
// not from an installed program folder.
TEST(HelpPanelFiles, EveryPageAndTheInstallTextShip)
{
    const QString folder = vts::test::sourceDir() + QStringLiteral("/MainMenu/rtf/");
    QStringList files;
    for (int page = 0; page < 8; ++page)
        files << VTSVL_APPHELP::pageFile(page);
    files << QStringLiteral("install.rtf");
    for (const QString& f : files) {
        // A new model for each file, so the text of one page cannot hide that the next is empty.
        rtf::RichTextModel m;
        ASSERT_NO_THROW(m.LoadFile(folder + f)) << f.toStdString();
        EXPECT_FALSE(m.Text().trimmed().isEmpty()) << f.toStdString();
    }
    // One past the last page and one before the first: both ends of the range give "none" and do
    // not read outside the table.
    EXPECT_EQ(VTSVL_APPHELP::pageFile(8), QStringLiteral("none"));
    EXPECT_EQ(VTSVL_APPHELP::pageFile(-1), QStringLiteral("none"));
}

TEST(AboutBox, TitleVersionAndSystemInformation)
{
    frmAbout about;
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About ") + vb::App::Title());
    EXPECT_EQ(about.lblTitle()->text(), vb::App::Title());
    EXPECT_EQ(about.lblVersion()->text(), modVLCommon::GetVersionString());
    EXPECT_TRUE(about.lblVersion()->text().startsWith(QStringLiteral("2.4.15")));
    // Looking the button up by name also checks its object name, which the accessor alone would
    // not.
    EXPECT_EQ(about.findChild<QPushButton*>(QStringLiteral("cmdOK"))->text(), QStringLiteral("OK"));
    EXPECT_TRUE(about.cmdOK()->isDefault());
    EXPECT_EQ(about.findChild<QPushButton*>(QStringLiteral("cmdSysInfo"))->text(), QStringLiteral("&System Info..."));
    EXPECT_FALSE(about.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(about.picIcon()->pixmap().isNull());

    // Has to be queued before the click, since click() runs the handler to its end, message box
    // included, before it returns.
    prompts().answer(vb::vbOK, QStringLiteral("Qt: "));
    about.cmdSysInfo()->click();
    ASSERT_EQ(prompts().shown().size(), 1);
    EXPECT_TRUE(prompts().lastText().contains(QString::fromLatin1(qVersion())));
    EXPECT_TRUE(prompts().lastText().contains(modVLCommon::GetVersionString()));

    // Shown before measuring, because a layout gives its parts their final places only when the
    // window appears.
    about.show();
    // Text and buttons keep a margin from the box's edges.
    const QRect inner = about.rect().adjusted(8, 8, -8, -8);
    for (QWidget* part : {static_cast<QWidget*>(about.lblTitle()), static_cast<QWidget*>(about.lblVersion()),
                          static_cast<QWidget*>(about.cmdOK()), static_cast<QWidget*>(about.cmdSysInfo()),
                          static_cast<QWidget*>(about.findChild<QLabel*>(QStringLiteral("lblDisclaimer")))})
        EXPECT_TRUE(inner.contains(part->geometry())) << part->objectName().toStdString();
    about.cmdOK()->click();
    EXPECT_EQ(about.result(), QDialog::Accepted);
    EXPECT_FALSE(about.isVisible());
}

TEST(AboutBox, RegistryValuesAreRead)
{
    // Builds a key of its own with one text and one number, so the test does not depend on what
    // the registry holds.
    modRegistry::CreateKey(QStringLiteral("SOFTWARE\\Test\\Tool"), modRegistry::Hive::LocalMachine);
    modRegistry::SetHKLMValue(QStringLiteral("SOFTWARE\\Test\\Tool"), QStringLiteral("PATH"), QStringLiteral("/opt/tool"), modRegistry::REG_SZ);
    modRegistry::SetHKLMValue(QStringLiteral("SOFTWARE\\Test\\Tool"), QStringLiteral("Count"), 0x2A, modRegistry::REG_DWORD);
    QVariant v;
    EXPECT_TRUE(frmAbout::GetKeyValue(platform::Hive::LocalMachine, QStringLiteral("SOFTWARE\\Test\\Tool"), QStringLiteral("PATH"), v));
    EXPECT_EQ(v.toString(), QStringLiteral("/opt/tool"));
    EXPECT_TRUE(frmAbout::GetKeyValue(platform::Hive::LocalMachine, QStringLiteral("SOFTWARE\\Test\\Tool"), QStringLiteral("Count"), v));
    // The number is stored as 0x2A, which is 42, and comes back as a number.
    EXPECT_EQ(v.toInt(), 42);
    EXPECT_FALSE(frmAbout::GetKeyValue(platform::Hive::LocalMachine, QStringLiteral("SOFTWARE\\Test\\Tool"), QStringLiteral("None"), v));
    // v still held 42 from the read before, so this shows that a failed read clears the result and
    // leaves no old value behind.
    EXPECT_FALSE(v.isValid());
    // Here the key itself is missing, not just a value in it; the answer is the same false.
    EXPECT_FALSE(frmAbout::GetKeyValue(platform::Hive::LocalMachine, QStringLiteral("SOFTWARE\\Nothing"), QStringLiteral("PATH"), v));
}

} // namespace
