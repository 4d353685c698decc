// The conversions between the instruments' register values and what the program shows and keeps.
#include "link/kit_link.h"
#include "platform/number_text.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>

using namespace pelzot;

namespace {

// Equal as a float reads, with every NaN equal to every other.
bool sameFloat(float actual, float expected)
{
    // Any two NaNs match whatever their sign or payload bits. Everything else must match bit for
    // bit, so unlike == this tells 0.0f from -0.0f and still treats a NaN as equal to itself.
    return (std::isnan(actual) && std::isnan(expected)) ||
           std::bit_cast<std::uint32_t>(actual) == std::bit_cast<std::uint32_t>(expected);
}

// Returns the message of the Error the action throws. Any other exception type passes straight out
// to the test, and when nothing is thrown the fixed "(no error)" text makes the comparison fail
// with a readable value.
template <typename Error, typename Action> QString messageOf(Action &&action)
{
    try {
        action();
    } catch (const Error &error) {
        return error.message();
    }
    return QStringLiteral("(no error)");
}

} // namespace

TEST(HexToSingle, ReadsTheBitPatternOfEightHexDigitsOfEitherCaseHighHalfFirst)
{
    const struct {
        const char *text;
        std::uint32_t bits;
    } cases[] = {
        {"41a00000", 0x41A00000},                           // 20.0
        {"41A00000", 0x41A00000}, {"3F99999A", 0x3F99999A}, // the float nearest to 1.2
        {"0000ffff", 0x0000FFFF}, {"FFFF0000", 0xFFFF0000},
        {"7FC00000", 0x7FC00000}, // a NaN stays the NaN it was
    };
    // Compared as bit patterns because a NaN is unequal to itself as a float; this also confirms
    // that the NaN case keeps its exact pattern.
    for (const auto &c : cases)
        EXPECT_EQ(std::bit_cast<std::uint32_t>(HexToSingle(QString::fromLatin1(c.text))), c.bits) << c.text;
    EXPECT_EQ(HexToSingle(QStringLiteral("41a00000")), 20.0f);
}

TEST(HexToSingle, RefusesATextThatIsNotEightCharactersLong)
{
    // A 7-character, a 9-character and an empty text all give the same EIEEEMath message, so the
    // length is checked before either half is parsed.
    for (const char *text : {"41a0000", "41a000000", ""})
        EXPECT_EQ(messageOf<EIEEEMath>([&] { HexToSingle(QString::fromLatin1(text)); }),
                  QStringLiteral("Invalid hex string for HexToSingle"))
            << text;
}

TEST(HexToSingle, RefusesAHalfThatIsNoHexNumberReadingTheLowHalfFirst)
{
    const struct {
        const char *text;
        const char *message;
    } cases[] = {
        {"41a0000g", "'$000g' is not a valid integer value"},
        {"41g00000", "'$41g0' is not a valid integer value"},
        {"wxyz-123", "'$-123' is not a valid integer value"},
        {"41a0 123", "'$ 123' is not a valid integer value"},
    };
    // The error names the first half that fails, prefixed with '$'. In "41g00000" the low half
    // "0000" passes and the high half "41g0" fails. In "wxyz-123" both halves are bad, yet the
    // message names "-123", so the low half is read first.
    for (const auto &c : cases)
        EXPECT_EQ(messageOf<EConvertError>([&] { HexToSingle(QString::fromLatin1(c.text)); }),
                  QString::fromLatin1(c.message))
            << c.text;
}

TEST(ScaledFlow, ScalesTheRegisterTo32000ForTheCapacityAndOverflowsToAnInfinity)
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    constexpr float largest = std::numeric_limits<float>::max();
    const struct {
        std::uint16_t raw;
        float capacity;
        float flow;
    } cases[] = {
        {16000, 20.0f, 10.0f},
        {0, 20.0f, 0.0f},
        {32000, 20.0f, 20.0f},
        {320, 20.0f, 0.2f},
        {65535, 20.0f, 40.959375f},
        {32000, largest, largest},
        {65535, largest, inf},
        {1, -inf, -inf},
        {0, inf, std::numeric_limits<float>::quiet_NaN()},
    };
    // Raw 32000 stands for the full capacity: 16000 at 20 gives 10 and 65535 gives 65535 × 20 /
    // 32000 = 40.959375. Raw 32000 at the largest float stays finite, while 65535 there goes past
    // it to +inf. 0 at +inf gives NaN, as 0 × inf does.
    for (const auto &c : cases)
        EXPECT_TRUE(sameFloat(scaledFlow(c.raw, c.capacity), c.flow))
            << c.raw << " at " << c.capacity << " gives " << scaledFlow(c.raw, c.capacity);
}

