/*
 * Draws a right-aligned row of seven-segment digits. ledPositions turns the caption into one
 * LedPosition per column. paintEvent gives each column an equal cell, and DigitGeometry places the
 * segments on pixel-aligned edges within it. segmentShape turns each segment line into a polygon,
 * and the point becomes a circle. Each setter only stores its value and calls update, so the next
 * paint shows it.
 */
#include "platform/led_number.h"

#include "platform/event_guard.h"

#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <array>
#include <cmath>

namespace pelzot {

namespace {

// A digit is looked up by its offset from '0', and "-" lights only the middle segment. Any other
// character gives 0, a position with nothing lit.
std::uint8_t segmentsOf(QChar c)
{
    static constexpr std::array<std::uint8_t, 10> digits = {
        SegmentTop | SegmentUpperRight | SegmentLowerRight | SegmentBottom | SegmentLowerLeft |
            SegmentUpperLeft,
        SegmentUpperRight | SegmentLowerRight,
        SegmentTop | SegmentUpperRight | SegmentMiddle | SegmentLowerLeft | SegmentBottom,
        SegmentTop | SegmentUpperRight | SegmentMiddle | SegmentLowerRight | SegmentBottom,
        SegmentUpperLeft | SegmentMiddle | SegmentUpperRight | SegmentLowerRight,
        SegmentTop | SegmentUpperLeft | SegmentMiddle | SegmentLowerRight | SegmentBottom,
        SegmentTop | SegmentUpperLeft | SegmentMiddle | SegmentLowerLeft | SegmentLowerRight | SegmentBottom,
        SegmentTop | SegmentUpperRight | SegmentLowerRight,
        0x7f,
        SegmentTop | SegmentUpperLeft | SegmentUpperRight | SegmentMiddle | SegmentLowerRight | SegmentBottom,
    };
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        return digits[c.unicode() - '0'];
    if (c == QLatin1Char('-'))
        return SegmentMiddle;
    return 0;
}

// A segment as a long hexagon between two points on its centre line, pointed at both ends so that
// neighbouring segments meet in a mitre; `thickness` across, shortened by `gap` at each end so
// that the segments stand apart as on a real display.
QPolygonF segmentShape(QPointF from, QPointF to, qreal thickness, qreal gap)
{
    // segments yields only horizontal or vertical lines, so comparing y is enough to tell them
    // apart.
    const bool horizontal = from.y() == to.y();
    const QPointF along = horizontal ? QPointF(1, 0) : QPointF(0, 1);
    const QPointF across = horizontal ? QPointF(0, 1) : QPointF(1, 0);
    const qreal half = thickness / 2;
    const QPointF start = from + along * gap;
    const QPointF end = to - along * gap;
    // Example: from (0,0) to (10,0) with thickness 2 and gap 0.5 gives (0.5,0), (1.5,1), (8.5,1),
    // (9.5,0), (8.5,-1), (1.5,-1).
    return QPolygonF({start, start + (along + across) * half, end + (across - along) * half, end,
                      end - (along + across) * half, start + (along - across) * half});
}

// Where the segments of one position lie: pixel-aligned edges keep them crisp at small sizes.
struct DigitGeometry {
    qreal left, right, top, middle, bottom, thickness;

    DigitGeometry(const QRectF &cell)
    {
        // Example cell 60 wide and 40 tall: thickness 4, left 9, right 46, top 4, lowest 40-5-4 =
        // 31. halfHeight is floor(27/2) = 13, so middle is 17 and bottom 30.
        thickness = std::max<qreal>(1, std::round(cell.height() / 10));
        left = cell.left() + std::round(cell.width() * 0.15);
        right = left + std::round(cell.width() * 0.62);
        top = cell.top() + std::round(cell.height() * 0.1);
        const qreal lowest = cell.bottom() - std::round(cell.height() * 0.12) - thickness;
        // The middle segment lies exactly halfway, so both halves of the digit are equally tall.
        const qreal halfHeight = std::floor((lowest - top) / 2);
        middle = top + halfHeight;
        bottom = middle + halfHeight;
    }

