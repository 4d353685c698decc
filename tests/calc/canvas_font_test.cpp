/*
 * Checks both directions between Qt fonts and canvas font heights. canvasFontHeight gives minus
 * the character height in pixels at the given dots per inch. qtFont turns a negative height into a
 * pixel size and a positive one into a line height, and with zero it gives the face back as it is.
 */
#include "calc/canvas_font.h"

#include <QFontMetrics>
#include <gtest/gtest.h>

using namespace pelzot;

namespace {

QFont face()
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSize(9);
    return font;
}

} // namespace

TEST(CanvasFont, HeightOfAQtFontIsMinusItsCharacterHeightInPixels)
{
    QFont pixels = face();
    pixels.setPixelSize(11);
    EXPECT_EQ(canvasFontHeight(pixels, 96), -11);
    // Point sizes scale by dpi / 72: 9 pt is 9 × 96 / 72 = 12 pixels at 96 dpi and 9 × 120 / 72 =
    // 15 at 120 dpi.
    EXPECT_EQ(canvasFontHeight(face(), 96), -12);
    EXPECT_EQ(canvasFontHeight(face(), 120), -15);
}

TEST(CanvasFont, NegativeHeightIsThePixelSizeAndZeroKeepsTheFacesSize)
{
    EXPECT_EQ(qtFont({face(), -11, Qt::black}).pixelSize(), 11);
    EXPECT_EQ(qtFont({face(), -8, Qt::black}).pixelSize(), 8);
    EXPECT_EQ(qtFont({face(), 0, Qt::black}), face());
}

TEST(CanvasFont, PositiveHeightIsTheCellHeight)
{
    for (int height : {11, 16, 24}) {
        const QFont font = qtFont({face(), height, Qt::black});
        // A positive height is met by the metrics' line height within one pixel, while the pixel
        // size set from it stays below that height.
        EXPECT_NEAR(QFontMetrics(font).height(), height, 1) << height;
        EXPECT_LT(font.pixelSize(), height) << height;
    }
}
