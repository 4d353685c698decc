#pragma once
// A seven-segment LED display of one row of digit positions, painted by itself: lit segments in
// OnColor, unlit ones in OffColor on the BgColor ground, so that it reads like a real LED display.
//
// The caption is shown right-aligned: a digit or "-" takes one position, "." lights the point of the
// position before it and takes none, every other character takes a position with nothing lit; what
// does not fit into the last position is not shown.

#include <QColor>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <vector>

namespace pelzot {

// The seven segments of a position, as bits.
enum LedSegment : std::uint8_t {
    SegmentTop = 1 << 0,
    SegmentUpperRight = 1 << 1,
    SegmentLowerRight = 1 << 2,
    SegmentBottom = 1 << 3,
    SegmentLowerLeft = 1 << 4,
    SegmentUpperLeft = 1 << 5,
    SegmentMiddle = 1 << 6,
};

// What one digit position shows: its lit segments and whether its point is lit.
struct LedPosition {
    std::uint8_t segments = 0;
    bool point = false;
    bool operator==(const LedPosition &) const = default;
};

// The positions, left to right, that `caption` lights on a display of `columns` positions.
std::vector<LedPosition> ledPositions(const QString &caption, int columns);

class LedNumber : public QWidget {
    Q_OBJECT
public:
    explicit LedNumber(QWidget *parent = nullptr);

    QString Caption() const { return caption_; }
    void setCaption(const QString &caption);
    int Columns() const { return columns_; }
    void setColumns(int columns);
    QColor OnColor() const { return onColor_; }
    void setOnColor(const QColor &colour);
    QColor OffColor() const { return offColor_; }
    void setOffColor(const QColor &colour);
    QColor BgColor() const { return bgColor_; }
    void setBgColor(const QColor &colour);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString caption_;
    int columns_ = 4;
    QColor onColor_ = Qt::green;
    QColor offColor_ = Qt::darkGreen;
    QColor bgColor_ = Qt::black;
};

} // namespace pelzot
