// The program icon: a dial gauge with a coloured band and a needle on a dark blue tile. Small
// sizes are drawn with fewer and thicker strokes rather than shrunk from the large one.
#include "draw.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

namespace {

// Returns the point at the given angle, counted counterclockwise from the positive x axis; y is
// negated because image y grows downward, so 90 degrees with r 10 gives c + (0, -10), straight
// above the centre.
QPointF onCircle(QPointF c, qreal r, qreal degrees)
{
    const qreal a = qDegreesToRadians(degrees);
    return c + QPointF(r * qCos(a), -r * qSin(a));
}

} // namespace

QImage drawAppIcon(int size)
{
    QImage image = transparentImage(size, size);
    QPainter p(&image);
    setUpPainter(p);
    // All coordinates below are in a 256-unit square; a size of 32 gives a scale of 0.125.
    p.scale(size / 256.0, size / 256.0);
    // Sizes from 25 to 47 are neither small nor detailed: they get the thin strokes but no ticks
    // or text.
    const bool small = size <= 24;
    const bool detailed = size >= 48;

    // Tile.
    const QRectF tile(small ? 4 : 8, small ? 4 : 8, small ? 248 : 240, small ? 248 : 240);
    QLinearGradient tileFill(tile.topLeft(), tile.bottomLeft());
    tileFill.setColorAt(0.0, QColor("#3a6aa8"));
    tileFill.setColorAt(1.0, QColor("#142a4d"));
    p.setPen(QPen(QColor("#0c1b33"), small ? 12 : 6));
    p.setBrush(tileFill);
    p.drawRoundedRect(tile, 44, 44);

    // Dial face.
    const QPointF c(128, detailed ? 142 : 146);
    const qreal face = small ? 104 : 98;
    // The focal point sits up and to the left of the centre, so the face's highlight falls there.
    QRadialGradient faceFill(c, face, c - QPointF(30, 40));
    faceFill.setColorAt(0.0, QColor("#ffffff"));
    faceFill.setColorAt(1.0, QColor("#cfd6de"));
    p.setPen(QPen(QColor("#0c1b33"), small ? 10 : 5));
    p.setBrush(faceFill);
    p.drawEllipse(c, face, face);

    // Coloured band from 225 degrees (lower left) clockwise to -45 (lower right).
    const qreal bandRadius = face * 0.76;
    const qreal bandWidth = small ? 36 : 22;
    const QRectF bandBox(c.x() - bandRadius, c.y() - bandRadius, 2 * bandRadius, 2 * bandRadius);
    // drawArc takes sixteenths of a degree and a negative span runs clockwise. Green covers 225 to
    // 75, yellow 75 to 15 and red 15 to -45, so the three meet end to end over 270 degrees.
    const struct { qreal from; qreal span; const char *colour; } bands[] = {
        {225, -150, "#2fb344"}, {75, -60, "#f2b81c"}, {15, -60, "#e0321f"}};
    for (const auto &band : bands) {
        p.setPen(QPen(QColor(band.colour), bandWidth, Qt::SolidLine, Qt::FlatCap));
        p.setBrush(Qt::NoBrush);
        p.drawArc(bandBox, qRound(band.from * 16), qRound(band.span * 16));
    }

    if (detailed) {
        p.setPen(QPen(QColor("#1b2b40"), 5, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i <= 10; ++i) {
            // Eleven ticks 27 degrees apart span the same 225 to -45 as the band; ticks 0, 5 and
            // 10 start nearer the centre, so they are longer.
            const qreal angle = 225 - i * 27.0;
            const qreal inner = face * (i % 5 == 0 ? 0.46 : 0.53);
            p.drawLine(onCircle(c, inner, angle), onCircle(c, face * 0.60, angle));
        }
        drawCentredText(p, QRectF(c.x() - 60, c.y() + 28, 120, 44), "VRK", 36, true, QColor("#1b2b40"));
    }

    // Needle pointing at about two thirds of the scale.
    const qreal needleAngle = 60;
    const qreal needleLength = face * (small ? 0.80 : 0.86);
    const qreal needleWidth = small ? 16 : 10;
    QPainterPath needle;
    // The tip, two side points and a longer tail at 180 degrees form a kite around the centre.
    needle.moveTo(onCircle(c, needleLength, needleAngle));
    needle.lineTo(onCircle(c, needleWidth, needleAngle + 90));
    needle.lineTo(onCircle(c, needleWidth * 1.6, needleAngle + 180));
    needle.lineTo(onCircle(c, needleWidth, needleAngle - 90));
    needle.closeSubpath();
    p.setPen(QPen(QColor("#6b1a06"), small ? 4 : 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor("#ff6a1a"));
    p.drawPath(needle);
    p.setBrush(QColor("#1b2b40"));
    p.setPen(Qt::NoPen);
    // The hub is drawn after the needle so that it covers the needle's base.
    p.drawEllipse(c, small ? 16 : 13, small ? 16 : 13);
    return image;
}
