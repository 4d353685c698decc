#pragma once
// A formula canvas that draws with a QPainter: the painter's brush is the canvas's brush.

#include "calc/chem_canvas.h"

class QPainter;

namespace pelzot {

class PainterChemCanvas : public ChemCanvas {
public:
    // Starts with the given font; the painter must outlive the canvas.
    PainterChemCanvas(QPainter &painter, const CanvasFont &font);

    void fillRect(const QRect &rect) override;
    CanvasFont font() const override { return font_; }
    void setFont(const CanvasFont &font) override;
    int textWidth(const QByteArray &text) override;
    void textRect(const QRect &cell, int x, int y, const QByteArray &text) override;

private:
    QPainter &painter_;
    CanvasFont font_;
};

} // namespace pelzot
