#pragma once
// Checked 80-bit extended arithmetic. Each operation raises the error the floating-point unit would
// signal, instead of producing an infinity or a NaN: EZeroDivide (x / 0 with x != 0, ln 0),
// EInvalidOp (0 / 0, ln of a negative number, any NaN result) and EOverflow (an infinite result from
// finite operands). Underflow and inexact results are no errors.
//
// Constants enter either as long double literals (273.15L) or exactly as float values (1000.0f);
// a double would silently lose digits, so it does not convert.

#include <cmath>
#include <compare>
#include <cstdint>
#include <limits>

namespace pelzot {

class Extended {
public:
    Extended(long double value) : value_(value) {}
    Extended(float value) : value_(value) {}
    Extended(double) = delete;

    long double value() const { return value_; }

    friend Extended operator+(Extended a, Extended b);
    friend Extended operator-(Extended a, Extended b);
    friend Extended operator*(Extended a, Extended b);
    friend Extended operator/(Extended a, Extended b);
    friend auto operator<=>(Extended a, Extended b) = default;
    friend bool operator==(Extended a, Extended b) = default;

private:
    long double value_;
};

Extended operator+(Extended a, Extended b);
Extended operator-(Extended a, Extended b);
Extended operator*(Extended a, Extended b);
Extended operator/(Extended a, Extended b);

// Natural logarithm and e^x.
Extended ln(Extended x);
Extended exp(Extended x);

// x taken to an integer: truncated toward zero, or rounded to the nearest with ties to even.
// EInvalidOp when the integer does not fit in 64 bits (a NaN never does).
std::int64_t truncated(Extended x);
std::int64_t roundedToEven(Extended x);

// x rounded to the narrower T (float, double) as the hardware rounds, but an x beyond T's range
// gives an infinity instead of the undefined behaviour of an out-of-range conversion. Values below
// the largest T plus half its last step still round to the largest T.
template <typename T> T narrowed(long double x)
{
    using limits = std::numeric_limits<T>;
    const long double overflowFrom =
        static_cast<long double>(limits::max()) + std::ldexp(1.0L, limits::max_exponent - limits::digits - 1);
    if (std::isnan(x))
        return limits::quiet_NaN();
    if (std::fabs(x) >= overflowFrom)
        return x > 0 ? limits::infinity() : -limits::infinity();
    return static_cast<T>(x);
}

} // namespace pelzot
