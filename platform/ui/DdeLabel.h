#pragma once
// A label that takes part in a conversation with another program, as the
// runtime's labels did: LinkTopic "service|topic", LinkItem, LinkMode (0 none,
// 2 manual: switching to it opens the conversation), LinkRequest (the item's data
// becomes the caption), LinkExecute and LinkTimeout. Errors are raised as
// vb::VLError 282, 285, 286 and 293 (platform/DdeLink.h).
#include "platform/DdeLink.h"

#include <QLabel>
#include <memory>

namespace platform::ui {

class DdeLabel : public QLabel {
    Q_OBJECT
public:
    explicit DdeLabel(QWidget* parent = nullptr, const QString& name = QString());
    ~DdeLabel() override;

    QString LinkTopic() const { return m_topic; }
    void setLinkTopic(const QString& topic) { m_topic = topic; }
    QString LinkItem() const { return m_item; }
    void setLinkItem(const QString& item) { m_item = item; }
    int LinkMode() const { return m_mode; }
    void setLinkMode(int mode);
    // Milliseconds to wait for each answer.
    int LinkTimeout() const { return m_timeout; }
    void setLinkTimeout(int ms) { m_timeout = ms; }
    void LinkRequest();
    void LinkPoke();
    void LinkExecute(const QString& command);

private:
    QString m_topic, m_item;
    int m_mode = 0;
    int m_timeout = 5000;
    std::unique_ptr<dde::Client> m_client;
};

} // namespace platform::ui
