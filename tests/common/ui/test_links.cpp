// Links in rich-text boxes, the browser window and the hyperlink label.
#include "common/modRegistry.h"
#include "common/ui/XLinkLabel.h"
#include "common/ui/frmWeb.h"
#include "common/ui/modURL_RTF.h"
#include "platform/ui/RichTextBox.h"
#include "tests/support/TestEnv.h"

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTextCursor>
#include <gtest/gtest.h>

using platform::ui::RichTextBox;

namespace {

// Records the addresses passed to the opener instead of starting a browser, and begins each test
// with a reset registry. The opener belongs to the whole process, so the one in place before is
// put back afterwards.
class Links : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = modURL_RTF::urlOpener();
        modURL_RTF::urlOpener() = [this](const QString& u) {
            opened << u;
            return true;
        };
        vts::test::resetRegistry();
    }
    void TearDown() override
    {
        modURL_RTF::urlOpener() = saved;
        // One test changes the application name, which decides whether mail addresses may open;
        // the next test must not inherit that.
        QCoreApplication::setApplicationName(QStringLiteral("VTS Tests"));
    }

    // Sends the event straight to the widget and returns once it is handled. On a release the
    // pressed button is no longer among the buttons held down, as with a real mouse.
    static void mouse(QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButton button = Qt::LeftButton)
    {
        QMouseEvent e(type, p, w->mapToGlobal(p), button, type == QEvent::MouseButtonRelease ? Qt::NoButton : button,
                      Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    // Turns a position counted by the box into one of the Qt document, then into a point in
    // viewport coordinates. The 2 pixels move it off the caret and into the character that
    // follows.
    static QPoint pointAt(RichTextBox& box, int boxPos)
    {
        QTextCursor c(box.document());
        c.setPosition(box.model()->toDocPosition(boxPos));
        return box.cursorRect(c).center() + QPoint(2, 0);
    }
    static void click(RichTextBox& box, int boxPos, bool twice)
    {
        const QPoint p = pointAt(box, boxPos);
        mouse(box.viewport(), QEvent::MouseButtonPress, p);
        mouse(box.viewport(), QEvent::MouseButtonRelease, p);
        if (twice) {
            // Qt reports a double click as press, release, double click, release; the second press
            // does not come as an ordinary one.
            mouse(box.viewport(), QEvent::MouseButtonDblClick, p);
            mouse(box.viewport(), QEvent::MouseButtonRelease, p);
        }
    }

    modURL_RTF::UrlOpener saved;
    QStringList opened;
};

TEST_F(Links, ABoxOfAWindowNeverHookedGetsNoDetection)
{
    QWidget window;
    auto* box = new RichTextBox(&window);
    modURL_RTF::EnableLinkDetection(box, &window);
    EXPECT_FALSE(box->AutoUrlDetect());
    EXPECT_EQ(box->EventMask() & RichTextBox::ENM_LINK, 0);
}

TEST_F(Links, DoubleClickOpensTheAddressSingleClickDoesNot)
{
    QWidget window;
    auto* box = new RichTextBox(&window);
    window.resize(500, 200);
    box->resize(480, 180);
    window.show();
    // A bit set beforehand has to survive: hooking may only add ENM_LINK to the mask.
    box->setEventMask(0x1);
    modURL_RTF::HookLinkWindow(&window);
    modURL_RTF::HookLinkWindow(&window);  // once only
    modURL_RTF::EnableLinkDetection(box, &window);
    EXPECT_TRUE(box->AutoUrlDetect());
    EXPECT_EQ(box->EventMask(), 0x1 | RichTextBox::ENM_LINK);
    box->setText("see https://example.org/page now");
    // Position 8 is the "s" of "https", since the address starts at 4 after "see ".
    click(*box, 8, false);
    EXPECT_TRUE(opened.isEmpty());
    click(*box, 8, true);
    EXPECT_EQ(opened, QStringList({"https://example.org/page"}));
    // After unhooking: no links shown, double clicks do nothing.
    modURL_RTF::UnhookLinkWindow(&window);
    EXPECT_FALSE(modURL_RTF::IsHooked(&window));
    EXPECT_FALSE(box->AutoUrlDetect());
    EXPECT_TRUE(box->extraSelections().isEmpty());
    click(*box, 8, true);
    EXPECT_EQ(opened.size(), 1);
    modURL_RTF::UnhookLinkWindow(&window);  // ignored
}

TEST_F(Links, ABoxThatWentAwayIsPassedOver)
{
    QWidget window;
    auto* gone = new RichTextBox(&window);
    auto* kept = new RichTextBox(&window);
    modURL_RTF::HookLinkWindow(&window);
    modURL_RTF::EnableLinkDetection(gone, &window);
    modURL_RTF::EnableLinkDetection(kept, &window);
    // Deleted while still registered, and ahead of the other box: unhooking has to get past it and
    // still switch off the second one.
    delete gone;
    modURL_RTF::UnhookLinkWindow(&window);
    EXPECT_FALSE(kept->AutoUrlDetect());
}

TEST_F(Links, OnlyWebAddressesOpen)
{
    struct A { const char* address; const char* opened; };
    const A table[] = {
        {"http://example.org", "http://example.org"},
        {"HTTPS://example.org/x?y=1", "HTTPS://example.org/x?y=1"},
        {"www.example.org", "http://www.example.org"},
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"ftp://example.org", ""},
        {"mailto:a@example.org", ""},
        {"http://", ""},
        {"", ""},
    };
    for (const A& a : table)
        EXPECT_EQ(modURL_RTF::OpenableAddress(a.address).toStdString(), a.opened) << a.address;
    // The prefix comes on top of kMaxAddress letters, so the address is too long although its form
    // is right.
    const QString longOne = QStringLiteral("http://example.org/") + QString(modURL_RTF::kMaxAddress, 'a');
    EXPECT_FALSE(modURL_RTF::OpenAddress(longOne));
    EXPECT_TRUE(opened.isEmpty());
    // The authoring program also opens mail addresses.
    QCoreApplication::setApplicationName(QStringLiteral("Veltora"));
    // The table above refuses the same kind of address under the test program's name; only the
    // application name has changed.
    EXPECT_TRUE(modURL_RTF::OpenAddress("mailto:a@example.org"));
    EXPECT_EQ(opened, QStringList({"mailto:a@example.org"}));
}

