/*
 * Implements a paint device whose engine turns each QPainter primitive into a
 * RecordingPaintDevice::Op instead of pixels. The engine keeps the last pen, brush, font and
 * transform reported through updateState, stamps them on every op through make, and maps geometry
 * into device coordinates before appending to its ops list. The device owns the engine, reports
 * fixed 96-dpi metrics for its size, and hands out the list or filtered copies of it.
 */
#include "recordingpaintdevice.h"

#include <QImage>
#include <QPaintEngine>
#include <QPixmap>
#include <QWidget>

// Claims every feature, so that QPainter hands each primitive over as it is, with the state,
// instead of breaking it down first.
class RecordingPaintEngine : public QPaintEngine
{
public:
    RecordingPaintEngine()
        : QPaintEngine(QPaintEngine::AllFeatures)
    {
    }

    // Appended to by the draw overrides in call order; the device's clear and accessors work on
    // this list directly.
    QVector<RecordingPaintDevice::Op> ops;

    // begin and end always succeed, so a QPainter on this device starts and ends without checks.
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    // Only dirty parts are copied, so each kept value stays in force until QPainter reports it
    // changed; make stamps these onto every later op.
    void updateState(const QPaintEngineState &state) override
    {
        const DirtyFlags flags = state.state();
        if (flags & DirtyPen)
            m_pen = state.pen();
        if (flags & DirtyBrush)
            m_brush = state.brush();
        if (flags & DirtyFont)
            m_font = state.font();
        if (flags & DirtyTransform)
            m_transform = state.transform();
    }

    // Each line is its own op, mapped through the transform: a line from (0,0) to (10,0) under a
    // translation by (5,5) is recorded as (5,5) to (15,5).
    void drawLines(const QLineF *lines, int count) override
    {
        for (int i = 0; i < count; ++i) {
            RecordingPaintDevice::Op op = make(RecordingPaintDevice::Op::Line);
            op.line = m_transform.map(lines[i]);
            ops.append(op);
        }
    }

    // The integer overloads convert and forward one element at a time, so they record the same ops
    // as the floating-point ones.
    void drawLines(const QLine *lines, int count) override
    {
        for (int i = 0; i < count; ++i) {
            const QLineF line(lines[i]);
            drawLines(&line, 1);
        }
    }

    // One op holds all points of the call; oddEvenFill is false only for WindingMode, so convex
    // and polyline ops also report true.
    void drawPolygon(const QPointF *points, int count, PolygonDrawMode mode) override
    {
        RecordingPaintDevice::Op op = make(RecordingPaintDevice::Op::Polygon);
        QPolygonF polygon;
        polygon.reserve(count);
        for (int i = 0; i < count; ++i)
            polygon.append(points[i]);
        op.polygon = m_transform.map(polygon);
        op.oddEvenFill = mode != WindingMode;
        op.convex = mode == ConvexMode;
        op.polyline = mode == PolylineMode;
        ops.append(op);
    }

    void drawPolygon(const QPoint *points, int count, PolygonDrawMode mode) override
    {
        QVector<QPointF> converted;
        converted.reserve(count);
        for (int i = 0; i < count; ++i)
            converted.append(points[i]);
        drawPolygon(converted.constData(), count, mode);
    }

    // Each point becomes its own op holding a one-point polygon, which centre then returns
    // unchanged.
    void drawPoints(const QPointF *points, int count) override
    {
        for (int i = 0; i < count; ++i) {
            RecordingPaintDevice::Op op = make(RecordingPaintDevice::Op::Point);
            op.polygon.append(m_transform.map(points[i]));
            ops.append(op);
        }
    }

    void drawPoints(const QPoint *points, int count) override
    {
        for (int i = 0; i < count; ++i) {
            const QPointF point(points[i]);
            drawPoints(&point, 1);
        }
    }

    // mapRect yields the bounding box of the mapped rectangle, so under a rotation the recorded
    // rect is the enclosing axis-aligned box.
    void drawEllipse(const QRectF &rect) override
    {
        RecordingPaintDevice::Op op = make(RecordingPaintDevice::Op::Ellipse);
        op.rect = m_transform.mapRect(rect);
        ops.append(op);
    }

    void drawEllipse(const QRect &rect) override { drawEllipse(QRectF(rect)); }

    void drawRects(const QRectF *rects, int count) override
    {
        for (int i = 0; i < count; ++i) {
            RecordingPaintDevice::Op op = make(RecordingPaintDevice::Op::Rect);
            op.rect = m_transform.mapRect(rects[i]);
            ops.append(op);
        }
    }

    void drawRects(const QRect *rects, int count) override
    {
        for (int i = 0; i < count; ++i) {
            const QRectF rect(rects[i]);
            drawRects(&rect, 1);
        }
    }

    void drawPath(const QPainterPath &path) override
    {
        RecordingPaintDevice::Op op = make(RecordingPaintDevice::Op::Path);
        op.path = m_transform.map(path);
        ops.append(op);
    }

    // The box runs from ascent above the baseline to descent below it: at (10,20) with ascent 12,
    // descent 3 and width 40 it is (10,8) sized 40 by 15 before mapping.
    void drawTextItem(const QPointF &position, const QTextItem &item) override
    {
        RecordingPaintDevice::Op op = make(RecordingPaintDevice::Op::Text);
        op.text = item.text();
        op.font = item.font();
        op.position = m_transform.map(position);
        op.rect = m_transform.mapRect(QRectF(position.x(), position.y() - item.ascent(),
                                             item.width(), item.ascent() + item.descent()));
        ops.append(op);
    }

