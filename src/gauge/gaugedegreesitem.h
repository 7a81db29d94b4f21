#ifndef GAUGEDEGREESITEM_H
#define GAUGEDEGREESITEM_H

#include "gaugescaleitem.h"

#include <QColor>

// The scale's tick marks: short strokes just inside the item's circle.
class GaugeDegreesItem : public GaugeScaleItem
{
    Q_OBJECT

public:
    explicit GaugeDegreesItem(QObject *parent = nullptr);
    ~GaugeDegreesItem() override;

    void draw(QPainter *painter) override;

    // Every draw sets the step again (10, or the automatic step of a wide scale); a stored step
    // only lasts while the scale is wide and no automatic step fits.
    float tickStep() const { return m_tickStep; }
    void setTickStep(float step);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    bool thinTicks() const { return m_thinTicks; }
    void setThinTicks(bool thin);

private:
    void drawTick(QPainter *painter, float value, const QRectF &rect, float radius);

    float m_tickStep = 10;
    QColor m_color = Qt::black;
    bool m_thinTicks = false;
};

#endif // GAUGEDEGREESITEM_H
