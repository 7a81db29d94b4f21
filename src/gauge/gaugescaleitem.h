#ifndef GAUGE_GAUGESCALEITEM_H
#define GAUGE_GAUGESCALEITEM_H

#include "gauge/gaugeitem.h"

// An item that shows values: it maps the value range scaleMin()..scaleMax() linearly onto the gauge
// angles angleMin()..angleMax(). The defaults make a 270 degree dial that opens at the bottom.
class GaugeScaleItem : public GaugeItem
{
    Q_OBJECT

public:
    explicit GaugeScaleItem(QObject *parent = nullptr);
    ~GaugeScaleItem() override;

    // The setters throw GaugeItem::Error by value and change nothing when they reject a range.
    void setScaleRange(float min, float max);
    void setArcRange(float min, float max);
    void setScaleMinimum(float value);
    void setScaleMaximum(float value);
    void setArcStart(float angle);
    void setArcEnd(float angle);

    // Not clamped. An empty value range maps every value onto angleMin().
    float angleForValue(float value) const;

    bool wideRange() const { return m_wideRange; }
    float scaleMin() const { return m_scaleMin; }
    float scaleMax() const { return m_scaleMax; }
    float angleMin() const { return m_angleMin; }
    float angleMax() const { return m_angleMax; }

protected:
    // Set once a scale reaches 240; switches on the automatic step of ticks and value labels.
    bool m_wideRange = false;
    float m_scaleMin = 0;
    float m_scaleMax = 100;
    float m_angleMin = -45;
    float m_angleMax = 225;
};

#endif // GAUGE_GAUGESCALEITEM_H
