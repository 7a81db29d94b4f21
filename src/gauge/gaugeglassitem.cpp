/*
 * Paints a translucent highlight over the gauge. A gradient fills the upper half of the disc, and
 * the same brush then fills the lower half of a flat ellipse centred on the gauge square.
 */
#include "gauge/gaugeglassitem.h"

#include <QLinearGradient>
#include <QPainter>

GaugeGlassItem::GaugeGlassItem(QObject *parent)
    : GaugeItem(parent)
{
    m_radiusPercent = 88;
}

GaugeGlassItem::~GaugeGlassItem() = default;

void GaugeGlassItem::draw(QPainter *painter)
{
    const QRectF square = squareRect();
    if (square.isEmpty())
        return;
    const QRectF rect = insetRect(m_radiusPercent);
    const float r = radiusOf(rect);
    painter->setPen(Qt::NoPen);

    QColor grey(Qt::gray);
    grey.setAlphaF(0.2);
    QColor white(Qt::white);
    white.setAlphaF(0.4);
    QLinearGradient gradient(rect.topLeft(), rect.bottomRight());
    gradient.setColorAt(0.1, grey);
    gradient.setColorAt(0.5, white);
    painter->setBrush(gradient);
    // A span of 2880 sixteenths is 180 degrees counter-clockwise from 3 o'clock: the upper half.
    painter->drawPie(rect, 0, 2880);

    // The lower half of a flat ellipse, so that the highlight bulges a little below the middle.
    QRectF flat(0, 0, rect.width(), r / 2);
    flat.moveCenter(square.center());
    painter->drawPie(flat, 0, -2880);
}
