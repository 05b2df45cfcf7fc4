/*
 * Writes small HTML help books to a temporary directory and checks how they are split into topics,
 * shown, searched and closed. The first test reads a book directly, then registers a viewer as the
 * help service and drives it through the application's help object. The second sends requests
 * straight to the viewer and closes each window from the keyboard. Windows are looked up by the
 * path of their book, and a closed one is no longer found.
 */
#include "common/HTMLHelp.h"
#include "common/ui/HelpViewer.h"

#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTextBrowser>
#include <gtest/gtest.h>

TEST(HelpViewer, ShowsTopicsContentsIndexAndSearch)
{
    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/veltora.chm");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Each named anchor starts a topic: the name is its id, and the keywords are separated by
        // semicolons. A topic's text ends where the next one begins.
        f.write("<html><body><h1>Veltora Help</h1>"
                "<h2><a name=\"2520\" title=\"Logging in\" keywords=\"login;password\"></a>Logging in</h2>"
                "<p>Type your user name and password.</p>"
                "<h2><a name=\"2600\" title=\"Locks\" keywords=\"locks\"></a>Locks</h2>"
                "<p>Who edits which test.</p></body></html>");
    }
    const auto topics = platform::HelpBook::topics(file);
    ASSERT_EQ(topics.size(), 2);
    EXPECT_EQ(topics[0].title, QStringLiteral("Logging in"));
    EXPECT_TRUE(topics[0].text.contains(QStringLiteral("user name")));
    EXPECT_FALSE(topics[0].text.contains(QStringLiteral("Who edits")));

    platform::ui::HelpViewer viewer;
    platform::SetHelpService(&viewer);
    AppHelp().ProgramFolder = dir.path();
    AppHelp().CHMFile = QStringLiteral("Veltora.chm");   // found whatever the case

    modHHSubclass::ShowHelpTopic(QStringLiteral("2600"));
    platform::ui::HelpWindow* w = viewer.window(file);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->currentTopic(), QStringLiteral("2600"));
    EXPECT_TRUE(w->browser()->toPlainText().contains(QStringLiteral("Who edits which test.")));

    // An unknown id shows the contents.
    modHHSubclass::ShowHelpTopic(QStringLiteral("9999"));
    EXPECT_EQ(w->currentTopic(), QString());

    // Keywords match whatever the case: this finds "password" in topic 2520.
    AppHelp().HHKeyword = QStringLiteral("PASSWORD");
    AppHelp().HHDisplayKeyword();
    EXPECT_EQ(w->currentTopic(), QStringLiteral("2520"));

    // The words need not stand together: "Who edits which test." matches both.
    EXPECT_EQ(platform::HelpBook::search(file, QStringLiteral("edits test")), QStringList{QStringLiteral("2600")});
    // The index has one entry per keyword (login, password, locks), the contents one per topic.
    EXPECT_EQ(w->findChild<QListWidget*>(QStringLiteral("lstIndex"))->count(), 3);
    EXPECT_EQ(w->findChild<QListWidget*>(QStringLiteral("lstContents"))->count(), 2);

    AppHelp().HHClose();
    EXPECT_EQ(viewer.window(file), nullptr);
    // The viewer is a local variable, so the service must let go of it before the test returns.
    platform::SetHelpService(nullptr);
}


// Escape, Ctrl+W and Alt+F4 close the help window, wherever the focus is in it.
TEST(HelpViewer, EscapeCtrlWAndAltF4CloseTheWindow)
{
    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/veltora.chm");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<html><body><h2><a name=\"1\" title=\"One\" keywords=\"one\"></a>One</h2><p>Text.</p></body></html>");
    }
    platform::ui::HelpViewer viewer;
    const struct { Qt::Key key; Qt::KeyboardModifiers mods; const char* focus; } cases[] = {
        {Qt::Key_Escape, Qt::NoModifier, "browserHelp"},
        {Qt::Key_W, Qt::ControlModifier, "txtSearch"},
        {Qt::Key_F4, Qt::AltModifier, "lstContents"},
    };
    for (const auto& c : cases) {
        platform::HelpRequest r;
        r.command = platform::HelpRequest::HelpContext;
        r.book = file;
        r.contextId = 1;
        viewer.show(r);
        // Becomes null when the window is deleted, so the checks after the key press never touch a
        // dead window.
        QPointer<platform::ui::HelpWindow> w = viewer.window(file);
        ASSERT_NE(w, nullptr);
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w, 30000));
        QWidget* target = w->findChild<QWidget*>(QLatin1String(c.focus));
        ASSERT_NE(target, nullptr) << c.focus;
        // A widget on a hidden tab cannot take the focus, so its tab comes first.
        if (c.focus == std::string("txtSearch"))
            w->showSearchTab();
        target->setFocus();
        QTest::keyClick(target, c.key, c.mods);
        // Closing may delete the window at once or a little later, so hidden and gone both pass
        // here.
        EXPECT_TRUE(w.isNull() || !w->isVisible()) << c.focus;
        EXPECT_TRUE(QTest::qWaitFor([&] { return w.isNull(); }, 30000));   // closed windows are deleted
    }
}
