#ifndef LEVELMARGIN_H
#define LEVELMARGIN_H

#include "mainwindow/texts.h"

#include <QString>

// The least gap between an input's minimum and maximum level: 0.5 V, or 2.0 mA for a current
// input; `steps` is the same gap on the level sliders, which count tenths.
struct LevelMargin
{
    double value;
    int steps;
};

inline LevelMargin vhod1LevelMargin(const QString &unit)
{
    if (unit == QString::fromUtf8(texts::milliampere))
        return {2.0, 20};
    return {0.5, 5};
}

// The gap that a read from the device gives the level boxes: 0.5 for a voltage input and 2.0
// for any other unit, also while no analogue type has set one yet.
inline LevelMargin decodedVhod1LevelMargin(const QString &unit)
{
    if (unit == QString::fromUtf8(texts::volt))
        return {0.5, 5};
    return {2.0, 20};
}

// Input 2 always takes volts.
constexpr LevelMargin vhod2LevelMargin = {0.5, 5};

#endif // LEVELMARGIN_H
