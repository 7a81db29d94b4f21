#ifndef GAUGE_GAUGEVALUESITEM_H
#define GAUGE_GAUGEVALUESITEM_H

#include "gauge/gaugescaleitem.h"

#include <QColor>
#include <QVector>

#include <optional>

// The scale's numbers, whole values placed at radiusPercent() of the gauge radius.
class GaugeValuesItem : public GaugeScaleItem
{
    Q_OBJECT

public:
    explicit GaugeValuesItem(QObject *parent = nullptr);
    ~GaugeValuesItem() override;

    void draw(QPainter *painter) override;

    // Every draw sets the step again, and enlarges it for the paint alone, as the ticks do. The
    // limit counts every label drawn, the lowest one twice.
    float labelStep() const { return m_labelStep; }
    void setLabelStep(float step);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);

private:
    // The numbers that follow the lowest label, from the lowest itself up to below the highest,
    // at the step; none when the labels would be too many.
    std::optional<QVector<int>> innerValues(float step) const;
    void drawValue(QPainter *painter, int value, const QRectF &square);

    float m_labelStep = 10;
    QColor m_color = Qt::black;
};

#endif // GAUGE_GAUGEVALUESITEM_H
