/*
 * Paints a TChemLabel in a plain window and reads back its pixels to check transparency, fill,
 * disabled colours, the lowered and smaller subscript, and that ampersands are drawn. The four
 * colours lie far apart, so a pixel's colour tells whether it came from text, disabled text, the
 * label's fill or the window's background. The helpers count matching pixels or box the dark ones
 * within a range of columns.
 */
#include "calc/chem_label.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

using namespace pelzot;

namespace {

const QColor parentBackground(255, 255, 255);
const QColor labelBackground(0, 160, 0);
const QColor textColour(0, 0, 255);
const QColor disabledTextColour(255, 0, 0);

// The margin of 60 keeps white, the green fill and pale blends at glyph edges from counting as
// text.
bool isBluish(const QColor &c)
{
    return c.blue() > c.red() + 60 && c.blue() > c.green() + 60;
}
bool isReddish(const QColor &c)
{
    return c.red() > c.green() + 60 && c.red() > c.blue() + 60;
}
// Text on the white window: at least half way from white to the colour of the text.
bool isInk(const QColor &c)
{
    // The green fill also has red 0, so ink boxes only mean something while the label is
    // transparent over white.
    return c.red() < 128;
}

// The label as the main form has it: 46 x 18 in a window, in the form's font, with colours that
// tell text, disabled text and both backgrounds apart.
class ChemLabelTest : public ::testing::Test {
protected:
    ChemLabelTest()
    {
        // The window fills its own white background, which a transparent label lets show through.
        QPalette windowPalette;
        windowPalette.setColor(QPalette::Window, parentBackground);
        window.setPalette(windowPalette);
        window.setAutoFillBackground(true);
        window.resize(120, 40);

        QPalette labelPalette;
        labelPalette.setColor(QPalette::Window, labelBackground);
        labelPalette.setColor(QPalette::WindowText, textColour);
        // Only the disabled group gets red, so red text shows that the label drew with the
        // disabled palette.
        labelPalette.setColor(QPalette::Disabled, QPalette::WindowText, disabledTextColour);
        label->setPalette(labelPalette);
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPixelSize(11);
        label->setFont(font);
        // The size and x of ChemLabel1 on the form, moved up to fit the 40-pixel-high window.
        label->setGeometry(41, 7, 46, 18);
    }

    // Grabbing the window clipped to the label's rectangle includes whatever the window painted
    // beneath the label.
    QImage painted() { return window.grab(label->geometry()).toImage(); }

    static int count(const QImage &image, const std::function<bool(const QColor &)> &matches)
    {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += matches(image.pixelColor(x, y));
        return n;
    }

    // The box around the text pixels in the columns [left, right).
    static QRect inkBox(const QImage &image, int left, int right)
    {
        // A null QRect united with a pixel's rectangle gives that rectangle, so the box starts at
        // the first ink pixel and stays empty when there is none.
        QRect box;
        for (int y = 0; y < image.height(); ++y)
            for (int x = left; x < right; ++x)
                if (isInk(image.pixelColor(x, y)))
                    box |= QRect(x, y, 1, 1);
        return box;
    }

    QWidget window;
    // A child of the window, which deletes it.
    TChemLabel *label = new TChemLabel(QStringLiteral("(in. H2O)"), &window);
};

} // namespace

TEST_F(ChemLabelTest, TransparentLabelDrawsItsTextOverTheParentBackground)
{
    const QImage image = painted();
    EXPECT_GT(count(image, isBluish), 0);
    // More than ten rows' worth of pixels must be the window's white, so most of the label's area
    // is left unpainted.
    EXPECT_GT(count(image, [](const QColor &c) { return c == parentBackground; }), image.width() * 10);
    EXPECT_EQ(count(image, [](const QColor &c) { return c == labelBackground; }), 0);
}

