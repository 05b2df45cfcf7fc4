#pragma once
// Prints a rich-text box on the printer, page after page, with margins in twips
// from the paper's edges and the given orientation (1 portrait, 2 landscape).
// A printer error (482, also "no printer") shows "Printer Error"; any other error
// its number and description. Nothing is retried.
#include <cstdint>

namespace rtf { class RichTextModel; }

// Lays the box out on the printer page after page, margins in twips from the paper's
// edges, and ends the document. Raises what the printer raises, the document killed.
void PrintRichTextPages(rtf::RichTextModel& rtb, int32_t left, int32_t top, int32_t right, int32_t bottom, int orientation);

void PrintCertificate(rtf::RichTextModel& rtbCertificate, int32_t left, int32_t top, int32_t right, int32_t bottom,
                      int orientation);
