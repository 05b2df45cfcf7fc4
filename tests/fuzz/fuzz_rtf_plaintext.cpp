// libFuzzer target: the text read without a document equals the model's Text
// after setTextRTF, for the input as it is and with an RTF header before it; a
// difference aborts with both texts on stderr.
#include "platform/rtf/RichTextModel.h"
#include "platform/rtf/RtfReader.h"
#include "tests/fuzz/FuzzGuiApp.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

VTS_FUZZ_GUI_APP("fuzz_rtf_plaintext")

namespace {

void compare(const QString& in)
{
    rtf::RichTextModel m;
    m.setTextRTF(in);
    const QString want = m.Text();
    const QString got = rtf::plainTextOf(in);
    if (got != want) {
        std::fprintf(stderr, "model: %s\nplain: %s\n", want.toUtf8().toHex(' ').constData(),
                     got.toUtf8().toHex(' ').constData());
        abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // as a stored text read from a file: bytes as Latin-1
    const QString in = QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size));
    compare(in);
    if (!rtf::looksLikeRtf(in))
        compare(QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset128 Mincho;}}") + in);
    // and with characters beyond Latin-1, as a text held in the database
    if (size >= 2) {
        QString wide(qsizetype(size / 2), Qt::Uninitialized);
        std::memcpy(wide.data(), data, size / 2 * 2);
        compare(QStringLiteral("{\\rtf1 ") + wide);
    }
    return 0;
}
