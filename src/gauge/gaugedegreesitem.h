#ifndef GAUGE_GAUGEDEGREESITEM_H
#define GAUGE_GAUGEDEGREESITEM_H

#include "gauge/gaugescaleitem.h"

#include <QColor>
#include <QVector>

#include <optional>

// The scale's tick marks: short strokes just inside the item's circle.
class GaugeDegreesItem : public GaugeScaleItem
{
    Q_OBJECT

public:
    explicit GaugeDegreesItem(QObject *parent = nullptr);
    ~GaugeDegreesItem() override;

    void draw(QPainter *painter) override;

    // Every draw sets the step again (10, or the automatic step of a wide scale); a stored step
    // only lasts while the scale is wide and no automatic step fits. A draw that would make more
    // than GaugeMath::maxMarksPerPaint ticks at that step draws them at a larger one instead
    // (GaugeMath::enlargedStep), and leaves the stored step as it is.
    float tickStep() const { return m_tickStep; }
    void setTickStep(float step);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    bool thinTicks() const { return m_thinTicks; }
    void setThinTicks(bool thin);

private:
    // The ticks at the step, the last at scaleMax; none when they would be too many.
    std::optional<QVector<float>> tickValues(float step) const;
    void drawTick(QPainter *painter, float value, const QRectF &rect, float radius);

    float m_tickStep = 10;
    QColor m_color = Qt::black;
    bool m_thinTicks = false;
};

#endif // GAUGE_GAUGEDEGREESITEM_H
