#pragma once
// The help window: the help file in a browser, with contents, index and search
// tabs built from its topic anchors. One window per help file.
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
    explicit HelpWindow(const QString& file, QWidget* parent = nullptr);
    void showTopic(const QString& anchor);
    void showContents();
    void showIndexTab();
    void showSearchTab();
    void lookup(const QStringList& keywords, const QString& defaultTopic, const QString& msgText, const QString& msgTitle);
    QString currentTopic() const { return m_topic; }
    QTextBrowser* browser() const { return m_browser; }

private:
    void runSearch();
    QString m_file;
    QString m_topic;
    QList<HelpTopic> m_topics;
    QTabWidget* m_tabs;
    QListWidget* m_contents;
    QListWidget* m_index;
    QLineEdit* m_searchText;
    QListWidget* m_results;
    QTextBrowser* m_browser;
};

class HelpViewer : public HelpService {
public:
    quintptr show(const HelpRequest& request) override;
    HelpWindow* window(const QString& file) const;
    static void install();

private:
    HelpWindow* windowFor(const QString& file, QObject* owner);
    QHash<QString, QPointer<HelpWindow>> m_windows;
};

} // namespace platform::ui
