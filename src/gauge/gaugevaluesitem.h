#ifndef GAUGEVALUESITEM_H
#define GAUGEVALUESITEM_H

#include "gaugescaleitem.h"

#include <QColor>

// The scale's numbers, whole values placed at radiusPercent() of the gauge radius.
class GaugeValuesItem : public GaugeScaleItem
{
    Q_OBJECT

public:
    explicit GaugeValuesItem(QObject *parent = nullptr);
    ~GaugeValuesItem() override;

    void draw(QPainter *painter) override;

    // Every draw sets the step again, as the ticks do.
    float labelStep() const { return m_labelStep; }
    void setLabelStep(float step);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);

private:
    void drawValue(QPainter *painter, int value, const QRectF &square);

    float m_labelStep = 10;
    QColor m_color = Qt::black;
};

#endif // GAUGEVALUESITEM_H
