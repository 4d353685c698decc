#include "platform/extended.h"

#include "platform/errors.h"

#include <cmath>

namespace pelzot {

namespace {

// The result of an operation on finite operands, or the error it signals.
Extended checked(long double result, long double a, long double b)
{
    if (std::isnan(result))
        throw EInvalidOp();
    if (std::isinf(result) && std::isfinite(a) && std::isfinite(b))
        throw EOverflow();
    return result;
}

} // namespace

Extended operator+(Extended a, Extended b)
{
    return checked(a.value_ + b.value_, a.value_, b.value_);
}

Extended operator-(Extended a, Extended b)
{
    return checked(a.value_ - b.value_, a.value_, b.value_);
}

Extended operator*(Extended a, Extended b)
{
    return checked(a.value_ * b.value_, a.value_, b.value_);
}

Extended operator/(Extended a, Extended b)
{
    if (b.value_ == 0) {
        if (a.value_ == 0 || std::isnan(a.value_))
            throw EInvalidOp();
        throw EZeroDivide();
    }
    return checked(a.value_ / b.value_, a.value_, b.value_);
}

Extended ln(Extended x)
{
    if (x.value() == 0)
        throw EZeroDivide();
    if (x.value() < 0 || std::isnan(x.value()))
        throw EInvalidOp();
    return std::log(x.value());
}

Extended exp(Extended x)
{
    return checked(std::exp(x.value()), x.value(), 0);
}

namespace {

std::int64_t toInt64(long double whole)
{
    // -2^63 fits, 2^63 does not; a NaN fails both tests.
    constexpr long double limit = 9223372036854775808.0L;
    if (!(whole >= -limit && whole < limit))
        throw EInvalidOp();
    return static_cast<std::int64_t>(whole);
}

} // namespace

std::int64_t truncated(Extended x)
{
    return toInt64(std::trunc(x.value()));
}

std::int64_t roundedToEven(Extended x)
{
    // The default rounding mode is to nearest, ties to even.
    return toInt64(std::nearbyint(x.value()));
}

} // namespace pelzot
