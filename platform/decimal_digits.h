#pragma once
// A finite number as a string of decimal digits, for writing numbers with exactly the digits the
// user is meant to see, whatever binary neighbourhood the value lies in.

#include <string>

namespace pelzot {

// value = (negative ? -1 : 1) × 0.d1d2d3... × 10^exponent, with d1 not 0. Zero has no digits, and
// its exponent is 0.
struct DecimalDigits {
    bool negative = false;
    std::string digits;
    int exponent = 0;

    bool isZero() const { return digits.empty(); }
    // The digit standing `position` places after the leading "0." (0 where there is none); a
    // negative position counts the digits before the point, -1 being the units.
    char digitAt(int position) const;
    // Keeps the first `kept` digits, rounding half away from zero on the next one; the result has
    // no trailing zeros once rounding took digits away. Keeping none or fewer gives zero, except
    // that a first digit of 5 or more rounds up to one unit of the place before it.
    DecimalDigits rounded(int kept) const;
    // Fixed notation without sign: the digits before the point ("0" for none) and, with decimals
    // above 0, the point and that many digits.
    std::string fixedDigits(int decimals) const;
};

// The finite value with the given number of significant digits, correctly rounded (the last
// digits may be zeros). Enough digits give the value's exact decimal expansion: 120 hold every
// 32-bit float.
DecimalDigits decimalDigits(long double value, int significantDigits);

} // namespace pelzot
