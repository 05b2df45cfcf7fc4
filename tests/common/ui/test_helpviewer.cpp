#include "common/HTMLHelp.h"
#include "platform/ui/HelpViewer.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <gtest/gtest.h>

static void write(const QString& path, const QByteArray& text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

TEST(HelpViewer, ShowsTopicsContentsAndSearch)
{
    QTemporaryDir dir;
    const QString book = dir.path() + QStringLiteral("/Veltora.chm");
    QDir().mkpath(book);
    write(book + QStringLiteral("/contents.html"), "<h1>Contents</h1>");
    write(book + QStringLiteral("/login.html"), "<h1>Logging in</h1><p>Type your user name.</p>");
    write(book + QStringLiteral("/locks.html"), "<h1>Locks</h1><p>Who edits which test.</p>");
    write(book + QStringLiteral("/context.map"), "2520 login.html\n2600 locks.html\n3000 ../../etc/passwd\n");
    write(book + QStringLiteral("/keywords.txt"), "locks\tlocks.html\nlogin\tlogin.html\n");

    platform::ui::HelpViewer viewer;
    platform::SetHelpService(&viewer);
    AppHelp().ProgramFolder = dir.path();
    AppHelp().CHMFile = QStringLiteral("Veltora.chm");

    modHHSubclass::ShowHelpTopic(QStringLiteral("2520"));
    platform::ui::HelpWindow* w = viewer.window(book);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->currentPage(), QStringLiteral("login.html"));
    EXPECT_TRUE(w->browser()->toPlainText().contains(QStringLiteral("Logging in")));

    // An id whose page would leave the book shows the contents.
    modHHSubclass::ShowHelpTopic(QStringLiteral("3000"));
    EXPECT_EQ(w->currentPage(), QStringLiteral("contents.html"));

    AppHelp().HHKeyword = QStringLiteral("LOCKS");
    AppHelp().HHDisplayKeyword();
    EXPECT_EQ(w->currentPage(), QStringLiteral("locks.html"));

    EXPECT_EQ(platform::HelpBook::search(book, QStringLiteral("user name")), QStringList{QStringLiteral("login.html")});
    EXPECT_EQ(w->findChild<QListWidget*>(QStringLiteral("lstIndex"))->count(), 2);

    AppHelp().HHClose();
    EXPECT_EQ(viewer.window(book), nullptr);
    platform::SetHelpService(nullptr);
}
