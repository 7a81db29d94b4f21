#ifndef GAUGE_GAUGEGLASSITEM_H
#define GAUGE_GAUGEGLASSITEM_H

#include "gauge/gaugeitem.h"

// A translucent highlight over the upper half of the dial, as if the gauge were under glass.
class GaugeGlassItem : public GaugeItem
{
    Q_OBJECT

public:
    explicit GaugeGlassItem(QObject *parent = nullptr);
    ~GaugeGlassItem() override;

    void draw(QPainter *painter) override;
};

#endif // GAUGE_GAUGEGLASSITEM_H
