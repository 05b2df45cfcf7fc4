#pragma once
// Links in rich-text boxes: a window is hooked once, each of its boxes is
// registered, and a double-clicked web address goes to the one URL opener of
// the suite (the desktop's browser; tests replace it).
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

class QWidget;
namespace platform::ui { class RichTextBox; }

namespace modURL_RTF {

// A hooked window and the boxes registered with it.
struct clsWindowRecord {
    QPointer<QWidget> hwnd;
    std::vector<QPointer<platform::ui::RichTextBox>> rtbs;
    std::vector<QMetaObject::Connection> links;
};

void HookLinkWindow(QWidget* window);
// Registers the box with a hooked window: link events on, addresses detected.
// A window that is not hooked leaves the box as it is.
void EnableLinkDetection(platform::ui::RichTextBox* box, QWidget* window);
// Detection off in every registered box, the window forgotten.
void UnhookLinkWindow(QWidget* window);
bool IsHooked(QWidget* window);

// The longest address that is opened.
constexpr int kMaxAddress = 1024;

// How addresses reach the desktop; tests replace it.
using UrlOpener = std::function<bool(const QString& url)>;
UrlOpener& urlOpener();
// Hands the address to the opener when its scheme may open: http and https,
// and mailto in the authoring program. An address starting "www." is http.
// Returns whether it was handed on.
bool OpenAddress(const QString& address);
// The address as it would be opened, or empty when it may not open.
QString OpenableAddress(const QString& address);

} // namespace modURL_RTF
