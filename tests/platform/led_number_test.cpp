/*
 * Checks how a caption becomes one LedPosition per display column and how LedNumber paints those
 * positions. ledPositions is given captions and column counts, and its output is compared with
 * segment masks built from the Segment flags. The widget test sizes a LedNumber, sets its colours
 * and samples every pixel of a grabbed image after each setCaption.
 */
#include "platform/led_number.h"

#include <QImage>
#include <gtest/gtest.h>
#include <set>

using namespace pelzot;

namespace {

constexpr std::uint8_t eight = 0x7f;
constexpr std::uint8_t one = SegmentUpperRight | SegmentLowerRight;
constexpr std::uint8_t two =
    SegmentTop | SegmentUpperRight | SegmentMiddle | SegmentLowerLeft | SegmentBottom;
constexpr std::uint8_t three =
    SegmentTop | SegmentUpperRight | SegmentMiddle | SegmentLowerRight | SegmentBottom;
constexpr std::uint8_t four = SegmentUpperLeft | SegmentMiddle | SegmentUpperRight | SegmentLowerRight;
constexpr std::uint8_t five =
    SegmentTop | SegmentUpperLeft | SegmentMiddle | SegmentLowerRight | SegmentBottom;
// Built from eight by clearing only the middle flag, so zero keeps every other bit that eight
// sets.
constexpr std::uint8_t zero = eight & ~SegmentMiddle;
constexpr std::uint8_t minus = SegmentMiddle;
// A value-initialised position has no segments and no point; the expectations use it for columns
// that show nothing.
constexpr LedPosition dark{};

LedPosition digit(std::uint8_t segments, bool point = false)
{
    return {segments, point};
}

// Visits every pixel and keeps each distinct value once, so the tests ask only whether a colour
// appears anywhere, not where or how often.
std::set<QRgb> coloursOf(const QImage &image)
{
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    return colours;
}

} // namespace

TEST(LedPositions, CaptionIsShownRightAlignedWithPointsOnThePositionBefore)
{
    struct Case {
        const char *caption;
        std::vector<LedPosition> positions;
    } cases[] = {
        {"12.35", {digit(one), digit(two, true), digit(three), digit(five)}},
        {"1.23", {dark, digit(one, true), digit(two), digit(three)}},
        {"123.50", {digit(one), digit(two), digit(three, true), digit(five)}},
        {"-1.5", {dark, digit(minus), digit(one, true), digit(five)}},
        {"1E04", {digit(one), dark, digit(zero), digit(four)}},
        {"Err", {dark, dark, dark, dark}},
        {"0.0a", {dark, digit(zero, true), digit(zero), dark}},
        {"", {dark, dark, dark, dark}},
        {"12345", {digit(one), digit(two), digit(three), digit(four)}},
        {"1234.5", {digit(one), digit(two), digit(three), digit(four, true)}},
        {"12345.6", {digit(one), digit(two), digit(three), digit(four)}},
        {"8.8.8.8.8.", {digit(eight, true), digit(eight, true), digit(eight, true), digit(eight, true)}},
        {".5", {dark, dark, dark, digit(five)}},
    };
    // As the table shows, a short caption is padded with dark positions on the left and a long one
    // keeps its leftmost digits ("12345.6" shows 1234). A point lights the position before it and
    // is dropped when nothing comes before it. Characters with no segment pattern, such as E or a,
    // become dark positions.
    for (const auto &c : cases)
        EXPECT_EQ(ledPositions(QString::fromLatin1(c.caption), 4), c.positions) << c.caption;
}

TEST(LedPositions, ColumnsSetTheNumberOfPositions)
{
    EXPECT_EQ(ledPositions(QStringLiteral("12"), 1), std::vector<LedPosition>{digit(one)});
    EXPECT_EQ(ledPositions(QStringLiteral("1"), 2), (std::vector<LedPosition>{dark, digit(one)}));
    EXPECT_TRUE(ledPositions(QStringLiteral("1"), 0).empty());
}

TEST(LedNumber, PaintsLitSegmentsInOnColourAndUnlitOnesInOffColourOnItsGround)
{
    LedNumber display;
    display.resize(52, 21);
    display.setOnColor(QColor(0, 255, 0));
    display.setOffColor(QColor(50, 52, 14));
    const QRgb on = qRgb(0, 255, 0), off = qRgb(50, 52, 14), ground = qRgb(0, 0, 0);

    // With no caption the widget still draws its segments in the off colour over a black ground.
    const auto blank = coloursOf(display.grab().toImage());
    EXPECT_TRUE(blank.count(off));
    EXPECT_TRUE(blank.count(ground));
    EXPECT_FALSE(blank.count(on));

    display.setCaption(QStringLiteral("8.8.8.8."));
    const auto full = coloursOf(display.grab().toImage());
    EXPECT_TRUE(full.count(on));
    EXPECT_FALSE(full.count(off));

    display.setCaption(QStringLiteral("1"));
    const auto mixed = coloursOf(display.grab().toImage());
    EXPECT_TRUE(mixed.count(on));
    EXPECT_TRUE(mixed.count(off));
}
