#include "gauge/gaugemath.h"

#include <climits>
#include <cmath>
#include <initializer_list>

namespace GaugeMath {

float stepRule(float scaleMin, float scaleMax, bool wideRange, float currentStep)
{
    if (!wideRange)
        return 10;
    // A candidate h fits when fmod(scaleMax, h) is 0 and trunc(scaleMax / h) is 7, 8 or 9, that is
    // when scaleMax is exactly 7, 8 or 9 times h. So only scaleMax / 9, / 8 and / 7 can fit, in
    // rising order for a positive scaleMax (a zero or negative one has no fitting candidate), and
    // each is a candidate when it lies a whole number of steps of 1 above scaleMin. Checking these
    // three gives the result of walking every candidate without the walk, which would take
    // millions of rounds for a large scale and never end beyond float's range of whole numbers.
    if (!(scaleMax > 0) || !std::isfinite(scaleMax))
        return currentStep; // an infinite scaleMax is no whole multiple of anything
    for (const int n : {9, 8, 7}) {
        const float h = scaleMax / float(n);
        if (double(h) * n != double(scaleMax))
            continue;
        const double above = double(h) - double(scaleMin);
        if (above < 0 || above != std::floor(above))
            continue;
        return h;
    }
    return currentStep;
}

float enlargedStep(float step, int k)
{
    static const double factors[] = {1, 2, 5};
    return float(step * factors[k % 3] * std::pow(10.0, k / 3));
}

int truncated(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= double(INT_MAX))
        return INT_MAX;
    if (value <= double(INT_MIN))
        return INT_MIN;
    return int(value);
}

int sixteenths(double degrees)
{
    return truncated(16 * degrees);
}

} // namespace GaugeMath
