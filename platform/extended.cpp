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

} // namespace pelzot
