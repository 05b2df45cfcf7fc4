// libFuzzer target: any input read as RTF, written and read again, and walked
// through the model's members, without a crash or a hang.
#include "platform/rtf/RichTextModel.h"
#include "platform/rtf/RtfReader.h"
#include "platform/rtf/RtfWriter.h"
#include "tests/fuzz/FuzzGuiApp.h"

#include <QTextDocument>
#include <cstdint>
#include <cstdlib>

VTS_FUZZ_GUI_APP("fuzz_rtf_reader")

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray in(reinterpret_cast<const char*>(data), qsizetype(size));
    QTextDocument doc;
    rtf::readRtf(in, &doc);
    const QString out = rtf::writeRtf(&doc);
    if (!out.startsWith(QLatin1String("{\\rtf1\\ansi")))
        abort();

    rtf::RichTextModel m;
    m.setTextRTF(out);
    // a few selections decided by the input
    for (size_t i = 0; i + 1 < size && i < 8; i += 2) {
        const int len = m.length();
        const int start = len ? data[i] % (len + 1) : 0;
        m.select(start, data[i + 1] % 16);
        if (m.SelStart() > len || m.SelStart() + m.SelLength() > len)
            abort();
        const QString part = m.SelRTF();
        (void)m.SelBold();
        (void)m.SelText();
        rtf::RichTextModel piece;
        piece.setTextRTF(part);
        m.setSelRTF(part);
    }
    return 0;
}
