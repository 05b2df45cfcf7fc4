/*
 * Provides the maximised backdrop of secure mode, keeps windows topmost by changing their flags,
 * and registers the callback through which secureVL turns the keyboard grab on and off.
 */
#include "Rizode/ui/secureWindows.h"
#include "Rizode/secureVL.h"

#include <QApplication>
#include <QPointer>

namespace rizode {

frmSecureBG::frmSecureBG(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmSecureBG"));
    setWindowTitle(QStringLiteral("Secure Rizode"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(192, 192, 255));
    setPalette(p);
    setWindowState(Qt::WindowMaximized);
}

void MakeTopmost(QWidget* form)
{
    if (!form)
        return;
    if (!(form->windowFlags() & Qt::WindowStaysOnTopHint)) {
        // Qt hides a visible window when its flags change, so visibility is read first and
        // restored afterwards. A window that is already topmost skips this and is just raised.
        const bool shown = form->isVisible();
        form->setWindowFlag(Qt::WindowStaysOnTopHint, true);
        if (shown)
            form->show();
    }
    form->raise();
}

void LockWindowStyle(QWidget* form)
{
    if (!form || secureVL::secureModeEnded())
        return;
    const bool shown = form->isVisible();
    form->setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    form->setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    form->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (shown)
        form->show();
    form->update();
}

void InstallSecureKeyboardGrab()
{
    // The release must reach the window that took the grab, even if another is active by then.
    // QPointer becomes null if that window is destroyed.
    static QPointer<QWidget> grabber;
    secureVL::setKeyboardGrab([](bool on) {
        if (on) {
            if (QWidget* w = QApplication::activeWindow()) {
                w->grabKeyboard();
                grabber = w;
            }
        } else if (grabber) {
            grabber->releaseKeyboard();
            grabber = nullptr;
        }
    });
}

} // namespace rizode
