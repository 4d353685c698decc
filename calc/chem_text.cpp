#include "calc/chem_text.h"

#include <cstdlib>

namespace pelzot {

namespace {

// One piece is one text output; a longer run of letters or digits is drawn as its first pieceLimit
// characters and the rest of the run is skipped.
constexpr qsizetype pieceLimit = 16;

// Only ASCII counts: characters above 127 (negative chars) are none of these.
bool isLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}
bool isSign(char c)
{
    return c == '+' || c == '-';
}

// Whether digits that follow belong to an element symbol or a group, i.e. are subscripts.
bool startsSubscripts(char c)
{
    return c == ')' || isLetter(c);
}
bool endsSubscripts(char c)
{
    return c == ' ' || c == '(' || c == ',' || c == '.' || c == ';';
}

bool mayStandBeforeCharge(char c)
{
    return c == ')' || isSign(c) || isDigit(c) || isLetter(c);
}

// Eight tenths of the height; the integer division truncates toward zero, as heights are negative.
int smallHeight(int height)
{
    return height * 8 / 10;
}

int subscriptOffset(int savedHeight, int smallHeight)
{
    return std::abs(8 * smallHeight - 10 * savedHeight) / 10;
}

// The character at i and the characters after it that belong to the same run; leaves i on the last
// character of the run, drawn or not.
QByteArray takeRun(const QByteArray &text, qsizetype &i, bool (*belongs)(char))
{
    QByteArray piece(1, text[i]);
    while (i + 1 < text.size() && belongs(text[i + 1])) {
        ++i;
        if (piece.size() < pieceLimit)
            piece += text[i];
    }
    return piece;
}

} // namespace

void DrawChemText(ChemCanvas &canvas, const QRect &rect, int x, int y, const QByteArray &text)
{
    canvas.fillRect(rect);
    const CanvasFont saved = canvas.font();
    CanvasFont small = saved;
    small.height = smallHeight(saved.height);

    const auto draw = [&](const QByteArray &piece, const CanvasFont &font, int pieceY) {
        canvas.setFont(font);
        const int width = canvas.textWidth(piece);
        canvas.textRect(QRect(x, rect.top(), width, rect.height()), x, pieceY, piece);
        x += width;
    };

    bool afterLetter = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (startsSubscripts(c))
            afterLetter = true;
        if (endsSubscripts(c))
            afterLetter = false;

        if (isDigit(c)) {
            const QByteArray digits = takeRun(text, i, isDigit);
            if (afterLetter)
                draw(digits, small, y + subscriptOffset(saved.height, small.height));
            else
                draw(digits, saved, y);
        } else if (isSign(c) && i > 0 && mayStandBeforeCharge(text[i - 1])) {
            draw(QByteArray(1, c), small, y - 1);
        } else if (isLetter(c)) {
            draw(takeRun(text, i, isLetter), saved, y);
        } else {
            draw(QByteArray(1, c), saved, y);
        }
    }
}

} // namespace pelzot