    // The centre lines of the seven segments, in the order of their bits.
    std::array<std::pair<QPointF, QPointF>, 7> segments() const
    {
        const qreal h = thickness / 2;
        // Centre lines sit half a thickness inside the edges, so each segment's outer side lies on
        // left, right, top, middle or bottom.
        const QPointF topLeft(left + h, top + h), topRight(right - h, top + h);
        const QPointF midLeft(left + h, middle + h), midRight(right - h, middle + h);
        const QPointF bottomLeft(left + h, bottom + h), bottomRight(right - h, bottom + h);
        // This order matches the LedSegment bits, top as bit 0 through middle as bit 6, so
        // paintEvent can test bit s for line s.
        return {{{topLeft, topRight},
                 {topRight, midRight},
                 {midRight, bottomRight},
                 {bottomLeft, bottomRight},
                 {midLeft, bottomLeft},
                 {topLeft, midLeft},
                 {midLeft, midRight}}};
    }

    // The point is a thickness-sized square beside the lower right corner, on the bottom segment's
    // row.
    QRectF point() const { return {right + thickness / 2, bottom, thickness, thickness}; }
};

} // namespace

std::vector<LedPosition> ledPositions(const QString &caption, int columns)
{
    std::vector<LedPosition> shown;
    for (QChar c : caption) {
        if (c == QLatin1Char('.')) {
            // A "." with no position before it, such as a leading one, lights nothing.
            if (!shown.empty())
                shown.back().point = true;
            continue;
        }
        shown.push_back({segmentsOf(c), false});
    }
    // A negative column count gives an empty row.
    const auto count = std::size_t(std::max(columns, 0));
    if (shown.size() > count)
        shown.resize(count);
    // Positions beyond the count are cut from the right, and blanks are padded on the left.
    // Example: "12.5" on 4 columns gives blank, 1, 2 with point, 5.
    shown.insert(shown.begin(), count - shown.size(), LedPosition{});
    return shown;
}

LedNumber::LedNumber(QWidget *parent) : QWidget(parent) {}

void LedNumber::setCaption(const QString &caption)
{
    caption_ = caption;
    update();
}

void LedNumber::setColumns(int columns)
{
    columns_ = columns;
    update();
}

void LedNumber::setOnColor(const QColor &colour)
{
    onColor_ = colour;
    update();
}

void LedNumber::setOffColor(const QColor &colour)
{
    offColor_ = colour;
    update();
}

void LedNumber::setBgColor(const QColor &colour)
{
    bgColor_ = colour;
    update();
}

void LedNumber::paintEvent(QPaintEvent *)
{
    guarded([this] {
        QPainter painter(this);
        painter.fillRect(rect(), bgColor_);
        const std::vector<LedPosition> positions = ledPositions(caption_, columns_);
        // With zero columns, only the background is painted.
        if (positions.empty())
            return;
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // Cell widths may be fractional; each cell's left edge is rounded to a whole pixel.
        const qreal cellWidth = qreal(width()) / positions.size();
        for (std::size_t i = 0; i < positions.size(); ++i) {
            const DigitGeometry digit(QRectF(std::round(i * cellWidth), 0, cellWidth, height()));
            const auto lines = digit.segments();
            for (std::size_t s = 0; s < lines.size(); ++s) {
                // Unlit segments are still drawn, in the off colour.
                painter.setBrush(positions[i].segments & (1 << s) ? onColor_ : offColor_);
                painter.drawPolygon(segmentShape(lines[s].first, lines[s].second, digit.thickness, 0.5));
            }
            painter.setBrush(positions[i].point ? onColor_ : offColor_);
            painter.drawEllipse(digit.point());
        }
    });
}

} // namespace pelzot
