#pragma once
// Draws a text as a simple chemical formula on one line: a run of digits after an element symbol
// or a closing parenthesis is drawn smaller and lowered, a "+" or "-" after a letter, digit, closing
// parenthesis or sign smaller and one pixel up, everything else in the canvas font on the line.

#include "calc/chem_canvas.h"

#include <QByteArray>
#include <QRect>

namespace pelzot {

// Fills rect with the canvas brush, then draws the Latin-1 text from (x, y), the top-left corner of
// the line, in pieces of at most 16 characters; every piece's cell spans rect's top to its bottom.
// The canvas font at entry is the formula's base font; on return the canvas holds the font of the
// last piece drawn.
void DrawChemText(ChemCanvas &canvas, const QRect &rect, int x, int y, const QByteArray &text);

} // namespace pelzot
