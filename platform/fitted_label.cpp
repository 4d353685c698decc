/*
 * Draws a label caption that is shrunk to fit. layOut() wraps the text across the contents width
 * and returns its height. fittedFont() repeats that layout, one pixel size smaller each time,
 * until the height fits. paintEvent() lays the caption out once more in that font and draws it.
 */
#include "platform/fitted_label.h"

#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

namespace pelzot {

namespace {

// Below this a caption is no longer readable; it is then drawn at this size all the same.
constexpr int smallestPixelSize = 6;

} // namespace

FittedLabel::FittedLabel(const QString &caption, QWidget *parent) : QLabel(caption, parent)
{
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setWordWrap(true);
}

qreal FittedLabel::layOut(QTextLayout &layout, const QFont &font) const
{
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setText(text());
    layout.setFont(font);
    layout.setTextOption(option);
    // contentsRect leaves out the frame and margins, so the text wraps inside them.
    const qreal width = contentsRect().width();
    qreal height = 0;
    layout.beginLayout();
    // Each line spans the full width and is placed directly below the one before it, and the
    // running sum of line heights is the caption's height.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition({0, height});
        height += line.height();
    }
    layout.endLayout();
    return height;
}

QFont FittedLabel::fittedFont() const
{
    QFont font = this->font();
    QTextLayout layout;
    // Each step lays the caption out again; the loop stops at smallestPixelSize even if the text
    // still overflows.
    while (font.pixelSize() > smallestPixelSize && layOut(layout, font) > contentsRect().height())
        font.setPixelSize(font.pixelSize() - 1);
    return font;
}

void FittedLabel::paintEvent(QPaintEvent *)
{
    QTextLayout layout;
    // The layout is rebuilt here because fittedFont() keeps only the font, not the layout it
    // measured.
    layOut(layout, fittedFont());
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    layout.draw(&painter, contentsRect().topLeft());
}

} // namespace pelzot
