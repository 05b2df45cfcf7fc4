// libFuzzer target: any input converted from HTML to RTF, and the RTF read by
// the rich-text box's reader, without a crash or a hang. A result that is not
// empty is a whole RTF document.
#include "common/clsHTML2RTF.h"
#include "platform/rtf/RtfReader.h"

#include <QGuiApplication>
#include <QTextDocument>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_html2rtf";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
    return 0;
}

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
