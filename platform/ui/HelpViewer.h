#pragma once
// The help window: a page browser with contents, index and search tabs over a help
// book folder (see platform/HelpService.h). One window per book.
#include "platform/HelpService.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

class QTextBrowser;
class QTabWidget;
class QListWidget;
class QLineEdit;

namespace platform::ui {

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(const QString& book, QWidget* parent = nullptr);
    void showPage(const QString& page);
    void showIndexTab();
    void showSearchTab();
    void showContents();
    void lookup(const QStringList& keywords, const QString& defaultUrl, const QString& msgText, const QString& msgTitle);
    QString currentPage() const { return m_page; }
    QTextBrowser* browser() const { return m_browser; }

private:
    void runSearch();
    QString m_book;
    QString m_page;
    QTabWidget* m_tabs;
    QTextBrowser* m_browser;
    QListWidget* m_index;
    QLineEdit* m_searchText;
    QListWidget* m_results;
};

class HelpViewer : public HelpService {
public:
    quintptr show(const HelpRequest& request) override;
    HelpWindow* window(const QString& book) const;
    static void install();

private:
    HelpWindow* windowFor(const QString& book, QObject* owner);
    QHash<QString, QPointer<HelpWindow>> m_windows;
};

} // namespace platform::ui
