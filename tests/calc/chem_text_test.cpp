/*
 * Drives DrawChemText against a recording canvas and compares what it draws with expected pieces.
 * Each piece has its text, font height and position, and the recorder also keeps the cell
 * rectangles, the single fill, which texts were measured and which fonts were set. Widths follow
 * from the font height alone, so every x in the tables can be worked out by hand.
 */
#include "calc/chem_text.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

using namespace pelzot;

namespace {

// One text output as the formula drawing made it.
struct Piece {
    std::string text;
    int height;
    int x;
    int y;
    bool operator==(const Piece &) const = default;
};

// GoogleTest uses this overload to print a Piece when a comparison fails.
void PrintTo(const Piece &piece, std::ostream *out)
{
    *out << "{\"" << piece.text << "\", " << piece.height << ", " << piece.x << ", " << piece.y << '}';
}

// Records what is drawn. Every character is |height| + 1 pixels wide, so that a piece measured in
// the wrong font moves every later piece.
class RecordingCanvas : public ChemCanvas {
public:
    explicit RecordingCanvas(const CanvasFont &font) : font_(font) {}

    // Stores how many pieces had been drawn at the time, which shows whether the fill came before
    // any text.
    void fillRect(const QRect &rect) override { fills.push_back({rect, pieces.size()}); }
    CanvasFont font() const override { return font_; }
    void setFont(const CanvasFont &font) override { font_ = font; }
    int textWidth(const QByteArray &text) override
    {
        measured.push_back(text.toStdString());
        // At height -11 each character is 12 pixels wide, at -8 it is 9 and at 0 it is 1; a
        // positive height of the same size gives the same width.
        return int(text.size()) * (std::abs(font_.height) + 1);
    }
    void textRect(const QRect &cell, int x, int y, const QByteArray &text) override
    {
        // The height stored is the canvas font at the moment of drawing, so a piece drawn before
        // its font was set shows the wrong height.
        pieces.push_back({text.toStdString(), font_.height, x, y});
        cells.push_back(cell);
        fonts.push_back(font_);
    }

    struct Fill {
        QRect rect;
        size_t piecesBefore;
    };
    std::vector<Fill> fills;
    std::vector<std::string> measured;
    std::vector<Piece> pieces;
    std::vector<QRect> cells;
    std::vector<CanvasFont> fonts;

private:
    CanvasFont font_;
};

// Top 1 and 20 rows high: every cell is expected to span exactly these rows.
const QRect area(0, 1, 300, 20);
constexpr int lineX = 2;
constexpr int lineY = 5;

CanvasFont baseFont(int height)
{
    return {QFont(QStringLiteral("Liberation Sans")), height, QColor(Qt::blue)};
}

std::vector<Piece> drawn(const char *text, int height)
{
    RecordingCanvas canvas(baseFont(height));
    // Each call gets a fresh canvas, so the last font of one case cannot leak into the next.
    DrawChemText(canvas, area, lineX, lineY, QByteArray(text));
    return canvas.pieces;
}

} // namespace

