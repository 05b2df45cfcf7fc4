/*
 * Label whose caption is the data end of a DDE conversation: setLinkMode opens or ends it through
 * the client, and request, poke and execute then use it with the same timeout.
 */
#include "platform/ui/DdeLabel.h"

#include "platform/VLError.h"

namespace platform::ui {

DdeLabel::DdeLabel(QWidget* parent, const QString& name) : QLabel(parent), m_client(std::make_unique<dde::Client>())
{
    setObjectName(name);
    setText(QStringLiteral("DDE"));
}

DdeLabel::~DdeLabel() = default;

void DdeLabel::setLinkMode(int mode)
{
    if (mode == 0) {
        m_client->terminate();
        m_mode = 0;
        return;
    }
    // "Srv|Book" splits into "Srv" and "Book"; a missing bar or an empty service raises the error.
    const qsizetype bar = m_topic.indexOf(u'|');
    if (bar <= 0)
        throw vb::VLError(dde::kNoAnswer, QStringLiteral("DDE"), QStringLiteral("No foreign application responded to a DDE initiate"));
    // Stays 0 if initiate throws.
    m_mode = 0;
    m_client->initiate(m_topic.left(bar), m_topic.mid(bar + 1), m_timeout);
    m_mode = mode;
}

void DdeLabel::LinkRequest() { setText(QString::fromUtf8(m_client->request(m_item, m_timeout))); }

void DdeLabel::LinkPoke() { m_client->poke(m_item, text().toUtf8(), m_timeout); }

void DdeLabel::LinkExecute(const QString& command) { m_client->execute(command, m_timeout); }

} // namespace platform::ui
