// libFuzzer target: any input converted from rich text to HTML, with each set
// of options, without a crash or a hang; a second run of the same input gives
// the same HTML (no state leaks from one conversion to the next).
#include "common/modRTF2HTML.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString in = QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString first = modRTF2HTML::RTFtoHTML(in, QStringLiteral("+F=3 +CR"));
    modRTF2HTML::RTFtoHTML(in, QStringLiteral("-FF"));
    if (modRTF2HTML::RTFtoHTML(in, QStringLiteral("+F=3 +CR")) != first)
        abort();
    return 0;
}
