/*
 * Turns a text into code page 1252 bytes, refusing the empty one.
 */
#include "common/basConvert.h"
#include "platform/VB.h"
#include "platform/VLError.h"

namespace basConvert {

QByteArray StringToBytes(const QString& text)
{
    if (text.isEmpty())
        vb::RaiseRuntime(9);
    return vb::ToCp1252(text);
}

} // namespace basConvert
