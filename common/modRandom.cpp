/*
 * Draws whole and fractional random numbers from the one shared generator; a module-wide flag
 * makes sure that it is seeded before the first draw and only once.
 */
#include "common/modRandom.h"
#include "common/modVLCommon.h"
#include "platform/VB.h"
#include "platform/VLError.h"

#include <cmath>

namespace modRandom {

namespace {
bool g_seeded = false;
}

bool IsSeeded()
{
    return g_seeded;
}

void VTSRandomize()
{
    if (g_seeded)
        return;
    vb::Rng().Randomize();
    g_seeded = true;
}

int32_t VTSRandomLong(int32_t lo, int32_t hi)
{
    VTSRandomize();
    if (lo == hi)
        return lo;
    const double r = vb::Rng().Rnd();
    // Doubles keep hi - lo + 1 from overflowing; for 1 to 6 a draw of 0.5 gives floor(6 * 0.5 + 1)
    // = 4.
    const double v = std::floor((double(hi) - double(lo) + 1.0) * r + double(lo));
    return int32_t(v);
}

double VTSRandomDouble(double lo, double hi)
{
    VTSRandomize();
    if (lo > hi)
        vb::Raise(vb::vbObjectError + 537, modVLCommon::GetErrorSource(),
                  QStringLiteral("You must supply a valid range to VTSRandomDouble.  [") + vb::CStr(lo)
                      + u',' + vb::CStr(hi) + QStringLiteral("] is not valid."));
    if (lo == hi)
        return lo;
    return (hi - lo) * double(vb::Rng().Rnd()) + lo;
}

} // namespace modRandom
