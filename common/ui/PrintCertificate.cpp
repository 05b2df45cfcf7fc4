/*
 * Prints the text of a rich-text model by feeding the printer one page of characters at a time.
 * PrintRichTextPages holds the page loop and tidies up before passing an exception on.
 * PrintCertificate wraps it with a busy cursor and turns a VLError into a message box, while
 * exceptions of other types go on to its caller.
 */
#include "common/ui/PrintCertificate.h"
#include "platform/Prompt.h"
#include "platform/VLError.h"
#include "platform/rtf/RichTextModel.h"
#include "platform/ui/PrinterService.h"

#include <QRect>

void PrintRichTextPages(rtf::RichTextModel& rtb, int32_t left, int32_t top, int32_t right, int32_t bottom, int orientation)
{
    using platform::ui::Printer;
    Printer& printer = Printer::instance();
    try {
        printer.setOrientation(orientation);
        // The margins come off the paper size, so 12240 twips of paper with 1440 on both sides
        // leave a text width of 9360.
        const QRect textRect(left, top, printer.PaperWidth() - right - left, printer.PaperHeight() - bottom - top);
        const QRect pageRect(0, 0, printer.ScaleWidth(), printer.ScaleHeight());
        const int length = rtb.length();
        int from = 0;
        QPainter* painter = printer.painter();
        while (true) {
            const int next = rtb.FormatRange(painter, printer.device(), from, -1, textRect, pageRect, true);
            // next is where the following page starts; if it does not move past from, the loop
            // ends instead of adding pages forever.
            if (next >= length || next <= from)
                break;
            from = next;
            printer.NewPage();
            painter = printer.painter();
        }
        rtb.FormatRangeDone();
        printer.EndDoc();
    } catch (...) {
        rtb.FormatRangeDone();
        if (printer.printing())
            printer.KillDoc();
        throw;
    }
}

void PrintCertificate(rtf::RichTextModel& rtb, int32_t left, int32_t top, int32_t right, int32_t bottom, int orientation)
{
    using platform::ui::Printer;
    platform::Hourglass busy;
    try {
        PrintRichTextPages(rtb, left, top, right, bottom, orientation);
    } catch (const vb::VLError& e) {
        if (e.Number() == Printer::kErrPrinter)
            platform::MsgBox(QStringLiteral("Make sure that you have a printer installed.  If a printer is installed, go into your printer "
                                            "properties look under the Setup tab, and make sure the ICM checkbox is checked and try printing again."),
                             vb::vbOKOnly, QStringLiteral("Printer Error"));
        else
            platform::MsgBox(QString::number(e.Number()) + u' ' + e.Description());
    }
}
