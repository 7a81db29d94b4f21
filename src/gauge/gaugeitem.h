#ifndef GAUGE_GAUGEITEM_H
#define GAUGE_GAUGEITEM_H

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QWidget>

class QPainter;

// One drawing item of a GaugeWidget. Every item paints itself into the square in the middle of its
// host widget and sizes itself in percent of that square's radius.
//
// Gauge angles are in degrees: 0 points from the centre to the left, 90 up, 180 to the right and
// 270 down; they grow clockwise on the screen (painter angle = 180 - gauge angle).
class GaugeItem : public QObject
{
    Q_OBJECT

public:
    // Thrown by value by the range setters of the scale items.
    enum Error { ValueRangeError = 0, AngleRangeError = 1 };

    explicit GaugeItem(QObject *parent = nullptr);
    ~GaugeItem() override;

    virtual void draw(QPainter *painter) = 0;
    virtual int itemKind() const;

    // QWidget::update() of the host widget, when there is one.
    void requestRepaint();

    float radiusPercent() const { return m_radiusPercent; }
    void setRadiusPercent(float percent);

    QWidget *hostWidget() const { return m_hostWidget; }
    QRectF lastRect() const { return m_lastRect; }

    // The gauge square from the host widget's current size, stored as lastRect(). An item without
    // a (living) host widget gets an empty square.
    QRectF squareRect();
    // The square concentric with lastRect() whose radius is percent of the radius of lastRect().
    QRectF insetRect(float percent) const;

    static float radiusOf(const QRectF &rect);
    static QPointF pointAtAngle(float degrees, const QRectF &rect);
    static float angleOfPoint(const QPointF &point, const QRectF &rect);

protected:
    QRectF m_lastRect;
    // Held weakly: an item adopted by another gauge may outlive the widget it was made for.
    QPointer<QWidget> m_hostWidget;
    float m_radiusPercent = 50;
};

#endif // GAUGE_GAUGEITEM_H
