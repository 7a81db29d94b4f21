/*
 * Declares an item that strokes a plain arc in one colour, black by default, over the angle range
 * it inherits.
 */
#ifndef GAUGE_GAUGEARCITEM_H
#define GAUGE_GAUGEARCITEM_H

#include "gauge/gaugescaleitem.h"

#include <QColor>

// A plain arc over the item's angle range.
class GaugeArcItem : public GaugeScaleItem
{
    Q_OBJECT

public:
    explicit GaugeArcItem(QObject *parent = nullptr);
    ~GaugeArcItem() override;

    void draw(QPainter *painter) override;

    QColor color() const { return m_color; }
    void setColor(const QColor &color);

private:
    QColor m_color = Qt::black;
};

#endif // GAUGE_GAUGEARCITEM_H
