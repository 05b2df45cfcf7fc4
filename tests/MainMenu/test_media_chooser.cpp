// The editor's media window through its tools, buttons and mouse: media shown,
// chosen and removed, the media options, and the answer areas of a "Point and
// Click" question drawn, moved, resized and removed on a stored picture.
#include "MainMenu/ui/MediaPanes.h"
#include "MainMenu/ui/VTSVL_MEDIA.h"
#include "MainMenu/ui/frmMedia.h"
#include "common/modCache.h"
#include "common/ui/modURL_RTF.h"
#include "platform/ui/TreeView.h"
#include "tests/MainMenu/EditorFixture.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace vts::test;
using platform::ui::Node;

namespace {

// Fixture for driving a frmMedia window against a test database, once for each engine in the
// suite. SetUp stores one folder and four media items, each as a table row plus its content, and
// then builds the window on the fixture's model. The tests press tools, click tree nodes and drag
// on the picture, then check the window's state and the shared QuestionBuffer, where the chosen
// media and the answer areas end up. Areas are stored as text in twips while the mouse works in
// pixels, at 15 twips to a pixel.
class MediaChooser : public EditorDbTest {
protected:
    QString programFolder() override { return program.path(); }
    QString dataFolder() override { return data.path(); }
    void SetUp() override
    {
        EditorDbTest::SetUp();
        // A skip or failure in the base SetUp returns here, so w stays null. GoogleTest then
        // leaves out the test body but still runs TearDown, where resetting an empty pointer does
        // nothing.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(model->newBlankTest(0));
        exec(QStringLiteral("insert into media_hier (hier_name, parent_id) values ('Anatomy', 0)"));
        folder = idOf(QStringLiteral("hier_id"), QStringLiteral("media_hier"), QStringLiteral("hier_name = 'Anatomy'"));
        // Only Heart lies in the Anatomy folder; Lungs and the other items have parent 0. At 400
        // by 300 Heart is larger than the smallest window and Lungs, at 120 by 90, is smaller, so
        // the two cover both sizing cases.
        heart = picture(QStringLiteral("Heart"), QSize(400, 300), Qt::darkRed, folder);
        lungs = picture(QStringLiteral("Lungs"), QSize(120, 90), Qt::darkGreen, 0);
        movie = item(QStringLiteral("Beat"), 2, QStringLiteral("beat.mp4"), QByteArray("not really a movie"));
        // The content starts like a shell script on purpose: the test that opens it checks that
        // the file handed to the opener has no execute permission.
        notes = item(QStringLiteral("Notes"), 5, QStringLiteral("notes.txt"), QByteArray("#!/bin/sh\necho hi\n"));
        w = std::make_unique<frmMedia>(*model);
    }
    void TearDown() override
    {
        // The window was built on the fixture's model, so it is destroyed before the base class
        // tears down.
        w.reset();
        EditorDbTest::TearDown();
    }
    // Stores one media item the whole way: inserts the row, writes the bytes to a file in src,
    // hands that file to StoreMediaFile, then fetches it back with GetMediaFile to prove that a
    // local copy exists. Returns the new media_id. It uses EXPECT rather than ASSERT because
    // ASSERT can't be used in a function that returns a value.
    int32_t item(const QString& desc, int type, const QString& file, const QByteArray& bytes, int32_t hier = 0)
    {
        db().RunSQL(QStringLiteral("insert into media (media_desc, media_filename, media_type, media_size, media_hitcount, hier_id) "
                                   "values ('%1', '%2', %3, %4, 0, %5)")
                        .arg(desc, file)
                        .arg(type)
                        .arg(bytes.size())
                        .arg(hier),
                    2);
        // The highest id is taken as that of the row just inserted, which holds as long as nothing
        // else adds media between the two statements.
        const int32_t id = count(QStringLiteral("select max(media_id) from media"), 2);
        QFile f(src.filePath(file));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        // Closing writes out the buffered bytes; StoreMediaFile below needs the complete file on
        // disk.
        f.close();
        const modCache::CacheSession cache = modCache::CacheSession::of(*Session().common());
        QString where = QDir(Session().common()->sPath()).filePath(QStringLiteral("media") + modCache::MediaTypeFolder(type));
        modCache::StoreMediaFile(vldb(), cache, id, src.path(), file, where, type);
        const QString local = modCache::GetMediaFile(vldb(), cache, id, type);
        EXPECT_TRUE(QFileInfo::exists(local)) << local.toStdString();
        return id;
    }
    // Makes a picture of one flat colour and stores it as type 1 under the lower-case description,
    // so "Heart" becomes heart.png. PNG is lossless, so a test can compare a grabbed pixel with
    // the exact fill colour.
    int32_t picture(const QString& desc, QSize size, Qt::GlobalColor colour, int32_t hier)
    {
        QImage img(size, QImage::Format_RGB32);
        img.fill(colour);
        QByteArray bytes;
        QBuffer buf(&bytes);
        buf.open(QIODevice::WriteOnly);
        img.save(&buf, "PNG");
        return item(desc, 1, desc.toLower() + QStringLiteral(".png"), bytes, hier);
    }
    template <class W>
    W* child(const char* name)
    {
        W* c = w->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    QLabel* label(const char* name) { return child<QLabel>(name); }
    // Presses a toolbar tool, and fails if it is disabled at that moment, so each call also checks
    // that the tool was available. The ASSERT leaves only this helper; the calling test goes on.
    void tool(const char* name)
    {
        ASSERT_TRUE(w->toolEnabled(QString::fromLatin1(name))) << name;
        w->toolClick(QString::fromLatin1(name));
    }
    // Selects a tree node with a real click. Folder keys are "m" plus hier_id and item keys are
    // "x" plus media_id; an empty key takes Item(1).
    void select(const QString& key)
    {
        platform::ui::TreeView* t = w->TreeView1();
        Node* n = key.isEmpty() ? t->Nodes().Item(1) : t->Nodes().Find(key);
        ASSERT_NE(n, nullptr) << key.toStdString();
        // A node under a collapsed parent has no rectangle to click, so every ancestor is opened
        // first. The events are then processed and the node scrolled into view before its position
        // is read.
        for (Node* p = n->Parent(); p; p = p->Parent())
            p->setExpanded(true);
        QApplication::processEvents();
        t->scrollToItem(n);
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualItemRect(n).center());
        ASSERT_EQ(t->SelectedItem(), n);
    }
    void useMedia() { child<QPushButton>("btnImport")->click(); }
    // Size of the window below the toolbar, in twips: a width of 400 pixels gives 6000. The
    // toolbar's height comes from its size hint.
    QSize innerTwips() const
    {
        return QSize(w->width() * 15, (w->height() - w->findChild<QWidget*>(QStringLiteral("ActiveBar21"))->sizeHint().height()) * 15);
    }
    // The mouse on the picture, in pixels.
    void drag(QPoint from, QPoint to)
    {
        QWidget* p = w->Picture1();
        QTest::mousePress(p, Qt::LeftButton, {}, from);
        // The move event is built by hand so that it reports the left button as held down. There
        // is just one move, so the window gets the whole distance in a single step.
        QMouseEvent move(QEvent::MouseMove, QPointF(to), p->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(p, &move);
        QTest::mouseRelease(p, Qt::LeftButton, {}, to);
    }
    // Returns the first n area slots whatever answerCount says, so a test can also see that slots
    // no longer in use were emptied.
    QStringList areas(int n) const
    {
        QStringList a;
        for (int i = 0; i < n; ++i)
            a << QuestionBuffer().answerAreas[size_t(i)];
        return a;
    }
    // These folders exist before SetUp runs, so the path overrides above can already answer when
    // the base class asks. src holds the files that item() imports.
    QTemporaryDir program, data, src;
    std::unique_ptr<frmMedia> w;
    int32_t folder = 0, heart = 0, lungs = 0, movie = 0, notes = 0;
};

TEST_P(MediaChooser, AQuestionWithoutMediaShowsTheNotice)
{
    w->loadData(0, false, QString());
    w->show();
    EXPECT_TRUE(label("lblNoMedia")->isVisible());
    EXPECT_EQ(label("lblNoMedia")->text(), QStringLiteral("No Media selected for this Question"));
    EXPECT_FALSE(w->toolEnabled(QStringLiteral("removeMedia")));
    EXPECT_FALSE(w->toolEnabled(QStringLiteral("Circle")));
    // 3555 by 3000 twips is 237 by 200 pixels, the size also expected below for a picture smaller
    // than that.
    EXPECT_EQ(innerTwips(), QSize(3555, 3000));
}

TEST_P(MediaChooser, APictureFitsTheWindowAndMissingMediaIsNamed)
{
    w->loadData(heart, false, QString());
    w->show();
    EXPECT_TRUE(w->Picture1()->isVisible());
    EXPECT_EQ(w->Picture1()->size(), QSize(400, 300));
    EXPECT_EQ(innerTwips(), QSize(6000, 4500));
    EXPECT_TRUE(w->toolEnabled(QStringLiteral("removeMedia")));
    // A small picture sits centred in the small window.
    w->loadData(lungs, false, QString());
    EXPECT_EQ(innerTwips(), QSize(3555, 3000));
    EXPECT_EQ(w->Picture1()->x(), (w->width() - 120) / 2);
    // An item whose content is gone.
    db().RunSQL(QStringLiteral("delete from mediabin where id = %1").arg(lungs), 2);
    QDir(program.path()).removeRecursively();
    QDir(Session().common()->sPath() + QStringLiteral("/media")).removeRecursively();
    w->loadData(lungs, false, QString());
    EXPECT_TRUE(label("lblNotAval1")->isVisible());
    EXPECT_TRUE(label("lblNotAval2")->isVisible());
    EXPECT_EQ(w->shownMediaId, lungs);
}

TEST_P(MediaChooser, OtherMediaOpensOnlyAfterAConfirmationAndNeverExecutable)
{
    QStringList opened;
    auto saved = modURL_RTF::urlOpener();
    // The opener is shared state reached by reference. It is swapped for one that records the
    // address, so no viewer starts, and put back at the end.
    modURL_RTF::urlOpener() = [&](const QString& url) {
        opened << url;
        return true;
    };
    w->loadData(notes, false, QString());
    w->show();
    EXPECT_EQ(w->ieControl()->LocationURL(), QStringLiteral("%1_notes.txt").arg(notes));
    QPushButton* open = child<QPushButton>("cmdOpenMedia");
    ASSERT_TRUE(open->isVisible());
    // The reply is set before the click because the question comes up while click() is still
    // running. After No nothing may reach the opener; after Yes exactly one address may.
    prompts().answer(vb::vbNo, QStringLiteral("with the system's viewer?"));
    open->click();
    EXPECT_TRUE(opened.isEmpty());
    prompts().answer(vb::vbYes);
    open->click();
    ASSERT_EQ(opened.size(), 1);
    const QString path = QUrl(opened[0]).toLocalFile();
    EXPECT_TRUE(QFileInfo(path).isFile());
    EXPECT_FALSE(QFileInfo(path).isExecutable());
    modURL_RTF::urlOpener() = saved;
}

TEST_P(MediaChooser, ChoosingMediaWithItsOptions)
{
    // Clears the changed state, so the isChanged() check below reflects the steps in between.
    model->setSave(false);
    w->loadData(0, false, QString());
    w->show();
    tool("newMedia");
    EXPECT_TRUE(w->TreeView1()->isVisible());
    EXPECT_EQ(innerTwips().width(), 11100);
    EXPECT_FALSE(label("lblNoMedia")->isVisible());
    // The tree: folders first, items by name; a movie is offered.
    EXPECT_NE(w->TreeView1()->Nodes().Find(QStringLiteral("x%1").arg(movie)), nullptr);
    select(QStringLiteral("m%1").arg(folder));
    prompts().answer(vb::vbOK, QStringLiteral("Select a media file from the above list."));
    useMedia();
    select(QStringLiteral("x%1").arg(heart));
    EXPECT_TRUE(w->ucMedia()->isVisible());
    EXPECT_EQ(w->ucMedia()->lblDesc()->text(), QStringLiteral("Heart"));
    // The screenshot is optional and written only when the variable names a folder; no check
    // depends on it.
    if (const QString dir = env("VTS_SHOT_DIR"); !dir.isEmpty()) {
        QApplication::processEvents();
        w->grab().save(dir + QStringLiteral("/media_chooser_tree.png"));
    }
    child<QCheckBox>("cmbLaunchAuto")->setChecked(true);
    EXPECT_TRUE(child<QLineEdit>("txtMediaSeconds")->isEnabled());
    // Text that isn't a number is refused with a message and the tree stays open, so the second
    // useMedia() can succeed with 10.
    child<QLineEdit>("txtMediaSeconds")->setText(QStringLiteral("x"));
    prompts().answer(vb::vbOK, QStringLiteral("Number of seconds must be a number."));
    useMedia();
    child<QLineEdit>("txtMediaSeconds")->setText(QStringLiteral("10"));
    useMedia();
    EXPECT_FALSE(w->TreeView1()->isVisible());
    const QuestionBufferRecord& buf = QuestionBuffer();
    EXPECT_EQ(buf.mediaId, heart);
    EXPECT_EQ(buf.mediaKind, 1);
    EXPECT_EQ(buf.mediaName, QStringLiteral("Heart"));
    // The fields are launch flag, seconds and view limit, each followed by a comma. The limit box
    // was left unticked, which gives 0.
    EXPECT_EQ(buf.mediaOptions, QStringLiteral("Y,10,0,"));
    EXPECT_EQ(seams.tool(QStringLiteral("mediaName")).caption, QStringLiteral("Heart"));
    EXPECT_TRUE(seams.toolChecked(QStringLiteral("editMedia")));
    EXPECT_TRUE(model->isChanged());
    EXPECT_TRUE(w->Picture1()->isVisible());

    // Choosing again starts at the question's item; Cancel goes back to it.
    tool("newMedia");
    EXPECT_EQ(w->TreeView1()->SelectedItem()->Key(), QStringLiteral("x%1").arg(heart));
    child<QPushButton>("btnCancel")->click();
    EXPECT_FALSE(w->TreeView1()->isVisible());
    EXPECT_EQ(w->shownMediaId, heart);
}

TEST_P(MediaChooser, OptionTextsShowInTheBoxes)
{
    struct Case {
        QString text;
        bool launch;
        QString seconds;
        bool limit;
        QString views;
    };
    // Each row is an option text and the box contents expected from it. "Y,5" has no third field,
    // so the limit box stays unticked and the views box shows 0; "N,0,3," fills in the seconds but
    // leaves that box disabled.
    const Case cases[] = {
        {QString(), false, QString(), false, QString()},
        {QStringLiteral("Y,5"), true, QStringLiteral("5"), false, QStringLiteral("0")},
        {QStringLiteral("N,0,3,"), false, QStringLiteral("0"), true, QStringLiteral("3")},
        {QStringLiteral("Y,5,3,"), true, QStringLiteral("5"), true, QStringLiteral("3")},
    };
    for (const Case& c : cases) {
        w->loadData(0, false, c.text);
        EXPECT_EQ(child<QCheckBox>("cmbLaunchAuto")->isChecked(), c.launch) << c.text.toStdString();
        EXPECT_EQ(child<QLineEdit>("txtMediaSeconds")->text(), c.seconds);
        EXPECT_EQ(child<QLineEdit>("txtMediaSeconds")->isEnabled(), c.launch);
        EXPECT_EQ(child<QCheckBox>("chkMediaViews")->isChecked(), c.limit);
        EXPECT_EQ(child<QLineEdit>("txtMediaViews")->text(), c.views);
        // Written back, the text has all three fields even if the input had two: "Y,5" returns as
        // "Y,5,0,". The empty text is left out of this check.
        if (!c.text.isEmpty())
            EXPECT_EQ(w->mediaOptionsText(), c.launch ? QStringLiteral("Y,5,") + (c.limit ? QStringLiteral("3,") : QStringLiteral("0,"))
                                                      : QStringLiteral("N,0,3,"));
    }
}

TEST_P(MediaChooser, PointAndClickTakesOnlyPictures)
{
    w->loadData(0, true, QString());
    w->show();
    // With the second argument of loadData true, the tree leaves out the movie but keeps folders.
    // Choosing a folder is still refused, with a message of its own, and mediaId stays 0.
    EXPECT_EQ(w->TreeView1()->Nodes().Find(QStringLiteral("x%1").arg(movie)), nullptr);
    EXPECT_NE(w->TreeView1()->Nodes().Find(QStringLiteral("m%1").arg(folder)), nullptr);
    EXPECT_FALSE(child<QCheckBox>("chkMediaViews")->isEnabled());
    EXPECT_TRUE(w->toolEnabled(QStringLiteral("Circle")));
    EXPECT_FALSE(w->toolEnabled(QStringLiteral("Remove")));
    tool("newMedia");
    select(QStringLiteral("m%1").arg(folder));
    prompts().answer(vb::vbOK, QStringLiteral("You must use an image for a Point and Click type question."));
    useMedia();
    EXPECT_EQ(QuestionBuffer().mediaId, 0);
}

TEST_P(MediaChooser, AreasDrawnMovedResizedAndRemoved)
{
    // Set by hand because the picture is loaded directly instead of chosen in the tree; the check
    // after removeMedia needs a value that can go back to 0.
    QuestionBuffer().mediaId = heart;
    w->loadData(heart, true, QString());
    w->show();
    model->setSave(false);
    tool("Circle");
    tool("Rectangle");
    tool("Circle");
    QuestionBufferRecord& buf = QuestionBuffer();
    EXPECT_EQ(buf.answerCount, 3);
    // The corners run clockwise from the top left as x,y pairs: a square from 75 to 375 twips, or
    // pixels 5 to 25. Each new area starts there, so the three lie on top of each other.
    const QString corner = QStringLiteral("75,75,375,75,375,375,75,375,");
    EXPECT_EQ(areas(3), (QStringList {u'C' + corner, u'R' + corner, u'C' + corner}));
    // selectedArea counts from 1 and 0 means none, while areaShapes, areaRegions and answerAreas
    // count from 0. A newly drawn area becomes the selected one.
    EXPECT_EQ(w->selectedArea, 3);
    EXPECT_TRUE(w->toolEnabled(QStringLiteral("Remove")));
    EXPECT_TRUE(model->isChanged());

    // A press picks the first area under the pointer: dragging moves the first one only.
    const QString moved = QStringLiteral("C1575,825,1875,825,1875,1125,1575,1125,");
    drag(QPoint(15, 15), QPoint(115, 65));
    EXPECT_EQ(areas(3), (QStringList {moved, u'R' + corner, u'C' + corner}));
    // Removing the first of ellipse, rectangle, ellipse leaves a rectangle and an ellipse.
    QTest::mouseClick(w->Picture1(), Qt::LeftButton, {}, QPoint(115, 65));
    EXPECT_EQ(w->selectedArea, 1);
    tool("Remove");
    EXPECT_EQ(buf.answerCount, 2);
    EXPECT_EQ(areas(2), (QStringList {u'R' + corner, u'C' + corner}));
    // The shapes and regions must move down a slot together with the stored texts. If they didn't,
    // slot 0 would still be tested as an ellipse.
    EXPECT_EQ(w->areaShapes[0], u'R');
    EXPECT_EQ(w->areaShapes[1], u'C');
    EXPECT_TRUE(w->areaRegions[0].contains(QPoint(5, 24)));    // a rectangle's corner
    EXPECT_FALSE(w->areaRegions[1].contains(QPoint(5, 24)));   // outside the ellipse

    // Resize the rectangle by its bottom-right handle.
    QTest::mouseClick(w->Picture1(), Qt::LeftButton, {}, QPoint(15, 15));
    ASSERT_EQ(w->selectedArea, 1);
    const QRect handle = w->handleRegion(1).boundingRect();
    EXPECT_EQ(handle.topLeft(), QPoint(25, 25));
    drag(handle.center(), QPoint(60, 45));
    EXPECT_EQ(w->dragMode, -1);
    // The dragged corner lands where the pointer is released: pixel 60, 45 is 900, 675 twips. The
    // opposite corner stays at 75, 75.
    EXPECT_EQ(areas(2), (QStringList {QStringLiteral("R75,75,900,75,900,675,75,675,"), u'C' + corner}));
    // Shrunk below 25 twips wide by the top-left handle: 50 twips wide on release.
    QTest::mouseClick(w->Picture1(), Qt::LeftButton, {}, QPoint(15, 15));
    const QRect h0 = w->handleRegion(0).boundingRect();
    EXPECT_EQ(h0.topLeft(), QPoint(0, 0));
    drag(h0.center(), QPoint(59, 20));
    // Pixel 59 is 885 twips, only 15 from the right edge at 900. The left edge is therefore pushed
    // back to 855, three whole pixels from the right one, while the top follows the pointer to 20
    // pixels, or 300.
    EXPECT_EQ(areas(2)[0], QStringLiteral("R855,300,900,300,900,675,855,675,"));

    // Removing the picture removes the areas.
    tool("removeMedia");
    EXPECT_EQ(buf.answerCount, 0);
    EXPECT_EQ(buf.mediaId, 0);
    // The slot texts must be emptied too, not just the count set to 0.
    EXPECT_TRUE(areas(2).join(QString()).isEmpty());
    EXPECT_TRUE(label("lblNoMedia")->isVisible());
    EXPECT_TRUE(seams.tool(QStringLiteral("mediaName")).caption.isEmpty());
    EXPECT_FALSE(seams.toolChecked(QStringLiteral("editMedia")));
}

TEST_P(MediaChooser, StoredAreasComeBackAndStayWithAnotherPicture)
{
    QuestionBufferRecord& buf = QuestionBuffer();
    // The buffer is filled before loadData, which builds the regions from these texts.
    buf.answerCount = 2;
    buf.answerAreas[0] = QStringLiteral("R150,150,1500,150,1500,900,150,900,");
    buf.answerAreas[1] = QStringLiteral("C2250,1500,3000,1500,3000,2250,2250,2250,");
    buf.mediaId = heart;
    w->loadData(heart, true, QString());
    w->show();
    // 150 to 1500 twips is pixels 10 to 100 across, and 150 to 900 is 10 to 60 down, hence 90 by
    // 50.
    EXPECT_EQ(w->areaRegions[0].boundingRect(), QRect(10, 10, 90, 50));
    EXPECT_TRUE(w->areaRegions[1].contains(QPoint(175, 125)));
    EXPECT_FALSE(w->areaRegions[1].contains(QPoint(151, 101)));   // outside the ellipse, inside its box
    QTest::mouseClick(w->Picture1(), Qt::LeftButton, {}, QPoint(175, 125));
    EXPECT_EQ(w->selectedArea, 2);
    // The painting: blue hatch inside the areas, the dotted box over the selection.
    const QImage shot = w->Picture1()->grab().toImage();
    int blue = 0;
    // Row 30 crosses the rectangle, and the loop stays inside its left and right edges. A hatch
    // colours only some of the pixels, so a handful of pure blue ones is enough. Pixel 50, 80 lies
    // below the rectangle and must keep the picture's colour.
    for (int x = 11; x < 99; ++x)
        blue += shot.pixelColor(x, 30) == QColor(0, 0, 255);
    EXPECT_GT(blue, 5);
    EXPECT_EQ(shot.pixelColor(50, 80), QColor(Qt::darkRed));
    const QString dir = env("VTS_SHOT_DIR");
    if (!dir.isEmpty())
        w->grab().save(dir + QStringLiteral("/media_chooser_areas.png"));

    tool("newMedia");
    select(QStringLiteral("x%1").arg(lungs));
    useMedia();
    EXPECT_EQ(buf.mediaId, lungs);
    // The second area starts at pixel 150, beyond the 120-pixel width of Lungs, and is still kept.
    EXPECT_EQ(buf.answerCount, 2);
    EXPECT_EQ(buf.answerAreas[0], QStringLiteral("R150,150,1500,150,1500,900,150,900,"));
}

TEST_P(MediaChooser, TenAreasAtMost)
{
    w->loadData(heart, true, QString());
    // tool() checks that the tool is enabled before each press, so this also proves that both
    // shapes stay available up to the tenth area.
    for (int i = 0; i < 10; ++i)
        tool(i % 2 ? "Rectangle" : "Circle");
    EXPECT_EQ(QuestionBuffer().answerCount, 10);
    EXPECT_FALSE(w->toolEnabled(QStringLiteral("Circle")));
    EXPECT_FALSE(w->toolEnabled(QStringLiteral("Rectangle")));
    // The area drawn last is still selected, so Remove can be used at once and frees a slot for
    // drawing.
    tool("Remove");
    EXPECT_EQ(QuestionBuffer().answerCount, 9);
    EXPECT_TRUE(w->toolEnabled(QStringLiteral("Circle")));
    // Arrow drops the selection, and Remove is disabled along with it.
    tool("Arrow");
    EXPECT_EQ(w->selectedArea, 0);
    EXPECT_FALSE(w->toolEnabled(QStringLiteral("Remove")));
}

// Without this line the TEST_P bodies above would have no parameters and would not run.
INSTANTIATE_TEST_SUITE_P(Engines, MediaChooser, VTS_ALL_DB_ENGINES);

} // namespace
