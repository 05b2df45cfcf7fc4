/*
 * Shows help books in windows with contents, index and search tabs beside a text browser, and
 * answers help requests from the rest of the program. HelpViewer::show handles the commands that
 * need no window first; for the others it gets the book's window from windowFor and directs it to
 * a topic or tab. Windows are kept per cleaned file path, so repeated requests for one book reuse
 * its open window. Within a window, list entries carry their topic's anchor as item data, and that
 * anchor is what showTopic scrolls to.
 */
#include "common/ui/HelpViewer.h"
#include "platform/Prompt.h"

#include <QAction>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolTip>
#include <QUrl>
#include <QVBoxLayout>
#include <QWhatsThis>

namespace platform::ui {

// The topics are read once, here; the lists and the titles of search results come from this copy
// for as long as the window lives.
HelpWindow::HelpWindow(const QString& file, QWidget* parent)
    : QWidget(parent, Qt::Window), m_file(file), m_topics(HelpBook::topics(file))
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QFileInfo(file).completeBaseName() + QStringLiteral(" Help"));
    resize(900, 620);
    auto* layout = new QHBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabsHelp"));
    m_tabs->setMaximumWidth(300);

    m_contents = new QListWidget;
    m_contents->setObjectName(QStringLiteral("lstContents"));
    m_index = new QListWidget;
    m_index->setObjectName(QStringLiteral("lstIndex"));
    for (const HelpTopic& t : std::as_const(m_topics)) {
        auto* item = new QListWidgetItem(t.title.isEmpty() ? t.anchor : t.title, m_contents);
        // The anchor travels with the item, so opening a topic depends neither on the visible text
        // nor on the row. That is why the index can be sorted after filling.
        item->setData(Qt::UserRole, t.anchor);
        for (const QString& k : t.keywords) {
            auto* entry = new QListWidgetItem(k, m_index);
            entry->setData(Qt::UserRole, t.anchor);
        }
    }
    m_index->sortItems();
    // The order of the addTab calls matters: showContents, showIndexTab and showSearchTab select
    // tabs 0, 1 and 2 by number.
    m_tabs->addTab(m_contents, QStringLiteral("Contents"));
    m_tabs->addTab(m_index, QStringLiteral("Index"));

    auto* searchTab = new QWidget;
    auto* sl = new QVBoxLayout(searchTab);
    m_searchText = new QLineEdit(searchTab);
    m_searchText->setObjectName(QStringLiteral("txtSearch"));
    auto* go = new QPushButton(QStringLiteral("List Topics"), searchTab);
    m_results = new QListWidget(searchTab);
    m_results->setObjectName(QStringLiteral("lstResults"));
    sl->addWidget(m_searchText);
    sl->addWidget(go);
    sl->addWidget(m_results);
    m_tabs->addTab(searchTab, QStringLiteral("Search"));

    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("browserHelp"));

    // The keys that close a window, also where no window manager offers them.
    auto* closer = new QAction(this);
    closer->setObjectName(QStringLiteral("actCloseHelp"));
    closer->setShortcuts({QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W),
                          QKeySequence(Qt::ALT | Qt::Key_F4)});
    // The shortcuts work wherever the focus is inside this window, but only because the action is
    // also added to the window itself.
    closer->setShortcutContext(Qt::WindowShortcut);
    connect(closer, &QAction::triggered, this, &QWidget::close);
    addAction(closer);
    m_browser->setOpenExternalLinks(true);
    m_browser->setSource(QUrl::fromLocalFile(file));
    layout->addWidget(m_tabs);
    layout->addWidget(m_browser, 1);

    auto open = [this](QListWidgetItem* i) { showTopic(i->data(Qt::UserRole).toString()); };
    connect(m_contents, &QListWidget::itemActivated, this, open);
    connect(m_index, &QListWidget::itemActivated, this, open);
    connect(m_results, &QListWidget::itemActivated, this, open);
    connect(go, &QPushButton::clicked, this, &HelpWindow::runSearch);
    connect(m_searchText, &QLineEdit::returnPressed, this, &HelpWindow::runSearch);
}

void HelpWindow::showTopic(const QString& anchor)
{
    // m_topic records the anchor last asked for; showContents empties it again.
    m_topic = anchor;
    m_browser->scrollToAnchor(anchor);
}

void HelpWindow::showContents()
{
    m_topic.clear();
    m_browser->moveCursor(QTextCursor::Start);
    m_tabs->setCurrentIndex(0);
}

void HelpWindow::showIndexTab() { m_tabs->setCurrentIndex(1); }

void HelpWindow::showSearchTab()
{
    m_tabs->setCurrentIndex(2);
    m_searchText->setFocus();
}

