#pragma once
// A label that paints its caption as a chemical formula ("(in. H2O)" with a lowered, smaller 2).
//
// It keeps QLabel's properties: the label is transparent unless autoFillBackground is set, in which
// case it fills its client area with its background colour. The caption is always drawn on one line
// from the top-left corner in the label's font, "&" as a character; alignment, word wrap and text
// format have no effect. A label disabled by itself draws flat in the disabled text colour.

#include <QLabel>

class QPainter;

namespace pelzot {

class TChemLabel : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void DrawCaption(QPainter &painter, const QRect &rect);
};

} // namespace pelzot
