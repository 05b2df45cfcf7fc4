/*
 * Shows local HTML pages in a modal dialog and passes web addresses on to modURL_RTF. Navigation
 * by code and clicks on links both end either in setSource, for a local page, or in OpenAddress.
 * While a page is shown, loadResource decides which of its resources may load.
 */
#include "common/ui/frmWeb.h"

#include "common/ui/modURL_RTF.h"

#include <QFileInfo>
#include <QResizeEvent>
#include <QScreen>
#include <QUrl>

namespace {
// Fifteen twips make one pixel at 96 dpi. The division drops the remainder, so 500 becomes 33.
constexpr int twips(int t) { return t / 15; }
}

WebBrowser::WebBrowser(QWidget* parent) : QTextBrowser(parent)
{
    setObjectName(QStringLiteral("browser"));
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        if (url.isLocalFile() || url.isRelative())
            setSource(source().resolved(url));
        else
            modURL_RTF::OpenAddress(url.toString());
    });
}

void WebBrowser::Navigate2(const QString& address)
{
    // A bare name counts as a local file even when nothing exists there, so a mistyped path ends
    // in the quiet return below and not at the desktop's browser.
    const QUrl u = QUrl::fromUserInput(address, QString(), QUrl::AssumeLocalFile);
    if (u.isLocalFile()) {
        if (QFileInfo::exists(u.toLocalFile()))
            setSource(u);
        return;
    }
    modURL_RTF::OpenAddress(address);
}

QVariant WebBrowser::loadResource(int type, const QUrl& name)
{
    // Resolved against the current page first, so a relative name is judged by the address it
    // really leads to.
    const QUrl u = source().resolved(name);
    if (!u.isLocalFile() && u.scheme() != QLatin1String("qrc") && u.scheme() != QLatin1String("data") && !u.isRelative())
        return QVariant();
    return QTextBrowser::loadResource(type, name);
}

frmWeb::frmWeb(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmWeb"));
    setWindowTitle(QStringLiteral("VLBrowser"));
    setWindowFlags((windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint)
                   & ~Qt::WindowMinimizeButtonHint & ~Qt::WindowContextHelpButtonHint);
    setModal(true);
    m_browser = new WebBrowser(this);
    resize(twips(10020), twips(7905));
}

void frmWeb::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    m_browser->setGeometry(0, 0, std::max(0, width() - twips(100)), std::max(0, height() - twips(500)));
}

void frmWeb::showEvent(QShowEvent* e)
{
    // Centred on the owner.
    if (QWidget* o = parentWidget())
        move(o->mapToGlobal(o->rect().center()) - rect().center());
    QDialog::showEvent(e);
}
