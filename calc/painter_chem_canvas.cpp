/*
 * Draws formula text through a borrowed QPainter. setFont keeps the font and sets both the
 * painter's font and its pen colour. textRect fills the cell with the current brush, then draws
 * the text clipped to that cell.
 */
#include "calc/painter_chem_canvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <QString>

namespace pelzot {

PainterChemCanvas::PainterChemCanvas(QPainter &painter, const CanvasFont &font) : painter_(painter)
{
    setFont(font);
}

void PainterChemCanvas::fillRect(const QRect &rect)
{
    if (painter_.brush().style() != Qt::NoBrush)
        painter_.fillRect(rect, painter_.brush());
}

void PainterChemCanvas::setFont(const CanvasFont &font)
{
    font_ = font;
    painter_.setFont(qtFont(font));
    painter_.setPen(font.color);
}

int PainterChemCanvas::textWidth(const QByteArray &text)
{
    return painter_.fontMetrics().horizontalAdvance(QString::fromLatin1(text));
}

void PainterChemCanvas::textRect(const QRect &cell, int x, int y, const QByteArray &text)
{
    fillRect(cell);
    painter_.save();
    painter_.setClipRect(cell, Qt::IntersectClip);
    // y is the top of the text; adding the ascent turns it into the baseline that drawText
    // expects.
    painter_.drawText(QPoint(x, y + painter_.fontMetrics().ascent()), QString::fromLatin1(text));
    painter_.restore();
}

} // namespace pelzot
