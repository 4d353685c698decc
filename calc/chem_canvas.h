#pragma once
// The drawing operations a chemical formula needs, so that the same layout can be painted on a
// widget and recorded in tests. Texts are 8-bit Latin-1.

#include "calc/canvas_font.h"

#include <QByteArray>
#include <QRect>

namespace pelzot {

class ChemCanvas {
public:
    virtual ~ChemCanvas() = default;

    // Fills the rectangle with the canvas's current brush; a clear brush paints nothing.
    virtual void fillRect(const QRect &rect) = 0;

    virtual CanvasFont font() const = 0;
    virtual void setFont(const CanvasFont &font) = 0;

    // The advance width of the text in the current font, in pixels.
    virtual int textWidth(const QByteArray &text) = 0;

    // Draws the text in the current font with the top-left corner of its first character cell at
    // (x, y), clipped to the cell; the cell's background is filled with the brush unless it is clear.
    virtual void textRect(const QRect &cell, int x, int y, const QByteArray &text) = 0;
};

} // namespace pelzot
