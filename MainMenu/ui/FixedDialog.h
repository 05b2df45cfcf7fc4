#pragma once
// The frame of a fixed dialog: a title and a close button, no minimise or maximise
// box and no resizing, also where a window manager draws the frame.
#include <QWidget>

inline constexpr Qt::WindowFlags kFixedDialogFlags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                     Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;
