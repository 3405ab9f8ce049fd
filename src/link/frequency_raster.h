// The two channel rasters above the band base: 6.25 kHz and 5 kHz. A frequency
// is counted in steps of one of them, so every frequency the radio gets must
// lie on one; the flag says which (1 = 6.25 kHz, 0 = 5 kHz).
//
// The arithmetic is single precision where the radio's counting has always
// been: the offset in kHz and the moved value are floats, so 412.345 (whose
// double offset is 12344.999...) counts as on the 5 kHz raster.
#pragma once
#include <QString>
#include <cstdint>

namespace Raster {

struct Snap {
    bool ok = false;      // the text reads as a number and its offset fits a float
    bool moved = false;   // on neither raster: `text` is the value moved down onto the 5 kHz raster
    int16_t stepFlag = 0; // 1: on the 6.25 kHz raster (multiples of 25 kHz too), 0: 5 kHz
    QString text;         // what the cell should show: the input, or the moved value
};

// Snaps one cell text (MHz) against the band base `base` (MHz). A value on
// neither raster moves down to base + floor(offset / 5 kHz) * 5 kHz and is
// written with at most 7 significant digits (412.347 -> "412.345"). A text that
// is not a number gives ok = false and leaves nothing to change.
Snap snap(const QString &text, double base);

} // namespace Raster