void HelpWindow::runSearch()
{
    // Old results go first, so a search without matches leaves an empty list. Matches keep the
    // order HelpBook::search gives them, and an anchor that m_topics lacks is left out.
    m_results->clear();
    for (const QString& anchor : HelpBook::search(m_file, m_searchText->text()))
        for (const HelpTopic& t : std::as_const(m_topics))
            if (t.anchor == anchor) {
                auto* item = new QListWidgetItem(t.title.isEmpty() ? t.anchor : t.title, m_results);
                item->setData(Qt::UserRole, anchor);
            }
}

// Tries three answers in order: the first topic found for the keywords, then the default topic,
// then the message box. When all three are empty the window stays as it is.
void HelpWindow::lookup(const QStringList& keywords, const QString& defaultTopic, const QString& msgText, const QString& msgTitle)
{
    const QStringList found = HelpBook::keywordTopics(m_file, keywords);
    if (!found.isEmpty())
        showTopic(found.first());
    else if (!defaultTopic.isEmpty())
        showTopic(defaultTopic);
    else if (!msgText.isEmpty())
        MsgBox(msgText, vb::vbInformation, msgTitle);
}

HelpWindow* HelpViewer::window(const QString& file) const
{
    return m_windows.value(QDir::cleanPath(file)).data();
}

HelpWindow* HelpViewer::windowFor(const QString& file, QObject* owner)
{
    // Cleaning the path makes "help/../help/a.html" and "help/a.html" share one window. The key
    // must be built the same way here and in window().
    const QString key = QDir::cleanPath(file);
    HelpWindow* w = m_windows.value(key).data();
    if (!w) {
        // An owner that is null or not a widget gives a window without a parent. With a widget as
        // owner, the window is destroyed along with it; later calls from other owners don't change
        // the parent.
        w = new HelpWindow(key, qobject_cast<QWidget*>(owner));
        // Closing destroys the window, so the next request for this book builds a new one and
        // replaces the map entry.
        w->setAttribute(Qt::WA_DeleteOnClose);
        m_windows.insert(key, w);
    }
    w->show();
    w->raise();
    return w;
}

// Returns the native id of the help window, or 0 for the commands that finish without one.
quintptr HelpViewer::show(const HelpRequest& r)
{
    switch (r.command) {
    case HelpRequest::CloseAll:
        // Qt postpones the deletion that follows close() until control is back in the event loop,
        // so the windows still exist while this loop runs.
        for (const auto& w : std::as_const(m_windows))
            if (w)
                w->close();
        m_windows.clear();
        return 0;
    case HelpRequest::TextPopup: {
        // Text sent with the request wins. Otherwise the topic whose anchor is the context number
        // in decimal supplies it: contextId 42 looks for anchor "42". If neither gives text, no
        // popup appears.
        QString text = r.popupText;
        if (text.isEmpty())
            for (const HelpTopic& t : HelpBook::topics(r.book))
                if (t.anchor == QString::number(r.contextId))
                    text = t.text.trimmed();
        if (!text.isEmpty())
            QToolTip::showText(QCursor::pos(), text);
        return 0;
    }
    case HelpRequest::WhatsThis:
        QWhatsThis::enterWhatsThisMode();
        return 0;
    default:
        break;
    }
    // From here on a window is opened or raised, even for a command that the second switch doesn't
    // handle.
    HelpWindow* w = windowFor(r.book, r.owner);
    switch (r.command) {
    case HelpRequest::DisplayTopic:
        // Only the part after "#" is used: "a.html#12" has it at 6, so mid(7) gives "12". Without
        // a "#", indexOf returns -1 and mid(0) keeps the whole text as the anchor.
        if (r.topic.isEmpty())
            w->showContents();
        else
            w->showTopic(r.topic.mid(r.topic.indexOf(u'#') + 1));
        break;
    case HelpRequest::HelpContext:
        // An unknown context number leads to the contents, so the user still gets the book.
        if (HelpBook::hasTopic(r.book, r.contextId))
            w->showTopic(QString::number(r.contextId));
        else
            w->showContents();
        break;
    case HelpRequest::DisplayToc: w->showContents(); break;
    case HelpRequest::DisplayIndex: w->showIndexTab(); break;
    case HelpRequest::DisplaySearch: w->showSearchTab(); break;
    case HelpRequest::KeywordLookup:
    case HelpRequest::ALinkLookup: w->lookup(r.keywords, r.defaultUrl, r.msgText, r.msgTitle); break;
    default: break;
    }
    return quintptr(w->winId());
}

void HelpViewer::install()
{
    // Being static, the viewer outlives this call, so the registered pointer stays valid; calling
    // install() again registers the same object with its open windows.
    static HelpViewer viewer;
    SetHelpService(&viewer);
}

} // namespace platform::ui