// Characters are 12 pixels wide at height -11 and 9 at the subscript height -8; the line is at
// x 2, y 5.
TEST(ChemText, FormulaPiecesHaveTheirHeightsAndPositions)
{
    // In these cases a digit is lowered after a letter, ), ] or raised sign, but not at the start
    // or after a space, ; or ,. A + or - is raised after a letter, digit, ) or another raised
    // sign, but stays full size at the start or after a space.
    struct Case {
        const char *text;
        int height;
        std::vector<Piece> pieces;
    } cases[] = {
        {"(in. H2O)",
         -11,
         {{"(", -11, 2, 5},
          {"in", -11, 14, 5},
          {".", -11, 38, 5},
          {" ", -11, 50, 5},
          {"H", -11, 62, 5},
          {"2", -8, 74, 9},
          {"O", -11, 83, 5},
          {")", -11, 95, 5}}},
        {"Hg2+", -11, {{"Hg", -11, 2, 5}, {"2", -8, 26, 9}, {"+", -8, 35, 4}}},
        {"SO42-", -11, {{"SO", -11, 2, 5}, {"42", -8, 26, 9}, {"-", -8, 44, 4}}},
        {"SO4-2", -11, {{"SO", -11, 2, 5}, {"4", -8, 26, 9}, {"-", -8, 35, 4}, {"2", -8, 44, 9}}},
        {"2H2O", -11, {{"2", -11, 2, 5}, {"H", -11, 14, 5}, {"2", -8, 26, 9}, {"O", -11, 35, 5}}},
        {"Ca(OH)2",
         -11,
         {{"Ca", -11, 2, 5}, {"(", -11, 26, 5}, {"OH", -11, 38, 5}, {")", -11, 62, 5}, {"2", -8, 74, 9}}},
        {"CO 2", -11, {{"CO", -11, 2, 5}, {" ", -11, 26, 5}, {"2", -11, 38, 5}}},
        {"-5", -11, {{"-", -11, 2, 5}, {"5", -11, 14, 5}}},
        {"x-ray", -11, {{"x", -11, 2, 5}, {"-", -8, 14, 4}, {"ray", -11, 23, 5}}},
        {"a + b",
         -11,
         {{"a", -11, 2, 5}, {" ", -11, 14, 5}, {"+", -11, 26, 5}, {" ", -11, 38, 5}, {"b", -11, 50, 5}}},
        {"Fe++", -11, {{"Fe", -11, 2, 5}, {"+", -8, 26, 4}, {"+", -8, 35, 4}}},
        {"(OH)-", -11, {{"(", -11, 2, 5}, {"OH", -11, 14, 5}, {")", -11, 38, 5}, {"-", -8, 50, 4}}},
        // Other characters are drawn alone and leave the digits after an element lowered.
        {"[Cu]2+",
         -11,
         {{"[", -11, 2, 5}, {"Cu", -11, 14, 5}, {"]", -11, 38, 5}, {"2", -8, 50, 9}, {"+", -8, 59, 4}}},
        {"H&/\xE9\xE9"
         "2",
         -11,
         {{"H", -11, 2, 5},
          {"&", -11, 14, 5},
          {"/", -11, 26, 5},
          {"\xE9", -11, 38, 5},
          {"\xE9", -11, 50, 5},
          {"2", -8, 62, 9}}},
        {"H;2", -11, {{"H", -11, 2, 5}, {";", -11, 14, 5}, {"2", -11, 26, 5}}},
        {"H,2", -11, {{"H", -11, 2, 5}, {",", -11, 14, 5}, {"2", -11, 26, 5}}},
        // Runs longer than 16 characters: the rest is skipped and the next character follows directly.
        {"abcdefghijklmnopqrst2", -11, {{"abcdefghijklmnop", -11, 2, 5}, {"2", -8, 194, 9}}},
        {"12345678901234567890H", -11, {{"1234567890123456", -11, 2, 5}, {"H", -11, 194, 5}}},
        {"abcdefghijklmnopqrst+", -11, {{"abcdefghijklmnop", -11, 2, 5}, {"+", -8, 194, 4}}},
        {"", -11, {}},
        // Subscript height and offset for the common font heights.
        {"H2", -8, {{"H", -8, 2, 5}, {"2", -6, 11, 8}}},
        {"H2", -13, {{"H", -13, 2, 5}, {"2", -10, 16, 10}}},
        {"H2", -16, {{"H", -16, 2, 5}, {"2", -12, 19, 11}}},
        {"H2", -20, {{"H", -20, 2, 5}, {"2", -16, 23, 12}}},
        {"H2", -24, {{"H", -24, 2, 5}, {"2", -19, 27, 13}}},
        {"H2O+", 0, {{"H", 0, 2, 5}, {"2", 0, 3, 5}, {"O", 0, 4, 5}, {"+", 0, 5, 4}}},
    };
    // Worked example, "Hg2+" at -11: "Hg" is 2 × 12 = 24 wide, so the "2" starts at 2 + 24 = 26,
    // drawn at -8 and 4 lower at y 9. It is 9 wide, so "+" starts at 35, also at -8 but 1 higher
    // at y 4. A kept run of 16 is 192 wide, so what follows starts at 194.
    for (const auto &c : cases)
        EXPECT_EQ(drawn(c.text, c.height), c.pieces) << '"' << c.text << "\" at height " << c.height;
}

TEST(ChemText, AreaIsFilledOnceBeforeAnyPieceAndEveryCellSpansItsTopToBottom)
{
    RecordingCanvas canvas(baseFont(-11));
    DrawChemText(canvas, area, lineX, lineY, QByteArray("Hg2+"));

    // Cells start at each piece's x and take its width, 24 for "Hg" and 9 for each small piece,
    // but always the area's top of 1 and height of 20.
    ASSERT_EQ(canvas.fills.size(), 1u);
    EXPECT_EQ(canvas.fills[0].rect, area);
    EXPECT_EQ(canvas.fills[0].piecesBefore, 0u);
    EXPECT_EQ(canvas.cells,
              (std::vector<QRect>{QRect(2, 1, 24, 20), QRect(26, 1, 9, 20), QRect(35, 1, 9, 20)}));
}

TEST(ChemText, SkippedPartOfALongRunIsNotMeasured)
{
    RecordingCanvas canvas(baseFont(-11));
    // Only the 16 kept characters and the following "2" are measured; the four skipped ones never
    // reach textWidth.
    DrawChemText(canvas, area, lineX, lineY, QByteArray("abcdefghijklmnopqrst2"));
    EXPECT_EQ(canvas.measured, (std::vector<std::string>{"abcdefghijklmnop", "2"}));
}

TEST(ChemText, SmallPiecesKeepTheBaseFaceAndColourAndTheCanvasKeepsTheLastFont)
{
    // Bold and grey mark the base font, so a small piece drawn in a default face or colour would
    // fail.
    CanvasFont grey = baseFont(-11);
    grey.face.setBold(true);
    grey.color = Qt::gray;
    RecordingCanvas canvas(grey);
    DrawChemText(canvas, area, lineX, lineY, QByteArray("H2+"));

    ASSERT_EQ(canvas.fonts.size(), 3u);
    for (const CanvasFont &font : canvas.fonts) {
        EXPECT_EQ(font.face, grey.face);
        EXPECT_EQ(font.color, grey.color);
    }
    // The last piece, "+", is small, and the canvas is left at -8 rather than set back to -11.
    EXPECT_EQ(canvas.font().height, -8);
}
