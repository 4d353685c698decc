#pragma once
// The text an instrument panel shows for a measured value on its four-digit display.

#include <QString>

namespace pelzot {

// The value rounded at the coarser of its fourth significant digit and its `decimals`-th decimal,
// a half away from zero. Up to four digits before the point it is written in fixed notation with
// exactly `decimals` decimals (at most 18; "123.50", "0.00", "-0.01"); from five digits on in
// scientific notation with at most four significant digits and an exponent of at least `decimals`
// digits while `decimals` is 4 or less ("1.235E04", "1E04" with 2 decimals, "1.235E4" with 1).
// "NAN", "INF" and "-INF" for the values that are no number. The decimal separator is ".".
QString panelValueText(float value, int decimals);

} // namespace pelzot
