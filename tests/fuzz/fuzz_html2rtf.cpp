// libFuzzer target: any input converted from HTML to RTF, and the RTF read by
// the rich-text box's reader, without a crash or a hang. A result that is not
// empty is a whole RTF document.
#include "common/clsHTML2RTF.h"
#include "platform/rtf/RtfReader.h"
#include "tests/fuzz/FuzzGuiApp.h"

#include <QTextDocument>
#include <cstdint>
#include <cstdlib>

VTS_FUZZ_GUI_APP("fuzz_html2rtf")

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString in = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    clsHTML2RTF conv;
    const QString rtf = conv.HTMLtoRTF(in);
    if (rtf.isEmpty())
        return 0;
    if (!rtf.startsWith(QLatin1String("{\\rtf1\\ansi")) || !rtf.endsWith(QLatin1Char('}')))
        abort();
    QTextDocument doc;
    rtf::readRtf(rtf, &doc);
    return 0;
}
