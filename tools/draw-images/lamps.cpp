// Status lamps: a round lens in a steel bezel. The four states differ in colour and in the mark on
// the lens, so that they stay apart at 41 x 41 and for colour-blind eyes: lit is a plain green
// lens, dark a grey one, error a red lens with "!", relay-on a blue lens with the power sign.
#include "draw.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

struct LensColours {
    QColor centre;
    QColor middle;
    QColor edge;
    int highlightAlpha;
};

LensColours coloursOf(Lamp lamp)
{
    switch (lamp) {
    case Lamp::On:    return {QColor("#f0ffd8"), QColor("#45e03c"), QColor("#11801a"), 200};
    case Lamp::Off:   return {QColor("#8c9095"), QColor("#5e6368"), QColor("#303336"), 80};
    case Lamp::Error: return {QColor("#ffc2b5"), QColor("#e2261b"), QColor("#6e0904"), 190};
    case Lamp::Ready: return {QColor("#c9ecff"), QColor("#1f8be0"), QColor("#0a336e"), 190};
    }
    return {};
}

void drawExclamation(QPainter &p, QPointF c, qreal r)
{
    QPainterPath mark;
    const qreal barWidth = r * 0.30;
    mark.addRoundedRect(QRectF(c.x() - barWidth / 2, c.y() - r * 0.66, barWidth, r * 0.86),
                        barWidth * 0.45, barWidth * 0.45);
    mark.addEllipse(QPointF(c.x(), c.y() + r * 0.50), barWidth * 0.62, barWidth * 0.62);
    p.setPen(QPen(QColor(90, 0, 0, 160), r * 0.07));
    p.setBrush(Qt::white);
    p.drawPath(mark);
}

void drawPowerSign(QPainter &p, QPointF c, qreal r)
{
    const qreal ring = r * 0.50;
    const qreal width = r * 0.17;
    const QRectF ringBox(c.x() - ring, c.y() - ring + r * 0.06, 2 * ring, 2 * ring);
    QPainterPath sign;
    // Arc open at the top (Qt angles: 0 at 3 o'clock, counter-clockwise).
    sign.arcMoveTo(ringBox, 90 - 40);
    sign.arcTo(ringBox, 90 - 40, -(360 - 80));
    sign.moveTo(c.x(), c.y() - r * 0.62);
    sign.lineTo(c.x(), c.y() - r * 0.02);
    // A dark rim under the white stroke keeps the sign crisp when scaled down.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0, 20, 60, 150), width + r * 0.08, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(sign);
    p.setPen(QPen(Qt::white, width, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(sign);
}

} // namespace

QImage drawLamp(Lamp lamp, int size)
{
    QImage image = transparentImage(size, size);
    QPainter p(&image);
    setUpPainter(p);
    const qreal s = size / 128.0;
    const QPointF c(size / 2.0, size / 2.0);

    // Bezel: brushed steel ring, light from the upper left.
    QLinearGradient bezel(c - QPointF(62 * s, 62 * s), c + QPointF(62 * s, 62 * s));
    bezel.setColorAt(0.0, QColor("#f4f5f6"));
    bezel.setColorAt(0.5, QColor("#b4b8bc"));
    bezel.setColorAt(1.0, QColor("#5d6166"));
    p.setPen(QPen(QColor("#44474b"), 2 * s));
    p.setBrush(bezel);
    p.drawEllipse(c, 61 * s, 61 * s);

    // Inner seat of the lens, shaded the other way round so the bezel looks raised.
    QLinearGradient seat(c - QPointF(52 * s, 52 * s), c + QPointF(52 * s, 52 * s));
    seat.setColorAt(0.0, QColor("#4b4e52"));
    seat.setColorAt(1.0, QColor("#d9dcdf"));
    p.setPen(Qt::NoPen);
    p.setBrush(seat);
    p.drawEllipse(c, 53 * s, 53 * s);

    const LensColours colours = coloursOf(lamp);
    const qreal r = 48 * s;
    QRadialGradient lens(c, r, c - QPointF(r * 0.3, r * 0.35));
    lens.setColorAt(0.0, colours.centre);
    lens.setColorAt(0.55, colours.middle);
    lens.setColorAt(1.0, colours.edge);
    p.setPen(QPen(QColor(0, 0, 0, 120), 1.5 * s));
    p.setBrush(lens);
    p.drawEllipse(c, r, r);

    if (lamp == Lamp::Error)
        drawExclamation(p, c, r);
    else if (lamp == Lamp::Ready)
        drawPowerSign(p, c, r);

    // Glass highlight across the upper part of the lens.
    const QRectF shine(c.x() - r * 0.70, c.y() - r * 0.92, r * 1.40, r * 0.90);
    QLinearGradient gloss(shine.topLeft(), shine.bottomLeft());
    gloss.setColorAt(0.0, QColor(255, 255, 255, colours.highlightAlpha));
    gloss.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(gloss);
    p.drawEllipse(shine);
    return image;
}