TEST_F(ChemLabelTest, OpaqueLabelFillsItsWholeClientAreaWithItsColourEvenWithoutCaption)
{
    // With auto-fill on, every pixel must be green even without a caption; with a caption, no
    // white may show through.
    label->setAutoFillBackground(true);
    label->setText(QString());
    const QImage image = painted();
    EXPECT_EQ(count(image, [](const QColor &c) { return c == labelBackground; }),
              image.width() * image.height());

    label->setText(QStringLiteral("(in. H2O)"));
    const QImage withText = painted();
    EXPECT_GT(count(withText, isBluish), 0);
    EXPECT_EQ(count(withText, [](const QColor &c) { return c == parentBackground; }), 0);
}

TEST_F(ChemLabelTest, DisabledLabelDrawsItsTextInTheDisabledTextColour)
{
    label->setEnabled(false);
    const QImage image = painted();
    EXPECT_GT(count(image, isReddish), 0);
    EXPECT_EQ(count(image, isBluish), 0);
}

// In Qt, disabling a window disables its children, yet the label must keep its normal blue and
// never take the disabled red.
TEST_F(ChemLabelTest, LabelInADisabledWindowKeepsItsTextColour)
{
    window.setEnabled(false);
    const QImage image = painted();
    EXPECT_GT(count(image, isBluish), 0);
    EXPECT_EQ(count(image, isReddish), 0);
}

TEST_F(ChemLabelTest, SubscriptTwoIsLoweredSmallerAndNothingIsCutAtTheFormsSize)
{
    ASSERT_EQ(QFontInfo(label->font()).family(), QStringLiteral("Liberation Sans"));
    const QFontMetrics full(label->font());
    QFont smallFont = label->font();
    smallFont.setPixelSize(8);
    const QFontMetrics small(smallFont);
    // Column bounds follow the formula's pieces: "(", "in", "." and " " in the 11-pixel font lead
    // to "H", then "2" in 8 pixels, so each box holds a single glyph.
    const int hLeft =
        full.horizontalAdvance(QStringLiteral("(")) + full.horizontalAdvance(QStringLiteral("in")) +
        full.horizontalAdvance(QStringLiteral(".")) + full.horizontalAdvance(QStringLiteral(" "));
    const int twoLeft = hLeft + full.horizontalAdvance(QStringLiteral("H"));
    const int twoRight = twoLeft + small.horizontalAdvance(QStringLiteral("2"));
    const int lineEnd =
        twoRight + full.horizontalAdvance(QStringLiteral("O")) + full.horizontalAdvance(QStringLiteral(")"));

    const QImage image = painted();
    const QRect h = inkBox(image, hLeft, twoLeft);
    const QRect two = inkBox(image, twoLeft, twoRight);
    ASSERT_FALSE(h.isEmpty());
    ASSERT_FALSE(two.isEmpty());
    // The 2 must be shorter than the H, start more than one pixel lower, and reach at least as far
    // down.
    EXPECT_LT(two.height(), h.height());
    EXPECT_GT(two.top(), h.top() + 1);
    EXPECT_GE(two.bottom(), h.bottom());

    // Nothing is cut: the measured line fits the 46-pixel width, and no ink touches the top,
    // bottom or right edge.
    EXPECT_LE(lineEnd, label->width());
    const QRect all = inkBox(image, 0, image.width());
    EXPECT_GT(all.top(), 0);
    EXPECT_LT(all.bottom(), label->height() - 1);
    EXPECT_LT(all.right(), label->width() - 1);
}

TEST_F(ChemLabelTest, AmpersandIsDrawnAsACharacter)
{
    // If ampersands were read as mnemonic markers, "&&&&" would show as two characters; an ink
    // span of at least three advances needs all four to be drawn.
    label->setText(QStringLiteral("&&&&"));
    const QImage image = painted();
    const QRect all = inkBox(image, 0, image.width());
    EXPECT_GE(all.width(), 3 * QFontMetrics(label->font()).horizontalAdvance(QStringLiteral("&")));
}
