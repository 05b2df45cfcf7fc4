/*
 * Keeps a process-wide list of hooked windows and turns link events from their rich-text boxes
 * into calls of the URL opener. A window must be hooked before its boxes are registered; unhooking
 * undoes both. Every address passes OpenableAddress before it reaches the opener.
 */
#include "common/ui/modURL_RTF.h"

#include "platform/ui/RichTextBox.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QUrl>
#include <QWidget>

namespace modURL_RTF {

namespace {

std::vector<clsWindowRecord>& records()
{
    static std::vector<clsWindowRecord> r;
    return r;
}

// The pointer leads into the vector, so it holds only until a record is next added or erased.
clsWindowRecord* find(QWidget* window)
{
    auto& r = records();
    // Windows that have gone away are forgotten.
    std::erase_if(r, [](const clsWindowRecord& w) { return w.hwnd.isNull(); });
    for (auto& w : r)
        if (w.hwnd == window)
            return &w;
    return nullptr;
}

} // namespace

UrlOpener& urlOpener()
{
    static UrlOpener opener = [](const QString& url) { return QDesktopServices::openUrl(QUrl(url)); };
    return opener;
}

QString OpenableAddress(const QString& address)
{
    QString a = address.trimmed();
    if (a.isEmpty() || a.size() > kMaxAddress)
        return QString();
    // The prefix is added after the length check, so an address of 1024 characters can come back
    // with 1031.
    if (a.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        a.prepend(QLatin1String("http://"));
    const QUrl u(a, QUrl::StrictMode);
    if (!u.isValid())
        return QString();
    const QString scheme = u.scheme().toLower();
    if ((scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !u.host().isEmpty())
        return a;
    if (scheme == QLatin1String("mailto") && QCoreApplication::applicationName() == QLatin1String("Veltora"))
        return a;
    return QString();
}

bool OpenAddress(const QString& address)
{
    const QString a = OpenableAddress(address);
    if (a.isEmpty())
        return false;
    // The opener's own result is ignored: true means the address was handed over, even if the
    // desktop then failed to open it.
    urlOpener()(a);
    return true;
}

void HookLinkWindow(QWidget* window)
{
    if (!window || find(window))
        return;
    clsWindowRecord r;
    r.hwnd = window;
    records().push_back(std::move(r));
}

bool IsHooked(QWidget* window) { return window && find(window); }

void EnableLinkDetection(platform::ui::RichTextBox* box, QWidget* window)
{
    clsWindowRecord* r = find(window);
    if (!r || !box)
        return;
    // A box registered twice would get a second connection, and one double click would open the
    // address twice.
    for (const auto& b : r->rtbs)
        if (b == box)
            return;
    r->rtbs.emplace_back(box);
    box->setEventMask(box->EventMask() | platform::ui::RichTextBox::ENM_LINK);
    box->setAutoUrlDetect(true);
    // The box reports only double clicks on a link.
    r->links.push_back(QObject::connect(box, &platform::ui::RichTextBox::Link, box,
                                        [](int, int, const QString& text) { OpenAddress(text); }));
}

void UnhookLinkWindow(QWidget* window)
{
    clsWindowRecord* r = find(window);
    if (!r)
        return;
    // The boxes and connections are released before the record is erased, because r points into
    // the list that erase_if changes. Boxes already destroyed read as null and are skipped.
    for (auto it = r->rtbs.rbegin(); it != r->rtbs.rend(); ++it)
        if (*it)
            (*it)->setAutoUrlDetect(false);
    for (auto& c : r->links)
        QObject::disconnect(c);
    auto& all = records();
    std::erase_if(all, [window](const clsWindowRecord& w) { return w.hwnd == window; });
}

} // namespace modURL_RTF
