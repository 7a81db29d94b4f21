/*
 * Strokes consecutive coloured arcs on the item's circle, each band ending at its value. By
 * default they are green to 10, dark green to 50 and red to 100.
 */
#include "gauge/gaugecolorband.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

GaugeColorBand::GaugeColorBand(QObject *parent)
    : GaugeScaleItem(parent)
{
    m_bands.append(Band(QColor(Qt::green), 10));
    m_bands.append(Band(QColor(Qt::darkGreen), 50));
    m_bands.append(Band(QColor(Qt::red), 100));
}

GaugeColorBand::~GaugeColorBand() = default;

void GaugeColorBand::setBands(const QList<Band> &bands)
{
    m_bands = bands;
    requestRepaint();
}

QPainterPath GaugeColorBand::bandPath(const QRectF &rect, float start, float sweep)
{
    // Gauge angles run clockwise, painter angles counter-clockwise.
    QPainterPath path;
    // arcMoveTo places the start without a line from the origin, and the negated sweep runs
    // clockwise.
    path.arcMoveTo(rect, 180 - start);
    path.arcTo(rect, 180 - start, -sweep);
    return path;
}

void GaugeColorBand::draw(QPainter *painter)
{
    const QRectF square = squareRect();
    if (square.isEmpty())
        return;
    const QRectF rect = insetRect(m_radiusPercent);
    const float r = radiusOf(square);
    QPen pen;
    pen.setCapStyle(Qt::FlatCap);
    pen.setWidthF(r / 20);
    painter->setBrush(Qt::NoBrush);

    // Each band's sweep is the angle between the previous band's end (scaleMin for the first band)
    // and its own end. Drawing starts at bandStart and then continues where the last band ended.
    float start = angleForValue(m_bandStart);
    float previousEnd = m_scaleMin;
    for (const Band &band : qAsConst(m_bands)) {
        const float sweep = angleForValue(band.second) - angleForValue(previousEnd);
        previousEnd = band.second;
        const QPainterPath path = bandPath(rect, start, sweep);
        start = start + sweep;
        pen.setColor(band.first);
        painter->setPen(pen);
        painter->drawPath(path);
    }
}