TEST_F(Links, BrowserWindowShowsLocalHtmlAndLoadsNothingRemote)
{
    frmWeb w;
    EXPECT_EQ(w.windowTitle().toStdString(), "VLBrowser");
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(w.size(), QSize(668, 527));
    auto* browser = w.findChild<WebBrowser*>("browser");
    ASSERT_TRUE(browser);
    w.resize(600, 400);
    w.show();
    // The browser follows the window, less 6 pixels in width and 33 in height: 594 by 367 here.
    EXPECT_EQ(browser->geometry(), QRect(0, 0, 600 - 6, 400 - 33));
    QTemporaryDir dir;
    QFile f(dir.filePath("page.html"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<html><body><p>Local <b>page</b></p><img src=\"http://example.org/x.png\">"
            "<a href=\"https://example.org/next\">next</a></body></html>");
    // Closing writes the buffered text to disk before the browser reads the file.
    f.close();
    browser->Navigate2(dir.filePath("page.html"));
    EXPECT_TRUE(browser->toPlainText().contains("Local page"));
    EXPECT_FALSE(browser->loadResource(QTextDocument::ImageResource, QUrl("http://example.org/x.png")).isValid());
    Q_EMIT browser->anchorClicked(QUrl("https://example.org/next"));
    Q_EMIT browser->anchorClicked(QUrl("javascript:alert(1)"));
    browser->Navigate2("https://example.org/web");
    // Web addresses go to the opener, whether from a link or from Navigate2; the javascript link
    // is dropped, so two remain of three.
    EXPECT_EQ(opened, QStringList({"https://example.org/next", "https://example.org/web"}));
}

// ---- XLinkLabel

TEST_F(Links, ANewLabelTakesTheParentsAmbientAndItsName)
{
    QWidget form;
    QPalette pal = form.palette();
    pal.setColor(QPalette::Window, QColor(10, 20, 30));
    pal.setColor(QPalette::WindowText, QColor(200, 0, 0));
    form.setPalette(pal);
    QFont f("DejaVu Sans", 13);
    form.setFont(f);
    XLinkLabel label(&form, "lblLink");
    EXPECT_EQ(label.Caption().toStdString(), "lblLink");
    // Colours are numbers with blue in the high byte and red in the low one: red 10, green 20,
    // blue 30 give 0x1E140A, and red 200 gives 0x0000C8.
    EXPECT_EQ(label.BackColor(), 0x1E140A);
    EXPECT_EQ(label.NormTextColor(), 0x0000C8);
    EXPECT_EQ(label.HoverTextColor(), 0x0000C8);
    EXPECT_EQ(label.Font().pointSize(), 13);
    EXPECT_FALSE(label.NormUnderline());
    EXPECT_TRUE(label.HoverUnderline());
    EXPECT_TRUE(label.Enabled());
    // The built-in address, as the fixture's reset left no "WebSite" value.
    EXPECT_EQ(label.URL().toStdString(), "https://www.veltora.example/");
    modRegistry::CreateKey(modRegistry::SuiteKey(), platform::Hive::LocalMachine);
    ASSERT_EQ(modRegistry::SetHKLMValue(modRegistry::SuiteKey(), "WebSite", "https://example.org/home", modRegistry::REG_SZ), 0);
    // The registry value is picked up by a label created after it was set.
    XLinkLabel second(&form, "lbl2");
    EXPECT_EQ(second.URL().toStdString(), "https://example.org/home");
}

TEST_F(Links, PropertyBag)
{
    QWidget form;
    XLinkLabel label(&form, "lbl");
    QStringList changed;
    QObject::connect(&label, &XLinkLabel::PropertyChanged, [&](const QString& n) { changed << n; });
    label.setCaption("URL Label");
    label.setHoverTextColor(0xFF0000);
    label.setNormTextColor(0xFF0000);
    label.setURL("https://example.org/");
    EXPECT_EQ(changed, QStringList({"Caption", "HoverTextColor", "NormTextColor", "URL"}));
    EXPECT_EQ(label.currentTextColor(), 0xFF0000);
    XLinkLabel::PropertyBag bag;
    label.WriteProperties(bag);
    // Values equal to their default are not written. "URL Label" is the default caption, which is
    // why the label named "other" shows it after reading a bag without one.
    EXPECT_FALSE(bag.contains("Caption"));
    EXPECT_FALSE(bag.contains("HoverUnderline"));
    EXPECT_EQ(bag.value("NormTextColor").toInt(), 0xFF0000);
    EXPECT_EQ(bag.value("URL").toString().toStdString(), "https://example.org/");

    XLinkLabel read(&form, "other");
    // A value of the wrong kind must not stop the reading: this property and the colour below keep
    // usable values, while those that can be read are taken over.
    bag.insert("NormUnderline", QVariant::fromValue(QSize(1, 2)));  // does not read
    bag.insert("BackColor", "not a colour");
    bag.insert("Enabled", false);
    read.ReadProperties(bag);
    EXPECT_EQ(read.Caption().toStdString(), "URL Label");
    EXPECT_EQ(read.NormTextColor(), 0xFF0000);
    EXPECT_EQ(read.HoverTextColor(), 0xFF0000);
    EXPECT_FALSE(read.NormUnderline());
    EXPECT_EQ(read.BackColor(), label.BackColor());
    EXPECT_FALSE(read.Enabled());
    EXPECT_EQ(read.URL().toStdString(), "https://example.org/");
}

TEST_F(Links, HoverSwitchesOncePerCrossingAndClickOpens)
{
    QWidget form;
    form.resize(300, 100);
    XLinkLabel label(&form, "lbl");
    label.setGeometry(10, 10, 120, 20);
    label.setNormTextColor(0x000000);
    label.setHoverTextColor(0xFF0000);
    label.setURL("https://example.org/about");
    form.show();
    int crossings = 0;
    QObject::connect(&label, &XLinkLabel::HoverChanged, [&](bool) { ++crossings; });
    // Three moves inside the label count as one crossing, since the signal comes only when the
    // state changes.
    for (int x : {5, 10, 15})
        mouse(&label, QEvent::MouseMove, QPoint(x, 5), Qt::NoButton);
    EXPECT_EQ(crossings, 1);
    EXPECT_TRUE(label.currentUnderline());
    EXPECT_EQ(label.currentTextColor(), 0xFF0000);
    // The label is 120 wide, so x = 200 lies outside although the event is sent to it. That ends
    // the hover; the move to 210 changes nothing more.
    mouse(&label, QEvent::MouseMove, QPoint(200, 5), Qt::NoButton);
    mouse(&label, QEvent::MouseMove, QPoint(210, 5), Qt::NoButton);
    EXPECT_EQ(crossings, 2);
    EXPECT_FALSE(label.currentUnderline());
    EXPECT_EQ(label.currentTextColor(), 0x000000);
    mouse(&label, QEvent::MouseButtonPress, QPoint(5, 5));
    mouse(&label, QEvent::MouseButtonRelease, QPoint(5, 5));
    EXPECT_EQ(opened, QStringList({"https://example.org/about"}));
    label.setEnabled(false);
    mouse(&label, QEvent::MouseButtonPress, QPoint(5, 5));
    mouse(&label, QEvent::MouseButtonRelease, QPoint(5, 5));
    // Still the one address from the first click: a disabled label ignores the mouse.
    EXPECT_EQ(opened.size(), 1);
    // A label whose address is not a web address opens nothing.
    label.setEnabled(true);
    label.setURL("file:///bin/sh");
    mouse(&label, QEvent::MouseButtonPress, QPoint(5, 5));
    mouse(&label, QEvent::MouseButtonRelease, QPoint(5, 5));
    EXPECT_EQ(opened.size(), 1);
}

} // namespace
