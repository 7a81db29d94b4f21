#include "gauge/gaugedegreesitem.h"

#include "gauge/gaugemath.h"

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
    std::optional<QVector<float>> ticks;
    for (int k = 0; !ticks; ++k)
        ticks = tickValues(GaugeMath::enlargedStep(step, k));
    for (const float v : *ticks)
        drawTick(painter, v, rect, radius);
}

std::optional<QVector<float>> GaugeDegreesItem::tickValues(float step) const
{
    QVector<float> ticks;
    float v = m_scaleMin;
    while (v <= m_scaleMax - step) {
        if (ticks.size() == GaugeMath::maxMarksPerPaint - 1)
            return std::nullopt; // with the one at scaleMax, one too many
        // Ticks off the tens are shifted by 5, and the following ones count from there.
        if (std::fmod(v, 10.0f) != 0)
            v = v + 5;
        ticks.append(v);
        const float next = v + step;
        if (!(next > v))
            break; // the step is lost in rounding at this magnitude
        v = next;
    }
    ticks.append(m_scaleMax);
    return ticks;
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
