#pragma once

#include <QString>

// How a value is written with a given number of decimals, wherever a page
// shows one as text. A value too fine for the decimals is neither written
// as 0 nor rounded up to their last unit: it takes the decimals that show
// two significant digits (fs 0.004 Hz with 1 decimal reads "0.0040"), and
// beyond nine decimals the exponent form ("1.5e-09").
namespace NumberText {
// The decimals v is written with: decimals, or more for a small value.
int decimalsFor(double v, int decimals);
QString fixed(double v, int decimals);
// v with exactly the decimals given and its sign in front, as a deviation
// is written: "+1.55", "-3.00". A value that rounds to zero reads as zero,
// "+0.00", whichever side of it it lies: never "-0.00".
QString signedFixed(double v, int decimals);
} // namespace NumberText
