/*
 * Holds the value and angle ranges and maps values onto angles linearly. The pair setters take
 * both bounds at once, and each single setter checks its bound against the other stored bound and
 * then repaints.
 */
#include "gauge/gaugescaleitem.h"

// The checks are written so that a NaN bound is refused as well.

GaugeScaleItem::GaugeScaleItem(QObject *parent)
    : GaugeItem(parent)
{
}

GaugeScaleItem::~GaugeScaleItem() = default;

void GaugeScaleItem::setScaleRange(float min, float max)
{
    if (!(max > min))
        throw ValueRangeError;
    m_scaleMin = min;
    m_scaleMax = max;
    // setScaleRange(0, 300) turns this on; setScaleMaximum() never touches it.
    if (max >= 240)
        m_wideRange = true;
}

void GaugeScaleItem::setArcRange(float min, float max)
{
    if (!(max > min))
        throw ValueRangeError;
    m_angleMin = min;
    m_angleMax = max;
}

void GaugeScaleItem::setScaleMinimum(float value)
{
    // Equal bounds pass here, unlike in setScaleRange(), so the span can become 0, which
    // angleForValue() handles.
    if (!(value <= m_scaleMax))
        throw ValueRangeError;
    m_scaleMin = value;
    requestRepaint();
}

void GaugeScaleItem::setScaleMaximum(float value)
{
    if (!(m_scaleMin <= value))
        throw ValueRangeError;
    m_scaleMax = value;
    requestRepaint();
}

void GaugeScaleItem::setArcStart(float angle)
{
    if (!(angle <= m_angleMax))
        throw AngleRangeError;
    m_angleMin = angle;
    requestRepaint();
}

void GaugeScaleItem::setArcEnd(float angle)
{
    if (!(m_angleMin <= angle))
        throw AngleRangeError;
    m_angleMax = angle;
    requestRepaint();
}

float GaugeScaleItem::angleForValue(float value) const
{
    const float span = m_scaleMax - m_scaleMin;
    if (span == 0)
        return m_angleMin;
    const float k = (m_angleMax - m_angleMin) / span;
    // With the defaults k is 270 / 100, that is 2.7, so value 50 gives 135 - 45, which is 90,
    // straight up.
    return k * value + (m_angleMin - m_scaleMin * k);
}
