#pragma once
// The browser window ("VLBrowser"): shows the HTML the suite makes. It loads
// nothing remote and runs no scripts; a web address clicked in it goes to the
// desktop's browser through the shared URL opener.
#include <QDialog>
#include <QTextBrowser>

class WebBrowser : public QTextBrowser {
    Q_OBJECT
public:
    explicit WebBrowser(QWidget* parent = nullptr);
    // A local file (path or file: address) is shown; a web address is handed on.
    void Navigate2(const QString& address);
    QVariant loadResource(int type, const QUrl& name) override;
};

class frmWeb : public QDialog {
    Q_OBJECT
public:
    explicit frmWeb(QWidget* owner = nullptr);
    WebBrowser* browser() const { return m_browser; }

protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    WebBrowser* m_browser;
};
