/*
 * Strokes one arc in the item's colour over the scale's angle range.
 */
#include "gauge/gaugearcitem.h"

#include "gauge/gaugemath.h"

#include <QPainter>
#include <QPen>

GaugeArcItem::GaugeArcItem(QObject *parent)
    : GaugeScaleItem(parent)
{
    m_radiusPercent = 80;
}

GaugeArcItem::~GaugeArcItem() = default;

void GaugeArcItem::setColor(const QColor &color)
{
    m_color = color;
}

void GaugeArcItem::draw(QPainter *painter)
{
    if (squareRect().isEmpty())
        return;
    const QRectF rect = insetRect(m_radiusPercent);
    const float r = radiusOf(rect);
    QPen pen;
    pen.setColor(m_color);
    pen.setWidthF(r / 40);
    painter->setPen(pen);
    // Gauge angles are turned into QPainter's counter-clockwise angles, counted from 3 o'clock.
    // Gauge 0 lands at 9 o'clock and gauge 90 at 12, and the negative span runs clockwise.
    painter->drawArc(rect, GaugeMath::sixteenths(-(m_angleMin + 180)),
                     GaugeMath::sixteenths(-(m_angleMax - m_angleMin)));
}
