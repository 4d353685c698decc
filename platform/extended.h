#pragma once
// Checked 80-bit extended arithmetic. Each operation raises the error the floating-point unit would
// signal, instead of producing an infinity or a NaN: EZeroDivide (x / 0 with x != 0, ln 0),
// EInvalidOp (0 / 0, ln of a negative number, any NaN result) and EOverflow (an infinite result from
// finite operands). Underflow and inexact results are no errors.
//
// Constants enter either as long double literals (273.15L) or exactly as float values (1000.0f);
// a double would silently lose digits, so it does not convert.

#include <compare>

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

} // namespace pelzot
