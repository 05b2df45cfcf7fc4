/*
 * Lays out a detail window from the frame's existing size: Cancel is placed first because OK is
 * measured from it, and the window's size comes last, from frame and OK.
 */
#include "MainMenu/ui/DetailWindowLayout.h"

#include "platform/ui/Controls.h"

#include <QPushButton>
#include <QWidget>

using platform::ui::TwipsToPixels;

void layoutDetailWindow(QWidget& window, QWidget& frame, QPushButton& ok, QPushButton& cancel)
{
    frame.move(TwipsToPixels(120), 0);
    frame.show();
    const int top = frame.height() + TwipsToPixels(120);
    cancel.move(frame.width() - cancel.width(), top);
    ok.move(cancel.x() - TwipsToPixels(240) - ok.width(), top);
    window.setFixedSize(frame.x() + frame.width() + TwipsToPixels(240), ok.y() + ok.height() + TwipsToPixels(480));
}
