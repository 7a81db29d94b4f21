#ifndef GAUGE_GAUGEMATH_H
#define GAUGE_GAUGEMATH_H

// Small numeric helpers shared by the gauge items.
namespace GaugeMath {

// The step of ticks and value labels: 10 on a normal scale; on a wide one the first candidate
// scaleMin, scaleMin + 1, ... (up to scaleMax) of which scaleMax is a whole multiple with a
// quotient of 7, 8 or 9; the current step when no candidate fits.
float stepRule(float scaleMin, float scaleMax, bool wideRange, float currentStep);

// The most ticks, and the most value labels, that one paint draws.
constexpr int maxMarksPerPaint = 1000;

// The k-th step of the series step, 2 step, 5 step, 10 step, 20 step, ...: the steps a paint
// tries, in this order, when the marks at the step before would be too many.
float enlargedStep(float step, int k);

// Truncation toward zero that saturates at the int range and gives 0 for NaN, so that no float
// reaching a drawing call can overflow the conversion.
int truncated(double value);

// An angle in degrees as the whole sixteenths of a degree that QPainter's arc operations take.
int sixteenths(double degrees);

} // namespace GaugeMath

#endif // GAUGE_GAUGEMATH_H
