/*
 * Fills the item's inset disc with a linear gradient whose stops are kept as (position, colour)
 * pairs, dark grey to black by default.
 */
#include "gauge/gaugebackgrounditem.h"

#include <QLinearGradient>
#include <QPainter>

GaugeBackgroundItem::GaugeBackgroundItem(QObject *parent)
    : GaugeItem(parent)
{
    m_radiusPercent = 88;
    m_stops.append(Stop(0.4f, QColor(Qt::darkGray)));
    m_stops.append(Stop(0.8f, QColor(Qt::black)));
}

GaugeBackgroundItem::~GaugeBackgroundItem() = default;

void GaugeBackgroundItem::clearStops()
{
    m_stops.clear();
}

void GaugeBackgroundItem::appendStop(float position, const QColor &color)
{
    m_stops.append(Stop(position, color));
    requestRepaint();
}

void GaugeBackgroundItem::addStop(float position, const QColor &color)
{
    // Positions 0 and 1 themselves are accepted, whereas appendStop() takes any position.
    if (position >= 0 && position <= 1)
        appendStop(position, color);
}

void GaugeBackgroundItem::draw(QPainter *painter)
{
    const QRectF square = squareRect();
    if (square.isEmpty())
        return;
    painter->setBrush(Qt::NoBrush);
    // The gradient spans the whole square corner to corner, so a disc smaller than the square
    // shows only its middle part.
    QLinearGradient gradient(square.topLeft(), square.bottomRight());
    for (const Stop &stop : qAsConst(m_stops))
        gradient.setColorAt(stop.first, stop.second);
    painter->setPen(m_pen);
    painter->setBrush(gradient);
    painter->drawEllipse(insetRect(m_radiusPercent));
}
