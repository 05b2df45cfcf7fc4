/*
 * Draws laid-out pages by turning their items into QPainter calls. PaintPages gives the device the
 * rendering's page size, opens one painter for the whole job and passes each page to PaintPage
 * under a scale from points to device pixels. PaintPage draws the items in list order, so a later
 * item covers an earlier one. A failure to begin, to add a page or to finish raises ErrPrint.
 */
#include "platform/report/ReportPainter.h"
#include "platform/report/ReportError.h"

#include <QColor>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>

namespace platform::report {

QColor ReportColour(int c)
{
    // The lowest byte is red: 0x0000FF gives pure red and 0xFF0000 pure blue.
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

void PaintPage(QPainter& p, const RenderedPage& page, double fontScale, const QString& highlight)
{
    for (const PageItem& item : page.items) {
        switch (item.kind) {
        case PageItem::Fill:
            p.fillRect(item.rect, ReportColour(item.colour));
            break;
        case PageItem::Line:
            p.setPen(QPen(ReportColour(item.colour), item.lineWidth));
            p.drawLine(item.rect.topLeft(), item.rect.bottomRight());
            break;
        case PageItem::Box:
            p.setPen(QPen(ReportColour(item.colour), item.lineWidth));
            p.setBrush(Qt::NoBrush);
            p.drawRect(item.rect);
            break;
        case PageItem::Text: {
            // The mark goes down before the text so the letters stay readable, and it covers the
            // item's whole rectangle. The empty check is needed because every string contains the
            // empty one.
            if (!highlight.isEmpty() && item.text.contains(highlight, Qt::CaseInsensitive))
                p.fillRect(item.rect, QColor(255, 255, 0));
            QFont f(item.fontFamily);
            // At 1200 dpi a 9 point font is already 150 pixels high. Times 72/1200 it becomes 9
            // pixels, which the painter's scale brings back to 150.
            f.setPointSizeF(item.fontSize * fontScale);
            f.setBold(item.bold);
            f.setItalic(item.italic);
            p.setFont(f);
            p.setPen(ReportColour(item.colour));
            const int h = item.align == Align::Right ? Qt::AlignRight : (item.align == Align::Center ? Qt::AlignHCenter : Qt::AlignLeft);
            p.drawText(item.rect, h | Qt::AlignTop | Qt::TextWordWrap, item.text);
            break;
        }
        }
    }
}

void PaintPages(QPagedPaintDevice& device, const Rendering& rendering, const QString& highlight)
{
    const QPageSize size(QSizeF(rendering.page.width, rendering.page.height), QPageSize::Point, QString(), QPageSize::ExactMatch);
    // Width and height are already swapped for landscape, so the orientation stays Portrait.
    device.setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    QPainter p;
    if (!p.begin(&device))
        RaiseReport(ErrPrint, QStringLiteral("The pages cannot be drawn on the output device."));
    for (int i = 0; i < rendering.pages.size(); ++i) {
        // begin() has already opened the first page.
        if (i > 0 && !device.newPage())
            RaiseReport(ErrPrint, QStringLiteral("A new page cannot be started on the output device."));
        p.save();
        const double sx = device.logicalDpiX() / 72.0, sy = device.logicalDpiY() / 72.0;
        p.scale(sx, sy);
        PaintPage(p, rendering.pages[i], 72.0 / device.logicalDpiY(), highlight);
        p.restore();
    }
    if (!p.end())
        RaiseReport(ErrPrint, QStringLiteral("The pages could not be finished on the output device."));
}

} // namespace platform::report
