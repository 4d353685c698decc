#include "link/panel_value_text.h"

#include <gtest/gtest.h>
#include <limits>

using namespace pelzot;

namespace {

struct ValueTextCase {
    float value;
    int decimals;
    const char *text;
};

// Values are written as float literals: what the panel is given is the nearest float, so 0.005f
// lies below the half and 0.125f on it.
const ValueTextCase valueTextCases[] = {
    // Two decimals, as on the flow panels.
    {7.5f, 2, "7.50"},
    {123.456f, 2, "123.50"},
    {0.0f, 2, "0.00"},
    {-0.0f, 2, "0.00"},
    {-0.004f, 2, "0.00"},
    {-0.006f, 2, "-0.01"},
    {0.125f, 2, "0.13"},
    {-0.125f, 2, "-0.13"},
    {0.005f, 2, "0.00"},
    {0.015f, 2, "0.01"},
    {2.675f, 2, "2.67"},
    {0.0005f, 2, "0.00"},
    {999.95f, 2, "1000.00"},
    {9999.4f, 2, "9999.00"},
    {9999.5f, 2, "1E04"},
    {9999.6f, 2, "1E04"},
    {12340.0f, 2, "1.234E04"},
    {12345.6f, 2, "1.235E04"},
    {-12345.6f, 2, "-1.235E04"},
    {99999.0f, 2, "1E05"},
    {std::numeric_limits<float>::max(), 2, "3.403E38"},
    {std::numeric_limits<float>::denorm_min(), 2, "0.00"},
    // No decimals.
    {2.5f, 0, "3"},
    {7.5f, 0, "8"},
    {0.5f, 0, "1"},
    {0.49f, 0, "0"},
    {-0.5f, 0, "-1"},
    {-0.4f, 0, "0"},
    {9999.4f, 0, "9999"},
    {9999.5f, 0, "1E4"},
    // One decimal, as on the temperature panel.
    {45.3f, 1, "45.3"},
    {0.05f, 1, "0.1"},
    {1234.5f, 1, "1235.0"},
    {12345.6f, 1, "1.235E4"},
    // The decimals as the finer place, and the exponent's width.
    {0.0005f, 3, "0.001"},
    {0.00012345f, 5, "0.00012"},
    {12345.6f, 4, "1.235E0004"},
    {12345.6f, 5, "1.235E4"},
    {1.5f, 20, "1.500000000000000000"},
    // Decimals below 0 round before the point, up to a place far above every digit.
    {1234.0f, -1, "1230"},
    {12345.6f, -2, "1.23E4"},
    {1234.0f, -4, "0"},
    {5000.0f, -4, "1E4"},
    {12345.6f, -20, "0"},
    {-12345.6f, -20, "0"},
    {3e38f, -39, "0"},
    {std::numeric_limits<float>::max(), -39, "0"},
    // Decimals far beyond what a float can show.
    {5.0f, std::numeric_limits<int>::max(), "5.000000000000000000"},
    {std::numeric_limits<float>::denorm_min(), std::numeric_limits<int>::max(), "0.000000000000000000"},
    // What is no number.
    {std::numeric_limits<float>::quiet_NaN(), 2, "NAN"},
    {std::numeric_limits<float>::infinity(), 2, "INF"},
    {-std::numeric_limits<float>::infinity(), 0, "-INF"},
};

} // namespace

TEST(PanelValueText, RoundsAtTheCoarserOfFourDigitsAndTheDecimals)
{
    for (const auto &c : valueTextCases)
        EXPECT_EQ(panelValueText(c.value, c.decimals), QString::fromLatin1(c.text))
            << c.value << " with " << c.decimals << " decimals";
}

TEST(PanelValueText, DecimalsBeyondSixtyFourEitherWayChangeNothingMore)
{
    const float values[] = {5.0f,
                            -0.006f,
                            1234.0f,
                            12345.6f,
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::min()};
    for (const float value : values) {
        EXPECT_EQ(panelValueText(value, std::numeric_limits<int>::max()), panelValueText(value, 64)) << value;
        EXPECT_EQ(panelValueText(value, 1000), panelValueText(value, 64)) << value;
        EXPECT_EQ(panelValueText(value, std::numeric_limits<int>::min()), panelValueText(value, -64))
            << value;
        EXPECT_EQ(panelValueText(value, -1000), panelValueText(value, -64)) << value;
    }
}
