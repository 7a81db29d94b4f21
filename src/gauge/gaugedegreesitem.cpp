#include "gaugedegreesitem.h"

#include "gaugemath.h"

#include <QPainter>
#include <QPen>
#include <cmath>

GaugeDegreesItem::GaugeDegreesItem(QObject *parent)
    : GaugeScaleItem(parent)
{
    m_radiusPercent = 90;
}

GaugeDegreesItem::~GaugeDegreesItem() = default;

void GaugeDegreesItem::setTickStep(float step)
{
    m_tickStep = step;
    requestRepaint();
}

void GaugeDegreesItem::setColor(const QColor &color)
{
    m_color = color;
    requestRepaint();
}

void GaugeDegreesItem::setThinTicks(bool thin)
{
    m_thinTicks = thin;
    requestRepaint();
}

void GaugeDegreesItem::draw(QPainter *painter)
{
    if (squareRect().isEmpty())
        return;
    const QRectF rect = insetRect(m_radiusPercent);
    m_tickStep = GaugeMath::stepRule(m_scaleMin, m_scaleMax, m_wideRange, m_tickStep);
    painter->setPen(m_color);
    const float radius = radiusOf(rect);

    // A stored step that would not advance the loop is replaced by the default one.
    const float step = m_tickStep > 0 ? m_tickStep : 10;
    float v = m_scaleMin;
    while (v <= m_scaleMax - step) {
        // Ticks off the tens are shifted by 5, and the following ones count from there.
        if (std::fmod(v, 10.0f) != 0)
            v = v + 5;
        drawTick(painter, v, rect, radius);
        const float next = v + step;
        if (!(next > v))
            break; // the step is lost in rounding at this magnitude
        v = next;
    }
    drawTick(painter, m_scaleMax, rect, radius);
}

void GaugeDegreesItem::drawTick(QPainter *painter, float value, const QRectF &rect, float radius)
{
    const QPointF rim = pointAtAngle(angleForValue(value), rect);
    const QPointF toCentre = rect.center() - rim;
    QPen pen;
    pen.setColor(m_color);
    if (!m_thinTicks)
        pen.setWidthF(radius / 25);
    painter->setPen(pen);
    painter->drawLine(QLineF(rim + 0.03 * toCentre, rim + 0.13 * toCentre));
}