    // Only the target rectangle is kept; the pixmap's content and source rectangle are dropped.
    void drawPixmap(const QRectF &target, const QPixmap &, const QRectF &) override
    {
        RecordingPaintDevice::Op op = make(RecordingPaintDevice::Op::Pixmap);
        op.rect = m_transform.mapRect(target);
        ops.append(op);
    }

    // Recorded as one pixmap op over the whole target; the tile offset is ignored.
    void drawTiledPixmap(const QRectF &target, const QPixmap &pixmap, const QPointF &) override
    {
        drawPixmap(target, pixmap, QRectF());
    }

    void drawImage(const QRectF &target, const QImage &, const QRectF &,
                   Qt::ImageConversionFlags) override
    {
        RecordingPaintDevice::Op op = make(RecordingPaintDevice::Op::Image);
        op.rect = m_transform.mapRect(target);
        ops.append(op);
    }

private:
    // Copies the current pen, brush, font and transform into a fresh op, so later state changes do
    // not alter ops already recorded.
    RecordingPaintDevice::Op make(RecordingPaintDevice::Op::Kind kind) const
    {
        RecordingPaintDevice::Op op;
        op.kind = kind;
        op.pen = m_pen;
        op.brush = m_brush;
        op.font = m_font;
        op.transform = m_transform;
        return op;
    }

    QPen m_pen;
    QBrush m_brush;
    QFont m_font;
    QTransform m_transform;
};

// Point ops use their one-point polygon; Ellipse, Rect, Text, Pixmap and Image fall to the default
// and use rect.
QPointF RecordingPaintDevice::Op::centre() const
{
    switch (kind) {
    case Line:
        return line.center();
    case Polygon:
    case Point:
        return polygon.boundingRect().center();
    case Path:
        return path.boundingRect().center();
    default:
        return rect.center();
    }
}

// The engine is owned by the device and lives as long as it, so ops stay readable after painting
// ends.
RecordingPaintDevice::RecordingPaintDevice(const QSize &size)
    : m_size(size)
    , m_engine(new RecordingPaintEngine)
{
}

RecordingPaintDevice::~RecordingPaintDevice() = default;

// Empty render flags draw neither the window background nor child widgets, only the widget's own
// paintEvent.
void RecordingPaintDevice::renderWidget(QWidget *widget)
{
    clear();
    widget->render(this, QPoint(), QRegion(), QWidget::RenderFlags());
}

void RecordingPaintDevice::clear()
{
    m_engine->ops.clear();
}

const QVector<RecordingPaintDevice::Op> &RecordingPaintDevice::ops() const
{
    return m_engine->ops;
}

// Copies the matching ops in painting order; an empty vector when none match.
QVector<RecordingPaintDevice::Op> RecordingPaintDevice::ops(Op::Kind kind) const
{
    QVector<Op> result;
    for (const Op &op : m_engine->ops) {
        if (op.kind == kind)
            result.append(op);
    }
    return result;
}

// Like the other accessors below, this scans the whole list each call and keeps painting order.
QStringList RecordingPaintDevice::texts() const
{
    QStringList result;
    for (const Op &op : m_engine->ops) {
        if (op.kind == Op::Text)
            result.append(op.text);
    }
    return result;
}

QVector<QLineF> RecordingPaintDevice::lines() const
{
    QVector<QLineF> result;
    for (const Op &op : m_engine->ops) {
        if (op.kind == Op::Line)
            result.append(op.line);
    }
    return result;
}

QVector<QPolygonF> RecordingPaintDevice::polygons() const
{
    QVector<QPolygonF> result;
    for (const Op &op : m_engine->ops) {
        if (op.kind == Op::Polygon)
            result.append(op.polygon);
    }
    return result;
}

QVector<QPainterPath> RecordingPaintDevice::paths() const
{
    QVector<QPainterPath> result;
    for (const Op &op : m_engine->ops) {
        if (op.kind == Op::Path)
            result.append(op.path);
    }
    return result;
}

QVector<QRectF> RecordingPaintDevice::ellipses() const
{
    QVector<QRectF> result;
    for (const Op &op : m_engine->ops) {
        if (op.kind == Op::Ellipse)
            result.append(op.rect);
    }
    return result;
}

// The same engine is returned every time, so ops from several painters accumulate until clear.
QPaintEngine *RecordingPaintDevice::paintEngine() const
{
    return m_engine.get();
}

// Millimetres follow from 96 dpi: a width of 250 px gives 250 * 25.4 / 96 = 66.1, rounded to 66.
int RecordingPaintDevice::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
        return m_size.width();
    case PdmHeight:
        return m_size.height();
    case PdmWidthMM:
        return qRound(m_size.width() * 25.4 / 96);
    case PdmHeightMM:
        return qRound(m_size.height() * 25.4 / 96);
    case PdmNumColors:
        return INT_MAX;
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return 96;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return int(devicePixelRatioFScale());
    }
    // Metrics not listed above are reported as 0.
    return 0;
}
