#include "platform/ui/HelpViewer.h"
#include "platform/Prompt.h"

#include <QCursor>
#include <QDir>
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

HelpWindow::HelpWindow(const QString& book, QWidget* parent)
    : QWidget(parent, Qt::Window), m_book(book)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QDir(book).dirName());
    resize(900, 620);
    auto* layout = new QHBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabsHelp"));
    m_tabs->setMaximumWidth(300);

    auto* contentsTab = new QWidget;
    auto* cl = new QVBoxLayout(contentsTab);
    auto* home = new QPushButton(QStringLiteral("Contents"), contentsTab);
    cl->addWidget(home);
    cl->addStretch();
    m_tabs->addTab(contentsTab, QStringLiteral("Contents"));

    m_index = new QListWidget;
    m_index->setObjectName(QStringLiteral("lstIndex"));
    for (const auto& [kw, page] : HelpBook::keywords(book)) {
        auto* item = new QListWidgetItem(kw, m_index);
        item->setData(Qt::UserRole, page);
    }
    m_index->sortItems();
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
    m_browser->setSearchPaths({book});
    m_browser->setOpenExternalLinks(true);
    layout->addWidget(m_tabs);
    layout->addWidget(m_browser, 1);

    connect(home, &QPushButton::clicked, this, &HelpWindow::showContents);
    connect(m_index, &QListWidget::itemActivated, this, [this](QListWidgetItem* i) { showPage(i->data(Qt::UserRole).toString()); });
    connect(m_results, &QListWidget::itemActivated, this, [this](QListWidgetItem* i) { showPage(i->text()); });
    connect(go, &QPushButton::clicked, this, &HelpWindow::runSearch);
    connect(m_searchText, &QLineEdit::returnPressed, this, &HelpWindow::runSearch);
}

void HelpWindow::showPage(const QString& page)
{
    m_page = page;
    m_browser->setSource(QUrl::fromLocalFile(m_book + u'/' + page));
}

void HelpWindow::showContents()
{
    showPage(QStringLiteral("contents.html"));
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
    m_results->clear();
    m_results->addItems(HelpBook::search(m_book, m_searchText->text()));
}

void HelpWindow::lookup(const QStringList& keywords, const QString& defaultUrl, const QString& msgText, const QString& msgTitle)
{
    const QStringList pages = HelpBook::keywordPages(m_book, keywords);
    if (!pages.isEmpty()) {
        showPage(pages.first());
        return;
    }
    if (!defaultUrl.isEmpty()) {
        showPage(defaultUrl);
        return;
    }
    if (!msgText.isEmpty())
        MsgBox(msgText, vb::vbInformation, msgTitle);
}

HelpWindow* HelpViewer::window(const QString& book) const
{
    return m_windows.value(QDir::cleanPath(book)).data();
}

HelpWindow* HelpViewer::windowFor(const QString& book, QObject* owner)
{
    const QString key = QDir::cleanPath(book);
    HelpWindow* w = m_windows.value(key).data();
    if (!w) {
        w = new HelpWindow(key, qobject_cast<QWidget*>(owner));
        w->setAttribute(Qt::WA_DeleteOnClose);
        m_windows.insert(key, w);
    }
    w->show();
    w->raise();
    return w;
}

quintptr HelpViewer::show(const HelpRequest& r)
{
    switch (r.command) {
    case HelpRequest::CloseAll:
        for (const auto& w : std::as_const(m_windows))
            if (w)
                w->close();
        m_windows.clear();
        return 0;
    case HelpRequest::TextPopup: {
        QString text = r.popupText;
        if (text.isEmpty() && !r.topic.isEmpty())
            text = HelpBook::contextPage(r.book, r.contextId);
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
    HelpWindow* w = windowFor(r.book, r.owner);
    switch (r.command) {
    case HelpRequest::DisplayTopic:
        if (r.topic.isEmpty())
            w->showContents();
        else
            w->showPage(r.topic);
        break;
    case HelpRequest::HelpContext: {
        const QString page = HelpBook::contextPage(r.book, r.contextId);
        if (page.isEmpty())
            w->showContents();
        else
            w->showPage(page);
        break;
    }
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
    static HelpViewer viewer;
    SetHelpService(&viewer);
}

} // namespace platform::ui
