/*
 * Checks Extended, a long double wrapper whose arithmetic, ln and exp raise EZeroDivide,
 * EInvalidOp or EOverflow. Underflow is no error: it quietly gives zero or a subnormal value. The
 * tests rely on long double having a 64-bit significand.
 */
#include "platform/errors.h"
#include "platform/extended.h"

#include <gtest/gtest.h>

#include <limits>

using namespace pelzot;

TEST(Extended, ComputesInEightyBitPrecision)
{
    // 1 + 2^-63 exists only with a 64-bit significand.
    const Extended tiny = 1.0L / 9223372036854775808.0L;
    EXPECT_GT((Extended(1.0L) + tiny).value(), 1.0L);
    // Both sides are computed in long double, so they match exactly only if Extended keeps full
    // precision throughout.
    EXPECT_EQ((Extended(6.0L) * 29.95L).value(), 6.0L * 29.95L);
    // The float operands are widened before multiplying. 1000 and 1e10 are exact in float, so the
    // product is exactly 1e13.
    EXPECT_EQ((Extended(1000.0f) * 1e10f).value(), 1e13L);
}

TEST(Extended, DivisionByZeroIsZeroDivideAndZeroByZeroAnInvalidOperation)
{
    EXPECT_THROW(Extended(1.0L) / 0.0L, EZeroDivide);
    // Dividing by negative zero counts as division by zero too, whatever the signs.
    EXPECT_THROW(Extended(-1.0L) / -0.0L, EZeroDivide);
    EXPECT_THROW(Extended(0.0L) / 0.0L, EInvalidOp);
    EXPECT_EQ((Extended(0.0L) / 5.0L).value(), 0.0L);
}

TEST(Extended, LogarithmOfZeroIsZeroDivideAndOfANegativeNumberAnInvalidOperation)
{
    EXPECT_THROW(ln(0.0L), EZeroDivide);
    EXPECT_THROW(ln(-1e-30L), EInvalidOp);
    EXPECT_EQ(ln(1.0L).value(), 0.0L);
    EXPECT_NEAR(static_cast<double>(ln(313.15L).value()), 5.74668, 1e-5);
}

TEST(Extended, InfiniteResultsOfFiniteOperandsAreOverflows)
{
    const long double max = std::numeric_limits<long double>::max();
    EXPECT_THROW(Extended(max) * 2.0L, EOverflow);
    EXPECT_THROW(Extended(max) + max, EOverflow);
    EXPECT_THROW(Extended(-max) - max, EOverflow);
    // max / 0.5 is 2 * max: finite operands with an infinite result.
    EXPECT_THROW(Extended(max) / 0.5L, EOverflow);
    EXPECT_THROW(exp(Extended(12000.0L)), EOverflow);
}

TEST(Extended, UnderflowIsNoError)
{
    const long double min = std::numeric_limits<long double>::min();
    EXPECT_EQ((Extended(min) * min).value(), 0.0L);
    // min / 4 is subnormal, still above zero, and raises nothing.
    EXPECT_GT((Extended(min) / 4.0L).value(), 0.0L);
    EXPECT_EQ(exp(Extended(-12000.0L)).value(), 0.0L);
}

TEST(Extended, NaNOperandsGiveInvalidOperations)
{
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    EXPECT_THROW(Extended(nan) + 1.0L, EInvalidOp);
    EXPECT_THROW(Extended(nan) / 0.0L, EInvalidOp);
    EXPECT_THROW(ln(nan), EInvalidOp);
    const long double inf = std::numeric_limits<long double>::infinity();
    // inf - inf has no NaN operand but yields NaN, so it is an invalid operation too.
    EXPECT_THROW(Extended(inf) - inf, EInvalidOp);
}
