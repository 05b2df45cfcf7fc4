// The widget dialogs behind the prompt service: file dialog, popup menus.
#include "platform/HelpService.h"
#include "tests/support/HelpRecorder.h"
#include "platform/ui/CommonDialog.h"
#include "platform/ui/WidgetPrompts.h"
#include "tests/support/TestEnv.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

using platform::PromptOption::FilterIndex;
using platform::PromptRequest;
using platform::ui::WidgetPrompts;

namespace {

// Runs f on each visible top-level widget of type T every 20 ms, for as long as the
// returned timer lives: a dialog that is not ready yet for what f does gets it again.
// After the generous wait limit the dialog is closed instead, so a fault fails the
// test rather than hanging it, and a busy machine does not.
template <class T> std::unique_ptr<QTimer> whileShown(const std::function<void(T*)>& f)
{
    auto poll = std::make_unique<QTimer>();
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    QObject::connect(poll.get(), &QTimer::timeout, poll.get(), [f, started] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* t = qobject_cast<T*>(w); t && t->isVisible()) {
                if (started->elapsed() > vts::test::waitLimitMs())
                    t->close();
                else
                    f(t);
            }
    });
    poll->start(20);
    return poll;
}

} // namespace

TEST(WidgetPrompts, TheOpenDialogTakesTheFiltersAndGivesTheFileAndFilterChosen)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("notes.rtf")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{\\rtf1 }");
    file.close();
    PromptRequest r;
    r.kind = PromptRequest::OpenFile;
    r.title = QStringLiteral("Open");
    r.options[QStringLiteral("qtFilters")] =
        platform::ui::CommonDialog::QtFilters(QStringLiteral("Pictures|*.bmp;*.jpg|Rich Text|*.rtf"));
    r.options[FilterIndex] = 2;
    r.options[platform::PromptOption::InitDir] = dir.path();
    QString shownFilter;
    QStringList warnings;
    WidgetPrompts prompts;
    platform::PromptReply reply;
    {
        // The dialog reads its folder in the background: the file is chosen once the
        // dialog is in that folder, and a warning it shows on a busy machine is
        // answered (and kept for the failure message) so the choice is made again.
        auto warned = whileShown<QMessageBox>([&](QMessageBox* m) {
            warnings << m->text();
            m->reject();
        });
        auto poll = whileShown<QFileDialog>([&](QFileDialog* d) {
            if (shownFilter.isEmpty())
                shownFilter = d->selectedNameFilter();
            if (QDir(d->directory()).canonicalPath() != QDir(dir.path()).canonicalPath() || qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                return;
            // selectFile leaves the name box alone while it has the focus (as it has
            // once the dialog is active), and an empty box accepts nothing: type the
            // name there as a user would.
            auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!name)
                return;
            name->setFocus();
            d->selectFile(file.fileName());
            name->setText(QFileInfo(file.fileName()).fileName());
            QMetaObject::invokeMethod(d, "accept");
        });
        reply = prompts.ask(r);
    }
    EXPECT_EQ(shownFilter, QStringLiteral("Rich Text (*.rtf)"));
    EXPECT_TRUE(reply.accepted) << warnings.join(QStringLiteral(" | ")).toStdString();
    ASSERT_TRUE(reply.accepted);
    ASSERT_EQ(reply.files.size(), 1);
    EXPECT_EQ(QFileInfo(reply.files.first()).fileName(), QStringLiteral("notes.rtf"));
    EXPECT_EQ(reply.index, 2);

    auto poll = whileShown<QFileDialog>([](QFileDialog* d) { QMetaObject::invokeMethod(d, "reject"); });
    EXPECT_FALSE(prompts.ask(r).accepted);
}

TEST(WidgetPrompts, APopupMenuRunsTheEntryChosenOnIt)
{
    QMenu menu;
    menu.setObjectName(QStringLiteral("mnuUser"));
    QAction* refresh = menu.addAction(QStringLiteral("Refresh"));
    refresh->setObjectName(QStringLiteral("mnuRefresh"));
    int runs = 0;
    QObject::connect(refresh, &QAction::triggered, [&] { ++runs; });
    auto poll = whileShown<QMenu>([refresh](QMenu* m) {
        refresh->trigger();
        m->close();
    });
    WidgetPrompts prompts;
    platform::SetPromptService(&prompts);
    QAction* chosen = platform::ui::PopupMenu(&menu);
    platform::SetPromptService(&vts::test::prompts());
    EXPECT_EQ(runs, 1);   // once: the menu ran it, PopupMenu did not again
    Q_UNUSED(chosen);
}

// Help on a message box shows the box's topic and leaves the box open; the answer
// is the button pressed afterwards.
TEST(WidgetPrompts, HelpOnAMessageBoxShowsItsTopicAndLeavesTheBoxOpen)
{
    vts::test::HelpRecorder viewer;
    platform::SetHelpService(&viewer);
    QTemporaryDir dir;
    const QString book = dir.filePath(QStringLiteral("veltora.chm"));
    QFile(book).open(QIODevice::WriteOnly);

    PromptRequest r;
    r.kind = PromptRequest::Message;
    r.title = QStringLiteral("Backup Database?");
    r.text = QStringLiteral("Do you want to continue?");
    r.style = vb::vbYesNo | vb::vbQuestion | vb::vbMsgBoxHelpButton;
    r.helpFile = dir.filePath(QStringLiteral("Veltora.CHM"));   // found whatever the case
    r.helpContext = 2510;
    int helpPresses = 0;
    bool openAfterHelp = false;
    WidgetPrompts prompts;
    platform::PromptReply reply;
    {
        auto poll = whileShown<QMessageBox>([&](QMessageBox* box) {
            auto* help = box->findChild<QPushButton*>(QStringLiteral("cmdHelp"));
            ASSERT_NE(help, nullptr);
            if (helpPresses < 2) {
                ++helpPresses;
                help->click();
                return;   // looked at again on the next round
            }
            openAfterHelp = box->isVisible();
            box->button(QMessageBox::Yes)->click();
        });
        reply = prompts.ask(r);
    }
    EXPECT_EQ(helpPresses, 2);
    EXPECT_TRUE(openAfterHelp);
    EXPECT_EQ(reply.button, vb::vbYes);
    ASSERT_EQ(viewer.calls.size(), 2);
    EXPECT_EQ(viewer.calls[0].command, platform::HelpRequest::HelpContext);
    EXPECT_EQ(viewer.calls[0].contextId, 2510);
    EXPECT_EQ(viewer.calls[0].book, book);
    platform::SetHelpService(nullptr);
}
