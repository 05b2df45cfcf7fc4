#include "Rizode/ui/modRizodePrint.h"
#include "common/ui/PrintCertificate.h"
#include "platform/Prompt.h"

#include <cmath>
#include <exception>

namespace rizode {

void printRichText(rtf::RichTextModel& box, double left, double top, double right, double bottom, int16_t& orientation)
{
    platform::Hourglass busy;
    const auto twips = [](double v) { return int32_t(std::lround(v)); };
    try {
        PrintRichTextPages(box, twips(left), twips(top), twips(right), twips(bottom), orientation);
    } catch (...) {
        // Ignored by design: the document is closed either way and nothing is asked.
    }
}

} // namespace rizode
