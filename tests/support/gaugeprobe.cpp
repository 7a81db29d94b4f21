/*
 * Turns what gauge items drew back into scale values. valueAt maps a point's angle about the
 * centre of the item's last square linearly onto its scale. tickValues and needleValue each choose
 * which recorded point to pass to valueAt.
 */
#include "gaugeprobe.h"

#include "gauge/gaugeneedleitem.h"
#include "gauge/gaugescaleitem.h"

#include <QLineF>

namespace GaugeProbe {

float valueAt(const GaugeScaleItem *item, const QPointF &point)
{
    float angle = GaugeItem::angleOfPoint(point, item->lastRect());
    const float slack = 1e-3f;
    // Angles are moved into angleMin..angleMax by whole turns. The 1e-3 slack keeps an angle that
    // lies on a bound, give or take float rounding, from being moved a full turn away.
    while (angle < item->angleMin() - slack)
        angle += 360;
    // The second test stops a downward turn that would drop below angleMin, so an angle outside
    // both ends is left above angleMax.
    while (angle > item->angleMax() + slack && angle - 360 >= item->angleMin() - slack)
        angle -= 360;
    const float span = item->angleMax() - item->angleMin();
    // A zero span would divide by zero, so every point then maps to scaleMin.
    if (span == 0)
        return item->scaleMin();
    // For example, angles 0..270 and scale 0..100 with an angle of 135 give 0 + 135 * 100 / 270 =
    // 50.
    return item->scaleMin() + (angle - item->angleMin()) * (item->scaleMax() - item->scaleMin()) / span;
}

QVector<float> tickValues(const RecordingPaintDevice &device, const GaugeScaleItem *ticks)
{
    QVector<float> values;
    const QPointF centre = ticks->lastRect().center();
    for (const QLineF &line : device.lines()) {
        // The end farther from the centre marks the value; on a tie, p1 is taken.
        const QPointF outer = QLineF(centre, line.p1()).length() >= QLineF(centre, line.p2()).length()
                ? line.p1() : line.p2();
        values.append(valueAt(ticks, outer));
    }
    return values;
}

float needleValue(const RecordingPaintDevice::Op &polygon, const GaugeNeedleItem *needle)
{
    const QPointF centre = needle->lastRect().center();
    // Starting from the centre means an empty polygon measures the centre point itself.
    QPointF tip = centre;
    for (const QPointF &point : polygon.polygon) {
        if (QLineF(centre, point).length() > QLineF(centre, tip).length())
            tip = point;
    }
    return valueAt(needle, tip);
}

} // namespace GaugeProbe
