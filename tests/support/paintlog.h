#ifndef PAINTLOG_H
#define PAINTLOG_H

#include "recordingpaintdevice.h"

#include <QString>
#include <QStringList>

// What a RecordingPaintDevice recorded, written out as text: one line per operation with its
// geometry, pen, brush, transform and, for texts, the font asked for. A drawing can so be kept in
// a file and compared with a later one.
//
// A text's place is written as the centre of its box with a leading "~": the box's size comes
// from the font the machine has, so that centre is only compared to within a pixel and a half.
namespace PaintLog {

QStringList describe(const RecordingPaintDevice &device);

// Empty when both logs agree: numbers to 1e-3 (text centres to 1.5), everything else exactly.
// Otherwise a description of the first difference.
QString difference(const QStringList &expected, const QStringList &actual);

} // namespace PaintLog

#endif // PAINTLOG_H
