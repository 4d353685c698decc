#include "calc/chem_label.h"

#include "calc/canvas_font.h"
#include "calc/chem_text.h"
#include "calc/painter_chem_canvas.h"
#include "platform/event_guard.h"

#include <QPainter>

namespace pelzot {

void TChemLabel::paintEvent(QPaintEvent *)
{
    guarded([this] {
        QPainter painter(this);
        if (autoFillBackground())
            painter.fillRect(rect(), palette().color(backgroundRole()));
        // The text cells keep whatever background is already there.
        painter.setBrush(Qt::NoBrush);
        DrawCaption(painter, rect());
    });
}

void TChemLabel::DrawCaption(QPainter &painter, const QRect &rect)
{
    CanvasFont font{QLabel::font(), canvasFontHeight(QLabel::font(), logicalDpiY()),
                    palette().color(QPalette::Active, foregroundRole())};
    // Only the label's own state greys it: inside a disabled parent it keeps its colour.
    if (testAttribute(Qt::WA_ForceDisabled))
        font.color = palette().color(QPalette::Disabled, foregroundRole());
    PainterChemCanvas canvas(painter, font);
    DrawChemText(canvas, rect, rect.left(), rect.top(), text().toLatin1());
}

} // namespace pelzot
