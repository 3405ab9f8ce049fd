/*
 * Finds which channel raster a frequency text lies on and rewrites a text that fits neither.
 */
#include "link/frequency_raster.h"
#include "platform/convert.h"
#include <cmath>

namespace Raster {

Snap snap(const QString &text, double base)
{
    Snap r;
    r.text = text;
    double v = 0;
    if (!Platform::textToNumber(text, v))
        return r;
    const float f = static_cast<float>((v - base) * 1000.0);
    if (!std::isfinite(f))
        return r; // too large for the counting: as unusable as a non-number
    r.ok = true;

    const double q625 = static_cast<double>(f) / 6.25;
    const float q5 = f / 5.0f;
    const bool on625 = q625 == std::floor(q625);
    const bool on5 = q5 == std::floor(q5);
    // Tested first because multiples of 25 kHz lie on both rasters: 12350 kHz is 1976 or 2470
    // steps and gets flag 1.
    if (on625) {
        r.stepFlag = 1;
    } else if (on5) {
        r.stepFlag = 0;
    } else {
        // floor also moves offsets below the base down: -3 kHz becomes -5.
        const float moved =
            static_cast<float>(base) + std::floor(q5) * 5.0f / 1000.0f;
        r.moved = true;
        r.stepFlag = 0;
        r.text = Platform::shortNumSingle(moved);
    }
    return r;
}

} // namespace Raster
