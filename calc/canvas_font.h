#pragma once
// The font of a drawing canvas, described as the formula drawing needs it: a face, an integer
// height in the Windows convention and a text colour, all copied together when a font is saved.

#include <QColor>
#include <QFont>

namespace pelzot {

struct CanvasFont {
    // Family, weight and style; its size is replaced by the height unless the height is 0.
    QFont face;
    // Negative: the character height in pixels (the usual case); positive: the cell height in pixels
    // (ascent plus descent); 0: the face's own size.
    int height = 0;
    QColor color;
};

// The height of a Qt font in the convention above, for a device of the given vertical resolution.
int canvasFontHeight(const QFont &font, int logicalDpiY);

// The Qt font that draws a canvas font.
QFont qtFont(const CanvasFont &font);

} // namespace pelzot
