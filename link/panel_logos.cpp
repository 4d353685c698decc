#include "link/panel_logos.h"

#include "platform/errors.h"

#include <QPainter>
#include <QPainterPath>
#include <array>

namespace pelzot {

namespace {

// The mass-flow controller: a red instrument body with its cable plug, the valve housing beside
// it, both on the grey base block with a fitting at either end, lit from the upper left.
QImage elflowLogo()
{
    QImage image(42, 36, QImage::Format_RGB32);
    image.fill(QColor(192, 192, 192));
    QPainter p(&image);
    const QColor outline(64, 64, 64);
    const auto block = [&](const QRect &r, const QColor &face) {
        p.fillRect(r, outline);
        const QRect inner = r.adjusted(1, 1, -1, -1);
        p.fillRect(inner, face);
        p.fillRect(QRect(inner.topLeft(), QSize(inner.width(), 1)), face.lighter(150));
        p.fillRect(QRect(inner.topLeft(), QSize(1, inner.height())), face.lighter(130));
        p.fillRect(QRect(inner.left(), inner.bottom(), inner.width(), 1), face.darker(140));
        p.fillRect(QRect(inner.right(), inner.top(), 1, inner.height()), face.darker(140));
    };
    // Fittings and the base block the gas runs through.
    block({0, 28, 5, 6}, QColor(176, 176, 176));
    block({37, 28, 5, 6}, QColor(176, 176, 176));
    block({4, 26, 34, 10}, QColor(128, 128, 128));
    // Valve housing: a round-topped cylinder with its coil band.
    block({27, 10, 9, 17}, QColor(150, 150, 158));
    p.fillRect(QRect(28, 15, 7, 3), QColor(90, 90, 98));
    block({29, 6, 5, 5}, QColor(120, 120, 128));
    // The instrument body with its cable plug and the label on its front.
    block({13, 0, 6, 4}, QColor(48, 48, 48));
    block({6, 3, 20, 24}, QColor(204, 0, 0));
    p.fillRect(QRect(9, 7, 14, 6), QColor(240, 240, 240));
    p.fillRect(QRect(10, 9, 12, 1), QColor(204, 0, 0));
    p.fillRect(QRect(10, 11, 8, 1), QColor(96, 96, 96));
    p.fillRect(QRect(10, 17, 3, 3), QColor(0, 200, 0));
    p.fillRect(QRect(15, 17, 8, 1), QColor(150, 0, 0));
    p.fillRect(QRect(15, 20, 8, 1), QColor(150, 0, 0));
    return image;
}

// Glyphs of the controller's name, 4 x 6 pixels each.
void drawGlyph(QPainter &p, QChar c, int left, int top)
{
    struct Glyph {
        char c;
        std::array<const char *, 6> rows;
    };
    static constexpr std::array<Glyph, 4> glyphs = {{
        {'C', {".###", "#...", "#...", "#...", "#...", ".###"}},
        {'A', {".##.", "#..#", "#..#", "####", "#..#", "#..#"}},
        {'L', {"#...", "#...", "#...", "#...", "#...", "####"}},
        {'3', {"###.", "...#", ".##.", "...#", "...#", "###."}},
    }};
    static constexpr std::array<const char *, 6> zero = {".##.", "#..#", "#..#", "#..#", "#..#", ".##."};
    const std::array<const char *, 6> *rows = c == QLatin1Char('0') ? &zero : nullptr;
    for (const auto &glyph : glyphs)
        if (c == QLatin1Char(glyph.c))
            rows = &glyph.rows;
    if (!rows)
        return;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 4; ++x)
            if ((*rows)[y][x] == '#')
                p.fillRect(left + x, top + y, 1, 1, Qt::white);
}

// The temperature controller's front: its name over its three keys (a round one, up and down).
QImage cal3300Logo()
{
    QImage image(52, 18, QImage::Format_RGB32);
    image.fill(QColor(0, 128, 128));
    QPainter p(&image);
    const QString name = QStringLiteral("CAL 3300");
    int left = (image.width() - (name.size() * 5 - 1)) / 2;
    for (QChar c : name) {
        drawGlyph(p, c, left, 1);
        left += 5;
    }
    const QColor key(208, 208, 208), edge(32, 64, 64), mark(32, 32, 32);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(edge);
    p.setBrush(key);
    p.drawEllipse(QRectF(9.5, 9.5, 8, 8));
    p.drawRoundedRect(QRectF(22.5, 9.5, 8, 8), 1.5, 1.5);
    p.drawRoundedRect(QRectF(34.5, 9.5, 8, 8), 1.5, 1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(mark);
    p.drawEllipse(QRectF(12, 12, 3, 3));
    p.drawPolygon(QPolygonF({QPointF(26.5, 11.5), QPointF(29.5, 15.5), QPointF(23.5, 15.5)}));
    p.drawPolygon(QPolygonF({QPointF(38.5, 15.5), QPointF(41.5, 11.5), QPointF(35.5, 11.5)}));
    return image;
}

} // namespace

QImage panelLogo(const QString &resourceName)
{
    if (resourceName == QLatin1String("ELFLOW"))
        return elflowLogo();
    if (resourceName == QLatin1String("CAL3300"))
        return cal3300Logo();
    throw Exception(QStringLiteral("Resource %1 not found").arg(resourceName));
}

} // namespace pelzot
