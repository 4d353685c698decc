#include "calc/canvas_font.h"

#include <QFontMetrics>
#include <algorithm>

namespace pelzot {

int canvasFontHeight(const QFont &font, int logicalDpiY)
{
    if (font.pixelSize() > 0)
        return -font.pixelSize();
    return -qRound(font.pointSizeF() * logicalDpiY / 72.0);
}

QFont qtFont(const CanvasFont &font)
{
    QFont result = font.face;
    if (font.height < 0) {
        result.setPixelSize(-font.height);
    } else if (font.height > 0) {
        // Qt sizes a font by its em, the convention by its whole cell: scale the em by the ratio
        // between the two that the face has at about that size.
        QFont probe = font.face;
        probe.setPixelSize(font.height);
        const int cellHeight = std::max(1, QFontMetrics(probe).height());
        result.setPixelSize(std::max(1, qRound(double(font.height) * font.height / cellHeight)));
    }
    return result;
}

} // namespace pelzot
