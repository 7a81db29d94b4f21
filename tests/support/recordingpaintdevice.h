#ifndef RECORDINGPAINTDEVICE_H
#define RECORDINGPAINTDEVICE_H

#include <QBrush>
#include <QFont>
#include <QLineF>
#include <QPaintDevice>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTransform>
#include <QVector>

#include <memory>

class QWidget;
class RecordingPaintEngine;

// A paint device that draws nothing and records what is painted on it, in painting order:
// lines, polygons, ellipses, rectangles, paths (arcs, chords and pies arrive as paths), texts and
// pictures, each with the pen, brush, font and transform in force. Geometry is recorded in device
// coordinates (the painter's transform applied); `shape` keeps the primitive as the painter got it.
//
//   RecordingPaintDevice device(gauge->size());
//   device.renderWidget(gauge);                  // runs the widget's paintEvent on the device
//   QCOMPARE(device.texts(), QStringList() << "0" << "0" << "10" ...);
//   for (const QLineF &tick : device.lines()) ...
//
// or, to record one item's draw:  QPainter painter(&device); item->draw(&painter);
class RecordingPaintDevice : public QPaintDevice
{
public:
    struct Op
    {
        enum Kind { Line, Polygon, Ellipse, Rect, Path, Text, Point, Pixmap, Image };

        Kind kind = Line;
        QLineF line;         // Line
        QPolygonF polygon;   // Polygon (points as given), Point (one point per op)
        QRectF rect;         // Ellipse and Rect; Text: the text's box (baseline origin, width,
                             // ascent and descent); Pixmap and Image: the target rectangle
        QPainterPath path;   // Path
        QString text;        // Text
        QPointF position;    // Text: the baseline origin
        bool oddEvenFill = true; // Polygon: the fill rule (winding when false)
        bool convex = false;     // Polygon: drawn as a convex polygon
        bool polyline = false;   // Polygon: drawn as an open polyline

        QPen pen;
        QBrush brush;
        QFont font;
        QTransform transform;   // the painter's transform at the time

        // The primitive's centre in device coordinates.
        QPointF centre() const;
    };

    explicit RecordingPaintDevice(const QSize &size = QSize(250, 250));
    ~RecordingPaintDevice() override;
    RecordingPaintDevice(const RecordingPaintDevice &) = delete;
    RecordingPaintDevice &operator=(const RecordingPaintDevice &) = delete;

    QSize size() const { return m_size; }
    void setSize(const QSize &size) { m_size = size; }

    // Renders the widget (its paintEvent, without background) onto this device. Clears first.
    void renderWidget(QWidget *widget);
    void clear();

    const QVector<Op> &ops() const;
    QVector<Op> ops(Op::Kind kind) const;

    // Conveniences, all in painting order and in device coordinates.
    QStringList texts() const;
    QVector<QLineF> lines() const;
    QVector<QPolygonF> polygons() const;
    QVector<QPainterPath> paths() const;
    QVector<QRectF> ellipses() const;

    QPaintEngine *paintEngine() const override;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    QSize m_size;
    std::unique_ptr<RecordingPaintEngine> m_engine;
};

#endif // RECORDINGPAINTDEVICE_H
