#pragma once
// Printing a rich-text box from the Rizode (the essay, the certificate): margins in
// twips, orientation 1 portrait or 2 landscape. Errors are not reported: a taker
// cannot mend a printer, and the wait cursor always comes back.
#include <cstdint>

namespace rtf { class RichTextModel; }

namespace rizode {

void printRichText(rtf::RichTextModel& box, double left, double top, double right, double bottom, int16_t& orientation);

} // namespace rizode
