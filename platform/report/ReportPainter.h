#pragma once
// Draws a laid-out page with a QPainter whose coordinates are points.
#include "platform/report/ReportLayout.h"

class QPainter;
class QPagedPaintDevice;

namespace platform::report {

QColor ReportColour(int bbggrr);
// fontScale: the painter's scale undone for fonts, which the device already
// sizes in points (72 / the device's resolution when the painter is scaled to points).
// Texts holding highlight (without regard to case) are marked, as a search marks them.
void PaintPage(QPainter& painter, const RenderedPage& page, double fontScale = 1.0, const QString& highlight = QString());
// Every page onto a paged device (a PDF writer or a printer), one page each,
// scaled from points to the device's resolution.
void PaintPages(QPagedPaintDevice& device, const Rendering& rendering, const QString& highlight = QString());

} // namespace platform::report
