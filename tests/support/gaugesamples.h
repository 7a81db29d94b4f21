#ifndef GAUGESAMPLES_H
#define GAUGESAMPLES_H

#include <QString>

class GaugeNeedleItem;
class GaugeWidget;

// Gauges stacked as the real-time values window stacks its three dials: backgrounds, arc, ticks
// and numbers on 0..scale, the default colour band, the unit, the value label, a white needle on
// 0..needleMax (needleMax 0 keeps the needle's default scale), a hub and the glass.
struct SampleGauge
{
    GaugeWidget *gauge = nullptr;   // owned by the caller
    GaugeNeedleItem *needle = nullptr;
};

SampleGauge makeSampleGauge(float scale, const QString &unit, const QString &initialValue,
                            float needleMax);

// The power dial: 0..100 on the face, unit "0,1%", the needle in tenths of a percent (0..1000).
SampleGauge makePowerGauge();

#endif // GAUGESAMPLES_H
