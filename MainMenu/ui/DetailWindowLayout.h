#pragma once
// The layout of the properties detail windows around the page frame shown: the frame
// at left 120 twips, top 0; Cancel's right edge at the frame's width and its top 120
// twips below the frame; OK 240 twips left of Cancel; the window's inner height OK's
// bottom plus 480 twips and its width the frame's left plus width plus 240 twips.
class QPushButton;
class QWidget;

void layoutDetailWindow(QWidget& window, QWidget& frame, QPushButton& ok, QPushButton& cancel);