TEST(RoundToHundredths, TakesHalfwaySetPointsToTheLowerHundredth)
{
    // The set-points of raw 9600, 200, 600 and 1400 at capacity 20. With the quotient in plain
    // double precision, 0.375 and 0.875 would round up.
    const struct {
        double x;
        double rounded;
        double inPlainDouble;
    } cases[] = {
        {6.0, 6.0, 6.0},
        {0.125, 0.12, 0.12},
        {0.375, 0.37, 0.38},
        {0.875, 0.87, 0.88},
    };
    // The ASSERT proves that each row tells the two roundings apart. For 0.375, 0.375 / 0.01 lands
    // on 37.5 and ties-to-even takes it up to 38, while roundToHundredths must give 0.37. For
    // 0.125 both agree on 0.12.
    for (const auto &c : cases) {
        EXPECT_EQ(roundToHundredths(c.x), c.rounded) << c.x;
        ASSERT_EQ(std::nearbyint(c.x / 0.01) * 0.01, c.inPlainDouble) << c.x;
    }
    EXPECT_EQ(roundToHundredths(40.0), 40.0);
    EXPECT_EQ(roundToHundredths(45.26), 45.26);
    EXPECT_TRUE(std::isnan(roundToHundredths(std::numeric_limits<double>::quiet_NaN())));
    EXPECT_EQ(roundToHundredths(std::numeric_limits<double>::infinity()),
              std::numeric_limits<double>::infinity());
}

TEST(TenthsToWholeDegrees, RoundsToTheNearestDegreeWithTiesToEven)
{
    const struct {
        std::uint16_t raw;
        int degrees;
    } cases[] = {{605, 60}, {615, 62}, {625, 62}, {600, 60}, {604, 60},
                 {606, 61}, {0, 0},    {5, 0},    {15, 2},   {65535, 6554}};
    // Raw tenths with halves going to the even degree: 605 → 60.5 → 60, 615 → 61.5 → 62, 625 →
    // 62.5 → 62, and 65535 → 6553.5 → 6554.
    for (const auto &c : cases)
        EXPECT_EQ(tenthsToWholeDegrees(c.raw), c.degrees) << c.raw;
}

TEST(TenthsOfDegrees, TakesTheExtendedProductToTheNearestTenthWithTiesToEven)
{
    // The temperatures as a field reads them. Their 80-bit products by 10 are exact halves where a
    // half is shown: ties to even, neither truncated nor rounded away from zero.
    const struct {
        const char *degrees;
        std::int64_t tenths;
    } cases[] = {{"45.25", 452}, {"45.35", 454}, {"45.75", 458}, {"45.15", 452}, {"45.45", 454},
                 {"45.5", 455},  {"40", 400},    {"45.34", 453}, {"45.36", 454}, {"0", 0}};
    for (const auto &c : cases)
        EXPECT_EQ(tenthsOfDegrees(StrToFloat(QString::fromLatin1(c.degrees))), c.tenths) << c.degrees;
    EXPECT_EQ(messageOf<EInvalidOp>([] { tenthsOfDegrees(std::numeric_limits<long double>::quiet_NaN()); }),
              QStringLiteral("Invalid floating point operation"));
}

TEST(TemperatureReadingText, ShowsOneDecimalAndAtMostFourSignificantDigits)
{
    const struct {
        std::uint16_t raw;
        const char *text;
    } cases[] = {
        {0, "0.0"},        {5, "0.5"},        {453, "45.3"},     {1000, "100.0"},   {9999, "999.9"},
        {10000, "1000.0"}, {10004, "1000.0"}, {12345, "1235.0"}, {12344, "1234.0"}, {65535, "6554.0"},
    };
    // Raw 10004 → 1000.4 → "1000.0", and 12345 → 1234.5 → "1235.0": digits past the fourth become
    // zero, but the ".0" stays.
    for (const auto &c : cases)
        EXPECT_EQ(temperatureReadingText(c.raw), QString::fromLatin1(c.text)) << c.raw;
}

TEST(CapacityUnitText, EndsInThePowerMinusOneAndIsEmptyFromIndex10On)
{
    const struct {
        std::uint16_t index;
        QString text;
    } cases[] = {
        {0, QStringLiteral("(ln min\u207B\u00B9)")},
        {2, QStringLiteral("(mln min\u207B\u00B9)")},
        {4, QStringLiteral("(m3n h\u207B\u00B9)")},
        {9, QStringLiteral("(m3s h\u207B\u00B9)")},
        {10, QString()},
        {65535, QString()},
    };
    // Indices 0 to 9 give a unit ending in superscript minus one; 10 and every index above it, up
    // to 65535, give an empty string.
    for (const auto &c : cases)
        EXPECT_EQ(capacityUnitText(c.index), c.text) << c.index;
}
