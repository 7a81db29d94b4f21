#ifndef GAUGEPROBE_H
#define GAUGEPROBE_H

#include "recordingpaintdevice.h"

#include <QPointF>
#include <QVector>

class GaugeNeedleItem;
class GaugeScaleItem;

// Reads what a gauge drew on a RecordingPaintDevice back as scale values. Each function uses the
// square that the item computed in its last draw (lastRect()), so record first, then probe.
namespace GaugeProbe {

// The value whose gauge angle on the item's scale is the angle of point about the centre of the
// gauge square; angles outside the item's angle range are taken a whole turn up or down into it.
float valueAt(const GaugeScaleItem *item, const QPointF &point);

// The values marked by the recorded lines (their outer ends), in drawing order. On a whole gauge
// the tick marks are the only lines.
QVector<float> tickValues(const RecordingPaintDevice &device, const GaugeScaleItem *ticks);

// The value at which a recorded needle polygon points (its point farthest from the centre).
float needleValue(const RecordingPaintDevice::Op &polygon, const GaugeNeedleItem *needle);

} // namespace GaugeProbe

#endif // GAUGEPROBE_H
