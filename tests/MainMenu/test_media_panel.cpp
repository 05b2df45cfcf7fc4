// The media panel inside the tree control: the library branch, previews, folders,
// deletes and the import, with the scripted answerer, on each engine.
#include "MainMenu/MediaModel.h"
#include "MainMenu/ui/VTSVL_MEDIA.h"
#include "common/VLTaker.h"
#include "common/modRegistry.h"
#include "platform/ui/Controls.h"
#include "platform/ui/TreeView.h"
#include "tests/MainMenu/TreeFixture.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBrowser>

using namespace vts::test;
namespace MM = MediaModel;
using platform::ui::Node;

namespace {

// Type and tag come from the extension after the last dot, whatever its case: cell.JPG gives 1 and
// PWX, and a.b.jpeg keeps a.b as its description. An extension has to match whole, so x.icox falls
// to type 5, as do names without one. A leading dot starts no extension: .hidden stays complete as
// its own description.
TEST(MediaRules, ExtensionsAndDescriptions)
{
    struct Case {
        const char* name;
        int type;
        const char* tag;
        const char* desc;
    };
    const Case cases[] = {{"cell.JPG", 1, "PWX", "cell"},      {"a.b.jpeg", 1, "PWX", "a.b"}, {"clip.mov", 2, "MWX", "clip"},
                          {"tone.Mp3", 3, "SWX", "tone"},       {"notes.txt", 5, "ZWX", "notes"}, {".hidden", 5, "ZWX", ".hidden"},
                          {"README", 5, "ZWX", "README"},       {"x.icox", 5, "ZWX", "x"}};
    for (const Case& c : cases) {
        const MM::Kind k = MM::KindOfName(QString::fromLatin1(c.name));
        EXPECT_EQ(k.type, c.type) << c.name;
        EXPECT_EQ(k.tag, QLatin1String(c.tag)) << c.name;
        EXPECT_EQ(MM::DescriptionOf(QString::fromLatin1(c.name)), QLatin1String(c.desc)) << c.name;
        // The tag alone has to lead back to the type, because a tree node carries just the tag.
        EXPECT_EQ(MM::TypeOfTag(k.tag), k.type);
    }
    // A tag that belongs to no media item gives 0, which is none of the types in the table.
    EXPECT_EQ(MM::TypeOfTag(QStringLiteral("MediaTopic")), 0);
}

// Each test starts with the folder Zoo holding Birds, and Art beside Zoo at the top, where
// parent_id is 0. In the tree a folder's key is "m" plus its hier_id and an item's key is "x" plus
// its media_id; the tests find nodes by these keys and compare them with the rows in the database.
class MediaPanel : public TreeDbTest {
protected:
    void SetUp() override
    {
        TreeDbTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns from that function only, so it has
        // to be asked for here before anything uses the database.
        if (IsSkipped() || HasFatalFailure())
            return;
        prompts().clear();
        // A question that no test has scripted an answer for becomes a failure that shows its
        // text.
        prompts().onUnexpected = [](const QString& t) { ADD_FAILURE() << "unexpected prompt: " << t.toStdString(); };
        ASSERT_TRUE(files.isValid());
        ASSERT_TRUE(program.isValid());
        // The media cache writes under the program folder: a folder of the test's own.
        modRegistry::SetHKLMValue(modRegistry::SuiteKey(), QStringLiteral("myPath"), program.path(), modRegistry::REG_SZ);
        ASSERT_TRUE(Session().StartUp());
        seed(false);
        exec(QStringLiteral("insert into media_hier (hier_name, parent_id) values ('Zoo', 0)"));
        // The database hands out the ids, so they are read back; the row for Birds needs Zoo's id
        // as its parent.
        zoo = idOf(QStringLiteral("hier_id"), QStringLiteral("media_hier"), QStringLiteral("hier_name = 'Zoo'"));
        exec(QStringLiteral("insert into media_hier (hier_name, parent_id) values ('Birds', %1)").arg(zoo));
        birds = idOf(QStringLiteral("hier_id"), QStringLiteral("media_hier"), QStringLiteral("hier_name = 'Birds'"));
        exec(QStringLiteral("insert into media_hier (hier_name, parent_id) values ('Art', 0)"));
        login(QStringLiteral("admin"));
        // The panel is borrowed from the tree control and is not deleted here. The cast gives null
        // when the control is missing or of another class, and the assertion then stops the test
        // before its first use.
        panel = qobject_cast<VTSVL_MEDIA*>(tree->GetControl(QStringLiteral("ucMedia")));
        ASSERT_NE(panel, nullptr);
        panel->resize(700, 560);
        panel->show();
        // Stands in for the system's viewer: no outside program starts, the path is noted in
        // opened, and true reports the file as opened.
        VTSVL_MEDIA::systemViewer() = [this](const QString& f) {
            opened << f;
            return true;
        };
    }
    void TearDown() override
    {
        // An answer still waiting means that an expected question was never asked, which the
        // test's other checks could miss.
        EXPECT_EQ(prompts().pending(), 0) << "prompts left unanswered";
        TreeDbTest::TearDown();
    }
    // The file is closed when f goes out of scope, so its bytes are on disk once the caller has
    // the path. EXPECT is used because ASSERT works only in functions that return void.
    QString write(const QString& name, const QByteArray& bytes)
    {
        QFile f(files.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }
    // The width is the mark by which a test knows its picture again in the preview, and another
    // width also changes the file's size. A second call with the same name overwrites the first
    // file.
    QString picture(const QString& name, int w)
    {
        QImage img(w, 40, QImage::Format_RGB32);
        img.fill(Qt::darkGreen);
        EXPECT_TRUE(img.save(files.filePath(name), "JPG"));
        return files.filePath(name);
    }
    // Imports and folder deletes act on the selected node, so this comes before them. A missing
    // key ends only this helper; the failure is recorded and the calling test runs on.
    void select(const QString& key)
    {
        Node* n = node(key);
        ASSERT_NE(n, nullptr) << key.toStdString();
        tree->tvwDB()->setSelectedItem(n);
    }
    // Looks an item up by its description, which is the file name without its extension: owl.jpg
    // is found as owl.
    int32_t mediaId(const QString& desc) { return idOf(QStringLiteral("media_id"), QStringLiteral("media"), QStringLiteral("media_desc = '%1'").arg(desc)); }
    // The last argument chooses the database that holds the table: the tests pass 1 for media_hier
    // and vl_questions, 2 for media and 3 for qb_questions.
    int count(const QString& table, const QString& where, int dbtype) { return vldb().Count(table, where, dbtype); }

    QTemporaryDir files;
    // Kept apart from files, so that what the program writes does not mix with the files to be
    // imported.
    QTemporaryDir program;
    VTSVL_MEDIA* panel = nullptr;
    int32_t zoo = 0, birds = 0;
    QStringList opened;
};

// The steps build on each other: the rows for owl, notes and data made by the imports are what the
// previews, the replacement and the filter work with later.
TEST_P(MediaPanel, TheBranchImportPreviewAndReplace)
{
    Node* media = node(QStringLiteral("Media"));
    ASSERT_NE(media, nullptr);
    // Folders come sorted by name, not in the order of their rows, since Art was inserted last.
    // Birds is absent here because it hangs under Zoo.
    EXPECT_EQ(childTexts(media), (QStringList{"Art", "Zoo"}));
    EXPECT_EQ(childTexts(node(QStringLiteral("m%1").arg(zoo))), (QStringList{"Birds"}));

    // Into a folder, then into an item (its folder), then a name too short and an unknown extension.
    picture(QStringLiteral("owl.jpg"), 60);
    write(QStringLiteral("notes.txt"), "Feathers <b>and</b> <img src=\"http://example.org/x.png\"> wings");
    write(QStringLiteral("a.b"), "x");
    write(QStringLiteral("data.bin"), QByteArray(300, 'z'));
    select(QStringLiteral("m%1").arg(birds));
    panel->importMediaFile(files.filePath(QStringLiteral("owl.jpg")));
    const int32_t owl = mediaId(QStringLiteral("owl"));
    ASSERT_GT(owl, 0);
    EXPECT_EQ(idOf(QStringLiteral("hier_id"), QStringLiteral("media"), QStringLiteral("media_id = %1").arg(owl)), birds);
    Node* owlNode = node(QStringLiteral("x%1").arg(owl));
    ASSERT_NE(owlNode, nullptr);
    EXPECT_EQ(owlNode->Tag().toString(), QStringLiteral("PWX"));
    EXPECT_EQ(owlNode->Parent()->Key(), QStringLiteral("m%1").arg(birds));
    // With an item selected, the import goes to the folder that holds it, so notes has to land in
    // Birds as well.
    select(QStringLiteral("x%1").arg(owl));
    // The two are a.b and missing.gif, which was never written to disk; notes.txt and data.bin go
    // in. The answer is scripted first because the question comes up inside the import call.
    prompts().answer(vb::vbOK, QStringLiteral("2 files were not imported because of an incorrect file extension"));
    // Several files arrive as one text: the folder, then the bare names, separated by null
    // characters. A single file, as above, is just its full path.
    panel->importMediaFile(files.path() + QChar(0) + QStringLiteral("notes.txt") + QChar(0) + QStringLiteral("a.b") + QChar(0)
                           + QStringLiteral("missing.gif") + QChar(0) + QStringLiteral("data.bin"));
    EXPECT_EQ(idOf(QStringLiteral("hier_id"), QStringLiteral("media"), QStringLiteral("media_desc = 'notes'")), birds);
    EXPECT_EQ(idOf(QStringLiteral("media_type"), QStringLiteral("media"), QStringLiteral("media_desc = 'data'")), 5);
    // Three rows: owl, notes and data.
    EXPECT_EQ(count(QStringLiteral("media"), QString(), 2), 3);

    // The picture's preview with its details.
    panel->loadData(owl, 1);
    // isHidden tells the widget's own state, so the check does not depend on whether the windows
    // around it are on screen.
    EXPECT_FALSE(panel->Picture1()->isHidden());
    EXPECT_EQ(panel->Picture1()->pixmap().width(), 60);
    EXPECT_TRUE(panel->lblMediaNotFound1()->isHidden());
    EXPECT_EQ(panel->lblDesc()->text(), QStringLiteral("owl"));
    EXPECT_EQ(panel->lblFileName()->text(), QStringLiteral("owl.jpg"));
    EXPECT_EQ(panel->lblInternalID()->text(), QString::number(owl));
    // Only the ending is compared, as the number depends on how the JPEG was encoded.
    EXPECT_TRUE(panel->lblSize()->text().endsWith(QLatin1String(" bytes")));
    // Text shown without fetching what it names; other media only through the system viewer, after a question.
    panel->loadData(mediaId(QStringLiteral("notes")), 5);
    EXPECT_FALSE(panel->ieControl()->isHidden());
    EXPECT_TRUE(panel->ieControl()->toPlainText().contains(QLatin1String("Feathers")));
    // The same type 5 as notes, yet with no text view and a button instead: the type alone does
    // not decide the preview.
    panel->loadData(mediaId(QStringLiteral("data")), 5);
    EXPECT_TRUE(panel->ieControl()->isHidden());
    ASSERT_FALSE(panel->cmdOpenExternal()->isHidden());
    prompts().answer(vb::vbNo, QStringLiteral("Open data.bin?"));
    panel->cmdOpenExternal()->click();
    EXPECT_TRUE(opened.isEmpty());
    prompts().answer(vb::vbYes);
    panel->cmdOpenExternal()->click();
    // Fatal on purpose, since the next lines read the first entry.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].endsWith(QLatin1String("data.bin")));
    EXPECT_FALSE(QFileInfo(opened[0]).isExecutable());

    // Replacing keeps the row and the node and updates the size.
    const qint64 before = idOf(QStringLiteral("media_size"), QStringLiteral("media"), QStringLiteral("media_id = %1").arg(owl));
    // Overwrites the file on disk under its old name, so that the import meets the existing row
    // and has to ask.
    picture(QStringLiteral("owl.jpg"), 400);
    select(QStringLiteral("m%1").arg(birds));
    prompts().answer(vb::vbYes, QStringLiteral("A file with name owl.jpg already exists. Do you want to replace it ?"));
    panel->importMediaFile(files.filePath(QStringLiteral("owl.jpg")));
    EXPECT_EQ(mediaId(QStringLiteral("owl")), owl);
    EXPECT_EQ(count(QStringLiteral("media"), QString(), 2), 3);
    // Being different from the old size shows that the row was updated; the next check shows that
    // it holds the new file's size on disk.
    EXPECT_NE(idOf(QStringLiteral("media_size"), QStringLiteral("media"), QStringLiteral("media_id = %1").arg(owl)), before);
    EXPECT_EQ(idOf(QStringLiteral("media_size"), QStringLiteral("media"), QStringLiteral("media_id = %1").arg(owl)),
              QFileInfo(files.filePath(QStringLiteral("owl.jpg"))).size());

    // Missing content.
    exec(QStringLiteral("insert into media (media_desc, media_filename, media_type, hier_id, media_size) values ('ghost', 'ghost.gif', 1, 0, 10)"));
    panel->loadData(mediaId(QStringLiteral("ghost")), 1);
    EXPECT_FALSE(panel->lblMediaNotFound1()->isHidden());
    EXPECT_TRUE(panel->Picture1()->isHidden());

    // The type filter keeps every folder.
    platform::ui::TreeView other;
    Node* root = other.Nodes().Add(QVariant(), platform::ui::tvwLast, QStringLiteral("Media"), QStringLiteral("Media"));
    // Fills a second tree below the given root with items of type 5 only: notes appears and owl,
    // of type 1, does not. Zoo holds no item itself and is still there.
    panel->addMediaToTree(&other, root->Index(), 5);
    EXPECT_NE(other.Nodes().Find(QStringLiteral("m%1").arg(zoo)), nullptr);
    EXPECT_NE(other.Nodes().Find(QStringLiteral("x%1").arg(mediaId(QStringLiteral("notes")))), nullptr);
    EXPECT_EQ(other.Nodes().Find(QStringLiteral("x%1").arg(owl)), nullptr);
}

// Follows one picture through moves, the deletion of the folders above it and finally its own
// deletion, while questions in two databases refer to it.
TEST_P(MediaPanel, DeletesClearReferencesAndFoldersHandTheirContentUp)
{
    picture(QStringLiteral("owl.jpg"), 60);
    select(QStringLiteral("m%1").arg(birds));
    panel->importMediaFile(files.filePath(QStringLiteral("owl.jpg")));
    const int32_t owl = mediaId(QStringLiteral("owl"));
    // The question rows below are written with plain SQL, so the hit count is set by hand too; its
    // exact value is not checked.
    exec(QStringLiteral("update media set media_hitcount = 2 where media_id = %1").arg(owl));
    // arg replaces every %2 at once, so both pic_id and fb_media_id point to the owl.
    exec(QStringLiteral("insert into vl_questions (tst_id, q_number, pic_id, fb_media_id) values (%1, 1, %2, %2)").arg(tst[QStringLiteral("Alpha")]).arg(owl));
    exec(QStringLiteral("insert into qb_questions (topic_id, q_number, pic_id, fb_media_id) values (%1, 1, %2, 0)").arg(topic[QStringLiteral("Art")]).arg(owl));

    // Moving a folder under its own sub-folder changes nothing; items and folders move by id.
    panel->moveSelectedFolder(QString::number(zoo), QString::number(birds));
    // Zoo must stay at the top: as a child of Birds, its own child, it would form a ring that no
    // path from the top reaches.
    EXPECT_EQ(idOf(QStringLiteral("parent_id"), QStringLiteral("media_hier"), QStringLiteral("hier_id = %1").arg(zoo)), 0);
    // Ids are passed as text, and "0" as the target means the top, shown in the tree as the node
    // Media.
    panel->moveSelectedImage(QString::number(owl), QStringLiteral("0"));
    EXPECT_EQ(node(QStringLiteral("x%1").arg(owl))->Parent()->Key(), QStringLiteral("Media"));
    // Back into Birds, so that this folder has content to hand up when it is deleted.
    panel->moveSelectedImage(QString::number(owl), QString::number(birds));
    EXPECT_EQ(node(QStringLiteral("x%1").arg(owl))->Parent()->Key(), QStringLiteral("m%1").arg(birds));

    // Deleting the folder Zoo: Birds goes to the top.
    select(QStringLiteral("m%1").arg(zoo));
    prompts().answer(vb::vbYes, QStringLiteral("Are you sure you want to delete Media Folder Zoo?"));
    EXPECT_TRUE(panel->deleteCurrentRecord());
    EXPECT_EQ(count(QStringLiteral("media_hier"), QStringLiteral("hier_id = %1").arg(zoo), 1), 0);
    EXPECT_EQ(idOf(QStringLiteral("parent_id"), QStringLiteral("media_hier"), QStringLiteral("hier_id = %1").arg(birds)), 0);
    // Deleting Birds: the picture goes to the top.
    select(QStringLiteral("m%1").arg(birds));
    prompts().answer(vb::vbYes);
    EXPECT_TRUE(panel->deleteCurrentRecord());
    EXPECT_EQ(idOf(QStringLiteral("hier_id"), QStringLiteral("media"), QStringLiteral("media_id = %1").arg(owl)), 0);

    // The item in use: the in-use question; Yes clears every reference.
    select(QStringLiteral("x%1").arg(owl));
    panel->loadData(owl, 1);
    prompts().answer(vb::vbNo, QStringLiteral("This media file is being used in some test. Are you sure you want to delete it?"));
    // No makes the call return false, and the item stays for the second try.
    EXPECT_FALSE(panel->deleteCurrentRecord());
    EXPECT_EQ(prompts().shown().last().title, QStringLiteral("Delete Media File"));
    EXPECT_EQ(prompts().shown().last().helpContext, 9700);
    prompts().answer(vb::vbYes);
    EXPECT_TRUE(panel->deleteCurrentRecord());
    EXPECT_EQ(count(QStringLiteral("media"), QStringLiteral("media_id = %1").arg(owl), 2), 0);
    // Both columns are searched, because this row referred to the owl in each of them.
    EXPECT_EQ(count(QStringLiteral("vl_questions"), QStringLiteral("pic_id = %1 or fb_media_id = %1").arg(owl), 1), 0);
    EXPECT_EQ(count(QStringLiteral("qb_questions"), QStringLiteral("pic_id = %1 or fb_media_id = %1").arg(owl), 3), 0);
    panel->loadData(owl, 1);
    EXPECT_FALSE(panel->lblMediaNotFound1()->isHidden());

    // A new folder under the top.
    prompts().input(QStringLiteral("Plants"), QStringLiteral("Enter the name of the new Media Folder:"));
    // 0 puts the folder at the top. The call returns the name that was typed, and the panel's
    // folder id is then that of the new row.
    EXPECT_EQ(panel->addNewMediaFolder(0), QStringLiteral("Plants"));
    EXPECT_EQ(idOf(QStringLiteral("hier_id"), QStringLiteral("media_hier"), QStringLiteral("hier_name = 'Plants'")), panel->uc_media_folder_id());
    EXPECT_EQ(vldb().Count(QStringLiteral("logs"), QStringLiteral("log_type = 260")), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, MediaPanel, VTS_ALL_DB_ENGINES);

} // namespace
